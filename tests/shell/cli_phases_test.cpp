// kelvoran phases and kelvoran eclipses.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "shell/cli_run.h"
#include "support/lunation_model.h"

namespace {

CliRun run(std::vector<std::string> args) {
    return run_cli(std::move(args));
}

// One listed moment: its name, date, time and Julian day.
struct Row {
    std::string name, date, time;
    double julian_day = 0;
};

// The rows of a JSON list whose objects start with the given key.
std::vector<Row> json_rows(const std::string& out, const std::string& key) {
    const std::regex row("\\{\"" + key +
                         "\": \"([a-z ]+)\", \"date\": \"([0-9-]+)\", \"time\": \"([0-9:]+)\", "
                         "\"julian_day\": ([0-9.]+)(, \"type\": null, \"magnitude\": null, "
                         "\"greatest\": null)?\\},?");
    std::vector<Row> rows;
    for (const std::string& line : lines_of(out)) {
        std::smatch m;
        if (std::regex_match(line, m, row)) rows.push_back({m[1], m[2], m[3], std::stod(m[4])});
    }
    return rows;
}

// Whether a row shows the moment as the screens do, the date and the minutes
// in the zone. The program works the moment in single precision, the model
// in double: a moment within a few seconds of the turn to the next minute
// may show either.
::testing::AssertionResult shows_moment(const Row& r, double moment, double west) {
    for (double off : {0.0, -3.0, 3.0}) {
        const auto [date, time] = lunation::shown(moment + off / 86400, west);
        if (r.date == date && r.time == time) return ::testing::AssertionSuccess();
    }
    const auto [date, time] = lunation::shown(moment, west);
    return ::testing::AssertionFailure() << r.date << " " << r.time << ", expected " << date << " "
                                         << time;
}

const char* const kPhaseNames[4] = {"new", "first quarter", "full", "last quarter"};

// The moments come from the mean lunation and its terms worked in the test.
TEST(PhasesCommand, JsonListsTheFiftySevenPhasesOfTheScreen) {
    for (const char* zone : {"0", "5", "-10.30"}) {
        const CliRun r = run({"phases", "--year", "2000", "--zone", zone, "--json"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = lines_of(r.out);
        ASSERT_EQ(lines.size(), 57u + 2);
        EXPECT_EQ(lines.front(), "[");
        EXPECT_EQ(lines.back(), "]");
        const std::vector<Row> rows = json_rows(r.out, "phase");
        const std::vector<lunation::Event> phases = lunation::phases(2000);
        ASSERT_EQ(rows.size(), phases.size());
        const double west = std::string(zone) == "-10.30" ? -10.5 : std::stod(zone);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].name, kPhaseNames[phases[i].type]) << i;
            EXPECT_TRUE(shows_moment(rows[i], phases[i].moment, west)) << zone << " " << i;
            EXPECT_NEAR(rows[i].julian_day, phases[i].moment, 0.1 / 1440) << i;
        }
    }
}

TEST(PhasesCommand, CsvCarriesTheJsonRows) {
    const CliRun json = run({"phases", "--year", "1987", "--zone", "3", "--json"});
    const CliRun csv = run({"phases", "--year", "1987", "--zone", "3", "--csv"});
    ASSERT_EQ(json.status, 0) << json.err;
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto rows = json_rows(json.out, "phase");
    const auto c = lines_of(csv.out);
    ASSERT_EQ(c.size(), rows.size() + 1);
    EXPECT_EQ(c[0], "phase,date,time,julian_day");
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(c[i + 1].substr(0, c[i + 1].rfind(',')),
                  rows[i].name + "," + rows[i].date + "," + rows[i].time)
            << i;
}

