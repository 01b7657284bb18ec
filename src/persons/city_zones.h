// World.tz: the tzdata zone of each shipped city, and the offset the zone had
// in force on a record's date.
#pragma once

#include <string>

#include "persons/record.h"
#include "platform/timezones.h"

// The zone of the city and state (as the bank stores them, padding ignored),
// or "" for a city the list does not name (one the user added or renamed).
std::string city_zone_name(const std::string& city, const std::string& state);

// The offset of the record's city's zone at its date and hour; Unknown when
// the city has no zone name or tzdata does not reach back to the date.
ZoneOffset record_zone_offset(const PersonRecord& record, std::string& zone_name);
