// Circles and arcs, flood fill and pen strings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/plane_check.h"
#include "screen/screen.h"

namespace {

constexpr float kPi = 3.14159265f;

class CurveTest : public ::testing::Test {
protected:
    void SetUp() override { set_graphics_mode(); }
    void TearDown() override { set_graphics_mode(); }
};

struct Pixel { int x, y; };

std::vector<Pixel> pixels_of(int colour) {
    std::vector<Pixel> out;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (plane.pixels[y][x] == colour) out.push_back({x, y});
    return out;
}

TEST_F(CurveTest, CircleAndEllipseOutlines) {
    // aspect > 1 narrows x (x radius r / aspect), aspect < 1 flattens y.
    struct Case { float aspect, rx, ry; };
    const Case cases[] = {{1.0f, 50, 50}, {2.0f, 25, 50}, {0.5f, 50, 25}, {4.0f, 12.5f, 50}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.aspect);
        set_graphics_mode();
        draw_circle(320, 240, 50, 14, kFullCircle, kFullCircle, k.aspect);
        const auto pts = pixels_of(14);
        ASSERT_FALSE(pts.empty());
        // Every pixel within half a pixel (plus rounding) of the outline:
        // the normalised radius stays within 0.6 px of 1 on the short axis.
        const float tolerance = 0.6f / std::min(k.rx, k.ry);
        float worst = 0;
        for (const auto& p : pts) {
            const float u = (p.x - 320) / k.rx, v = (p.y - 240) / k.ry;
            worst = std::max(worst, std::fabs(std::sqrt(u * u + v * v) - 1.0f));
        }
        EXPECT_LE(worst, tolerance) << "largest normalised error " << worst;
        // The four ends of the axes.
        const int rx = static_cast<int>(std::lround(k.rx)), ry = static_cast<int>(std::lround(k.ry));
        EXPECT_EQ(plane.pixels[240][320 + rx], 14);
        EXPECT_EQ(plane.pixels[240][320 - rx], 14);
        EXPECT_EQ(plane.pixels[240 - ry][320], 14);
        EXPECT_EQ(plane.pixels[240 + ry][320], 14);
        // No gaps: every outline pixel has a neighbour (8-connected) on
        // either side, so a fill inside cannot leak.
        for (const auto& p : pts) {
            int neighbours = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && plane.pixels[p.y + dy][p.x + dx] == 14) ++neighbours;
            ASSERT_GE(neighbours, 2) << p.x << "," << p.y;
        }
        flood_fill(320, 240, 2, 14);
        EXPECT_EQ(plane.pixels[0][0], 0) << "fill leaked out of the outline";
        EXPECT_EQ(pen.x, 320);
        EXPECT_EQ(pen.y, 240);
    }
}

