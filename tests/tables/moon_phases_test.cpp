// Moon phases and eclipses: the mean-lunation lists, the scrolling phase
// screen and the eclipses panel.
#include "tables/moon_phases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/chart_fixture.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "support/headless.h"
#include "support/lunation_model.h"
#include "support/text_check.h"

namespace {

using namespace chart_test;

struct CivilMoment {
    int month, day, year;
};
CivilMoment civil(double julian_day_of_0h) {
    std::int16_t m = 0, d = 0, y = 0;
    calendar_date(julian_day_of_0h, m, d, y);
    return {m, d, y};
}

TEST(MoonPhaseList, Year2000OpensWithTheDecemberNewMoonAndItsQuarters) {
    struct Case {
        int type, month, day, year;
        float universal_hour;
    };
    const std::vector<Case> cases = {
        {kNewMoon, 12, 7, 1999, 22.5f},  {kFirstQuarter, 12, 16, 1999, 0.8f},
        {kFullMoon, 12, 22, 1999, 17.5f}, {kLastQuarter, 12, 29, 1999, 14.1f},
        {kNewMoon, 1, 6, 2000, 18.2f},
    };
    const MoonPhaseList list = moon_phase_list_of(2000);
    ASSERT_EQ(list.count, kPhasesListed);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const PhaseEntry& e = list.entry[i + 1];
        const CivilMoment d = civil(e.julian_day);
        EXPECT_EQ(e.type, c.type) << i + 1;
        EXPECT_EQ(d.month, c.month) << i + 1;
        EXPECT_EQ(d.day, c.day) << i + 1;
        EXPECT_EQ(d.year, c.year) << i + 1;
        EXPECT_NEAR(e.universal_hour, c.universal_hour, 0.06) << i + 1;
        EXPECT_EQ(e.julian_day - std::floor(e.julian_day), 0.5) << i + 1;
    }
}

