/*
 * Turns command-line arguments into a computed chart and supplies the text formats the commands
 * print with. Parsing comes first and also sets the global engine, house system and zodiac, which
 * the computation relies on. The typed values then become a birth record, its place and zone
 * either given or found through the city bank, and that record is computed, with a derived chart
 * on top if one is asked for. Results travel in shared state: the active record and positions,
 * chart_kind and city_zone_note, so the order of these steps matters. Bad input is thrown as
 * UsageError before any position is computed.
 */
#include "shell/cli_args.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/derived.h"
#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/precise.h"
#include "engine/sidereal.h"
#include "engine/zodiac.h"
#include "persons/city_lookup.h"
#include "persons/city_zones.h"
#include "persons/frames.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/timezones.h"
#include "screen/format.h"
#include "tables/moon_phases.h"

// Accepts "--name value" and "--name=value" and stops at the first argument it cannot use. A flag
// is stored with an empty value, so callers test flags with count, not by their text.
OptionValues parse_options(int argc, char** argv, const std::vector<std::string>& with_value,
                           const std::vector<std::string>& flags,
                           const std::vector<std::string>& with_two_values) {
    auto known = [](const std::vector<std::string>& list, const std::string& name) {
        for (const std::string& s : list)
            if (s == name) return true;
        return false;
    };
    OptionValues values;
    // Reset at each call, so that settings chosen by an earlier call do not carry over when the
    // options are absent.
    position_engine = PositionEngine::kClassic;
    house_system = HouseSystem::kPlacidus;
    chart_zodiac = Zodiac::kTropical;
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        bool inline_value = false;
        if (name.rfind("--", 0) != 0) throw UsageError{"unexpected argument '" + name + "'"};
        // Only the first equals sign splits, so --name=a=b gives the value "a=b".
        if (const std::size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inline_value = true;
        }
        // The bound is tested first, so argv is not read past its end. Two leading hyphens mark an
        // option, while a single one may begin a negative number.
        auto is_value = [&](int k) {
            return k < argc && std::string(argv[k]).rfind("--", 0) != 0 && argv[k][0] != '\0';
        };
        if (known(flags, name)) {
            if (inline_value) throw UsageError{name + " takes no value"};
        } else if (known(with_two_values, name)) {
            if (!inline_value) {
                if (!is_value(i + 1) || !is_value(i + 2)) throw UsageError{name + " needs two values"};
                // Joined with a blank, the two arguments take the same form as an inline value, so
                // one check below serves both.
                value = std::string(argv[i + 1]) + " " + argv[i + 2];
                i += 2;
            }
            // Requires exactly one blank with text on both sides. compute_chart_of_record relies
            // on this when it splits the value at the first blank.
            const std::size_t space = value.find(' ');
            if (space == std::string::npos || space == 0 || space + 1 == value.size() ||
                value.find(' ', space + 1) != std::string::npos)
                throw UsageError{name + " needs two values"};
        } else if (known(with_value, name) || name == "--engine" || name == "--houses" ||
                   name == "--zodiac") {
            // "--zone -1.00" works because only two hyphens count as the next option. A value that
            // itself starts with two hyphens has to be given inline.
            if (!inline_value) {
                if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0)
                    throw UsageError{name + " needs a value"};
                value = argv[++i];
            }
            if (value.empty()) throw UsageError{name + " needs a value"};
        } else {
            throw UsageError{"unknown option " + name};
        }
        // A repeated option is an error; neither the first nor the last value wins silently.
        if (values.count(name)) throw UsageError{name + " is given twice"};
        values[name] = value;
    }
    // These settings are applied after the loop, so a malformed argument anywhere is reported
    // before an unknown engine, house system or zodiac.
    if (const auto it = values.find("--engine"); it != values.end()) {
        std::string problem;
        if (!choose_engine(it->second, problem)) throw UsageError{problem};
    }
    if (const auto it = values.find("--houses"); it != values.end()) {
        std::string problem;
        if (!choose_house_system(it->second, problem)) throw UsageError{problem};
    }
    if (const auto it = values.find("--zodiac"); it != values.end()) {
        std::string problem;
        if (!choose_zodiac(it->second, problem)) throw UsageError{problem};
    }
    return values;
}

