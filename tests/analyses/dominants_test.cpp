// Dominant planets and elements: the scoring rules over hand-made sets, the
// bar chart's scale and drawing, and the two commands on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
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

// The twenty-one rules written again from their table, one function per
// rule, with the rulers, exaltations and detriments listed by sign here
// rather than taken from the zodiac helpers.
namespace rules {

constexpr int kRuler[13] = {0, kMars, kVenus, kMercury, kMoon, kSun, kMercury,
                            kVenus, kPluto, kJupiter, kSaturn, kUranus, kNeptune};
constexpr int kExalted[13] = {0, kSun, kMoon, 0, kJupiter, 0, kMercury,
                              kSaturn, kUranus, 0, kMars, 0, kVenus};
constexpr int kDetriment[13] = {0, kVenus, kMars, kJupiter, kSaturn, kUranus, kNeptune,
                                kMars, kVenus, kMercury, kMoon, kSun, kMercury};

int sign(double l) { return static_cast<int>(l / 30) + 1; }
int ruler(double l) { return kRuler[sign(l)]; }

double distance(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

// The open house the body lies in, 0 exactly on a cusp.
int house(const PositionSet& s, int b) {
    for (int h = 1; h <= 12; ++h) {
        const double from = s.Cusp[h], to = s.Cusp[h == 12 ? 1 : h + 1];
        const double arc = std::fmod(s.BodyLongitude[b] - from + 720, 360.0);
        if (arc > 0 && arc < std::fmod(to - from + 720, 360.0)) return h;
    }
    return 0;
}

float points(int rule, const PositionSet& s, int b) {
    const float* lon = s.BodyLongitude;
    const float* cusp = s.Cusp;
    const double l = lon[b];
    const int h = house(s, b);
    auto d = [&](double to) { return distance(l, to); };
    auto near = [&](double to) { return std::nearbyint(d(to)) <= 7; };
    switch (rule) {
        case 1: return h == 12 || d(cusp[1]) <= 5 ? 12 : 0;
        case 2: return h == 9 || d(cusp[10]) <= 5 ? 10 : 0;
        case 3: return d(cusp[4]) <= 10 ? 6 : 0;
        case 4: return d(cusp[7]) <= 10 ? 6 : 0;
        case 5: return h == 10 && d(cusp[10]) > 5 ? 5 : 0;
        case 6: return h == 1 && d(cusp[1]) > 5 ? 5 : 0;
        case 7: return h == 3 && d(cusp[3]) > 5 ? 4 : 0;
        case 8: return h == 4 && d(cusp[4]) > 5 ? 4 : 0;
        case 9: return h == 7 && d(cusp[7]) > 5 ? 4 : 0;
        case 10: return h >= 1 && h < 7 ? 1 : 0;
        case 11: return b == ruler(l) || b == kExalted[sign(l)] ? 2 : 0;
        case 12: {
            const bool close =
                near(lon[kSun]) || near(lon[kMoon]) || near(cusp[1]) || near(cusp[10]);
            return close ? 3 : 0;
        }
        case 13: return b == ruler(cusp[1]) || b == ruler(cusp[10]) ? 3 : 0;
        case 14: {
            const int sun = ruler(lon[kSun]), moon = ruler(lon[kMoon]);
            return b == sun || b == moon || b == ruler(lon[sun]) || b == ruler(lon[moon]) ? 2 : 0;
        }
        case 15: {
            float p = 0;
            for (int j = 1; j <= 10; ++j) {
                const double k = std::nearbyint(d(lon[j]));
                if ((k >= 0 && k <= 8) || (k >= 55 && k <= 65) || (k >= 85 && k <= 95) ||
                    (k >= 115 && k <= 125) || (k >= 175 && k <= 185))
                    p += j == ruler(cusp[1]) ? 5 : 2;
            }
            return p;
        }
        case 16: return b == kMercury && l > 180 ? 2 : 0;
        case 17: return b == kMoon && l < 180 ? 2 : 0;
        case 18: return b == kMoon && sign(l) == 10 ? 2 : 0;
        case 19: return b == kJupiter && (sign(l) == 7 || sign(l) == 11) ? 2 : 0;
        case 20: return b == kDetriment[sign(l)] ? 1 : 0;
        case 21: {
            float p = 0;
            for (int j = 1; j <= 10; ++j) p += b == ruler(lon[j]) ? 1 : 0;
            return p;
        }
    }
    return 0;
}

float total(const PositionSet& s, int b) {
    float sum = 0;
    for (int rule = 1; rule <= 21; ++rule) sum += points(rule, s, b);
    return sum;
}

}  // namespace rules

// Equal houses from the given Ascendant, every body at 15 Leo (house 5 when
// the Ascendant is 0 Aries) but those moved.
PositionSet parked(float ascendant, const std::vector<std::pair<int, float>>& moved) {
    return with_changes(ascendant, std::vector<float>(11, 135.0f), moved);
}

struct RuleCase {
    const char* what;
    int rule;
    int body;
    bool holds;
    PositionSet set;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.rule << " " << c.what; }

class EachRule : public ::testing::TestWithParam<RuleCase> {};

// Each case makes its rule hold (or, at an edge, not hold) for its body; the
// body's total and every other body's must be the sum of the rules above.
TEST_P(EachRule, ScoresItsBody) {
    const RuleCase& c = GetParam();
    ASSERT_EQ(rules::points(c.rule, c.set, c.body) > 0, c.holds) << "the case misses its rule";
    const auto points = planet_points(c.set);
    EXPECT_EQ(points[static_cast<std::size_t>(c.body)], rules::total(c.set, c.body));
    for (int b = 1; b <= 10; ++b)
        EXPECT_EQ(points[static_cast<std::size_t>(b)], rules::total(c.set, b)) << "body " << b;
}

const RuleCase rule_cases[] = {
    {"Venus in the 12th far from the Ascendant", 1, kVenus, true, parked(0, {{kVenus, 331}})},
    {"Venus 4 deg into the first house", 1, kVenus, true, parked(0, {{kVenus, 4}})},
    {"Venus 5 deg into the first house", 1, kVenus, true, parked(0, {{kVenus, 5}})},
    {"Venus in the 9th far from the Midheaven", 2, kVenus, true, parked(0, {{kVenus, 245}})},
    {"Venus 5 deg past the Midheaven", 2, kVenus, true, parked(0, {{kVenus, 275}})},
    {"Saturn 5 deg past the Midheaven", 5, kSaturn, false, parked(0, {{kSaturn, 275}})},
    {"Saturn 5 deg past the Ascendant", 6, kSaturn, false, parked(0, {{kSaturn, 5}})},
    {"Venus 3 deg past the Midheaven", 2, kVenus, true, parked(0, {{kVenus, 273}})},
    {"Venus 10 deg past the lower heaven", 3, kVenus, true, parked(0, {{kVenus, 100}})},
    {"Venus 10.5 deg past the lower heaven", 3, kVenus, false, parked(0, {{kVenus, 100.5f}})},
    {"Mars 10 deg past the Descendant", 4, kMars, true, parked(0, {{kMars, 190}})},
    {"Saturn in the 10th far from the Midheaven", 5, kSaturn, true, parked(0, {{kSaturn, 280}})},
    {"Saturn in the first far from the Ascendant", 6, kSaturn, true, parked(0, {{kSaturn, 10}})},
    {"Uranus in the 3rd", 7, kUranus, true, parked(0, {{kUranus, 75}})},
    {"Neptune in the 4th", 8, kNeptune, true, parked(0, {{kNeptune, 110}})},
    {"Pluto in the 7th", 9, kPluto, true, parked(0, {{kPluto, 200}})},
    {"Pluto below the horizon", 10, kPluto, true, parked(0, {})},
    {"Pluto above the horizon", 10, kPluto, false, parked(0, {{kPluto, 215}})},
    {"Mars in its own sign", 11, kMars, true, parked(0, {{kMars, 10}})},
    {"Saturn exalted in Libra", 11, kSaturn, true, parked(0, {{kSaturn, 190}})},
    {"Jupiter 6 deg from the Sun", 12, kJupiter, true, parked(0, {{kSun, 100}, {kJupiter, 106}})},
    {"Jupiter 7 deg from the Sun", 12, kJupiter, true, parked(0, {{kSun, 100}, {kJupiter, 107}})},
    {"Jupiter 7 deg from the Moon", 12, kJupiter, true, parked(0, {{kMoon, 100}, {kJupiter, 93}})},
    {"Jupiter 8 deg from the Sun", 12, kJupiter, false, parked(0, {{kSun, 100}, {kJupiter, 108}})},
    {"Jupiter 6 deg from the Moon", 12, kJupiter, true, parked(0, {{kMoon, 100}, {kJupiter, 94}})},
    {"Jupiter 6.5 deg from the Midheaven", 12, kJupiter, true, parked(0, {{kJupiter, 263.5f}})},
    {"Jupiter 7.5 deg from the Midheaven", 12, kJupiter, false, parked(0, {{kJupiter, 262.5f}})},
    {"Venus rules the Ascendant in Taurus", 13, kVenus, true, parked(40, {{kVenus, 200}})},
    {"Saturn rules the Midheaven in Capricorn", 13, kSaturn, true, parked(0, {{kSaturn, 200}})},
    {"Venus rules the Moon in Taurus", 14, kVenus, true,
     parked(0, {{kMoon, 40}, {kVenus, 200}})},
    {"Neptune disposes of the Moon through Venus in Pisces", 14, kNeptune, true,
     parked(0, {{kMoon, 40}, {kVenus, 340}, {kNeptune, 200}})},
    {"the Moon disposes of the Sun through Mars in Cancer", 14, kMoon, true,
     parked(0, {{kSun, 10}, {kMars, 100}, {kMoon, 200}})},
    {"Venus trine to the Ascendant's ruler and eight more", 15, kVenus, true,
     parked(0, {{kVenus, 15}})},
    {"Venus square to Jupiter alone", 15, kVenus, true,
     parked(0, {{kVenus, 200}, {kJupiter, 290}})},
    {"Venus 8 deg from Jupiter", 15, kVenus, true, parked(0, {{kVenus, 200}, {kJupiter, 208}})},
    {"Venus 65 deg from Jupiter", 15, kVenus, true, parked(0, {{kVenus, 200}, {kJupiter, 265}})},
    {"Venus 185 deg from Jupiter", 15, kVenus, true, parked(0, {{kVenus, 200}, {kJupiter, 15}})},
    {"Mercury past 180 deg", 16, kMercury, true, parked(0, {{kMercury, 200}})},
    {"Mercury at 180 deg", 16, kMercury, false, parked(0, {{kMercury, 180}})},
    {"the Moon before 180 deg", 17, kMoon, true, parked(0, {{kMoon, 100}})},
    {"the Moon at 180 deg", 17, kMoon, false, parked(0, {{kMoon, 180}})},
    {"the Moon in Capricorn", 18, kMoon, true, parked(0, {{kMoon, 285}})},
    {"Jupiter in Libra", 19, kJupiter, true, parked(0, {{kJupiter, 190}})},
    {"Jupiter in Aquarius", 19, kJupiter, true, parked(0, {{kJupiter, 310}})},
    {"Jupiter in Capricorn", 19, kJupiter, false, parked(0, {{kJupiter, 285}})},
    {"Venus in detriment in Aries", 20, kVenus, true, parked(0, {{kVenus, 10}})},
    {"the Sun in detriment in Aquarius", 20, kSun, true, parked(0, {{kSun, 310}})},
    {"Venus rules the Moon in Taurus and Mars in Libra", 21, kVenus, true,
     parked(0, {{kMoon, 40}, {kMars, 200}})},
    {"the Sun rules every body in Leo", 21, kSun, true, parked(0, {})},
};
INSTANTIATE_TEST_SUITE_P(Rules, EachRule, ::testing::ValuesIn(rule_cases), CaseName{});

// Hand sums, so that the rule model above is checked as well. Asc 0 Aries,
// equal houses, every body at 15 Leo (house 5) but the Moon at 10 Capricorn
// (house 10, 10 deg past the Midheaven) and Mercury at 20 Libra (house 7).
TEST(DominantPlanets, HandSumsOfTheMoonMercuryAndSaturn) {
    const auto p = planet_points(parked(0, {{kMoon, 280}, {kMercury, 200}}));
    // 5 in the 10th away from the MC; 12 near itself 3; 15 only itself 2;
    // 18 in Capricorn 2; 20 in detriment 1.
    EXPECT_EQ(p[kMoon], 5 + 3 + 2 + 2 + 1);
    // 9 in the 7th, 20 deg from the Descendant, 4; 15 itself 2 and sextile
    // to the eight in Leo 8 * 2, Mars the Ascendant's ruler 3 more; 16 past
    // 180 deg 2.
    EXPECT_EQ(p[kMercury], 4 + 2 + 8 * 2 + 3 + 2);
    // 10 below the horizon 1; 12 on the Sun 3; 13 ruler of the MC 3; 14
    // ruler of the Moon's sign 2; 15 the eight in Leo 8 * 2 + 3 and Mercury
    // 2; 21 the Moon in Capricorn 1.
    EXPECT_EQ(p[kSaturn], 1 + 3 + 3 + 2 + 8 * 2 + 3 + 2 + 1);
}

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
    chart_kind = ChartKind::kSolarReturn;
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
