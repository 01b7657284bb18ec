// The European wheel of houses that need not begin at the angles (Whole Sign,
// Equal): the Ascendant still lies due left and the axes mark the angles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/chart_fixture.h"
#include "charts/wheel.h"
#include "persons/options.h"

namespace {

using namespace chart_test;

int colour_at_point(float radius, float theta) {
    const WheelPoint p = wheel_point(kWheelX, kWheelY + 1, radius, theta);
    return plane.pixels[std::lround(p.y)][std::lround(p.x)];
}

// Whole Sign houses of an Ascendant at 15 Aries with the Midheaven at 15
// Capricorn; the bodies away from the axes and, with orb 0, in no aspect.
TEST(HouseSystemWheel, WholeSignAxesAtTheAnglesCuspsAtTheSigns) {
    reset_state();
    std::vector<float> bodies;
    for (int i = 0; i < 11; ++i) bodies.push_back(162 + 2.0f * static_cast<float>(i));
    PositionSet set = equal_houses(0, bodies);
    set.Ascendant = 15;
    set.Midheaven = 285;
    ActivePositions = set;
    RadixAspectsOrbit = 0;
    draw_chart_wheel(ActivePositions.BodyLongitude, nullptr, ActivePositions);

    // Inside the hub only the axes are drawn: the Ascendant's due left, the
    // Midheaven's straight up (285 is 90 degrees before 15).
    EXPECT_EQ(colour_at_point(40, 90), kWhite);
    EXPECT_EQ(colour_at_point(40, 270), kWhite);
    EXPECT_EQ(colour_at_point(40, 0), kWhite);
    EXPECT_EQ(colour_at_point(40, 180), kWhite);
    // Cusp 1 at 0 Aries, 15 degrees before the Ascendant: theta 75, a house
    // line from the hub out and no axis inside it.
    EXPECT_EQ(colour_at_point(100, 75), kBlue);
    EXPECT_NE(colour_at_point(40, 75), kWhite);
    // Cusp 10 at 0 Capricorn: theta 345.
    EXPECT_EQ(colour_at_point(100, 345), kBlue);
    // The sign boundary of the zodiac band continues cusp 1's line.
    EXPECT_EQ(colour_at_point(200, 75), kBlue);
}

}  // namespace