// On success the name's system is written straight into the global house_system. On failure the
// caller gets the message in problem, which parse_options throws as a UsageError.
bool choose_house_system(const std::string& name, std::string& problem) {
    if (house_system_from_name(name, house_system)) return true;
    problem = "--houses: '" + name +
              "' is not a house system (placidus, koch, regiomontanus, campanus, equal, "
              "whole-sign or porphyry)";
    return false;
}

bool choose_zodiac(const std::string& name, std::string& problem) {
    if (zodiac_from_name(name, chart_zodiac)) return true;
    problem = "--zodiac: '" + name + "' is not a zodiac (tropical, lahiri or fagan-bradley)";
    return false;
}

// position_engine changes only on success; an unknown name or an engine missing from the build
// leaves it as it was.
bool choose_engine(const std::string& name, std::string& problem) {
    if (name == "classic") {
        position_engine = PositionEngine::kClassic;
        return true;
    }
    if (name != "precise") {
        problem = "--engine: '" + name + "' is not an engine (classic or precise)";
        return false;
    }
    if (!precise_engine_available()) {
        problem =
            "--engine precise: the precise engine is not available in this build (it needs "
            "the Swiss Ephemeris, Debian package libswe-dev)";
        return false;
    }
    position_engine = PositionEngine::kPrecise;
    return true;
}

// Reports on positions that already exist, so it belongs after the computation. With the classic
// engine it stays silent whatever the flag holds.
void warn_incomplete_precise(std::ostream& err, const std::string& command) {
    if (position_engine != PositionEngine::kPrecise || precise_positions_complete) return;
    err << "kelvoran " << command
        << ": warning: the Swiss Ephemeris has no positions for some bodies on this date; "
           "those are the classic theory's\n";
}

// Both limits are inclusive, and a span is reported as soon as one of its ends lies outside.
void warn_classic_years(std::ostream& err, const std::string& command, int first_year,
                        int last_year) {
    if (position_engine != PositionEngine::kClassic) return;
    if (first_year >= kClassicFirstYear && last_year <= kClassicLastYear) return;
    err << "kelvoran " << command << ": warning: the classic theory holds from "
        << kClassicFirstYear << " to " << kClassicLastYear
        << " only; see docs/accuracy.md, or use --engine precise\n";
}

// The reference points into the map and is valid only as long as values is.
const std::string& required(const OptionValues& values, const std::string& name) {
    const auto it = values.find(name);
    if (it == values.end()) throw UsageError{"missing " + name};
    return it->second;
}

// False for an empty text, so a text that passes can go to std::stoi if its length is limited.
// Signs and blanks fail as well.
bool all_digits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The shape, the plain ranges and the calendar are tested in turn: 2023-02-30 passes the first two
// and is refused by the third.
CivilDate parse_date(const std::string& option, const std::string& text) {
    // The length is tested first, so the fixed positions exist when they are read.
    const bool shape = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                       all_digits(text.substr(0, 4)) && all_digits(text.substr(5, 2)) &&
                       all_digits(text.substr(8, 2));
    if (!shape) throw UsageError{option + ": '" + text + "' is not a date of the form YYYY-MM-DD"};
    CivilDate d;
    d.year = std::stoi(text.substr(0, 4));
    d.month = std::stoi(text.substr(5, 2));
    d.day = std::stoi(text.substr(8, 2));
    // A real day of the calendar in use (Julian before 15 October 1582) comes
    // back unchanged from its Julian day.
    std::int16_t m = 0, day = 0, y = 0;
    // When this test fails the zeros stay in place. 2024-00-00 then matches month and day, but the
    // year 0 differs from 2024 and the date is refused.
    if (d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31)
        calendar_date(julian_day(d.month, d.day, d.year), m, day, y);
    if (d.year < 1 || m != d.month || day != d.day || y != d.year)
        throw UsageError{option + ": " + text + " is not a day of the calendar"};
    return d;
}

