// kelvoran biorhythm: the day-by-day cycle values of one month.
#include <cstdio>
#include <ostream>
#include <string>

#include "cycles/biorhythm.h"
#include "engine/calendar.h"
#include "shell/cli_args.h"

namespace {

// One value for each output layout. Both switches in run_biorhythm, the one for the heading and
// the one for the daily rows, must handle a layout added here.
enum class BiorhythmFormat { kText, kCsv, kJson };

}  // namespace

// Writes a heading, one row a day and, for JSON, a closing line. Clashing flags throw before
// anything reaches out, so a usage error leaves no partial table.
int run_biorhythm(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const OptionValues o = parse_options(argc, argv, {"--birth", "--month"}, {"--csv", "--json"});
    const CivilDate birth = parse_date("--birth", required(o, "--birth"));
    const CivilDate month = parse_month("--month", required(o, "--month"));
    if (o.count("--csv") && o.count("--json"))
        throw UsageError{"--csv and --json exclude each other"};
    const BiorhythmFormat format = o.count("--csv")    ? BiorhythmFormat::kCsv
                                   : o.count("--json") ? BiorhythmFormat::kJson
                                                       : BiorhythmFormat::kText;

    const BiorhythmMonth table =
        biorhythm_month(julian_day(birth.month, birth.day, birth.year), month.month, month.year);
    const std::string header_date = date_iso(birth.month, birth.day, birth.year);
    // The first seven characters of the ISO date are year and month: 2024-03-01 becomes 2024-03.
    const std::string month_text = date_iso(month.month, 1, month.year).substr(0, 7);
    switch (format) {
        case BiorhythmFormat::kText:
            out << "Biorhythm of a birth on " << header_date << ", " << month_text << "\n"
                << padded("Date", 10) << ' ' << padded("Days", 8);
            // The last legend is not padded, so the line ends without trailing blanks; the rows
            // below treat their fourth value the same way.
            for (int k = 0; k < 4; ++k)
                out << ' ' << (k < 3 ? padded(kBiorhythmCycles[k].legend, 7) : kBiorhythmCycles[k].legend);
            out << "\n";
            break;
        case BiorhythmFormat::kCsv:
            out << "date,days";
            // The rows write exactly four values, so the headings match only while
            // kBiorhythmCycles has four entries.
            for (const BiorhythmCycle& c : kBiorhythmCycles) out << ',' << c.legend;
            out << "\n";
            break;
        case BiorhythmFormat::kJson:
            out << "{\"birth\": \"" << header_date << "\", \"month\": \"" << month_text
                << "\", \"days\": [\n";
            break;
    }
    for (int t = 1; t <= table.days; ++t) {
        const std::string date = date_iso(month.month, t, month.year);
        // The row is indexed by day of the month from 1. Entries 1 to 4 are the cycles, in the
        // order of kBiorhythmCycles[k - 1], and entry 5 is the number of days since birth.
        const float* row = table.value[t];
        switch (format) {
            case BiorhythmFormat::kText: {
                out << date << ' ' << padded(shortest(row[5]), 8);
                for (int k = 1; k <= 4; ++k) {
                    char cell[16];
                    // The plus sign is forced so that positive and negative values line up: 0.5
                    // gives +0.5000, seven characters, the width of the column.
                    std::snprintf(cell, sizeof cell, "%+.4f", static_cast<double>(row[k]));
                    out << ' ' << (k < 4 ? padded(cell, 7) : std::string(cell));
                }
                out << "\n";
                break;
            }
            case BiorhythmFormat::kCsv:
                out << date << ',' << shortest(row[5]);
                for (int k = 1; k <= 4; ++k) out << ',' << shortest(row[k]);
                out << "\n";
                break;
            case BiorhythmFormat::kJson:
                // The separator goes before every day but the first, so no comma follows the last
                // one.
                out << (t > 1 ? ",\n" : "") << "{\"date\": \"" << date
                    << "\", \"days_from_birth\": " << shortest(row[5]);
                for (int k = 1; k <= 4; ++k)
                    out << ", \"" << kBiorhythmCycles[k - 1].legend << "\": " << shortest(row[k]);
                out << "}";
                break;
        }
    }
    // The last day has no line end of its own, hence the newline before the closing brackets.
    if (format == BiorhythmFormat::kJson) out << "\n]}\n";
    return written(out, err, "biorhythm") ? 0 : 1;
}