// Solar at new moons, lunar at full moons; the rows show the moment half a
// minute late, as the screen rounds its minutes.
TEST(EclipsesCommand, Year2000SolarAtNewMoonsLunarAtFullMoons) {
    for (int year : {1999, 2000, 2024}) {
        const CliRun r = run({"eclipses", "--year", std::to_string(year), "--json"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<Row> rows = json_rows(r.out, "kind");
        const std::vector<lunation::Event> eclipses = lunation::eclipses(year);
        ASSERT_EQ(lines_of(r.out).size(), eclipses.size() + 2) << year;
        ASSERT_EQ(rows.size(), eclipses.size()) << year;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].name, eclipses[i].type == 0 ? "solar" : "lunar") << year << " " << i;
            EXPECT_TRUE(shows_moment(rows[i], eclipses[i].moment + 0.5 / 1440, 0))
                << year << " " << i;
            EXPECT_NEAR(rows[i].julian_day, eclipses[i].moment, 0.1 / 1440) << year << " " << i;
        }
    }
    // 2000: seven rows into January 2001, the first at 04:41.
    const auto rows = json_rows(run({"eclipses", "--year", "2000", "--json"}).out, "kind");
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].date + " " + rows[0].time, "2000-01-21 04:41");
    EXPECT_EQ(rows[6].date, "2001-01-09");
}

TEST(EclipsesCommand, TextAndCsvCarryTheSameRows) {
    const CliRun text = run({"eclipses", "--year", "1999"});
    const CliRun csv = run({"eclipses", "--year", "1999", "--csv"});
    ASSERT_EQ(text.status, 0);
    ASSERT_EQ(csv.status, 0);
    const auto t = lines_of(text.out), c = lines_of(csv.out);
    ASSERT_EQ(c.size(), t.size());
    EXPECT_EQ(t[0], "Eclipses of 1999, times in universal time (zone 0.00)");
    EXPECT_EQ(c[0], "kind,date,time,julian_day,type,magnitude,greatest");
    for (std::size_t i = 1; i < t.size(); ++i) {
        std::string as_csv = t[i];
        for (char& ch : as_csv)
            if (ch == ' ') ch = ',';
        EXPECT_EQ(c[i].substr(0, as_csv.size()), as_csv) << i;
    }
    // 1999 August 11: the total solar eclipse over Europe.
    EXPECT_NE(text.out.find("solar 1999-08-11 "), std::string::npos) << text.out;
}

// The text says in its heading which clock its times are in.
TEST(PhasesAndEclipsesCommands, TheTextHeadingNamesTheZone) {
    struct Case {
        const char* command;
        const char* zone;
        const char* heading;
    };
    const Case cases[] = {
        {"phases", "0", "Moon phases of 2024 from the new moon before it, times in universal time (zone 0.00)"},
        {"phases", "5", "Moon phases of 2024 from the new moon before it, times in zone 5.00 (5:00' west of Greenwich)"},
        {"eclipses", "-1.00", "Eclipses of 2024, times in zone -1.00 (1:00' east of Greenwich)"},
        {"eclipses", "-5.30", "Eclipses of 2024, times in zone -5.30 (5:30' east of Greenwich)"},
    };
    for (const Case& c : cases) {
        const CliRun r = run({c.command, "--year", "2024", "--zone", c.zone});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto lines = lines_of(r.out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.heading);
        // The heading alone: CSV and JSON keep their own first lines.
        for (const char* format : {"--csv", "--json"}) {
            const CliRun other = run({c.command, "--year", "2024", "--zone", c.zone, format});
            EXPECT_EQ(other.out.find("times in"), std::string::npos) << format;
        }
    }
}

TEST(PhasesAndEclipsesCommands, BadValuesExitTwoNamingTheArgument) {
    struct Case {
        std::vector<std::string> args;
        const char* names;
    };
    const std::vector<Case> cases = {
        {{"phases"}, "--year"},
        {{"phases", "--year", "99999"}, "--year"},
        {{"phases", "--year", "0"}, "--year"},
        {{"phases", "--year", "-5"}, "--year"},
        {{"phases", "--year", "20x0"}, "--year"},
        {{"phases", "--year", ""}, "--year"},
        {{"eclipses", "--year", "2000", "--zone", "15"}, "--zone"},
        {{"eclipses", "--year", "2000", "--zone", "east"}, "--zone"},
        {{"eclipses", "--year", "2000", "--csv", "--json"}, "--csv"},
        {{"eclipses", "--year", "2000", "--month", "3"}, "--month"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args.back();
        EXPECT_TRUE(r.out.empty()) << c.args.back();
        EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
    }
}

}  // namespace
