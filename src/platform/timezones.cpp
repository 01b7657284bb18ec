// Offsets through CCTZ over the system's zone files. The library keeps each
// zone it has read, behind its own lock, so questions from several threads
// need nothing of ours; the process's TZ is never touched.
#include "platform/timezones.h"

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

using Moment = cctz::time_point<cctz::seconds>;

bool zone_file_exists(const std::string& zone) {
    const char* dir = std::getenv("TZDIR");
    const std::string path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + zone;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Summer time is the larger of the offsets the local year saw, when the
// moment's own flag says daylight or the smaller offset carries the flag
// instead (tzdata writes Irish winter as a negative save). One offset all
// year, as British Standard Time 1968-71, is no summer time.
bool is_summer_time(const cctz::time_zone& tz, Moment at) {
    const cctz::time_zone::absolute_lookup here = tz.lookup(at);
    const cctz::civil_year year(here.cs);
    const Moment start = tz.lookup(cctz::civil_second(year)).pre;
    const Moment end = tz.lookup(cctz::civil_second(year + 1)).pre;
    int smallest = here.offset, largest = here.offset;
    bool smallest_flagged = here.is_dst;
    auto count = [&](const cctz::time_zone::absolute_lookup& a) {
        if (a.offset < smallest || (a.offset == smallest && a.is_dst)) {
            smallest_flagged = a.offset < smallest ? a.is_dst : true;
            smallest = a.offset;
        }
        if (a.offset > largest) largest = a.offset;
    };
    count(tz.lookup(start));
    Moment t = start;
    cctz::time_zone::civil_transition change;
    // A handful of changes a year at most; the bound only guards odd data.
    for (int i = 0; i < 64 && tz.next_transition(t, &change); ++i) {
        const Moment next = tz.lookup(change.to).trans;
        if (next >= end || next <= t) break;
        t = next;
        count(tz.lookup(t));
    }
    return here.offset == largest && largest > smallest && (here.is_dst || smallest_flagged);
}

}  // namespace

bool zone_database_available() {
    return true;
}

ZoneOffset zone_offset_at(const std::string& zone, int year, int month, int day, float hour) {
    ZoneOffset result;
    if (!is_zone_name(zone) || month < 1 || month > 12 || day < 1 || day > 31 ||
        !std::isfinite(hour) || hour < -48 || hour > 48 || year < 1 || year > 9999)
        return result;
    if (!zone_file_exists(zone)) {
        result.kind = LocalTime::Missing;
        return result;
    }
    cctz::time_zone tz;
    if (!cctz::load_time_zone(zone, &tz)) {
        result.kind = LocalTime::Damaged;
        return result;
    }
    const cctz::civil_second clock =
        cctz::civil_second(year, month, day) + std::llround(double(hour) * 3600.0);
    const cctz::time_zone::civil_lookup found = tz.lookup(clock);
    // For a skipped or repeated time, the offset is the one in force just
    // before the change.
    const Moment at = found.kind == cctz::time_zone::civil_lookup::SKIPPED
                          ? found.trans - cctz::seconds(1)
                          : found.pre;
    const cctz::time_zone::absolute_lookup in_force = tz.lookup(at);
    cctz::time_zone::civil_transition change;
    switch (found.kind) {
        case cctz::time_zone::civil_lookup::SKIPPED:
            result.kind = LocalTime::Skipped;
            break;
        case cctz::time_zone::civil_lookup::REPEATED:
            result.kind = LocalTime::Repeated;
            break;
        default:
            result.kind = tz.prev_transition(at + cctz::seconds(1), &change)
                              ? LocalTime::Unique
                              : LocalTime::BeforeRecords;
            break;
    }
    result.seconds_west = -in_force.offset;
    result.hours_west = static_cast<float>(result.seconds_west / 3600.0);
    result.summer_time = result.kind != LocalTime::BeforeRecords && is_summer_time(tz, at);
    result.abbreviation = in_force.abbr ? in_force.abbr : "";
    return result;
}
