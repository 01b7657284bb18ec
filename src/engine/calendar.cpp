#include "engine/calendar.h"

#include <algorithm>
#include <cmath>

#include "engine/angles.h"
#include "engine/position_set.h"

namespace {

double fix(double x) {
    return std::trunc(x);
}

struct WholeDate {
    long month, day, year;
};

// The civil date of the day number z (a Julian day + 0.5, truncated).
WholeDate date_of_day_number(double z) {
    double a = z;
    if (z > 2299160) {
        const double alpha = fix((z - 1867216.25) / 36524.25);
        a = z + 1 + alpha - fix(alpha / 4);
    }
    const double b = a + 1524;
    const double c = fix((b - 122.1) / 365.25);
    const double d = fix(365.25 * c);
    const double e = fix((b - d) / 30.6001);
    const double month = e > 13.5 ? e - 13 : e - 1;
    const double year = month < 2.5 ? c - 4715 : c - 4716;
    return {std::lrint(month), std::lrint(b - d - fix(30.6001 * e)), std::lrint(year)};
}

// More hours than the 16-bit year field can carry.
constexpr double kHourLimit = 24.0 * 366.0 * 70000.0;
// The engine's centuries from 1900: before the earliest 16-bit year, and up to
// the year 27700, short of where Pluto's orbit stops being an ellipse.
constexpr double kEarliestCentury = -350.0;
constexpr double kLatestCentury = 258.0;

}  // namespace

float engine_universal_hours(float universal_hours) {
    if (!std::isfinite(universal_hours)) return 0.0f;
    return static_cast<float>(
        std::clamp(static_cast<double>(universal_hours), -kHourLimit, kHourLimit));
}

float engine_longitude(float longitude) {
    return std::isfinite(longitude) ? longitude : 0.0f;
}

float obliquity_of(float T) {
    return static_cast<float>(23.4522944 -
                              (46.845 * T + 0.0059 * T * T - 0.00181 * T * T * T) / 3600.0);
}

SiderealTime sidereal_moment(int month, int day, int year, float universal_hours, float longitude) {
    SiderealTime st;
    // Every position and house starts here, so this is where a moment no
    // theory can hold is brought back into the engine's range: a clock time
    // or longitude that is not a number counts as 0, and the time is kept
    // within the centuries where every orbit stays an ellipse (Pluto's
    // eccentricity reaches 1 near the year 27800).
    longitude = engine_longitude(longitude);
    // The general Julian day: the short civil formula is right only for 1801-2099.
    st.julian_day = julian_day(month, day, year);
    const double U = engine_universal_hours(universal_hours);
    const double centuries = (st.julian_day - 2415020.0 + U / 24.0) / 36525.0;
    st.T = static_cast<float>(std::clamp(centuries, kEarliestCentury, kLatestCentury));
    const double T = st.T;
    const float theta = static_cast<float>(
        (6.646065556 + 2400.051262 * T + 0.000025805 * T * T + U) * 15.0 - longitude);
    st.ramc = float_modulo(theta, 360.0f);
    st.sidereal_hours = static_cast<float>(st.ramc / 15.0);
    st.obliquity = obliquity_of(st.T);
    return st;
}

SiderealTime compute_sidereal_time(int month, int day, int year, float universal_hours,
                                   float longitude) {
    const SiderealTime st = sidereal_moment(month, day, year, universal_hours, longitude);
    Obliquity = st.obliquity;
    return st;
}

double julian_day(int month, int day, int year) {
    // The Gregorian rule holds from 15 October 1582 on, that day included.
    const long key = static_cast<long>(year) * 10000L + month * 100L + day;
    double y = year;
    double m = month;
    if (month < 3) {
        y -= 1;
        m += 12;
    }
    double b = 0;
    if (key >= 15821015L) {
        const double a = fix(y / 100);
        b = 2 - a + fix(a / 4);
    }
    const double c = std::floor(365.25 * y);
    const double e = fix(30.6001 * (m + 1));
    return b + c + day + e + 1720994.5;
}

double universal_julian_day(int month, int day, int year, float universal_hours) {
    return julian_day(month, day, year) + engine_universal_hours(universal_hours) / 24.0;
}

void split_moment(double julian_day_ut, double& julian_day_of_0h, float& universal_hour) {
    double day_start = std::floor(julian_day_ut - 0.5) + 0.5;
    float hour = static_cast<float>((julian_day_ut - day_start) * 24.0);
    // A moment a hair before midnight rounds to 24 h in single precision.
    if (hour >= 24.0f) {
        hour = 0;
        day_start += 1;
    }
    julian_day_of_0h = day_start;
    universal_hour = hour;
}

void calendar_date(double jd, std::int16_t& month, std::int16_t& day, std::int16_t& year) {
    const double a = jd + 0.5;
    const double z = fix(a);
    const double f = a - fix(a);
    WholeDate date = date_of_day_number(z);
    const double day_value = static_cast<double>(date.day) + f;
    // The day's fraction rounds (halves to even); when that carries it to the
    // next day, take that day from the calendar, so that 31 January in the
    // afternoon is 1 February and not a 32nd of January.
    const double rounded = std::nearbyint(day_value);
    if (rounded > static_cast<double>(date.day)) {
        date = date_of_day_number(z + 1);
    }
    month = static_cast<std::int16_t>(date.month);
    day = static_cast<std::int16_t>(date.day);
    year = static_cast<std::int16_t>(date.year);
}

bool normalise_date_hour(std::int16_t& month, std::int16_t& day, std::int16_t& year, float& hour) {
    if (!std::isfinite(hour) || std::fabs(hour) > kHourLimit) return false;
    double jd = julian_day(month, day, year);
    const double h = hour;
    // Whole days at once; 24 itself stays 24, as one day at a time would leave it.
    double days = 0;
    if (h > 24)
        days = std::ceil(h / 24) - 1;
    else if (h < 0)
        days = std::floor(h / 24);
    jd += days;
    const float result = static_cast<float>(h - days * 24);
    const double last_day = julian_day(12, 31, 32767);
    const double first_day = julian_day(1, 1, -32767);
    if (jd < first_day || jd > last_day) return false;
    calendar_date(jd, month, day, year);
    hour = result;
    return true;
}

std::string weekday_name(int weekday) {
    static const char* const kNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
    if (weekday < 0 || weekday > 6) return "";
    return kNames[weekday];
}

std::string date_text(int month, int day, int year) {
    double jd = julian_day(month, day, year);
    double weeks = (jd + 1.5) / 7;
    int weekday = static_cast<int>(std::floor((weeks - std::trunc(weeks)) * 7 + 0.5));
    return weekday_name(weekday) + " " + month_name(month) + " " + std::to_string(day) + " " +
           std::to_string(year);
}