// Reads either a hemisphere letter between the two numbers (51N29) or a sign and a point (-51.29),
// and returns decimal degrees or hours: 51.30 gives 51.5. letters holds the positive letter, then
// the negative one, as capitals; it is empty for times and zones.
float parse_dmm(const std::string& option, const std::string& text, const std::string& letters) {
    std::string sign, whole, minutes;
    bool negative = false;
    std::size_t letter_at = std::string::npos;
    for (std::size_t i = 0; i < letters.size() && letter_at == std::string::npos; ++i) {
        // Each letter is tried as a capital and as a small one. Index 1 is S or E, so 12E29
        // becomes negative.
        for (char c : {letters[i], static_cast<char>(letters[i] - 'A' + 'a')}) {
            const std::size_t at = text.find(c);
            if (at != std::string::npos) {
                letter_at = at;
                negative = i == 1;
            }
        }
    }
    if (letter_at != std::string::npos) {
        whole = text.substr(0, letter_at);
        minutes = text.substr(letter_at + 1);
        // The letter form needs exactly two digits of minutes and takes no sign: in -51N29 the
        // part before the letter is not all digits.
        if (!all_digits(whole) || minutes.size() != 2 || !all_digits(minutes))
            throw UsageError{option + ": '" + text + "' is not a value like 51" + letters[0] +
                             "29"};
    } else {
        std::string body = text;
        if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
            // The sign is kept apart until the end, so the digit tests see bare numbers and -0.30
            // does not lose its minus with a whole part of 0.
            negative = body[0] == '-';
            body = body.substr(1);
        }
        const std::size_t point = body.find('.');
        whole = body.substr(0, point);
        minutes = point == std::string::npos ? "" : body.substr(point + 1);
        // "51" is accepted as a whole number, but "51." is refused, since digits must follow a
        // point.
        if (!all_digits(whole) || (point != std::string::npos && !all_digits(minutes))) {
            if (letters.empty()) throw UsageError{option + ": '" + text + "' is not a number"};
            throw UsageError{option + ": '" + text + "' is not a value like 51.29 or 51" +
                             letters[0] + "29"};
        }
    }
    // The first two decimals are minutes: .3 is 30 minutes, .295 is 29.5.
    const std::string mm = (minutes + "00").substr(0, 2);
    // The padding turns .5 into 50, which passes, and .6 into 60, which does not.
    if (std::stoi(mm) >= 60) throw UsageError{option + ": " + text + " has more than 59 minutes"};
    // 51N29 becomes "51.29" here, so both forms share one conversion. Decimals after the second
    // are kept.
    const std::string number = whole + (minutes.empty() ? "" : "." + minutes);
    float value = 0;
    // from_chars expects a point whatever the locale and does not throw. Comparing ptr with the
    // end makes sure that the whole text was used, and a number too large for a float shows in ec.
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size() ||
        !std::isfinite(value))
        throw UsageError{option + ": '" + text + "' is not a number"};
    return dmm_to_decimal(negative ? -value : value);
}

// The limits apply to the converted value, in decimal degrees or hours: 23.59 is about 23.98 and
// lies below 24. Times leave the upper limit out, while latitudes and zones include it. range_text
// repeats the limits in typed notation and must be changed along with them.
float parse_in_range(const std::string& option, const std::string& text, const std::string& letters,
                     float low, float high, bool high_included, const char* range_text) {
    const float value = parse_dmm(option, text, letters);
    if (value < low || value > high || (!high_included && value == high))
        throw UsageError{option + ": " + text + " is out of range (" + range_text + ")"};
    return value;
}

// Flushing first brings out errors still hidden by buffering, such as a full disk, while the exit
// status can still show them.
bool written(std::ostream& out, std::ostream& err, const std::string& command) {
    out.flush();
    if (out) return true;
    err << "kelvoran " << command << ": the output could not be written\n";
    return false;
}

// F8 is the degree sign in code page 437; the conversion makes it the two-byte character of UTF-8.
std::string deg_min(float value) {
    return cp437_to_utf8(format_deg_min(value, "\xF8"));
}

