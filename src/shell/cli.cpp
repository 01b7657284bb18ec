#include "shell/cli.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/zodiac.h"
#include "persons/frames.h"
#include "persons/record.h"
#include "platform/cp437.h"
#include "screen/format.h"

#ifndef KELVORAN_VERSION
#define KELVORAN_VERSION "unknown"
#endif

namespace {

constexpr int kUsageStatus = 2;

const char* const kUsage =
    "Usage:\n"
    "  kelvoran [--scale N]                 the workstation in a window (default scale 2)\n"
    "  kelvoran --headless --script FILE [--workdir DIR] [--clock YYYY-MM-DDTHH:MM:SS]\n"
    "           [--snapshot-dir DIR] [--no-mouse]\n"
    "  kelvoran chart --date YYYY-MM-DD --time H.MM --zone H.MM --lat D.MM --lon D.MM\n"
    "           [--name TEXT] [--json]\n"
    "  kelvoran ephemeris --from YYYY-MM-DD --to YYYY-MM-DD [--step-days N]\n"
    "           [--time H.MM] [--zone H.MM] [--csv|--json]\n"
    "  kelvoran --help | --version\n"
    "\n"
    "Local clock time and time zone in H.MM (hours.minutes); zone and longitude\n"
    "west positive, latitude north positive, angles in D.MM (51.29 is 51\xC2\xB0"
    "29').\n"
    "Latitude and longitude may carry their hemisphere letter in place of the\n"
    "point: 51N29, 33S30, 0W00, 2E20, 122E25.\n";

// A bad argument: the message names it; the command prints nothing else.
struct UsageError {
    std::string message;
};

struct CivilDate {
    int month = 0, day = 0, year = 0;
};

// The options of one command: name -> value ("" for flags).
using OptionValues = std::map<std::string, std::string>;

OptionValues parse_options(int argc, char** argv, const std::vector<std::string>& with_value,
                           const std::vector<std::string>& flags) {
    auto known = [](const std::vector<std::string>& list, const std::string& name) {
        for (const std::string& s : list)
            if (s == name) return true;
        return false;
    };
    OptionValues values;
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        bool inline_value = false;
        if (name.rfind("--", 0) != 0) throw UsageError{"unexpected argument '" + name + "'"};
        if (const std::size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inline_value = true;
        }
        if (known(flags, name)) {
            if (inline_value) throw UsageError{name + " takes no value"};
        } else if (known(with_value, name)) {
            if (!inline_value) {
                if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0)
                    throw UsageError{name + " needs a value"};
                value = argv[++i];
            }
            if (value.empty()) throw UsageError{name + " needs a value"};
        } else {
            throw UsageError{"unknown option " + name};
        }
        if (values.count(name)) throw UsageError{name + " is given twice"};
        values[name] = value;
    }
    return values;
}

const std::string& required(const OptionValues& values, const std::string& name) {
    const auto it = values.find(name);
    if (it == values.end()) throw UsageError{"missing " + name};
    return it->second;
}

bool all_digits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

CivilDate parse_date(const std::string& option, const std::string& text) {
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
    if (d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31)
        calendar_date(julian_day(d.month, d.day, d.year), m, day, y);
    if (d.year < 1 || m != d.month || day != d.day || y != d.year)
        throw UsageError{option + ": " + text + " is not a day of the calendar"};
    return d;
}

// A number in D.MM (or H.MM) form, returned in decimal degrees (hours).
// `letters` are the hemisphere letters allowed in place of the point, the
// positive one first ("NS", "WE"), or empty.
float parse_dmm(const std::string& option, const std::string& text, const std::string& letters) {
    std::string sign, whole, minutes;
    bool negative = false;
    std::size_t letter_at = std::string::npos;
    for (std::size_t i = 0; i < letters.size() && letter_at == std::string::npos; ++i) {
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
        if (!all_digits(whole) || minutes.size() != 2 || !all_digits(minutes))
            throw UsageError{option + ": '" + text + "' is not a value like 51" + letters[0] +
                             "29"};
    } else {
        std::string body = text;
        if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
            negative = body[0] == '-';
            body = body.substr(1);
        }
        const std::size_t point = body.find('.');
        whole = body.substr(0, point);
        minutes = point == std::string::npos ? "" : body.substr(point + 1);
        if (!all_digits(whole) || (point != std::string::npos && !all_digits(minutes))) {
            if (letters.empty()) throw UsageError{option + ": '" + text + "' is not a number"};
            throw UsageError{option + ": '" + text + "' is not a value like 51.29 or 51" +
                             letters[0] + "29"};
        }
    }
    // The first two decimals are minutes: .3 is 30 minutes, .295 is 29.5.
    const std::string mm = (minutes + "00").substr(0, 2);
    if (std::stoi(mm) >= 60) throw UsageError{option + ": " + text + " has more than 59 minutes"};
    const std::string number = whole + (minutes.empty() ? "" : "." + minutes);
    float value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size() ||
        !std::isfinite(value))
        throw UsageError{option + ": '" + text + "' is not a number"};
    return dmm_to_decimal(negative ? -value : value);
}