TEST(MoonPhaseList, EveryEntryIsThePhaseOfTheMeanLunationWithItsTerms) {
    for (int year = 1800; year <= 2200; ++year) {
        const std::vector<lunation::Event> expected = lunation::phases(year);
        const MoonPhaseList list = moon_phase_list_of(year);
        ASSERT_EQ(list.count, static_cast<int>(expected.size())) << year;
        for (int i = 1; i <= list.count; ++i) {
            if (::testing::Test::HasFailure()) return;
            const PhaseEntry& e = list.entry[i];
            const lunation::Event& x = expected[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(e.type, x.type) << year << " " << i;
            EXPECT_NEAR(e.julian_day + e.universal_hour / 24.0, x.moment, 0.1 / 1440)
                << year << " " << i;
        }
    }
}

TEST(MoonPhaseList, FiftySevenPhasesInOrderFromTheNewMoonBeforeTheYear) {
    for (int year : {1900, 1901, 1950, 1987, 2000, 2024, 2099, 2100}) {
        const MoonPhaseList list = moon_phase_list_of(year);
        ASSERT_EQ(list.count, kPhasesListed) << year;
        const CivilMoment first = civil(list.entry[1].julian_day);
        EXPECT_TRUE((first.year == year - 1 && first.month == 12) ||
                    (first.year == year && first.month == 1 && first.day <= 10))
            << year << ": starts " << first.month << "/" << first.day << "/" << first.year;
        double previous = 0;
        for (int i = 1; i <= list.count; ++i) {
            const PhaseEntry& e = list.entry[i];
            EXPECT_EQ(e.type, (i - 1) % 4) << year << " " << i;
            EXPECT_GE(e.universal_hour, 0.0f) << year << " " << i;
            EXPECT_LT(e.universal_hour, 24.0f) << year << " " << i;
            const double moment = e.julian_day + e.universal_hour / 24.0;
            if (i > 1) {
                EXPECT_GT(moment - previous, 5.8) << year << " " << i;
                EXPECT_LT(moment - previous, 9.0) << year << " " << i;
            }
            previous = moment;
        }
    }
}

// The elongation of the Moon from the Sun in the engine's own positions,
// less the phase's angle, in -180..180.
float elongation_off(double moment, int type) {
    PersonRecord r = BlankRecord;
    const double day = std::floor(moment - 0.5) + 0.5;
    calendar_date(day, r.Month, r.Day, r.Year);
    compute_positions(r, static_cast<float>((moment - day) * 24), 2);
    float off = normalise_degrees(ActivePositions.BodyLongitude[2] - ActivePositions.BodyLongitude[1] -
                                  90.0f * static_cast<float>(type));
    return off > 180 ? off - 360 : off;
}

// The true phase near `guess`, by bisection over a day around it.
double true_phase(double guess, int type) {
    double low = guess - 0.5, high = guess + 0.5;
    EXPECT_LT(elongation_off(low, type), 0) << guess;
    EXPECT_GT(elongation_off(high, type), 0) << guess;
    for (int k = 0; k < 22; ++k) {
        const double middle = (low + high) / 2;
        (elongation_off(middle, type) < 0 ? low : high) = middle;
    }
    return (low + high) / 2;
}

TEST(MoonPhaseList, AgreesWithTheEnginesTruePhasesFrom1900To2100) {
    // Every third year and every phase: the mean lunation with its periodic
    // terms keeps within a quarter of an hour of the engine's own Sun and
    // Moon (largest over every year: 14.6 minutes; the engine's own time
    // steps are some 6 minutes at single precision).
    double largest = 0;
    int largest_year = 0;
    for (int year = 1900; year <= 2100; year += 3) {
        const MoonPhaseList list = moon_phase_list_of(year);
        for (int i = 1; i <= list.count; ++i) {
            const PhaseEntry& e = list.entry[i];
            const double moment = e.julian_day + e.universal_hour / 24.0;
            const double difference = std::fabs(true_phase(moment, e.type) - moment) * 24 * 60;
            if (difference > largest) {
                largest = difference;
                largest_year = year;
            }
        }
    }
    EXPECT_LT(largest, 20.0) << "minutes, in " << largest_year;
    RecordProperty("largest_difference_minutes", std::to_string(largest));
}

TEST(LocalMoment, AZoneWestMovesThePhaseIntoThePreviousDay) {
    struct Case {
        float universal_hour, zone;
        int day;
        float hour;
    };
    // 0h UT of 2000 January 6 is Julian day 2451549.5.
    const std::vector<Case> cases = {
        {2.0f, 5, 5, 21.0f}, {2.0f, 0, 6, 2.0f}, {22.0f, -3, 7, 1.0f}, {5.0f, 5, 6, 0.0f},
    };
    for (const Case& c : cases) {
        const LocalMoment m = local_moment(2451549.5, c.universal_hour, c.zone);
        EXPECT_EQ(m.month, 1) << c.universal_hour << " " << c.zone;
        EXPECT_EQ(m.day, c.day) << c.universal_hour << " " << c.zone;
        EXPECT_EQ(m.year, 2000);
        EXPECT_NEAR(m.hour, c.hour, 1e-4) << c.universal_hour << " " << c.zone;
    }
    PhaseEntry full{2451549.5, 2.0f, kFullMoon};
    EXPECT_EQ(phase_line(full, 5), "FULL     1  5 2000  21:00'");
    PhaseEntry quarter{2451549.5, 13.5f, kLastQuarter};
    EXPECT_EQ(phase_line(quarter, 0), "QUARTER  1  6 2000  13:30'");
}

TEST(TypedYear, NumbersRoundAndWhatDoesNotFitIsRefused) {
    struct Case {
        const char* answer;
        bool accepted;
        int year;
    };
    // Read as P, D, R and Q read their numbers: an exponent counts, and an
    // answer that starts with no number is 0.
    const std::vector<Case> cases = {
        {"2000", true, 2000},   {" 1999.5", true, 2000}, {"2000.5", true, 2000},
        {"2001.5", true, 2002}, {"-44", true, -44},      {"12ab", true, 12},
        {"2e3", true, 2000},    {"1.9995E3", true, 2000}, {"2d3", true, 2000},
        {"99999", false, 0},    {"32767", false, 0},     {"-32768", false, 0},
        {"32766", true, 32766}, {"4e4", false, 0},       {"1e999", false, 0},
        {"abc", true, 0},       {"", true, 0},           {"-", true, 0},
        {"\x1b", false, 0},     {"\r", true, 0},
    };
    for (const Case& c : cases) {
        std::int16_t year = 7;
        EXPECT_EQ(typed_year(c.answer, year), c.accepted) << "'" << c.answer << "'";
        EXPECT_EQ(year, c.accepted ? c.year : 7) << "'" << c.answer << "'";
    }
}

class PhaseScreen : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        for (int y = 0; y < 470; ++y)
            for (int x = 0; x < 640; ++x) plane.pixels[y][x] = static_cast<std::uint8_t>(8 + (x + 3 * y) % 6);
    }
    PhaseChoice run(int year, const std::string& keys, Plane* shown = nullptr) {
        PhaseChoice choice;
        Plane before;
        auto snaps = with_script("snap list\n" + keys, [&] {
            before = plane;
            choice = moon_phase_screen(year);
        });
        if (shown && snaps.count("list")) *shown = snaps["list"];
        EXPECT_TRUE(std::memcmp(before.pixels, plane.pixels, sizeof plane.pixels) == 0)
            << "the screen was not put back after " << keys;
        return choice;
    }
};

