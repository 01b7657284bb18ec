#include "shell/chart_json.h"

#include <cctype>
#include <charconv>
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
void append_dmm(std::string& out, float value) {
    if (value < 0) out += '-';
    append_deg_min(out, std::fabs(value));
}

std::string dmm_text(float value) {
    std::string text;
    append_dmm(text, value);
    return text;
}

// The shortest text that reads back, or null; floats (most of them
// hundredths) by the quick way of the ephemeris.
void append_shortest(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    out.append(buffer, shortest_longitude(buffer, buffer + sizeof buffer, value));
}

void append_shortest(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void append_int(std::string& out, long value) {
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// A name field as a JSON string; plain ASCII needs no conversion.
void append_field_json(std::string& out, const char (&field)[30]) {
    const std::string text = field_text(field);
    for (unsigned char c : text)
        if (c >= 0x80) {
            append_json_string(out, cp437_to_utf8(text));
            return;
        }
    append_json_string(out, text);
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
    auto dmm = [&](float value) {
        out += '"';
        append_dmm(out, value);
        out += '"';
    };
    int houses[12] = {};
    if (c.houses_converged) house_positions(p.BodyLongitude, p.Cusp, houses, 11);
    if (!field_text(r.Name).empty()) key("name"), append_field_json(out, r.Name);
    key("kind"), append_json_string(out, chart_kind_text(c.kind));
    key("date"), append_json_string(out, date_iso(r.Month, r.Day, r.Year));
    key("time"), dmm(r.Hour);
    key("zone"), dmm(r.TimeZone);
    key("zone_seconds"), append_int(out, zone_seconds(r.TimeZone));
    key("latitude"), dmm(r.Latitude);
    key("longitude"), dmm(r.Longitude);
    if (c.city && c.city->from_city && !field_text(r.City).empty()) {
        key("city"), append_field_json(out, r.City);
        key("state"), append_field_json(out, r.State);
        key("tz_name"), append_json_string(out, c.city->tz_name);
        key("summer_time"), out += truth(c.city->summer_time);
        key("local_mean_time"), out += truth(c.city->local_mean_time);
    }
    key("julian_day"), append_shortest(out, julian_day(r.Month, r.Day, r.Year));
    key("julian_day_ut"),
        append_shortest(out, universal_julian_day(r.Month, r.Day, r.Year, r.Hour + r.TimeZone));
    key("sidereal_time_hours"), append_shortest(out, c.sidereal_hours);
    key("obliquity"), append_shortest(out, c.obliquity);
    key("houses_converged"), out += truth(c.houses_converged);
    key("house_system"), append_json_string(out, house_system_option_name(c.houses));
    key("zodiac"), append_json_string(out, zodiac_option_name(c.zodiac));
    if (c.zodiac != Zodiac::kTropical) key("ayanamsa"), append_shortest(out, p.Ayanamsa);
    key("ascendant"), append_shortest(out, p.Ascendant);
    key("midheaven"), append_shortest(out, p.Midheaven);
    key("bodies"), out += one_line ? "[" : "[\n    ";
    for (int i = 1; i <= 11; ++i) {
        if (i > 1) out += next_body;
        out += "{\"index\": ";
        append_int(out, i);
        out += ", \"name\": \"";
        out += body_name(i);  // plain letters, nothing to escape
        out += "\", \"longitude\": ";
        append_shortest(out, p.BodyLongitude[i]);
        out += ", \"latitude\": ";
        append_shortest(out, p.BodyLatitude[i]);
        out += ", \"retrograde\": ";
        out += truth(p.RetroMark[i] == 'r');
        out += ", \"sign\": \"";
        out += sign_name(sign_of(p.BodyLongitude[i]));
        out += "\", \"house\": ";
        if (c.houses_converged)
            append_int(out, houses[i]);
        else
            out += "null";
        out += '}';
    }
    out += one_line ? "]" : "\n  ]";
    key("cusps"), out += "[";
    for (int h = 1; h <= 12; ++h) {
        if (h > 1) out += ", ";
        append_shortest(out, p.Cusp[h]);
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
