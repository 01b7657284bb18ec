// The date-and-hour form, the coordinates form and the world-map pick, each
// driven by a script on its own.
#include "persons/entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "persons/places.h"
#include "persons/record.h"
#include "screen/dialogs.h"
#include "screen/format.h"
#include "support/session.h"
#include "support/case_names.h"
#include "support/script_text.h"
#include "support/text_check.h"

namespace {

// One form entry as typed text, so a row can hold what no date field could, such as an empty month
// or the year 9e9. The hour is typed as H.MM, and decimal_hour is what the record must then hold:
// 14.35 means 14 + 35/60 = 14.583333.
struct DateCase {
    const char* month;
    const char* day;
    const char* year;
    const char* hour;
    bool valid;
    float decimal_hour;   // when valid
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.month << "/" << c.day << "/" << c.year << " " << c.hour;
}

class DateForm : public ::testing::TestWithParam<DateCase> {
protected:
    TempWorkdir dir;
};

TEST_P(DateForm, StoresOnlyDatesAndHoursThatFitTheRecord) {
    const DateCase c = GetParam();
    // The first Enter submits the form from the hour field; the second is for the message box that
    // a refused entry puts up.
    start_script(field(c.month) + "Tab\n" + field(c.day) + "Tab\n" + field(c.year) + "Tab\n" +
                 field(c.hour) + "Enter\nwait\nEnter\n");
    ActiveRecord = BlankRecord;
    bool stored = false;
    ASSERT_TRUE(finishes([&] { stored = enter_date_hour("Radix"); }));
    EXPECT_EQ(stored, c.valid);
    if (c.valid) {
        EXPECT_EQ(ActiveRecord.Month, static_cast<std::int16_t>(std::atoi(c.month)));
        EXPECT_EQ(ActiveRecord.Day, static_cast<std::int16_t>(std::atoi(c.day)));
        EXPECT_EQ(ActiveRecord.Year, static_cast<std::int16_t>(std::atoi(c.year)));
        // The typed minutes are sixtieths, and neither part is held to a clock's range: 25.70
        // becomes 25 + 70/60 = 26.166667.
        EXPECT_NEAR(ActiveRecord.Hour, c.decimal_hour, 1e-4);
    } else {
        // Refused: the record keeps the clock's moment the form opened with.
        EXPECT_EQ(ActiveRecord.Year, 2000);
        EXPECT_EQ(ActiveRecord.Month, 1);
        EXPECT_FLOAT_EQ(ActiveRecord.Hour, 12);
    }
}

// The dates walk the leap-year rule: 29 February passes in 2000 (divisible by 400) and 1996, and
// fails in 1900 and 1997. 31 December 1581 is refused, while 15 October 1582, the first day of the
// Gregorian calendar, is accepted. The hour of a refused row is a filler 0 that no check reads.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateForm,
    ::testing::Values(DateCase{"2", "29", "2000", "14.35", true, 14.583333f},
                      DateCase{"2", "29", "1996", "9.5", true, 9.833333f},
                      DateCase{"2", "29", "1900", "12", false, 0},
                      DateCase{"2", "29", "1997", "12", false, 0},
                      DateCase{"12", "31", "1581", "12", false, 0},
                      DateCase{"10", "15", "1582", "0", true, 0},
                      DateCase{"7", "4", "9999", "25.70", true, 26.166667f},
                      DateCase{"2", "30", "1990", "12", false, 0},
                      DateCase{"", "1", "2000", "12", false, 0},
                      // Numbers no int16 or float32 holds are refused, never wrapped.
                      DateCase{"1", "1", "9e9", "12", false, 0},
                      DateCase{"1", "1", "-9e4", "12", false, 0},
                      DateCase{"1", "1", "inf", "12", false, 0},
                      DateCase{"1", "1", "2000", "1e40", false, 0},
                      DateCase{"1", "1", "2000", "nan", false, 0},
                      DateCase{"1", "1", "2000", "-inf", false, 0}),
    CaseName{});

