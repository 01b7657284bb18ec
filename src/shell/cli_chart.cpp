// kelvoran chart: the radix or a derived chart as text or JSON.
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/sidereal.h"
#include "engine/zodiac.h"
#include "persons/city_zones.h"
#include "persons/frames.h"
#include "persons/record.h"
#include "platform/cp437.h"
#include "screen/format.h"
#include "shell/chart_json.h"
#include "shell/cli_args.h"

namespace {

// 1:00' as the screens show a zone; 0:09:21 when it has seconds.
std::string shown_zone(float zone) {
    // A zone with odd seconds would lose them in the hours and minutes form, so it takes the
    // longer one. Otherwise the sign is dropped here and the caller puts it back as a letter: -1
    // is shown as 1:00 followed by E.
    if (zone_seconds(zone) % 60 != 0) return zone_clock_text(zone);
    return trim_blanks(hours_text(std::fabs(zone)));
}

// The chart as the text table of `kelvoran chart`.
void write_chart_text(std::ostream& out, const ShownChart& shown) {
    const PersonRecord& record = shown.record;
    const PositionSet& p = shown.positions;
    const bool converged = shown.houses_converged;
    const float sidereal = shown.sidereal_hours, obliquity = shown.obliquity;
    const CivilDate date{record.Month, record.Day, record.Year};
    const float hour = record.Hour;
    const float zone = record.TimeZone;
    const float latitude = record.Latitude;
    const float longitude = record.Longitude;
    // Cusps that did not converge are unordered estimates: a house taken
    // from them means nothing, so none is given.
    int houses[12] = {};
    // Bodies are numbered from 1 to 11, so element 0 stays unused and the array needs twelve
    // places. The houses stay 0 without convergence, and the body table then prints a dash instead
    // of reading them.
    if (converged) house_positions(p.BodyLongitude, p.Cusp, houses, 11);
    // Only the date goes in, not the hour, which is why the line below is labelled as the Julian
    // day of 0h.
    const double jd = julian_day(date.month, date.day, date.year);
    const std::string shown_name = cp437_to_utf8(field_text(record.Name));
    const bool radix = shown.kind == ChartKind::kRadix;

    // A radix gets no kind word in the title, and the colon appears only when there is a name to
    // follow it.
    out << "KELVORAN " << (radix ? "" : chart_kind_text(shown.kind) + " ") << "chart"
        << (shown_name.empty() ? "" : ": " + shown_name) << "\n"
        << date_iso(date.month, date.day, date.year) << "  time " << trim_blanks(hours_text(hour))
        << "  zone " << shown_zone(zone) << (zone < 0 ? " E" : " W")
        << "  latitude " << trim_blanks(cp437_to_utf8(format_angle_letter(latitude, "N", "S")))
        << "  longitude " << trim_blanks(cp437_to_utf8(format_angle_letter(longitude, "W", "E")))
        << "\n";
    // Coordinates typed by hand have no city, and a derived chart cast for another place has its
    // city blanked; both leave this line out.
    if (city_zone_note.from_city && !field_text(record.City).empty())
        out << city_zone_text(record) << "\n";
    out << "\n";
    out << padded("Body", 11) << padded("Position", 9) << padded("R", 2) << padded("Sign", 13)
        << "House\n";
    for (int i = 1; i <= 11; ++i) {
        // Anything but 'r' becomes a blank, so the mark and the space after it fill the two
        // columns of the R heading.
        const char mark = p.RetroMark[i] == 'r' ? 'r' : ' ';
        out << padded(body_name(i), 11) << padded(deg_min(degree_in_sign(p.BodyLongitude[i])), 9)
            << mark << ' ' << padded(sign_name(sign_of(p.BodyLongitude[i])), 13)
            << (converged ? roman_numeral(houses[i]) : "-") << "\n";
    }
    out << "\n" << padded("House", 11) << padded("Cusp", 11) << "Sign\n";
    // The cusps are listed even when they did not converge; the note after the table then says
    // what the intermediate ones are.
    for (int h = 1; h <= 12; ++h) {
        out << padded(roman_numeral(h), 11) << padded(deg_min(degree_in_sign(p.Cusp[h])), 11)
            << sign_name(sign_of(p.Cusp[h])) << "\n";
    }
    if (!converged && shown.houses == HouseSystem::kKoch)
        out << "The Koch cusps have no solution beyond the polar circle: the intermediate\n"
               "cusps shown are Porphyry's.\n";
    else if (!converged)
        out << "The Placidus cusps did not converge at this latitude: the intermediate\n"
               "cusps are the last estimates of the search.\n";
    // Sidereal time and obliquity are given twice, once in the rounded form of the screens and
    // once as the shortest decimal number, for use in further calculation.
    out << "\n"
        << padded("Julian day of 0h", 18) << shortest(jd) << "\n"
        << padded("Sidereal time", 18) << trim_blanks(hours_text(sidereal)) << "  ("
        << shortest(sidereal) << " h)\n"
        << padded("Obliquity", 18) << trim_blanks(deg_min(obliquity)) << "  (" << shortest(obliquity)
        << "\xC2\xB0)\n";
    // Placidus and the tropical zodiac are taken as the usual case and go unmentioned; a line
    // appears only for a departure from them.
    if (shown.houses != HouseSystem::kPlacidus)
        out << padded("House system", 18) << house_system_display_name(shown.houses) << "\n";
    if (shown.zodiac != Zodiac::kTropical)
        out << padded("Zodiac", 18) << zodiac_display_name(shown.zodiac) << ", ayanamsa "
            << trim_blanks(deg_min(p.Ayanamsa)) << "  (" << shortest(p.Ayanamsa) << "\xC2\xB0)\n";
}

}  // namespace

int run_chart(int argc, char** argv, std::ostream& out, std::ostream& err) {
    // This call parses the options and also computes the chart, leaving it in the global state
    // that the lines below read. The returned options serve only to look up --json.
    const OptionValues o = chart_from_arguments(argc, argv, {}, {"--json"});
    const bool converged = houses_converged;

    // The chart named is read in the exchange, as the screens read it.
    ChartKindExchange exchange;
    // The snapshot is filled while the exchange is open, so it describes the chart that chart_kind
    // names. The exchange is closed before warn_about_chart, which opens one of its own.
    const ShownChart shown{ActiveRecord, ActivePositions, SiderealTimeHours, Obliquity, converged,
                           chart_kind,   house_system,    chart_zodiac,      &city_zone_note};
    exchange.restore();
    // Warnings go to the error stream, so the JSON on the output stream stays parsable.
    warn_about_chart(err, "chart");

    if (o.count("--json")) {
        std::string text;
        append_chart_json(text, shown, false);
        out << text;
    } else {
        write_chart_text(out, shown);
    }
    return written(out, err, "chart") ? 0 : 1;
}
