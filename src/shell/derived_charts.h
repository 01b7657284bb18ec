// The commands of the derived charts: the solar-return option R, the transit
// option T, the chart keys 4 to 9, the progressed chart P, the primary
// directions D and the transit of a moon phase.
#pragma once

#include <string>

#include "persons/record.h"

// The solar return or the transit of `moment` to the natal chart in the
// active pair, as the window and the command line compute it: the natal pair
// kept in the chart's slot, the moment computed into the active pair, then
// (after before_exchange, when given) the two exchanged and chart_kind set.
void compute_solar_return_of(const PersonRecord& moment, void (*before_exchange)() = nullptr);
void compute_transit_of(const PersonRecord& moment, void (*before_exchange)() = nullptr);

// R: the anniversary year (1800 to 2100, asked again until valid) and the
// place, then the return's listing and its European chart. Esc at the year
// puts the radix chart back and leaves the option not computed.
void solar_return_option();
// T: the date, hour and place of the transit, its listing, then the
// comparative chart. Abandoning either form puts the radix chart back and
// leaves the option not computed.
void transit_option();
// The year typed at the solar-return prompt, rounded (halves to even), when
// it is 1800 to 2100.
bool typed_year(const std::string& text, int& year);

// Keys 4, 5, 6 (styles 1, 2, 3) and 7, 8, 9: the chart, or a message asking
// for the option first while it has not been computed.
void solar_return_chart(int style);
void transit_chart(int style);

// P and D: ask the age, compute, draw; Esc or an age of 0 changes nothing.
void progressed_chart();
void directed_chart();

// The comparative transit chart of a moment picked in the moon-phase list:
// julian_day of 0h gives the date, universal_hour the time; the place is
// that of the chart on screen. No listing or key wait comes first.
void moon_phase_transit_chart(double julian_day, float universal_hour);

// The age typed in answer to the question: false for Esc, for a value of 0
// (a text that is no number reads 0) and for one beyond +-9999 years.
bool typed_age(const std::string& answer, int& age);