// The pixels of the message box a text makes (mode 0), wherever it stands.
std::vector<std::uint8_t> message_box(const std::vector<std::uint8_t>& screen,
                                      const std::string& text) {
    // The box is as wide as the text plus four cells of 8 pixels, centred on x 320. For "1e40 not
    // valid", 14 characters, w is 8 * 18 = 144 and the columns run from 248 to 392.
    const int w = 8 * (static_cast<int>(text.size()) + 4), x = 320 - w / 2;
    std::vector<std::uint8_t> box;
    for (int y = 240; y <= 282; ++y)
        for (int px = x; px <= x + w; ++px) box.push_back(pixel(screen, px, y));
    return box;
}

struct RefusalCase {
    const char* month;
    const char* day;
    const char* year;
    const char* hour;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.month << "/" << c.day << "/" << c.year << " " << c.hour;
}

class DateRefusal : public ::testing::TestWithParam<RefusalCase> {
protected:
    TempWorkdir dir;
};

// Compares pictures: the box the form puts up against the box show_message draws for the expected
// text in a second script. The two runs have different surroundings, so only the pixels of the box
// are compared.
TEST_P(DateRefusal, NamesWhatWasRefused) {
    const RefusalCase c = GetParam();
    start_script(field(c.month) + "Tab\n" + field(c.day) + "Tab\n" + field(c.year) + "Tab\n" +
                 field(c.hour) + "Enter\nwait\nsnap refused\nEnter\n");
    ASSERT_TRUE(finishes([] { enter_date_hour("Radix"); }));
    const auto refused = snapshot_pixels("refused");
    ASSERT_FALSE(refused.empty());
    start_script("snap expected\nEnter\n");
    ASSERT_TRUE(finishes([&] { show_message(c.message, 0, 0); }));
    EXPECT_EQ(message_box(refused, c.message), message_box(snapshot_pixels("expected"), c.message));
}

// A refused date is named by month, day and year together, with 9e9 written out as 9000000000; a
// refused hour is named alone. The last row has a good date, so its message can come only from the
// hour.
INSTANTIATE_TEST_SUITE_P(Messages, DateRefusal,
                         ::testing::Values(RefusalCase{"2", "30", "1990", "12", "2 30 1990 not valid"},
                                           RefusalCase{"13", "1", "2000", "12", "13 1 2000 not valid"},
                                           RefusalCase{"1", "1", "9e9", "12", "1 1 9000000000 not valid"},
                                           RefusalCase{"1", "1", "2000", "1e40", "1e40 not valid"}),
                         CaseName{});

// Grid text at (row, column): the 8 by 8 cell from pixel (8 (column - 1), 8 (row - 1)).
::testing::AssertionResult shows_at(const Plane& p, int row, int column, const std::string& text,
                                    int colour = kCyan) {
    return shows_rom_text(p, 8 * (column - 1), 8 * (row - 1), text, colour);
}

// The form at x = 0 opens on the clock's 1 January 2000, 12:00: ten ruled
// lines from y 200, the title at (8, 208), the fields from row 31 every
// second row with their values after the labels, the cursor in the first.
TEST(DateFormOpening, ShowsTheClockAndEscKeepsIt) {
    TempWorkdir dir;
    start_script("snap form\nEsc\n");
    ActiveRecord = BlankRecord;
    // A year other than the clock's 2000, so a form that opened on the record's own date would be
    // caught.
    ActiveRecord.Year = 1950;
    bool stored = true;
    ASSERT_TRUE(finishes([&] { stored = enter_date_hour("Transit"); }));
    EXPECT_FALSE(stored);
    ASSERT_TRUE(has_snapshot("form"));
    const Plane& p = headless_snapshot_planes().at("form");
    EXPECT_TRUE(shows_font_text(p, 8, 392, "F1 HELP"));
    EXPECT_TRUE(shows_font_text(p, 8, 410, "F2 Calendar"));
    EXPECT_TRUE(shows_rom_text(p, 8, 208, "Transit"));
    // Each label is padded to six cells, so the values start in column 8. The underscore is the
    // cursor, and the trailing blanks check that nothing else stands in the rest of the field.
    EXPECT_TRUE(shows_at(p, 31, 2, "Month 1_ "));
    EXPECT_TRUE(shows_at(p, 33, 2, "Day   1 "));
    EXPECT_TRUE(shows_at(p, 35, 2, "Year  2000"));
    EXPECT_TRUE(shows_at(p, 37, 2, "Hour  12   "));
    for (int y = 200; y <= 360; y += 16) {
        EXPECT_EQ(p.pixels[y][0], kBlue) << y;
        EXPECT_EQ(p.pixels[y][294], kBlue) << y;
        EXPECT_EQ(p.pixels[y][150], kBlue) << y;
    }
    // A false result does not mean an untouched record: after Esc the clock's date stands in place
    // of 1950.
    EXPECT_EQ(ActiveRecord.Year, 2000);
    EXPECT_EQ(ActiveRecord.Day, 1);
    EXPECT_FLOAT_EQ(ActiveRecord.Hour, 12);
}