TEST_F(PhaseScreen, KeysMoveTheMarkAndEnterPicksTheMarkedPhase) {
    struct Case {
        const char* keys;
        int picked;   // 0: nothing
    };
    const std::vector<Case> cases = {
        {"Enter\n", 1},
        {"Down\nDown\nEnter\n", 3},
        {"Up\nEnter\n", 1},
        {"Down\nDown\nUp\nEnter\n", 2},
        {"End\nEnter\n", 57},
        {"End\nDown\nEnter\n", 57},
        {"End\nHome\nEnter\n", 1},
        {"PgDn\nEnter\n", 28},
        {"PgDn\nPgUp\nEnter\n", 1},
        {"PgDn\nPgDn\nEnter\n", 55},
        {"PgDn\nPgDn\nDown\nDown\nDown\nEnter\n", 0},   // past the last entry
        {"End\nUp\nEnter\n", 56},
        {"Esc\n", 0},
        {"text \"x\"\nDown\nEnter\n", 2},                // other keys are ignored
    };
    std::string thirty_downs;
    for (int k = 0; k < 30; ++k) thirty_downs += "Down\n";
    const MoonPhaseList list = moon_phase_list_of(2000);
    for (const Case& c : cases) {
        SetUp();
        const PhaseChoice choice = run(2000, c.keys);
        EXPECT_EQ(choice.selected, c.picked != 0) << c.keys;
        if (c.picked != 0 && choice.selected) {
            EXPECT_EQ(choice.julian_day, list.entry[c.picked].julian_day) << c.keys;
            EXPECT_EQ(choice.universal_hour, list.entry[c.picked].universal_hour) << c.keys;
        }
    }
    // Holding Down scrolls one entry at a time once the mark is at the bottom.
    SetUp();
    const PhaseChoice scrolled = run(2000, thirty_downs + "Enter\n");
    ASSERT_TRUE(scrolled.selected);
    EXPECT_EQ(scrolled.julian_day, list.entry[31].julian_day);
}

TEST_F(PhaseScreen, TheWindowShowsTheHeadingThePlaceAndTwentySevenLines) {
    set_text_field(ActiveRecord.City, "");
    ActiveRecord.TimeZone = 5;
    Plane shown;
    run(2000, "Esc\n", &shown);
    // Ruled rows from (412, 0) to (639, 464); the rest of the screen untouched.
    EXPECT_EQ(shown.pixels[16][500], kBlue);
    EXPECT_EQ(shown.pixels[464][500], kBlue);
    EXPECT_EQ(shown.pixels[32][500], kCyan);   // the mark on the first line
    EXPECT_EQ(shown.pixels[48][500], kCyan);
    EXPECT_EQ(shown.pixels[465][500], plane.pixels[465][500]);
    EXPECT_EQ(shown.pixels[100][411], plane.pixels[100][411]);
    // Within each text's cells the picture must be the text drawn alone on
    // black: a missing pixel fails, and so does a stray one of any colour.
    // Grid texts stand at row y, column x: the cells from (8 (x - 1), 8 (y - 1)).
    auto rom_text_matches = [&](int x, int y, const std::string& text, int size) {
        Plane saved = plane;
        std::memset(plane.pixels, 0, sizeof plane.pixels);
        if (size == 0)
            print_at(text, y, x, kCyan);
        else
            draw_rom_text(x, y, text, kCyan, size);
        const Plane alone = plane;
        plane = saved;
        const int left = size == 0 ? 8 * (x - 1) : x, top = size == 0 ? 8 * (y - 1) : y;
        int differ = 0;
        for (int py = top; py < top + 8; ++py)
            for (int px = left; px < left + 8 * static_cast<int>(text.size()); ++px)
                differ += alone.pixels[py][px] != shown.pixels[py][px];
        return differ == 0;
    };
    EXPECT_TRUE(rom_text_matches(437, 5, "MOON PHASES 2000", 8));
    EXPECT_TRUE(rom_text_matches(420, 21, "Local Time", 8));
    // Zone 5 west: the new moon of 1999 December 7 at 22:31 UT is 17:31 there.
    EXPECT_TRUE(rom_text_matches(54, 6, "NEW     12  7 1999  17:31'", 0));
    // The 27th, the full moon of 2000 June 16 at 22:27:00 UT (the mean
    // lunation with its terms, worked in double precision).
    EXPECT_TRUE(rom_text_matches(54, 58, "FULL     6 16 2000  17:27'", 0));
}

