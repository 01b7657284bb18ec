// The derived charts' commands: keys 4 to 9, P and D, at function level and
// through the whole program.
#include "shell/derived_charts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "charts/wheel.h"
#include "engine/derived.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "persons/options.h"
#include "persons/record.h"
#include "engine/zodiac.h"
#include "screen/format.h"
#include "screen/text.h"
#include "shell/program.h"
#include "shell/session.h"
#include "support/headless.h"

namespace {

enum class Font { kRom8, kFile };

// The text drawn alone in `colour` (ROM 8x8 font or the font file) matches
// the picture's pixels of that colour over the text's cells.
::testing::AssertionResult shows(const Plane& picture, int x, int y, const std::string& text,
                                 Font font = Font::kRom8, int colour = kCyan) {
    Plane saved = plane;
    std::memset(plane.pixels, 0, sizeof plane.pixels);
    if (font == Font::kFile)
        draw_font_text(x, y, text, colour, kBlack);
    else
        draw_rom_text(x, y, text, colour, 8);
    int differ = 0;
    const int height = font == Font::kFile ? font_file_height() : 8;
    for (int py = y; py < y + height && py < kScreenHeight; ++py)
        for (int px = x; px < x + 8 * static_cast<int>(text.size()) && px < kScreenWidth; ++px)
            differ += (plane.pixels[py][px] == colour) != (picture.pixels[py][px] == colour);
    plane = saved;
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ from \"" << text << "\"";
}

TEST(ChartKeys, BeforeTheOptionIsComputedEachKeyAsksForItAndChangesNothing) {
    struct Case {
        void (*command)(int);
        int style;
        const char* message;
    };
    const std::vector<Case> cases = {
        {solar_return_chart, 1, "INPUT SOLAR RETURN OPTION FIRST "},
        {solar_return_chart, 2, "INPUT SOLAR RETURN OPTION FIRST "},
        {solar_return_chart, 3, "INPUT SOLAR RETURN OPTION FIRST "},
        {transit_chart, 1, "INPUT TRANSIT OPTION FIRST "},
        {transit_chart, 2, "INPUT TRANSIT OPTION FIRST "},
        {transit_chart, 3, "INPUT TRANSIT OPTION FIRST "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.message << "style " << c.style);
        start_script("snap message\nEnter\n");
        clear_position_set(SolarReturnPositions);
        clear_position_set(TransitPositions);
        chart_kind = "Radix";
        TwoRingFlag = 1;
        fill_pattern();
        const std::vector<std::uint8_t> before = plane_pixels();
        ASSERT_TRUE(finishes([&] { c.command(c.style); }));
        EXPECT_EQ(TwoRingFlag, 0);
        EXPECT_EQ(chart_kind, "Radix");
        EXPECT_EQ(differing_pixels(before, plane_pixels()), 0);
        ASSERT_TRUE(has_snapshot("message"));
        const int width = 8 * (static_cast<int>(std::strlen(c.message)) + 8);
        EXPECT_TRUE(shows(headless_snapshot_planes().at("message"), 320 - width / 2 + 8, 256,
                          c.message, Font::kFile, kBlue));
    }
}

TEST(AgeQuestion, EscZeroAndNonNumbersGiveNoAge) {
    struct Case {
        const char* answer;
        bool given;
        int age;
    };
    const std::vector<Case> cases = {
        {"30", true, 30},   {"-12", true, -12}, {"2.5", true, 2},  {"3.5", true, 4},
        {"0.4", true, 0},   {"\x1b", false, 0}, {"0", false, 0},   {"abc", false, 0},
        {"\r", false, 0},   {"9999", true, 9999}, {"9e99", false, 0}, {"-1e4", false, 0},
    };
    for (const Case& c : cases) {
        int age = -777;
        EXPECT_EQ(typed_age(c.answer, age), c.given) << c.answer;
        if (c.given) {
            EXPECT_EQ(age, c.age) << c.answer;
        }
    }
}

// ---- the transit of a picked moon phase -----------------------------------------

TEST(MoonPhaseTransit, TheMomentInThePlaceOfTheChartOnScreenAgainstTheNatalChart) {
    struct Case {
        const char* kind_on_screen;
        double julian_day;   // of 0h
        float universal;
        int month, day, year;
        float local;
    };
    const std::vector<Case> cases = {
        {"Radix", 2451549.5, 18.25f, 1, 6, 2000, 21.25f},         // 3 hours east of Greenwich
        {"Radix", 2451549.5, 1.5f, 1, 6, 2000, 4.5f},
        {"Solar Return", 2451549.5, 0.5f, 1, 5, 2000, 21.5f},     // 3 hours west: the day before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind_on_screen << " " << c.universal);
        start_script("");
        PersonRecord natal = BlankRecord;
        set_text_field(natal.Name, "Ida");
        natal.Month = 3;
        natal.Day = 9;
        natal.Year = 1961;
        natal.Hour = 6;
        natal.TimeZone = -3;
        natal.Latitude = 55.75f;
        natal.Longitude = -37.6f;
        ActiveRecord = natal;
        compute_chart_positions();
        const PositionSet natal_set = ActivePositions;
        // A solar return elsewhere, three hours west.
        SolarReturnRecord = natal;
        SolarReturnRecord.TimeZone = 3;
        SolarReturnRecord.Latitude = -22.9f;
        SolarReturnRecord.Longitude = 43.2f;
        SolarReturnPositions = natal_set;
        chart_kind = c.kind_on_screen;
        const PersonRecord place = chart_kind == "Radix" ? natal : SolarReturnRecord;

        ASSERT_TRUE(finishes([&] { moon_phase_transit_chart(c.julian_day, c.universal); }));
        EXPECT_EQ(chart_kind, "Transit");
        EXPECT_EQ(TwoRingFlag, 1);
        EXPECT_EQ(std::memcmp(&ActiveRecord, &natal, sizeof natal), 0);
        EXPECT_EQ(std::memcmp(&ActivePositions, &natal_set, sizeof natal_set), 0);
        const PersonRecord& t = TransitRecord;
        EXPECT_EQ(t.Month, c.month);
        EXPECT_EQ(t.Day, c.day);
        EXPECT_EQ(t.Year, c.year);
        EXPECT_FLOAT_EQ(t.Hour, c.local);
        EXPECT_EQ(t.Latitude, place.Latitude);
        EXPECT_EQ(t.Longitude, place.Longitude);
        EXPECT_EQ(t.TimeZone, place.TimeZone);
        // The transit set is the sky of that moment.
        const PositionSet transit = TransitPositions;
        ActiveRecord = t;
        compute_chart_positions();
        EXPECT_EQ(std::memcmp(&ActivePositions, &transit, sizeof transit), 0);
    }
}

// ---- P and D through the whole program ------------------------------------

// One key an item, so that each snap sees the screen waiting for the next.
const char* const kAgeScript =
    "Esc\n"                    // the menu that opens by itself
    "snap radix\n"
    "text \"P\"\n"
    "snap ask_progressed\n"
    "Esc\n"
    "snap after_esc\n"
    "text \"P\"\n"
    "text \"0\"\n"
    "Enter\n"
    "snap after_zero\n"
    "text \"D\"\n"
    "snap ask_directed\n"
    "Esc\n"
    "text \"P\"\n"
    "text \"3\"\n"
    "text \"0\"\n"
    "Enter\n"
    "snap progressed\n"
    "F3\n"
    "snap progressed_houses\n"
    "text \"A\"\n"
    "snap progressed_aspects\n"
    "Enter\n"
    "snap after_progressed_aspects\n"
    "text \"D\"\n"
    "text \"3\"\n"
    "text \"0\"\n"
    "Enter\n"
    "snap directed\n"
    "F3\n"
    "snap directed_houses\n"
    "text \"A\"\n"
    "snap directed_aspects\n"
    "Enter\n"
    "snap after_directed_aspects\n";

class AgeCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RunOptions options;
        options.clock = {2000, 1, 1, 12, 0, 0};
        run_ = new ScriptRun(run_script(kAgeScript, options));
        // What the run left in the slots.
        natal_ = ActiveRecord;
        progressed_ = ProgressedRecord;
        directed_ = DirectionsRecord;
        progressed_set_ = ProgressedPositions;
        directed_set_ = DirectionsPositions;
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static ScriptRun* run_;
    static PersonRecord natal_, progressed_, directed_;
    static PositionSet progressed_set_, directed_set_;
};
ScriptRun* AgeCommands::run_ = nullptr;
PersonRecord AgeCommands::natal_, AgeCommands::progressed_, AgeCommands::directed_;
PositionSet AgeCommands::progressed_set_, AgeCommands::directed_set_;

