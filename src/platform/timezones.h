// The system's tzdata: which offset from universal time a zone had in force
// at a local date and clock time, summer time included. Safe to call from
// several threads at once.
#pragma once

#include <string>

enum class LocalTime {
    Unique,         // the clock showed this time once
    Skipped,        // the clocks jumped over it (the hour lost in spring)
    Repeated,       // the clocks showed it twice (the hour gained in autumn)
    BeforeRecords,  // before the zone's first transition: people kept the
                    // mean time of their own place (the caller knows its longitude)
    Unknown,        // no zone name, or no date the question can be asked for
    Missing,        // no zone file of that name
    Damaged,        // the zone file is there but cannot be read as one
};

struct ZoneOffset {
    LocalTime kind = LocalTime::Unknown;
    // Seconds west of Greenwich (the program's convention: UT = Hour + zone),
    // and the same in hours. For a skipped or repeated time, the offset in
    // force before the change.
    int seconds_west = 0;
    float hours_west = 0;
    // The larger of the year's two offsets (tzdata's daylight flag is not
    // used alone: Dublin's winter is written as a negative save).
    bool summer_time = false;
    std::string abbreviation;  // "CEST", "EST", "PMT", ...
};

// A zone name is "Area/Location" of letters, digits, "_", "-", "+" and "/";
// anything else (a path, "..") is no zone.
bool is_zone_name(const std::string& name);

// False in a build without the zone database (the web build): every zone is
// then Missing.
bool zone_database_available();

// The offset of `zone` at the local clock time `hour` (decimal hours) of the
// given day of the Gregorian calendar. Zone files are looked for in $TZDIR,
// else /usr/share/zoneinfo.
ZoneOffset zone_offset_at(const std::string& zone, int year, int month, int day, float hour);
