// Equatorial and horizontal coordinates, rising, transit and setting.
#pragma once

float right_ascension_hours(float longitude, float latitude, float obliquity);
float declination(float longitude, float latitude, float obliquity);

struct HorizontalPosition {
    float altitude = 0;  // -90..90
    float azimuth = 0;   // from north through east, 0..360
};
// Uses SiderealTimeHours.
HorizontalPosition horizontal_coordinates(float alpha_hours, float delta, float latitude);
bool is_below_horizon(float longitude, float latitude, float geographic_latitude);

// Local clock time on ActiveRecord's date, or 0 when the body does not rise or set.
float rising_time(float alpha_hours, float delta, float latitude);
float setting_time(float alpha_hours, float delta, float latitude);
float sidereal_to_local_time(float sidereal_hours);

// From ActiveRecord and ActivePositions; they restore what they recompute.
float sun_rise_time();
float sun_set_time();
float moon_rise_time();
float moon_set_time();
// Changes ActiveRecord.Hour while searching and restores it.
float moon_transit_time();

// Hours after the start at which a longitude moving from start to next_day
// reaches target (linear over the day, across 0 degrees).
float crossing_hours(float target, float start, float next_day);
