/*
 * Looks up argv[1] in a table of commands, runs the matching one and turns the outcome into an
 * exit status. The lookup, the help of a single command and the full usage text read the same
 * table, so a row added there appears in each of them. A help request after a command name is
 * answered before that command sees its arguments. Arguments a command cannot use come back as a
 * thrown UsageError, which is printed on the error stream here. A result of -1 means that nothing
 * was run and nothing printed, and the caller goes on with argv itself.
 */
#include "shell/cli.h"

#include <string>

#include "shell/cli_args.h"

#ifndef KELVORAN_VERSION
// The build may define the version as a string literal; without one --version still answers, with
// "kelvoran unknown".
#define KELVORAN_VERSION "unknown"
#endif

namespace {

// Differs from the 1 that run_analyses returns for output that could not be written, so a script
// can tell the two apart.
constexpr int kUsageStatus = 2;

// A row holds only pointers to literals and functions, so it owns nothing and the table can be
// constant.
struct CliCommand {
    const char* name;
    // Gets argc and argv unchanged, which is why parse_options starts reading at index 2. It may
    // throw UsageError.
    int (*run)(int argc, char** argv, std::ostream& out, std::ostream& err);
    // Each line must end in a newline, because usage_text joins the rows without a separator.
    const char* usage;  // its lines of the usage text
};

// Every command-line command; a new one adds its row here.
const CliCommand kCommands[] = {
    {"chart", run_chart,
     "  kelvoran chart --date YYYY-MM-DD --time H.MM --zone H.MM --lat D.MM --lon D.MM\n"
     "           [--name TEXT] [--json]\n"
     "  kelvoran chart --date YYYY-MM-DD --time H.MM --city NAME[,STATE] [--zone H.MM] ...\n"
     "           [--solar-return YEAR | --transit YYYY-MM-DD H.MM]\n"
     "           [--at-lat D.MM --at-lon D.MM --at-zone H.MM]\n"
     "           [--progressed AGE | --directed AGE]\n"
     "  example: kelvoran chart --date 1961-03-09 --time 14.30 --zone -1.00 --lat 41N54 --lon 12E29\n"},
    {"ephemeris", run_ephemeris,
     "  kelvoran ephemeris --from YYYY-MM-DD --to YYYY-MM-DD [--step-days N]\n"
     "           [--time H.MM] [--zone H.MM] [--csv|--json]\n"
     "  example: kelvoran ephemeris --from 2024-01-01 --to 2024-01-31 --step-days 5\n"},
    {"analyses", run_analyses,
     "  kelvoran analyses --date YYYY-MM-DD --time H.MM (--zone H.MM --lat D.MM --lon D.MM |\n"
     "           --city NAME[,STATE]) [--name TEXT] [--json]\n"
     "           [--solar-return YEAR | --transit YYYY-MM-DD H.MM]\n"
     "           [--at-lat D.MM --at-lon D.MM --at-zone H.MM]\n"
     "           [--progressed AGE | --directed AGE]\n"
     "  example: kelvoran analyses --date 1961-03-09 --time 14.30 --zone -1.00 --lat 41N54 --lon 12E29 --json\n"},
    {"biorhythm", run_biorhythm,
     "  kelvoran biorhythm --birth YYYY-MM-DD --month YYYY-MM [--csv|--json]\n"
     "  example: kelvoran biorhythm --birth 1961-03-09 --month 2024-05\n"},
    {"calendar", run_calendar,
     "  kelvoran calendar --month YYYY-MM\n"
     "  example: kelvoran calendar --month 2024-05\n"},
    {"phases", run_phases,
     "  kelvoran phases --year Y [--zone H.MM] [--json|--csv]\n"
     "  example: kelvoran phases --year 2024 --zone -1.00\n"},
    {"eclipses", run_eclipses,
     "  kelvoran eclipses --year Y [--zone H.MM] [--json|--csv]\n"
     "  example: kelvoran eclipses --year 2024 --zone 5.00\n"},
    {"render", run_render,
     "  kelvoran render --date YYYY-MM-DD --time H.MM --zone H.MM --lat D.MM --lon D.MM\n"
     "           [--name TEXT] [--style european|western|sky]\n"
     "           --out FILE.png|FILE.bmp|FILE.gif [--scale N]\n"
     "  kelvoran render --date YYYY-MM-DD --time H.MM --city NAME[,STATE] [--zone H.MM] ...\n"
     "           [the derived-chart options of kelvoran chart]\n"
     "  example: kelvoran render --date 1961-03-09 --time 14.30 --zone -1.00 --lat 41N54 --lon 12E29 --style western --out rome.png\n"},
    {"bank", run_bank,
     "  kelvoran bank list BANK [--json]\n"
     "  kelvoran bank export BANK --format aaf|csv|json [--out FILE]\n"
     "  kelvoran bank import FILE --into BANK [--format aaf|csv|json] [--dry-run]\n"
     "  example: kelvoran bank export PEOPLE.dat --format csv --out people.csv\n"},
    {"batch", run_batch,
     "  kelvoran batch [--in FILE|-] [--out FILE|-] [--format csv|jsonl|aaf]\n"
     "           [--output jsonl|csv] [--threads N]\n"
     "           [the derived-chart options of kelvoran chart]\n"
     "  example: kelvoran batch --in births.csv --out charts.jsonl\n"},
};

// How times, zones and angles are written, for every command's help.
const char* const kConventions =
    "\n"
    "Times and zones in H.MM (hours.minutes): --time 14.30 is 14:30.\n"
    "Latitudes and longitudes in D.MM (degrees.minutes): --lat 51.29 is 51\xC2\xB0"
    "29'.\n"
    "The digits after the point are minutes, not a fraction: --lat 51.5 is 51\xC2\xB0"
    "50',\n"
    "and 51\xC2\xB0"
    "30' is --lat 51.30.\n"
    "Zone and longitude are west positive: --zone 5.00 is five hours behind\n"
    "Greenwich (New York in winter), --zone -1.00 one hour ahead (Rome in winter),\n"
    "--lon 74.00 is 74\xC2\xB0 west, --lon -12.29 12\xC2\xB0"
    "29' east. Latitude is north positive.\n"
    "Latitude and longitude may carry their hemisphere letter in place of the\n"
    "point (N, S; W, E): 51N29, 33S30, 0W00, 2E20, 122E25.\n";

// Puts the rows, in table order, between the fixed lines for the window modes and those for the
// shared options. Those options stand here once because parse_options accepts them without their
// being in a command's own lists.
std::string usage_text() {
    std::string text =
        "Usage:\n"
        "  kelvoran [--scale N] [--user-dir]    the workstation in a window (default scale 2)\n"
        "  kelvoran --headless --script FILE [--workdir DIR | --user-dir]\n"
        "           [--clock YYYY-MM-DDTHH:MM:SS] [--snapshot-dir DIR] [--no-mouse]\n"
        "  (--user-dir works in $XDG_DATA_HOME/kelvoran, by default ~/.local/share/kelvoran)\n";
    for (const CliCommand& command : kCommands) text += command.usage;
    text +=
        "  kelvoran --help | --version\n"
        "Every mode and command also takes --engine classic|precise (default classic),\n"
        "--houses placidus|koch|regiomontanus|campanus|equal|whole-sign|porphyry\n"
        "(default placidus) and --zodiac tropical|lahiri|fagan-bradley (default tropical).\n";
    return text + kConventions;
}

}  // namespace

