/*
 * Turns ecliptic places into right ascension and declination, then into altitude and azimuth or
 * into local clock times of rising, transit and setting. The Sun and Moon searches work by
 * repetition: they estimate a time from the positions in place, recompute the bodies for that time
 * and estimate again. They read and write the shared ActiveRecord, ActivePositions,
 * SiderealTimeHours and Obliquity, so these must already describe the chart, and two searches must
 * not run at once.
 */
#include "engine/transforms.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/sidereal.h"
#include "persons/record.h"

float right_ascension_hours(float longitude, float latitude, float obliquity) {
    const float n =
        static_cast<float>(static_cast<double>(sin_degrees(longitude)) * cos_degrees(obliquity) -
                           static_cast<double>(tan_degrees(latitude)) * sin_degrees(obliquity));
    // The arctangent covers only -90..90, so the next two lines find the quadrant: a negative
    // angle moves into 90..180, and a negative n, which has the sign of the sine of the right
    // ascension, adds another half turn. Longitude 300, latitude 0, obliquity 23.44: about -57.8
    // becomes 122.2, then 302.2, which is 20.1 hours.
    float a = atan_degrees(static_cast<float>(n / static_cast<double>(cos_degrees(longitude))));
    if (a < 0) a += 180.0f;
    if (n < 0) a += 180.0f;
    return static_cast<float>(a / 15.0);
}

float declination(float longitude, float latitude, float obliquity) {
    return asin_degrees(
        static_cast<float>(static_cast<double>(sin_degrees(latitude)) * cos_degrees(obliquity) +
                           static_cast<double>(cos_degrees(latitude)) * sin_degrees(obliquity) *
                               sin_degrees(longitude)));
}

HorizontalPosition horizontal_coordinates(float alpha_hours, float delta, float latitude) {
    HorizontalPosition p;
    // Hour angle in degrees: 0 on the meridian, growing westwards as sidereal time runs on.
    const float H = normalise_hours(SiderealTimeHours - alpha_hours) * 15.0f;
    const float sin_h = static_cast<float>(
        static_cast<double>(sin_degrees(delta)) * sin_degrees(latitude) +
        static_cast<double>(cos_degrees(delta)) * cos_degrees(latitude) * cos_degrees(H));
    p.altitude = asin_degrees(sin_h);
    const double below = static_cast<double>(cos_degrees(p.altitude)) * cos_degrees(latitude);
    // At the zenith or a pole every direction is the same one: call it north.
    if (below == 0.0) return p;
    const float cos_A =
        static_cast<float>((sin_degrees(delta) -
                            static_cast<double>(sin_degrees(latitude)) * sin_degrees(p.altitude)) /
                           below);
    float A = acos_degrees(cos_A);
    // The arccosine gives 0..180, the eastern half only. A positive sine of the hour angle means
    // the body has passed the meridian and stands in the west, so the angle is mirrored: 100
    // becomes 260.
    if (sin_degrees(H) > 0) A = 360.0f - A;
    // Mirroring 0 gives 360, which is north again and is kept as 0.
    if (A >= 360.0f) A = 0.0f;
    p.azimuth = A;
    return p;
}

// The longitude is used as given, with no ayanamsa added, so it must be tropical. It relies on
// SiderealTimeHours and Obliquity for the moment in question; an altitude of exactly 0 counts as
// above.
bool is_below_horizon(float longitude, float latitude, float geographic_latitude) {
    const float alpha = right_ascension_hours(longitude, latitude, Obliquity);
    const float delta = declination(longitude, latitude, Obliquity);
    return horizontal_coordinates(alpha, delta, geographic_latitude).altitude < 0;
}

namespace {

// Hour angle of rising or setting in hours, or a negative value when the
// body stays above or below the horizon all day.
float semi_diurnal_hours(float delta, float latitude) {
    // Cosine of the hour angle at which the altitude is 0. Latitude 52 and declination 23.44 give
    // about -0.555, an angle of 123.7 degrees or 8.25 hours either side of the meridian.
    const float c =
        static_cast<float>(-static_cast<double>(tan_degrees(latitude)) * tan_degrees(delta));
    // Written as a negated range test so that a NaN is turned away along with the bodies that do
    // not cross the horizon.
    if (!(c > -1.0f && c < 1.0f)) return -1.0f;
    return acos_degrees(c) * 0.06666667f;
}

}  // namespace

float rising_time(float alpha_hours, float delta, float latitude) {
    const float H0 = semi_diurnal_hours(delta, latitude);
    if (H0 < 0) return 0.0f;
    // A body rises H0 before it crosses the meridian; the added 24 keeps the difference from going
    // negative when alpha_hours is small.
    return sidereal_to_local_time(normalise_hours(alpha_hours - H0 + 24.0f));
}

float setting_time(float alpha_hours, float delta, float latitude) {
    const float H0 = semi_diurnal_hours(delta, latitude);
    if (H0 < 0) return 0.0f;
    return sidereal_to_local_time(normalise_hours(alpha_hours + H0));
}

// Works out the local sidereal time at 0h universal time on the record's date, then converts the
// sidereal hours elapsed since then into clock time.
float sidereal_to_local_time(float sidereal_hours) {
    const PersonRecord& r = ActiveRecord;
    const double J0 = julian_day(1, 0, r.Year);
    const double J = julian_day(r.Month, r.Day, r.Year);
    // Sidereal time gains about 0.0657 hours on the clock each day, so 100 days after the start of
    // the year it is some 6.57 hours ahead.
    const float d = static_cast<float>((J - J0) * 0.0657098);
    const float T0 = static_cast<float>((J0 - 2415020.0) / 36525.0);
    const double t0 = T0;
    const float S0 = static_cast<float>(
        float_modulo(
            static_cast<float>((6.646065556 + 2400.051262 * t0 + 0.000025805 * t0 * t0) * 15.0 -
                               r.Longitude),
            360.0f) /
        15.0);
    const float t = normalise_hours(d - (24.0f - S0));
    // Sidereal hours are slightly shorter than clock hours: 12 of them last about 11.967.
    const float u = static_cast<float>(normalise_hours(sidereal_hours - t) * 0.99727);
    // TimeZone is what is added to local time to get universal time, so it comes off here: 12 h
    // universal with a TimeZone of 5 is 7 h local.
    return normalise_hours(u - r.TimeZone);
}