TEST_F(CurveTest, ArcsRunCounterclockwiseFromStartToEnd) {
    struct Case {
        const char* name;
        float start, end;
        std::function<bool(int dx, int dy)> allowed;   // dy upwards
        std::vector<Pixel> required;                   // offsets, dy upwards
        std::vector<Pixel> absent;
    };
    const Case cases[] = {
        {"first quadrant", 0, kPi / 2, [](int dx, int dy) { return dx >= 0 && dy >= 0; },
         {{50, 0}, {0, 50}, {30, 40}}, {{-50, 0}, {0, -50}}},
        {"second quadrant", kPi / 2, kPi, [](int dx, int dy) { return dx <= 0 && dy >= 0; },
         {{0, 50}, {-50, 0}, {-30, 40}}, {{50, 0}, {0, -50}}},
        {"third and fourth", kPi, 2 * kPi, [](int, int dy) { return dy <= 0; },
         {{-50, 0}, {0, -50}, {50, 0}}, {{0, 50}}},
        {"wrapping past zero", 3 * kPi / 2, kPi / 2, [](int dx, int) { return dx >= 0; },
         {{0, -50}, {50, 0}, {0, 50}}, {{-50, 0}}},
        {"narrow top", kPi / 4, 3 * kPi / 4, [](int, int dy) { return dy >= 34; },
         {{0, 50}}, {{50, 0}, {-50, 0}, {0, -50}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        set_graphics_mode();
        draw_circle(320, 240, 50, 12, k.start, k.end);
        const auto pts = pixels_of(12);
        ASSERT_FALSE(pts.empty());
        for (const auto& p : pts) ASSERT_TRUE(k.allowed(p.x - 320, 240 - p.y)) << p.x << "," << p.y;
        for (const auto& r : k.required) EXPECT_EQ(plane.pixels[240 - r.y][320 + r.x], 12) << r.x << "," << r.y;
        for (const auto& a : k.absent) EXPECT_EQ(plane.pixels[240 - a.y][320 + a.x], 0) << a.x << "," << a.y;
        EXPECT_EQ(plane.pixels[240][320], 0) << "no radius for positive angles";
    }
}

TEST_F(CurveTest, NegativeAnglesAlsoDrawTheRadii) {
    // Arc from 90 to 180 degrees with both radii: to the top and to the left.
    draw_circle(320, 240, 50, 11, -kPi / 2, -kPi);
    for (int k = 0; k <= 50; ++k) {
        EXPECT_EQ(plane.pixels[240 - k][320], 11) << "up " << k;
        EXPECT_EQ(plane.pixels[240][320 - k], 11) << "left " << k;
    }
    EXPECT_EQ(plane.pixels[240][321], 0);
    EXPECT_EQ(plane.pixels[241][320], 0);
    // Only the start negative: one radius.
    set_graphics_mode();
    draw_circle(320, 240, 50, 11, -kPi, 3 * kPi / 2);
    EXPECT_EQ(plane.pixels[240][300], 11);
    EXPECT_EQ(plane.pixels[260][320], 0);
}

TEST_F(CurveTest, TinyRadiusIsADot) {
    draw_circle(100.2f, 50.4f, 0.1f, 9);
    EXPECT_EQ(count_colour(9), 1);
    EXPECT_EQ(plane.pixels[50][100], 9);
}

TEST_F(CurveTest, CirclesClippedAtEveryEdgeAsTheirShiftedWhole) {
    draw_circle(320, 240, 40, 13, kFullCircle, kFullCircle, 1.5f);
    const auto whole = pixels_of(13);
    struct Centre { int x, y; };
    const Centre centres[] = {{5, 240}, {634, 240}, {320, 3}, {320, 476}, {0, 0}, {639, 479}, {-20, 100}, {660, 100}};
    for (const auto& c : centres) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        set_graphics_mode();
        draw_circle(static_cast<float>(c.x), static_cast<float>(c.y), 40, 13, kFullCircle, kFullCircle, 1.5f);
        Canvas expected;
        for (const auto& p : whole) expected.set(p.x - 320 + c.x, p.y - 240 + c.y, 13);
        EXPECT_TRUE(plane_matches(expected));
    }
}

TEST_F(CurveTest, HugeCirclesDrawOnlyWhatShows) {
    // Centre a million pixels below, top of the outline on row 240: across the
    // screen the outline falls by 320^2 / 2r, well under half a pixel.
    draw_circle(320, 1000000, 999760, 8);
    EXPECT_EQ(count_colour(8), kScreenWidth);
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(plane.pixels[240][x], 8) << x;
    // Around the screen, or far away: nothing.
    set_graphics_mode();
    draw_circle(320, 240, 1e9f, 8);
    draw_circle(-1e9f, -1e9f, 100, 8);
    EXPECT_EQ(count_colour(8), 0);
}

TEST_F(CurveTest, FloodFillStopsAtTheBorderColourOnly) {
    draw_box(100, 100, 200, 150, 4);
    draw_line(120, 101, 120, 149, 2);        // another colour inside is filled over
    draw_line(150, 101, 150, 149, 14);       // so is the fill colour itself
    plot(300, 300, 5);
    flood_fill(110, 125, 14, 4);
    Canvas expected;
    for (int y = 100; y <= 150; ++y)
        for (int x = 100; x <= 200; ++x)
            expected.set(x, y, (x == 100 || x == 200 || y == 100 || y == 150) ? 4 : 14);
    expected.set(300, 300, 5);
    EXPECT_TRUE(plane_matches(expected));
}

TEST_F(CurveTest, FloodFillHoldsAtDiagonalBorders) {
    // A diamond of diagonal steps: four-way filling cannot slip between them.
    draw_line(320, 200, 360, 240, 4);
    draw_line(360, 240, 320, 280, 4);
    draw_line(320, 280, 280, 240, 4);
    draw_line(280, 240, 320, 200, 4);
    const Canvas border = snapshot();
    flood_fill(320, 240, 10, 4);
    for (int y = 0; y < kScreenHeight; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < kScreenWidth; ++x)
            if (border.at(x, y) == 4) { if (first < 0) first = x; last = x; }
        for (int x = 0; x < kScreenWidth; ++x) {
            const int want = border.at(x, y) == 4 ? 4 : (first >= 0 && x > first && x < last) ? 10 : 0;
            ASSERT_EQ(plane.pixels[y][x], want) << x << "," << y;
        }
    }
}

