/*
 * Turns command-line options into a computed chart held in the engine's global state. The options
 * first become a natal record, with the place taken from coordinates or from the city bank; the
 * radix is computed from that record, and at most one derived chart follows from the radix. A
 * shared note remembers how the time zone of a city was settled, and the city line and the
 * warnings read it afterwards, so they must come after the computation. Bad input leaves as a
 * UsageError before the active record is replaced.
 */
#include "shell/cli_chart_input.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/derived.h"
#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/sidereal.h"
#include "persons/city_lookup.h"
#include "persons/city_zones.h"
#include "persons/frames.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/timezones.h"
#include "screen/format.h"
#include "shell/cli_choices.h"
#include "shell/cli_numbers.h"
#include "shell/derived_charts.h"

// Each of these takes one value. chart_from_arguments adds them to the options of every command
// that calls it.
const std::vector<std::string> kChartMomentOptions = {"--date", "--time", "--zone", "--lat",
                                                      "--lon",  "--name", "--city"};

// Filled by chart_record_from_options and partly rewritten for a transit at the birth city. It
// describes one chart at a time, the last one read.
CityZoneNote city_zone_note;

namespace {

// The one city of the bank the typed text names; none, or several, is a
// usage error (the nearest names, or the several, are listed).
BankCity city_named(const std::string& option, const std::string& text) {
    const CityLookup found = look_up_city("World.Fil", text);
    if (!found.bank_read) throw UsageError{option + ": the city bank World.Fil cannot be read"};
    // Only the part before the comma must name something: ",NY" is refused here, while a text
    // without a comma is tested whole.
    if (folded_name(text.substr(0, text.find(','))).empty())
        throw UsageError{option + ": '" + text + "' names no city"};
    if (found.matches.empty()) {
        std::string list = option + ": no city '" + text + "' in the city bank";
        // The names in the bank are in code page 437 and are converted for the message, here and
        // in the list of several matches.
        if (!found.nearest.empty()) list += "; the nearest names:";
        for (const BankCity& c : found.nearest)
            list += "\n  " + cp437_to_utf8(c.city + "," + c.state);
        throw UsageError{list};
    }
    if (found.matches.size() > 1) {
        std::string list = option + ": '" + text + "' names " +
                           std::to_string(found.matches.size()) +
                           " cities; add the state after a comma:";
        for (const BankCity& c : found.matches)
            list += "\n  " + cp437_to_utf8(c.city + "," + c.state);
        throw UsageError{list};
    }
    // Exactly one match is left at this point; none and several have both thrown.
    return found.matches.front();
}

}  // namespace

// Takes the zone straight from the bank, without asking for the zone in force at the record's
// date, and leaves city_zone_note alone. chart_record_from_options is the one that does both. The
// text in where opens any error message.
void take_city_of_bank(const std::string& where, const std::string& text, PersonRecord& record) {
    const BankCity city = city_named(where, text);
    set_text_field(record.City, city.city);
    set_text_field(record.State, city.state);
    record.Latitude = city.latitude;
    record.Longitude = city.longitude;
    record.TimeZone = city.zone;
}

