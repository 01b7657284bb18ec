// The derived charts' commands: keys 4 to 9, P and D, at function level and
// through the whole program.
#include "support/chart_kinds.h"
#include "shell/derived_charts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "charts/wheel.h"
#include "engine/calendar.h"
#include "engine/derived.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "persons/options.h"
#include "persons/record.h"
#include "engine/zodiac.h"
#include "screen/format.h"
#include "screen/text.h"
#include "shell/program.h"
#include "support/session.h"
#include "support/headless.h"

namespace {

// Chooses both the drawing call and the height compared in shows: 8 rows for the ROM font,
// font_file_height() rows for the font file. A text checked with the wrong one is compared against
// other glyphs.
enum class Font { kRom8, kFile };

// The text drawn alone in `colour` (ROM 8x8 font or the font file) matches
// the picture's pixels of that colour over the text's cells.
::testing::AssertionResult shows(const Plane& picture, int x, int y, const std::string& text,
                                 Font font = Font::kRom8, int colour = kCyan) {
    // The drawing calls write to the global plane, so the expected text is drawn there on a
    // cleared screen and the old contents are put back before returning. Since picture is taken by
    // reference, it must not be the global plane itself, which would then be compared with its own
    // new drawing.
    Plane saved = plane;
    std::memset(plane.pixels, 0, sizeof plane.pixels);
    if (font == Font::kFile)
        draw_font_text(x, y, text, colour, kBlack);
    else
        draw_rom_text(x, y, text, colour, 8);
    // Only membership of `colour` is compared, pixel by pixel. Other colours behind or between the
    // letters do not matter, but a stray pixel of the text's own colour inside its cells counts as
    // a difference, and so does a missing one.
    int differ = 0;
    const int height = font == Font::kFile ? font_file_height() : 8;
    // Cells are 8 pixels wide, and both loops stop at the screen's edge, so whatever part of a
    // text would fall outside the screen is left out of the comparison.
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
        // The snapshot is taken while the message is up, and Enter then dismisses it. The same
        // script serves all six cases because each command is expected to stop at its message.
        start_script("snap message\nEnter\n");
        clear_position_set(SolarReturnPositions);
        clear_position_set(TransitPositions);
        // The kind and the flag start from known values so that the checks afterwards mean
        // something: the flag must go from 1 to 0 even though the command refuses, while the chart
        // kind must stay as it was.
        chart_kind = ChartKind::kRadix;
        TwoRingFlag = 1;
        // A patterned screen shows up a message box that is not fully taken away, which a blank
        // screen might hide. The comparison after the command covers the whole plane.
        fill_pattern();
        const std::vector<std::uint8_t> before = plane_pixels();
        ASSERT_TRUE(finishes([&] { c.command(c.style); }));
        EXPECT_EQ(TwoRingFlag, 0);
        EXPECT_EQ(chart_kind, ChartKind::kRadix);
        EXPECT_EQ(differing_pixels(before, plane_pixels()), 0);
        ASSERT_TRUE(has_snapshot("message"));
        // The box is eight cells wider than the message and centred on x 320, with the text
        // starting one cell in. The solar return message has 32 characters, so the box is 320 wide
        // and the text starts at 168; the transit message has 27, giving 280 and 188.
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
    // Halves round to the even number: 2.5 gives 2 and 3.5 gives 4. Zero is refused as typed, not
    // as rounded, so 0.4 is an accepted age that comes out as 0. Negative ages are allowed, and a
    // size of four digits still passes where -1e4 does not.
    const std::vector<Case> cases = {
        {"30", true, 30},   {"-12", true, -12}, {"2.5", true, 2},  {"3.5", true, 4},
        {"0.4", true, 0},   {"\x1b", false, 0}, {"0", false, 0},   {"abc", false, 0},
        {"\r", false, 0},   {"9999", true, 9999}, {"9e99", false, 0}, {"-1e4", false, 0},
    };
    for (const Case& c : cases) {
        // No case expects -777, so an accepted answer whose age was never stored fails the
        // comparison. For a refused answer the value left in age is not checked.
        int age = -777;
        EXPECT_EQ(typed_age(c.answer, age), c.given) << c.answer;
        if (c.given) {
            EXPECT_EQ(age, c.age) << c.answer;
        }
    }
}

TEST(AnniversaryYear, EighteenHundredToTwentyOneHundredAfterRounding) {
    struct Case {
        const char* text;
        bool valid;
        int year;
    };
    // The range applies to the rounded year: 1799.5 becomes 1800 and passes, 2100.5 goes to the
    // even 2100 and passes, 2101.5 becomes 2102 and fails. A two-digit year is not completed with
    // a century, and "nan" must be refused although it can parse as a number.
    const std::vector<Case> cases = {
        {"2100", true, 2100},    {"1800", true, 1800},   {"1799", false, 0},
        {"2101", false, 0},      {"2100.5", true, 2100}, {"1799.5", true, 1800},
        {"2101.5", false, 0},    {"24", false, 0},       {"", false, 0},
        {"abc", false, 0},       {"2e3", true, 2000},    {"nan", false, 0},
    };
    for (const Case& c : cases) {
        int year = -1;
        EXPECT_EQ(typed_year(c.text, year), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(year, c.year) << c.text;
        }
    }
}

TEST(AgeCommand, AnAgeThatIsNoneChangesNothing) {
    struct Case {
        void (*command)();
        const char* script;
    };
    // Covers the ways of giving no age to either command: Esc, an empty field, letters, and zero
    // written as 0, 0.0 or -0. The last two need a test of the value, since the text is not simply
    // "0".
    const std::vector<Case> cases = {
        {progressed_chart, "Esc\n"},          {progressed_chart, "text \"0\"\nEnter\n"},
        {progressed_chart, "text \"ab\"\nEnter\n"}, {progressed_chart, "Enter\n"},
        {directed_chart, "Esc\n"},            {directed_chart, "text \"0.0\"\nEnter\n"},
        {directed_chart, "text \"-0\"\nEnter\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        start_script(c.script);
        ActiveRecord = BlankRecord;
        ActiveRecord.Month = 6;
        ActiveRecord.Day = 1;
        ActiveRecord.Year = 1990;
        compute_chart_positions();
        // Both result slots start blank, so a command that stores anything before it has a valid
        // age is caught by the year and is_computed checks below.
        ProgressedRecord = DirectionsRecord = BlankRecord;
        clear_position_set(ProgressedPositions);
        clear_position_set(DirectionsPositions);
        // A kind that neither command would set, and two different ages, make an unwanted write
        // visible, including one that lands in the other command's variable.
        chart_kind = ChartKind::kTransit;
        progression_age = 7;
        direction_age = 8;
        fill_pattern();
        const std::vector<std::uint8_t> before = plane_pixels();
        ASSERT_TRUE(finishes(c.command));
        EXPECT_EQ(differing_pixels(before, plane_pixels()), 0);
        EXPECT_EQ(chart_kind, ChartKind::kTransit);
        EXPECT_EQ(progression_age, 7);
        EXPECT_EQ(direction_age, 8);
        EXPECT_FALSE(is_computed(ProgressedPositions));
        EXPECT_FALSE(is_computed(DirectionsPositions));
        EXPECT_EQ(ProgressedRecord.Year, 0);
        EXPECT_EQ(DirectionsRecord.Year, 0);
    }
}

// ---- the transit of a picked moon phase -----------------------------------------

TEST(MoonPhaseTransit, TheMomentInThePlaceOfTheChartOnScreenAgainstTheNatalChart) {
    // The first three fields go in: the kind of chart on screen, the day as a Julian day at 0h,
    // and the universal time in hours. The rest is the date and clock time expected in the transit
    // record, in the zone of the place used.
    struct Case {
        const char* kind_on_screen;
        double julian_day;   // of 0h
        float universal;
        int month, day, year;
        float local;
    };
    // Local time is universal time minus TimeZone, which is negative to the east. In the natal
    // zone of -3, 18.25 becomes 21.25 on the same day; in the solar return's zone of 3, 0.5
    // becomes -2.5, which is 21.5 on 5 January.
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
        // Kept aside because the command must leave the natal record and its positions in the
        // active slots, byte for byte, whatever it uses them for while it works.
        const PositionSet natal_set = ActivePositions;
        // A solar return elsewhere, three hours west.
        SolarReturnRecord = natal;
        SolarReturnRecord.TimeZone = 3;
        SolarReturnRecord.Latitude = -22.9f;
        SolarReturnRecord.Longitude = 43.2f;
        // Filling the set by copying makes a solar return available without searching for one.
        // Only the record's place differs from the natal one, and that is what the third case
        // needs.
        SolarReturnPositions = natal_set;
        chart_kind = chart_kind_named(c.kind_on_screen);
        // The place must follow the chart on screen: the natal place under the radix, the return's
        // own place under the solar return. Reading it before the command matters, since
        // chart_kind is kTransit afterwards.
        const PersonRecord place = chart_kind == ChartKind::kRadix ? natal : SolarReturnRecord;

        ASSERT_TRUE(finishes([&] { moon_phase_transit_chart(c.julian_day, c.universal); }));
        EXPECT_EQ(chart_kind, ChartKind::kTransit);
        EXPECT_EQ(TwoRingFlag, 1);
        EXPECT_EQ(std::memcmp(&ActiveRecord, &natal, sizeof natal), 0);
        EXPECT_EQ(std::memcmp(&ActivePositions, &natal_set, sizeof natal_set), 0);
        const PersonRecord& t = TransitRecord;
        EXPECT_EQ(t.Month, c.month);
        EXPECT_EQ(t.Day, c.day);
        EXPECT_EQ(t.Year, c.year);
        EXPECT_FLOAT_EQ(t.Hour, c.local);
        EXPECT_EQ(float{t.Latitude}, float{place.Latitude});
        EXPECT_EQ(float{t.Longitude}, float{place.Longitude});
        EXPECT_EQ(float{t.TimeZone}, float{place.TimeZone});
        // The transit set is the sky of that moment.
        const PositionSet transit = TransitPositions;
        // Running the ordinary calculation on the transit record must reproduce the stored set
        // exactly. It replaces the natal pair in the active slots, so it has to come after the
        // checks on that pair.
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

// The whole script runs once for the suite, and the tests only read its snapshots and the copies
// of the records and position sets taken at the end. A new key in the script changes what all
// later snapshots show.
class AgeCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RunOptions options;
        // A fixed clock makes the chart called "Now" that of noon on 1 January 2000. The dates and
        // hours expected in the tests are counted from that moment.
        options.clock = {2000, 1, 1, 12, 0, 0};
        run_ = new ScriptRun(run_script(kAgeScript, options));
        // What the run left in the slots.
        natal_ = ActiveRecord;
        // Copied out at once, because these are the program's globals and any other test that runs
        // a command can overwrite them.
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

// Turns a cusp's longitude from the position set into the text expected in the houses table, so
// the test compares the drawn table with the computed numbers and needs no fixed values.
std::string degree_text(float longitude) {
    return format_deg_min(degree_in_sign(longitude), "\xF8");
}

TEST_F(AgeCommands, EscOrAZeroAgeLeavesTheScreenAsItWas) {
    ASSERT_EQ(run_->status, 0) << run_->messages;
    // The question on text row 33, centred with its four-character field.
    auto question_x = [](const std::string& q) {
        // The division drops its remainder, which decides the column for odd lengths. The
        // progressed question has 27 characters: 35 / 2 is 17, 43 - 17 - 1 is 25, so x is 200. The
        // directions question has 34, giving column 21 and x 168.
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
    // A day after birth stands for a year of life, so age 30 moves 1 January to 31 January with
    // the hour still 12:00. The natal record must keep its own day.
    EXPECT_TRUE(shows(p, 8, 8, "Now's Progressed"));
    EXPECT_TRUE(shows(p, 8 * 18, 8, "for 30 year old"));
    EXPECT_TRUE(shows(p, 8, 24, "Monday January 31 2000  12:00'"));
    EXPECT_TRUE(shows(p, 456, 456, "Radix planets outside"));
    // The point tested lies 145 pixels to the right of x 400, on row 240.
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
    // Here the age moves the hour and not the day. At 15 degrees to the hour, 30 degrees would
    // take noon to exactly 14.0; the upper bound of 14.1 leaves room for 31.5 degrees.
    EXPECT_GT(float{directed_.Hour}, 14.0f);
    EXPECT_LT(float{directed_.Hour}, 14.1f);
}

TEST_F(AgeCommands, TablesAndTheAspectariumWorkOnTheChartOnScreen) {
    struct Case {
        const char* chart;
        const char* houses;
        const char* aspects;
        const char* after;
        const char* title;
        // Points at the copy made after the run, so each table is checked against the set of its
        // own chart and not against the natal one.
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
        // The title tells which chart the table belongs to. The cusp rows below it are 16 pixels
        // apart: house 1 is at y 278, house 4 at 326 and house 10 at 422.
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

// ---- R and T through the whole program ----------------------------------------

// One item a key, so that each snap sees the screen waiting for the next key.
std::string keys(const std::string& typed) {
    // Each character becomes an item of its own: "R1799" gives five text items, R first and then
    // four digits, so the command key and its answer are sent as separate keystrokes.
    std::string items;
    for (char c : typed) items += std::string("text \"") + c + "\"\n";
    return items;
}

// The order carries state. Keys 4 and 7 are tried before any option, again after an abandoned one,
// and only then after a finished one. In the date, one Backspace clears the month's single digit,
// two Downs pass to the year, and four Backspaces clear it. The closing T is given up at the
// place, which settles the transit state that the suite finds at the end.
const std::string kOptionScript =
    "Esc\n"
    "snap radix\n" +
    keys("4") + "snap sr_first\nEnter\n" +
    keys("7") + "snap t_first\nEnter\n" +
    // R, then Esc at the year.
    keys("R") + "snap ask_year\nEsc\nsnap after_year_esc\n" +
    keys("4") + "snap sr_still_not\nEnter\n" +
    // Years out of range, then an abandoned place, then a place.
    keys("R1799") + "Enter\nsnap year_1799\n" + keys("2101") + "Enter\nsnap year_2101\n" +
    keys("2100") + "Enter\nsnap place_menu\nEsc\nsnap year_after_place_esc\n" +
    keys("2024") + "Enter\n" + keys("1") + "Enter\nsnap sr_listing\nEnter\nsnap solar_return\n" +
    keys("5") + "snap sr_western\n" + keys("6") + "snap sr_sky\n" + keys("4") +
    "F3\nsnap sr_houses\n" + keys("A") + "snap sr_aspects\nEnter\nsnap sr_after_aspects\n" +
    // T, then Esc at the date.
    keys("T") + "snap t_date\nEsc\nsnap after_t_esc\n" +
    keys("7") + "snap t_still_not\nEnter\n" +
    // T on 1 May 2024 at noon, the birth place.
    keys("T") + "Backspace\n" + keys("5") + "Down\nDown\nBackspace\nBackspace\nBackspace\n"
    "Backspace\n" + keys("2024") + "Enter\nsnap t_place\n" + keys("1") +
    "Enter\nsnap t_listing\nEnter\nsnap transit\n" + keys("8") + "snap t_western\n" +
    keys("9") + "snap t_sky\n" + keys("7") + "F3\nsnap t_houses\n" + keys("A") +
    "snap t_aspects\nEnter\nsnap t_after_aspects\n" +
    // T again, abandoned at the place.
    keys("T") + "Enter\nsnap t_place_again\nEsc\nsnap after_t_place_esc\n";

// One run serves all the tests, as in AgeCommands. The copies hold the state after the last key,
// while the snapshots hold the screens along the way.
class OptionCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RunOptions options;
        options.clock = {2000, 1, 1, 12, 0, 0};
        run_ = new ScriptRun(run_script(kOptionScript, options));
        natal_ = ActiveRecord;
        natal_set_ = ActivePositions;
        solar_return_ = SolarReturnRecord;
        solar_return_set_ = SolarReturnPositions;
        // Taken after the last T was abandoned, so it does not hold the transit drawn earlier in
        // the script. Checks on that transit have to use the snapshots.
        transit_set_ = TransitPositions;
        kind_ = chart_kind;
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static const Plane& at(const char* name) { return snap(*run_, name); }
    static ScriptRun* run_;
    static PersonRecord natal_, solar_return_;
    static PositionSet natal_set_, solar_return_set_, transit_set_;
    static ChartKind kind_;
};
ScriptRun* OptionCommands::run_ = nullptr;
PersonRecord OptionCommands::natal_, OptionCommands::solar_return_;
PositionSet OptionCommands::natal_set_, OptionCommands::solar_return_set_,
    OptionCommands::transit_set_;
ChartKind OptionCommands::kind_ = ChartKind::kRadix;

::testing::AssertionResult shows_message(const Plane& picture, const std::string& message) {
    // Same placing as in the ChartKeys test: the box is the message plus eight cells, centred on x
    // 320, with the text one cell in from its left edge.
    const int width = 8 * (static_cast<int>(message.size()) + 8);
    return shows(picture, 320 - width / 2 + 8, 256, message, Font::kFile, kBlue);
}

TEST_F(OptionCommands, BeforeAndAfterAnAbandonedOptionTheChartKeysAskForIt) {
    ASSERT_EQ(run_->status, 0) << run_->messages;
    EXPECT_TRUE(shows_message(at("sr_first"), "INPUT SOLAR RETURN OPTION FIRST "));
    EXPECT_TRUE(shows_message(at("t_first"), "INPUT TRANSIT OPTION FIRST "));
    EXPECT_TRUE(shows_message(at("sr_still_not"), "INPUT SOLAR RETURN OPTION FIRST "));
    EXPECT_TRUE(shows_message(at("t_still_not"), "INPUT TRANSIT OPTION FIRST "));
    // Esc at the year, at the date, or at the transit's place: the radix chart again.
    for (const char* after : {"after_year_esc", "after_t_esc", "after_t_place_esc"})
        EXPECT_TRUE(same_screen(at("radix"), at(after))) << after;
    EXPECT_EQ(kind_, ChartKind::kRadix);
    // Giving up at the place discards even the transit that had been computed before, so keys 7 to
    // 9 have to ask for the option again.
    EXPECT_FALSE(is_computed(transit_set_));
}

TEST_F(OptionCommands, TheYearIsAskedAgainUntilItIsInRangeAndAPlaceIsChosen) {
    // The first question is the reference for the later ones. Comparing whole screens also proves
    // that the digits of a refused year are gone, and that Esc at the place menu goes back to an
    // empty year, not out of the command.
    const Plane& asked = at("ask_year");
    EXPECT_TRUE(shows(asked, 8, 216, "Solar Return data"));
    EXPECT_TRUE(shows(asked, 16, 248, "Year: ?"));
    EXPECT_TRUE(shows(asked, 16, 392, "Year of Anniversary then Enter"));
    EXPECT_TRUE(shows(asked, 16, 408, "Esc to abort"));
    for (const char* again : {"year_1799", "year_2101", "year_after_place_esc"})
        EXPECT_TRUE(same_screen(asked, at(again))) << again;
    EXPECT_FALSE(same_screen(asked, at("place_menu")));   // 2100 is taken
}

TEST_F(OptionCommands, TheReturnIsListedThenDrawnWithTheNatalSunAndTheRadixOutside) {
    const Plane& listing = at("sr_listing");
    EXPECT_TRUE(shows(listing, 8, 392, "Hit any key for the chart", Font::kFile));
    // The return's Sun is exactly the natal Sun, and the natal pair is at rest.
    EXPECT_EQ(solar_return_set_.BodyLongitude[kSun], natal_set_.BodyLongitude[kSun]);
    EXPECT_NE(solar_return_set_.BodyLongitude[kMoon], natal_set_.BodyLongitude[kMoon]);
    EXPECT_EQ(natal_.Year, 2000);
    // The return falls close to the birthday but not at the birth hour, so its local date may be
    // 31 December 2023 or 1 January 2024: -1 or 0 days from the latter.
    const double days = julian_day(solar_return_.Month, solar_return_.Day, solar_return_.Year) -
                        julian_day(1, 1, 2024);
    EXPECT_GE(days, -1);
    EXPECT_LE(days, 0);
    const Plane& chart = at("solar_return");
    EXPECT_TRUE(shows(chart, 8, 8, "Now's Solar Return"));
    EXPECT_TRUE(shows(chart, 456, 456, "Radix planets outside"));
    EXPECT_EQ(colour_at(chart, 400 + 145, 240), kBlue);
    EXPECT_TRUE(shows(at("sr_western"), 8, 8, "Now's Solar Return"));
    // The western wheel has its own centre and radius, so its ring is tested at x 555 and not at
    // 545 as in the chart of key 4.
    EXPECT_EQ(colour_at(at("sr_western"), 385 + 170, 240), kBlue);
    const Plane& sky = at("sr_sky");
    EXPECT_TRUE(shows(sky, 8, 8, "Now's Solar Return"));
    EXPECT_TRUE(shows(sky, 8 * 48, 8, "Zenith"));
    EXPECT_TRUE(shows(at("sr_houses"), 11, 261, "Solar Ret Houses", Font::kFile));
    EXPECT_FALSE(same_screen(at("sr_houses"), at("sr_aspects")));
    EXPECT_TRUE(same_screen(at("sr_houses"), at("sr_after_aspects")));
}

TEST_F(OptionCommands, TheTransitIsListedThenComparedWithTheNatalChart) {
    EXPECT_TRUE(shows(at("t_listing"), 8, 392, "Hit any key for the chart", Font::kFile));
    const Plane& chart = at("transit");
    EXPECT_TRUE(shows(chart, 8, 8, "Now's Transit"));
    // Only the month and the year were retyped in the script; the day and the noon hour come from
    // the fixed clock.
    EXPECT_TRUE(shows(chart, 8, 24, "Wednesday May 1 2024  12:00'"));
    // The legend's last letter runs under the menu strip the loop redraws at 635.
    EXPECT_TRUE(shows(chart, 456, 456, "Transit planets outsid"));
    EXPECT_TRUE(shows(chart, 9, 261, "Radix", Font::kFile));
    const Plane& western = at("t_western");
    // The western transit carries no title, unlike the western solar return: the 34 cells from x 8
    // to 279 where one would stand must be black.
    EXPECT_TRUE(area_is(western, 8, 8, 8 + 34 * 8 - 1, 15, kBlack));
    EXPECT_EQ(colour_at(western, 385 + 170, 240), kBlue);
    EXPECT_TRUE(shows(at("t_sky"), 8 * 48, 8, "Zenith"));
    EXPECT_TRUE(shows(at("t_houses"), 11, 261, "Transit Houses", Font::kFile));
    EXPECT_FALSE(same_screen(at("t_houses"), at("t_aspects")));
    EXPECT_TRUE(same_screen(at("t_houses"), at("t_after_aspects")));
    // Shows that the place question was really on screen, without which finding the radix chart
    // after the following Esc would prove nothing.
    EXPECT_FALSE(same_screen(at("t_place_again"), at("radix")));
}

}  // namespace
