/*
 * Mirrors the bodies' longitudes and turns rising times into a sorted list of dates, showing
 * either result in a panel until a key or click. The list is computed without drawing; the panel
 * function then converts its day offsets into dates or ages. Both paths read the shared active
 * record and position set while a ChartKindExchange has the wanted chart in place. That exchange
 * has to be undone on the way out, and the pixels under the panel are put back last.
 */
#include "analyses/solstice.h"

#include <cmath>
#include <cstdlib>

#include "analyses/rows.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "engine/sidereal.h"
#include "engine/transforms.h"
#include "engine/zodiac.h"
#include "persons/frames.h"
#include "persons/record.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace {

std::string degree_text(float longitude) {
    return format_deg_min(degree_in_sign(longitude), "\xF8");
}

float sidereal_at_midnight(int month, int day, int year, float longitude) {
    return compute_sidereal_time(month, day, year, 0.0f, longitude).sidereal_hours;
}

}  // namespace

// Both values are wrapped into one turn. Longitude 100 gives 80 and 260; longitude 200 gives -20,
// stored as 340, and its opposite 520, stored as 160.
SolsticePoint solstice_point(float longitude) {
    const float s = normalise_degrees(180.0f - longitude);
    return {s, normalise_degrees(s + 180.0f)};
}

void solstice_points(int x, int y, int use_chart_kind) {
    ChartKindExchange exchange(use_chart_kind == 1);
    const std::string title = chart_kind_text(use_chart_kind == 1 ? chart_kind : ChartKind::kRadix);
    // 220 and 469 are screen coordinates, not sizes, while the boxes reach x + 210. The saved
    // strip therefore covers the panel as long as x is at most 10; the commands here pass 1.
    const Image under = save_rect(x, y, 220, 469);
    fill_box(x, y, 210, 469, kBlack);

    int Y = y + 8;
    draw_box(x + 4, Y - 8, x + 210, Y + 8, kBlue);
    draw_font_text(x + 10, Y - 7, title, kCyan, kBlack);
    Y = y + 24;
    draw_font_text(x + 40, Y - 7, "Solstice", kCyan, kBlack);
    draw_box(x + 4, Y - 8, x + 120, Y + 8, kBlue);
    draw_font_text(x + 130, Y - 7, "Opposite", kCyan, kBlack);
    draw_box(x + 4, Y - 8, x + 210, Y + 8, kBlue);

    for (int i = 1; i <= 11; ++i) {
        Y = y + 24 + 16 * i;
        const SolsticePoint p = solstice_point(ActivePositions.BodyLongitude[i]);
        glyph_at(x + 15, Y, stored_text(i));
        draw_font_text(x + 30, Y - 6, degree_text(p.solstice), kCyan, kBlack);
        glyph_at(x + 105, Y, stored_text_2(sign_of(p.solstice)));
        draw_box(x + 4, Y - 8, x + 120, Y + 8, kBlue);
        draw_font_text(x + 121, Y - 6, degree_text(p.opposite), kCyan, kBlack);
        glyph_at(x + 192, Y, stored_text_2(sign_of(p.opposite)));
        draw_box(x + 4, Y - 8, x + 210, Y + 8, kBlue);
    }
    // Everything taken from the position set is on screen by now, so the shared state goes back
    // before the wait instead of staying swapped while the panel is up.
    exchange.restore();

    wait_key_or_click();
    put_image(x, y, under, PutMode::Copy);
}

void solstice_points_command() { solstice_points(1, LowerDataFrame.y1, 1); }
void radix_solstice_points_command() { solstice_points(1, LowerDataFrame.y1, 0); }

