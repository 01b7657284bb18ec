// The alto-azimuth chart.
#include "charts/alto_azimuth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/chart_fixture.h"
#include "engine/position_set.h"
#include "engine/transforms.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "support/headless.h"
#include "tables/coordinates.h"

namespace {

using namespace chart_test;

// Screen pixel of a world point: the viewport (170, 1)-(639, 471) spans the
// world window -pi/2..pi/2 on both axes, y upwards.
int screen_x(float wx) {
    return 170 + static_cast<int>(std::lround((wx + 1.5707963705062866) * 469 / 3.1415927410125732));
}
int screen_y(float wy) {
    return 1 + static_cast<int>(std::lround((1.5707963705062866 - wy) * 470 / 3.1415927410125732));
}

TEST(SkyPoint, FacingSouthEastIsLeftAndTheZenithUp) {
    struct Case {
        float altitude, azimuth, x, y;
    };
    const std::vector<Case> cases = {
        {0, 90, -1, 0},     // due east on the horizon
        {0, 270, 1, 0},     // due west
        {0, 180, 0, 0},     // south
        {0, 0, 0, 0},       // north falls on the same point
        {90, 135, -0.70710677f, 1},
        {-90, 30, -0.5f, -1},
        {30, 90, -1, 0.5f},
    };
    for (const Case& c : cases) {
        SkyPoint p = sky_point(c.altitude, c.azimuth);
        EXPECT_NEAR(p.x, c.x, 1e-6) << c.altitude << " " << c.azimuth;
        EXPECT_NEAR(p.y, c.y, 1e-6) << c.altitude << " " << c.azimuth;
    }
}

class AltoAzimuth : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        // Sun at 0 (on the equator, alpha 0h); the others opposite it.
        ActivePositions = equal_houses(0, std::vector<float>(11, 180));
        ActivePositions.BodyLongitude[1] = 0;
        Obliquity = 23.44f;
    }
};

// World x -1 and +1 fall on pixels 170 + (pi/2 -+ 1) 469 / pi, that is 255
// and 554; the horizon on 1 + 470 / 2 = 236.
TEST_F(AltoAzimuth, SunOnTheHorizonDueEastOrWestSitsAtTheEndsOfTheHorizon) {
    struct Case {
        const char* where;
        float sidereal_hours;   // hour angle of the Sun: 18h rising, 6h setting
        int x, other;           // the Sun's pixel column, and the other end's
    };
    const int y = 236;
    for (const Case& c : std::vector<Case>{{"east", 18, 255, 554}, {"west", 6, 554, 255}}) {
        SetUp();
        SiderealTimeHours = c.sidereal_hours;
        draw_alto_azimuth_chart();
        EXPECT_EQ(plane.pixels[y][c.x], kYellow) << c.where << ": the Sun's centre dot";
        // The ring of radius 0.05 (7.5 pixels) is centred on that pixel.
        int left = 639, right = 0, top = 479, bottom = 0;
        for (int py = y - 12; py <= y + 12; ++py)
            for (int px = c.x - 12; px <= c.x + 12; ++px)
                if (plane.pixels[py][px] == kYellow) {
                    left = std::min(left, px);
                    right = std::max(right, px);
                    top = std::min(top, py);
                    bottom = std::max(bottom, py);
                }
        EXPECT_EQ(left + right, 2 * c.x) << c.where;
        EXPECT_EQ(top + bottom, 2 * y) << c.where;
        EXPECT_GE(right - left, 14) << c.where;
        EXPECT_EQ(count_colour(plane, c.other, y, 12, kYellow), 0)
            << c.where << ": nothing yellow on the other side of the sky";
    }
}

TEST_F(AltoAzimuth, MoonIsTheFullDiscWithinSevenDegreesOfOppositionOnly) {
    struct Case {
        float moon;
        bool disc;
    };
    const std::vector<Case> cases = {
        {173, false}, {173.1f, true}, {180, true}, {186.9f, true}, {187, false}, {90, false},
    };
    for (const Case& c : cases) {
        SetUp();
        SiderealTimeHours = 9;
        ActivePositions.BodyLongitude[2] = c.moon;
        for (int b = 3; b <= 11; ++b) ActivePositions.BodyLongitude[b] = 330;
        const float alpha = right_ascension_hours(c.moon, 0, Obliquity);
        const float delta = declination(c.moon, 0, Obliquity);
        HorizontalPosition h = horizontal_coordinates(alpha, delta, ActiveRecord.Latitude);
        SkyPoint p = sky_point(h.altitude, h.azimuth);
        draw_alto_azimuth_chart();
        const int x = screen_x(p.x), y = screen_y(p.y);
        const int white = count_colour(plane, x, y, 8, kWhite);
        if (c.disc) {
            EXPECT_GT(white, 150) << c.moon;
            EXPECT_EQ(plane.pixels[y][x], kWhite) << c.moon;
        } else {
            EXPECT_GT(white, 15) << c.moon;
            EXPECT_LT(white, 60) << c.moon;
            EXPECT_EQ(plane.pixels[y][x + 7], kBlack) << c.moon << ": the crescent's open side";
            EXPECT_EQ(plane.pixels[y][x - 7], kWhite) << c.moon;
        }
    }
}

