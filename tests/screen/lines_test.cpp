// Lines with style masks, boxes, the viewport and the world window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/plane_check.h"
#include "screen/screen.h"

namespace {

// The line stepped over its whole length, pixel i at i steps along the longer
// axis and round(i * shorter / longer) (halves away from the first point)
// along the other, cropped to the plane only at the end. No clipping logic,
// so it shows what a clipped line must still look like.
void reference_line(Canvas& c, long long x1, long long y1, long long x2, long long y2,
                    std::uint8_t colour, std::uint16_t style = 0xFFFF) {
    const long long dx = x2 - x1, dy = y2 - y1;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    for (long long i = 0; i <= n; ++i) {
        if (!(style & (0x8000 >> (i % 16)))) continue;
        long long x, y;
        if (std::llabs(dx) >= std::llabs(dy)) {
            x = x1 + (dx < 0 ? -i : i);
            const long long off = n == 0 ? 0 : (2 * i * std::llabs(dy) + n) / (2 * n);
            y = y1 + (dy < 0 ? -off : off);
        } else {
            y = y1 + (dy < 0 ? -i : i);
            const long long off = (2 * i * std::llabs(dx) + n) / (2 * n);
            x = x1 + (dx < 0 ? -off : off);
        }
        c.set(x, y, colour);
    }
}

class LineTest : public ::testing::Test {
protected:
    void SetUp() override { set_graphics_mode(); }
    void TearDown() override { set_graphics_mode(); }
};

struct LineCase {
    const char* name;
    int x1, y1, x2, y2;
    std::uint16_t style;
};

TEST_F(LineTest, ClippedAtEveryEdgeLikeTheWholeLineCropped) {
    const LineCase cases[] = {
        {"inside", 10, 10, 200, 77, 0xFFFF},
        {"single point", 5, 6, 5, 6, 0xFFFF},
        {"across left edge", -40, 100, 60, 130, 0xFFFF},
        {"across right edge", 600, 10, 700, 60, 0xFFFF},
        {"across top edge", 300, -50, 330, 50, 0xFFFF},
        {"across bottom edge", 20, 450, 60, 530, 0xFFFF},
        {"corner to corner beyond", -100, -75, 739, 554, 0xFFFF},
        {"backwards across left", 50, 200, -300, 180, 0xFFFF},
        {"steep backwards across top", 100, 30, 90, -200, 0xFFFF},
        {"entirely left", -500, 0, -1, 479, 0xFFFF},
        {"entirely below", 0, 480, 639, 1000, 0xFFFF},
        {"style, start clipped on the left", -5, 40, 100, 40, 0xC0A1},
        {"style, start clipped above", 70, -9, 70, 60, 0xE4F0},
        {"style, right to left, start clipped", 650, 90, 500, 130, 0xF00D},
        {"style, diagonal clipped at bottom right", 560, 400, 700, 560, 0x9249},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        set_graphics_mode();
        Canvas expected;
        reference_line(expected, k.x1, k.y1, k.x2, k.y2, 12, k.style);
        draw_line(k.x1, k.y1, k.x2, k.y2, 12, k.style);
        EXPECT_TRUE(plane_matches(expected));
        EXPECT_EQ(pen.x, k.x2);
        EXPECT_EQ(pen.y, k.y2);
    }
}

TEST_F(LineTest, HugeCoordinatesGiveTheVisiblePart) {
    // Horizontal from a billion left to a billion right: one full row.
    draw_line(-1000000000, 10, 1000000000, 10, 3);
    EXPECT_EQ(count_colour(3), kScreenWidth);
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(plane.pixels[10][x], 3) << x;

    // Slope 1/2 through the origin: pixel i is (x, round-half-up(x / 2)).
    set_graphics_mode();
    draw_line(-1000000000, -500000000, 1000000000, 500000000, 5);
    Canvas expected;
    for (int x = 0; x < kScreenWidth; ++x) expected.set(x, (x + 1) / 2, 5);
    EXPECT_TRUE(plane_matches(expected));

    // A style mask keeps its phase a billion pixels from the first point:
    // 10^9 mod 16 = 0, so x = 0 is bit 15 of the mask.
    set_graphics_mode();
    draw_line(-1000000000, 20, 100, 20, 6, 0x8000);
    Canvas dotted;
    for (int x = 0; x <= 100; x += 16) dotted.set(x, 20, 6);
    EXPECT_TRUE(plane_matches(dotted));
}

TEST_F(LineTest, StyleRepeatsEvery16PixelsAndRestartsWithEachLine) {
    // One line of 40 pixels: the mask 0xC001 plots pixels 0, 1 and 15 of
    // every 16.
    draw_line(0, 0, 39, 0, 9, 0xC001);
    for (int x = 0; x < 40; ++x) {
        const int i = x % 16;
        EXPECT_EQ(plane.pixels[0][x], (i == 0 || i == 1 || i == 15) ? 9 : 0) << x;
    }
    // Two joined segments: each starts at the mask's top bit again (a phase
    // carried over from the first segment would dot x = 16 instead of 10).
    draw_line(0, 5, 9, 5, 9, 0x8000);
    draw_line(10, 5, 19, 5, 9, 0x8000);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(plane.pixels[5][x], (x == 0 || x == 10) ? 9 : 0) << x;
    // Drawn right to left, the phase runs from the first (right) point.
    draw_line(30, 8, 0, 8, 9, 0xF000);
    for (int x = 0; x <= 30; ++x) EXPECT_EQ(plane.pixels[8][x], ((30 - x) % 16) < 4 ? 9 : 0) << x;
}

TEST_F(LineTest, BoxesClippedAtEveryEdge) {
    struct BoxCase { const char* name; int x1, y1, x2, y2; };
    const BoxCase cases[] = {
        {"inside", 10, 20, 30, 25},
        {"corners reversed", 30, 25, 10, 20},
        {"over left edge", -10, 100, 20, 120},
        {"over right edge", 620, 100, 700, 120},
        {"over top edge", 200, -30, 260, 4},
        {"over bottom edge", 200, 470, 260, 600},
        {"around the whole plane", -5, -5, 644, 484},
        {"off the plane", 700, 10, 800, 20},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const int left = std::min(k.x1, k.x2), right = std::max(k.x1, k.x2);
        const int top = std::min(k.y1, k.y2), bottom = std::max(k.y1, k.y2);

        set_graphics_mode();
        fill_box(k.x1, k.y1, k.x2, k.y2, 14);
        Canvas filled;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) filled.set(x, y, 14);
        EXPECT_TRUE(plane_matches(filled)) << "fill_box";

        set_graphics_mode();
        draw_box(k.x1, k.y1, k.x2, k.y2, 4);
        Canvas outline;
        for (int x = left; x <= right; ++x) { outline.set(x, top, 4); outline.set(x, bottom, 4); }
        for (int y = top; y <= bottom; ++y) { outline.set(left, y, 4); outline.set(right, y, 4); }
        EXPECT_TRUE(plane_matches(outline)) << "draw_box";
    }
}

