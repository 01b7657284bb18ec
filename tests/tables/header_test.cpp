// The chart header, the data block and the active window data.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/chart_fixture.h"
#include "engine/calendar.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "tables/header.h"

namespace {

using namespace chart_test;

// Fixture for the chart header, the data block and the active window, which all take their lines
// from ActiveRecord and the chart kind. The values set after the reset show the sign rule and the
// formatting: longitude -2.5 reads 2 degrees 30 minutes east, zone -1 reads 1:00' east, and hour
// 18.75 reads 18:45'. The tests compare pixels for what is drawn and strings for the window's
// lines.
class Header : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        ActiveRecord.Longitude = -2.5f;   // east
        ActiveRecord.TimeZone = -1;
        ActiveRecord.Hour = 18.75f;
        SiderealTimeHours = 6.6645f;      // 6 h 39 min 52 s
    }
};

// The pixels of a ROM text line drawn alone compared with the plane.
::testing::AssertionResult rom_line_is(int x, int y, const std::string& text) {
    // The text routines draw on the shared plane, so the picture under test is set aside, the text
    // drawn alone on a blank plane and copied, and the picture put back before comparing.
    Plane saved = plane;
    std::memset(plane.pixels, 0, sizeof plane.pixels);
    draw_rom_text(x, y, text, kCyan, 8);
    Plane expected = plane;
    plane = saved;
    int x2 = x + 8 * static_cast<int>(text.size()) + 16;   // a little beyond, to catch extra text
    int differ = 0;
    // Only cyan is compared, so the background and the green outline do not matter.
    for (int py = y; py < y + 8; ++py)
        for (int px = x; px <= x2 && px < kScreenWidth; ++px)
            differ += (plane.pixels[py][px] == kCyan) != (expected.pixels[py][px] == kCyan);
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ from \"" << text << "\"";
}

::testing::AssertionResult grid_line_is(int row, int column, const std::string& text) {
    Plane saved = plane;
    std::memset(plane.pixels, 0, sizeof plane.pixels);
    print_at(text, row, column, kCyan);
    Plane expected = plane;
    plane = saved;
    // Rows and columns count from 1 in cells of 8 pixels: row 9, column 3 begins at x 16, y 64.
    int x1 = (column - 1) * 8, y1 = (row - 1) * 8;
    int differ = 0;
    // Every colour counts here, unlike in rom_line_is, so the trailing blanks of an expected text
    // require empty cells. Nothing past the text's end is looked at.
    for (int py = y1; py < y1 + 8; ++py)
        for (int px = x1; px < x1 + 8 * static_cast<int>(text.size()); ++px)
            differ += plane.pixels[py][px] != expected.pixels[py][px];
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ from \"" << text << "\"";
}

TEST_F(Header, RadixShowsDateHourAndPlace) {
    chart_header();
    EXPECT_TRUE(rom_line_is(8, 8, "Test's Radix"));
    EXPECT_TRUE(rom_line_is(8, 24, "Saturday January 1 2000  18:45'"));
    EXPECT_TRUE(rom_line_is(8, 32, "Greenwich England"));
    EXPECT_EQ(plane.pixels[0][300], kGreen);    // the outline
    EXPECT_EQ(plane.pixels[300][639], kGreen);
}

TEST_F(Header, DirectionsShowTheSiderealTimeInsteadOfDateAndPlace) {
    chart_kind = ChartKind::kDirections;
    // Lets the checks below tell a place line that was erased from one that was merely not
    // written.
    std::memset(plane.pixels, kMagenta, sizeof plane.pixels);
    chart_header();
    EXPECT_TRUE(rom_line_is(8, 8, "Test's Directions"));
    // Hours and minutes as truncated as the seconds: 6:39'52'', not 6:40'52''.
    EXPECT_TRUE(rom_line_is(8, 24, "Sideral Time    6:39'52''"));
    // The place line is erased and stays empty.
    EXPECT_EQ(count_in_rect(plane, 8, 32, 320, 39, kCyan), 0);
    // No cyan means no text, and no magenta means the old pixels really were cleared; it takes
    // both to show an erased, empty line.
    EXPECT_EQ(count_in_rect(plane, 8, 32, 320, 39, kMagenta), 0);
}

