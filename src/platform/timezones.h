// The system's tzdata: which offset from universal time a zone had in force
// at a local date and clock time, summer time included.
#pragma once

#include <string>

enum class LocalTime {
    Unique,    // the clock showed this time once
    Skipped,   // the clocks jumped over it (the hour lost in spring)
    Repeated,  // the clocks showed it twice (the hour gained in autumn)
    Unknown,   // no such zone, or a date before the zone's recorded history
};

struct ZoneOffset {
    LocalTime kind = LocalTime::Unknown;
    // Hours west of Greenwich (the program's convention: UT = Hour + zone).
    // For a skipped or repeated time, the offset in force before the change.
    float hours_west = 0;
    bool summer_time = false;  // the zone's daylight flag at that moment
    std::string abbreviation;  // "CEST", "EST", ...
};

// A zone name is "Area/Location" of letters, digits, "_", "-", "+" and "/";
// anything else (a path, "..") is no zone.
bool is_zone_name(const std::string& name);

// The offset of `zone` at the local clock time `hour` (decimal hours) of the
// given day of the Gregorian calendar.
ZoneOffset zone_offset_at(const std::string& zone, int year, int month, int day, float hour);
