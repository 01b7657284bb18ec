// Signs, dignities, phases and the condition tests of a planet.
#include "engine/zodiac.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/position_set.h"

namespace {

// Checks tables of known answers for functions of a longitude or sign number, then the judgements
// that read a whole chart. The former need no setup; is_afflicted and planet_is_weak take their
// bodies and cusps from the global ActivePositions, which the ChartBodies fixture fills and
// afterwards restores. Signs, houses and bodies are numbered from 1, and 0 stands for none or for
// an unused slot.
TEST(Zodiac, SignsAndDegrees) {
    struct Case {
        float longitude;
        int sign;
        const char* name;
    };
    // A sign begins at its first degree: 29.99 is still sign 1, 30 is already sign 2. For 215.5,
    // seven whole signs have passed, which gives sign 8.
    const std::vector<Case> cases = {{0, 1, "Aries"},         {29.99f, 1, "Aries"},
                                     {30, 2, "Taurus"},       {215.5f, 8, "Scorpius"},
                                     {240, 9, "Sagittarius"}, {359.99f, 12, "Pisces"}};
    for (const Case& c : cases) {
        EXPECT_EQ(sign_of(c.longitude), c.sign) << c.longitude;
        EXPECT_EQ(sign_name(c.sign), c.name) << c.longitude;
    }
    // Numbers just outside 1 to 12 give an empty name.
    EXPECT_EQ(sign_name(0), "");
    EXPECT_EQ(sign_name(13), "");
    EXPECT_NEAR(degree_in_sign(45.75f), 15.75f, 1e-5f);
    EXPECT_NEAR(degree_in_sign(12.57f), 12.57f, 1e-5f);
    EXPECT_NEAR(degree_in_sign(359.99f), 29.99f, 1e-4f);
    EXPECT_NEAR(degree_in_sign(60), 0, 1e-6f);
    // Whole degrees that the division by 30 leaves a hair short.
    for (int d = 0; d < 360; ++d) {
        EXPECT_EQ(degree_in_sign(static_cast<float>(d)), static_cast<float>(d % 30)) << d;
    }
}

TEST(Zodiac, ElementsDecanatesNavamsasAndPhase) {
    // The four elements repeat in sign order, so sign 5 returns to element 1. Slot 0 only pads the
    // table.
    const int elements[13] = {0, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    for (int s = 1; s <= 12; ++s) EXPECT_EQ(element_of_sign(s), elements[s]) << s;
    struct Case {
        float longitude;
        int decanate, navamsa;
    };
    // Each 10 degrees within a sign moves the decanate on by four signs: 359.9 is the third part
    // of sign 12, so 12 + 8 wraps to 8. Navamsas are 3 1/3 degrees wide and run on round the
    // zodiac: 36.67 has passed eleven of them and falls in the twelfth. 36.67 and 3.34 lie just
    // beyond a boundary.
    const std::vector<Case> cases = {
        {0, 1, 1}, {15, 5, 5}, {25, 9, 8}, {36.67f, 2, 12}, {3.34f, 1, 2}, {359.9f, 8, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decanate_sign(c.longitude), c.decanate) << c.longitude;
        EXPECT_EQ(navamsa_sign(c.longitude), c.navamsa) << c.longitude;
    }
    // The position within a 40-degree cycle is scaled to 12: 130 leaves 10 after three cycles, and
    // 10 * 12 / 40 is 3.
    EXPECT_NEAR(forty_degree_phase(20), 6, 1e-5f);
    EXPECT_NEAR(forty_degree_phase(130), 3, 1e-5f);
}

TEST(Zodiac, DignitiesModernAndTraditional) {
    struct Row {
        int sign;
        int ruler, ruler_t, exalted, exalted_t, detriment, detriment_t;
    };
    // Columns ending in _t are the traditional scheme. The detriment is the ruler of the opposite
    // sign in the same scheme: sign 5 faces sign 11, hence 8 and 7. A 0 means that no body is
    // exalted there.
    const std::vector<Row> rows = {
        {1, 5, 5, 1, 1, 4, 4},  {4, 2, 2, 6, 6, 7, 7},  {5, 1, 1, 0, 0, 8, 7},
        {6, 3, 3, 3, 3, 9, 6},  {8, 10, 5, 8, 0, 4, 4}, {10, 7, 7, 5, 5, 2, 2},
        {11, 8, 7, 0, 0, 1, 1}, {12, 9, 6, 4, 4, 3, 3},
    };
    for (const Row& r : rows) {
        // Exaltation and detriment take a longitude, not a sign number; the middle of the sign
        // keeps clear of its boundaries.
        const float middle = (r.sign - 1) * 30.0f + 15.0f;
        EXPECT_EQ(ruler_of_sign(r.sign, false), r.ruler) << r.sign;
        EXPECT_EQ(ruler_of_sign(r.sign, true), r.ruler_t) << r.sign;
        EXPECT_EQ(exalted_in_sign(middle, false), r.exalted) << r.sign;
        EXPECT_EQ(exalted_in_sign(middle, true), r.exalted_t) << r.sign;
        EXPECT_EQ(detriment_in_sign(middle, false), r.detriment) << r.sign;
        EXPECT_EQ(detriment_in_sign(middle, true), r.detriment_t) << r.sign;
    }
    EXPECT_EQ(ruler_of_sign(0, false), 0);
    EXPECT_EQ(ruler_of_sign(13, true), 0);
    // Traditional rulers are the seven classical planets only.
    for (int s = 1; s <= 12; ++s) EXPECT_LE(ruler_of_sign(s, true), 7) << s;
}

TEST(Zodiac, MoonTrendAndIllumination) {
    EXPECT_EQ(moon_trend(100, 190), "Up");   // 90 degrees ahead of the Sun
    EXPECT_EQ(moon_trend(100, 10), "Down");  // 90 degrees behind
    EXPECT_EQ(moon_trend(350, 80), "Up");    // across 0 degrees
    // The arguments are the Sun's and the Moon's longitudes. The lit part follows (1 - cos of
    // their distance) / 2: full at 180 degrees, none at 0, half at 90.
    EXPECT_NEAR(illuminated_fraction(0, 180), 1, 1e-6f);
    EXPECT_NEAR(illuminated_fraction(40, 40), 0, 1e-6f);
    EXPECT_NEAR(illuminated_fraction(0, 90), 0.5f, 1e-6f);
}

class ChartBodies : public testing::Test {
protected:
    void SetUp() override { saved_ = ActivePositions; }
    void TearDown() override { ActivePositions = saved_; }
    // Bodies spread so that none is near another unless a case puts it there.
    void spread() {
        // Venus, body 4, stands at 100, the reference point for the affliction cases. Every body
        // is rewritten, so a call also undoes whatever an earlier case moved.
        const float places[12] = {0, 200, 330, 13, 100, 263, 136, 300, 160, 230, 185, 350};
        for (int i = 1; i <= 11; ++i) ActivePositions.BodyLongitude[i] = places[i];
        // Equal houses starting at 0 degrees make the house number equal to the sign number.
        for (int h = 1; h <= 12; ++h) ActivePositions.Cusp[h] = (h - 1) * 30.0f;
    }

private:
    PositionSet saved_{};
};

TEST_F(ChartBodies, Afflictions) {
    // Venus stands at 100 degrees.
    struct Case {
        const char* what;
        int other;
        float other_place;
        bool afflicted;
    };
    // The two Mars cases at 92 and 95 degrees bracket the orb of the square: 2 degrees off still
    // counts, 5 does not. The first case puts Venus where it already stands, so it tests the plain
    // spread.
    const std::vector<Case> cases = {
        {"nothing near", kVenus, 100, false},
        {"Jupiter 3 degrees away", kJupiter, 103, false},
        {"Mars 90 degrees away", kMars, 190, true},
        {"Mars 92 degrees away", kMars, 8, true},
        {"Mars 95 degrees away", kMars, 195, false},
        {"Mercury opposite", kMercury, 280, true},
        {"Saturn conjunct", kSaturn, 97, true},
        {"the node conjunct", kNode, 104, true},
        {"the Moon conjunct", kMoon, 96, false},
    };
    for (const Case& c : cases) {
        // Needed in every round; otherwise the body moved by the previous case would stay near
        // Venus.
        spread();
        ActivePositions.BodyLongitude[c.other] = c.other_place;
        EXPECT_EQ(is_afflicted(kVenus, 11), c.afflicted) << c.what;
    }
    // A later benign conjunction overrides an earlier malefic one.
    spread();
    ActivePositions.BodyLongitude[kSun] = 102;
    // Jupiter has a higher body number than the Sun, so it is met later and its conjunction
    // decides.
    ActivePositions.BodyLongitude[kJupiter] = 98;
    EXPECT_FALSE(is_afflicted(kVenus, 11));
    // Only bodies 1..n are looked at.
    spread();
    ActivePositions.BodyLongitude[kNode] = 101;
    EXPECT_TRUE(is_afflicted(kVenus, 11));
    EXPECT_FALSE(is_afflicted(kVenus, 10));
}

TEST_F(ChartBodies, Weakness) {
    spread();
    EXPECT_FALSE(planet_is_weak(kVenus, 10));    // 10 Cancer, house 4, unafflicted
    EXPECT_TRUE(planet_is_weak(kMercury, 10));   // 13 Aries: by its sign
    EXPECT_FALSE(planet_is_weak(kJupiter, 10));  // 16 Leo, house 5
    // In Pisces the detriment belongs to Mercury, so Jupiter's sign is not what makes it weak
    // here.
    ActivePositions.BodyLongitude[kJupiter] = 335;
    EXPECT_TRUE(planet_is_weak(kJupiter, 10));  // house 12
    EXPECT_TRUE(planet_is_weak(kSun, 10));      // the Sun always
}

TEST(Zodiac, SortWithCompanion) {
    float values[9] = {0, 5, 3, 9, 3, 1, 7, 3, 0};
    int companions[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const float original[9] = {0, 5, 3, 9, 3, 1, 7, 3, 0};
    sort_with_companion(values, companions, 8);
    for (int i = 1; i < 8; ++i) EXPECT_LE(values[i], values[i + 1]) << i;
    // Each companion starts as its value's index, so it leads back to the original entry and shows
    // that pairs moved together. The value 3 occurs three times; the order among equals is left
    // open.
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(values[i], original[companions[i]]) << i;
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(companions[0], 0);  // index 0 is not part of the table
}

}  // namespace
