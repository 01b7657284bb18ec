// The settings file DEFAULT.DTA: creating, reading and writing it.
#include "persons/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "persons/options.h"
#include "persons/record.h"
#include "screen/dialogs.h"
#include "support/session.h"
#include "support/text_check.h"

namespace {

// Exercises DEFAULT.DTA in a temporary directory, from parsing single lines to failed writes and
// the message they show. Most tests put a file there, call read_default_file or load_defaults, and
// look at the global ActiveRecord and the three orbs. The two calls differ: read_default_file
// leaves angles and hours as the file writes them, D.MM and H.MM, while load_defaults goes on to
// decimal values and may take the date from the clock. Since that state is global, a test presets
// it wherever an untouched value matters.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // Keeps a last line that has no line end. Text that does end in CR LF adds no empty line here,
    // so callers can count lines exactly.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// A known state that no test file sets by accident.
void preset_record() {
    set_text_field(ActiveRecord.Name, "Now");
    set_text_field(ActiveRecord.City, "Greenwich");
    set_text_field(ActiveRecord.State, "England");
    // In the file's D.MM form, 51 degrees 29 minutes, because the tests that read this back do so
    // before any conversion to decimal degrees.
    ActiveRecord.Latitude = 51.29f;
    ActiveRecord.Longitude = 0;
    ActiveRecord.TimeZone = 0;
    // Not zero, so that a refused or missing month, which leaves 9, can be told from one read as
    // 0.
    ActiveRecord.Month = 9;
    ActiveRecord.Day = 0;
    ActiveRecord.Year = 0;
    ActiveRecord.Hour = 0;
    RadixAspectsOrbit = 10;
    DirectionAspectsOrbit = 2;
    ProgressAspectsOrbit = 2;
}

void read_settings(const std::string& contents) {
    put_file("DEFAULT.DTA", contents);
    // The preset has to come before the read: a key that is absent, unknown or refused then shows
    // up as the preset value, and nothing carries over from the case before.
    preset_record();
    read_default_file();
}

class Settings : public ::testing::Test {
protected:
    void SetUp() override { start_script(""); }
    // Also runs when an ASSERT leaves a test early, so an injected failure cannot reach the next
    // test's writes.
    void TearDown() override { file_inject_write_failure(0); }
    TempWorkdir dir;
};

TEST_F(Settings, AFreshDirectoryGetsTheBuiltInDefaults) {
    load_defaults();
    EXPECT_EQ(dir.names(), std::vector<std::string>{"DEFAULT.DTA"});
    // The date and hour are written as 0 even though the record in memory gets the clock's values,
    // as the checks further down show.
    const std::vector<std::string> expected = {
        "Name = Now",
        "City = Greenwich",
        "State = England",
        "Latitude = 51.29",
        "Longitude = 0.00",
        "Time Zone = 0.00",
        "Month = 0",
        "Day = 0",
        "Year = 0",
        "Hour = 0",
        "Radix_Aspects_Orbit = 10",
        "Direction_Aspects_Orbit = 2",
        "Progress_Aspects_Orbit = 2",
    };
    const std::string text = file_contents("DEFAULT.DTA");
    EXPECT_EQ(lines_of(text), expected);
    // lines_of gives the same list with or without a final line end, so that is checked
    // separately.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // In memory: decimal degrees and the clock's date and time (2000-01-01 12:00).
    EXPECT_EQ(field_text(ActiveRecord.Name), "Now");
    EXPECT_EQ(field_text(ActiveRecord.City), "Greenwich");
    EXPECT_EQ(field_text(ActiveRecord.State), "England");
    // 51 + 29/60 = 51.48333.
    EXPECT_NEAR(ActiveRecord.Latitude, 51.483333f, 1e-4);
    EXPECT_EQ(float{ActiveRecord.Longitude}, 0.0f);
    EXPECT_EQ(float{ActiveRecord.TimeZone}, 0.0f);
    EXPECT_EQ(ActiveRecord.Month, 1);
    EXPECT_EQ(ActiveRecord.Day, 1);
    EXPECT_EQ(ActiveRecord.Year, 2000);
    EXPECT_NEAR(ActiveRecord.Hour, 12.0f, 1e-6);
    EXPECT_EQ(RadixAspectsOrbit, 10);
    EXPECT_EQ(DirectionAspectsOrbit, 2);
    EXPECT_EQ(ProgressAspectsOrbit, 2);
}

TEST_F(Settings, APlaceSouthAndWestRoundTrips) {
    preset_record();
    set_text_field(ActiveRecord.Name, "Santiago");
    // Decimal degrees here, unlike in preset_record: write_default_file turns -33.5 into -33.30
    // and 70.6667 into 70.40.
    ActiveRecord.Latitude = -(33.0f + 30.0f / 60.0f);
    ActiveRecord.Longitude = 70.0f + 40.0f / 60.0f;
    ActiveRecord.TimeZone = 4.0f;
    RadixAspectsOrbit = 7;
    DirectionAspectsOrbit = 3;
    ProgressAspectsOrbit = 1;
    write_default_file(false);
    const std::vector<std::string> lines = lines_of(file_contents("DEFAULT.DTA"));
    // Stops the test before the fixed indexes below could run past the end of a shorter list.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "Name = Santiago");
    EXPECT_EQ(lines[3], "Latitude = -33.30");
    EXPECT_EQ(lines[4], "Longitude = 70.40");
    EXPECT_EQ(lines[5], "Time Zone = 4.00");
    EXPECT_EQ(lines[12], "Progress_Aspects_Orbit = 1");

    load_defaults();
    // D.MM in the file, decimal degrees in memory: a place to 1e-4 degrees.
    EXPECT_EQ(field_text(ActiveRecord.Name), "Santiago");
    EXPECT_NEAR(ActiveRecord.Latitude, -33.5f, 1e-4);
    EXPECT_NEAR(ActiveRecord.Longitude, 70.666667f, 1e-4);
    EXPECT_NEAR(ActiveRecord.TimeZone, 4.0f, 1e-6);
    EXPECT_EQ(RadixAspectsOrbit, 7);
    EXPECT_EQ(DirectionAspectsOrbit, 3);
    EXPECT_EQ(ProgressAspectsOrbit, 1);
}

TEST_F(Settings, KeysMatchWhateverTheirCaseAndSurroundingSpaces) {
    struct Case {
        const char* what;
        std::string contents;
        // A predicate instead of an expected value, since the cases look at different fields. It
        // is called after the file has been read.
        std::function<bool()> holds;
    };
    const auto name_is = [](const char* n) {
        return [n] { return field_text(ActiveRecord.Name) == n; };
    };
    // Spaces are dropped around a key but not inside it, so "Time  Zone" matches nothing and the
    // zone stays at the preset 0. Names that stay "Now" mark lines that were ignored. The zone
    // 5.30 and hour 13.30 come back unconverted.
    const Case cases[] = {
        {"spaces around key and value", "  name =  Ann \r\n", name_is("Ann")},
        {"no spaces, upper case", "NAME=Bob\r\n", name_is("Bob")},
        {"a later line wins", "nAmE = Carl\r\nName = Dora\r\n", name_is("Dora")},
        {"a line without =", "Name Ann\r\n", name_is("Now")},
        {"an unknown key", "Nickname = Eve\r\n", name_is("Now")},
        {"an empty key", "= Fay\r\n", name_is("Now")},
        {"the value after the first =", "Name = a=b\r\n", name_is("a=b")},
        {"a long name is cut to 30", "Name = " + std::string(40, 'n') + "\r\n",
         [] { return field_text(ActiveRecord.Name) == std::string(30, 'n'); }},
        {"city and state", "city = Rome\r\nSTATE = Lazio\r\n",
         [] {
             return field_text(ActiveRecord.City) == "Rome" &&
                    field_text(ActiveRecord.State) == "Lazio";
         }},
        {"time zone", "time zone = 5.30\r\n", [] { return ActiveRecord.TimeZone == 5.30f; }},
        {"time zone with two inner spaces is another key", "Time  Zone = 5\r\n",
         [] { return ActiveRecord.TimeZone == 0.0f; }},
        {"the three orbs",
         " radix_aspects_orbit = 7 \r\ndirection_ASPECTS_orbit=4\r\nProgress_Aspects_Orbit = 5\r\n",
         [] {
             return RadixAspectsOrbit == 7 && DirectionAspectsOrbit == 4 &&
                    ProgressAspectsOrbit == 5;
         }},
        {"date and hour", "Month = 3\r\nDay = 4\r\nYear = 1990\r\nHour = 13.30\r\n",
         [] {
             return ActiveRecord.Month == 3 && ActiveRecord.Day == 4 && ActiveRecord.Year == 1990 &&
                    ActiveRecord.Hour == 13.30f;
         }},
    };
    for (const Case& c : cases) {
        read_settings(c.contents);
        EXPECT_TRUE(c.holds()) << c.what;
    }
}

TEST_F(Settings, WholeNumbersAreRoundedHalfToEvenAndRefusedWhenTheyDoNotFit) {
    // Has to stay equal to the month in preset_record, and no accepted text in the table may yield
    // it.
    constexpr int kKept = 9;  // the preset month
    struct Case {
        const char* text;
        int expected;
    };
    // The longest leading number counts and the rest is ignored: "1.2.3" rounds 1.2 to 1, "1e" is
    // 1, and "- 5" has no number and gives 0. The limits apply after rounding, so 32767.4 is taken
    // as 32767 while 32767.5 becomes 32768 and is refused. Overflow such as 1e400 is refused too,
    // but 1e-400 simply becomes 0.
    const Case cases[] = {
        {"12", 12},         {"2.5", 2},
        {"3.5", 4},         {"-2.5", -2},
        {"0.5", 0},         {"1.5", 2},
        {"2.51", 3},        {"7abc", 7},
        {"abc", 0},         {"", 0},
        {"+4", 4},          {".5", 0},
        {"-.6", -1},        {"1.2.3", 1},
        {"1e2", 100},       {"2.5E1", 25},
        {"1e", 1},          {"- 5", 0},
        {"nan", kKept},     {"-Inf", kKept},
        {"infinity", kKept}, {"info", 0},
        {"32767", 32767},
        {"-32768", -32768}, {"32767.4", 32767},
        {"32767.5", kKept}, {"-32768.6", kKept},
        {"99999", kKept},   {"1e40", kKept},
        {"-1e40", kKept},   {"1e400", kKept},
        {"1e-400", 0},
    };
    for (const Case& c : cases) {
        read_settings(std::string("Month = ") + c.text + "\r\n");
        EXPECT_EQ(ActiveRecord.Month, c.expected) << '"' << c.text << '"';
    }
}

TEST_F(Settings, RealValuesThatDoNotFitAFloatAreRefused) {
    // The latitude from preset_record; the two must change together.
    const float kept = 51.29f;
    struct Case {
        const char* text;
        float expected;
    };
    // 3.4e38 would fit a float, so it is the limit of 90 degrees that refuses it. 89.60 is
    // accepted and kept as written, not turned into 90.
    const Case cases[] = {
        // Past a pole is no place; 89 degrees and 60 minutes is the pole.
        {"-33.30", -33.30f}, {"3.4e38", kept}, {"1e40", kept},  {"-1e40", kept},
        {"inf", kept},       {"NaN", kept},    {"x", 0.0f},     {"-90.00", -90},
        {"90.01", kept},     {"89.60", 89.60f},
    };
    for (const Case& c : cases) {
        read_settings(std::string("Latitude = ") + c.text + "\r\n");
        EXPECT_EQ(float{ActiveRecord.Latitude}, c.expected) << '"' << c.text << '"';
        EXPECT_TRUE(std::isfinite(ActiveRecord.Latitude)) << c.text;
    }
}

TEST_F(Settings, AnyContentsLoadWithoutHarm) {
    std::string garbage;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. The unsigned
    // arithmetic wraps at 32 bits by definition.
    std::uint32_t state = 12345;
    for (int k = 0; k < 65536; ++k) {
        state = state * 1103515245u + 12345u;
        // Takes the top byte because the low bits of such a generator repeat after short periods.
        char c = static_cast<char>(state >> 24);
        // Without any '=' no line can set a key, which is why this case can expect the presets.
        garbage.push_back(c == '=' ? 'x' : c);
    }
    struct Case {
        const char* what;
        std::string contents;
        // A std::string, as one expected name contains a NUL byte that a plain C string would end
        // at.
        std::string name;
        const char* city;
        int month;
    };
    // CR, LF and CR LF each end a line. The NUL case passes its length, 12 + 12 + 13 = 37 bytes,
    // or the text would stop at the first NUL. There the name keeps its NUL, while "Month"
    // followed by a NUL is a different key and the month stays 9.
    const Case cases[] = {
        {"CR line ends", "Name = Ann\rCity = Rome\rMonth = 5", "Ann", "Rome", 5},
        {"LF line ends", "Name = Ann\nCity = Rome\nMonth = 5\n", "Ann", "Rome", 5},
        {"no final line end", "Name = Ann\r\nMonth = 5", "Ann", "Greenwich", 5},
        {"NUL bytes", std::string("Name = A\0n\r\nMonth\0 = 5\r\nCity = Rome\r\n", 37),
         std::string("A\0n", 3), "Rome", 9},
        {"a line of sixty thousand characters",
         "Name = " + std::string(60000, 'x') + "\r\nCity = Rome",
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "Rome", 9},
        {"blank lines", "\r\n\r\n   \r\n\n\rCity = Rome", "Now", "Rome", 9},
        {"bytes without any =", garbage, "Now", "Greenwich", 9},
        {"empty", "", "Now", "Greenwich", 9},
    };
    for (const Case& c : cases) {
        read_settings(c.contents);
        EXPECT_EQ(field_text(ActiveRecord.Name), c.name) << c.what;
        EXPECT_EQ(field_text(ActiveRecord.City), c.city) << c.what;
        EXPECT_EQ(ActiveRecord.Month, c.month) << c.what;
        EXPECT_EQ(RadixAspectsOrbit, 10) << c.what;
    }
}

TEST_F(Settings, TheFileIsFoundWhateverTheCaseOfItsNameAndKeepsIt) {
    put_file("Default.dta", "Name = Lower\r\nRadix_Aspects_Orbit = 6\r\n");
    load_defaults();
    EXPECT_EQ(field_text(ActiveRecord.Name), "Lower");
    EXPECT_EQ(RadixAspectsOrbit, 6);
    write_default_file(false);
    // A single name in the directory shows that the write went back to the file it found and made
    // no second one in upper case.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Default.dta"});
    EXPECT_EQ(lines_of(file_contents("Default.dta"))[10], "Radix_Aspects_Orbit = 6");
}

TEST_F(Settings, AFailedWriteIsReportedOnceAndLeavesTheOldFileWhole) {
    const std::string old_contents = "Name = Old\r\nCity = Oslo\r\n";
    struct Case {
        const char* what;
        bool existed;
        // The number given to file_inject_write_failure; reason is the wording the message must
        // show for it.
        int error;
        const char* reason;
    };
    const Case cases[] = {{"disk full", true, 61, "disk full"},
                          {"device error", true, 57, "device I/O error"},
                          {"no file before", false, 61, "disk full"},
                          {"no permission", false, 70, "permission denied"}};
    for (const Case& c : cases) {
        // Clears what the previous case left. Removing a file that is not there is no error.
        std::filesystem::remove("DEFAULT.DTA");
        if (c.existed) put_file("DEFAULT.DTA", old_contents);
        // The snapshot is taken while the box is up, Enter closes it, and the "x" must be left
        // over for the check at the end of the loop.
        start_script("snap box\nEnter\ntext \"x\"");
        fill_box(0, 0, 639, 479, kGreen);
        const std::vector<std::uint8_t> before = plane_pixels();
        preset_record();
        file_inject_write_failure(c.error);
        ASSERT_TRUE(finishes([] { write_default_file(false); })) << c.what;
        // Switched off as soon as the write returns, so that nothing later in the loop meets it.
        file_inject_write_failure(0);
        if (c.existed) {
            EXPECT_EQ(file_contents("DEFAULT.DTA"), old_contents) << c.what;
            // Also shows that no partly written or temporary file stays beside the old one.
            EXPECT_EQ(dir.names(), std::vector<std::string>{"DEFAULT.DTA"}) << c.what;
        } else {
            EXPECT_TRUE(dir.names().empty()) << c.what;
        }
        // The message box names the file, the error and the way out: n =
        // length + 8 characters, centred.
        const std::string text = std::string("DEFAULT.DTA: ") + c.reason +
                                 "; start with --user-dir, hit any key";
        // For "disk full" the text has 58 characters, so n = 66. At 8 pixels a character the box
        // reaches 4 * 66 = 264 to either side of the centre, from x = 56 to 584.
        const int n = static_cast<int>(text.size()) + 8;
        Changed box = changed_area(before, snapshot_pixels("box"));
        EXPECT_EQ(box.x1, 320 - 4 * n) << c.what;
        EXPECT_EQ(box.x2, 320 + 4 * n) << c.what;
        EXPECT_TRUE(shows_font_text(headless_snapshot_planes().at("box"), 320 - 4 * n + 8, 256, text,
                                    kBlue, kLightGrey))
            << c.what;
        // A second box would have used up this key.
        EXPECT_EQ(read_key_text(), "x") << c.what << ": one box, one key";
    }
}

TEST_F(Settings, WritingWithShowListsWhatWasWritten) {
    preset_record();
    std::vector<std::string> expected = {"Created DEFAULT.DTA as follow:", ""};
    start_script("snap s\nEnter");
    // The same pattern is drawn before both snapshots, so the pixels around the box agree and any
    // difference comes from the box itself.
    fill_pattern();
    ASSERT_TRUE(finishes([] { write_default_file(true); }));
    const std::vector<std::uint8_t> shown = snapshot_pixels("s");
    // The lines come from the file just written, so the box is held to what is really on disk.
    for (const std::string& line : lines_of(file_contents("DEFAULT.DTA"))) expected.push_back(line);
    expected.push_back("          hit any key");
    // Title, blank line, 13 settings and the closing line.
    ASSERT_EQ(expected.size(), 16u);
    start_script("snap s\nEnter");
    fill_pattern();
    ASSERT_TRUE(finishes([&] { show_text_box(expected); }));
    EXPECT_EQ(differing_pixels(shown, snapshot_pixels("s")), 0);
}

TEST_F(Settings, TheDateIsTakenFromTheClockOnlyWhenAPartOfItIsZero) {
    struct Case {
        const char* contents;
        int month, day, year;
        float hour;
    };
    // An hour of 0 is midnight and does not call for the clock. A zero day does, and then the
    // whole date is replaced, including the 13.30 that was given. The last case has no Year line
    // and counts as zero too, although the record still holds 2000 from the case before. Where the
    // hour is kept, 13.30 becomes 13 + 30/60 = 13.5.
    const Case cases[] = {
        {"Month = 3\r\nDay = 4\r\nYear = 1990\r\nHour = 0\r\n", 3, 4, 1990, 0.0f},
        {"Month = 3\r\nDay = 4\r\nYear = 1990\r\nHour = 13.30\r\n", 3, 4, 1990, 13.5f},
        {"Month = 3\r\nDay = 0\r\nYear = 1990\r\nHour = 13.30\r\n", 1, 1, 2000, 12.0f},
        {"Month = 3\r\nDay = 4\r\nHour = 13.30\r\n", 1, 1, 2000, 12.0f},
    };
    for (const Case& c : cases) {
        put_file("DEFAULT.DTA", c.contents);
        // Not read_settings, because the clock and the conversion to decimal hours belong to
        // load_defaults.
        load_defaults();
        EXPECT_EQ(ActiveRecord.Month, c.month) << c.contents;
        EXPECT_EQ(ActiveRecord.Day, c.day) << c.contents;
        EXPECT_EQ(ActiveRecord.Year, c.year) << c.contents;
        EXPECT_NEAR(ActiveRecord.Hour, c.hour, 1e-5) << c.contents;
    }
}

}  // namespace
