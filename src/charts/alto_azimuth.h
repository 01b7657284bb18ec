// The alto-azimuth chart: the bodies in the sky of the chart's place and
// moment, seen facing south (east left, west right, zenith up).
#pragma once

// pi/2 in single precision: the world window runs from -kHalfPi to kHalfPi
// on both axes.
constexpr float kHalfPi = 1.5707963705062866f;
// The chart region in screen pixels, corners inclusive.
constexpr int kSkyLeft = 170, kSkyTop = 1, kSkyRight = 639, kSkyBottom = 471;
// World radius of the Sun's and the Moon's discs.
constexpr float kSkyDiscRadius = 0.05f;

struct SkyPoint {
    float x, y;
};
// (-sin A, sin h): due east on the horizon is (-1, 0), due west (1, 0).
SkyPoint sky_point(float altitude, float azimuth);

// Draws the chart of the chart kind on screen (chart_kind set by the
// caller) with its altitude and azimuth table in the upper data frame.
void draw_alto_azimuth_chart();
// Command 3.
void radix_chart_alto_azimuth();