TEST_F(LineTest, ViewportMovesTheOriginAndClips) {
    set_viewport(100, 50, 199, 99, 2, 4);
    Canvas expected;
    for (int y = 49; y <= 100; ++y)
        for (int x = 99; x <= 200; ++x)
            expected.set(x, y, (x == 99 || x == 200 || y == 49 || y == 100) ? 4 : 2);
    EXPECT_TRUE(plane_matches(expected)) << "fill and border";

    plot(0, 0, 15);
    expected.set(100, 50, 15);
    draw_line(-50, 10, 500, 10, 13);            // clipped to the viewport's width
    for (int x = 100; x <= 199; ++x) expected.set(x, 60, 13);
    fill_box(90, 40, 300, 300, 11);             // only the corner inside shows
    for (int y = 90; y <= 99; ++y)
        for (int x = 190; x <= 199; ++x) expected.set(x, y, 11);
    EXPECT_TRUE(plane_matches(expected)) << "drawing inside";
    EXPECT_EQ(point(-1, 0), -1);
    EXPECT_EQ(point(100, 0), -1);
    EXPECT_EQ(point(0, 0), 15);

    reset_viewport();
    plot(0, 0, 1);
    EXPECT_EQ(plane.pixels[0][0], 1);
}

TEST_F(LineTest, ViewportPartlyOffThePlane) {
    set_viewport(600, 440, 700, 520);
    plot(10, 10, 3);
    plot(50, 50, 3);                      // (650, 490): off the plane
    draw_line(0, 39, 100, 39, 7);         // row 479, x 600..639
    EXPECT_EQ(plane.pixels[450][610], 3);
    EXPECT_EQ(count_colour(3), 1);
    EXPECT_EQ(count_colour(7), 40);
    for (int x = 600; x < kScreenWidth; ++x) EXPECT_EQ(plane.pixels[479][x], 7);
}

TEST_F(LineTest, WorldWindowMapsOntoTheViewportUpwards) {
    set_viewport(100, 100, 299, 199);     // 200 x 100 pixels
    set_world_window(-10, 0, 10, 5);
    EXPECT_TRUE(world_window_active());
    struct MapCase { float wx, wy, vx, vy; };
    const MapCase cases[] = {
        {-10, 0, 0, 99},    // lower left corner
        {10, 5, 199, 0},    // upper right
        {0, 2.5f, 99.5f, 49.5f},
    };
    for (const auto& k : cases) {
        EXPECT_FLOAT_EQ(world_to_view_x(k.wx), k.vx) << k.wx;
        EXPECT_FLOAT_EQ(world_to_view_y(k.wy), k.vy) << k.wy;
    }
    EXPECT_FLOAT_EQ(world_to_view_length(2), 19.9f);
    // Corners given in either order describe the same window.
    set_world_window(10, 5, -10, 0);
    EXPECT_FLOAT_EQ(world_to_view_x(-10), 0);
    EXPECT_FLOAT_EQ(world_to_view_y(0), 99);
    reset_world_window();
    EXPECT_FALSE(world_window_active());
    EXPECT_FLOAT_EQ(world_to_view_x(3.5f), 3.5f);
}

}  // namespace