// Latitude and longitude are typed as D.MM and wanted as decimal degrees, so 48.52 becomes 48 +
// 52/60 = 48.866667. The sign covers the minutes too: -2.20 becomes -(2 + 20/60) = -2.333333.
struct CoordinateCase {
    const char* latitude;
    const char* longitude;
    const char* zone;
    float want_latitude, want_longitude, want_zone;
};

void PrintTo(const CoordinateCase& c, std::ostream* os) {
    *os << c.latitude << " " << c.longitude << " zone " << c.zone;
}

class CoordinatesForm : public ::testing::TestWithParam<CoordinateCase> {
protected:
    TempWorkdir dir;
};

// Before the form: latitude 10, longitude 20, zone 3, so a refused field
// shows by keeping its value.
TEST_P(CoordinatesForm, ReadsDmmAndKeepsValuesThatFitNoFloat) {
    const CoordinateCase c = GetParam();
    // City and State open blank and take plain typing. The three numbers open pre-filled, because
    // the latitude is not 0, and go through field() as on the date form.
    start_script(typed("Paris") + "Tab\n" + typed("France") + "Tab\n" + field(c.latitude) +
                 "Tab\n" + field(c.longitude) + "Tab\n" + field(c.zone) + "Enter\n");
    ActiveRecord = BlankRecord;
    ActiveRecord.Latitude = 10;
    ActiveRecord.Longitude = 20;
    ActiveRecord.TimeZone = 3;
    bool stored = false;
    ASSERT_TRUE(finishes([&] { stored = enter_coordinates("Radix"); }));
    // Unlike the date form, this one returns true even for the rows whose numbers it refuses; the
    // refusal shows only in the values that stay.
    EXPECT_TRUE(stored);
    EXPECT_EQ(field_text(ActiveRecord.City), "Paris");
    EXPECT_EQ(field_text(ActiveRecord.State), "France");
    EXPECT_NEAR(ActiveRecord.Latitude, c.want_latitude, 1e-4);
    EXPECT_NEAR(ActiveRecord.Longitude, c.want_longitude, 1e-4);
    EXPECT_NEAR(ActiveRecord.TimeZone, c.want_zone, 1e-4);
}

// Two kinds of bad input end differently. Text that is no number, the empty one included, is
// stored as 0, whereas nan, inf and magnitudes beyond a float's range of about 3.4e38 leave the
// 10, 20 or 3 from before the form.
INSTANTIATE_TEST_SUITE_P(
    Values, CoordinatesForm,
    ::testing::Values(CoordinateCase{"48.52", "-2.20", "-1", 48.866667f, -2.333333f, -1},
                      CoordinateCase{"-90", "180", "24", -90, 180, 24},
                      CoordinateCase{"abc", "", "x", 0, 0, 0},             // not numbers: 0
                      CoordinateCase{"1e40", "nan", "inf", 10, 20, 3},
                      CoordinateCase{"-1e39", "1e39", "-nan", 10, 20, 3}),
    CaseName{});

