// The status bar right of the footer: the precise engine's name and the
// houses that have no solution, drawn only when there is something to say.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/chart_fixture.h"
#include "engine/houses.h"
#include "engine/precise.h"
#include "engine/sidereal.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "support/headless.h"
#include "support/text_check.h"

namespace {

using chart_test::count_in_rect;

// At latitude 70, inside the polar circle, some degrees of the ecliptic never rise or set, so
// Placidus and Koch cusps have no solution. The text is handed to the run as the contents of
// DEFAULT.DTA.
const char* const kPolarSettings =
    "Name = Polar\r\nCity = Scoresby\r\nState = Greenland\r\nLatitude = 70.00\r\n"
    "Longitude = -25.00\r\nTime Zone = 0.00\r\nMonth = 3\r\nDay = 10\r\nYear = 2001\r\n"
    "Hour = 3.00\r\nRadix_Aspects_Orbit = 10\r\nDirection_Aspects_Orbit = 2\r\n"
    "Progress_Aspects_Orbit = 2\r\n";

// Runs the program up to its first chart with the given engine, houses and zodiac. These three are
// globals, not run options, so they are set before the run and put back after it.
ScriptRun run_with(PositionEngine engine, const char* settings,
                   HouseSystem system = HouseSystem::kPlacidus, Zodiac zodiac = Zodiac::kTropical) {
    RunOptions options;
    options.write_snapshots = true;
    // Without settings no file is supplied, and the chart is that of the program's default person.
    if (settings) options.files["DEFAULT.DTA"] = settings;
    position_engine = engine;
    house_system = system;
    chart_zodiac = zodiac;
    ScriptRun run = run_script("Esc\nsnap chart\n", options);
    // The defaults return before the caller checks anything, so a failing assertion cannot carry
    // one test's engine, houses or zodiac into the next.
    position_engine = PositionEngine::kClassic;
    house_system = HouseSystem::kPlacidus;
    chart_zodiac = Zodiac::kTropical;
    return run;
}

// Both corners belong to the rectangle, and each differing pixel adds 1 through the bool's
// conversion to int.
int changed_pixels(const Plane& a, const Plane& b, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += colour_at(a, x, y) != colour_at(b, x, y);
    return n;
}

// Colour 0 is the background, so this measures how much has been drawn in the rectangle, whatever
// its colours.
int lit_pixels(const Plane& a, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += colour_at(a, x, y) != 0;
    return n;
}

TEST(StatusNotes, ClassicChartsLeaveTheBarAsItWas) {
    const ScriptRun run = run_with(PositionEngine::kClassic, nullptr);
    ASSERT_EQ(run.status, 0);
    // Neither note applies to a classic chart of the default place, so the bar must be plain blue
    // from 360 to its end.
    EXPECT_TRUE(area_is(snap(run, "chart"), 360, 471, 634, 479, kBlue));
}

TEST(StatusNotes, PreciseEngineDrawsTheWheelAndTablesAndSaysItsName) {
    if (!precise_engine_available()) GTEST_SKIP() << "built without the Swiss Ephemeris";
    // The classic run of the same person is the yardstick for how full the precise chart should be
    // and for whether its positions differ.
    const ScriptRun classic = run_with(PositionEngine::kClassic, nullptr);
    const ScriptRun precise = run_with(PositionEngine::kPrecise, nullptr);
    ASSERT_EQ(precise.status, 0);
    const Plane& chart = snap(precise, "chart");
    // Seven characters of 8 pixels fill 576 to 631; the bar to the left of them stays blue.
    EXPECT_TRUE(shows_rom_text(chart, 576, 472, "Precise", kWhite));
    EXPECT_TRUE(area_is(chart, 360, 471, 575, 479, kBlue));
    // The wheel and the tables are there, drawn from other positions.
    const Plane& before = snap(classic, "chart");
    // The comparison allows for lines that fall differently: with 1000 lit pixels in the classic
    // wheel the precise one needs more than 900. A missing wheel or table would fall far short.
    EXPECT_GT(lit_pixels(chart, 160, 0, 634, 469), lit_pixels(before, 160, 0, 634, 469) * 9 / 10);
    EXPECT_GT(lit_pixels(chart, 0, 48, 155, 469), lit_pixels(before, 0, 48, 155, 469) * 9 / 10);
    // Both areas must also differ somewhere, or the note could be shown over a chart that still
    // uses the classic positions.
    EXPECT_GT(changed_pixels(chart, before, 0, 48, 155, 469), 0);
    EXPECT_GT(changed_pixels(chart, before, 160, 0, 634, 469), 0);
}

// Character 142 shows footer text 2 at (360, 472) and hides it again in the
// bar's blue; neither touches the "Precise" note at 576.
TEST(StatusNotes, FooterTextTwoLeavesThePreciseNoteWhole) {
    if (!precise_engine_available()) GTEST_SKIP() << "built without the Swiss Ephemeris";
    // This test needs its own script, so it sets the engine directly and puts it back before the
    // first assertion.
    position_engine = PositionEngine::kPrecise;
    const ScriptRun run = run_script("Esc\nchar 142\nsnap shown\nchar 142\nsnap hidden\n");
    position_engine = PositionEngine::kClassic;
    ASSERT_EQ(run.status, 0) << run.messages;
    const Plane& shown = snap(run, "shown");
    EXPECT_TRUE(shows_rom_text(shown, 360, 472, stored_text(13), kYellow));
    // Yellow must be found left of 576 here, which gives meaning to the check below that none is
    // found from 576 on.
    EXPECT_GT(count_in_rect(shown, 360, 471, 575, 479, kYellow), 0);
    EXPECT_TRUE(shows_rom_text(shown, 576, 472, "Precise", kWhite));
    EXPECT_EQ(count_in_rect(shown, 576, 471, 634, 479, kYellow), 0);
    const Plane& hidden = snap(run, "hidden");
    EXPECT_TRUE(area_is(hidden, 360, 471, 575, 479, kBlue));
    EXPECT_TRUE(shows_rom_text(hidden, 576, 472, "Precise", kWhite));
}

TEST(StatusNotes, HousesWithoutSolutionAreNamedInLightRed) {
    const ScriptRun run = run_with(PositionEngine::kClassic, kPolarSettings);
    ASSERT_EQ(run.status, 0);
    const Plane& chart = snap(run, "chart");
    // Twenty characters from 368 end at 527, so 528 is the first column free for another note.
    EXPECT_TRUE(shows_rom_text(chart, 368, 472, "Houses not converged", kLightRed));
    EXPECT_TRUE(area_is(chart, 576, 471, 634, 479, kBlue));
}

// The house system and zodiac, when they are not Placidus and tropical, end
// just left of "Precise" (or of the bar's end), right-aligned.
TEST(StatusNotes, OtherHouseSystemsAndZodiacsAreNamedBesidePrecise) {
    // A null settings pointer means the default place; kPolarSettings makes the houses fail as
    // well. x is the expected left edge of the text, worked out from its right end.
    struct Case {
        const char* what;
        PositionEngine engine;
        const char* settings;
        HouseSystem system;
        Zodiac zodiac;
        int x;
        const char* text;
    };
    // A text ends at 632, or at 568 when "Precise" follows, which leaves one blank cell before
    // 576. Beside the houses note it may not start before 528: "Koch Fagan-Bradley" would start at
    // 488 and is shortened to "Koch F-B" at 568. With "Precise" even that would start at 504, so
    // only "Koch" remains, at 536.
    const Case cases[] = {
        {"whole sign", PositionEngine::kClassic, nullptr, HouseSystem::kWholeSign,
         Zodiac::kTropical, 632 - 80, "Whole Sign"},
        {"lahiri", PositionEngine::kClassic, nullptr, HouseSystem::kPlacidus, Zodiac::kLahiri,
         632 - 48, "Lahiri"},
        {"koch and fagan-bradley", PositionEngine::kClassic, nullptr, HouseSystem::kKoch,
         Zodiac::kFaganBradley, 632 - 144, "Koch Fagan-Bradley"},
        {"polar koch", PositionEngine::kClassic, kPolarSettings, HouseSystem::kKoch,
         Zodiac::kTropical, 632 - 32, "Koch"},
        {"polar koch, lahiri", PositionEngine::kClassic, kPolarSettings, HouseSystem::kKoch,
         Zodiac::kLahiri, 632 - 88, "Koch Lahiri"},
        // Too long beside "Houses not converged": the zodiac in short.
        {"polar koch, fagan-bradley", PositionEngine::kClassic, kPolarSettings, HouseSystem::kKoch,
         Zodiac::kFaganBradley, 632 - 64, "Koch F-B"},
        {"precise porphyry", PositionEngine::kPrecise, nullptr, HouseSystem::kPorphyry,
         Zodiac::kTropical, 568 - 64, "Porphyry"},
        {"precise polar koch", PositionEngine::kPrecise, kPolarSettings, HouseSystem::kKoch,
         Zodiac::kFaganBradley, 568 - 32, "Koch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the precise rows are passed over in a build without that engine; the classic rows
        // still run, which a skip of the whole test would prevent.
        if (c.engine == PositionEngine::kPrecise && !precise_engine_available()) continue;
        const ScriptRun run = run_with(c.engine, c.settings, c.system, c.zodiac);
        ASSERT_EQ(run.status, 0);
        const Plane& chart = snap(run, "chart");
        EXPECT_TRUE(shows_rom_text(chart, c.x, 472, c.text, kWhite));
        // Nothing between the other notes and it.
        const int left = c.settings ? 528 : 360;
        // The gap runs from the end of the houses note, or from 360 without one, up to the pixel
        // before the text, so a longer text cut off on its left would be noticed.
        EXPECT_TRUE(area_is(chart, left, 471, c.x - 1, 479, kBlue));
        if (c.settings) {
            EXPECT_TRUE(shows_rom_text(chart, 368, 472, "Houses not converged", kLightRed));
        }
        if (c.engine == PositionEngine::kPrecise) {
            EXPECT_TRUE(shows_rom_text(chart, 576, 472, "Precise", kWhite));
        } else {
            // Without "Precise" the text closes the bar, and the last pixels after it stay blue.
            EXPECT_TRUE(area_is(chart, 633, 471, 634, 479, kBlue));
        }
    }
}

}  // namespace
