// kelvoran eclipses: the eclipses the L screen lists for a year.
#include <ostream>
#include <string>

#include "shell/cli_args.h"
#include "tables/moon_phases.h"

// Lists the eclipses of one year as text, CSV or JSON. The options give year, zone and format,
// eclipses_of gives the rows, and a single loop writes each row in the chosen format between that
// format's heading and ending. Warnings go to err, so the data on out stays parseable, and the
// exit status is 0 or 1 by what written reports.
int run_eclipses(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const YearListOptions options = year_list_options(argc, argv);
    const EclipseList list = eclipses_of(options.year);
    if (options.format == ListFormat::kJson) out << "[\n";
    if (options.format == ListFormat::kCsv)
        out << "kind,date,time,julian_day,type,magnitude,greatest\n";
    if (options.format == ListFormat::kText)
        out << "Eclipses of " << options.year << ", " << zone_heading(options.zone) << "\n";
    for (int i = 0; i < list.count; ++i) {
        const EclipseEntry& e = list.entry[i];
        const ZonedText t = zoned_text(e.julian_day, e.universal_hour, options.zone);
        // The Julian day is taken from the entry without the zone, while date and time go through
        // zoned_text with it.
        const std::string jd = shortest(e.moment);
        const std::string kind = e.solar ? "solar" : "lunar";
        // The walk of the classic engine knows neither type nor magnitude.
        const std::string type = eclipse_type_word(e.type);
        // Without a type the magnitude is withheld as well: CSV then has empty fields, keeping its
        // seven columns, and JSON has null.
        const bool known = !type.empty();
        const std::string magnitude = known ? shortest(e.magnitude) : "";
        const std::string greatest = e.greatest > 0 ? shortest(e.greatest) : "";
        switch (options.format) {
            case ListFormat::kText:
                out << kind << ' ' << t.date << ' ' << t.time;
                if (known) out << ' ' << type << ' ' << magnitude;
                out << "\n";
                break;
            case ListFormat::kCsv:
                out << kind << ',' << t.date << ',' << t.time << ',' << jd << ',' << type << ','
                    << magnitude << ',' << greatest << "\n";
                break;
            case ListFormat::kJson:
                out << "{\"kind\": \"" << kind << "\", \"date\": \"" << t.date << "\", \"time\": \""
                    << t.time << "\", \"julian_day\": " << jd
                    << ", \"type\": " << (known ? json_string(type) : "null")
                    << ", \"magnitude\": " << (known ? magnitude : "null")
                    << ", \"greatest\": " << (greatest.empty() ? "null" : greatest) << "}"
                    << (i + 1 < list.count ? ",\n" : "\n");
                break;
        }
    }
    if (list.estimated)
        err << "kelvoran eclipses: warning: the Swiss Ephemeris cannot search these years; "
               "the rows are the classic walk's\n";
    if (options.format == ListFormat::kJson) out << "]\n";
    return written(out, err, "eclipses") ? 0 : 1;
}
