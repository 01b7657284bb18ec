// Progressions, primary directions, the solar return and the transit.
#include "engine/derived.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/precise.h"
#include "engine/transforms.h"

namespace {

void house_sizes(const float* cusps, float* size) {
    for (int h = 1; h <= 12; ++h) size[h] = angular_distance(cusps[h % 12 + 1], cusps[h]);
}

bool precise_engine() { return position_engine == PositionEngine::kPrecise; }

double moment_of(const PersonRecord& r) {
    return precise_julian_day(r, r.Hour + r.TimeZone);
}

// The record's date and clock time moved to a moment, in its own zone.
void set_moment(PersonRecord& r, double julian_day_ut) {
    double day = 0;
    float universal = 0;
    split_moment(julian_day_ut, day, universal);
    calendar_date(day, r.Month, r.Day, r.Year);
    r.Hour = universal - r.TimeZone;
    normalise_date_hour(r.Month, r.Day, r.Year, r.Hour);
}

// The precise engine's return: the moment nearest noon (UT) of the record's
// date at which the Sun is at `target`. False, with the record untouched,
// where the library has no Sun.
bool find_precise_return(PersonRecord& record, double target) {
    double moment = 0;
    const double noon = julian_day(record.Month, record.Day, record.Year) + 0.5;
    if (!precise_sun_reaches(noon, target, moment)) return false;
    set_moment(record, moment);
    return true;
}

}  // namespace

void compute_chart_positions() {
    const PersonRecord& r = ActiveRecord;
    const float universal = r.Hour + r.TimeZone;
    compute_positions_and_houses(r, universal);
}

void compute_progressed_chart(int age) {
    ProgressedRecord = ActiveRecord;
    ProgressedPositions = ActivePositions;
    PersonRecord& r = ActiveRecord;
    if (precise_engine()) {
        // Exactly `age` days of 24 hours after the birth moment.
        set_moment(r, moment_of(r) + age);
    } else {
        // The day count may pass the month's end either way; the Julian day carries it.
        calendar_date(julian_day(r.Month, r.Day + age, r.Year), r.Month, r.Day, r.Year);
    }
    compute_chart_positions();
    swap_progressed_data();
}

float solar_arc_hours_per_year(const PersonRecord& record) {
    if (precise_engine()) {
        // The Sun's real motion over the day, not the difference of two floored longitudes.
        const double start = moment_of(record);
        double s0 = 0, s1 = 0;
        if (precise_sun_longitude(start, s0) && precise_sun_longitude(start + 1, s1))
            return static_cast<float>(std::remainder(s1 - s0, 360.0) / 15.0);
    }
    PersonRecord r = record;
    compute_positions(r, r.Hour + r.TimeZone, 2);
    const float s0 = ActivePositions.BodyLongitude[kSun];
    r.Day = static_cast<std::int16_t>(r.Day + 1);
    compute_positions(r, r.Hour + r.TimeZone, 2);
    const float s1 = ActivePositions.BodyLongitude[kSun];
    const float arc = angular_distance(s1, s0);
    return arc / 15;
}

HouseFractions house_fractions(const float* longitudes, const float* cusps) {
    HouseFractions f{};
    float size[13] = {};
    house_sizes(cusps, size);
    house_positions(longitudes, cusps, f.house, 11);
    for (int i = 1; i <= 11; ++i) {
        const float longitude = longitudes[i];
        int o = f.house[i];
        if (o == 0) {
            // On a cusp (or, with cusps out of order, in no house): the house
            // of non-zero size whose cusp lies the least way behind the body.
            float behind = 360;
            o = 1;
            for (int h = 1; h <= 12; ++h) {
                const float d = float_modulo(longitude - cusps[h], 360);
                if (size[h] > 0 && d < behind) {
                    behind = d;
                    o = h;
                }
            }
            f.house[i] = o;
        }
        const float into = angular_distance(longitude, cusps[o]);
        f.fraction[i] = size[o] > 0 ? into / size[o] : 0.0f;
    }
    return f;
}

void compute_directed_chart(int age) {
    DirectionsRecord = ActiveRecord;
    DirectionsPositions = ActivePositions;
    const float k = solar_arc_hours_per_year(ActiveRecord);
    // The arc's computation left the Sun and Moon of the next day behind.
    PersonRecord& r = ActiveRecord;
    compute_positions(r, r.Hour + r.TimeZone, 2);

    const float advance = static_cast<float>(age) * k;
    r.Hour = r.Hour + advance;
    normalise_date_hour(r.Month, r.Day, r.Year, r.Hour);

    PositionSet& p = ActivePositions;
    const HouseFractions natal = house_fractions(p.BodyLongitude, p.Cusp);
    compute_houses(r, r.Hour + r.TimeZone);
    float size[13] = {};
    house_sizes(p.Cusp, size);
    for (int i = 1; i <= 11; ++i) {
        const int o = natal.house[i];
        const float into = normalise_degrees(natal.fraction[i] * size[o]);
        p.BodyLongitude[i] = normalise_degrees(p.Cusp[o] + into);
    }
    swap_directions_data();
}

void find_solar_return_moment(PersonRecord& record, float target) {
    if (precise_engine() && find_precise_return(record, target)) return;
    const float longitude = record.Longitude;
    const float zone = record.TimeZone;
    record.Longitude = 0;
    record.TimeZone = 0;
    for (int round = 1; round <= 3; ++round) {
        compute_positions(record, 0, 1);
        const float start = ActivePositions.BodyLongitude[kSun];
        PersonRecord next = record;
        next.Day = static_cast<std::int16_t>(next.Day + 1);
        compute_positions(next, 0, 1);
        const float next_day = ActivePositions.BodyLongitude[kSun];
        record.Hour = crossing_hours(target, start, next_day);
        normalise_date_hour(record.Month, record.Day, record.Year, record.Hour);
    }
    record.Longitude = longitude;
    record.TimeZone = zone;
    record.Hour = record.Hour - record.TimeZone;
    normalise_date_hour(record.Month, record.Day, record.Year, record.Hour);
}

void compute_solar_return_positions(const PersonRecord& natal, float natal_sun) {
    double exact = 0;
    // The precise return aims at the natal Sun as the library gives it, not floored.
    if (!(precise_engine() && precise_sun_longitude(moment_of(natal), exact) &&
          find_precise_return(ActiveRecord, exact)))
        find_solar_return_moment(ActiveRecord, natal_sun);
    compute_chart_positions();
    ActivePositions.BodyLongitude[kSun] = natal_sun;
}
