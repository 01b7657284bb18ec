// Calendar arithmetic the personal cycles and the perpetual calendar share:
// month lengths, weekdays, the Moon's age and the reach of the year field.
#pragma once

#include <cstdint>
#include <string>

// The years a PersonRecord's 16-bit field can hold and the screens step through.
constexpr int kFirstYear = -32767, kLastYear = 32767;

// 28..31 days, February by the leap-year rule of the calendar in use
// (Julian before 1582).
int days_in_month(int month, int year);
// Weekday of the 1st, 0 Sunday .. 6 Saturday, for any year.
int first_weekday(int month, int year);
// Age of the Moon in days, 0..29, from the epact of the year; any year and
// month 1..12 (another month counts as 0 offset).
std::int16_t moon_age(int month, int day, int year);

// A typed field read as a number: leading blanks, a sign, digits and a
// fraction, up to the first other character, rounded half to even; 0 when
// nothing numeric leads. Far values are held at the int16 limits.
int field_number(const std::string& text);
