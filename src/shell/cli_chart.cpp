// kelvoran chart: one radix chart as text or JSON.
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/zodiac.h"
#include "persons/frames.h"
#include "persons/record.h"
#include "platform/cp437.h"
#include "screen/format.h"
#include "shell/cli_args.h"

int run_chart(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> with_value = kChartMomentOptions;
    const OptionValues o = parse_options(argc, argv, with_value, {"--json"});
    const PersonRecord record = chart_record_from_options(o);
    const bool json = o.count("--json") != 0;
    const CivilDate date{record.Month, record.Day, record.Year};
    const float hour = record.Hour;
    const float zone = record.TimeZone;
    const float latitude = record.Latitude;
    const float longitude = record.Longitude;

    const float universal = record.Hour + record.TimeZone;
    compute_positions(record, universal, 10);
    const bool converged = compute_houses(record, universal);
    warn_classic_years(err, "chart", record.Year, record.Year);
    warn_incomplete_precise(err, "chart");
    if (!converged)
        err << "kelvoran chart: warning: the Placidus houses did not converge (no solution at "
               "this latitude and moment)\n";
    const PositionSet& p = ActivePositions;
    int houses[12] = {};
    house_positions(p.BodyLongitude, p.Cusp, houses, 11);
    const double jd = julian_day(date.month, date.day, date.year);
    const std::string shown_name = cp437_to_utf8(field_text(record.Name));

    if (json) {
        out << "{\n";
        if (!shown_name.empty()) out << "  \"name\": " << json_string(shown_name) << ",\n";
        if (city_zone_note.from_city) {
            out << "  \"city\": " << json_string(cp437_to_utf8(field_text(record.City))) << ",\n"
                << "  \"state\": " << json_string(cp437_to_utf8(field_text(record.State)))
                << ",\n"
                << "  \"tz_name\": " << json_string(city_zone_note.tz_name) << ",\n"
                << "  \"summer_time\": " << (city_zone_note.summer_time ? "true" : "false")
                << ",\n";
        }
        out << "  \"julian_day\": " << shortest(jd) << ",\n"
            << "  \"sidereal_time_hours\": " << shortest(SiderealTimeHours) << ",\n"
            << "  \"obliquity\": " << shortest(Obliquity) << ",\n"
            << "  \"houses_converged\": " << (converged ? "true" : "false") << ",\n"
            << "  \"bodies\": [\n";
        for (int i = 1; i <= 11; ++i) {
            out << "    {\"index\": " << i << ", \"name\": " << json_string(body_name(i))
                << ", \"longitude\": " << shortest(p.BodyLongitude[i])
                << ", \"latitude\": " << shortest(p.BodyLatitude[i])
                << ", \"retrograde\": " << (p.RetroMark[i] == 'r' ? "true" : "false")
                << ", \"sign\": " << json_string(sign_name(sign_of(p.BodyLongitude[i])))
                << ", \"house\": " << houses[i] << "}" << (i < 11 ? "," : "") << "\n";
        }
        out << "  ],\n  \"cusps\": [";
        for (int h = 1; h <= 12; ++h) out << shortest(p.Cusp[h]) << (h < 12 ? ", " : "");
        out << "]\n}\n";
        return written(out, err, "chart") ? 0 : 1;
    }

    out << "KELVORAN chart" << (shown_name.empty() ? "" : ": " + shown_name) << "\n"
        << date_iso(date.month, date.day, date.year) << "  time " << trimmed(hours_text(hour))
        << "  zone " << trimmed(hours_text(std::fabs(zone))) << (zone < 0 ? " E" : " W")
        << "  latitude " << trimmed(cp437_to_utf8(format_angle_letter(latitude, "N", "S")))
        << "  longitude " << trimmed(cp437_to_utf8(format_angle_letter(longitude, "W", "E")))
        << "\n";
    if (city_zone_note.from_city) out << city_zone_text(record) << "\n";
    out << "\n";
    out << padded("Body", 11) << padded("Position", 9) << padded("R", 2) << padded("Sign", 13)
        << "House\n";
    for (int i = 1; i <= 11; ++i) {
        const char mark = p.RetroMark[i] == 'r' ? 'r' : ' ';
        out << padded(body_name(i), 11) << padded(deg_min(degree_in_sign(p.BodyLongitude[i])), 9)
            << mark << ' ' << padded(sign_name(sign_of(p.BodyLongitude[i])), 13)
            << roman_numeral(houses[i]) << "\n";
    }
    out << "\n" << padded("House", 11) << padded("Cusp", 11) << "Sign\n";
    for (int h = 1; h <= 12; ++h) {
        out << padded(roman_numeral(h), 11) << padded(deg_min(degree_in_sign(p.Cusp[h])), 11)
            << sign_name(sign_of(p.Cusp[h])) << "\n";
    }
    if (!converged)
        out << "The Placidus cusps did not converge at this latitude: the intermediate\n"
               "cusps are the last estimates of the search.\n";
    out << "\n"
        << padded("Julian day of 0h", 18) << shortest(jd) << "\n"
        << padded("Sidereal time", 18) << trimmed(hours_text(SiderealTimeHours)) << "  ("
        << shortest(SiderealTimeHours) << " h)\n"
        << padded("Obliquity", 18) << trimmed(deg_min(Obliquity)) << "  (" << shortest(Obliquity)
        << "\xC2\xB0)\n";
    return written(out, err, "chart") ? 0 : 1;
}
