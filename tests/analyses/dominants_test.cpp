// Dominant planets and elements: the scoring rules over hand-made sets, the
// bar chart's scale and drawing, and the two commands on screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "analyses/analyses_fixture.h"
#include "analyses/bar_chart.h"
#include "analyses/dominants.h"
#include "engine/exchange.h"
#include "persons/record.h"
#include "screen/format.h"
#include "support/case_names.h"

namespace {

using analyses_test::differing_pixels;
using analyses_test::with_changes;
using chart_test::equal_houses;
using chart_test::reset_state;
using chart_test::with_script;

// Equal houses from 0 Aries (Mars rules the Ascendant, Saturn the
// Midheaven at 0 Capricorn); every body but Venus parked at 15 Leo, where
// the Sun rules them all.
PositionSet parked_with_venus(float venus) {
    std::vector<float> bodies(11, 135.0f);
    return with_changes(0.0f, bodies, {{kVenus, venus}});
}

struct VenusCase {
    const char* what;
    float venus;
    float points;
};

void PrintTo(const VenusCase& c, std::ostream* os) { *os << c.what; }

class VenusPoints : public ::testing::TestWithParam<VenusCase> {};

TEST_P(VenusPoints, AddUpTheRulesThatHold) {
    EXPECT_EQ(planet_points(parked_with_venus(GetParam().venus))[kVenus], GetParam().points);
}

// Each sum names its rules: 1 angle or 12th, 2 Midheaven or 9th, 6 first
// house away from the Ascendant, 10 below the horizon, 11 exalted,
// 12 near the Ascendant, 15 aspects (2 for itself), 20 detriment.
const VenusCase venus_cases[] = {
    {"on the Ascendant, in no house", 0.0f, 12 + 3 + 2 + 1},
    {"3 deg into the first house", 3.0f, 12 + 1 + 3 + 2 + 1},
    {"8 deg into the first house", 8.0f, 5 + 1 + 2 + 1},
    {"7.5 deg rounds to 8: not near", 7.5f, 5 + 1 + 2 + 1},
    {"6.5 deg rounds to 6: near", 6.5f, 5 + 1 + 3 + 2 + 1},
    {"the 12th house far from the Ascendant", 331.0f, 12 + 2 + 2},
    {"the 9th house far from the Midheaven", 245.0f, 10 + 2},
    {"trine to the nine parked bodies, Mars among them", 15.0f, 5 + 1 + 2 + 9 * 2 + 3 + 1},
};
INSTANTIATE_TEST_SUITE_P(Rules, VenusPoints, ::testing::ValuesIn(venus_cases), CaseName{});

TEST(DominantPlanets, TheNodeTakesNoPartAndIndexZeroStaysZero) {
    PositionSet set = parked_with_venus(3.0f);
    const float venus = planet_points(set)[kVenus];
    set.BodyLongitude[kNode] = 3.0f;  // a conjunction, if the node counted
    const auto points = planet_points(set);
    EXPECT_EQ(points[kVenus], venus);
    EXPECT_EQ(points[0], 0.0f);
}

struct ElementCase {
    const char* what;
    PositionSet set;
    float fire, earth, air, water;
};

TEST(DominantElements, SignsOfTheAnglesBodiesAndRulers) {
    const ElementCase cases[] = {
        // Fire: Asc, Sun, Moon 3 each; five planets 2; three outer 1; the
        // rulers of the Asc (Mars) and MC (Saturn) both in Leo. Earth: MC.
        {"all in Leo, Asc Aries", parked_with_venus(3.0f), 24, 1, 0, 0},
        {"Venus in Pisces", parked_with_venus(340.0f), 22, 1, 0, 2},
        // Asc Cancer (ruler Moon in Taurus), MC Aries (ruler Mars in Sagittarius).
        {"spread over the signs",
         equal_houses(100.0f, {200, 40, 70, 130, 250, 300, 355, 10, 100, 160, 0}), 7, 5, 7, 6},
    };
    for (const ElementCase& c : cases) {
        const auto e = element_points(c.set);
        EXPECT_EQ(e[1], c.fire) << c.what;
        EXPECT_EQ(e[2], c.earth) << c.what;
        EXPECT_EQ(e[3], c.air) << c.what;
        EXPECT_EQ(e[4], c.water) << c.what;
        EXPECT_EQ(e[0], 0.0f) << c.what;
    }
}

TEST(BarChart, AxisMaximumFollowsTheLargestValue) {
    const struct {
        float largest, axis;
    } cases[] = {
        {7, 7}, {10.1f, 10}, {23, 30}, {95, 100}, {45, 50}, {41, 40}, {2.1f, 2}, {1, 1},
        // The rule gives 0 below 0.2; the chart keeps an axis of 1.
        {0.2f, 1}, {0.1f, 1}, {0, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(bar_chart_axis_maximum(c.largest), c.axis) << c.largest;
}

TEST(BarChart, BarUnitsOfPlanetsAndElements) {
    const BarLayout planets = bar_layout(10), elements = bar_layout(4);
    EXPECT_EQ((std::vector<int>{planets.unit, planets.gap, planets.depth, planets.front}),
              (std::vector<int>{25, 12, 8, 20}));
    EXPECT_EQ((std::vector<int>{elements.unit, elements.gap, elements.depth, elements.front}),
              (std::vector<int>{65, 32, 21, 52}));
}

TEST(BarChart, BarsRiseToTheirShareOfTheAxisAndTheWindowGoesAway) {
    reset_state();
    const std::string labels[5] = {"", "Fire", "Earth", "Air", "Water"};
    const float values[5] = {0, 7, 3.5f, 0, 1};
    int changed = -1;
    const auto snaps = with_script("snap open\nEnter\n", [&] {
        fill_box(0, 0, 639, 469, kGreen);
        const Plane before = plane;
        show_bar_chart("Test 's Radix  dominant elements ", 4, labels, values, 0);
        changed = differing_pixels(before, plane, 0, 0, 639, 479, true);
    });
    const Plane& open = snaps.at("open");
    // The first bar's front edge from the baseline 162 up 96 pixels (7 of 7).
    const int x = 100 + 32;
    for (int y = 66; y <= 162; ++y) EXPECT_EQ(open.pixels[y][x], kCyan) << y;
    EXPECT_EQ(open.pixels[62][x - 1], kBlack);
    // The second (3.5) is half as high: its front's top at 162 - 48.
    const int x2 = x + 52 + 21 + 32;
    EXPECT_EQ(open.pixels[162 - 48][x2], kCyan);
    EXPECT_EQ(open.pixels[162 - 60][x2], kBlack);
    EXPECT_TRUE(shows_font_text(open, x, 170, "Fire"));
    EXPECT_TRUE(shows_font_text(open, 48, 162, "0"));
    EXPECT_TRUE(shows_font_text(open, 48, 162 - 104, "7"));
    EXPECT_TRUE(shows_font_text(open, 48, 162 - 52, "3.5"));
    EXPECT_EQ(open.pixels[20][30], kBlue);   // the outline
    EXPECT_EQ(open.pixels[21][31], kBlack);  // the filled window
    EXPECT_EQ(changed, 0);
}

TEST(DominantPlanets, TableInTheLowerFrameOfTheChartKindOnScreen) {
    reset_state();
    set_text_field(SolarReturnRecord.Name, "Ann");
    ActivePositions = parked_with_venus(3.0f);
    SolarReturnPositions = parked_with_venus(245.0f);
    chart_kind = "Solar Return";
    int changed_outside = -1;
    const auto snaps = with_script("snap chart\nEnter\n", [&] {
        fill_box(0, 0, 639, 469, kMagenta);
        const Plane before = plane;
        dominant_planets(1, 260);
        changed_outside = differing_pixels(before, plane, 3, 260, 156, 468, false);
    });
    const Plane& p = snaps.at("chart");
    EXPECT_TRUE(shows_font_text(p, 9, 261, "Solar Return"));
    EXPECT_TRUE(shows_font_text(p, 9, 277, "Dominant planet"));
    EXPECT_TRUE(shows_font_text(p, 105, 293, "points"));
    // Venus (row 7) of the return chart: 12 points, its bar 12 pixels long.
    const int c = 260 + 8 + 16 * 6;
    EXPECT_TRUE(shows_font_text(p, 121, c - 7, " 12"));
    EXPECT_EQ(p.pixels[c][33 + 12], kGreen);
    EXPECT_EQ(p.pixels[c][33 + 13], kBlack);
    const std::string title = "Ann 's Solar Return dominant planets";
    EXPECT_TRUE(shows_font_text(p, 4 * (70 - static_cast<int>(title.size())), 32, title));
    // Afterwards the window is gone, the table stays, the sets are back.
    EXPECT_EQ(changed_outside, 0);
    EXPECT_EQ(ActivePositions.BodyLongitude[kVenus], 3.0f);
    EXPECT_EQ(SolarReturnPositions.BodyLongitude[kVenus], 245.0f);
}

TEST(DominantElements, TableNamesEachElementWithItsPoints) {
    reset_state();
    ActivePositions = parked_with_venus(3.0f);
    const auto snaps = with_script("snap chart\nEnter\n", [] { dominant_elements(1, 260); });
    const Plane& p = snaps.at("chart");
    EXPECT_TRUE(shows_font_text(p, 9, 277, "Dominant element"));
    const int fire = 260 + 8 + 16 * 3, earth = fire + 16;
    EXPECT_TRUE(shows_font_text(p, 9, fire - 7, "Fire"));
    EXPECT_TRUE(shows_font_text(p, 113, fire - 7, " 24"));
    EXPECT_TRUE(shows_font_text(p, 113, earth - 7, "  1"));
    EXPECT_EQ(p.pixels[fire][53 + 24], kYellow);
    EXPECT_EQ(p.pixels[fire][53 + 25], kBlack);
}

}  // namespace
