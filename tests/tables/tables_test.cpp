// The ephemeris and houses tables, the function-key commands and the
// positions listing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/chart_fixture.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "tables/ephemeris.h"

namespace {

using namespace chart_test;

// What `draw` puts on an otherwise black plane.
Plane drawn_alone(const std::function<void()>& draw) {
    // The drawing calls write to the global plane, so the caller's picture is set aside here and
    // put back before returning. A test can therefore build an expected image after the code under
    // test has drawn, without disturbing the result it is about to compare.
    Plane saved = plane;
    std::memset(plane.pixels, 0, sizeof plane.pixels);
    draw();
    Plane result = plane;
    plane = saved;
    return result;
}

::testing::AssertionResult same_area(const Plane& a, const Plane& b, int x1, int y1, int x2, int y2) {
    // Both corners are inclusive. Every pixel is compared, background included, so stray marks
    // inside the rectangle fail as well as missing ones.
    int differ = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) differ += a.pixels[y][x] != b.pixels[y][x];
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ in (" << x1 << "," << y1
                                         << ")-(" << x2 << "," << y2 << ")";
}

// Starts each test from reset state with a known radix chart in ActivePositions. Some tests call
// SetUp again inside a loop, so that one command's leftovers cannot affect the next.
class Tables : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        // Sun 10 deg 22' Capricorn, Moon in Scorpius, Mars retrograde in Sagittarius.
        ActivePositions = equal_houses(40, {280.37f, 223.32f, 271.9f, 271.57f, 255.5f, 25.28f,
                                            40.27f, 314.85f, 303.27f, 251.72f, 123.92f});
        // Index 5 is Mars; bodies count from 1, in the order of the longitudes above.
        ActivePositions.RetroMark[5] = 'r';
    }
};

TEST_F(Tables, ClearDataPanelClearsOnlyTheNamedFrame) {
    struct Case {
        int y;
        bool upper, lower;
    };
    // A y of 50 names the upper frame and 260 the lower; 100 matches neither, so nothing may be
    // cleared.
    for (const Case& c : std::vector<Case>{{50, true, false}, {260, false, true}, {100, false, false}}) {
        std::memset(plane.pixels, kMagenta, sizeof plane.pixels);
        clear_data_panel(c.y);
        // The area spans x 3 to 156 and y 50 to 258, which is 154 by 209 pixels. The lower frame
        // has the same size, and row 259 between them must keep its magenta.
        EXPECT_EQ(count_in_rect(plane, 3, 50, 156, 258, kBlack), c.upper ? 154 * 209 : 0) << c.y;
        EXPECT_EQ(count_in_rect(plane, 3, 260, 156, 468, kBlack), c.lower ? 154 * 209 : 0) << c.y;
        EXPECT_EQ(plane.pixels[259][80], kMagenta) << c.y;
    }
}

TEST_F(Tables, EphemerisRowsShowBodySignDegreesAndHouse) {
    ephemeris_table(1, 50);
    for (int i = 1; i <= 11; ++i) {
        // The centre line of row i: a table at y 50 puts body 1 at 50 + 24 + 16 = 90, so its font
        // text starts 7 pixels higher, at 83.
        float c = static_cast<float>(50 + 24 + 16 * i);
        float longitude = ActivePositions.BodyLongitude[i];
        EXPECT_TRUE(shows(plane, pen_pixels(stored_text(i), 16, c, 4))) << "body " << i;
        // Signs count from 1: 280.37 / 30 is 9.35, cut to 9, plus 1 gives 10, Capricorn.
        int sign = static_cast<int>(longitude / 30) + 1;
        EXPECT_TRUE(shows(plane, pen_pixels(stored_text_2(sign), 95, c, 4))) << "sign of body " << i;
    }
    // Row 1: the Sun's degrees within Capricorn, as the table prints them.
    Plane expected = drawn_alone([] { draw_font_text(25, 83, " 10\xF8" "22'", kCyan, kBlack); });
    EXPECT_TRUE(same_area(plane, expected, 25, 83, 80, 97));
    // The Sun at 280.37 stands in house 9 (cusps every 30 from 40).
    Plane nine = drawn_alone([] { draw_font_text(121, 83, "IX", kCyan, kBlack); });
    // Cusp 9 is 40 + 8 * 30 = 280, so the Sun is only 0.37 degrees into the house.
    EXPECT_TRUE(same_area(plane, nine, 121, 83, 152, 97));
}