// The script is started once for two openings of the form, with one Enter for each. The second
// opening works on the record as the first left it, so its time zone is still 5.5 until the blank
// field turns it into 0.
TEST(CoordinatesPrefill, FollowsTheLatitude) {
    TempWorkdir dir;
    // Enter at once reads the pre-filled texts back.
    start_script("Enter\nEnter\n");
    ActiveRecord = BlankRecord;
    ActiveRecord.Latitude = 40;
    ActiveRecord.Longitude = -20;
    ActiveRecord.TimeZone = 5.5f;
    set_text_field(ActiveRecord.City, "Old");
    ASSERT_TRUE(finishes([] { enter_coordinates("Radix"); }));
    EXPECT_FLOAT_EQ(ActiveRecord.Latitude, 40);
    EXPECT_FLOAT_EQ(ActiveRecord.Longitude, -20);
    EXPECT_FLOAT_EQ(ActiveRecord.TimeZone, 5.5f);
    EXPECT_EQ(field_text(ActiveRecord.City), "");  // City and State start blank

    // With latitude 0 every field starts blank, so the longitude is lost too.
    ActiveRecord.Latitude = 0;
    ActiveRecord.Longitude = -20;
    ASSERT_TRUE(finishes([] { enter_coordinates("Radix"); }));
    EXPECT_EQ(float{ActiveRecord.Longitude}, 0);
    EXPECT_EQ(float{ActiveRecord.TimeZone}, 0);
}

struct KeyPickCase {
    const char* name;
    std::string keys;
    float latitude, longitude, zone;
};

void PrintTo(const KeyPickCase& c, std::ostream* os) { *os << c.name; }

class MapKeys : public ::testing::TestWithParam<KeyPickCase> {
protected:
    void SetUp() override { set_data_directory(KELVORAN_SOURCE_DATA_DIR); }
    TempDir dir;
};

TEST_P(MapKeys, PicksTheCursorCentre) {
    const KeyPickCase& c = GetParam();
    start_script(c.keys + "Enter\n", false);
    MapPick pick;
    ASSERT_TRUE(finishes([&] { pick = pick_on_world_map(); }));
    ASSERT_TRUE(pick.picked);
    EXPECT_FLOAT_EQ(pick.latitude, c.latitude);
    EXPECT_FLOAT_EQ(pick.longitude, c.longitude);
    EXPECT_FLOAT_EQ(pick.time_zone, c.zone);
}

// The cursor starts at 0, 0. An arrow moves it by 1 degree, PgUp, PgDn, Tab and Shift+Tab by 15:
// two PgUp and ten Up make 40 North. East is negative. The expected zones are the longitude
// divided by 15 and rounded down, so 74 gives 4 and -20 gives -2, not -1. Six PgUp would make 90
// but stop at 73; one Down then gives 72, so steps past the limit are not saved up.
INSTANTIATE_TEST_SUITE_P(
    Points, MapKeys,
    ::testing::Values(
        KeyPickCase{"TwentyEastFortyNorth", "PgUp\nPgUp\n" + repeated("Up", 10) + "Tab\n" +
                                                repeated("Right", 5),
                    40, -20, -2},
        KeyPickCase{"SeventyFourWest", repeated("Left", 74), 0, 74, 4},
        KeyPickCase{"TenEast", repeated("Right", 10), 0, -10, -1},
        KeyPickCase{"TwentyWest", "Shift+Tab\n" + repeated("Left", 5), 0, 20, 1},
        KeyPickCase{"NorthAndEastLimits", repeated("PgUp", 6) + repeated("Tab", 13), 73, -178, -12},
        KeyPickCase{"SouthAndWestLimits", repeated("PgDn", 6) + repeated("Shift+Tab", 13), -67,
                    172, 11},
        KeyPickCase{"BackFromTheLimit", repeated("PgUp", 6) + "Down\n", 72, 0, 0}),
    CaseName{});

