// kelvoran ephemeris: daily positions over a range of dates.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/calendar.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/precise.h"
#include "engine/zodiac.h"
#include "persons/record.h"
#include "screen/format.h"
#include "shell/cli_args.h"

namespace {

// Writes one row of positions per step from --from to --to, as text, CSV or JSON. For each day
// run_ephemeris fills one reused record, has the positions computed, and write_ephemeris_row
// formats what ActivePositions then holds, so computing must come before writing. CSV and JSON
// rows are built in a buffer that the loop owns, through the append functions and the quick number
// writer shortest_longitude. Text output gets a new heading when the month or year changes, the
// other formats a single one at the start.
enum class EphemerisFormat { kText, kCsv, kJson };

// month and year are read for text alone; run_ephemeris passes zeros for the other formats.
void write_ephemeris_heading(std::ostream& out, EphemerisFormat format, int month, int year) {
    switch (format) {
        case EphemerisFormat::kText:
            out << "\n" << month_name(month) << " " << year << "\n" << padded("Date", 11);
            // Bodies 1 to 10 are padded to make columns; the last is not, so the line has no
            // trailing blanks.
            for (int i = 1; i <= 11; ++i)
                out << ' ' << (i < 11 ? padded(body_name(i), 12) : body_name(i));
            out << "\n";
            break;
        case EphemerisFormat::kCsv:
            out << "date";
            // Each body takes two columns, which with the date makes 23, in the order
            // append_ephemeris_csv_row follows.
            for (int i = 1; i <= 11; ++i)
                out << ',' << body_name(i) << ',' << body_name(i) << " retrograde";
            out << "\n";
            break;
        case EphemerisFormat::kJson:
            out << "[\n";
            break;
    }
}

// line is the caller's buffer, kept from row to row.
void write_ephemeris_row(std::ostream& out, EphemerisFormat format, const std::string& date,
                         bool first, std::string& line) {
    // This is shared state: the row shows whatever the last computation left, so another
    // computation between computing a day and writing it would change the row.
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
        case EphemerisFormat::kCsv: {
            // Two centuries of rows go through here: one buffer, one write a row.
            line.clear();
            // The append functions add to the buffer without emptying it, hence the clear
            // beforehand.
            append_ephemeris_csv_row(line, date, p);
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            break;
        }
        case EphemerisFormat::kJson:
            line.clear();
            // The comma goes in front of each row but the first, so no row needs to know whether
            // it is the last.
            if (!first) line += ",\n";
            append_ephemeris_json_row(line, date, p);
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            break;
    }
}

// A longitude as CSV and JSON write it: the shortest text, or null.
char* longitude_text(char* out, char* limit, float v) {
    // JSON has no number for NaN or infinity, so these are caught before the digits are written.
    if (std::isfinite(v)) return shortest_longitude(out, limit, v);
    for (const char c : {'n', 'u', 'l', 'l'}) *out++ = c;
    return out;
}

}  // namespace

// Writes from out onward and returns the new end, with no terminating zero. The quick path does
// not look at limit: it needs room for up to seven characters, as in -123.45.
char* shortest_longitude(char* out, char* limit, float v) {
    // Longitudes are floored to hundredths: for those the digits of k / 100,
    // trailing zeros dropped, are the shortest text that reads back (any
    // shorter one is 0.01 away), and much quicker than the general search.
    // A latitude's minus sign goes before the digits of its magnitude.
    if (v < 0 && v > -1000.0f) {
        *out++ = '-';
        // From here v is positive and the sign is already written, so both paths below add digits
        // alone. Values of -1000 and less skip this and get their sign from to_chars.
        v = -v;
    }
    // A float times 100 fits a double exactly, so no rounding creeps in before the hundredths are
    // tested.
    const double scaled = static_cast<double>(v) * 100.0;
    // The signbit test sends negative zero, which is not below 0, to to_chars, where it keeps its
    // minus sign.
    if (!std::signbit(v) && v < 1000.0f) {
        // Rounded by hand (v is not negative here): lround is a call.
        const auto k = static_cast<long>(scaled + 0.5);
        // Quick digits are used only if they read back to the same float. 123.45 gives k = 12345
        // and passes; 0.125 gives k = 13, and since 0.13 is a different value it goes to the
        // general search.
        if (static_cast<float>(k / 100.0) == v) {
            const long whole = k / 100;  // below 1000
            if (whole >= 100) *out++ = static_cast<char>('0' + whole / 100);
            // The test is on whole, not on the tens digit, so the zero in 105 is kept.
            if (whole >= 10) *out++ = static_cast<char>('0' + whole / 10 % 10);
            *out++ = static_cast<char>('0' + whole % 10);
            const int cents = static_cast<int>(k % 100);
            // The tenths digit is written even when zero: 5 cents give .05, 50 give .5, and 0
            // leaves out the point as well.
            if (cents != 0) {
                *out++ = '.';
                *out++ = static_cast<char>('0' + cents / 10);
                if (cents % 10 != 0) *out++ = static_cast<char>('0' + cents % 10);
            }
            return out;
        }
    }
    // Reached by values that are not whole hundredths, by magnitudes from 1000 up and by negative
    // zero.
    return std::to_chars(out, limit, v).ptr;
}

