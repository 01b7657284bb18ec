// The biorhythm: four sine cycles from the day of birth, plotted a month at
// a time with the Moon's phases, and stepped by month and by year.
#pragma once

#include <cstdint>
#include <string>

struct BiorhythmCycle {
    int period;          // days
    const char* legend;  // shown under the plot, and the name on the command line
    int colour;
};
extern const BiorhythmCycle kBiorhythmCycles[4];

// Value of a cycle `days` after (or before) the birth, -1..1.
float cycle_value(float days, int period);

// Row t (1..days) of a month: value[t][k] of cycle k (1..4) and, in
// value[t][5], the days between that day and the birth.
struct BiorhythmMonth {
    int days = 0;
    float value[32][6] = {};
};
BiorhythmMonth biorhythm_month(double birth_jd, int month, int year);

// Modal screen; month and year both 0 ask for them first. They are left at
// the last month shown.
void show_biorhythm(const std::string& name, double birth_jd, std::int16_t& month,
                    std::int16_t& year);

// B: the active person's biorhythm for today's month; Ctrl+B asks for the month.
void biorhythm_command();
void biorhythm_ask_command();