// Builds the natal record along one of two paths: without --city all of --lat, --lon and --zone
// are needed, with --city the coordinates come from the bank and --zone is optional. The zone of a
// city is taken from --zone first, then from the time zone rules for that moment, then from the
// bank.
PersonRecord chart_record_from_options(const OptionValues& o) {
    const CivilDate date = parse_date("--date", required(o, "--date"));
    const float hour =
        parse_in_range("--time", required(o, "--time"), "", 0, 24, false, "0.00 to 23.59");
    std::string name;
    // Without --name the conversion is not run and the name stays empty, which is allowed.
    if (const auto it = o.find("--name"); it != o.end() && !utf8_to_cp437(it->second, name))
        throw UsageError{"--name: '" + it->second + "' has characters the program cannot show"};

    // Starting from the blank record gives every field without an option a defined value.
    PersonRecord record = BlankRecord;
    set_text_field(record.Name, name);
    record.Month = static_cast<std::int16_t>(date.month);
    record.Day = static_cast<std::int16_t>(date.day);
    record.Year = static_cast<std::int16_t>(date.year);
    record.Hour = hour;
    // The note is cleared before either path can return, so a chart given by coordinates does not
    // inherit the city of an earlier one.
    city_zone_note = {};
    const auto zone_option = o.find("--zone");
    if (zone_option != o.end())
        record.TimeZone = parse_in_range("--zone", zone_option->second, "", -14, 14, true,
                                         "-14.00 to 14.00");

    const auto city_option = o.find("--city");
    if (city_option == o.end()) {
        // The first missing option is the one named: with only --lat given, the message asks for
        // --lon.
        for (const char* place : {"--lat", "--lon", "--zone"})
            if (!o.count(place))
                throw UsageError{std::string("missing ") + place +
                                 ": give --city NAME, or --lat, --lon and --zone"};
        record.TimeZone =
            parse_in_range("--zone", required(o, "--zone"), "", -14, 14, true, "-14.00 to 14.00");
        record.Latitude =
            parse_in_range("--lat", required(o, "--lat"), "NS", -90, 90, true, "90S00 to 90N00");
        // West counts as positive, as it does for zones: the low bound -180 is 180E00 and the high
        // bound 180 is 180W00.
        record.Longitude = parse_in_range("--lon", required(o, "--lon"), "WE", -180, 180, true,
                                          "180E00 to 180W00");
        return record;
    }
    for (const char* place : {"--lat", "--lon"})
        if (o.count(place)) throw UsageError{std::string(place) + " and --city exclude each other"};
    const BankCity city = city_named("--city", city_option->second);
    set_text_field(record.City, city.city);
    set_text_field(record.State, city.state);
    record.Latitude = city.latitude;
    record.Longitude = city.longitude;
    city_zone_note.from_city = true;
    city_zone_note.tz_name = city_zone_name(city.city, city.state);
    city_zone_note.zone_given = zone_option != o.end();
    // A zone typed by the user wins over everything else, and leaving here keeps the bank's zone
    // from overwriting it. It is also the way out of the error on skipped and repeated hours
    // below.
    if (city_zone_note.zone_given) return record;
    // The bank's zone is set first as the fallback and stays in the record when the lookup gives
    // no usable answer.
    record.TimeZone = city.zone;
    const ZoneOffset z = zone_in_force(city_zone_note.tz_name, record);
    // When clocks go from 2.00 to 3.00, 2.30 never occurs; when they go back from 3.00 to 2.00,
    // 2.30 occurs twice with different zones. Neither reading fixes one moment, so the user has to
    // choose the zone.
    if (z.kind == LocalTime::Skipped || z.kind == LocalTime::Repeated) {
        const bool skipped = z.kind == LocalTime::Skipped;
        throw UsageError{"--time: " + required(o, "--time") + " on " + required(o, "--date") +
                         (skipped ? " does not exist in " : " happened twice in ") +
                         city_zone_note.tz_name +
                         (skipped ? " (the clocks went forward)" : " (the clocks went back)") +
                         "; give --zone"};
    }
    // A moment before the zone records still gives an offset, which is used and marked as local
    // mean time.
    if (z.kind == LocalTime::Unique || z.kind == LocalTime::BeforeRecords) {
        record.TimeZone = z.hours_west;
        city_zone_note.tz_used = true;
        city_zone_note.summer_time = z.summer_time;
        city_zone_note.local_mean_time = z.kind == LocalTime::BeforeRecords;
    }
    city_zone_note.problem = zone_file_problem(city_zone_note.tz_name, z.kind);
    return record;
}

// The order of the tests matters: a given zone hides the rest, then comes a city without a zone
// name, then a name that could not be used, with its reason if there is one. Local mean time is
// tested before summer time. The record supplies only the names; the zone details come from
// city_zone_note.
std::string city_zone_text(const PersonRecord& record) {
    std::string text = "city " + cp437_to_utf8(field_text(record.City)) + ", " +
                       cp437_to_utf8(field_text(record.State));
    const CityZoneNote& n = city_zone_note;
    if (n.zone_given) return text + "; zone as given";
    if (n.tz_name.empty()) return text + "; zone of the city bank";
    if (!n.tz_used)
        return text + "; zone of the city bank" + (n.problem.empty() ? "" : " (" + n.problem + ")");
    return text + "; zone " + n.tz_name +
           (n.local_mean_time ? ", local mean time"
            : n.summer_time   ? ", summer time"
                              : ", standard time");
}