std::string degree_text(float longitude) {
    return format_deg_min(degree_in_sign(longitude), "\xF8");
}

TEST_F(AgeCommands, EscOrAZeroAgeLeavesTheScreenAsItWas) {
    ASSERT_EQ(run_->status, 0) << run_->messages;
    // The question on text row 33, centred with its four-character field.
    auto question_x = [](const std::string& q) {
        return 8 * (43 - (static_cast<int>(q.size()) + 8) / 2 - 1);
    };
    for (const auto& [name, question] :
         {std::pair<const char*, std::string>{"ask_progressed", " Progressed for wich age ? "},
          {"ask_directed", "Primary directons: for wich age ? "}})
        EXPECT_TRUE(shows(snap(*run_, name), question_x(question), 256, question)) << name;
    EXPECT_TRUE(same_screen(snap(*run_, "radix"), snap(*run_, "after_esc")));
    EXPECT_TRUE(same_screen(snap(*run_, "radix"), snap(*run_, "after_zero")));
}

TEST_F(AgeCommands, ProgressedThirtyIsTheChartOfTheThirtiethDayAfterBirth) {
    const Plane& p = snap(*run_, "progressed");
    EXPECT_TRUE(shows(p, 8, 8, "Now's Progressed"));
    EXPECT_TRUE(shows(p, 8 * 18, 8, "for 30 year old"));
    EXPECT_TRUE(shows(p, 8, 24, "Monday January 31 2000  12:00'"));
    EXPECT_TRUE(shows(p, 456, 456, "Radix planets outside"));
    EXPECT_EQ(colour_at(p, 400 + 145, 240), kBlue);   // the outer ring's circle
    EXPECT_EQ(progression_age, 30);
    EXPECT_EQ(natal_.Day, 1);
    EXPECT_EQ(progressed_.Month, 1);
    EXPECT_EQ(progressed_.Day, 31);
    EXPECT_EQ(RadixAspectsOrbit, 10);
}