// Names are compared exactly, case included, so "Chart" gives -1.
int run_command_line(int argc, char** argv, std::ostream& out, std::ostream& err) {
    // With argc 1, argv[1] is a null pointer, from which no std::string may be built.
    if (argc < 2) return -1;
    const std::string name = argv[1];
    if (name == "--help" || name == "-h") {
        out << usage_text();
        return 0;
    }
    if (name == "--version") {
        out << "kelvoran " << KELVORAN_VERSION << "\n";
        return 0;
    }
    for (const CliCommand& command : kCommands) {
        if (name != command.name) continue;
        // Help wins wherever it stands: "chart --date --help" would otherwise be reported as a
        // missing value.
        for (int i = 2; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--help" || arg == "-h") {
                // The ".MM" searched for below occurs in H.MM and D.MM but not in YYYY-MM, so
                // phases prints the conventions and calendar does not.
                out << "Usage:\n" << command.usage;
                // The conventions, for a command that takes times or angles.
                if (std::string(command.usage).find(".MM") != std::string::npos) out << kConventions;
                return 0;
            }
        }
        // Other exceptions pass on to the caller. What the command wrote to out before throwing
        // stays written.
        try {
            return command.run(argc, argv, out, err);
        } catch (const UsageError& e) {
            err << "kelvoran " << name << ": " << e.message << "\n";
            return kUsageStatus;
        }
    }
    // The window options, such as --headless, end here too, since they have no row in the table.
    return -1;
}