void warn_zone_problem(std::ostream& err, const std::string& command) {
    // With --zone given the bank's zone is not in use, so the warning would be untrue.
    if (city_zone_note.problem.empty() || city_zone_note.zone_given) return;
    err << "kelvoran " << command << ": warning: " << city_zone_note.problem
        << "; the zone is the city bank's\n";
}

void warn_about_chart(std::ostream& err, const std::string& command) {
    // The chart named is read in the exchange, as the screens read it.
    ChartKindExchange exchange;
    // Only the year is needed from the exchanged state, so the exchange is closed before the
    // warnings. For a derived chart this is the year of that chart, not of the birth. It is passed
    // twice because the check takes a first and a last year.
    const int year = ActiveRecord.Year;
    exchange.restore();
    warn_classic_years(err, command, year, year);
    warn_incomplete_precise(err, command);
    warn_zone_problem(err, command);
    if (!houses_converged)
        err << "kelvoran " << command << ": warning: the " << house_system_display_name(house_system)
            << " houses did not converge (no solution at this latitude and moment)\n";
}

const std::vector<std::string> kDerivedChartOptions = {
    "--solar-return", "--progressed", "--directed", "--at-lat", "--at-lon", "--at-zone"};
// Kept apart because --transit takes two values, a date and a time. They arrive as one text, which
// compute_chart_of_record splits at the first blank.
const std::vector<std::string> kDerivedChartTwoValueOptions = {"--transit"};

namespace {

// Reads an optional sign and digits, and accepts both bounds. The argument what completes the
// sentence "is not ..." in the error message.
int whole_number(const std::string& option, const std::string& text, int low, int high,
                 const std::string& what) {
    std::string digits = text;
    const bool negative = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits = digits.substr(1);
    if (!all_digits(digits)) throw UsageError{option + ": '" + text + "' is not " + what};
    // More than six digits are replaced by 1000000 instead of being converted, so std::stol cannot
    // overflow. The substitute lies outside the ranges used here and fails the next test:
    // -12345678 becomes -1000000 and is refused.
    const long value = digits.size() > 6 ? 1000000L : std::stol(digits);
    const long signed_value = negative ? -value : value;
    if (signed_value < low || signed_value > high)
        throw UsageError{option + ": " + text + " is out of range (" + std::to_string(low) +
                         " to " + std::to_string(high) + ")"};
    return static_cast<int>(signed_value);
}

// The place of a return or transit: the birth place unless --at-* say
// otherwise; coordinates of their own are no longer the birth city.
void place_from_options(const OptionValues& o, PersonRecord& r) {
    // One coordinate is enough to blank the city, and the blank city later stops the transit from
    // using the birth city's clock. A lone --at-zone keeps the city. The coordinate that was not
    // given stays that of the birth place.
    if (o.count("--at-lat") || o.count("--at-lon")) {
        set_text_field(r.City, "");
        set_text_field(r.State, "");
    }
    if (const auto it = o.find("--at-lat"); it != o.end())
        r.Latitude = parse_in_range("--at-lat", it->second, "NS", -90, 90, true, "90S00 to 90N00");
    if (const auto it = o.find("--at-lon"); it != o.end())
        r.Longitude =
            parse_in_range("--at-lon", it->second, "WE", -180, 180, true, "180E00 to 180W00");
    if (const auto it = o.find("--at-zone"); it != o.end())
        r.TimeZone = parse_in_range("--at-zone", it->second, "", -14, 14, true, "-14.00 to 14.00");
}

}  // namespace

void compute_chart_from_options(const OptionValues& o) {
    compute_chart_of_record(o, chart_record_from_options(o));
}