TEST_F(AgeCommands, DirectedThirtyShowsItsSiderealTimeAndItsHouses) {
    const Plane& d = snap(*run_, "directed");
    EXPECT_TRUE(shows(d, 8, 8, "Now's Directions"));
    EXPECT_TRUE(shows(d, 8 * 19, 8, "for 30 years old"));
    EXPECT_TRUE(shows(d, 8, 24, "Sideral Time  "));
    EXPECT_TRUE(shows(d, 11, 261, "Direction Houses", Font::kFile));
    EXPECT_EQ(direction_age, 30);
    // In January the Sun runs a little over a degree a day: a little over 2 hours.
    EXPECT_EQ(directed_.Day, 1);
    EXPECT_GT(directed_.Hour, 14.0f);
    EXPECT_LT(directed_.Hour, 14.1f);
}

TEST_F(AgeCommands, TablesAndTheAspectariumWorkOnTheChartOnScreen) {
    struct Case {
        const char* chart;
        const char* houses;
        const char* aspects;
        const char* after;
        const char* title;
        const PositionSet* set;
    };
    const std::vector<Case> cases = {
        {"progressed", "progressed_houses", "progressed_aspects", "after_progressed_aspects",
         "Progresse Houses", &progressed_set_},
        {"directed", "directed_houses", "directed_aspects", "after_directed_aspects",
         "Direction Houses", &directed_set_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chart);
        const Plane& houses = snap(*run_, c.houses);
        EXPECT_TRUE(shows(houses, 11, 261, c.title, Font::kFile));
        for (int h : {1, 4, 10})
            EXPECT_TRUE(shows(houses, 51, 260 + 8 + 16 * h - 6, degree_text(c.set->Cusp[h]),
                              Font::kFile))
                << h;
        // The aspectarium covers the lower frame and gives it back.
        EXPECT_FALSE(same_screen(houses, snap(*run_, c.aspects)));
        EXPECT_TRUE(same_screen(houses, snap(*run_, c.after)));
    }
}

}  // namespace
