// kelvoran phases and kelvoran eclipses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shell/cli_run.h"
#include "tables/moon_phases.h"

namespace {

CliRun run(std::vector<std::string> args) {
    return run_cli(std::move(args));
}

TEST(PhasesCommand, JsonListsTheFiftySevenPhasesOfTheScreen) {
    const CliRun r = run({"phases", "--year", "2000", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 57u + 2);
    EXPECT_EQ(lines.front(), "[");
    EXPECT_EQ(lines.back(), "]");
    const std::vector<std::string> expected_start = {
        "{\"phase\": \"new\", \"date\": \"1999-12-07\", \"time\": \"22:31\", \"julian_day\": ",
        "{\"phase\": \"first quarter\", \"date\": \"1999-12-16\", \"time\": \"00:49\", \"julian_day\": ",
        "{\"phase\": \"full\", \"date\": \"1999-12-22\", \"time\": \"17:31\", \"julian_day\": ",
        "{\"phase\": \"last quarter\", \"date\": \"1999-12-29\", \"time\": \"14:05\", \"julian_day\": ",
        "{\"phase\": \"new\", \"date\": \"2000-01-06\", \"time\": \"18:13\", \"julian_day\": ",
    };
    for (std::size_t i = 0; i < expected_start.size(); ++i)
        EXPECT_EQ(lines[i + 1].substr(0, expected_start[i].size()), expected_start[i]) << i;
    // The Julian day is the moment's, the same as the screen's entry.
    const PhaseEntry& full = moon_phase_list_of(2000).entry[3];
    const std::string jd = lines[3].substr(expected_start[2].size());
    EXPECT_NEAR(std::stod(jd), full.julian_day + full.universal_hour / 24.0, 1e-9);
    for (std::size_t i = 1; i + 2 < lines.size(); ++i) EXPECT_EQ(lines[i].back(), ',') << i;
    EXPECT_EQ(lines[lines.size() - 2].back(), '}');
}

TEST(PhasesCommand, ZoneMovesDateAndTimeButNotTheJulianDay) {
    const CliRun utc = run({"phases", "--year", "2000", "--csv"});
    const CliRun west = run({"phases", "--year", "2000", "--zone", "5", "--csv"});
    ASSERT_EQ(utc.status, 0) << utc.err;
    ASSERT_EQ(west.status, 0) << west.err;
    const auto a = lines_of(utc.out), b = lines_of(west.out);
    ASSERT_EQ(a.size(), 58u);
    EXPECT_EQ(a[0], "phase,date,time,julian_day");
    // 1999-12-16 00:49 UT is 19:49 of the 15th five hours west.
    EXPECT_EQ(a[2].substr(0, 35), "first quarter,1999-12-16,00:49,2451");
    EXPECT_EQ(b[2].substr(0, 35), "first quarter,1999-12-15,19:49,2451");
    EXPECT_EQ(a[2].substr(a[2].rfind(',')), b[2].substr(b[2].rfind(',')));
}

TEST(EclipsesCommand, Year2000SolarAtNewMoonsLunarAtFullMoons) {
    const CliRun r = run({"eclipses", "--year", "2000", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> expected = {
        "{\"kind\": \"lunar\", \"date\": \"2000-01-21\", \"time\": \"04:41\"",
        "{\"kind\": \"solar\", \"date\": \"2000-02-05\", \"time\": \"13:04\"",
        "{\"kind\": \"solar\", \"date\": \"2000-07-01\", \"time\": \"19:20\"",
        "{\"kind\": \"lunar\", \"date\": \"2000-07-16\", \"time\": \"13:56\"",
        "{\"kind\": \"solar\", \"date\": \"2000-07-31\", \"time\": \"02:25\"",
        "{\"kind\": \"solar\", \"date\": \"2000-12-25\", \"time\": \"17:22\"",
        "{\"kind\": \"lunar\", \"date\": \"2001-01-09\", \"time\": \"20:25\"",
    };
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), expected.size() + 2);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i + 1].substr(0, expected[i].size()), expected[i]) << i;
    // The Julian day of the syzygy: 2000-01-21 04:40:3x UT.
    const std::string first = lines[1];
    const double jd = std::stod(first.substr(first.find("\"julian_day\": ") + 14));
    EXPECT_NEAR(jd, 2451564.5 + (4 + 40.6 / 60) / 24, 1.0 / 1440);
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
