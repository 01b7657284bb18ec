#include "shell/chart_json.h"

#include <cctype>
#include <cmath>
#include <initializer_list>

#include "engine/calendar.h"
#include "engine/zodiac.h"
#include "persons/city_zones.h"
#include "persons/frames.h"
#include "platform/cp437.h"
#include "screen/format.h"

namespace {

// D.MM (or H.MM) with a minus sign for negative values: 51.29, -0.30.
std::string dmm_text(float value) {
    return (value < 0 ? "-" : "") + trim_blanks(format_deg_min(std::fabs(value), "."));
}

const char* truth(bool value) {
    return value ? "true" : "false";
}

// A CSV field: quoted when it holds a comma, quote or line break.
std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

void append_chart_json(std::string& out, const ShownChart& c, bool one_line) {
    const PersonRecord& r = c.record;
    const PositionSet& p = c.positions;
    const char* const next = one_line ? ", " : ",\n  ";
    const char* const next_body = one_line ? ", " : ",\n    ";
    bool first = true;
    auto key = [&](const char* name) {
        out += first ? (one_line ? "{" : "{\n  ") : next;
        first = false;
        out += '"';
        out += name;
        out += "\": ";
    };
    int houses[12] = {};
    if (c.houses_converged) house_positions(p.BodyLongitude, p.Cusp, houses, 11);
    const std::string shown_name = cp437_to_utf8(field_text(r.Name));
    if (!shown_name.empty()) key("name"), out += json_string(shown_name);
    key("kind"), out += json_string(chart_kind_text(c.kind));
    key("date"), out += json_string(date_iso(r.Month, r.Day, r.Year));
    key("time"), out += json_string(dmm_text(r.Hour));
    key("zone"), out += json_string(dmm_text(r.TimeZone));
    key("zone_seconds"), out += std::to_string(zone_seconds(r.TimeZone));
    key("latitude"), out += json_string(dmm_text(r.Latitude));
    key("longitude"), out += json_string(dmm_text(r.Longitude));
    if (c.city && c.city->from_city && !field_text(r.City).empty()) {
        key("city"), out += json_string(cp437_to_utf8(field_text(r.City)));
        key("state"), out += json_string(cp437_to_utf8(field_text(r.State)));
        key("tz_name"), out += json_string(c.city->tz_name);
        key("summer_time"), out += truth(c.city->summer_time);
        key("local_mean_time"), out += truth(c.city->local_mean_time);
    }
    key("julian_day"), out += shortest(julian_day(r.Month, r.Day, r.Year));
    key("julian_day_ut"),
        out += shortest(universal_julian_day(r.Month, r.Day, r.Year, r.Hour + r.TimeZone));
    key("sidereal_time_hours"), out += shortest(c.sidereal_hours);
    key("obliquity"), out += shortest(c.obliquity);
    key("houses_converged"), out += truth(c.houses_converged);
    key("house_system"), out += json_string(house_system_option_name(c.houses));
    key("zodiac"), out += json_string(zodiac_option_name(c.zodiac));
    if (c.zodiac != Zodiac::kTropical) key("ayanamsa"), out += shortest(p.Ayanamsa);
    key("ascendant"), out += shortest(p.Ascendant);
    key("midheaven"), out += shortest(p.Midheaven);
    key("bodies"), out += one_line ? "[" : "[\n    ";
    char number[32];
    auto add_number = [&](float v) {
        if (std::isfinite(v))
            out.append(number, shortest_longitude(number, number + sizeof number, v));
        else
            out += "null";
    };
    for (int i = 1; i <= 11; ++i) {
        if (i > 1) out += next_body;
        out += "{\"index\": ";
        out += std::to_string(i);
        out += ", \"name\": \"";
        out += body_name(i);  // plain letters, nothing to escape
        out += "\", \"longitude\": ";
        add_number(p.BodyLongitude[i]);
        out += ", \"latitude\": ";
        add_number(p.BodyLatitude[i]);
        out += ", \"retrograde\": ";
        out += truth(p.RetroMark[i] == 'r');
        out += ", \"sign\": \"";
        out += sign_name(sign_of(p.BodyLongitude[i]));
        out += "\", \"house\": ";
        out += c.houses_converged ? std::to_string(houses[i]) : "null";
        out += '}';
    }
    out += one_line ? "]" : "\n  ]";
    key("cusps"), out += "[";
    for (int h = 1; h <= 12; ++h) {
        if (h > 1) out += ", ";
        add_number(p.Cusp[h]);
    }
    out += one_line ? "]}\n" : "]\n}\n";
}

const std::string& chart_csv_header() {
    static const std::string header = [] {
        std::string h =
            "name,kind,date,time,zone,zone_seconds,latitude,longitude,julian_day,julian_day_ut,"
            "sidereal_time_hours,obliquity,houses_converged,house_system,zodiac,ayanamsa,"
            "ascendant,midheaven";
        for (int i = 1; i <= 11; ++i) {
            std::string name = body_name(i);
            for (char& ch : name) ch = ch == ' ' ? '_' : static_cast<char>(std::tolower(ch));
            for (const char* part : {"_longitude", "_latitude", "_retrograde", "_sign", "_house"})
                h += "," + name + part;
        }
        for (int k = 1; k <= 12; ++k) h += ",cusp_" + std::to_string(k);
        return h + "\n";
    }();
    return header;
}

void append_chart_csv(std::string& out, const ShownChart& c) {
    const PersonRecord& r = c.record;
    const PositionSet& p = c.positions;
    int houses[12] = {};
    if (c.houses_converged) house_positions(p.BodyLongitude, p.Cusp, houses, 11);
    out += csv_field(cp437_to_utf8(field_text(r.Name)));
    for (const std::string& v : std::initializer_list<std::string>{
             csv_field(chart_kind_text(c.kind)), date_iso(r.Month, r.Day, r.Year), dmm_text(r.Hour),
             dmm_text(r.TimeZone), std::to_string(zone_seconds(r.TimeZone)), dmm_text(r.Latitude),
             dmm_text(r.Longitude), shortest(julian_day(r.Month, r.Day, r.Year)),
             shortest(universal_julian_day(r.Month, r.Day, r.Year, r.Hour + r.TimeZone)),
             shortest(c.sidereal_hours), shortest(c.obliquity),
             std::string(truth(c.houses_converged)),
             std::string(house_system_option_name(c.houses)),
             std::string(zodiac_option_name(c.zodiac)),
             c.zodiac != Zodiac::kTropical ? shortest(p.Ayanamsa) : std::string(),
             shortest(p.Ascendant), shortest(p.Midheaven)})
        out += "," + v;
    for (int i = 1; i <= 11; ++i) {
        out += "," + shortest(p.BodyLongitude[i]) + "," + shortest(p.BodyLatitude[i]) + "," +
               truth(p.RetroMark[i] == 'r') + "," + sign_name(sign_of(p.BodyLongitude[i])) + "," +
               (c.houses_converged ? std::to_string(houses[i]) : std::string());
    }
    for (int h = 1; h <= 12; ++h) out += "," + shortest(p.Cusp[h]);
    out += "\n";
}

void append_chart_error(std::string& out, bool csv, int line, const std::string& reason) {
    if (csv)
        out += "error," + std::to_string(line) + "," + csv_field(reason) + "\n";
    else
        out += "{\"line\": " + std::to_string(line) + ", \"error\": " + json_string(reason) + "}\n";
}
