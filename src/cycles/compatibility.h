// Compatibility of the active person's birth date with a second date, by
// the four cycles of the biorhythm.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Percentages of closeness in phase, 0..100, for the cycles of 23, 28, 33
// and 42 days, and their average.
struct Compatibility {
    int cycle[4];
    int average;
};
Compatibility compatibility_of(long days_apart);

// The lines of the result box for two dates.
std::vector<std::string> compatibility_lines(int birth_month, int birth_day, int birth_year,
                                             int month, int day, int year);

// All three 0 ask for the second date (written back when typed); a date
// handed in is taken as it is.
void show_compatibility(std::int16_t& month, std::int16_t& day, std::int16_t& year);

// C asks for the second date; Ctrl+C takes the transit date.
void compatibility_command();
void transit_compatibility_command();