TEST_F(Tables, ABodyExactlyOnACuspShowsNoHouseNumeral) {
    // Exact equality is the point here: body 3 gets the very float stored as cusp 1. Row 4 is
    // checked too, to show that the numeral is missing from row 3 alone.
    ActivePositions.BodyLongitude[3] = ActivePositions.Cusp[1];
    ephemeris_table(1, 50);
    int row3 = 50 + 24 + 16 * 3, row4 = row3 + 16;
    EXPECT_EQ(count_in_rect(plane, 121, row3 - 7, 152, row3 + 7, kCyan), 0);
    EXPECT_GT(count_in_rect(plane, 121, row4 - 7, 152, row4 + 7, kCyan), 0);
}

TEST_F(Tables, HousesTableShowsTheChartKindsCuspsAndRestoresTheSets) {
    ProgressedPositions = equal_houses(75, std::vector<float>(11, 5));   // Ascendant in Gemini
    chart_kind = ChartKind::kProgressed;
    // Copies of both sets, because the table may switch the active set while drawing but must
    // leave both sets byte for byte as they were.
    PositionSet active = ActivePositions, progressed = ProgressedPositions;
    houses_table(1, 260);
    for (int h = 1; h <= 12; ++h) {
        // The first cusp is 75, and 75 / 30 cut to 2, plus 1, gives sign 3. The radix set's first
        // cusp of 40 would give sign 2, so using the wrong set shows.
        int sign = static_cast<int>(ProgressedPositions.Cusp[h] / 30) + 1;
        EXPECT_TRUE(shows(plane, pen_pixels(stored_text_2(sign), 139,
                                            static_cast<float>(260 + 8 + 16 * h), 4)))
            << "cusp " << h;
    }
    Plane title = drawn_alone([] { draw_font_text(11, 261, "Progresse Houses", kCyan, kBlack); });
    EXPECT_TRUE(same_area(plane, title, 11, 261, 150, 275));
    EXPECT_EQ(0, std::memcmp(&active, &ActivePositions, sizeof active));
    EXPECT_EQ(0, std::memcmp(&progressed, &ProgressedPositions, sizeof progressed));
    EXPECT_EQ(chart_kind, ChartKind::kProgressed);
}

// One function-key command with the global set it reads and the title it prints. The message
// length matters only to the test that measures the option box.
struct EphemerisCommand {
    const char* name;
    void (*run)(int, int);
    PositionSet* set;
    const char* kind;
    int message_length;
};

TEST_F(Tables, TransitAndSolarReturnEphemeridesAskForTheirOptionFirst) {
    const std::vector<EphemerisCommand> commands = {
        {"F9", transit_ephemeris, &TransitPositions, "Transit", 27},
        {"F10", solar_return_ephemeris, &SolarReturnPositions, "Solar Return", 32},
    };
    for (const auto& c : commands) {
        Plane before{}, after{};
        auto snaps = with_script("snap message\nEnter\n", [&] {
            SetUp();
            // A diagonal pattern in which neighbouring pixels differ, so a box that fails to
            // restore what it covered shows up in the comparison of before and after.
            for (int y = 0; y < 470; ++y)
                for (int x = 0; x < 640; ++x) plane.pixels[y][x] = static_cast<std::uint8_t>(8 + (x + y) % 5);
            before = plane;
            c.run(1, 260);
            after = plane;
        });
        EXPECT_TRUE(same_area(before, after, 0, 0, 639, 479)) << c.name << " drew something";
        ASSERT_EQ(snaps.count("message"), 1u) << c.name;
        // The information box is 8 pixels a character of text + 4 + field 4.
        int width = 8 * (c.message_length + 8);
        // The box is centred on x 320. For 27 characters the width is 8 * 35 = 280 and the left
        // edge 180, so x 182 must be grey and x 177 must not.
        int left = 320 - width / 2;
        EXPECT_EQ(snaps["message"].pixels[270][left + 2], kLightGrey) << c.name;
        EXPECT_NE(snaps["message"].pixels[270][left - 3], kLightGrey) << c.name;
    }
}