TEST_F(CurveTest, FloodFillEdgeCases) {
    // Starting on the border colour does nothing.
    draw_box(10, 10, 20, 20, 4);
    flood_fill(10, 15, 9, 4);
    EXPECT_EQ(count_colour(9), 0);
    // Outside the plane does nothing.
    flood_fill(-1, 5, 9, 4);
    flood_fill(5, 480, 9, 4);
    EXPECT_EQ(count_colour(9), 0);
    // No border anywhere: the whole plane, without running out of stack.
    set_graphics_mode();
    // A serpentine of border walls: one long winding region.
    for (int x = 3, k = 0; x < kScreenWidth; x += 6, ++k) {
        if (k % 2 == 0) draw_line(x, 0, x, 470, 4);
        else draw_line(x, 9, x, 479, 4);
    }
    const int walls = count_colour(4);
    flood_fill(0, 479, 9, 4);
    EXPECT_EQ(count_colour(9), kScreenWidth * kScreenHeight - walls);
    // Within a viewport the fill stays inside it.
    set_graphics_mode();
    set_viewport(50, 60, 149, 109);
    flood_fill(10, 10, 9, 4);
    reset_viewport();
    EXPECT_EQ(count_colour(9), 100 * 50);
    EXPECT_EQ(plane.pixels[60][50], 9);
    EXPECT_EQ(plane.pixels[109][149], 9);
    EXPECT_EQ(plane.pixels[59][50], 0);
}

struct PenCase {
    const char* commands;
    float end_x, end_y;               // pen afterwards
    std::vector<Pixel> drawn;         // must be colour 15
    std::vector<Pixel> blank;         // must stay 0
};

