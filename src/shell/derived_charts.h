// The commands of the derived charts: the chart keys 4 to 9, the progressed
// chart P and the primary directions D.
#pragma once

#include <string>

// Keys 4, 5, 6 (styles 1, 2, 3) and 7, 8, 9: the chart, or a message asking
// for the option first while it has not been computed.
void solar_return_chart(int style);
void transit_chart(int style);

// P and D: ask the age, compute, draw; Esc or an age of 0 changes nothing.
void progressed_chart();
void directed_chart();

// The age typed in answer to the question: false for Esc, for a value of 0
// (a text that is no number reads 0) and for one beyond +-9999 years.
bool typed_age(const std::string& answer, int& age);
