// The chart wheels: the European wheel with one or two rings of bodies, the
// Western wheel of equal house sectors, and the glyph drawing they share.
#pragma once

#include <cstdint>
#include <string>

#include "engine/position_set.h"
#include "screen/text.h"  // draw_glyph_at, shared with the tables

// 1 while the last chart drawn was a two-ring comparison (read by the
// aspectarium); set by the chart commands before they call the wheel.
extern std::int16_t TwoRingFlag;

// Centre and rings of the European wheel.
constexpr int kWheelX = 400, kWheelY = 240;
constexpr int kOuterRim = 220, kZodiacInner = 180, kHub = 70;

struct WheelRadii {
    int inner_set;   // true positions of the inner set; end of the cusp lines
    int outer_set;   // true positions of the outer set (two rings only)
};
WheelRadii wheel_radii(bool two_rings);

// Pen rotation of a longitude: degrees counterclockwise from straight up,
// with the Ascendant due left.
float wheel_angle(float longitude, float ascendant);
struct WheelPoint {
    float x, y;
};
// The point at `radius` from (ox, oy) in direction theta (degrees as above).
WheelPoint wheel_point(float ox, float oy, float radius, float theta);

// Body 1..11 with its anchor at the pen position; scale is the pen S value
// (4, 6, 7). Sun and Moon are circles of radius 8 whatever the scale.
void draw_body_glyph(int body, float scale);
// Sun and Moon within 7 degrees of opposition.
bool is_full_moon(float sun_longitude, float moon_longitude);
// The filled white disc drawn instead of the Moon at full Moon.
void draw_full_moon_disc();

// Glyph angles pushed apart until every neighbouring pair in longitude order
// is more than 4 degrees apart (the pair across 0 degrees is not tested).
struct GlyphSpread {
    float longitude[12];   // 1..11 in ascending order, not wrapped into 0..360
    int body[12];          // the body of each entry
    int passes;
    bool settled;          // false when the pass limit stopped the spreading
};
constexpr int kMaxSpreadPasses = 1000;
GlyphSpread spread_glyph_angles(const float* longitudes);

// Integer pixel points on the inner-set circle: 1..11 the bodies' true
// positions, 12 the end of the Ascendant's cusp line, 13 the Midheaven's.
struct AspectAnchors {
    int x[14];
    int y[14];
};

// The European wheel. outer is null for one ring; the cusps and angles are
// those of `houses`. All are read after the chart-kind exchange, so callers
// pass the slots that then hold the sets.
void draw_chart_wheel(const float* inner, const float* outer, const PositionSet& houses);

// Where the Western wheel puts each body: its house (1..12), the pen angle
// in the house's 30-degree sector and the stacking radius.
struct WesternPlacement {
    int house[12];
    float theta[12];
    float radius[12];
};
WesternPlacement place_western_bodies(const float* longitudes, const float* cusps, float radius);
// The Western wheel of ActivePositions after the exchange; radius 170.
void draw_western_wheel(int radius);

// Commands 1 and 2.
void radix_chart_european();
void radix_chart_western();
