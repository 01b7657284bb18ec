// The European and Western chart wheels.
#include "charts/wheel.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "charts/aspects.h"
#include "engine/angles.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "engine/zodiac.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "tables/ephemeris.h"
#include "tables/header.h"

// Set to 1 by the derived charts that show the natal bodies as a second ring, and read by the
// aspectarium to choose between one set and two. Drawing a radix wheel leaves it unchanged.
std::int16_t TwoRingFlag = 0;

namespace {

constexpr int kWesternX = 385, kWesternY = 240;

int pixel(float v) { return static_cast<int>(std::lround(v)); }

// A radial stroke from r1 to r2 in direction theta.
void radial_line(float ox, float oy, float r1, float r2, float theta, int colour) {
    WheelPoint a = wheel_point(ox, oy, r1, theta);
    WheelPoint b = wheel_point(ox, oy, r2, theta);
    draw_line(pixel(a.x), pixel(a.y), pixel(b.x), pixel(b.y), colour);
}

void move_pen(WheelPoint p) {
    pen.x = p.x;
    pen.y = p.y;
}

// Draws at the pen and leaves the scale at 4. The pen's position is not put back as
// draw_body_glyph does, so callers place the pen before each sign.
void draw_sign_glyph(int sign, float scale) {
    pen.angle = 0;
    pen.scale = scale;
    draw_pen_string(stored_text_2(sign));
    pen.scale = 4;
}

// A body of a set, or the full-Moon disc for its Moon.
void draw_set_body(int body, float scale, const float* longitudes) {
    if (body == kMoon && is_full_moon(longitudes[kSun], longitudes[kMoon])) {
        draw_full_moon_disc();
    } else {
        draw_body_glyph(body, scale);
    }
}

// Glyphs at glyph_radius with pointers from pointer_radius to the true
// position on ring_radius; the true positions are stored when anchors is given.
void draw_ring_bodies(const float* longitudes, float ascendant, float ring_radius,
                      float glyph_radius, float pointer_radius, AspectAnchors* anchors) {
    // The spread comes back in order of longitude, not of body number, so body[k] has to be used
    // to find the true position in the original array.
    GlyphSpread spread = spread_glyph_angles(longitudes);
    for (int k = 1; k <= 11; ++k) {
        int body = spread.body[k];
        float glyph_theta = wheel_angle(spread.longitude[k], ascendant);
        move_pen(wheel_point(kWheelX, kWheelY, glyph_radius, glyph_theta));
        draw_set_body(body, 6, longitudes);
        WheelPoint truth = wheel_point(kWheelX, kWheelY, ring_radius,
                                       wheel_angle(longitudes[body], ascendant));
        // The same whole pixels serve as pointer tip and as anchor, so an aspect line ends exactly
        // where the pointer does.
        int tx = static_cast<int>(truth.x), ty = static_cast<int>(truth.y);
        if (anchors) {
            anchors->x[body] = tx;
            anchors->y[body] = ty;
        }
        WheelPoint start = wheel_point(kWheelX, kWheelY, pointer_radius, glyph_theta);
        // The pointer takes the colour the glyph left in the pen, yellow for the Sun and white for
        // the Moon, so it has to follow the glyph.
        draw_line(pixel(start.x), pixel(start.y), tx, ty, pen.colour);
    }
}

// w counts degrees from the start of the Ascendant's sign. With the Ascendant at 100 the offset is
// 10, and w = 30 gives theta 110, the place of longitude 120, where a sign ends.
void draw_zodiac_band(float ox, float oy, int ascendant_degree) {
    // The second remainder keeps the offset within 0 to 29 even for a negative degree.
    int offset = ((ascendant_degree % 30) + 30) % 30;
    for (int w = 1; w <= 360; ++w) {
        if (w % 10 != 0) continue;
        float theta = static_cast<float>(((w - offset + 90) % 360 + 360) % 360);
        radial_line(ox, oy, kZodiacInner, kZodiacInner + 4, theta, kBlue);
        if (w % 30 != 0) continue;
        radial_line(ox, oy, kZodiacInner, kOuterRim, theta, kBlue);
        // This is the sign that ends at theta, which is why its glyph goes 15 degrees back. With
        // the Ascendant at 100 and w = 30, 130 / 30 gives sign 4, drawn in the middle of 90 to
        // 120.
        int sign = (ascendant_degree + w) / 30;
        while (sign > 12) sign -= 12;
        float middle = theta - 15;
        if (middle < 0) middle += 360;
        move_pen(wheel_point(ox, oy, 200, middle));
        draw_sign_glyph(sign, 7);
    }
}

// Draws the twelve cusp lines from the hub, and over the first, fourth, seventh and tenth the
// white axes with their labels. It also fills anchors 12 and 13, which the aspect lines to the
// Ascendant and Midheaven need.
void draw_houses(float ox, float oy, const PositionSet& houses, int inner_radius,
                 AspectAnchors& anchors) {
    static const char* const labels[13] = {"", "I", "", "", "IV", "", "", "VII",
                                           "", "", "X", "", ""};
    const float* cusps = houses.Cusp;
    // Equal and Whole Sign houses need not begin at the angles: the axes and
    // their labels then go to the Ascendant and Midheaven themselves.
    const bool angles_on_cusps = houses.Ascendant == cusps[1] && houses.Midheaven == cusps[10];
    const float ascendant = houses.Ascendant;
    const float angle_longitude[13] = {0, ascendant,       0, 0, houses.Midheaven + 180, 0,
                                       0, ascendant + 180, 0, 0, houses.Midheaven,       0,
                                       0};
    float theta = angles_on_cusps ? 90 : wheel_angle(cusps[1], ascendant);
    for (int h = 1; h <= 12; ++h) {
        // The angle advances by the width of the house just passed. The modulo covers the step
        // over 0 Aries: from cusp 350 to cusp 20 the difference is -330, which counts as 30.
        if (h > 1) theta = float_modulo(theta + cusps[h] - cusps[h - 1], 360);
        radial_line(ox, oy, kHub, static_cast<float>(inner_radius), theta, kBlue);
        if (h % 3 != 1) continue;
        // The cusp line keeps theta in either case; the axis, its rim mark and its label move away
        // from it when the angles are not on the cusps.
        const float axis = angles_on_cusps ? theta : wheel_angle(angle_longitude[h], ascendant);
        if (h == 1 || h == 10) {
            WheelPoint end = wheel_point(ox, oy, static_cast<float>(inner_radius), axis);
            int slot = h == 1 ? 12 : 13;
            anchors.x[slot] = static_cast<int>(end.x);
            anchors.y[slot] = static_cast<int>(end.y);
        }
        radial_line(ox, oy, 0, static_cast<float>(inner_radius), axis, kWhite);
        radial_line(ox, oy, kOuterRim, kOuterRim + 7, axis, kWhite);
        // The label goes into the text cell of the pixel the point lands on.
        WheelPoint at = wheel_point(ox, oy, 80, float_modulo(axis + 6, 360));
        print_at(labels[h], pixel(at.y) / 8 + 1, pixel(at.x) / 8 + 1, kCyan);
    }
}

}  // namespace