float parse_in_range(const std::string& option, const std::string& text, const std::string& letters,
                     float low, float high, bool high_included, const char* range_text) {
    const float value = parse_dmm(option, text, letters);
    if (value < low || value > high || (!high_included && value == high))
        throw UsageError{option + ": " + text + " is out of range (" + range_text + ")"};
    return value;
}

// The shortest text that reads back as the same float (or double).
template <typename Number>
std::string shortest(Number value) {
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool written(std::ostream& out, std::ostream& err, const std::string& command) {
    out.flush();
    if (out) return true;
    err << "kelvoran " << command << ": the output could not be written\n";
    return false;
}

std::string json_string(const std::string& utf8) {
    std::string s = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            s += escaped;
        } else {
            s += static_cast<char>(c);
        }
    }
    return s + "\"";
}

// Degrees and minutes as the screens show them, in UTF-8.
std::string deg_min(float value) {
    return cp437_to_utf8(format_deg_min(value, "\xF8"));
}

std::string padded(const std::string& text, std::size_t width) {
    // Columns count characters, and the degree sign is two bytes in UTF-8.
    std::size_t shown = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++shown;
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

std::string date_iso(int month, int day, int year) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

std::string sign_abbreviation(float longitude) {
    return sign_name(sign_of(longitude)).substr(0, 3);
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Hours and minutes as the screens show them: 13:45'.
std::string hours_text(float hours) {
    return format_deg_min(hours, ":");
}

// ---------------------------------------------------------------- chart

int run_chart(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const OptionValues o = parse_options(
        argc, argv, {"--date", "--time", "--zone", "--lat", "--lon", "--name"}, {"--json"});
    const CivilDate date = parse_date("--date", required(o, "--date"));
    const float hour =
        parse_in_range("--time", required(o, "--time"), "", 0, 24, false, "0.00 to 23.59");
    const float zone =
        parse_in_range("--zone", required(o, "--zone"), "", -14, 14, true, "-14.00 to 14.00");
    const float latitude =
        parse_in_range("--lat", required(o, "--lat"), "NS", -90, 90, true, "90S00 to 90N00");
    const float longitude =
        parse_in_range("--lon", required(o, "--lon"), "WE", -180, 180, true, "180E00 to 180W00");
    std::string name;
    if (const auto it = o.find("--name"); it != o.end() && !utf8_to_cp437(it->second, name))
        throw UsageError{"--name: '" + it->second + "' has characters the program cannot show"};
    const bool json = o.count("--json") != 0;

    PersonRecord record = BlankRecord;
    set_text_field(record.Name, name);
    record.Latitude = latitude;
    record.Longitude = longitude;
    record.TimeZone = zone;
    record.Month = static_cast<std::int16_t>(date.month);
    record.Day = static_cast<std::int16_t>(date.day);
    record.Year = static_cast<std::int16_t>(date.year);
    record.Hour = hour;
    const float universal = record.Hour + record.TimeZone;
    compute_positions(record, universal, 10);
    const bool converged = compute_houses(record, universal);
    const PositionSet& p = ActivePositions;
    int houses[12] = {};
    house_positions(p.BodyLongitude, p.Cusp, houses, 11);
    const double jd = julian_day(date.month, date.day, date.year);
    const std::string shown_name = cp437_to_utf8(field_text(record.Name));

    if (json) {
        out << "{\n";
        if (!shown_name.empty()) out << "  \"name\": " << json_string(shown_name) << ",\n";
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
        << "\n\n";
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

// ------------------------------------------------------------ ephemeris

enum class EphemerisFormat { kText, kCsv, kJson };

void write_ephemeris_heading(std::ostream& out, EphemerisFormat format, int month, int year) {
    switch (format) {
        case EphemerisFormat::kText:
            out << "\n" << month_name(month) << " " << year << "\n" << padded("Date", 11);
            for (int i = 1; i <= 11; ++i)
                out << ' ' << (i < 11 ? padded(body_name(i), 12) : body_name(i));
            out << "\n";
            break;
        case EphemerisFormat::kCsv:
            out << "date";
            for (int i = 1; i <= 11; ++i)
                out << ',' << body_name(i) << ',' << body_name(i) << " retrograde";
            out << "\n";
            break;
        case EphemerisFormat::kJson:
            out << "[\n";
            break;
    }
}

void write_ephemeris_row(std::ostream& out, EphemerisFormat format, const std::string& date,
                         bool first) {
    const PositionSet& p = ActivePositions;
    switch (format) {
        case EphemerisFormat::kText:
            out << date;
            for (int i = 1; i <= 11; ++i) {
                out << ' ' << deg_min(degree_in_sign(p.BodyLongitude[i]))
                    << sign_abbreviation(p.BodyLongitude[i]) << ' '
                    << (p.RetroMark[i] == 'r' ? 'r' : ' ');
            }
            out << "\n";
            break;
        case EphemerisFormat::kCsv:
            out << date;
            for (int i = 1; i <= 11; ++i)
                out << ',' << shortest(p.BodyLongitude[i]) << ','
                    << (p.RetroMark[i] == 'r' ? "r" : "");
            out << "\n";
            break;
        case EphemerisFormat::kJson:
            out << (first ? "" : ",\n") << "{\"date\": \"" << date << "\", \"longitudes\": [";
            for (int i = 1; i <= 11; ++i)
                out << (i > 1 ? ", " : "") << shortest(p.BodyLongitude[i]);
            out << "], \"retrograde\": [";
            for (int i = 1; i <= 11; ++i)
                out << (i > 1 ? ", " : "") << (p.RetroMark[i] == 'r' ? "true" : "false");
            out << "]}";
            break;
    }
}

int run_ephemeris(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const OptionValues o = parse_options(
        argc, argv, {"--from", "--to", "--step-days", "--time", "--zone"}, {"--csv", "--json"});
    const CivilDate from = parse_date("--from", required(o, "--from"));
    const CivilDate to = parse_date("--to", required(o, "--to"));
    long step = 1;
    if (const auto it = o.find("--step-days"); it != o.end()) {
        const std::string& text = it->second;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), step);
        if (r.ec != std::errc() || r.ptr != text.data() + text.size())
            throw UsageError{"--step-days: '" + text + "' is not a whole number"};
        if (step < 1 || step > 3660000)
            throw UsageError{"--step-days: " + text + " is out of range (1 or more)"};
    }
    float hour = 0, zone = 0;
    if (const auto it = o.find("--time"); it != o.end())
        hour = parse_in_range("--time", it->second, "", 0, 24, false, "0.00 to 23.59");
    if (const auto it = o.find("--zone"); it != o.end())
        zone = parse_in_range("--zone", it->second, "", -14, 14, true, "-14.00 to 14.00");
    if (o.count("--csv") && o.count("--json"))
        throw UsageError{"--csv and --json exclude each other"};
    const EphemerisFormat format = o.count("--csv")    ? EphemerisFormat::kCsv
                                   : o.count("--json") ? EphemerisFormat::kJson
                                                       : EphemerisFormat::kText;
    const double first_day = julian_day(from.month, from.day, from.year);
    const double last_day = julian_day(to.month, to.day, to.year);
    if (last_day < first_day)
        throw UsageError{"--to: " + required(o, "--to") + " is before --from"};

    // One row at a time: nothing of the range is kept.
    PersonRecord record = BlankRecord;
    record.Hour = hour;
    record.TimeZone = zone;
    int heading_month = 0, heading_year = 0;
    bool first = true;
    if (format != EphemerisFormat::kText) write_ephemeris_heading(out, format, 0, 0);
    for (double jd = first_day; jd <= last_day; jd += static_cast<double>(step)) {
        calendar_date(jd, record.Month, record.Day, record.Year);
        if (format == EphemerisFormat::kText &&
            (record.Month != heading_month || record.Year != heading_year)) {
            heading_month = record.Month;
            heading_year = record.Year;
            write_ephemeris_heading(out, format, heading_month, heading_year);
        }
        compute_positions(record, record.Hour + record.TimeZone, 10);
        write_ephemeris_row(out, format, date_iso(record.Month, record.Day, record.Year), first);
        first = false;
        // A closed pipe ends the stream at once rather than after the range.
        if (!out) return written(out, err, "ephemeris") ? 0 : 1;
    }
    if (format == EphemerisFormat::kJson) out << (first ? "]\n" : "\n]\n");
    return written(out, err, "ephemeris") ? 0 : 1;
}

}  // namespace

int run_command_line(int argc, char** argv, std::ostream& out, std::ostream& err) {
    if (argc < 2) return -1;
    const std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        out << kUsage;
        return 0;
    }
    if (command == "--version") {
        out << "kelvoran " << KELVORAN_VERSION << "\n";
        return 0;
    }
    if (command != "chart" && command != "ephemeris") return -1;
    try {
        return command == "chart" ? run_chart(argc, argv, out, err)
                                  : run_ephemeris(argc, argv, out, err);
    } catch (const UsageError& e) {
        err << "kelvoran " << command << ": " << e.message << "\n";
        return kUsageStatus;
    }
}