TEST_F(Header, DataBlockLevels) {
    frame_data_block(3);
    EXPECT_TRUE(rom_line_is(16, 16, "Radix"));
    EXPECT_TRUE(rom_line_is(16, 48, "Saturday January 1 2000  18:45'"));
    struct Line {
        int row;
        const char* text;
    };
    const std::vector<Line> lines = {
        {9, "Greenwich"},
        {11, "England"},
        {14, "Latitude    51\xF8" "29'   North    "},
        {16, "Longitude    2\xF8" "30'   East     "},   // west positive: -2.5 is east
        {18, "Time zone    1:00'   East     "},
        // 0h of the date, whatever the hour.
        {20, "Julian Day  2451544.5         "},
        {22, "Sideral Time  6:39'52"},
    };
    for (const auto& l : lines) EXPECT_TRUE(grid_line_is(l.row, 3, l.text)) << "row " << l.row;

    // The rows of level 3 have to go first, or they would be counted against level 1.
    clear_plane();
    frame_data_block(1);
    // The rectangle starts at y 64, the top of grid row 9, where level 3 puts its first line after
    // the three above.
    EXPECT_EQ(count_in_rect(plane, 16, 64, 639, 479, kCyan), 0) << "level 1 writes three lines";
}

TEST_F(Header, ActiveWindowLines) {
    // Blanks on both sides of the stored name must not reach the window.
    set_text_field(ActiveRecord.Name, "  Somebody  ");
    const std::vector<std::string> expected = {
        "Radix",
        "Somebody",
        "Saturday January 1 2000  18:45'",
        "Greenwich",
        "England",
        "Latitude  Longitude  Time Zone",
        "51N29'     002E30'     -1",
        "",
        "Sideral Time = h  6:39'52''",
        "Julian day  =    2451544.5",
        "",
        "          hit any key",
    };
    // Comparing whole vectors also fixes the order, the number of lines and the empty ones between
    // the groups.
    EXPECT_EQ(active_window_lines(), expected);
}

TEST_F(Header, ActiveWindowDataShowsTheChartKindsRecordAndRestores) {
    std::map<std::string, Plane> snaps;
    Plane before{}, after{};
    PersonRecord natal{}, transit{};
    snaps = with_script("snap box\nEnter\n", [&] {
        // Run again inside the callback, so the state is set after the script has started.
        SetUp();
        // A longer date line in the transit record widens the box.
        TransitRecord = ActiveRecord;
        TransitRecord.Month = 9;
        TransitRecord.Day = 27;
        // With this kind the window must read the transit record, though the natal one stays in
        // the active slot before and after.
        chart_kind = ChartKind::kTransit;
        natal = ActiveRecord;
        transit = TransitRecord;
        before = plane;
        active_window_data();
        after = plane;
    });
    // Covers the box being taken away again: once the key is read, the whole plane must be as it
    // was.
    EXPECT_EQ(0, std::memcmp(before.pixels, after.pixels, sizeof before.pixels));
    EXPECT_EQ(0, std::memcmp(&natal, &ActiveRecord, sizeof natal));
    EXPECT_EQ(0, std::memcmp(&transit, &TransitRecord, sizeof transit));
    ASSERT_EQ(snaps.count("box"), 1u);
    // "Wednesday September 27 2000  18:45'" is 35 characters: inner width
    // 8 * 35 + 28, x = 168, the frame's light left edge at 148 (the natal
    // record's 31-character date line would put it at 164).
    int w = 8 * 35 + 28, x = ((80 - w / 8) / 2) * 8;
    // Traced through: w = 308, 308 / 8 = 38 in whole cells, (80 - 38) / 2 = 21, x = 168, less 20
    // gives 148. This guards the arithmetic the two pixel checks rest on.
    ASSERT_EQ(x - 20, 148);
    EXPECT_EQ(snaps["box"].pixels[250][x - 20], kWhite);
    // Black one pixel further left shows that the box starts exactly there and is no wider.
    EXPECT_EQ(snaps["box"].pixels[250][x - 21], kBlack);
}

}  // namespace