// A text as wide as the column or wider is returned uncut, with no blank after it.
std::string padded(const std::string& text, std::size_t width) {
    // Columns count characters, and the degree sign is two bytes in UTF-8.
    std::size_t shown = 0;
    // In UTF-8 the bytes that continue a character begin with the bits 10, so only first bytes are
    // counted: C2 B0 counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++shown;
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

// The arguments come in the order calendar_date uses, month first, though the text begins with the
// year. The year 987 is written 0987.
std::string date_iso(int month, int day, int year) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

std::string sign_abbreviation(float longitude) {
    return sign_name(sign_of(longitude)).substr(0, 3);
}

// Hours divide into sixtieths as degrees do, so the same routine serves with a colon. The result
// may have blanks around it, which callers trim where they matter.
std::string hours_text(float hours) {
    return format_deg_min(hours, ":");
}

// These only tell parse_options what to accept; chart_record_from_options decides which
// combinations are complete.
const std::vector<std::string> kChartMomentOptions = {"--date", "--time", "--zone", "--lat",
                                                      "--lon",  "--name", "--city"};

// Filled by chart_record_from_options, updated by compute_chart_of_record for a transit, and read
// by city_zone_text and warn_zone_problem. It describes the latest record only.
CityZoneNote city_zone_note;

namespace {

// The one city of the bank the typed text names; none, or several, is a
// usage error (the nearest names, or the several, are listed).
BankCity city_named(const std::string& option, const std::string& text) {
    const CityLookup found = look_up_city("World.Fil", text);
    if (!found.bank_read) throw UsageError{option + ": the city bank World.Fil cannot be read"};
    // Only the part before the comma has to name something, so a text like ",NY" is refused here
    // and not reported as a city that was not found.
    if (folded_name(text.substr(0, text.find(','))).empty())
        throw UsageError{option + ": '" + text + "' names no city"};
    if (found.matches.empty()) {
        std::string list = option + ": no city '" + text + "' in the city bank";
        if (!found.nearest.empty()) list += "; the nearest names:";
        for (const BankCity& c : found.nearest)
            list += "\n  " + cp437_to_utf8(c.city + "," + c.state);
        throw UsageError{list};
    }
    // The candidates are listed as NAME,STATE, the form in which --city can be typed again.
    if (found.matches.size() > 1) {
        std::string list = option + ": '" + text + "' names " +
                           std::to_string(found.matches.size()) +
                           " cities; add the state after a comma:";
        for (const BankCity& c : found.matches)
            list += "\n  " + cp437_to_utf8(c.city + "," + c.state);
        throw UsageError{list};
    }
    return found.matches.front();
}

}  // namespace

// Takes the bank's zone as it stands, without regard to the date, and leaves city_zone_note alone.
// where only begins the error messages.
void take_city_of_bank(const std::string& where, const std::string& text, PersonRecord& record) {
    const BankCity city = city_named(where, text);
    set_text_field(record.City, city.city);
    set_text_field(record.State, city.state);
    record.Latitude = city.latitude;
    record.Longitude = city.longitude;
    record.TimeZone = city.zone;
}

// The zone comes from the first source that has one: a typed --zone, the rules in force at the
// city at that moment, then the city bank.
PersonRecord chart_record_from_options(const OptionValues& o) {
    const CivilDate date = parse_date("--date", required(o, "--date"));
    const float hour =
        parse_in_range("--time", required(o, "--time"), "", 0, 24, false, "0.00 to 23.59");
    std::string name;
    // A name that cannot be written in code page 437 is an error, since the records and screens
    // use that character set. Without --name it stays empty.
    if (const auto it = o.find("--name"); it != o.end() && !utf8_to_cp437(it->second, name))
        throw UsageError{"--name: '" + it->second + "' has characters the program cannot show"};

    PersonRecord record = BlankRecord;
    set_text_field(record.Name, name);
    // parse_date allows four digits of year at most, so the 16-bit casts lose nothing.
    record.Month = static_cast<std::int16_t>(date.month);
    record.Day = static_cast<std::int16_t>(date.day);
    record.Year = static_cast<std::int16_t>(date.year);
    record.Hour = hour;
    // Cleared before the branches, so that a chart without --city does not keep the note of an
    // earlier one.
    city_zone_note = {};
    const auto zone_option = o.find("--zone");
    if (zone_option != o.end())
        record.TimeZone = parse_in_range("--zone", zone_option->second, "", -14, 14, true,
                                         "-14.00 to 14.00");

    const auto city_option = o.find("--city");
    if (city_option == o.end()) {
        // Presence is checked before required is called, so that the message can offer --city as
        // the other way.
        for (const char* place : {"--lat", "--lon", "--zone"})
            if (!o.count(place))
                throw UsageError{std::string("missing ") + place +
                                 ": give --city NAME, or --lat, --lon and --zone"};
        record.TimeZone =
            parse_in_range("--zone", required(o, "--zone"), "", -14, 14, true, "-14.00 to 14.00");
        record.Latitude =
            parse_in_range("--lat", required(o, "--lat"), "NS", -90, 90, true, "90S00 to 90N00");
        record.Longitude = parse_in_range("--lon", required(o, "--lon"), "WE", -180, 180, true,
                                          "180E00 to 180W00");
        return record;
    }
    // The city supplies the coordinates, so typed ones would contradict it. --zone stays allowed
    // and overrides the city's zone.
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
    // A typed zone settles the matter, so the errors for skipped and repeated times below cannot
    // arise.
    if (city_zone_note.zone_given) return record;
    // Stays in the record when the lookup below finds no usable offset.
    record.TimeZone = city.zone;
    const ZoneOffset z = zone_in_force(city_zone_note.tz_name, record);
    // If the clocks go from 2.00 to 3.00, 2.30 does not exist that day; if they go back from 3.00
    // to 2.00, it has two offsets. Neither case yields a single zone, so the user has to give one.
    if (z.kind == LocalTime::Skipped || z.kind == LocalTime::Repeated) {
        const bool skipped = z.kind == LocalTime::Skipped;
        throw UsageError{"--time: " + required(o, "--time") + " on " + required(o, "--date") +
                         (skipped ? " does not exist in " : " happened twice in ") +
                         city_zone_note.tz_name +
                         (skipped ? " (the clocks went forward)" : " (the clocks went back)") +
                         "; give --zone"};
    }
    // A moment before the records also has an offset, which is used and labelled local mean time.
    if (z.kind == LocalTime::Unique || z.kind == LocalTime::BeforeRecords) {
        record.TimeZone = z.hours_west;
        city_zone_note.tz_used = true;
        city_zone_note.summer_time = z.summer_time;
        city_zone_note.local_mean_time = z.kind == LocalTime::BeforeRecords;
    }
    // An empty text means no problem, and warn_zone_problem relies on that.
    city_zone_note.problem = zone_file_problem(city_zone_note.tz_name, z.kind);
    return record;
}

// The cases are tested from the strongest down, because tz_used is also false for a typed zone and
// for a city without a zone name. The record must be the one the note was made for, since only the
// names are read from it.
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
    if (city_zone_note.problem.empty() || city_zone_note.zone_given) return;
    err << "kelvoran " << command << ": warning: " << city_zone_note.problem
        << "; the zone is the city bank's\n";
}