TEST_F(Tables, OnceComputedTheEphemeridesShowTheirSetUnderTheirTitle) {
    const std::vector<EphemerisCommand> commands = {
        {"F9", transit_ephemeris, &TransitPositions, "Transit", 0},
        {"F10", solar_return_ephemeris, &SolarReturnPositions, "Solar Return", 0},
    };
    for (const auto& c : commands) {
        // Resets the sets and the chart kind left by the previous command before filling this
        // one's set.
        SetUp();
        *c.set = equal_houses(0, {130, 10, 20, 40, 50, 70, 80, 100, 110, 160, 170});   // Sun in Leo
        PositionSet active = ActivePositions, own = *c.set;
        c.run(1, 260);
        // The Sun at 130 gives sign 5, while the active set's Sun would give 10, so this proves
        // which set was shown.
        EXPECT_TRUE(shows(plane, pen_pixels(stored_text_2(5), 95, 260 + 24 + 16, 4))) << c.name;
        std::string kind = c.kind;
        Plane title = drawn_alone([&] { draw_font_text(9, 261, kind, kCyan, kBlack); });
        EXPECT_TRUE(same_area(plane, title, 9, 261, 150, 275)) << c.name;
        EXPECT_EQ(chart_kind, ChartKind::kRadix) << c.name;
        EXPECT_EQ(0, std::memcmp(&active, &ActivePositions, sizeof active)) << c.name;
        EXPECT_EQ(0, std::memcmp(&own, c.set, sizeof own)) << c.name;
    }
}

TEST_F(Tables, RadixEphemerisShowsTheNatalSetWhateverChartIsOnScreen) {
    // A transit Sun in Leo, so that reading the wrong set would print sign 5 instead of 10.
    TransitPositions = equal_houses(0, {130, 10, 20, 40, 50, 70, 80, 100, 110, 160, 170});
    chart_kind = ChartKind::kTransit;
    radix_ephemeris(1, 260);
    EXPECT_TRUE(shows(plane, pen_pixels(stored_text_2(10), 95, 260 + 24 + 16, 4)));   // Capricorn
    Plane title = drawn_alone([] { draw_font_text(9, 261, "Radix", kCyan, kBlack); });
    EXPECT_TRUE(same_area(plane, title, 9, 261, 150, 275));
    EXPECT_EQ(chart_kind, ChartKind::kTransit);
}

TEST_F(Tables, PositionsListingLinesAndPrompt) {
    ActivePositions.Cusp[1] = 40.5f;
    ActivePositions.Cusp[8] = 255.5f;
    positions_listing();
    struct Line {
        int row;
        const char* text;
    };
    // Body n is on text row 6 + 2n and house h on row 32 + 2h. The literals are split after \xF8
    // because a hex escape would otherwise swallow the digits that follow.
    const std::vector<Line> lines = {
        {4, " E P H E M E R I S "},
        {8, "Sun         10\xF8" "22'   Capricorn   "},
        {10, "Moon        13\xF8" "19'   Scorpius    "},   // no mark for the Moon
        {16, "Mars        15\xF8" "30' r Sagittarius "},
        {28, "M Node       3\xF8" "55'   Leo         "},
        {32, "*** HOUSES ***"},
        {34, "I           10\xF8" "30'   Taurus      "},
        {48, "VIII        15\xF8" "30'   Sagittarius "},
    };
    for (const auto& l : lines) {
        int column = l.row == 4 ? 49 : l.row == 32 ? 52 : 44;
        std::string text = l.text;
        Plane expected = drawn_alone([&] { print_at(text, l.row, column, kCyan); });
        // Text rows and columns count from 1 in cells of 8 by 8 pixels: row 8, column 44 starts at
        // x 344, y 56.
        int x1 = (column - 1) * 8, y1 = (l.row - 1) * 8;
        EXPECT_TRUE(same_area(plane, expected, x1, y1, x1 + 8 * static_cast<int>(text.size()) - 1, y1 + 7))
            << "row " << l.row;
    }
    Plane prompt = drawn_alone([] { print_at("Press 1,2, or 3 to select", 51, 3, kCyan); });
    EXPECT_TRUE(same_area(plane, prompt, 16, 400, 16 + 25 * 8 - 1, 407));

    // Not after a derived chart.
    clear_plane();
    // The plane was cleared first, since the prompt from the radix listing would still be in this
    // rectangle.
    chart_kind = ChartKind::kTransit;
    positions_listing();
    EXPECT_EQ(count_in_rect(plane, 16, 400, 215, 407, kCyan), 0);
}

}  // namespace