TEST_F(AltoAzimuth, HeaderLabelsAxesAndTheAltitudeTableInTheUpperFrame) {
    SiderealTimeHours = 3;
    std::memset(plane.pixels, kMagenta, sizeof plane.pixels);
    draw_alto_azimuth_chart();
    const Plane chart = plane;
    // Upper frame: exactly the altitude and azimuth table; lower frame empty.
    clear_plane();
    SiderealTimeHours = 3;
    altitude_azimuth_screen(1, 50);
    for (int y = 50; y <= 258; ++y)
        for (int x = 3; x <= 156; ++x)
            ASSERT_EQ(chart.pixels[y][x], plane.pixels[y][x]) << x << "," << y;
    EXPECT_EQ(count_in_rect(chart, 3, 260, 156, 468, kBlack), 154 * 209);
    // The labels in the text grid.
    struct Label {
        const char* text;
        int row, column;
    };
    for (const Label& l : std::vector<Label>{{"E", 30, 23}, {"W", 30, 78}, {"Zenith", 2, 49}, {"Nadir", 58, 49}}) {
        clear_plane();
        print_at(l.text, l.row, l.column, kCyan);
        const int x1 = (l.column - 1) * 8, y1 = (l.row - 1) * 8;
        for (int y = y1; y < y1 + 8; ++y)
            for (int x = x1; x < x1 + 8 * static_cast<int>(std::strlen(l.text)); ++x)
                ASSERT_EQ(chart.pixels[y][x], plane.pixels[y][x]) << l.text << " " << x << "," << y;
    }
    // Dotted axes: a cyan dot every sin 7 degrees from the centre.
    const float step = 0.12186934f;
    for (int k : {1, 5, 11}) {   // 12 lies under the "W"
        EXPECT_EQ(chart.pixels[screen_y(0)][screen_x(k * step)], kCyan) << k;
        EXPECT_EQ(chart.pixels[screen_y(-k * step)][screen_x(0)], kCyan) << k;
    }
    EXPECT_EQ(chart.pixels[screen_y(0)][screen_x(0.5f * step)], kBlack);
    // The clear takes in row 470, the status bar's top row, and no more;
    // the header's frame is drawn.
    EXPECT_EQ(chart.pixels[470][100], kBlack);
    EXPECT_EQ(chart.pixels[471][100], kMagenta);
    EXPECT_EQ(chart.pixels[0][320], kGreen);
}

TEST_F(AltoAzimuth, DerivedChartIsDrawnFromItsSlotWhichComesBackUnchanged) {
    chart_kind = ChartKind::kTransit;
    TransitRecord.Year = 2005;
    TransitPositions = equal_houses(0, std::vector<float>(11, 90));
    const PositionSet radix = ActivePositions, transit = TransitPositions;
    draw_alto_azimuth_chart();
    EXPECT_EQ(0, std::memcmp(&radix, &ActivePositions, sizeof radix));
    EXPECT_EQ(0, std::memcmp(&transit, &TransitPositions, sizeof transit));
    EXPECT_EQ(chart_kind, ChartKind::kTransit);
    // The table's title names the kind.
    Plane title = plane;
    clear_plane();
    draw_font_text(10, 51, "Transit", kCyan, kBlack);
    for (int y = 51; y <= 64; ++y)
        for (int x = 10; x <= 70; ++x)
            ASSERT_EQ(plane.pixels[y][x] == kCyan, title.pixels[y][x] == kCyan) << x << "," << y;
}

TEST(AltoAzimuthCommand, ThreeDrawsTheSkyOfTheRadixChart) {
    RunOptions options;
    options.clock = {2000, 1, 1, 12, 0, 0};
    ScriptRun run = run_script("Esc\ntext \"3\"\nsnap sky\n", options);
    ASSERT_EQ(run.status, 0) << run.messages;
    const Plane& p = snap(run, "sky");
    // No wheel: the European rim at (620, 240) is gone; the horizon is dotted.
    EXPECT_NE(colour_at(p, 620, 240), kBlue);
    EXPECT_EQ(colour_at(p, screen_x(0), screen_y(0)), kCyan);
    // Noon in winter at Greenwich: the Sun low in the south, near x 0.
    EXPECT_GT(count_colour(p, screen_x(0), screen_y(0.27f), 10, kYellow), 20);
    EXPECT_TRUE(area_is(p, 1, 470, 300, 470, kBlack));
    EXPECT_TRUE(area_is(p, 1, 471, 300, 471, kBlue));
}

}  // namespace