namespace {

float sun_event(bool rising) {
    const float kept = ActivePositions.BodyLongitude[1];
    auto event = [rising]() {
        const float lambda = tropical_longitude(ActivePositions, ActivePositions.BodyLongitude[1]);
        const float alpha = right_ascension_hours(lambda, 0.0f, Obliquity);
        const float delta = declination(lambda, 0.0f, Obliquity);
        return rising ? rising_time(alpha, delta, ActiveRecord.Latitude)
                      : setting_time(alpha, delta, ActiveRecord.Latitude);
    };
    // The first estimate uses the Sun of the chart's moment. The Sun moves only about a degree a
    // day, so one recomputation at the estimated time is enough.
    float t = event();
    compute_positions(ActiveRecord, t + ActiveRecord.TimeZone, 1);
    t = event();
    ActivePositions.BodyLongitude[1] = kept;
    return t;
}

float moon_event(bool rising) {
    // Recomputing up to body 2 rewrites the Sun and the Moon, and the Moon step fills the node in
    // slot 11 too, so all three are saved.
    const int kKept[3] = {1, 2, 11};
    float longitudes[3], latitudes[3];
    for (int i = 0; i < 3; ++i) {
        longitudes[i] = ActivePositions.BodyLongitude[kKept[i]];
        latitudes[i] = ActivePositions.BodyLatitude[kKept[i]];
    }
    auto event = [rising]() {
        const float lambda = tropical_longitude(ActivePositions, ActivePositions.BodyLongitude[2]);
        const float alpha =
            right_ascension_hours(lambda, ActivePositions.BodyLatitude[2], Obliquity);
        const float delta = declination(lambda, ActivePositions.BodyLatitude[2], Obliquity);
        return rising ? rising_time(alpha, delta, ActiveRecord.Latitude)
                      : setting_time(alpha, delta, ActiveRecord.Latitude);
    };
    float t = event();
    // The Moon moves some 13 degrees a day, far more than the Sun, so the estimate is refined
    // twice.
    for (int pass = 0; pass < 2; ++pass) {
        compute_positions(ActiveRecord, t + ActiveRecord.TimeZone, 2);
        t = event();
    }
    for (int i = 0; i < 3; ++i) {
        ActivePositions.BodyLongitude[kKept[i]] = longitudes[i];
        ActivePositions.BodyLatitude[kKept[i]] = latitudes[i];
    }
    return t;
}

float moon_right_ascension() {
    return right_ascension_hours(
        tropical_longitude(ActivePositions, ActivePositions.BodyLongitude[2]),
        ActivePositions.BodyLatitude[2], Obliquity);
}

}  // namespace

float sun_rise_time() {
    return sun_event(true);
}
float sun_set_time() {
    return sun_event(false);
}
float moon_rise_time() {
    return moon_event(true);
}
float moon_set_time() {
    return moon_event(false);
}

float moon_transit_time() {
    const PersonRecord kept = ActiveRecord;
    PersonRecord& r = ActiveRecord;
    for (int pass = 0; pass < 2; ++pass) {
        compute_positions(r, r.Hour + r.TimeZone, 2);
        const float alpha = moon_right_ascension();
        // Sidereal time minus right ascension is the Moon's hour angle, roughly the time since its
        // transit, so it is taken off the clock time. At 20 h with sidereal time 15 and right
        // ascension 12, the next try is 17 h. The Moon has moved by then, hence the further
        // passes.
        r.Hour = normalise_hours(r.Hour - (SiderealTimeHours - alpha));
    }
    for (int pass = 0; pass < 2; ++pass) {
        compute_positions(r, r.Hour + r.TimeZone, 2);
        const float alpha = moon_right_ascension();
        r.Hour = normalise_hours(r.Hour - normalise_hours(SiderealTimeHours - alpha));
    }
    const float result = normalise_hours(r.Hour);
    // The record goes back first, because the recomputation below takes its hour from it; the
    // other order would leave the bodies at the transit's moment.
    ActiveRecord = kept;
    compute_positions(ActiveRecord, ActiveRecord.Hour + ActiveRecord.TimeZone, 2);
    return result;
}

// From 355 to 9 in a day with the target at 2, the arcs are 7 and 14, giving 12 hours. Backward
// motion works too: 10 to 6 with the target at 8 gives -2 and -4, again 12. A result below 0 or
// above 24 means the target is not met within the day.
float crossing_hours(float target, float start, float next_day) {
    // Signed shortest arc from `from` to `to`: positive ahead, negative behind.
    auto signed_arc = [](float to, float from) {
        const float d = angular_distance(to, from);
        if (d == 0.0f) return 0.0f;
        return float_modulo(to - from, 360.0f) <= 180.0f ? d : -d;
    };
    const float d1 = signed_arc(target, start);
    float d2 = signed_arc(next_day, start);
    // A body that has not moved would divide by zero; the tiny arc gives a huge result instead, or
    // 0 when it already stands on the target.
    if (d2 == 0.0f) d2 = 1e-9f;
    return static_cast<float>(static_cast<double>(d1) * 24.0 / d2);
}
