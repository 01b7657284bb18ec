// The coordinate screens: one layout of title, headings and eleven body rows,
// filled with one or more values per body.
#include "tables/coordinates.h"

#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "engine/sidereal.h"
#include "engine/transforms.h"
#include "persons/frames.h"
#include "persons/record.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "tables/ephemeris.h"

namespace {

// Draws tables with a row for each of the eleven bodies, from the active positions, record,
// obliquity and sidereal time. Each screen describes its columns in a Layout and passes
// coordinate_table a function that returns the texts of one body, and draw_frame and draw_row
// place them. The rise and set table does its own drawing because it lies over the panel only
// until a key or click. Its searches change the active state, so rise_transit_set puts that state
// back around them.
const char* const kDegrees = "\xF8";
const char* const kHours = ":";

// The x values are offsets from the table's own left side, so the same layout can be drawn at
// another x.
struct Column {
    const char* heading;
    int heading_x;
    int value_x;
    int edge;  // right edge of the column's boxes
};

struct Layout {
    int width;  // right edge of the title cell
    std::string title;
    int title_x;
    std::vector<Column> columns;
};

// The one-column tables are only 89 wide, so their title is cut; a shorter title passes unchanged.
std::string first_nine(const std::string& text) { return text.substr(0, 9); }

void draw_frame(int x, int y, const Layout& layout) {
    draw_box(x + 4, y, x + layout.width, y + 16, kBlue);
    draw_font_text(x + layout.title_x, y + 1, layout.title, kCyan, kBlack);
    for (const Column& column : layout.columns) {
        // Every box starts at the same left side and reaches to its own column's edge, so the
        // boxes overlap and the right edges form the column lines.
        draw_box(x + 4, y + 16, x + column.edge, y + 32, kBlue);
        draw_font_text(x + column.heading_x, y + 17, column.heading, kCyan, kBlack);
    }
}

// `values` must hold at least one text for each column of the layout, as it is indexed by column
// without a check.
void draw_row(int x, int y, int body, const Layout& layout, const std::vector<std::string>& values) {
    // c is the middle of the row. Body 1 gives y + 40 and a box from y + 32 to y + 48, which meets
    // the bottom of the headings; body 11 ends at y + 208.
    const int c = y + 24 + 16 * body;
    draw_glyph_at(static_cast<float>(x + 15), static_cast<float>(c), stored_text(body));
    // The texts first: a value may start left of the previous column's
    // edge, and its background must not cut the box.
    for (std::size_t k = 0; k < layout.columns.size(); ++k)
        draw_font_text(x + layout.columns[k].value_x, c - 6, values[k], kCyan, kBlack);
    for (const Column& column : layout.columns) draw_box(x + 4, c - 8, x + column.edge, c + 8, kBlue);
}

float alpha_of(int body) {
    const PositionSet& set = ActivePositions;
    // The stored longitude goes through tropical_longitude first, and delta_of does the same, so
    // both coordinates start from the same longitude.
    return right_ascension_hours(tropical_longitude(set, set.BodyLongitude[body]),
                                 set.BodyLatitude[body], Obliquity);
}

float delta_of(int body) {
    const PositionSet& set = ActivePositions;
    return declination(tropical_longitude(set, set.BodyLongitude[body]), set.BodyLatitude[body],
                       Obliquity);
}

// A table of the chart on screen in the lower or upper frame: `values`
// gives the texts of one body's row.
template <typename Values>
void coordinate_table(int x, int y, const Layout& layout, Values values) {
    ChartKindExchange exchange;
    clear_data_panel(y);
    draw_frame(x, y, layout);
    for (int body = 1; body <= 11; ++body) draw_row(x, y, body, layout, values(body));
}

}  // namespace

void latitude_screen(int x, int y) {
    Layout layout{89, first_nine(chart_kind_text(chart_kind)), 10, {{"E. Latit.", 9, 28, 89}}};
    coordinate_table(x, y, layout, [](int body) {
        return std::vector<std::string>{
            format_deg_min(ActivePositions.BodyLatitude[body], kDegrees)};
    });
}

void hour_angle_screen(int x, int y) {
    Layout layout{89, first_nine(chart_kind_text(chart_kind)), 10, {{"Hour Angle", 8, 28, 89}}};
    coordinate_table(x, y, layout, [](int body) {
        // The difference can be negative: sidereal time 2 h less alpha 5 h is -3 h, which
        // normalise_hours turns into 21 h.
        return std::vector<std::string>{
            format_deg_min(normalise_hours(SiderealTimeHours - alpha_of(body)), kHours)};
    });
}

