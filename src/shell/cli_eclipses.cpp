// kelvoran eclipses: the eclipses the L screen lists for a year.
#include <ostream>
#include <string>

#include "shell/cli_args.h"
#include "tables/moon_phases.h"

int run_eclipses(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const YearListOptions options = year_list_options(argc, argv);
    const EclipseList list = eclipses_of(options.year);
    if (options.format == ListFormat::kJson) out << "[\n";
    if (options.format == ListFormat::kCsv) out << "kind,date,time,julian_day\n";
    if (options.format == ListFormat::kText)
        out << "Eclipses of " << options.year << ", " << zone_heading(options.zone) << "\n";
    for (int i = 0; i < list.count; ++i) {
        const EclipseEntry& e = list.entry[i];
        const ZonedText t = zoned_text(e.julian_day, e.universal_hour, options.zone);
        const std::string jd = shortest(e.moment);
        const std::string kind = e.solar ? "solar" : "lunar";
        switch (options.format) {
            case ListFormat::kText:
                out << kind << ' ' << t.date << ' ' << t.time << "\n";
                break;
            case ListFormat::kCsv:
                out << kind << ',' << t.date << ',' << t.time << ',' << jd << "\n";
                break;
            case ListFormat::kJson:
                out << "{\"kind\": \"" << kind << "\", \"date\": \"" << t.date << "\", \"time\": \""
                    << t.time << "\", \"julian_day\": " << jd << "}"
                    << (i + 1 < list.count ? ",\n" : "\n");
                break;
        }
    }
    if (options.format == ListFormat::kJson) out << "]\n";
    return written(out, err, "eclipses") ? 0 : 1;
}