// The --at options only adjust a return or a transit, and compute_chart_of_record refuses them
// otherwise.
const std::vector<std::string> kDerivedChartOptions = {
    "--solar-return", "--progressed", "--directed", "--at-lat", "--at-lon", "--at-zone"};
// Kept in a list of its own because parse_options takes two arguments for it.
const std::vector<std::string> kDerivedChartTwoValueOptions = {"--transit"};

namespace {

// Allows one sign and then digits only, so 12.5 is refused. what completes the message, as in "is
// not a year".
int whole_number(const std::string& option, const std::string& text, int low, int high,
                 const std::string& what) {
    std::string digits = text;
    const bool negative = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits = digits.substr(1);
    if (!all_digits(digits)) throw UsageError{option + ": '" + text + "' is not " + what};
    // More than six digits count as 1000000, which lies outside the limits of both callers, so
    // std::stol cannot overflow and the range message is given.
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
    // One new coordinate is enough to clear the city; the other then stays that of the birth. The
    // empty city also keeps compute_chart_of_record from looking up a transit's zone there.
    if (o.count("--at-lat") || o.count("--at-lon")) {
        set_text_field(r.City, "");
        set_text_field(r.State, "");
    }
    if (const auto it = o.find("--at-lat"); it != o.end())
        r.Latitude = parse_in_range("--at-lat", it->second, "NS", -90, 90, true, "90S00 to 90N00");
    if (const auto it = o.find("--at-lon"); it != o.end())
        r.Longitude =
            parse_in_range("--at-lon", it->second, "WE", -180, 180, true, "180E00 to 180W00");
    // A zone alone does not move the place, so the city names stay.
    if (const auto it = o.find("--at-zone"); it != o.end())
        r.TimeZone = parse_in_range("--at-zone", it->second, "", -14, 14, true, "-14.00 to 14.00");
}

}  // namespace

