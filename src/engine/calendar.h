// Calendar and time: Julian days, sidereal time, obliquity, date carrying.
#pragma once

#include "screen/format.h"

#include <cstdint>
#include <string>

struct SiderealTime {
    double julian_day = 0;     // 0h UT of the civil date
    float T = 0;               // Julian centuries from 1900 January 0.5, incl. time of day
    float ramc = 0;            // right ascension of the meridian, degrees 0..360
    float sidereal_hours = 0;  // ramc / 15
    float obliquity = 0;       // mean obliquity of the moment, degrees
};

// Longitude west positive. sidereal_moment touches no global;
// compute_sidereal_time also sets Obliquity.
SiderealTime sidereal_moment(int month, int day, int year, float universal_hours, float longitude);
SiderealTime compute_sidereal_time(int month, int day, int year, float universal_hours,
                                   float longitude);
// Julian day of 0h (ends in .5); Gregorian from 15 October 1582 on.
double julian_day(int month, int day, int year);
// The moment and place as the engine takes them: a clock time or longitude
// that is not a number counts as 0, and the hours stay within what the
// 16-bit years can name. Every engine starts from these.
float engine_universal_hours(float universal_hours);
float engine_longitude(float longitude);
// The Julian day (universal time) of a civil date at universal_hours, as
// every engine takes the moment: julian_day + engine_universal_hours / 24.
double universal_julian_day(int month, int day, int year, float universal_hours);
// A Julian day (universal time) as the Julian day of 0h of its civil day
// and the universal hour, 0 <= hour < 24 in single precision.
void split_moment(double julian_day_ut, double& julian_day_of_0h, float& universal_hour);
void calendar_date(double jd, std::int16_t& month, std::int16_t& day, std::int16_t& year);
// Carries whole days so that 0 <= hour <= 24. A non-finite hour is refused:
// returns false and changes nothing.
bool normalise_date_hour(std::int16_t& month, std::int16_t& day, std::int16_t& year, float& hour);
std::string weekday_name(int weekday);
// "Saturday January 1 2000".
std::string date_text(int month, int day, int year);  // 0 Sunday .. 6 Saturday, else ""
float obliquity_of(float T);            // degrees
