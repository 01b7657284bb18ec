/*
 * Finds a city's time zone in World.tz and the offset that zone had at a record's date and hour,
 * then turns offsets and zone file failures into text. record_zone_offset chains the two lookups
 * and stops early when the city has no zone. Offsets count west as positive. Nothing is cached, so
 * each city lookup opens and scans the list again.
 */
#include "persons/city_zones.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "screen/format.h"

namespace {

// The shipped list is 190 KB; forty times that is room for any bank.
constexpr long kZoneListCap = 8L << 20;

}  // namespace

std::string city_zone_name(const std::string& city, const std::string& state) {
    // The closing bar makes the prefix test cover both whole fields, so a state that merely begins
    // with the wanted one does not match. Case must agree.
    const std::string wanted = trim_blanks(city) + "|" + trim_blanks(state) + "|";
    if (wanted == "||") return "";
    File file;
    if (int code = file_open_text(file, "World.tz", kZoneListCap)) {
        if (code == kFileTooLarge)
            std::fprintf(stderr, "kelvoran: World.tz is larger than %s; not read\n",
                         size_cap_text(kZoneListCap).c_str());
        return "";
    }
    std::string line, zone;
    while (file_read_line(file, line)) {
        if (line.compare(0, wanted.size(), wanted) == 0) {
            zone = line.substr(wanted.size());
            break;
        }
    }
    file_close(file);
    return is_zone_name(zone) ? zone : "";
}

ZoneOffset zone_in_force(const std::string& zone_name, const PersonRecord& record) {
    ZoneOffset z = zone_offset_at(zone_name, record.Year, record.Month, record.Day, record.Hour);
    const float longitude = record.Longitude;
    if (z.kind == LocalTime::BeforeRecords) {
        // West is positive here too: longitude -2.3375 gives -561 seconds, which is 9 minutes 21
        // seconds east.
        if (!std::isfinite(longitude) || std::fabs(longitude) > 180) return {};
        // 15 degrees an hour: 240 seconds of time a degree.
        z.seconds_west = static_cast<int>(std::lround(double(longitude) * 240.0));
        z.hours_west = static_cast<float>(z.seconds_west / 3600.0);
        z.summer_time = false;
        z.abbreviation = "LMT";
    }
    return z;
}

ZoneOffset record_zone_offset(const PersonRecord& record, std::string& zone_name) {
    zone_name = city_zone_name(field_text(record.City), field_text(record.State));
    if (zone_name.empty()) return {};
    return zone_in_force(zone_name, record);
}

int zone_seconds(float hours_west) {
    // The bound also keeps the rounded product well inside an int; an unusable zone counts as 0.
    if (!std::isfinite(hours_west) || std::fabs(hours_west) > 1000) return 0;
    return static_cast<int>(std::lround(double(hours_west) * 3600.0));
}

std::string zone_clock_text(float hours_west) {
    // The sign is dropped, so east and west read alike: 561 seconds either way gives "0:09:21".
    const int seconds = std::abs(zone_seconds(hours_west));
    char text[32];
    if (seconds % 60 != 0) {
        std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 3600, seconds / 60 % 60);
    }
    return text;
}

std::string zone_file_problem(const std::string& zone_name, LocalTime kind) {
    if (zone_name.empty()) return "";
    if (kind == LocalTime::Damaged) return "the zone file of " + zone_name + " is damaged";
    if (kind == LocalTime::Missing && !zone_database_available())
        return "this build has no zone database";
    if (kind == LocalTime::Missing) return "the system has no zone file for " + zone_name;
    return "";
}