// The record is built first, which also fills the city_zone_note that a transit consults.
void compute_chart_from_options(const OptionValues& o) {
    compute_chart_of_record(o, chart_record_from_options(o));
}

// Checks the options, computes the birth chart and then, if one is named, the derived chart that
// starts from it. The outcome is left in the active record and positions and in chart_kind.
void compute_chart_of_record(const OptionValues& o, const PersonRecord& natal) {
    std::string named;
    // At most one derived chart is allowed. The first name found is kept for the message about a
    // second, and an empty name means the birth chart.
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
    place_from_options(o, moment);
    int number = 0;
    if (named == "--solar-return") {
        number = whole_number(named, o.at(named), 1800, 2100, "a year");
        // Only the year changes; the birth month, day and hour stay, and the moment's place has
        // been settled above.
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
            // moment already has the transit's date and hour, so the offset is the one for that
            // day: a New York birth in winter has zone 5.00, a transit there in July gets 4.00.
            const ZoneOffset z = zone_in_force(city_zone_note.tz_name, moment);
            if (z.kind == LocalTime::Skipped || z.kind == LocalTime::Repeated)
                throw UsageError{named + ": " + both + (z.kind == LocalTime::Skipped
                                                            ? " does not exist in "
                                                            : " happened twice in ") +
                                 city_zone_note.tz_name + "; give --at-zone"};
            if (z.kind == LocalTime::Unique || z.kind == LocalTime::BeforeRecords) {
                // From here on the note describes the transit's clock and no longer that of the
                // birth.
                moment.TimeZone = z.hours_west;
                city_zone_note.summer_time = z.summer_time;
                city_zone_note.local_mean_time = z.kind == LocalTime::BeforeRecords;
            }
        }
    } else if (!named.empty()) {
        // Negative ages pass as well, down to -9999.
        number = whole_number(named, o.at(named), -9999, 9999, "a whole number of years");
    }

    // The checks that throw in this function lie above, so a refused option leaves the previous
    // chart in place.
    ActiveRecord = natal;
    // Needed for derived charts too: the solar return takes the Sun's longitude from it, and the
    // progressed and directed charts are given nothing but a number.
    compute_chart_positions();
    chart_kind = ChartKind::kRadix;
    if (named == "--solar-return") {
        // The birth chart is set aside before ActiveRecord is overwritten. In the call below
        // SolarReturnRecord and SolarReturnPositions therefore still hold the birth, and the swap
        // may only follow that call.
        SolarReturnRecord = ActiveRecord;
        SolarReturnPositions = ActivePositions;
        ActiveRecord = moment;
        compute_solar_return_positions(SolarReturnRecord, SolarReturnPositions.BodyLongitude[kSun]);
        swap_solar_return_data();
        chart_kind = ChartKind::kSolarReturn;
    } else if (named == "--transit") {
        // Without these copies the second compute_chart_positions would overwrite the birth chart.
        TransitRecord = ActiveRecord;
        TransitPositions = ActivePositions;
        ActiveRecord = moment;
        compute_chart_positions();
        swap_transit_data();
        chart_kind = ChartKind::kTransit;
    } else if (named == "--progressed") {
        compute_progressed_chart(number);
        chart_kind = ChartKind::kProgressed;
    } else if (named == "--directed") {
        compute_directed_chart(number);
        chart_kind = ChartKind::kDirections;
    }
}

