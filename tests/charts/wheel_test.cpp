// The European and Western wheels, glyph spreading, the full-Moon rule and
// the glyph pen strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "support/chart_fixture.h"
#include "charts/wheel.h"
#include "engine/angles.h"
#include "screen/format.h"

namespace {

using namespace chart_test;

// Eleven bodies 30 degrees apart are far enough from one another that no glyph is spread, so tests
// may expect each at its true longitude.
const std::vector<float> kSpreadOut = {10, 40, 70, 100, 130, 160, 190, 220, 250, 280, 310};

// The angle is 90 plus the distance from the Ascendant, kept within a circle: longitude 0 with
// Ascendant 359.6 gives 90 - 359.6 + 360 = 90.4. Theta 0 points straight up and grows to the left,
// as the zodiac runs.
TEST(WheelGeometry, AscendantDueLeftZodiacCounterclockwise) {
    struct Case {
        float longitude, ascendant, theta;
    };
    const std::vector<Case> cases = {
        {100, 100, 90},    // the Ascendant lies due left
        {190, 100, 180},   // a quarter further on, straight down
        {10, 100, 0},      // a quarter back, straight up
        {0, 359.6f, 90.4f},
        {359, 1, 88},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(wheel_angle(c.longitude, c.ascendant), c.theta, 1e-3f)
            << c.longitude << " with Ascendant " << c.ascendant;

    struct PointCase {
        float theta, x, y;
    };
    // Screen y grows downwards, so straight up from (400, 240) is the smaller y of 140 and theta
    // 90 is the smaller x of 300.
    const std::vector<PointCase> points = {
        {0, 400, 140}, {90, 300, 240}, {180, 400, 340}, {270, 500, 240}};
    for (const auto& p : points) {
        WheelPoint w = wheel_point(400, 240, 100, p.theta);
        EXPECT_NEAR(w.x, p.x, 1e-3f) << p.theta;
        EXPECT_NEAR(w.y, p.y, 1e-3f) << p.theta;
    }
}

// With two sets the outer one takes over the circle of 145 and the inner one moves in to 110. The
// glyphs stand 18 outside their circle in both cases, at 163 and 128.
TEST(WheelGeometry, RingRadii) {
    EXPECT_EQ(wheel_radii(false).inner_set, 145);
    EXPECT_EQ(wheel_radii(true).inner_set, 110);
    EXPECT_EQ(wheel_radii(true).outer_set, 145);
}

// The wheel is drawn from global slots onto a global plane, so each test starts from a reset
// state.
class ChartWheel : public ::testing::Test {
protected:
    void SetUp() override { reset_state(); }
};

TEST_F(ChartWheel, AscendantAt359_6PutsPiscesJustAboveTheAscendantLine) {
    ActivePositions = equal_houses(359.6f, kSpreadOut);
    radix_chart_european();
    // The Ascendant rounds to 360: a sign boundary lies due left ...
    EXPECT_EQ(plane.pixels[241][200], kBlue);
    // ... the sector ending there (just above the line) holds Pisces, the one
    // beginning there (just below) Aries; glyphs at scale 7, radius 200.
    WheelPoint above = wheel_point(400, 241, 200, 75);
    // The middles of the two sectors lie 15 degrees either side of the Ascendant line at theta 90.
    // The signs are placed round (400, 241), while the body glyphs use (400, 240).
    WheelPoint below = wheel_point(400, 241, 200, 105);
    EXPECT_TRUE(shows(plane, pen_pixels(stored_text_2(12), above.x, above.y, 7)));
    EXPECT_TRUE(shows(plane, pen_pixels(stored_text_2(1), below.x, below.y, 7)));
}

TEST_F(ChartWheel, SignGlyphsFollowTheAscendantRoundedToADegree) {
    // Ascendant 100.4: A = 100, so 10 degrees of Cancer lie above the line.
    ActivePositions = equal_houses(100.4f, kSpreadOut);
    radix_chart_european();
    // With A = 100 the middle of Cancer, 105, lies at theta 90 + 5 = 95 and the middle of Leo,
    // 135, at 125.
    WheelPoint cancer = wheel_point(400, 241, 200, 95);   // 105 degrees, middle of Cancer
    WheelPoint leo = wheel_point(400, 241, 200, 125);
    EXPECT_TRUE(shows(plane, pen_pixels(stored_text_2(4), cancer.x, cancer.y, 7)));
    EXPECT_TRUE(shows(plane, pen_pixels(stored_text_2(5), leo.x, leo.y, 7)));
}

// The colour of Jupiter's glyph, which no other glyph uses.
int jupiter_colour() {
    // Position and scale are arbitrary, since only the colour of the pen's pixels is wanted; -1
    // stands for a glyph that draws nothing.
    std::vector<Pixel> p = pen_pixels(stored_text(kJupiter), 100, 100, 4);
    return p.empty() ? -1 : p.front().colour;
}

TEST_F(ChartWheel, OneRingGlyphsAt163CuspLinesTo145) {
    ActivePositions = equal_houses(0, kSpreadOut);
    float jupiter = ActivePositions.BodyLongitude[kJupiter];
    radix_chart_european();
    // The body's own longitude can be used directly, because nothing in kSpreadOut is close enough
    // to be moved.
    float theta = wheel_angle(jupiter, 0);
    WheelPoint at = wheel_point(400, 240, 163, theta);
    EXPECT_TRUE(shows(plane, pen_pixels(stored_text(kJupiter), at.x, at.y, 6)));
    // House 2's cusp line (theta 120) runs from the hub to 145 and no further.
    WheelPoint on_line = wheel_point(400, 241, 140, 120);
    WheelPoint past_line = wheel_point(400, 241, 152, 120);
    // Radius 140 lies just inside the circle of 145 and 152 just outside it. The nearest bodies,
    // at theta 100 and 130, leave this direction free.
    EXPECT_EQ(plane.pixels[std::lround(on_line.y)][std::lround(on_line.x)], kBlue);
    EXPECT_EQ(count_colour(plane, std::lround(past_line.x), std::lround(past_line.y), 1, kBlue), 0);
}

TEST_F(ChartWheel, TwoRingsInnerGlyphsAt128OuterAt163CuspLinesTo110) {
    // Inner set on one side of the wheel, outer set on the other.
    std::vector<float> inner, outer;
    // The bodies of a set are 8 degrees apart, more than the 4 at which glyphs are pushed, so each
    // stays at its own angle. The sets cover 180 to 260 and 20 to 100 and never share a direction.
    for (int i = 0; i < 11; ++i) {
        inner.push_back(180 + 8.0f * static_cast<float>(i));
        outer.push_back(20 + 8.0f * static_cast<float>(i));
    }
    ActivePositions = equal_houses(300, inner);
    PositionSet outer_set = equal_houses(300, outer);
    // The arguments are the inner bodies, the outer bodies and the set that supplies the houses.
    draw_chart_wheel(ActivePositions.BodyLongitude, outer_set.BodyLongitude, ActivePositions);

    int colour = jupiter_colour();
    // The vectors count from 0 and the bodies from 1, hence the - 1.
    float inner_theta = wheel_angle(inner[kJupiter - 1], 300);
    float outer_theta = wheel_angle(outer[kJupiter - 1], 300);
    WheelPoint inner_glyph = wheel_point(400, 240, 128, inner_theta);
    WheelPoint outer_glyph = wheel_point(400, 240, 163, outer_theta);
    EXPECT_TRUE(shows(plane, pen_pixels(stored_text(kJupiter), inner_glyph.x, inner_glyph.y, 6)));
    EXPECT_TRUE(shows(plane, pen_pixels(stored_text(kJupiter), outer_glyph.x, outer_glyph.y, 6)));
    // Nothing of Jupiter where the other ring would have put it.
    WheelPoint wrong_inner = wheel_point(400, 240, 163, inner_theta);
    WheelPoint wrong_outer = wheel_point(400, 240, 128, outer_theta);
    // The pixels are searched for Jupiter's own colour, so other glyphs or lines passing near the
    // spot do not disturb the check.
    EXPECT_EQ(count_colour(plane, std::lround(wrong_inner.x), std::lround(wrong_inner.y), 4, colour), 0);
    EXPECT_EQ(count_colour(plane, std::lround(wrong_outer.x), std::lround(wrong_outer.y), 4, colour), 0);
    // The cusp line of house 2 (theta 120, in the empty quarter) ends at 110.
    WheelPoint on_line = wheel_point(400, 241, 105, 120);
    WheelPoint past_line = wheel_point(400, 241, 125, 120);
    // With cusp 1 at 300, house 2 begins at 330, which is theta 120. Neither set has a body near
    // it, so the pixels on both sides of 110 show the line alone.
    EXPECT_EQ(plane.pixels[std::lround(on_line.y)][std::lround(on_line.x)], kBlue);
    EXPECT_EQ(count_colour(plane, std::lround(past_line.x), std::lround(past_line.y), 1, kBlue), 0);
    // The outer set's circle is drawn.
    EXPECT_EQ(plane.pixels[240 - 145][400], kBlue);
}

// Each row moves only the IC or keeps it at 90, and gives the cell in which the label must then
// stand. Cells are 8 pixels wide and high and count from 1, so pixel (320, 249) is row 249 / 8 + 1
// = 32 and column 320 / 8 + 1 = 41.
struct AngleLabelCase {
    float cusp4;        // the IC moved, the other cusps equal houses from 0
    const char* label;
    int row, column;    // text cell of the rounded pixel at radius 80, theta + 6
    const char* why;
};

TEST_F(ChartWheel, AngleLabelsSitInTheTextCellOfTheirPixel) {
    // The bodies sit together near 22 degrees: no aspects, nothing near the labels.
    std::vector<float> cluster;
    for (int i = 0; i < 11; ++i) cluster.push_back(20 + 0.4f * static_cast<float>(i));
    // Labels stand at radius 80 round (400, 241), 6 degrees past their axis. The rows are chosen
    // so that truncating a coordinate instead of rounding it lands in another cell.
    const std::vector<AngleLabelCase> cases = {
        // theta 90, 96: (320.44, 249.36) -> pixel (320, 249).
        {90, "I", 32, 41, "Ascendant"},
        // theta 180, 186: (408.36, 320.56) -> (408, 321).
        {90, "IV", 41, 52, "IC"},
        // theta 270, 276: (479.56, 232.64) -> (480, 233); 479.56 alone is column 60.
        {90, "VII", 30, 61, "Descendant"},
        // theta 0, 6: (391.64, 161.44) -> (392, 161); 391.64 alone is column 49.
        {90, "X", 21, 50, "Midheaven"},
        // theta 184.14, 190.14: (414.08, 319.75) -> (414, 320); 319.75 alone is row 40.
        {94.14f, "IV", 41, 52, "IC a little past the quarter"},
    };
    for (const auto& c : cases) {
        clear_plane();
        ActivePositions = equal_houses(0, cluster);
        ActivePositions.Cusp[4] = c.cusp4;
        radix_chart_european();
        // The expected cells come from printing the label alone on a blank plane; the chart is
        // kept aside meanwhile and put back for the comparison.
        Plane saved = plane;
        std::memset(plane.pixels, 0, sizeof plane.pixels);
        print_at(c.label, c.row, c.column, kCyan);
        Plane expected = plane;
        plane = saved;
        // The 1-based cell becomes its top left pixel: row 32, column 41 is (320, 248). The right
        // edge is inclusive, so "VII" covers 24 columns.
        int x1 = (c.column - 1) * 8, y1 = (c.row - 1) * 8;
        int x2 = x1 + 8 * static_cast<int>(std::strlen(c.label)) - 1;
        int differ = 0;
        for (int y = y1; y <= y1 + 7; ++y)
            for (int x = x1; x <= x2; ++x) differ += plane.pixels[y][x] != expected.pixels[y][x];
        // Background pixels are compared too, so a line that crosses the label counts as a
        // difference.
        EXPECT_EQ(differ, 0) << c.why;
        // Two blank areas would also be equal, so some cyan has to be present.
        EXPECT_GT(count_in_rect(plane, x1, y1, x2, y1 + 7, kCyan), 0) << c.why;
    }
}

TEST_F(ChartWheel, PointersRunFromTheSpreadGlyphsToTheTruePositions) {
    std::vector<float> cluster;
    for (int i = 0; i < 11; ++i) cluster.push_back(200 + 0.4f * static_cast<float>(i));
    ActivePositions = equal_houses(0, cluster);
    radix_chart_european();
    // Repeating the spreading on the same longitudes tells where the chart put each glyph, since
    // the pointers start from there.
    GlyphSpread spread = spread_glyph_angles(ActivePositions.BodyLongitude);
    // The outermost glyphs are pushed farthest: their pointers lean most.
    for (int k : {1, 11}) {
        // Entries 1 and 11 are the two ends of the cluster in order of longitude.
        int body = spread.body[k];
        std::vector<Pixel> glyph = pen_pixels(stored_text(body), 0, 0, 6);
        // A pointer is expected in the colour of its glyph; for the Sun and the Moon it is given
        // here and not read from the stored text.
        int colour = body == kSun ? kYellow : body == kMoon ? kWhite : glyph.front().colour;
        // The pointer runs from radius 150 at the spread angle to the circle of 145 at the true
        // angle, so it leans when the two differ.
        WheelPoint start = wheel_point(400, 240, 150, wheel_angle(spread.longitude[k], 0));
        WheelPoint end = wheel_point(400, 240, 145, wheel_angle(cluster[static_cast<std::size_t>(body - 1)], 0));
        int mx = static_cast<int>(std::lround((start.x + end.x) / 2));
        int my = static_cast<int>(std::lround((start.y + end.y) / 2));
        // The midpoint is searched with a margin of one pixel, as a slanting line need not pass
        // through the rounded point itself.
        EXPECT_GT(count_colour(plane, mx, my, 1, colour), 0) << "body " << body;
    }
}

// The lower frame depends on the style as well as the kind: chart_kind stays kTransit for both
// drawings, yet only the Western wheel puts its table there.
TEST_F(ChartWheel, OtherKindsLeaveTheLowerFrameEmptyWesternFillsIt) {
    ActivePositions = equal_houses(0, kSpreadOut);
    TransitPositions = equal_houses(45, kSpreadOut);
    chart_kind = ChartKind::kTransit;
    draw_chart_wheel(TransitPositions.BodyLongitude, ActivePositions.BodyLongitude,
                     TransitPositions);
    EXPECT_EQ(count_in_rect(plane, 3, 260, 156, 468, kBlue), 0);
    clear_plane();
    draw_western_wheel(170);
    EXPECT_GT(count_in_rect(plane, 3, 260, 156, 468, kBlue), 0);
}

// Drawing another kind may exchange slots for a while. The sets and the active record are compared
// byte by byte after both styles, so an exchange that is not undone shows up.
TEST_F(ChartWheel, ExchangedSlotsAreRestoredAndTheCallersSetsUnchanged) {
    ActivePositions = equal_houses(0, kSpreadOut);
    TransitPositions = equal_houses(45, kSpreadOut);
    // The transit gets a name of its own, so an active record left exchanged could not pass for
    // the natal one.
    set_text_field(TransitRecord.Name, "Transit moment");
    PositionSet active = ActivePositions, transit = TransitPositions;
    PersonRecord natal = ActiveRecord;
    chart_kind = ChartKind::kTransit;
    draw_chart_wheel(TransitPositions.BodyLongitude, ActivePositions.BodyLongitude,
                     TransitPositions);
    draw_western_wheel(170);
    EXPECT_EQ(0, std::memcmp(&active, &ActivePositions, sizeof active));
    EXPECT_EQ(0, std::memcmp(&transit, &TransitPositions, sizeof transit));
    EXPECT_EQ(0, std::memcmp(&natal, &ActiveRecord, sizeof natal));
}

struct SpreadCase {
    const char* name;
    std::vector<float> longitudes;
};

TEST(GlyphSpread, ClustersEndWithEveryNeighbouringPairMoreThan4Apart) {
    std::vector<SpreadCase> cases;
    // The cases cover a crowded cluster, ties, clusters that straddle 0 and two separate groups;
    // each puts pressure on the pushing in a different way.
    SpreadCase tight{"eleven within 4 degrees", {}};
    for (int i = 0; i < 11; ++i) tight.longitudes.push_back(100 + 0.4f * static_cast<float>(i));
    cases.push_back(tight);
    cases.push_back({"all on one point", std::vector<float>(11, 200)});
    cases.push_back({"around 0", {358, 359, 0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4}});
    cases.push_back({"ten at 0 and one at 357", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 357}});
    cases.push_back({"two clusters", {10, 11, 12, 13, 14, 15, 40, 41, 42, 43, 44}});
    for (const auto& c : cases) {
        // Chart arrays count bodies from 1 and leave element 0 unused, so the eleven values are
        // copied one place up.
        float longitudes[12] = {};
        for (int i = 1; i <= 11; ++i) longitudes[i] = c.longitudes[static_cast<std::size_t>(i - 1)];
        GlyphSpread s = spread_glyph_angles(longitudes);
        EXPECT_TRUE(s.settled) << c.name;
        EXPECT_LT(s.passes, 200) << c.name;
        // The end pointer is one past entry 11. A multiset compared with 1 to 11 catches a body
        // that is lost as well as one that appears twice.
        std::multiset<int> bodies(s.body + 1, s.body + 12);
        EXPECT_EQ(bodies, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})) << c.name;
        for (int i = 1; i <= 10; ++i) {
            // Ascending order together with a gap of more than 4 means that a push may not carry a
            // glyph past its neighbour.
            EXPECT_LE(s.longitude[i], s.longitude[i + 1]) << c.name << " entry " << i;
            EXPECT_GT(angular_distance(s.longitude[i + 1], s.longitude[i]), 4) << c.name
                                                                              << " entry " << i;
        }
        // The caller's longitudes are untouched.
        for (int i = 1; i <= 11; ++i)
            EXPECT_EQ(longitudes[i], c.longitudes[static_cast<std::size_t>(i - 1)]) << c.name;
    }
}