TEST_F(CurveTest, PenStrings) {
    const PenCase cases[] = {
        {"BM100,100 R10", 110, 100, {{100, 100}, {105, 100}, {110, 100}}, {{111, 100}, {99, 100}}},
        {"BM100,100 U5", 100, 95, {{100, 95}, {100, 100}}, {{100, 94}}},
        {"BM100,100 D L R", 100, 101, {{100, 101}, {99, 101}}, {{100, 102}}},
        {"BM100,100 E5", 105, 95, {{103, 97}, {105, 95}}, {{106, 94}}},
        {"BM100,100 F5", 105, 105, {{102, 102}, {105, 105}}, {}},
        {"BM100,100 G5", 95, 105, {{97, 103}, {95, 105}}, {}},
        {"BM100,100 H5", 95, 95, {{97, 97}, {95, 95}}, {}},
        // B moves without drawing.
        {"BM100,100 BR10 R5", 115, 100, {{110, 100}, {115, 100}}, {{100, 100}, {109, 100}}},
        // N draws and comes back.
        {"BM100,100 NR10 D5", 100, 105, {{110, 100}, {100, 105}}, {{111, 100}}},
        {"BM100,100 NBR10 D5", 100, 105, {{100, 105}}, {{110, 100}, {105, 100}}},
        // A n turns by n x 90 degrees counterclockwise: up becomes left.
        {"BM100,100 A1 U10", 90, 100, {{90, 100}, {95, 100}}, {{100, 90}}},
        {"BM100,100 A2 U10", 100, 110, {{100, 110}}, {{100, 90}}},
        {"BM100,100 A3 R10", 100, 110, {{100, 110}}, {{110, 100}}},
        {"BM100,100 TA90 U10", 90, 100, {{90, 100}}, {{100, 90}}},
        {"BM100,100 TA-90 U10", 110, 100, {{110, 100}}, {{100, 90}}},
        {"BM100,100 TA180 R10", 90, 100, {{90, 100}}, {{110, 100}}},
        // S n: a unit is n / 4 pixels; it scales relative moves only.
        {"BM100,100 S8 R10", 120, 100, {{120, 100}}, {{121, 100}}},
        {"BM100,100 S2 R10", 105, 100, {{105, 100}}, {{106, 100}}},
        {"BM100,100 S8 TA90 U5", 90, 100, {{90, 100}}, {{89, 100}}},
        {"S8 BM100,100 M200,50", 200, 50, {{150, 75}, {200, 50}}, {}},
        // M with a sign is relative (scaled, turned); after "=" a value.
        {"BM100,100 S8 M+5,-5", 110, 90, {{105, 95}, {110, 90}}, {}},
        {"BM=100,=100 A1 M+0,-10", 90, 100, {{90, 100}}, {}},
        {"BM=-5,=7", -5, 7, {}, {}},
        // Case, blanks, ';' and "=" numbers.
        {"bm 100 , 100 ; r=10 ;", 110, 100, {{110, 100}}, {}},
        // Fractional positions are kept; pixels are at the rounded point.
        {"BM100,100 S2 R1 R1 R1", 101.5f, 100, {{100, 100}, {101, 100}, {102, 100}}, {{103, 100}}},
        // Unknown letters are skipped, a malformed number is 0.
        {"BM100,100 Q R10 Z", 110, 100, {{110, 100}}, {}},
        {"BM100,100 R= D2", 100, 102, {{100, 102}}, {{101, 100}}},
        {"BM100,100 T5 R1", 101, 100, {{101, 100}}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.commands);
        set_graphics_mode();
        pen = Pen{};
        draw_pen_string(k.commands);
        EXPECT_FLOAT_EQ(pen.x, k.end_x);
        EXPECT_FLOAT_EQ(pen.y, k.end_y);
        for (const auto& p : k.drawn) EXPECT_EQ(point(p.x, p.y), 15) << p.x << "," << p.y;
        for (const auto& p : k.blank) EXPECT_EQ(point(p.x, p.y), 0) << p.x << "," << p.y;
    }
}

TEST_F(CurveTest, PenAnglesAndColours) {
    pen = Pen{};
    draw_pen_string("BM100,100 TA45 R10");
    EXPECT_NEAR(pen.x, 100 + 10 / std::sqrt(2.0f), 1e-4f);   // up and to the right
    EXPECT_NEAR(pen.y, 100 - 10 / std::sqrt(2.0f), 1e-4f);
    EXPECT_EQ(point(107, 93), 15);

    set_graphics_mode();
    pen = Pen{};
    draw_pen_string("C4 BM10,10 R3 C12 D3");
    EXPECT_EQ(point(12, 10), 4);
    EXPECT_EQ(point(13, 12), 12);
    EXPECT_EQ(pen.colour, 12);
}

TEST_F(CurveTest, PenMacros) {
    pen = Pen{};
    register_pen_macro(1, "R5 D5");
    draw_pen_string("BM100,100 X1 L5 X1");
    EXPECT_FLOAT_EQ(pen.x, 105);
    EXPECT_FLOAT_EQ(pen.y, 110);
    EXPECT_EQ(point(103, 105), 15);
    // A macro that runs itself ends instead of recursing without bound.
    register_pen_macro(2, "R1 X2");
    pen = Pen{};
    draw_pen_string("BM100,100 X2");
    EXPECT_GT(pen.x, 101);
    EXPECT_LT(pen.x, 200);
    // An unknown macro does nothing.
    draw_pen_string("X99");
    EXPECT_LT(pen.x, 200);
}

TEST_F(CurveTest, PrimitivesMoveThePen) {
    pen = Pen{};
    plot(12, 34, 1);
    EXPECT_EQ(pen.x, 12);
    EXPECT_EQ(pen.y, 34);
    draw_line(1, 2, 30, 40, 1);
    draw_pen_string("R2");
    EXPECT_EQ(point(32, 40), 15);
    draw_circle(200, 100, 10, 1);
    draw_pen_string("U3");
    EXPECT_EQ(point(200, 97), 15);
}

}  // namespace