// A single set stands on the 145 ring. With two sets the inner one moves in to 110 and the second
// takes 145.
WheelRadii wheel_radii(bool two_rings) {
    return two_rings ? WheelRadii{110, 145} : WheelRadii{145, 110};
}

// The Ascendant comes out at 90 and longitudes increase from there: with the Ascendant at 100,
// longitude 130 gives 120. Values outside one turn are wrapped, so spread longitudes may be passed
// as they are.
float wheel_angle(float longitude, float ascendant) {
    return float_modulo(longitude - ascendant + 90, 360);
}

// Angle 0 is straight up, 90 left and 180 down, since y grows downwards on the screen; increasing
// angles run counterclockwise.
WheelPoint wheel_point(float ox, float oy, float radius, float theta) {
    float radians = degrees_to_radians(theta);
    return {ox - radius * std::sin(radians), oy - radius * std::cos(radians)};
}

// Draws at the pen and puts its position back, since a pen string can move it. The colour is
// deliberately part of the result: ring pointers use it. The scale affects neither the Sun nor the
// Moon, which have a fixed radius of 8.
void draw_body_glyph(int body, float scale) {
    float x = pen.x, y = pen.y;
    if (body == kSun) {
        draw_circle(x, y, 8, kYellow);
        draw_circle(x, y, 0.1f, kYellow);
        pen.colour = kYellow;
    } else if (body == kMoon) {
        draw_circle(x, y, 8, kWhite, 1.57f, 4.71f);
        draw_circle(x + 2, y, 8, kWhite, 1.57f, 4.71f, 1.5f);
        pen.colour = kWhite;
    } else {
        pen.angle = 0;
        pen.scale = scale;
        draw_pen_string(stored_text(body));
    }
    pen.scale = 4;
    pen.x = x;
    pen.y = y;
}

