// The Moon's progression tables.
#include "tables/moon_progression.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/derived.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/sidereal.h"
#include "engine/transforms.h"
#include "engine/zodiac.h"
#include "persons/record.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace {

// Right edges of the two windows: the radix one holds four columns of ages, the return one a
// single column of dates.
constexpr int kRadixRight = 301, kReturnRight = 201;
// 23 rows fit a column: the centres run from 106 to 106 + 22 * 16 = 458, and the next, 474, would
// pass the window's bottom at 468.
constexpr int kFirstEntryY = 106, kColumnWidth = 70, kColumnRows = 23;
constexpr int kRadixShown = 4 * kColumnRows;

// Cusps follow the bodies in the numbering, so point 12 reads Cusp[1] and point 23 reads Cusp[12].
float point_longitude(const PositionSet& set, int point) {
    return point <= 11 ? set.BodyLongitude[point] : set.Cusp[point - 11];
}

// A body's glyph anchored at (glyph_x, c), or a cusp's roman numeral at numeral_x.
void draw_point(int point, int glyph_x, int numeral_x, int c) {
    if (point <= 11)
        draw_glyph_at(static_cast<float>(glyph_x), static_cast<float>(c), stored_text(point));
    else
        draw_font_text(numeral_x, c - 7, roman_numeral(point - 11), kCyan, kBlack);
}

// The window: black, ruled into 26 rows of 16 pixels.
Image open_window(int right) {
    // The screen must be saved before the fill; the caller hands this image to close_window, which
    // puts it back at the same corner.
    Image saved = save_rect(1, 50, right, 468);
    fill_box(1, 50, right - 1, 468, kBlack);
    for (int c = 58; c <= 458; c += 16) draw_box(5, c - 8, right, c + 8, kBlue);
    draw_font_text(9, 51, chart_kind_text(chart_kind), kCyan, kBlack);
    draw_font_text(25, 67, "Moon's progression", kCyan, kBlack);
    return saved;
}

void close_window(const Image& saved) {
    wait_key_or_click();
    put_image(1, 50, saved, PutMode::Copy);
}

// The Moon's longitude at the next solar return of the active chart; the
// active pair and the sidereal time are as before afterwards.
float next_year_moon() {
    // The position computation below writes to the active pair, so the Moon has to be read before
    // the state is restored.
    const ActiveState kept = keep_active_state();
    PersonRecord next = kept.record;
    ++next.Year;
    // The target is the Sun's longitude in the active chart, and the search starts from the same
    // record one year later.
    find_solar_return_moment(next, kept.positions.BodyLongitude[1]);
    compute_positions(next, next.Hour + next.TimeZone, 2);
    const float moon = ActivePositions.BodyLongitude[2];
    restore_active_state(kept);
    return moon;
}