// Works in three steps: check which options go together, read their values, then compute.
// city_zone_note must already belong to natal, because a transit reads its zone name from there.
void compute_chart_of_record(const OptionValues& o, const PersonRecord& natal) {
    std::string named;
    // Keeps the one derived chart asked for, or an empty text for the radix. A second one throws,
    // and the message names the pair in the order of this list, not as typed.
    for (const char* option : {"--solar-return", "--transit", "--progressed", "--directed"}) {
        if (!o.count(option)) continue;
        if (!named.empty()) throw UsageError{named + " and " + option + " cannot be combined"};
        named = option;
    }
    for (const char* option : {"--at-lat", "--at-lon", "--at-zone"})
        if (o.count(option) && named != "--solar-return" && named != "--transit")
            throw UsageError{std::string(option) + " needs --solar-return or --transit"};

    // Every value is read before anything is computed.
    PersonRecord moment = natal;
    // Must come before the transit's zone lookup, which relies on the city being blank when other
    // coordinates were given.
    place_from_options(o, moment);
    int number = 0;
    if (named == "--solar-return") {
        number = whole_number(named, o.at(named), 1800, 2100, "a year");
        // Only the year changes; month, day and hour remain those of the birth when the record
        // goes to compute_solar_return_of.
        moment.Year = static_cast<std::int16_t>(number);
    } else if (named == "--transit") {
        const std::string& both = o.at(named);
        const std::size_t space = both.find(' ');
        const CivilDate date = parse_date(named, both.substr(0, space));
        moment.Month = static_cast<std::int16_t>(date.month);
        moment.Day = static_cast<std::int16_t>(date.day);
        moment.Year = static_cast<std::int16_t>(date.year);
        moment.Hour =
            parse_in_range(named, both.substr(space + 1), "", 0, 24, false, "0.00 to 23.59");
        // At the birth city the clock of the transit's own date holds (summer time or not).
        if (city_zone_note.tz_used && !field_text(moment.City).empty() && !o.count("--at-zone")) {
            // The natal zone may be wrong for the transit's date: a summer birth carries the
            // summer offset, while a January transit in the same city needs the standard one. The
            // zone rules are therefore asked again with the transit's date and hour.
            const ZoneOffset z = zone_in_force(city_zone_note.tz_name, moment);
            if (z.kind == LocalTime::Skipped || z.kind == LocalTime::Repeated)
                throw UsageError{named + ": " + both + (z.kind == LocalTime::Skipped
                                                            ? " does not exist in "
                                                            : " happened twice in ") +
                                 city_zone_note.tz_name + "; give --at-zone"};
            if (z.kind == LocalTime::Unique || z.kind == LocalTime::BeforeRecords) {
                moment.TimeZone = z.hours_west;
                // The note is rewritten along with the zone, so that the city line describes the
                // transit and not the birth.
                city_zone_note.summer_time = z.summer_time;
                city_zone_note.local_mean_time = z.kind == LocalTime::BeforeRecords;
            }
        }
    } else if (!named.empty()) {
        // The number counts years and may be negative. The progressed and directed charts below
        // both use it.
        number = whole_number(named, o.at(named), -9999, 9999, "a whole number of years");
    }

    // The radix is computed first even when another chart was asked for, and chart_kind says radix
    // until a derived chart replaces it. No option value is parsed from here on.
    ActiveRecord = natal;
    compute_chart_positions();
    chart_kind = ChartKind::kRadix;
    if (named == "--solar-return") {
        compute_solar_return_of(moment);
    } else if (named == "--transit") {
        compute_transit_of(moment);
    } else if (named == "--progressed") {
        compute_progressed_chart(number);
        chart_kind = ChartKind::kProgressed;
    } else if (named == "--directed") {
        compute_directed_chart(number);
        chart_kind = ChartKind::kDirections;
    }
}

// Single entry for a command: joins its own options to the shared ones, parses, and computes the
// chart. The parsed values are returned so that the command can look up its own flags, as
// run_chart does with --json.
OptionValues chart_from_arguments(int argc, char** argv,
                                  const std::vector<std::string>& own_with_value,
                                  const std::vector<std::string>& own_flags) {
    // A copy is extended, since the shared list is constant and serves other commands too.
    std::vector<std::string> with_value = kChartMomentOptions;
    with_value.insert(with_value.end(), kDerivedChartOptions.begin(), kDerivedChartOptions.end());
    with_value.insert(with_value.end(), own_with_value.begin(), own_with_value.end());
    const OptionValues o =
        parse_options(argc, argv, with_value, own_flags, kDerivedChartTwoValueOptions);
    compute_chart_from_options(o);
    return o;
}