bool is_full_moon(float sun_longitude, float moon_longitude) {
    // The limit is strict: separations above 173 degrees count as full, 173 itself does not.
    return std::fabs(angular_distance(sun_longitude, moon_longitude) - 180) < 7;
}

void draw_full_moon_disc() {
    float x = pen.x, y = pen.y;
    draw_circle(x, y, 8, kWhite);
    flood_fill(pixel(x), pixel(y), kWhite, kWhite);
    pen.colour = kWhite;
}

// Moves glyphs that would overlap apart and returns the new longitudes in sorted order with their
// body numbers. The input array is not changed. Results can drop below 0 or pass 360.
GlyphSpread spread_glyph_angles(const float* longitudes) {
    GlyphSpread s{};
    for (int i = 1; i <= 11; ++i) {
        s.longitude[i] = longitudes[i];
        s.body[i] = i;
    }
    // A set can push forever (a pair whose raw difference passes 360, or
    // values so large that adding 4 changes nothing): the passes are capped.
    while (s.passes < kMaxSpreadPasses) {
        // Sorted again on each pass, because the pushes can change the order and the comparison
        // below looks at neighbours.
        sort_with_companion(s.longitude, s.body, 11);
        ++s.passes;
        bool changed = false;
        // The sweep works on values it has just changed. For 10, 11 and 12 the first pair becomes
        // 6 and 15, then 15 and 12 become 11 and 16; the next pass finds gaps of 5 and settles.
        for (int i = 1; i <= 10; ++i) {
            if (angular_distance(s.longitude[i + 1], s.longitude[i]) <= 4) {
                s.longitude[i + 1] += 4;
                s.longitude[i] -= 4;
                changed = true;
            }
        }
        if (!changed) {
            s.settled = true;
            break;
        }
    }
    return s;
}

// inner, outer and houses refer to shared sets and are read after the exchange has swapped their
// contents. A caller therefore passes the slot that will hold the wanted chart during the
// exchange, not the one holding it at the call. A null outer gives a single ring.
void draw_chart_wheel(const float* inner, const float* outer, const PositionSet& houses) {
    clear_chart_area();
    draw_box(0, 0, 639, 480, kGreen);
    bool two_rings = outer != nullptr;
    WheelRadii radii = wheel_radii(two_rings);
    ChartKindExchange exchange;
    chart_header();

    for (int r : {kOuterRim, kZodiacInner, radii.inner_set, kHub})
        draw_circle(kWheelX, kWheelY, static_cast<float>(r), kBlue);
    if (two_rings) draw_circle(kWheelX, kWheelY, 145, kBlue);

    // The zodiac band and the houses hang one pixel below the circles' centre.
    const float ring_x = kWheelX, ring_y = kWheelY + 1;
    // The Ascendant due left, in every house system.
    const float ascendant = houses.Ascendant;
    // The band is placed by whole degrees, while bodies and cusps use the exact Ascendant, so the
    // two can differ by up to half a degree.
    int ascendant_degree = static_cast<int>(std::nearbyint(ascendant));
    draw_zodiac_band(ring_x, ring_y, ascendant_degree);
    // Filled in two steps, 12 and 13 by the houses and 1 to 11 by the inner bodies, and complete
    // before the aspect lines are drawn. The outer ring passes null, so its bodies get no lines.
    AspectAnchors anchors{};
    draw_houses(ring_x, ring_y, houses, radii.inner_set, anchors);

    float inner_radius = static_cast<float>(radii.inner_set);
    draw_ring_bodies(inner, ascendant, inner_radius, inner_radius + 18, inner_radius + 5, &anchors);
    if (two_rings) {
        float outer_radius = static_cast<float>(radii.outer_set);
        draw_ring_bodies(outer, ascendant, outer_radius, outer_radius + 18, outer_radius + 5,
                         nullptr);
    }

    draw_aspect_lines(anchors, inner, houses.Ascendant, houses.Midheaven);
    ephemeris_table(1, 50);
    // For other kinds the space from 260 down is left to the caller: the directed chart puts its
    // houses there and the transit the natal ephemeris.
    if (chart_kind == ChartKind::kRadix) houses_table(1, 260);
}