TEST(GlyphSpread, ASetThatCannotSettleStopsAtThePassLimit) {
    // Beyond 2^25 adding 4 changes nothing, so the pushes never separate.
    float longitudes[12];
    // Near 1e9 neighbouring floats are 64 apart, so adding 4 rounds back to the same value and all
    // bodies stay on one point.
    std::fill(longitudes, longitudes + 12, 1e9f);
    GlyphSpread s = spread_glyph_angles(longitudes);
    EXPECT_FALSE(s.settled);
    // Such a set ends the loop only through the limit, and settled tells the caller that the gaps
    // were not reached.
    EXPECT_EQ(s.passes, kMaxSpreadPasses);
}

TEST(FullMoon, WithinSevenDegreesOfOpposition) {
    struct Case {
        float sun, moon;
        bool full;
    };
    // The test is how far the separation is from 180: 173.5 misses it by 6.5 and counts, 173
    // misses it by 7 and does not. The pair 350 and 163.5 is the 6.5 case again, taken across 0.
    const std::vector<Case> cases = {
        {0, 173.5f, true}, {0, 173, false},   // 7 exactly is not less than 7
        {0, 180, true},    {0, 186.5f, true}, {0, 187, false},
        {350, 163.5f, true}, {10, 190, true}, {100, 100, false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_full_moon(c.sun, c.moon), c.full) << c.sun << " " << c.moon;
}

TEST_F(ChartWheel, FullMoonDiscOrCrescentInBothStyles) {
    for (float moon : {173.5f, 173.0f}) {
        // Both values are exact in a float, so comparing for equality is reliable here.
        bool full = moon == 173.5f;
        std::vector<float> bodies = kSpreadOut;
        bodies[0] = 0;      // Sun
        bodies[1] = moon;   // Moon, more than 10 degrees from anything else
        // The neighbours of the Moon lie at 160 and 190, so it is neither spread in the European
        // wheel nor stacked in the Western one, and its centre can be calculated.
        ActivePositions = equal_houses(0, bodies);

        clear_plane();
        radix_chart_european();
        WheelPoint european = wheel_point(400, 240, 163, wheel_angle(moon, 0));
        // The middle pixel decides: a full disc is white there, while the crescent leaves it
        // black.
        EXPECT_EQ(plane.pixels[std::lround(european.y)][std::lround(european.x)],
                  full ? kWhite : kBlack)
            << "European, Moon at " << moon;

        clear_plane();
        radix_chart_western();
        // The Western glyph is looked up with the placing function itself, given the radius of
        // 170, and then turned into a point round (385, 240).
        WesternPlacement place = place_western_bodies(ActivePositions.BodyLongitude,
                                                      ActivePositions.Cusp, 170);
        WheelPoint western = wheel_point(385, 240, place.radius[kMoon], place.theta[kMoon]);
        EXPECT_EQ(plane.pixels[std::lround(western.y)][std::lround(western.x)],
                  full ? kWhite : kBlack)
            << "Western, Moon at " << moon;
    }
}

// The first body stands 14 inside the rim, at 170 - 14 = 156, and each further one of a close
// group 16 deeper, at 140 and 124. Bodies 30 degrees away start again at 156.
TEST(WesternPlacement, StackingRadiiAndSectors) {
    PositionSet set = equal_houses(0, {10, 13, 16, 40, 70, 100, 130, 160, 190, 220, 250});
    WesternPlacement p = place_western_bodies(set.BodyLongitude, set.Cusp, 170);
    // Three bodies within 10 degrees stack inwards.
    EXPECT_FLOAT_EQ(p.radius[1], 156);
    EXPECT_FLOAT_EQ(p.radius[2], 140);
    EXPECT_FLOAT_EQ(p.radius[3], 124);
    for (int b = 4; b <= 11; ++b) EXPECT_FLOAT_EQ(p.radius[b], 156) << b;
    // Ten degrees into a house of 30 gives theta 90 + 10 = 100.
    EXPECT_NEAR(p.theta[1], 100, 1e-3f);   // house 1 runs from 90 to 120
    EXPECT_EQ(p.house[1], 1);
}

// Each house fills a sector of 30 degrees on this wheel whatever its width in longitude. A body's
// theta is 90 + 30 * (house - 1) plus 30 times the share of the house it has passed.
TEST(WesternPlacement, UnequalHousesFillTheirSectorsInProportion) {
    PositionSet set;
    const float cusps[13] = {0, 100, 125, 150, 190, 220, 250, 280, 305, 330, 10, 40, 70};
    std::copy(cusps, cusps + 13, set.Cusp);
    // Bodies 8 to 11 only fill the array and are not checked.
    const float bodies[12] = {0, 100, 137.5f, 190, 70, 99.99f, 5, 355, 0, 0, 0, 0};
    std::copy(bodies, bodies + 12, set.BodyLongitude);
    WesternPlacement p = place_western_bodies(set.BodyLongitude, set.Cusp, 170);
    struct Case {
        int body, house;
        float theta;
        const char* why;
    };
    // House 9 runs across 0, from 330 to 10. The body at 5 is 35 of 40 degrees in, so it lies at
    // 90 + 240 + 30 * 35 / 40 = 356.25; for house 12 the sum passes 360 and comes back to 60.
    const std::vector<Case> cases = {
        {1, 1, 90, "on the Ascendant: start of house 1"},
        {2, 2, 135, "halfway through house 2 (125..150)"},
        {3, 4, 180, "on cusp 4: start of its sector"},
        {4, 12, 60, "on cusp 12: start of house 12"},
        {5, 12, 89.99f, "the very end of house 12"},
        {6, 9, 356.25f, "35 of 40 degrees into house 9 (330..10)"},
        {7, 9, 348.75f, "25 of 40 degrees into house 9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p.house[c.body], c.house) << c.why;
        EXPECT_NEAR(p.theta[c.body], c.theta, 0.01f) << c.why;
    }
}

TEST(WesternPlacement, EmptyHousesAndUnmatchedBodiesNeverDivideByZero) {
    // Cusps 2 and 3 coincide: house 2 has width 0 and takes nothing; a body
    // on that point belongs to house 3, which begins there.
    PositionSet set = equal_houses(0, kSpreadOut);
    // Both cusps are now at 30, and house 3 stretches from there to 90.
    set.Cusp[3] = set.Cusp[2];
    set.BodyLongitude[1] = set.Cusp[2];
    WesternPlacement p = place_western_bodies(set.BodyLongitude, set.Cusp, 170);
    EXPECT_EQ(p.house[1], 3);
    // The start of house 3 is 90 + 2 * 30 = 150.
    EXPECT_NEAR(p.theta[1], 150, 1e-3f);
    for (int b = 1; b <= 11; ++b) EXPECT_NE(p.house[b], 2) << b;

    // All cusps on one point: no house has width; every body goes to the
    // start of house 1.
    PositionSet collapsed = equal_houses(0, kSpreadOut);
    // With no width anywhere no house can claim a body, and a share worked out by division would
    // be 0 / 0 or infinite. House 1 at theta 90 is the fallback, and the radius must stay finite
    // even though all eleven share one angle.
    for (int h = 1; h <= 12; ++h) collapsed.Cusp[h] = 77;
    WesternPlacement q = place_western_bodies(collapsed.BodyLongitude, collapsed.Cusp, 170);
    for (int b = 1; b <= 11; ++b) {
        EXPECT_EQ(q.house[b], 1) << b;
        EXPECT_FLOAT_EQ(q.theta[b], 90) << b;
        EXPECT_TRUE(std::isfinite(q.radius[b])) << b;
    }
}

TEST(GlyphTexts, EachGlyphIsCentredOnItsAnchorAndFitsATableRow) {
    std::vector<std::pair<std::string, std::string>> glyphs;
    for (int b = 1; b <= 11; ++b) glyphs.push_back({"body " + std::to_string(b), stored_text(b)});
    for (int s = 1; s <= 12; ++s) glyphs.push_back({"sign " + std::to_string(s), stored_text_2(s)});
    // A shape is the list of pixel coordinates without colour, so two glyphs that differ in colour
    // alone count as the same.
    std::set<std::vector<std::pair<int, int>>> shapes;
    for (const auto& [name, text] : glyphs) {
        std::vector<Pixel> p = pen_pixels(text, 100, 100, 4);
        // An empty glyph ends the test here, because the bounds and front() below need at least
        // one pixel.
        ASSERT_FALSE(p.empty()) << name;
        // The limits start reversed, outside any glyph drawn near (100, 100), so the first pixel
        // sets all four.
        int x1 = 999, y1 = 999, x2 = -1, y2 = -1;
        std::vector<std::pair<int, int>> shape;
        for (const Pixel& q : p) {
            x1 = std::min(x1, q.x);
            x2 = std::max(x2, q.x);
            y1 = std::min(y1, q.y);
            y2 = std::max(y2, q.y);
            shape.push_back({q.x, q.y});
        }
        // Inside a 16-pixel row with its rules at +-8 from the anchor.
        EXPECT_GE(x1, 93) << name;
        // From 93 to 107 is 7 pixels either way, which keeps one pixel clear of the rules at 92
        // and 108.
        EXPECT_LE(x2, 107) << name;
        EXPECT_GE(y1, 93) << name;
        EXPECT_LE(y2, 107) << name;
        // Big enough to read: at least 9 pixels across one way or the other.
        EXPECT_GE(std::max(x2 - x1, y2 - y1), 9) << name;
        // The middle may be off by 1.5 pixels, which allows for glyphs of even width or height and
        // slight asymmetry.
        EXPECT_NEAR((x1 + x2) / 2.0, 100, 1.5) << name;
        EXPECT_NEAR((y1 + y2) / 2.0, 100, 1.5) << name;
        // One colour per glyph, never the wheel's blue or black.
        for (const Pixel& q : p) EXPECT_EQ(q.colour, p.front().colour) << name;
        EXPECT_NE(p.front().colour, kBlue) << name;
        // insert() reports false when the same list of pixels is already in the set.
        EXPECT_TRUE(shapes.insert(shape).second) << name << " looks like another glyph";
    }
}

}  // namespace