TEST(MapCursor, DrawnTwiceLeavesTheMap) {
    set_data_directory(KELVORAN_SOURCE_DATA_DIR);
    TempDir dir;
    // Right then Left puts the cursor back where it started: the picture
    // must be the same, so moving it leaves no trace on the map.
    start_script("wait\nsnap start\nRight\nwait\nsnap moved\nLeft\nwait\nsnap back\nEsc\n", false);
    MapPick pick;
    ASSERT_TRUE(finishes([&] { pick = pick_on_world_map(); }));
    EXPECT_FALSE(pick.picked);
    const auto start = snapshot_pixels("start"), moved = snapshot_pixels("moved"),
               back = snapshot_pixels("back");
    ASSERT_FALSE(start.empty());
    // Without this check the last comparison would pass even if the cursor had never moved or
    // never been drawn.
    EXPECT_GT(differing_pixels(start, moved), 0);
    // Only the status line and the cursor square changed.
    const Changed c = changed_area(start, moved);
    EXPECT_GE(c.y1, 200);
    EXPECT_EQ(differing_pixels(start, back), 0);
}

struct MousePickCase {
    const char* name;
    std::string items;
    bool picked;
    float latitude, longitude, zone;
};

void PrintTo(const MousePickCase& c, std::ostream* os) { *os << c.name; }

class MapMouse : public ::testing::TestWithParam<MousePickCase> {
protected:
    void SetUp() override { set_data_directory(KELVORAN_SOURCE_DATA_DIR); }
    TempDir dir;
};

TEST_P(MapMouse, PicksThePointer) {
    const MousePickCase& c = GetParam();
    start_script(c.items, true);
    MapPick pick;
    ASSERT_TRUE(finishes([&] { pick = pick_on_world_map(); }));
    EXPECT_EQ(pick.picked, c.picked);
    // Afterwards the pointer reaches the whole screen again.
    mouse_set_position(639, 479);
    // Reads the position back into mouse_x and mouse_y. Had the map left limits of its own on the
    // pointer, it would stop short of the corner. This stands before the early return, so
    // cancelled picks are covered too.
    mouse_read();
    EXPECT_EQ(mouse_x, 639);
    EXPECT_EQ(mouse_y, 479);
    if (!c.picked) return;
    EXPECT_NEAR(pick.latitude, c.latitude, 0.01);
    // Both expected longitudes fit (319 - x) * 360 / 638: x 354 gives -35 * 360 / 638 =
    // -19.749216, and x 188 gives 131 * 360 / 638 = 73.918495. One pixel is about 0.56 degrees, so
    // the tolerance tells neighbouring pixels apart.
    EXPECT_NEAR(pick.longitude, c.longitude, 0.01);
    EXPECT_FLOAT_EQ(pick.time_zone, c.zone);
}

// Pixel x 354 is 19.75 degrees East, 188 is 73.92 West; y 125 is 40 North.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MapMouse,
    ::testing::Values(MousePickCase{"LeftButton", "click 354 125 left\n", true, 40, -19.749216f, -2},
                      MousePickCase{"Enter", "mouse 188 125\nEnter\n", true, 40, 73.918495f, 4},
                      MousePickCase{"RightButton", "click 354 125 right\n", false, 0, 0, 0},
                      MousePickCase{"Esc", "mouse 354 125\nEsc\n", false, 0, 0, 0}),
    CaseName{});

// The map gone or damaged after start-up: reported, nothing picked, the
// program goes on.
TEST(MapFile, MissingOrDamagedIsReportedAndPicksNothing) {
    // 0 is an empty file, 1000 one filled with the byte 1, and -1 stands for no file at all. The
    // working directory is made anew in each round, so no earlier file is left over for the -1
    // round.
    for (const long size : {0L, -1L, 1000L}) {
        TempWorkdir dir;
        if (size >= 0) put_file(stored_text(16), std::string(static_cast<std::size_t>(size), '\1'));
        start_script("snap message\nEnter\n", false);
        MapPick pick;
        // Starts as the opposite of the expected result, so the false has to come from the call.
        pick.picked = true;
        ASSERT_TRUE(finishes([&] { pick = pick_on_world_map(); })) << size;
        EXPECT_FALSE(pick.picked) << size;
        EXPECT_TRUE(has_snapshot("message"));
        // The message box stood on the cleared area.
        const auto message = snapshot_pixels("message");
        EXPECT_EQ(pixel(message, 320, 250), kLightGrey) << size;
    }
}

}  // namespace
