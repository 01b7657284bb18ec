// The zone offsets of a build without the zone database (no CCTZ for the
// web build): every zone is missing, so callers keep the bank's zone.
#include "platform/timezones.h"

bool zone_database_available() {
    return false;
}

ZoneOffset zone_offset_at(const std::string& zone, int, int, int, float) {
    ZoneOffset result;
    if (is_zone_name(zone)) result.kind = LocalTime::Missing;
    return result;
}
