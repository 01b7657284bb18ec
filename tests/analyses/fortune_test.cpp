// The fortune index over a hand-made chart in which nothing scores, changed
// one placement at a time.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "analyses/analyses_fixture.h"
#include "analyses/fortune.h"
#include "engine/exchange.h"
#include "support/case_names.h"

namespace {

using analyses_test::with_changes;
using chart_test::equal_houses;
using chart_test::reset_state;
using chart_test::with_script;

// Ascendant 10 Cancer, equal houses: every body in a house and sign that
// earns nothing, and no pair of the tables within an aspect window.
const std::vector<float> kQuiet = {20, 225, 80, 12, 260, 330, 120, 300, 50, 200, 0};
// The radix cusps of the transit cases: Ascendant 20 Leo, where the quiet
// bodies earn no transit house points either.
constexpr float kRadixAscendant = 140.0f;

struct FortuneCase {
    const char* what;
    std::vector<std::pair<int, float>> changes;
    int index;   // 0 the Ascendant, 1..10 the bodies
    int points;  // the only non-zero entry, or 0 for none at all
};

void PrintTo(const FortuneCase& c, std::ostream* os) { *os << c.what; }

class FortuneRules : public ::testing::TestWithParam<FortuneCase> {};

::testing::AssertionResult only(const FortunePoints& f, int index, int points) {
    int total = 0;
    for (int i = 0; i <= 10; ++i) {
        total += f.points[i];
        const int expected = i == index ? points : 0;
        if (f.points[i] != expected)
            return ::testing::AssertionFailure() << "index " << i << " has " << f.points[i]
                                                 << ", expected " << expected;
    }
    if (f.total != total) return ::testing::AssertionFailure() << "total " << f.total;
    return ::testing::AssertionSuccess();
}

TEST_P(FortuneRules, OnlyTheChangedPlacementScores) {
    const FortuneCase& c = GetParam();
    const PositionSet chart = with_changes(100.0f, kQuiet, c.changes);
    EXPECT_TRUE(only(fortune_points(chart, nullptr), c.index, c.points));
}

const FortuneCase fortune_cases[] = {
    {"the quiet chart", {}, 0, 0},
    {"conjunction at exactly 5 deg", {{kJupiter, 17.0f}}, kVenus, 3},
    {"5.01 deg is no conjunction", {{kJupiter, 17.01f}}, 0, 0},
    {"sextile at exactly 55 deg", {{kMars, 280.0f}}, kMoon, 6},
    {"54.99 deg is no sextile", {{kMars, 279.99f}}, 0, 0},
    {"square at exactly 95 deg", {{kMars, 215.0f}}, kMars, -12},
    {"95.01 deg is no square", {{kMars, 215.01f}}, 0, 0},
    {"trine at exactly 125 deg", {{kVenus, 100.0f}}, kVenus, 1},
    {"125.01 deg is no trine", {{kVenus, 99.99f}}, 0, 0},
    {"Moon on the node", {{kNode, 230.0f}}, kMoon, 24},
    {"Sun rising 2 deg into the first house", {{kSun, 102.0f}, {kMoon, 234.0f}}, kSun, 3 + 14},
    {"Sun rising exactly 5 deg in", {{kSun, 105.0f}, {kMoon, 234.0f}}, kSun, 3 + 14},
    {"Sun 5.01 deg in: the house only", {{kSun, 105.01f}, {kMoon, 234.0f}}, kSun, 3},
    {"Sun exactly on the Ascendant: no house", {{kSun, 100.0f}, {kMoon, 234.0f}}, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Rules, FortuneRules, ::testing::ValuesIn(fortune_cases), CaseName{});

TEST(FortuneIndex, AscendantSignScoresOnIndexZero) {
    // Only its sign gives the Ascendant points (Jupiter's opposition aside).
    const struct {
        float ascendant;
        int points;
    } cases[] = {{100, 0}, {160, 9}, {0, -7}, {320, -9}, {215, 3}, {359.99f, -4}};
    for (const auto& c : cases) {
        PositionSet chart = equal_houses(100.0f, kQuiet);
        chart.Cusp[1] = c.ascendant;
        chart.Ascendant = c.ascendant;
        EXPECT_EQ(fortune_points(chart, nullptr).points[0], c.points) << c.ascendant;
    }
}

struct TransitCase {
    const char* what;
    std::vector<std::pair<int, float>> radix_changes, transit_changes;
    int index, points;
};

TEST(FortuneIndex, TransitRulesRelateTheTransitToTheRadix) {
    const TransitCase cases[] = {
        {"quiet against quiet", {}, {}, 0, 0},
        {"radix Saturn on the transit Sun", {{kSaturn, 20.0f}}, {}, kSaturn, 24},
        {"radix Neptune opposite the transit Mars", {{kNeptune, 80.0f}}, {}, kNeptune, 28},
        {"transit Jupiter in the radix fourth house", {}, {{kJupiter, 240.0f}}, kJupiter, 12},
    };
    for (const TransitCase& c : cases) {
        const PositionSet radix = with_changes(kRadixAscendant, kQuiet, c.radix_changes);
        const PositionSet transit = with_changes(100.0f, kQuiet, c.transit_changes);
        EXPECT_TRUE(only(fortune_points(transit, &radix), c.index, c.points)) << c.what;
        // Without the radix (any kind but a transit) the same chart is quiet.
        EXPECT_TRUE(only(fortune_points(transit, nullptr), 0, 0)) << c.what;
    }
}

TEST(FortuneIndex, ValueTextPutsTheEqualsSignLeftAndKeepsTheMinus) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "=     0"}, {17, "=    17"}, {-12, "=   -12"}, {-123, "=  -123"},
                 {12345, "= 12345"}};
    for (const auto& c : cases) EXPECT_EQ(fortune_value_text(c.value), c.text) << c.value;
}

// The screen: the transit rules count only while a transit is the chart kind.
TEST(FortuneIndex, TableOfTheChartKindWithTransitRulesOnlyForATransit) {
    const struct {
        const char* kind;
        const char* heading;
        const char* saturn;
        const char* total;
    } cases[] = {
        {"Transit", "Transit Fortune", "=    24", "=    24"},
        {"Solar Return", "Solar Ret Fortune", "=     0", "=     0"},
    };
    for (const auto& c : cases) {
        reset_state();
        ActivePositions = with_changes(kRadixAscendant, kQuiet, {{kSaturn, 20.0f}});
        TransitPositions = equal_houses(100.0f, kQuiet);
        SolarReturnPositions = equal_houses(100.0f, kQuiet);
        chart_kind = c.kind;
        with_script("", [] { fortune_index(1, 260); });  // nothing waits for a key
        EXPECT_TRUE(shows_font_text(plane, 9, 261, c.heading)) << c.kind;
        EXPECT_TRUE(shows_font_text(plane, 66, 260 + 8 + 16 * 7 - 7, c.saturn)) << c.kind;
        EXPECT_TRUE(shows_font_text(plane, 10, 260 + 8 + 16 * 12 - 7, "Tot")) << c.kind;
        EXPECT_TRUE(shows_font_text(plane, 66, 260 + 8 + 16 * 12 - 7, c.total)) << c.kind;
        EXPECT_EQ(ActivePositions.BodyLongitude[kSaturn], 20.0f) << "the sets are back";
    }
}

}  // namespace