// Adds the command's own options to those for the birth and derived charts. The parsed options are
// returned so that the command can look up its own, such as --json, once the chart is computed.
OptionValues chart_from_arguments(int argc, char** argv,
                                  const std::vector<std::string>& own_with_value,
                                  const std::vector<std::string>& own_flags) {
    std::vector<std::string> with_value = kChartMomentOptions;
    with_value.insert(with_value.end(), kDerivedChartOptions.begin(), kDerivedChartOptions.end());
    with_value.insert(with_value.end(), own_with_value.begin(), own_with_value.end());
    const OptionValues o =
        parse_options(argc, argv, with_value, own_flags, kDerivedChartTwoValueOptions);
    compute_chart_from_options(o);
    return o;
}

// No round trip through the Julian day is needed, since months 1 to 12 exist in each year. The day
// of the result is not set here.
CivilDate parse_month(const std::string& option, const std::string& text) {
    const bool shape = text.size() == 7 && text[4] == '-' && all_digits(text.substr(0, 4)) &&
                       all_digits(text.substr(5, 2));
    if (!shape) throw UsageError{option + ": '" + text + "' is not a month of the form YYYY-MM"};
    CivilDate d;
    d.year = std::stoi(text.substr(0, 4));
    d.month = std::stoi(text.substr(5, 2));
    if (d.year < 1 || d.month < 1 || d.month > 12)
        throw UsageError{option + ": " + text + " is not a month of the calendar"};
    return d;
}

YearListOptions year_list_options(int argc, char** argv) {
    const OptionValues o = parse_options(argc, argv, {"--year", "--zone"}, {"--csv", "--json"});
    YearListOptions options;
    const std::string& text = required(o, "--year");
    std::string digits = text;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits = digits.substr(1);
    if (!all_digits(digits)) throw UsageError{"--year: '" + text + "' is not a whole number"};
    // The sign was taken off only for the digit test, so -5 is reported as out of range and not as
    // a malformed number. The length is tested before std::stoi, which keeps the number small
    // enough for an int.
    const bool negative = text[0] == '-';
    if (negative || digits.size() > 4 || std::stoi(digits) < 1)
        throw UsageError{"--year: " + text + " is out of range (1 to 9999)"};
    options.year = std::stoi(digits);
    if (const auto it = o.find("--zone"); it != o.end())
        options.zone = parse_in_range("--zone", it->second, "", -14, 14, true, "-14.00 to 14.00");
    if (o.count("--csv") && o.count("--json")) throw UsageError{"--csv and --json exclude each other"};
    // Text is the format when neither flag is given.
    options.format = o.count("--csv")    ? ListFormat::kCsv
                     : o.count("--json") ? ListFormat::kJson
                                         : ListFormat::kText;
    return options;
}

// The minus sign stays with the H.MM form, while the second form has east or west in its place: -1
// gives zone -1.00 and 1:00 east.
std::string zone_heading(float zone) {
    if (zone == 0) return "times in universal time (zone 0.00)";
    const float hours = std::fabs(zone);
    return "times in zone " + std::string(zone < 0 ? "-" : "") +
           trim_blanks(format_deg_min(hours, ".")) + " (" + trim_blanks(hours_text(hours)) +
           (zone < 0 ? " east" : " west") + " of Greenwich)";
}

// The hour and minutes are taken from the rounded text and not from m.hour, so that date and time
// agree: 23.995 hours rounds to 24:00 and must move to the next day.
ZonedText zoned_text(double day, float universal_hour, float zone) {
    LocalMoment m = local_moment(day, universal_hour, zone);
    // The minutes as the screens round them; 24:00 is the next day's 00:00.
    const std::string shown = trim_blanks(hours_text(m.hour));
    const std::size_t colon = shown.find(':');
    int hours = std::stoi(shown.substr(0, colon));
    const int minutes = std::stoi(shown.substr(colon + 1, 2));
    if (hours >= 24) {
        hours -= 24;
        // Adding one to the Julian day carries over the ends of months and years, so 31 December
        // becomes 1 January. julian_day reads m before calendar_date overwrites it.
        calendar_date(julian_day(m.month, m.day, m.year) + 1, m.month, m.day, m.year);
    }
    // Puts back the leading zero that the trimmed hour may lack, so times have the fixed form
    // HH:MM.
    auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    return {date_iso(m.month, m.day, m.year), two(hours) + ":" + two(minutes)};
}
