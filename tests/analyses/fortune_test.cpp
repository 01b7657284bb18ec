// The fortune index over a hand-made chart in which nothing scores, changed
// one placement at a time.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/chart_kinds.h"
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

// A variation of the quiet chart and the single score it must give. When points is 0 the index has
// no effect, since only() then expects 0 everywhere.
struct FortuneCase {
    const char* what;
    std::vector<std::pair<int, float>> changes;
    int index;   // 0 the Ascendant, 1..10 the bodies
    int points;  // the only non-zero entry, or 0 for none at all
};

void PrintTo(const FortuneCase& c, std::ostream* os) { *os << c.what; }

class FortuneRules : public ::testing::TestWithParam<FortuneCase> {};

::testing::AssertionResult only(const FortunePoints& f, int index, int points) {
    // The first wrong entry ends the check and is named in the message. The total is compared
    // last, so it is reported only when all eleven entries are right.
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

// The null radix switches the transit rules off, leaving the chart's own signs, houses and aspects
// to score.
TEST_P(FortuneRules, OnlyTheChangedPlacementScores) {
    const FortuneCase& c = GetParam();
    const PositionSet chart = with_changes(100.0f, kQuiet, c.changes);
    EXPECT_TRUE(only(fortune_points(chart, nullptr), c.index, c.points));
}

// Each limit is tried from both sides: Venus at 12 and Jupiter at 17 are exactly 5 apart and
// score, while 17.01 does not. The rising Sun cases also move the Moon from 225 to 234, because a
// Sun at 102 would be 123 from the old place, inside the trine window, and add -7. The 14 extra
// points need the Sun in house 1 and at most 5 degrees past the Ascendant.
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

// Every entry of the point tables, written out here, and the index worked
// from them alone: each entry is placed in a chart of its own, and the
// whole chart's points must be those of the entries that hold there.
namespace tables {

// These numbers lie on either side of the bodies 1 to 11, so that one int can name a body or a
// cusp; longitude() tells them apart.
constexpr int kAsc = 0, kMc = 12;  // cusp 1 and cusp 10 as points
enum Kind { kSign, kHouse, kAspect, kTransitHouse, kTransitAspect };
// This array, kAspectName and the five columns of an aspect row share one order, which
// Entry::where indexes. Change them together.
constexpr int kAngle[5] = {0, 60, 90, 120, 180};
const char* const kAspectName[5] = {"conjunction", "sextile", "square", "trine", "opposition"};
const char* const kPointName[13] = {"Asc", "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter",
                                    "Saturn", "Uranus", "Neptune", "Pluto", "node", "MC"};

// For a plain aspect both points lie in the same chart. For a transit aspect a is a radix point
// and b a point of the transit chart, but for a transit house a is the transiting body, placed
// among the radix cusps. Sign and house entries leave b at 0, which is also kAsc, so b has a
// meaning for the aspect kinds alone.
struct Entry {
    Kind kind;
    int a;       // the point that scores
    int b;       // the other point of an aspect
    // Signs and houses count from 1, aspects from 0.
    int where;   // the sign, the house, or the aspect 0..4
    int points;
};

void PrintTo(const Entry& e, std::ostream* os) {
    const char* kinds[5] = {"sign", "house", "aspect", "transit house", "transit aspect"};
    *os << kinds[e.kind] << " " << kPointName[e.a];
    // Printing b for the other kinds would show their filler 0 as "Asc".
    if (e.kind == kAspect || e.kind == kTransitAspect)
        *os << " " << kPointName[e.b] << " " << kAspectName[e.where];
    else
        *os << " " << e.where;
}

// The list is built anew at each call: once to generate the tests and again whenever points()
// runs. Its entries are the expectation itself and take nothing from the code under test.
std::vector<Entry> all() {
    std::vector<Entry> out;
    auto signs = [&](int a, std::vector<std::pair<int, int>> list) {
        for (auto [sign, points] : list) out.push_back({kSign, a, 0, sign, points});
    };
    // Each pair is a sign number, Aries being 1, and its points: {5, 6} gives the Sun 6 points in
    // Leo.
    signs(kSun, {{5, 6}, {7, 4}, {8, -4}, {9, -4}, {10, -4}, {11, -4}});
    signs(kMoon, {{1, -4}, {3, -4}, {5, -4}, {4, -9}, {10, 4}});
    signs(kMercury, {{6, 1}, {9, 1}});
    signs(kVenus, {{2, 1}, {6, 2}, {12, -2}});
    signs(kMars, {{1, -4}, {3, -4}, {7, -4}, {2, -7}, {4, 7}, {5, 4}});
    signs(kAsc, {{1, -7}, {2, -4}, {3, -4}, {12, -4}, {11, -9}, {6, 9}, {8, 3}});
    auto houses = [&](Kind kind, int a, std::vector<std::pair<int, int>> list) {
        for (auto [house, points] : list) out.push_back({kind, a, 0, house, points});
    };
    houses(kHouse, kSun, {{1, 3}, {2, -4}, {5, -7}, {7, 6}, {8, -7}, {9, -7}, {11, 4}, {12, -4}});
    houses(kHouse, kMoon, {{3, 3}, {4, 4}, {7, -4}, {8, -4}, {9, -4}, {12, 4}});
    houses(kHouse, kMars, {{2, 3}, {3, -7}, {5, -4}, {8, -4}, {11, 9}, {12, -7}});
    houses(kHouse, kJupiter, {{3, -7}, {4, -4}, {6, -7}, {7, 4}, {12, 3}});
    houses(kHouse, kSaturn, {{2, -4}, {4, 6}, {6, -7}, {10, 4}});
    houses(kHouse, kUranus, {{1, 6}, {3, 3}, {8, -7}, {9, -4}, {11, -4}, {12, -4}});
    houses(kHouse, kNeptune, {{2, -4}, {4, -7}, {5, -7}, {8, 3}, {9, 6}});
    // These houses are counted from the radix cusps, so a transiting body can score here and
    // separately by its house in its own chart.
    houses(kTransitHouse, kSun, {{1, -2}, {7, -2}, {3, 5}});
    houses(kTransitHouse, kMars, {{5, 5}, {6, -5}, {7, 5}, {8, 5}, {11, -6}});
    houses(kTransitHouse, kJupiter, {{2, 9}, {4, 12}, {9, -11}, {11, -5}, {12, -5}});
    houses(kTransitHouse, kSaturn, {{2, 15}, {8, -7}, {9, -7}});
    // Zero columns are dropped, so each entry, and with it each generated test, stands for a score
    // that can be seen in the result.
    auto aspects = [&](Kind kind, int a, int b, std::array<int, 5> row) {
        for (int k = 0; k < 5; ++k)
            if (row[k] != 0) out.push_back({kind, a, b, k, row[k]});
    };
    // The first point takes all the points: a conjunction of Sun and Moon gives the Sun 9 and, by
    // this row, the Moon nothing.
    aspects(kAspect, kSun, kMoon, {9, 4, -7, -7, 0});
    aspects(kAspect, kSun, kMars, {14, 4, 4, 0, 0});
    aspects(kAspect, kSun, kJupiter, {0, -7, 0, 0, 0});
    aspects(kAspect, kSun, kSaturn, {0, -7, 0, 4, 0});
    aspects(kAspect, kSun, kUranus, {0, 4, -7, 0, 0});
    aspects(kAspect, kSun, kNeptune, {0, 0, 0, -7, 0});
    aspects(kAspect, kMoon, kNode, {24, 0, 0, 0, 0});
    aspects(kAspect, kMoon, kMars, {0, 6, 4, 0, 0});
    aspects(kAspect, kMoon, kSaturn, {0, -12, 0, 4, 0});
    aspects(kAspect, kMoon, kUranus, {0, -7, 0, 0, 0});
    aspects(kAspect, kMercury, kVenus, {0, -10, 0, 0, 0});
    aspects(kAspect, kMercury, kMc, {0, 0, 0, 0, 2});
    aspects(kAspect, kMercury, kMars, {0, 0, 2, 0, 0});
    aspects(kAspect, kMercury, kJupiter, {2, 0, 0, 0, 0});
    aspects(kAspect, kMercury, kNeptune, {0, 0, -2, 0, 0});
    aspects(kAspect, kVenus, kMoon, {0, 2, -2, 1, 0});
    aspects(kAspect, kVenus, kMars, {0, 1, 0, 0, 0});
    aspects(kAspect, kVenus, kJupiter, {3, 0, 2, 0, 2});
    aspects(kAspect, kVenus, kSaturn, {0, 0, 1, 0, 0});
    aspects(kAspect, kVenus, kUranus, {0, -2, 0, -3, 0});
    aspects(kAspect, kVenus, kNeptune, {0, 0, 0, -2, 0});
    aspects(kAspect, kMars, kJupiter, {0, -7, 0, 0, 9});
    aspects(kAspect, kMars, kSaturn, {9, 0, -12, 0, 0});
    aspects(kAspect, kMars, kUranus, {0, 0, 0, 6, 0});
    aspects(kAspect, kJupiter, kAsc, {0, 0, 0, 0, 9});
    // From here the first point is the radix one and the second belongs to the transit chart, so
    // the order matters: radix Saturn on the transit Sun gives Saturn 24, but the reverse has no
    // row.
    aspects(kTransitAspect, kJupiter, kSun, {0, 0, 0, 7, 0});
    aspects(kTransitAspect, kJupiter, kVenus, {0, -2, -1, 0, 0});
    aspects(kTransitAspect, kJupiter, kMoon, {0, 0, -8, 0, 0});
    aspects(kTransitAspect, kJupiter, kMars, {13, 13, 0, -12, 13});
    aspects(kTransitAspect, kJupiter, kJupiter, {0, -12, 0, 0, 0});
    aspects(kTransitAspect, kSaturn, kSun, {24, 7, 0, -16, 0});
    aspects(kTransitAspect, kSaturn, kVenus, {0, 0, -3, 0, 0});
    aspects(kTransitAspect, kSaturn, kMars, {0, -12, 0, 0, 0});
    aspects(kTransitAspect, kSaturn, kJupiter, {0, -8, -8, 0, 0});
    aspects(kTransitAspect, kUranus, kAsc, {0, -8, -8, 0, -9});
    aspects(kTransitAspect, kUranus, kSun, {0, -12, -8, 0, 0});
    aspects(kTransitAspect, kUranus, kVenus, {0, 0, -3, 0, 0});
    aspects(kTransitAspect, kUranus, kMars, {0, -12, 10, 0, 0});
    aspects(kTransitAspect, kUranus, kJupiter, {0, 0, 0, -12, 0});
    aspects(kTransitAspect, kUranus, kSaturn, {0, -8, -12, 7, 0});
    aspects(kTransitAspect, kNeptune, kSun, {0, 0, 22, 0, 0});
    aspects(kTransitAspect, kNeptune, kAsc, {0, -8, 0, 0, 0});
    aspects(kTransitAspect, kNeptune, kVenus, {2, 0, -6, 0, 0});
    aspects(kTransitAspect, kNeptune, kMoon, {0, -12, 0, -8, 0});
    aspects(kTransitAspect, kNeptune, kMars, {0, 0, 0, -12, 28});
    aspects(kTransitAspect, kNeptune, kJupiter, {0, -8, 0, 0, 0});
    return out;
}

// The two cusp points are read from the cusp array; any other number is used directly as a body
// index.
double longitude(const PositionSet& s, int p) {
    return p == kAsc ? s.Cusp[1] : p == kMc ? s.Cusp[10] : s.BodyLongitude[p];
}

// The shorter way round the circle, from 0 to 180: 350 and 10 differ by 340, which becomes 20.
double separation(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

// Both ends belong to the window, so a sextile holds from 55 to 65 inclusive. A separation is
// never negative, which leaves the conjunction with an upper limit alone.
bool in_window(double s, int aspect) {
    const double centre = kAngle[aspect];
    return aspect == 0 ? s <= 5 : s >= centre - 5 && s <= centre + 5;
}

// The open house among the cusps, 0 exactly on a cusp.
int house(double l, const PositionSet& cusps) {
    for (int h = 1; h <= 12; ++h) {
        const double from = cusps.Cusp[h], to = cusps.Cusp[h == 12 ? 1 : h + 1];
        // fmod keeps the sign of its dividend, so 720 is added first to make the arc positive.
        // With the Ascendant at 100, house 9 runs from 340 to 10: its width is -330 + 720 = 390,
        // reduced to 30, and a body at 350 has arc 10.
        const double arc = std::fmod(l - from + 720, 360.0);
        // Both comparisons are strict. A body on a cusp has arc 0 in the house it opens and the
        // full width in the house before, so no house takes it and the loop runs out.
        if (arc > 0 && arc < std::fmod(to - from + 720, 360.0)) return h;
    }
    return 0;
}

// Without a radix both transit kinds are false, and the null pointer is not followed.
bool holds(const Entry& e, const PositionSet& chart, const PositionSet* radix) {
    switch (e.kind) {
        // Division by 30 drops the fraction, so a sign includes its first degree: 150 gives 5 + 1
        // = 6. Unlike a house, it leaves no gap at the border.
        case kSign: return static_cast<int>(longitude(chart, e.a) / 30) + 1 == e.where;
        case kHouse: return house(chart.BodyLongitude[e.a], chart) == e.where;
        case kAspect:
            return in_window(separation(longitude(chart, e.a), longitude(chart, e.b)), e.where);
        case kTransitHouse: return radix && house(chart.BodyLongitude[e.a], *radix) == e.where;
        case kTransitAspect:
            // Here a is looked up in the radix and b in the transit chart, the other way round
            // from the transit house above, where a comes from the transit chart.
            return radix &&
                   in_window(separation(longitude(*radix, e.a), longitude(chart, e.b)), e.where);
    }
    return false;
}

// Adds up all entries that hold, since one placement can satisfy several. The table never has the
// node or the MC as the scoring point, which keeps the index within the eleven slots.
std::array<int, 11> points(const PositionSet& chart, const PositionSet* radix) {
    std::array<int, 11> p{};
    for (const Entry& e : all())
        if (holds(e, chart, radix)) p[static_cast<std::size_t>(e.a)] += e.points;
    const double sun = chart.BodyLongitude[kSun];
    // The bonus for a rising Sun is no table entry and is added by hand. The house test is needed
    // beside the distance: a Sun 3 degrees before the Ascendant is just as near but in house 12,
    // and one exactly on it is in no house.
    if (house(sun, chart) == 1 && separation(sun, chart.Cusp[1]) <= 5) p[kSun] += 14;
    return p;
}

// The added 720 keeps the result from 0 to below 360 for a slightly negative longitude as well.
double wrapped(double l) { return std::fmod(l + 720, 360.0); }

// The quiet chart (and for the transit entries the quiet radix) changed so
// that the entry holds.
std::pair<PositionSet, PositionSet> placed(const Entry& e) {
    PositionSet chart = equal_houses(100.0f, kQuiet);
    PositionSet radix = equal_houses(kRadixAscendant, kQuiet);
    // Moving the Ascendant means rebuilding all twelve cusps around it, so the bodies are copied
    // first and handed back unchanged. Any other point is a single write and leaves the houses
    // alone.
    auto put = [](PositionSet& s, int p, double l) {
        const std::vector<float> bodies(s.BodyLongitude + 1, s.BodyLongitude + 12);
        if (p == kAsc)
            s = equal_houses(static_cast<float>(l), bodies);
        else
            s.BodyLongitude[p] = static_cast<float>(wrapped(l));
    };
    switch (e.kind) {
        // The middle of the sign, 15 degrees from either border: sign 8 gives 225. The house cases
        // below do the same from the cusp, since equal houses are also 30 degrees wide.
        case kSign: put(chart, e.a, 30.0 * (e.where - 1) + 15); break;
        case kHouse: put(chart, e.a, chart.Cusp[e.where] + 15.0); break;
        // The body moves in the transit chart but its target comes from the radix cusps: with the
        // radix Ascendant at 140, house 2 opens at 170 and the body goes to 185.
        case kTransitHouse: put(chart, e.a, radix.Cusp[e.where] + 15.0); break;
        // The moved point lands on the exact angle, the centre of the window. Mercury opposite the
        // MC shows the cusp branch: cusp 10 is at 10, so Mercury goes to 190. A Sun and Moon trine
        // shows the other: the Sun stays at 20 and the Moon goes to 140.
        case kAspect:
            // Move the body of the pair; a cusp stays where it is.
            if (e.b == kAsc || e.b == kMc) put(chart, e.a, longitude(chart, e.b) + kAngle[e.where]);
            else put(chart, e.b, longitude(chart, e.a) + kAngle[e.where]);
            break;
        // Only the radix point moves, so the transit chart stays quiet. For radix Uranus opposite
        // the transit Ascendant at 100, Uranus goes to 280.
        case kTransitAspect: put(radix, e.a, longitude(chart, e.b) + kAngle[e.where]); break;
    }
    return {chart, radix};
}

}  // namespace tables

class EveryEntry : public ::testing::TestWithParam<tables::Entry> {};

// The expected points are worked out for the whole chart because a move may set off other entries.
// The Sun at 135, placed for its 6 points in Leo, also squares the Moon at 225 for -7 and stands
// in house 2 for -4, so index 1 must be -5.
TEST_P(EveryEntry, ScoresItsPointsInAChartOfItsOwn) {
    const tables::Entry& e = GetParam();
    const auto [chart, radix] = tables::placed(e);
    // A plain entry gets no radix, as the transit rules could otherwise add points that have
    // nothing to do with it.
    const bool transit = e.kind == tables::kTransitHouse || e.kind == tables::kTransitAspect;
    const PositionSet* natal = transit ? &radix : nullptr;
    // A misplaced chart could still agree with the expected points without ever using the entry,
    // so this stops the test before such an empty pass.
    ASSERT_TRUE(tables::holds(e, chart, natal)) << "the chart misses its entry";
    const auto expected = tables::points(chart, natal);
    const FortunePoints f = fortune_points(chart, natal);
    int total = 0;
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(f.points[i], expected[static_cast<std::size_t>(i)]) << "index " << i;
        total += expected[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(f.total, total);
}

// This makes one test of each non-zero table entry. all() runs during static initialisation, so it
// may rely only on constants and on what is defined above.
INSTANTIATE_TEST_SUITE_P(Tables, EveryEntry, ::testing::ValuesIn(tables::all()), CaseName{});

// The longitudes fall in Cancer, Virgo, Aries, Aquarius, Scorpio and, just short of the full
// circle, Pisces, which must not be rounded up into Aries: 359.99 gives -4, not -7.
TEST(FortuneIndex, AscendantSignScoresOnIndexZero) {
    // Only its sign gives the Ascendant points (Jupiter's opposition aside).
    const struct {
        float ascendant;
        int points;
    } cases[] = {{100, 0}, {160, 9}, {0, -7}, {320, -9}, {215, 3}, {359.99f, -4}};
    for (const auto& c : cases) {
        PositionSet chart = equal_houses(100.0f, kQuiet);
        // Only the first cusp moves and the rest stay as for 100. That may shift bodies between
        // houses 12 and 1, but the test reads index 0 alone. The cusp and the Ascendant field are
        // kept equal so that the chart does not contradict itself.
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

// Each score needs both charts. Radix Saturn at 20 meets the transit Sun at 20, and radix Neptune
// at 80 faces the transit Mars at 260. Transit Jupiter at 240 is in radix house 4, from 230 to
// 260, but in house 5 of its own chart, which earns nothing; that is why the second check can
// expect all zeros.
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

// The number is right-aligned in six characters after the equals sign, the minus standing next to
// its digits, so each text is seven characters wide and the columns line up.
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
    // Both kinds get the same positions, with radix Saturn on the Sun of the other chart. The 24
    // points may therefore appear in the first case only, in Saturn's row and in the total.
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
        // The position sets, chart_kind and the screen are shared globals, so each case resets
        // them before it fills in its own.
        reset_state();
        ActivePositions = with_changes(kRadixAscendant, kQuiet, {{kSaturn, 20.0f}});
        TransitPositions = equal_houses(100.0f, kQuiet);
        SolarReturnPositions = equal_houses(100.0f, kQuiet);
        chart_kind = chart_kind_named(c.kind);
        with_script("", [] { fortune_index(1, 260); });  // nothing waits for a key
        EXPECT_TRUE(shows_font_text(plane, 9, 261, c.heading)) << c.kind;
        // Saturn is body 7, at y 373; the total is row 12, at y 453.
        EXPECT_TRUE(shows_font_text(plane, 66, 260 + 8 + 16 * 7 - 7, c.saturn)) << c.kind;
        EXPECT_TRUE(shows_font_text(plane, 10, 260 + 8 + 16 * 12 - 7, "Tot")) << c.kind;
        EXPECT_TRUE(shows_font_text(plane, 66, 260 + 8 + 16 * 12 - 7, c.total)) << c.kind;
        // Saturn stands at 120 in the transit and solar return sets, so a set left exchanged after
        // drawing would show 120 here.
        EXPECT_EQ(ActivePositions.BodyLongitude[kSaturn], 20.0f) << "the sets are back";
    }
}

}  // namespace
