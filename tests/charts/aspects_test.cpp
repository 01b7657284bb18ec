// Orbs, separations and aspect kinds; the aspect lines; the aspectarium.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/chart_fixture.h"
#include "charts/aspects.h"
#include "charts/wheel.h"
#include "screen/format.h"

namespace {

using namespace chart_test;

TEST(AspectRules, HalfOrbRoundsHalvesToEven) {
    const std::vector<std::pair<int, int>> cases = {
        {10, 5}, {5, 2}, {3, 2}, {1, 0}, {2, 1}, {7, 4}, {9, 4}, {0, 0}};
    for (auto [orb, half] : cases) EXPECT_EQ(half_orb(orb), half) << "orb " << orb;
}

TEST(AspectRules, SeparationIsTheRoundedAngularDistance) {
    struct Case {
        float a, b;
        int separation;
    };
    const std::vector<Case> cases = {
        {0, 65.4f, 65}, {0, 65.6f, 66}, {350, 10, 20}, {10, 190, 180},
        {0, 0.5f, 0},   // halves to even
        {0, 1.5f, 2},   {300, 60.4f, 120},
    };
    for (const auto& c : cases) EXPECT_EQ(aspect_separation(c.a, c.b), c.separation) << c.a << " " << c.b;
}

TEST(AspectRules, FirstKindWithinTheHalfOrbWins) {
    struct Case {
        int separation, half;
        Aspect kind;
    };
    const std::vector<Case> cases = {
        {65, 5, Aspect::Sextile},  // orb 10: 65.4 rounds to 65, a sextile
        {66, 5, Aspect::None},     // 65.6 rounds to 66, nothing
        {0, 5, Aspect::Conjunction}, {5, 5, Aspect::Conjunction}, {6, 5, Aspect::None},
        {55, 5, Aspect::Sextile},  {85, 5, Aspect::Square},       {95, 5, Aspect::Square},
        {96, 5, Aspect::None},     {115, 5, Aspect::Trine},       {125, 5, Aspect::Trine},
        {174, 5, Aspect::None},    {175, 5, Aspect::Opposition},  {180, 5, Aspect::Opposition},
        // Orb 1: only the exact angles.
        {0, 0, Aspect::Conjunction}, {1, 0, Aspect::None},  {59, 0, Aspect::None},
        {60, 0, Aspect::Sextile},    {90, 0, Aspect::Square}, {120, 0, Aspect::Trine},
        {180, 0, Aspect::Opposition},
        // A wide orb: the kinds overlap and the earlier one wins.
        {50, 40, Aspect::Sextile}, {100, 40, Aspect::Sextile}, {101, 40, Aspect::Square},
    };
    for (const auto& c : cases)
        EXPECT_EQ(aspect_kind(c.separation, c.half), c.kind)
            << "separation " << c.separation << " half orb " << c.half;
}

class AspectLines : public ::testing::Test {
protected:
    void SetUp() override { reset_state(); }
};

int near(int x, int y, int colour) { return count_colour(plane, x, y, 1, colour); }

TEST_F(AspectLines, ColoursAndTheTwoAngles) {
    // Anchors placed so that every chord has a midpoint of its own.
    AspectAnchors a{};
    auto at = [&](int i, int x, int y) {
        a.x[i] = x;
        a.y[i] = y;
    };
    at(1, 100, 100);
    at(2, 300, 100);
    at(3, 100, 300);
    at(12, 300, 300);   // Ascendant point
    at(13, 200, 400);   // Midheaven point
    for (int i = 4; i <= 11; ++i) at(i, 400 + 20 * i, 50);
    float inner[12] = {0, 90, 180, 30};
    for (int i = 4; i <= 11; ++i) inner[i] = 345;  // aspect nothing but each other
    RadixAspectsOrbit = 10;
    draw_aspect_lines(a, inner, 0, 270);

    EXPECT_GT(near(200, 100, kRed), 0) << "1-2 square";
    EXPECT_GT(near(100, 200, kGreen), 0) << "1-3 sextile";
    EXPECT_GT(near(200, 200, kRed), 0) << "1 square the Ascendant";
    EXPECT_GT(near(300, 200, kRed), 0) << "2 opposite the Ascendant";
    EXPECT_GT(near(250, 250, kRed), 0) << "2 square the Midheaven";
    EXPECT_GT(near(150, 350, kGreen), 0) << "3 trine the Midheaven";
    // Body 1 is opposite the Midheaven: no line.
    EXPECT_EQ(count_colour(plane, 150, 250, 2, kRed) + count_colour(plane, 150, 250, 2, kGreen), 0);
    // 2-3 are 150 apart: nothing.
    EXPECT_EQ(count_colour(plane, 250, 150, 2, kRed) + count_colour(plane, 250, 150, 2, kGreen), 0);
    // Conjunctions among 4..11 draw nothing.
    EXPECT_EQ(count_in_rect(plane, 480, 45, 640 - 1, 55, kRed) +
                  count_in_rect(plane, 480, 45, 640 - 1, 55, kGreen),
              0);
}

TEST_F(AspectLines, OrbOfOneCountsOnlyExactAngles) {
    AspectAnchors a{};
    for (int i = 1; i <= 13; ++i) {
        a.x[i] = 50 + 40 * i;
        a.y[i] = i % 2 ? 100 : 300;
    }
    float inner[12] = {0, 0, 61, 200, 200, 200, 200, 200, 200, 200, 200, 200};
    RadixAspectsOrbit = 1;
    draw_aspect_lines(a, inner, 150, 150);
    // 1 and 2 are 61 apart: a sextile with orb 10, nothing with orb 1.
    EXPECT_EQ(count_colour(plane, (a.x[1] + a.x[2]) / 2, 200, 2, kGreen), 0);
    RadixAspectsOrbit = 10;
    draw_aspect_lines(a, inner, 150, 150);
    EXPECT_GT(count_colour(plane, (a.x[1] + a.x[2]) / 2, 200, 1, kGreen), 0);
}

class Aspectarium : public ::testing::Test {
protected:
    void SetUp() override { reset_state(); }
};

// Cell centre of row v (body v) and column c + 1 (body c).
Pixel cell(int v, int c) { return {29 + 16 * c, 16 * v + 260, 0}; }

// The stroke texts take the colour left current, so only their shape counts.
::testing::AssertionResult lit(const Plane& picture, const std::vector<Pixel>& stroke) {
    if (stroke.empty()) return ::testing::AssertionFailure() << "the stroke draws nothing";
    int dark = 0;
    for (const Pixel& q : stroke) dark += picture.pixels[q.y][q.x] == 0;
    if (dark == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << dark << " of " << stroke.size() << " stroke pixels dark";
}

bool cell_is_empty(const Plane& picture, int v, int c) {
    Pixel p = cell(v, c);
    return count_in_rect(picture, p.x - 7, p.y - 7, p.x + 7, p.y + 7, 0) == 15 * 15;
}

TEST_F(Aspectarium, TriangleAfterARadixChartAndTheScreenComesBack) {
    Plane before{}, during{};
    auto snaps = with_script("snap grid\nEnter\n", [&] {
        reset_state();
        ActivePositions = equal_houses(0, {0, 60, 90, 200, 0, 250, 300, 330, 13, 27, 77});
        for (int y = 0; y < 470; ++y)
            for (int x = 0; x < 640; ++x) plane.pixels[y][x] = static_cast<std::uint8_t>(8 + ((x ^ y) & 7));   // never blue or black
        before = plane;
        show_aspectarium();
        during = plane;
    });
    ASSERT_EQ(snaps.count("grid"), 1u);
    const Plane& grid = snaps["grid"];
    EXPECT_EQ(0, std::memcmp(before.pixels, during.pixels, sizeof before.pixels))
        << "the screen is not as it was before A";

    // Row 1 is one cell, the Sun's; row 10 has ten, row 11 eleven.
    EXPECT_EQ(grid.pixels[268][21], kBlue);
    EXPECT_EQ(grid.pixels[276][45], kBlack) << "a second cell in row 1";
    EXPECT_EQ(grid.pixels[420][16 * 10 + 21], kBlue);
    EXPECT_EQ(grid.pixels[436][16 * 11 + 21], kBlue);
    EXPECT_NE(grid.pixels[412][16 * 10 + 21 + 8], kBlue) << "an eleventh cell in row 10";
    // Row glyphs and column labels.
    for (int v = 1; v <= 10; ++v) {
        EXPECT_TRUE(shows(grid, pen_pixels(stored_text(v), 29, static_cast<float>(16 * v + 260), 4))) << v;
        EXPECT_TRUE(shows(grid, pen_pixels(stored_text(v), static_cast<float>(16 * v + 29), 436, 4))) << v;
    }
    // Moon (60) sextile Sun (0); Mercury (90) square Sun; Mars (0) conjunct Sun;
    // Venus (200) and Sun: nothing.
    auto stroke_in = [&](int v, int c, Aspect a) {
        Pixel p = cell(v, c);
        return lit(grid, pen_pixels(aspect_stroke(a), static_cast<float>(p.x),
                                    static_cast<float>(p.y), 4));
    };
    EXPECT_TRUE(stroke_in(2, 1, Aspect::Sextile));
    EXPECT_TRUE(stroke_in(3, 1, Aspect::Square));
    EXPECT_TRUE(stroke_in(5, 1, Aspect::Conjunction));
    EXPECT_TRUE(stroke_in(5, 3, Aspect::Square));
    EXPECT_TRUE(cell_is_empty(grid, 4, 1));
    EXPECT_TRUE(cell_is_empty(grid, 3, 2)) << "Moon and Mercury are 30 apart";
}

TEST_F(Aspectarium, CrossAfterAComparativeTransit) {
    auto snaps = with_script("snap grid\nEnter\n", [&] {
        reset_state();
        // Radix bodies in ActivePositions, transit bodies in their own set.
        ActivePositions = equal_houses(0, {0, 200, 210, 220, 230, 240, 250, 260, 270, 280, 290});
        TransitPositions = equal_houses(0, {0, 60, 130, 140, 150, 160, 170, 175, 185, 195, 205});
        chart_kind = ChartKind::kTransit;
        TwoRingFlag = 1;
        show_aspectarium();
    });
    TwoRingFlag = 0;
    ASSERT_EQ(snaps.count("grid"), 1u);
    const Plane& grid = snaps["grid"];
    // Eleven cells in the first row.
    EXPECT_EQ(grid.pixels[268][16 * 10 + 21], kBlue);
    // Transit Moon (column 2) at 60 against the radix Sun (row 1) at 0.
    Pixel p = cell(1, 2);
    EXPECT_TRUE(lit(grid, pen_pixels(aspect_stroke(Aspect::Sextile), static_cast<float>(p.x),
                                     static_cast<float>(p.y), 4)));
    // The diagonal stays empty even where the two Suns are conjunct.
    EXPECT_TRUE(cell_is_empty(grid, 1, 1));
    // Radix Moon (row 2, 200) against the transit Sun (column 1, 0): nothing.
    EXPECT_TRUE(cell_is_empty(grid, 2, 1));
    // "Radix" down the left in text column 2, the kind along row 57.
    EXPECT_GT(count_in_rect(grid, 8, 312, 15, 319, kCyan), 0);    // R on row 40
    EXPECT_GT(count_in_rect(grid, 8, 376, 15, 383, kCyan), 0);    // x on row 48
    EXPECT_GT(count_in_rect(grid, 40, 448, 47, 455, kCyan), 0);   // T at column 6
    EXPECT_GT(count_in_rect(grid, 136, 448, 143, 455, kCyan), 0); // t at column 18
}

TEST_F(Aspectarium, ATwoRingFlagWithARadixChartStaysTriangular) {
    auto snaps = with_script("snap grid\nEnter\n", [&] {
        reset_state();
        ActivePositions = equal_houses(0, {0, 60, 90, 200, 0, 250, 300, 330, 13, 27, 77});
        TwoRingFlag = 1;
        show_aspectarium();
    });
    TwoRingFlag = 0;
    const Plane& grid = snaps["grid"];
    EXPECT_EQ(grid.pixels[276][45], kBlack) << "a second cell in row 1";
    EXPECT_EQ(count_in_rect(grid, 8, 312, 15, 319, kCyan), 0) << "cross-mode labels";
}

}  // namespace
