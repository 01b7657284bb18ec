// The alto-azimuth chart.
#include "charts/alto_azimuth.h"

#include <cmath>

#include "charts/wheel.h"
#include "engine/angles.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "engine/sidereal.h"
#include "engine/transforms.h"
#include "persons/record.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "tables/coordinates.h"
#include "tables/header.h"

namespace {

int view_pixel(float v) { return static_cast<int>(std::lround(v)); }

// Besides setting a pixel this moves the pen, and the drawing of the bodies relies on that. World
// coordinates are converted here, so callers stay in the window's units.
void plot_world(float wx, float wy, int colour) {
    plot(view_pixel(world_to_view_x(wx)), view_pixel(world_to_view_y(wy)), colour);
}

void draw_dotted_axes() {
    // The dots are sin 7 degrees apart, about 0.122 world units, which puts 13 of them, counting
    // the centre, on each half of the vertical axis.
    const float step = sin_degrees(7);
    for (float a = 0; a <= kHalfPi; a += step) {
        plot_world(0, a, kCyan);
        plot_world(0, -a, kCyan);
    }
    // The horizon runs on past the window's edges, where the viewport clips it.
    for (float a = 0; a <= 2 * kHalfPi; a += step) {
        plot_world(a, 0, kCyan);
        plot_world(-a, 0, kCyan);
    }
}

// Draws at the pen, so the caller has to place it first. The body's number picks the shape, and
// the set supplies the Sun and Moon longitudes for the full-Moon test.
void draw_sky_body(int body, const PositionSet& set) {
    // The window is pi units wide over 469 pixels, about 149 pixels to the unit, so the 0.05 disc
    // has a radius of about 7.5 pixels.
    const float radius = world_to_view_length(kSkyDiscRadius);
    const float x = pen.x, y = pen.y;
    if (body == kSun) {
        draw_circle(x, y, radius, kYellow);
        draw_circle(x, y, world_to_view_length(0.001f), kYellow);
    } else if (body == kMoon) {
        if (is_full_moon(set.BodyLongitude[kSun], set.BodyLongitude[kMoon])) {
            draw_circle(x, y, radius, kWhite);
            // The fill starts at the centre and stops at the white outline, so the circle has to
            // be drawn first.
            flood_fill(view_pixel(x), view_pixel(y), kWhite, kWhite);
        } else {
            draw_circle(x, y, radius, kWhite, 1.57f, 4.71f);
            // A second half arc, shifted by about 1.5 pixels and with a different aspect ratio,
            // forms the inner edge of the crescent.
            draw_circle(x + world_to_view_length(0.01f), y, radius, kWhite, 1.57f, 4.71f, 1.5f);
        }
    } else {
        draw_pen_string(stored_text(body));
    }
}

}  // namespace

// Altitude 30 at azimuth 90 gives (-1, 0.5). Azimuths 0 and 180 both give x = 0, so north and
// south share the vertical axis.
SkyPoint sky_point(float altitude, float azimuth) {
    return {-sin_degrees(azimuth), sin_degrees(altitude)};
}

void draw_alto_azimuth_chart() {
    fill_box(0, 0, 639, 470, kBlack);
    ChartKindExchange exchange;
    chart_header();

    set_viewport(kSkyLeft, kSkyTop, kSkyRight, kSkyBottom);
    set_world_window(-kHalfPi, -kHalfPi, kHalfPi, kHalfPi);
    draw_dotted_axes();
    print_at("E", 30, 23, kCyan);
    print_at("W", 30, 78, kCyan);
    print_at("Zenith", 2, 49, kCyan);
    print_at("Nadir", 58, 49, kCyan);

    const PositionSet& set = ActivePositions;
    for (int body = 1; body <= 11; ++body) {
        const float lambda = tropical_longitude(set, set.BodyLongitude[body]);
        const float beta = set.BodyLatitude[body];
        // Longitude and latitude go to right ascension and declination, and from there to the
        // horizon of the active record's latitude. That record is read during the exchange, like
        // the set.
        const float alpha = right_ascension_hours(lambda, beta, Obliquity);
        const float delta = declination(lambda, beta, Obliquity);
        const HorizontalPosition h = horizontal_coordinates(alpha, delta, ActiveRecord.Latitude);
        const SkyPoint p = sky_point(h.altitude, h.azimuth);
        // Plotting the point in black moves the pen there.
        plot_world(p.x, p.y, kBlack);
        draw_sky_body(body, set);
    }

    // Viewport and world window are put back before the table, which lies outside the chart
    // region; the exchange is undone too, so the table starts from the state at rest.
    reset_viewport();
    reset_world_window();
    exchange.restore();
    altitude_azimuth_screen(1, 50);
}

void radix_chart_alto_azimuth() {
    chart_kind = ChartKind::kRadix;
    draw_alto_azimuth_chart();
}