TEST_F(PhaseScreen, EndWithFewerEntriesThanAPageKeepsTheFirstOnTopAndPicksNothing) {
    // Before the start of the Julian days no entry counts.
    const MoonPhaseList list = moon_phase_list_of(-5000);
    ASSERT_EQ(list.count, 0);
    EXPECT_FALSE(run(-5000, "End\nEnter\n").selected);
    EXPECT_FALSE(run(-5000, "Enter\n").selected);
}

TEST_F(PhaseScreen, EscapeOrAYearThatDoesNotFitAtThePromptShowsNothing) {
    for (const char* answer : {"Esc\n", "text \"99999\"\nEnter\n"}) {
        Plane before;
        PhaseChoice choice;
        with_script(answer, [&] {
            SetUp();
            before = plane;
            choice = moon_phase_screen(0);
        });
        EXPECT_FALSE(choice.selected) << answer;
        EXPECT_EQ(0, std::memcmp(before.pixels, plane.pixels, sizeof plane.pixels)) << answer;
    }
    // A typed year is used.
    SetUp();
    PhaseChoice choice;
    // One key a poll: the list drops keys typed ahead of it.
    with_script("text \"2\"\ntext \"0\"\ntext \"0\"\ntext \"0\"\nEnter\nDown\nDown\nEnter\n",
                [&] { choice = moon_phase_screen(0); });
    ASSERT_TRUE(choice.selected);
    EXPECT_EQ(choice.julian_day, moon_phase_list_of(2000).entry[3].julian_day);
}

// The rows of 2000, each within a minute.
TEST(Eclipses, Year2000HasSevenRowsIntoJanuary2001) {
    struct Case {
        int month, day, year;
        float universal_hour;
        bool solar;
    };
    const std::vector<Case> cases = {
        {1, 21, 2000, 4 + 41 / 60.0f, false},  {2, 5, 2000, 13 + 4 / 60.0f, true},
        {7, 1, 2000, 19 + 21 / 60.0f, true},   {7, 16, 2000, 13 + 56 / 60.0f, false},
        {7, 31, 2000, 2 + 26 / 60.0f, true},   {12, 25, 2000, 17 + 23 / 60.0f, true},
        {1, 9, 2001, 20 + 25 / 60.0f, false},
    };
    const EclipseList list = eclipses_of(2000);
    ASSERT_EQ(list.count, static_cast<int>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const EclipseEntry& e = list.entry[i];
        const CivilMoment d = civil(e.julian_day);
        EXPECT_EQ(d.month, c.month) << i;
        EXPECT_EQ(d.day, c.day) << i;
        EXPECT_EQ(d.year, c.year) << i;
        EXPECT_NEAR(e.universal_hour, c.universal_hour, 1 / 60.0f) << i;
        EXPECT_EQ(e.solar, c.solar) << i;
        // The moment itself is half a minute before the hour shown.
        EXPECT_NEAR(e.moment - e.julian_day, e.universal_hour / 24 - 0.5 / 1440, 1e-6) << i;
    }
}

