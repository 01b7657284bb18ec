// The derived charts' moments and positions: secondary progression, primary
// directions by the solar arc, the solar return and the transit. Each starts
// from the natal pair in ActiveRecord and ActivePositions and ends with the
// derived chart in its own slot and the natal pair active again.
#pragma once

#include "persons/record.h"

// The chart `age` days after birth (a day for each year of age, negative
// ages backwards) into ProgressedRecord and ProgressedPositions; with the
// precise engine exactly age x 24 hours after the birth moment.
void compute_progressed_chart(int age);

// Hours of clock time per year of age: the Sun's motion over the day after
// the record's moment, divided by 15 (the precise engine: its real motion,
// not floored). Changes the Sun, Moon and node of ActivePositions.
float solar_arc_hours_per_year(const PersonRecord& record);

// The fraction (0..1) of the way through its natal house for each body
// 1..11, and that house. A body exactly on a cusp starts the house that
// begins there (fraction 0); a house of size 0 holds no body.
struct HouseFractions {
    int house[12];
    float fraction[12];
};
HouseFractions house_fractions(const float* longitudes, const float* cusps);

// The clock advanced by age x the solar arc, every body carried to the same
// fraction of its natal house among the directed cusps, into
// DirectionsRecord and DirectionsPositions. Latitudes and marks stay natal.
void compute_directed_chart(int age);

// Changes the record's date and Hour to the local moment at which the Sun's
// longitude reaches target, searching from the record's date: three rounds
// of interpolation over one day in universal time at Greenwich (changing
// the Sun of ActivePositions, SiderealTimeHours and Obliquity); with the
// precise engine, a root search on the library's Sun to within 0.01 s.
void find_solar_return_moment(PersonRecord& record, float target);

// With ActiveRecord at the return's year and place: the return moment, its
// positions and houses in ActivePositions, and the Sun put exactly on
// natal_sun. The precise engine aims at the natal moment's unfloored Sun.
// The slots are not touched.
void compute_solar_return_positions(const PersonRecord& natal, float natal_sun);

// Positions and houses of ActiveRecord's moment (Hour + TimeZone) into
// ActivePositions, as every option computes its chart.
void compute_chart_positions();
