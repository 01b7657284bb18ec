// kelvoran phases: the 57 moon phases the K screen lists for a year.
#include <ostream>
#include <string>

#include "shell/cli_args.h"
#include "tables/moon_phases.h"

namespace {

// The order matters: the low two bits of an entry's type are the index into this table.
const char* const kPhaseWords[4] = {"new", "first quarter", "full", "last quarter"};

}  // namespace

// The options are read before anything is written, so a bad argument leaves the output empty. One
// loop then serves all three formats, with the JSON brackets and the CSV header written around it.
int run_phases(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const YearListOptions options = year_list_options(argc, argv);
    const MoonPhaseList list = moon_phase_list_of(options.year);
    if (options.format == ListFormat::kJson) out << "[\n";
    if (options.format == ListFormat::kCsv) out << "phase,date,time,julian_day\n";
    if (options.format == ListFormat::kText)
        out << "Moon phases of " << options.year << " from the new moon before it, "
            << zone_heading(options.zone) << "\n";
    // The list's entries are numbered from 1, hence the inclusive upper bound.
    for (int i = 1; i <= list.count; ++i) {
        const PhaseEntry& e = list.entry[i];
        const ZonedText t = zoned_text(e.julian_day, e.universal_hour, options.zone);
        // The Julian day stays in universal time whatever zone the date and time are shown in; 6h
        // adds 0.25 to the day.
        const std::string jd = shortest(e.julian_day + e.universal_hour / 24.0);
        const std::string word = kPhaseWords[e.type & 3];
        switch (options.format) {
            case ListFormat::kText:
                out << padded(word, 14) << ' ' << t.date << ' ' << t.time << "\n";
                break;
            case ListFormat::kCsv:
                out << word << ',' << t.date << ',' << t.time << ',' << jd << "\n";
                break;
            case ListFormat::kJson:
                // The comma follows each object but the last, since JSON allows no trailing one.
                out << "{\"phase\": " << json_string(word) << ", \"date\": \"" << t.date
                    << "\", \"time\": \"" << t.time << "\", \"julian_day\": " << jd << "}"
                    << (i < list.count ? ",\n" : "\n");
                break;
        }
    }
    if (options.format == ListFormat::kJson) out << "]\n";
    // The warning goes to err, so CSV or JSON on out stays parseable, and it does not change the
    // exit status.
    if (list.estimated > 0)
        err << "kelvoran phases: warning: the Swiss Ephemeris cannot give " << list.estimated
            << " of these moments; those are the mean lunation's\n";
    return written(out, err, "phases") ? 0 : 1;
}
