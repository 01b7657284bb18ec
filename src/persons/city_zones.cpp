#include "persons/city_zones.h"

#include <cstdio>

#include "platform/files.h"

namespace {

// The shipped list is 190 KB; forty times that is room for any bank.
constexpr long kZoneListCap = 8L << 20;

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string city_zone_name(const std::string& city, const std::string& state) {
    const std::string wanted = trimmed(city) + "|" + trimmed(state) + "|";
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

ZoneOffset record_zone_offset(const PersonRecord& record, std::string& zone_name) {
    zone_name = city_zone_name(field_text(record.City), field_text(record.State));
    if (zone_name.empty()) return {};
    return zone_offset_at(zone_name, record.Year, record.Month, record.Day, record.Hour);
}