// Each point's rising time is taken as clock hours after the chart's own hour and multiplied by a
// rate in days per hour, giving a day offset from a base date. The years argument counts for
// progressed and directed charts alone.
AscendantMovement ascendant_movement_list(int years) {
    AscendantMovement list;
    const bool natal = chart_kind == ChartKind::kRadix;
    const bool progressed = chart_kind == ChartKind::kProgressed || chart_kind == ChartKind::kDirections;
    const bool solar_return = chart_kind == ChartKind::kSolarReturn;
    if (!natal && !progressed && !solar_return) return list;

    const ActiveState at_rest = keep_active_state();
    // Date and place are picked before the exchange below, so the return's record is named
    // explicitly; the other kinds count from the active record at rest.
    const PersonRecord& dated = solar_return ? SolarReturnRecord : ActiveRecord;
    const int m = dated.Month, d = dated.Day, y = dated.Year;
    const float L = dated.Longitude;
    // The gain of midnight sidereal time over one day. Wrapping keeps it small and positive when
    // the second value has passed 24 hours and started again near 0.
    const float delta =
        normalise_hours(sidereal_at_midnight(m, d + 1, y, L) - sidereal_at_midnight(m, d, y, L));
    list.available = true;
    // The gain is about 0.0657 hours, so 1 / delta is about 15.2 days per hour and a full 24 hours
    // make a year. The natal rate is 24 times that, about 365 days per hour, so its full turn
    // takes 24 years.
    list.rate = natal ? 24.0f / delta : 1.0f / delta;
    list.base = julian_day(m, d, progressed ? y + years : y);
    // The two sidereal calculations may have altered the shared values, so these are put back
    // before the exchange starts from them.
    restore_active_state(at_rest);

    ChartKindExchange exchange;
    // The Sun's and Moon's rising times recompute positions and the sidereal
    // time; the chart's own values are put back after each, so a directed Sun
    // or a return's exact Sun is never replaced by the Sun of the moment.
    const ActiveState chart = keep_active_state();
    // Copied after the exchange, so that Hour and Latitude belong to the chart shown and not to
    // the record the date came from.
    const PersonRecord R = ActiveRecord;
    float rising[24] = {};
    rising[1] = sun_rise_time();
    restore_active_state(chart);
    rising[2] = moon_rise_time();
    restore_active_state(chart);
    const PositionSet& set = ActivePositions;
    for (int p = 3; p <= 11; ++p) {
        // Right ascension and declination are reckoned from the equinox, so longitudes of the set
        // go through tropical_longitude first.
        const float l = tropical_longitude(set, set.BodyLongitude[p]), b = set.BodyLatitude[p];
        rising[p] = rising_time(right_ascension_hours(l, b, Obliquity), declination(l, b, Obliquity),
                                R.Latitude);
    }
    for (int h = 1; h <= 12; ++h) {
        const float l = tropical_longitude(set, set.Cusp[h]);
        // Cusps lie on the ecliptic, hence latitude 0. They follow the 11 bodies: cusp 1 goes to
        // slot 12 and cusp 12 to slot 23.
        rising[11 + h] = rising_time(right_ascension_hours(l, 0.0f, Obliquity),
                                     declination(l, 0.0f, Obliquity), R.Latitude);
    }
    // The first cusp is set to the chart's own hour, making its offset exactly 0. A computed time
    // a hair earlier would wrap to nearly 24 hours and sort to the end of the list.
    rising[12] = R.Hour;
    for (int p = 1; p <= 23; ++p) {
        // A point that rose before the chart's hour counts to its next rising: rising at 3 with
        // the chart at 5 gives 22 hours, not -2.
        list.offset[static_cast<std::size_t>(p)] = normalise_hours(rising[p] - R.Hour) * list.rate;
        list.point[static_cast<std::size_t>(p)] = p;
    }
    // The point numbers move with their offsets, since after sorting the index no longer tells
    // which body or cusp an entry is.
    sort_with_companion(list.offset.data(), list.point.data(), 23);
    // The saved states go back innermost first: the chart's values, then the exchange, then the
    // state kept at the start.
    restore_active_state(chart);
    exchange.restore();
    restore_active_state(at_rest);
    return list;
}

// The natal list repeats after 24 years, so one date yields four ages. Birth year 1950 and a date
// in 1960 give 10, 34, 58 and 82, written at positions 2, 6, 10 and 14.
std::string ascendant_row_text(bool natal, int birth_year, std::int16_t month, std::int16_t day,
                               std::int16_t year) {
    std::string line(18, ' ');
    if (natal) {
        const int a = std::abs(birth_year - year);
        const int ages[4] = {a, std::abs(birth_year - year - 24), std::abs(birth_year - year - 48),
                             std::abs(birth_year - year - 72)};
        for (int i = 0; i < 4; ++i)
            put_text_at(line, static_cast<std::size_t>(2 + 4 * i), std::to_string(ages[i]));
    } else {
        // The month takes positions 1 to 10, the day 11 and 12, and the year 13 to 17, so days and
        // years line up whatever the month's length.
        put_text_at(line, 1, month_name(month).substr(0, 10));
        put_text_at(line, 11,
                    right_aligned(std::to_string(day), 2) + right_aligned(std::to_string(year), 5));
    }
    return trim_blanks(line);
}

bool ascendant_movement(int years) {
    // This comes before the exchange below because the list makes and undoes an exchange of its
    // own, starting from the state at rest.
    const AscendantMovement list = ascendant_movement_list(years);
    if (!list.available) return false;
    const bool natal = chart_kind == ChartKind::kRadix;
    ChartKindExchange exchange;
    const PersonRecord R = ActiveRecord;

    const Image under = save_rect(1, 50, 188, 468);
    fill_box(1, 50, 188, 468, kBlack);
    // 26 rows from 50 to 466: three for the headings and 23 for the points.
    for (int k = 0; k <= 25; ++k) draw_box(5, 50 + 16 * k, 188, 66 + 16 * k, kBlue);
    draw_font_text(9, 51, chart_kind_text(chart_kind), kCyan, kBlack);
    draw_font_text(41, 67, "Asc's movement", kCyan, kBlack);
    draw_box(5, 66, 188, 82, kBlue);
    if (chart_kind == ChartKind::kSolarReturn)
        draw_font_text(51, 83, number_text(R.Year) + " to" + number_text(R.Year + 1), kCyan,
                       kBlack);
    else if (natal)
        draw_font_text(51, 83, "     age", kCyan, kBlack);
    draw_box(5, 82, 188, 98, kBlue);

    for (int e = 1; e <= 23; ++e) {
        // The first entry lands on the fourth row, with its centre at 42 + 64 = 106 and its box
        // from 98 to 114.
        const int Y = 42 + 16 * (e + 3);
        // The row's date stays local: the record itself is never rewritten,
        // so nothing of it is lost should the program end during the wait.
        PersonRecord shown = R;
        calendar_date(list.base + list.offset[static_cast<std::size_t>(e)], shown.Month, shown.Day,
                      shown.Year);
        const int p = list.point[static_cast<std::size_t>(e)];
        if (p <= 11)
            glyph_at(16, Y, stored_text(p));
        else
            draw_font_text(9, Y - 7, roman_numeral(p - 11), kCyan, kBlack);
        const std::string text = ascendant_row_text(natal, R.Year, shown.Month, shown.Day, shown.Year);
        draw_font_text(natal ? 55 : 47, Y - 7, text, kCyan, kBlack);
        draw_box(5, Y - 8, 188, Y + 8, kBlue);
    }

    wait_key_or_click();
    ActiveRecord = R;
    exchange.restore();
    put_image(1, 50, under, PutMode::Copy);
    return true;
}
