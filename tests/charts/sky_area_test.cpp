// What the alto-azimuth chart clears before it draws: (0, 0)-(639, 470),
// the top row of the status bar included, and nothing below.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "charts/alto_azimuth.h"
#include "support/chart_fixture.h"
#include "screen/screen.h"

namespace {

using namespace chart_test;

TEST(SkyArea, TheChartClearsRowsZeroTo470AndLeavesTheRest) {
    reset_state();
    ActivePositions = equal_houses(0, std::vector<float>(11, 180));
    ActivePositions.BodyLongitude[1] = 0;
    Obliquity = 23.44f;
    constexpr std::uint8_t kPattern = 8;  // a colour the chart never draws
    for (auto& row : plane.pixels)
        for (auto& p : row) p = kPattern;
    draw_alto_azimuth_chart();
    // Left of the sky and inside the outline: the rows of the area are black
    // unless something was drawn there, the row below it is as it was.
    for (int x = 1; x < 170; ++x) {
        EXPECT_EQ(plane.pixels[470][x], kBlack) << x;
        EXPECT_EQ(plane.pixels[471][x], kPattern) << x;
    }
    int pattern_left = 0;
    for (int y = 0; y <= 470; ++y)
        for (int x = 0; x < 640; ++x) pattern_left += plane.pixels[y][x] == kPattern;
    EXPECT_EQ(pattern_left, 0);
}

}  // namespace
