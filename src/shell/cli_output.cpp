/*
 * Turns longitudes, hours and dates into the text the command line prints, working through the
 * screens' own formatter so that both round minutes alike. The longest path is zoned_text: it
 * takes the local moment, reads the rounded hours and minutes back out of hours_text, and passes
 * the possibly shifted date to date_iso. Degree signs leave here as UTF-8, which is why padded
 * counts characters.
 */
#include "shell/cli_output.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/zodiac.h"
#include "platform/cp437.h"
#include "screen/format.h"
#include "tables/moon_phases.h"

// Many write errors surface only when the buffer is emptied, so the flush must come before the
// stream is tested.
bool written(std::ostream& out, std::ostream& err, const std::string& command) {
    out.flush();
    if (out) return true;
    err << "kelvoran " << command << ": the output could not be written\n";
    return false;
}

std::string deg_min(float value) {
    return cp437_to_utf8(format_deg_min(value, "\xF8"));
}

std::string padded(const std::string& text, std::size_t width) {
    // Columns count characters, and the degree sign is two bytes in UTF-8.
    std::size_t shown = 0;
    // A UTF-8 continuation byte has 10 as its top two bits and is not counted: a degree sign
    // followed by "5" is three bytes but two columns.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++shown;
    // The comparison also keeps the unsigned subtraction from wrapping; text that is too long
    // comes back uncut.
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

std::string date_iso(int month, int day, int year) {
    // These ranges keep each computed character a digit: 1987 / 100 % 10 is 19 % 10, giving '9'.
    // Values outside them go through snprintf below.
    if (year >= 0 && year <= 9999 && month >= 0 && month <= 99 && day >= 0 && day <= 99) {
        // By hand: a batch writes one for every chart.
        const char text[10] = {static_cast<char>('0' + year / 1000),
                               static_cast<char>('0' + year / 100 % 10),
                               static_cast<char>('0' + year / 10 % 10),
                               static_cast<char>('0' + year % 10),
                               '-',
                               static_cast<char>('0' + month / 10),
                               static_cast<char>('0' + month % 10),
                               '-',
                               static_cast<char>('0' + day / 10),
                               static_cast<char>('0' + day % 10)};
        // The length is passed because the array has no terminating zero.
        return std::string(text, sizeof text);
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

std::string sign_abbreviation(float longitude) {
    return sign_name(sign_of(longitude)).substr(0, 3);
}

std::string hours_text(float hours) {
    return format_deg_min(hours, ":");
}

std::string zone_heading(float zone) {
    // The sign is taken off before formatting and put back by hand; a positive zone lies west of
    // Greenwich, a negative one east.
    if (zone == 0) return "times in universal time (zone 0.00)";
    const float hours = std::fabs(zone);
    return "times in zone " + std::string(zone < 0 ? "-" : "") +
           trim_blanks(format_deg_min(hours, ".")) + " (" + trim_blanks(hours_text(hours)) +
           (zone < 0 ? " east" : " west") + " of Greenwich)";
}

ZonedText zoned_text(double day, float universal_hour, float zone) {
    LocalMoment m = local_moment(day, universal_hour, zone);
    // The minutes as the screens round them; 24:00 is the next day's 00:00.
    const std::string shown = trim_blanks(hours_text(m.hour));
    // In a text such as 13:45' the hours end at the colon and exactly two characters after it are
    // minutes, which leaves the apostrophe out.
    const std::size_t colon = shown.find(':');
    int hours = std::stoi(shown.substr(0, colon));
    const int minutes = std::stoi(shown.substr(colon + 1, 2));
    if (hours >= 24) {
        hours -= 24;
        // The old date is turned into a day number before calendar_date overwrites it, so 24:00 on
        // 31 December becomes 00:00 on 1 January of the next year.
        calendar_date(julian_day(m.month, m.day, m.year) + 1, m.month, m.day, m.year);
    }
    auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    return {date_iso(m.month, m.day, m.year), two(hours) + ":" + two(minutes)};
}
