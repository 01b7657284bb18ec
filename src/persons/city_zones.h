// World.tz: the tzdata zone of each shipped city, and the offset the zone had
// in force on a record's date.
#pragma once

#include <string>

#include "persons/record.h"
#include "platform/timezones.h"

// The zone of the city and state (as the bank stores them, padding ignored),
// or "" for a city the list does not name (one the user added or renamed).
std::string city_zone_name(const std::string& city, const std::string& state);

// The offset of `zone_name` at the record's date and hour. Before the zone's
// first transition it is the mean time of the record's own longitude
// (longitude / 15, to the second); Missing or Damaged when the zone file is
// missing or unreadable, and the caller keeps the bank's zone.
ZoneOffset zone_in_force(const std::string& zone_name, const PersonRecord& record);
// The same for the record's city's zone (zone_name is set to it).
ZoneOffset record_zone_offset(const PersonRecord& record, std::string& zone_name);

// The zone in whole seconds, west positive.
int zone_seconds(float hours_west);
// "2:00" or, when the zone has seconds, "0:09:21": the size of a zone.
std::string zone_clock_text(float hours_west);
// Why the bank's zone was kept, for a zone file that is missing or damaged
// ("" for any other kind).
std::string zone_file_problem(const std::string& zone_name, LocalTime kind);
