// The number and date forms of the options: D.MM, YYYY-MM-DD and YYYY-MM.
#pragma once

#include <string>

struct CivilDate {
    int month = 0, day = 0, year = 0;
};

bool all_digits(const std::string& s);
// YYYY-MM-DD, a real day of the calendar in use.
CivilDate parse_date(const std::string& option, const std::string& text);
// A number in D.MM (or H.MM) form, returned in decimal degrees (hours).
// `letters` are the hemisphere letters allowed in place of the point, the
// positive one first ("NS", "WE"), or empty.
float parse_dmm(const std::string& option, const std::string& text, const std::string& letters);
float parse_in_range(const std::string& option, const std::string& text, const std::string& letters,
                     float low, float high, bool high_included, const char* range_text);

// YYYY-MM, month 01..12 of a year from 0001: month and year (day 0).
CivilDate parse_month(const std::string& option, const std::string& text);
