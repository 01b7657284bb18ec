// kelvoran calendar: a month laid out as the calendar window shows it, with
// the Moon's age of each day as the biorhythm reckons it.
#include <ostream>
#include <string>
#include <vector>

#include "cycles/month.h"
#include "cycles/perpetual_calendar.h"
#include "shell/cli_args.h"

namespace {

const char* const kWeekdays = "Sun Mon Tue Wed Thu Fri Sat";

std::string two_wide(int n) {
    const std::string digits = std::to_string(n);
    return digits.size() < 2 ? " " + digits : digits;
}

// The weeks of the month with one two-character entry a day, in the columns
// of the window; `entry` gives the text of each day.
template <typename Entry>
void write_weeks(std::ostream& out, int month, int year, Entry entry) {
    std::vector<std::string> weeks;
    for (int day = 1; day <= days_in_month(month, year); ++day) {
        if (!is_calendar_day(month, day, year)) continue;
        const CalendarCell cell = calendar_cell(month, day, year);
        if (static_cast<int>(weeks.size()) < cell.week) weeks.resize(cell.week);
        std::string& line = weeks[cell.week - 1];
        line.resize(static_cast<std::size_t>(4 * cell.weekday), ' ');
        line += entry(day);
    }
    for (const std::string& line : weeks) out << line << "\n";
}

}  // namespace

int run_calendar(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const OptionValues o = parse_options(argc, argv, {"--month"}, {});
    const CivilDate m = parse_month("--month", required(o, "--month"));

    const std::string title = calendar_title(m.month, m.year);
    out << title.substr(0, title.find_last_not_of(' ') + 1) << "\n" << kWeekdays << "\n";
    write_weeks(out, m.month, m.year, [](int day) { return two_wide(day); });
    out << "\nMoon age (days)\n" << kWeekdays << "\n";
    write_weeks(out, m.month, m.year,
                [&](int day) { return two_wide(moon_age(m.month, day, m.year)); });

    struct Phase {
        int age;
        const char* name;
    };
    const Phase phases[] = {{0, "new moon"}, {7, "first quarter"}, {15, "full moon"},
                            {22, "last quarter"}};
    std::string listed;
    for (int day = 1; day <= days_in_month(m.month, m.year); ++day)
        for (const Phase& phase : phases)
            if (is_calendar_day(m.month, day, m.year) && moon_age(m.month, day, m.year) == phase.age)
                listed += (listed.empty() ? "" : ", ") + std::string(phase.name) + " " +
                          std::to_string(day);
    out << "\nPhases: " << (listed.empty() ? "none" : listed) << "\n";
    return written(out, err, "calendar") ? 0 : 1;
}
