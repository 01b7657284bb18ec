// The Moon's progression (Z): when the progressed Moon passes the points of
// the chart, in a window over the left of the screen (saved and restored).
#pragma once

#include <vector>

// Points: 1..11 the bodies, 12..23 the cusps 1..12.
struct MoonPassage {
    float age;   // years after birth (radix) ...
    int point;
};
// The secondary-progressed Moon over 101 days after birth, passages sorted
// by age (the active pair is the natal chart).
std::vector<MoonPassage> radix_moon_passages();

// One row of the solar-return table: the date the Moon reaches the point,
// or, for the first point farther than a year's step, none.
struct ReturnPassage {
    int point;
    bool next_year;                  // "next year moon": the list ends here
    int month, day, year;
};
struct ReturnMoonTable {
    float step;                      // the Moon's advance from this return to the next
    float daily;                     // step / 365.25
    std::vector<ReturnPassage> rows;  // at most 22
};
// From the active pair (a solar return) and the Moon's longitude at the next
// return.
ReturnMoonTable return_moon_table(float next_year_moon);

void moon_progression_radix();          // Z on the radix chart
void moon_progression_solar_return();   // Z on the solar-return chart