// Every listed syzygy from 1800 to 2200 within a tenth of a minute of the
// same walk worked again in double precision: a term of the corrections
// changed moves a time by more than that, a changed shadow test the rows.
TEST(Eclipses, EveryRowIsTheSyzygyOfTheMeanLunationWithItsTerms) {
    for (int year = 1800; year <= 2200; ++year) {
        const std::vector<lunation::Event> expected = lunation::eclipses(year);
        const EclipseList list = eclipses_of(year);
        ASSERT_EQ(list.count, static_cast<int>(expected.size())) << year;
        for (int i = 0; i < list.count; ++i) {
            if (::testing::Test::HasFailure()) return;
            const EclipseEntry& e = list.entry[i];
            const lunation::Event& x = expected[static_cast<std::size_t>(i)];
            EXPECT_NEAR(e.moment, x.moment, 0.1 / 1440) << year << " " << i;
            const lunation::Civil c = lunation::civil(x.moment + 0.5 / 1440);
            EXPECT_EQ(e.julian_day, x.moment + 0.5 / 1440 - c.hour / 24) << year << " " << i;
            EXPECT_NEAR(e.universal_hour, c.hour, 0.1 / 60) << year << " " << i;
            EXPECT_EQ(e.solar, x.type == 0) << year << " " << i;
        }
    }
}

TEST(Eclipses, TheShadowTestNeedsTheMoonNearItsNode) {
    struct Case {
        float F_degrees;
        bool listed;
    };
    // With the anomalies at 0 the test turns on the argument of latitude.
    for (const Case& c : std::vector<Case>{{0, true}, {10, true}, {180, true}, {21.2f, false},
                                           {90, false}, {200, false}, {345, true}})
        EXPECT_EQ(eclipse_test(0, 0, degrees_to_radians(c.F_degrees)), c.listed) << c.F_degrees;
}

class EclipsePanel : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        std::memset(plane.pixels, kMagenta, sizeof plane.pixels);
    }
    ::testing::AssertionResult shows(int x, int y, const std::string& text) {
        return shows_font_text(Plane(plane), x, y, text);
    }
};

TEST_F(EclipsePanel, RowsShowTheLocalDateAndTimeAndTheYearOfTheLastRow) {
    std::int16_t year = 2000;
    eclipses_table(year);
    EXPECT_EQ(year, 2001);
    EXPECT_TRUE(shows(9, 261, "Eclipses in 2000"));
    EXPECT_TRUE(shows(9, 277, "Greenwich"));
    EXPECT_TRUE(shows(2, 294, " 1 21 2000"));
    EXPECT_TRUE(shows(93, 294, "  4:41'"));
    EXPECT_TRUE(shows(2, 390, " 1  9 2001"));
    EXPECT_EQ(plane.pixels[300][90], kBlue);
    EXPECT_EQ(plane.pixels[404][155], kBlue);
    EXPECT_EQ(plane.pixels[410][100], kBlack);   // nothing below the seventh row
    EXPECT_EQ(plane.pixels[100][100], kMagenta);
}

TEST_F(EclipsePanel, AZoneMovesTheRowsIntoLocalTime) {
    ActiveRecord.TimeZone = 5;
    std::int16_t year = 2000;
    eclipses_table(year);
    EXPECT_TRUE(shows(2, 294, " 1 20 2000"));
    EXPECT_TRUE(shows(93, 294, " 23:41'"));
}

TEST_F(EclipsePanel, AYearWithoutEclipsesShowsOnlyTheTwoHeadingRows) {
    // Every year of the Julian count has eclipses; the panel is given none,
    // and a year before the count (its rows would have no date) has none.
    EXPECT_EQ(draw_eclipses_panel(1234, EclipseList{}), 1234);
    EXPECT_TRUE(shows(9, 261, "Eclipses in 1234"));
    EXPECT_EQ(plane.pixels[292][100], kBlue);
    EXPECT_EQ(count_in_rect(plane, 3, 293, 156, 468, kBlack), 154 * 176);

    SetUp();
    std::int16_t year = -5000;
    eclipses_table(year);
    EXPECT_EQ(year, -5000);
    EXPECT_TRUE(shows(9, 261, "Eclipses in-5000"));
    EXPECT_EQ(count_in_rect(plane, 3, 293, 156, 468, kBlack), 154 * 176);
}

}  // namespace