void alpha_delta_screen(int x, int y) {
    Layout layout{154, chart_kind_text(chart_kind), 9, {{"Alpha", 40, 30, 89}, {"Delta", 104, 96, 154}}};
    coordinate_table(x, y, layout, [](int body) {
        return std::vector<std::string>{format_deg_min(alpha_of(body), kHours),
                                        format_deg_min(delta_of(body), kDegrees)};
    });
}

void altitude_azimuth_screen(int x, int y) {
    Layout layout{154, chart_kind_text(chart_kind), 9, {{"Altitude", 16, 32, 89}, {"Azimuth", 93, 95, 154}}};
    coordinate_table(x, y, layout, [](int body) {
        // Built from the same alpha and delta that the alpha and delta table shows, together with
        // the latitude of the active record.
        HorizontalPosition p =
            horizontal_coordinates(alpha_of(body), delta_of(body), ActiveRecord.Latitude);
        return std::vector<std::string>{format_deg_min(p.altitude, kDegrees),
                                        format_deg_min(p.azimuth, kDegrees)};
    });
}

RiseTransitSet rise_transit_set(int body) {
    // Each computation starts from the chart's own positions: the Sun and
    // Moon searches recompute plain positions of other moments, which must
    // not leak into the next value (a directed or solar-return set is not
    // the plain set of its moment).
    const ActiveState kept = keep_active_state();
    // The searches take no arguments and work on the active state, so each runs through this
    // wrapper, which takes the result and then puts the chart's state back for the next one.
    auto measured = [&kept](float (*operation)()) {
        const float t = operation();
        restore_active_state(kept);
        return t;
    };
    // Read before any search runs, so these belong to the chart's own positions.
    const float alpha = alpha_of(body), delta = delta_of(body);
    const float latitude = ActiveRecord.Latitude;
    RiseTransitSet times{};
    if (body == kSun) {
        times.rise = measured(sun_rise_time);
        times.set = measured(sun_set_time);
        // The Sun's rise and set are searched for, but its transit comes from the chart's alpha;
        // for the Moon all three are searched.
        times.transit = sidereal_to_local_time(alpha);
    } else if (body == kMoon) {
        times.rise = measured(moon_rise_time);
        times.transit = measured(moon_transit_time);
        times.set = measured(moon_set_time);
    } else {
        // The other bodies use the chart's fixed alpha and delta for all three times, without a
        // search.
        times.rise = rising_time(alpha, delta, latitude);
        times.set = setting_time(alpha, delta, latitude);
        times.transit = sidereal_to_local_time(alpha);
    }
    // The direct calls above do not pass through the wrapper, so this restore makes every branch
    // leave the state as it was found.
    restore_active_state(kept);
    return times;
}

void rise_set_screen(int x, int y) {
    ChartKindExchange exchange;
    // Keeps what lies under the table. The saved area reaches x = 220, beyond the 210 that is
    // painted over, and is put back at the same corner after the wait.
    const Image saved = save_rect(x, y, 220, 469);
    fill_box(x, y, 210, 469, kBlack);
    Layout layout{210, chart_kind_text(chart_kind), 10,
                  {{"Rise", 48, 30, 89}, {"Trans", 106, 94, 154}, {"Set", 165, 150, 210}}};
    draw_frame(x, y, layout);
    for (int body = 1; body <= 11; ++body) {
        // The times of a body are worked out just before its row is drawn; as rise_transit_set
        // restores the state, the next body starts from the chart's own positions again.
        RiseTransitSet t = rise_transit_set(body);
        draw_row(x, y, body, layout,
                 {format_deg_min(t.rise, kHours), format_deg_min(t.transit, kHours),
                  format_deg_min(t.set, kHours)});
    }
    exchange.restore();
    wait_key_or_click();
    put_image(x, y, saved, PutMode::Copy);
}

// These commands put their tables at the left of the lower data frame; the screens themselves take
// any corner.
void latitude_command() { latitude_screen(1, LowerDataFrame.y1); }
void hour_angle_command() { hour_angle_screen(1, LowerDataFrame.y1); }
void alpha_delta_command() { alpha_delta_screen(1, LowerDataFrame.y1); }
void altitude_azimuth_command() { altitude_azimuth_screen(1, LowerDataFrame.y1); }
void rise_set_command() { rise_set_screen(1, LowerDataFrame.y1); }