// Pads on the left with blanks; a value already wider than the field is kept whole.
std::string right_aligned(int value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace

// Steps the Moon one day at a time at the birth's clock time, a day standing for a year of life,
// and interpolates linearly within each day's arc to date every point it crosses. A point can
// appear several times, since the Moon goes round more than once in 101 days.
std::vector<MoonPassage> radix_moon_passages() {
    const PositionSet& set = ActivePositions;
    const float obliquity = Obliquity;
    PersonRecord record = ActiveRecord;
    ++record.Day;
    float m0 = set.BodyLongitude[2];
    double J = julian_day(record.Month, record.Day, record.Year);
    std::vector<MoonPassage> passages;
    for (int h = 0; h <= 100; ++h) {
        const SiderealTime st = compute_sidereal_time(record.Month, record.Day, record.Year,
                                                      record.Hour + record.TimeZone, record.Longitude);
        const float m1 = moon_position(st.T).longitude;
        const float dm = normalise_degrees(m1 - m0);
        for (int k = 1; k <= 12; ++k) {
            if (k <= 11) {
                const float d = normalise_degrees(set.BodyLongitude[k] - m0);
                // With the Moon going from 100 to 113 degrees on day h = 3, a body at 106.5 gives
                // d = 6.5 and dm = 13, so age 3.5. The strict test leaves a point exactly at the
                // day's end to the next day, where d is 0, so it is counted once; it also rules
                // out a division by a zero dm.
                if (d < dm) passages.push_back({static_cast<float>(h + d / dm), k});
            }
            const float d = normalise_degrees(set.Cusp[k] - m0);
            if (d < dm) passages.push_back({static_cast<float>(h + d / dm), k + 11});
        }
        J += 1;
        // Going through the Julian day carries the date over the ends of months and years.
        calendar_date(J, record.Month, record.Day, record.Year);
        m0 = m1;
    }
    // Puts back the value saved on entry, so the daily computations leave the chart's obliquity in
    // place.
    Obliquity = obliquity;
    // The program's own sort, 1-based, carrying the points.
    std::vector<float> ages(passages.size() + 1);
    std::vector<int> points(passages.size() + 1);
    for (std::size_t i = 0; i < passages.size(); ++i) {
        ages[i + 1] = passages[i].age;
        points[i + 1] = passages[i].point;
    }
    sort_with_companion(ages.data(), points.data(), static_cast<int>(passages.size()));
    for (std::size_t i = 0; i < passages.size(); ++i) passages[i] = {ages[i + 1], points[i + 1]};
    return passages;
}

void moon_progression_radix() {
    const Image saved = open_window(kRadixRight);
    for (int x : {51, 121, 191, 261}) draw_font_text(x, 83, "age", kCyan, kBlack);
    const std::vector<MoonPassage> passages = radix_moon_passages();
    int X = 0, c = kFirstEntryY;
    // Passages beyond four full columns are not drawn; the list is sorted, so those are the latest
    // ages.
    for (std::size_t i = 0; i < passages.size() && i < kRadixShown; ++i) {
        if (c > 468) {
            X += kColumnWidth;
            c = kFirstEntryY;
        }
        const MoonPassage& p = passages[i];
        draw_point(p.point, 1 + X + 15, 1 + X + 8, c);
        // Ages show as whole years, halves going to the even one under the default rounding mode:
        // 2.5 shows as 2.
        const float age = std::nearbyint(p.age);
        draw_font_text(1 + X + 54, c - 7, number_text(age), kCyan, kBlack);
        // The boxes share their left edge, so the differing right edges rule the columns.
        for (int edge : {74, 144, 214, 301}) draw_box(5, c - 8, edge, c + 8, kBlue);
        c += 16;
    }
    close_window(saved);
}

ReturnMoonTable return_moon_table(float next_year_moon) {
    const PositionSet& set = ActivePositions;
    ReturnMoonTable table{};
    // Normalising handles a Moon that passes 0 Aries: from 350 to 120 degrees is a step of 130.
    table.step = normalise_degrees(next_year_moon - set.BodyLongitude[2]);
    table.daily = static_cast<float>(table.step / 365.25);
    // Points in the order of right ascension ahead of the Moon; the Moon first.
    const float moon_alpha = right_ascension_hours(tropical_longitude(set, set.BodyLongitude[2]),
                                                   set.BodyLatitude[2], Obliquity);
    float key[24];
    int point[24];
    for (int p = 1; p <= 23; ++p) {
        // Cusps lie on the ecliptic, hence latitude 0.
        const float latitude = p <= 11 ? set.BodyLatitude[p] : 0.0f;
        const float alpha = right_ascension_hours(tropical_longitude(set, point_longitude(set, p)),
                                                  latitude, Obliquity);
        // The keys sort ascending, nearest ahead first: a point one hour ahead of the Moon gives
        // -23, one two hours ahead -22. The Moon's own -24 puts it in front, which lets the loop
        // below start at 2.
        key[p] = p == 2 ? -24.0f : -normalise_hours(moon_alpha - alpha);
        point[p] = p;
    }
    sort_with_companion(key, point, 23);
    const PersonRecord& r = ActiveRecord;
    const double J0 = julian_day(r.Month, r.Day, r.Year);
    for (int k = 2; k <= 23; ++k) {
        const int p = point[k];
        ReturnPassage row{p, false, 0, 0, 0};
        const float arc = angular_distance(point_longitude(set, p), set.BodyLongitude[2]);
        // The order comes from right ascension but the reach is measured in longitude. The first
        // point beyond the year's step closes the table with an undated row.
        if (table.step < arc) {
            row.next_year = true;
            table.rows.push_back(row);
            break;
        }
        // With a step of 146.1 degrees the daily motion is 0.4, so an arc of 10 degrees takes 25
        // days. The zero case avoids 0 / 0 when the step itself is 0.
        const double days = arc == 0 ? 0.0 : arc / table.daily;
        std::int16_t month = 0, day = 0, year = 0;
        calendar_date(J0 + days, month, day, year);
        row.month = month;
        row.day = day;
        row.year = year;
        table.rows.push_back(row);
    }
    return table;
}

void moon_progression_solar_return() {
    // Comes before the table is built, because next_year_moon and return_moon_table both work from
    // the active pair.
    ChartKindExchange exchange;
    const ReturnMoonTable table = return_moon_table(next_year_moon());
    const Image saved = open_window(kReturnRight);
    draw_font_text(25, 83, "step " + format_deg_min(table.daily, "\xF8") + " /day", kCyan, kBlack);
    int c = kFirstEntryY;
    // No column break is needed: 22 rows at most end at 106 + 21 * 16 = 442.
    for (const ReturnPassage& row : table.rows) {
        draw_point(row.point, 16, 9, c);
        if (row.next_year) {
            draw_font_text(47, c - 7, "next year moon", kCyan, kBlack);
        } else {
            // Fixed fields keep the dates aligned: month from 0, day at 10 and 11, year at 12 to
            // 16. A four-digit year brings its own leading blank, as in "21 2005".
            std::string text(18, ' ');
            text.replace(0, month_name(row.month).size(), month_name(row.month));
            text.replace(10, 2, right_aligned(row.day, 2));
            text.replace(12, 5, right_aligned(row.year, 5));
            draw_font_text(47, c - 7, text, kCyan, kBlack);
        }
        draw_box(5, c - 8, kReturnRight, c + 8, kBlue);
        c += 16;
    }
    exchange.restore();
    close_window(saved);
}
