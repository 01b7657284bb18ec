// The perpetual calendar: one month as a grid of weeks, Sunday first, today
// in white, paged by months, years and centuries, with a running clock.
#pragma once

#include <string>

// Where a day of the month sits: week 1..6 and weekday 0 (Sunday) .. 6.
struct CalendarCell {
    int week, weekday;
};
CalendarCell calendar_cell(int month, int day, int year);
// False for the ten days the Gregorian reform left out, 5 to 14 October 1582.
bool is_calendar_day(int month, int day, int year);

// The month's title centred in 27 characters, as the window prints it.
std::string calendar_title(int month, int year);

// Modal window at a text cell; it starts at today's month and leaves the
// screen as it found it. Its signature fits calendar_hook.
void show_calendar(int column, int row);

// W: the calendar at column 15, row 25.
void calendar_command();