void append_ephemeris_csv_row(std::string& line, const std::string& date, const PositionSet& p) {
    line += date;
    for (int i = 1; i <= 11; ++i) {
        char buffer[32];
        buffer[0] = ',';
        char* end = buffer + 1;
        // The three bytes held back leave room for the comma and the r, which are written after
        // the number without a check.
        end = longitude_text(end, buffer + sizeof buffer - 3, p.BodyLongitude[i]);
        *end++ = ',';
        // The field stays empty for a body that is not marked, so a body adds ",123.45,r" or
        // ",123.45,".
        if (p.RetroMark[i] == 'r') *end++ = 'r';
        line.append(buffer, end);
    }
    line += '\n';
}

// Adds one object without a line end or separator; the caller supplies both, because only it knows
// the row's place in the array.
void append_ephemeris_json_row(std::string& line, const std::string& date, const PositionSet& p) {
    line += "{\"date\": \"";
    line += date;
    line += "\", \"longitudes\": [";
    for (int i = 1; i <= 11; ++i) {
        char buffer[32];
        char* end = buffer;
        if (i > 1) {
            *end++ = ',';
            *end++ = ' ';
        }
        line.append(buffer, longitude_text(end, buffer + sizeof buffer, p.BodyLongitude[i]));
    }
    line += "], \"retrograde\": [";
    // Same body order as the longitudes, so equal indexes in the two arrays belong to one body.
    for (int i = 1; i <= 11; ++i) {
        if (i > 1) line += ", ";
        line += p.RetroMark[i] == 'r' ? "true" : "false";
    }
    line += "]}";
}

int run_ephemeris(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const OptionValues o = parse_options(
        argc, argv, {"--from", "--to", "--step-days", "--time", "--zone"}, {"--csv", "--json"});
    const CivilDate from = parse_date("--from", required(o, "--from"));
    const CivilDate to = parse_date("--to", required(o, "--to"));
    long step = 1;
    if (const auto it = o.find("--step-days"); it != o.end()) {
        const std::string& text = it->second;
        // The whole text must be consumed, so 2.5, 7d and +7 are refused here. A minus sign does
        // parse, and -3 is then caught by the range check.
        const auto r = std::from_chars(text.data(), text.data() + text.size(), step);
        if (r.ec != std::errc() || r.ptr != text.data() + text.size())
            throw UsageError{"--step-days: '" + text + "' is not a whole number"};
        if (step < 1 || step > 3660000)
            throw UsageError{"--step-days: " + text + " is out of range (1 to 3660000)"};
    }
    // Both become decimal hours: 12.30 is stored as 12.5. The time stops short of 24, while a zone
    // may be exactly 14 either way.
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
    // Equal dates are allowed and give one row.
    if (last_day < first_day)
        throw UsageError{"--to: " + required(o, "--to") + " is before --from"};
    warn_classic_years(err, "ephemeris", from.year, to.year);

    // One row at a time: nothing of the range is kept.
    PersonRecord record = BlankRecord;
    // Hour and zone are set once; the loop changes only the date fields.
    record.Hour = hour;
    record.TimeZone = zone;
    int heading_month = 0, heading_year = 0;
    bool incomplete_warned = false;
    bool first = true;
    std::string line;
    if (format != EphemerisFormat::kText) write_ephemeris_heading(out, format, 0, 0);
    // The last day appears only if a step lands on it: the 1st to the 10th in steps of 4 gives the
    // 1st, 5th and 9th.
    for (double jd = first_day; jd <= last_day; jd += static_cast<double>(step)) {
        calendar_date(jd, record.Month, record.Day, record.Year);
        // The year is compared too, since a long step can land in the same month of another year.
        // The starting zeros match no real month, so the first row gets a heading.
        if (format == EphemerisFormat::kText &&
            (record.Month != heading_month || record.Year != heading_year)) {
            heading_month = record.Month;
            heading_year = record.Year;
            write_ephemeris_heading(out, format, heading_month, heading_year);
        }
        // The zone is added to the clock time: 12.30 with --zone 5.00 passes 17.5.
        compute_body_positions(record, record.Hour + record.TimeZone, 10);
        // Whether bodies are missing is known only once a day is computed, so the test sits in the
        // loop; the flag keeps the warning to one line for the whole range.
        if (!incomplete_warned && !precise_positions_complete) {
            warn_incomplete_precise(err, "ephemeris");
            incomplete_warned = position_engine == PositionEngine::kPrecise;
        }
        write_ephemeris_row(out, format, date_iso(record.Month, record.Day, record.Year), first,
                            line);
        first = false;
        // A closed pipe ends the stream at once rather than after the range.
        if (!out) return written(out, err, "ephemeris") ? 0 : 1;
    }
    // JSON rows end without a newline, so the closing bracket brings the one that finishes the
    // last row.
    if (format == EphemerisFormat::kJson) out << (first ? "]\n" : "\n]\n");
    return written(out, err, "ephemeris") ? 0 : 1;
}
