// The text helpers of the command-line output: shortest numbers, degrees,
// dates and times as the screens show them.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>

// The shortest text that reads back as the same float (or double).
template <typename Number>
std::string shortest(Number value) {
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Flushes; on failure says so on err and returns false.
bool written(std::ostream& out, std::ostream& err, const std::string& command);
// Degrees and minutes as the screens show them, in UTF-8.
std::string deg_min(float value);
// Padded to `width` characters (not bytes).
std::string padded(const std::string& text, std::size_t width);
std::string date_iso(int month, int day, int year);
std::string sign_abbreviation(float longitude);
// Hours and minutes as the screens show them: 13:45'.
std::string hours_text(float hours);

// Date "YYYY-MM-DD" and time "HH:MM" of a moment (Julian day of 0h UT and
// the universal hour) in a zone, to the minute the screens show.
struct ZonedText {
    std::string date, time;
};
ZonedText zoned_text(double julian_day, float universal_hour, float zone);
// Which clock the times of a list are in, for its text heading:
// "times in zone 5.00 (5:00' west of Greenwich)", or universal time.
std::string zone_heading(float zone);