namespace {

TEST_F(EclipsePanel, EscapeOrAYearThatDoesNotFitAtThePromptLeavesTheScreenUnchanged) {
    for (const char* answer : {"Esc\n", "text \"9\"\ntext \"9\"\ntext \"9\"\ntext \"9\"\ntext \"9\"\nEnter\n"}) {
        Plane before;
        with_script(answer, [&] {
            SetUp();
            before = plane;
            eclipses_ask_command();
        });
        EXPECT_EQ(0, std::memcmp(before.pixels, plane.pixels, sizeof plane.pixels)) << answer;
    }
}

// Ctrl+L takes a typed year: the panel lists that year's eclipses, here
// every row of 2024 as the mean lunation gives it, half a minute late.
TEST_F(EclipsePanel, CtrlLListsTheEclipsesOfATypedYear) {
    with_script("text \"2\"\ntext \"0\"\ntext \"2\"\ntext \"4\"\nEnter\n", [&] {
        SetUp();
        eclipses_ask_command();
    });
    EXPECT_TRUE(shows(9, 261, "Eclipses in 2024"));
    const std::vector<lunation::Event> expected = lunation::eclipses(2024);
    ASSERT_FALSE(expected.empty());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const lunation::Civil c = lunation::civil(expected[i].moment + 0.5 / 1440);
        const std::string date = (c.month < 10 ? " " : "") + std::to_string(c.month) + " " +
                                 (c.day < 10 ? " " : "") + std::to_string(c.day) + " " +
                                 std::to_string(c.year);
        const int y = 300 + 16 * static_cast<int>(i);
        // The row's box starts at x 5, over the first digit of months 10 to 12.
        EXPECT_TRUE(shows(10, y - 6, date.substr(1))) << date;
        // A moment a few seconds from the turn of a minute may show either.
        bool shown = false;
        for (double off : {0.0, -3.0, 3.0}) {
            const auto [iso, time] =
                lunation::shown(expected[i].moment + 0.5 / 1440 + off / 86400, 0);
            std::string clock =
                std::to_string(std::stoi(time.substr(0, 2))) + ":" + time.substr(3) + "'";
            clock.insert(0, 7 - clock.size(), ' ');
            shown = shown || shows(93, y - 6, clock);
        }
        EXPECT_TRUE(shown) << date;
    }
    EXPECT_EQ(plane.pixels[300 + 16 * static_cast<int>(expected.size()) + 2][100], kBlack)
        << "no row past the last";
}

TEST(MoonPhaseCommands, KListsThePhasesEnterDrawsThePickedPhasesTransitAndLTheEclipses) {
    RunOptions options;
    options.clock = {2000, 1, 1, 12, 0, 0};
    ScriptRun run = run_script(
        "Esc\nsnap chart\ntext \"K\"\nsnap list\nDown\nDown\nsnap marked\nEnter\nsnap after\n"
        "text \"L\"\nsnap eclipses\n",
        options);
    ASSERT_EQ(run.status, 0) << run.messages;
    const Plane& list = snap(run, "list");
    const Plane& marked = snap(run, "marked");
    EXPECT_EQ(colour_at(list, 500, 32), kCyan);     // the mark on the first line
    EXPECT_EQ(colour_at(marked, 500, 32), kBlue);   // moved two lines down
    EXPECT_EQ(colour_at(marked, 500, 64), kCyan);
    EXPECT_EQ(colour_at(marked, 500, 80), kCyan);
    // Enter on the full moon of 1999 December 22: its transit chart.
    const Plane& transit = snap(run, "after");
    auto header_shows = [&](int y, const std::string& text) {
        Plane saved = plane;
        std::memset(plane.pixels, 0, sizeof plane.pixels);
        draw_rom_text(8, y, text, kCyan, 8);
        int differ = 0;
        for (int py = y; py < y + 8; ++py)
            for (int px = 8; px < 8 + 8 * static_cast<int>(text.size()); ++px)
                differ += (plane.pixels[py][px] == kCyan) != (transit.pixels[py][px] == kCyan);
        plane = saved;
        return differ == 0;
    };
    EXPECT_TRUE(header_shows(8, "Now's Transit"));
    EXPECT_TRUE(header_shows(24, "Wednesday December 22 1999  17:31'"));
    // L on that transit chart: the eclipses of its year, 1999, five rows
    // under the two headings in the lower frame.
    const Plane& eclipses = snap(run, "eclipses");
    EXPECT_EQ(colour_at(eclipses, 90, 300), kBlue);
    EXPECT_EQ(colour_at(eclipses, 90, 364), kBlue);
    EXPECT_EQ(colour_at(eclipses, 90, 380), kBlack);
}

}  // namespace