// Houses are drawn 30 degrees wide whatever their real size, so a body is placed in proportion. In
// a second house from 40 to 80, longitude 60 is 20 of 40 degrees in: 60 + 60 + 15 = 135, the
// middle of the sector from 120 to 150.
WesternPlacement place_western_bodies(const float* longitudes, const float* cusps, float radius) {
    WesternPlacement p{};
    // One added turn is enough because the differences are taken between longitudes within 0 to
    // 360.
    auto positive = [](float v) { return v < 0 ? v + 360 : v; };
    for (int b = 1; b <= 11; ++b) {
        float d = positive(longitudes[b] - cusps[1]);
        int house = 0;
        float width = 0;
        for (int m = 1; m <= 12; ++m) {
            float start = positive(cusps[m] - cusps[1]);
            // m % 12 + 1 makes house 12 end at cusp 1.
            float w = positive(cusps[m % 12 + 1] - cusps[m]);
            // A body on a cusp belongs to the house that begins there; a
            // house of width 0 holds nothing.
            if (start <= d && d < start + w) {
                house = m;
                width = w;
            }
        }
        if (house == 0) {
            // No house matched (cusps out of order): the start of house 1.
            p.house[b] = 1;
            p.theta[b] = 90;
        } else {
            p.house[b] = house;
            float into = float_modulo(longitudes[b] - cusps[house], 360);
            // A match requires a width above 0, so this division cannot be by zero.
            p.theta[b] = float_modulo(30.0f * house + 60 + into * 30 / width, 360);
        }
        // Glyphs start 14 pixels inside the rim and move 16 further in for each earlier body less
        // than 10 degrees away. At radius 170, a body with two such neighbours stands at 170 - 14
        // - 32 = 124.
        float r = radius - 14;
        for (int k = 1; k < b; ++k)
            if (std::fabs(p.theta[b] - p.theta[k]) < 10) r -= 16;
        p.radius[b] = r;
    }
    return p;
}

void draw_western_wheel(int radius) {
    const float ox = kWesternX, oy = kWesternY, r = static_cast<float>(radius);
    clear_chart_area();
    ChartKindExchange exchange;
    chart_header();
    draw_circle(ox, oy, r, kBlue);
    for (int theta = 0; theta <= 360; theta += 30) {
        radial_line(ox, oy, 0, r, static_cast<float>(theta), kBlue);
        WheelPoint centre = wheel_point(ox, oy, r + 20, static_cast<float>(theta));
        draw_circle(centre.x, centre.y, 20, kBlue);
    }
    const PositionSet& set = ActivePositions;
    WesternPlacement place = place_western_bodies(set.BodyLongitude, set.Cusp, r);
    float theta = 90;
    // One loop serves twelve cusps and eleven bodies, so h is a house number in the upper half and
    // a body number under h <= 11.
    for (int h = 1; h <= 12; ++h) {
        move_pen(wheel_point(ox, oy, r + 20, theta));
        // Sign numbers start at 1: a cusp at 95 gives 3 + 1 = 4.
        draw_sign_glyph(static_cast<int>(std::floor(set.Cusp[h] / 30)) + 1, 6);
        theta += 30;
        if (theta > 360) theta -= 360;
        if (h <= 11) {
            move_pen(wheel_point(ox, oy, place.radius[h], place.theta[h]));
            draw_set_body(h, 6, set.BodyLongitude);
        }
    }
    ephemeris_table(1, 50);
    // The houses table is called with the exchange undone, unlike the ephemeris table above it.
    exchange.restore();
    houses_table(1, 260);
}

void radix_chart_european() {
    // The kind is set before drawing because the exchange, the header and the choice of tables
    // depend on it.
    chart_kind = ChartKind::kRadix;
    draw_chart_wheel(ActivePositions.BodyLongitude, nullptr, ActivePositions);
}

void radix_chart_western() {
    chart_kind = ChartKind::kRadix;
    draw_western_wheel(170);
}
