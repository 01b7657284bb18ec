#include "persons/city_zones.h"

#include "platform/files.h"

namespace {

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
    if (file_open(file, "World.tz", FileMode::Input) != 0) return "";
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
