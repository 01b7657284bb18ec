// kelvoran chart --city: the bank's place with the zone tzdata had in force.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/houses.h"
#include "engine/position_set.h"
#include "shell/cli_run.h"
#include "support/case_names.h"

namespace {

// Each run computes into the active position set; it is given back after.
CliRun run(std::vector<std::string> args) {
    const PositionSet kept = ActivePositions;
    const CliRun r = run_cli(std::move(args));
    ActivePositions = kept;
    return r;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct CityCase {
    const char* city;
    const char* date;
    const char* time;
    const char* shown_zone;   // as the text output's first line shows it
    const char* zone_note;    // the city line's ending
    const char* summer_json;  // "summer_time" in the JSON
};

void PrintTo(const CityCase& c, std::ostream* os) { *os << c.city << " " << c.date; }

class CityOption : public ::testing::TestWithParam<CityCase> {};

TEST_P(CityOption, TakesTheZoneInForceOnTheDate) {
    const CityCase& c = GetParam();
    const CliRun text = run({"chart", "--city", c.city, "--date", c.date, "--time", c.time});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(has(text.out, std::string("zone ") + c.shown_zone)) << text.out;
    EXPECT_TRUE(has(text.out, c.zone_note)) << text.out;
    const CliRun json =
        run({"chart", "--city", c.city, "--date", c.date, "--time", c.time, "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_TRUE(has(json.out, std::string("\"summer_time\": ") + c.summer_json)) << json.out;
    EXPECT_TRUE(has(json.out, "\"tz_name\": \"")) << json.out;
}

const CityCase city_cases[] = {
    {"Paris,Ile", "1990-07-14", "12.00", "2:00' E", "Europe/Paris, summer time", "true"},
    {"Paris,Ile", "1990-01-14", "12.00", "1:00' E", "Europe/Paris, standard time", "false"},
    {"new york city", "1975-07-04", "12.00", "4:00' W", "America/New_York, summer time", "true"},
    {"New York City,New York", "1975-01-04", "12.00", "5:00' W", "standard time", "false"},
    {"London,England", "1970-01-15", "12.00", "1:00' E", "Europe/London, standard time", "false"},
    {"Tokyo", "1990-07-14", "12.00", "9:00' E", "Asia/Tokyo, standard time", "false"},
    // Before 1891 Paris kept its own mean time: the bank's 2.34880 E x 240 s
    // = 563.7 s, 0:09:24.
    {"Paris,Ile", "1800-07-14", "12.00", "0:09:24 E", "Europe/Paris, local mean time", "false"},
};
INSTANTIATE_TEST_SUITE_P(CommandLine, CityOption, ::testing::ValuesIn(city_cases), CaseName{});

// The zone in force worked out by hand: tzdata's offset from `zdump -v`,
// and before a zone's first transition the bank's longitude x 240 seconds
// of time a degree, west positive.
struct InForceCase {
    const char* city;
    const char* date;
    const char* shown_zone;  // text output
    int zone_seconds;        // JSON
    const char* kind;        // the city line's ending
    bool summer_time, local_mean_time;
};

void PrintTo(const InForceCase& c, std::ostream* os) {
    *os << c.city << " " << c.date;
}

class ZoneInForce : public ::testing::TestWithParam<InForceCase> {};

TEST_P(ZoneInForce, TextAndJsonCarryTheZoneToTheSecond) {
    const InForceCase& c = GetParam();
    const CliRun text = run({"chart", "--city", c.city, "--date", c.date, "--time", "12.00"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(has(text.out, std::string("  zone ") + c.shown_zone + "  ")) << text.out;
    EXPECT_TRUE(has(text.out, std::string(", ") + c.kind + "\n")) << text.out;
    const CliRun json =
        run({"chart", "--city", c.city, "--date", c.date, "--time", "12.00", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_TRUE(has(json.out, "\"zone_seconds\": " + std::to_string(c.zone_seconds) + ",\n"))
        << json.out;
    EXPECT_TRUE(
        has(json.out, std::string("\"summer_time\": ") + (c.summer_time ? "true" : "false")))
        << json.out;
    EXPECT_TRUE(has(json.out,
                    std::string("\"local_mean_time\": ") + (c.local_mean_time ? "true" : "false")))
        << json.out;
}

const InForceCase in_force_cases[] = {
    // Africa/El_Aaiun starts on 1 January 1934; 13.18797 W x 240 = 3165.1 s.
    {"Laayoune", "1933-06-01", "0:52:45 W", 3165, "local mean time", false, true},
    // America/Sao_Paulo starts on 1 January 1914; 46.63611 W x 240 = 11192.7 s.
    {"S\xC3\xA3o Paulo", "1913-06-01", "3:06:33 W", 11193, "local mean time", false, true},
    // Europe/Paris starts on 16 March 1891; Lyon 4.84671 E x 240 = 1163.2 s.
    {"Lyon", "1880-06-01", "0:19:23 E", -1163, "local mean time", false, true},
    // Paris Mean Time, the legal time of all France 1891-1911: 561 s East.
    {"Lyon", "1900-06-01", "0:09:21 E", -561, "standard time", false, false},
    {"Paris,France", "1990-07-14", "2:00' E", -7200, "summer time", true, false},
    // Dublin: GMT in winter, IST (an hour East) in summer.
    {"Dublin", "1990-01-15", "0:00' W", 0, "standard time", false, false},
    {"Dublin", "1990-07-15", "1:00' E", -3600, "summer time", true, false},
    {"Kolkata", "1990-06-01", "5:30' E", -19800, "standard time", false, false},
};
INSTANTIATE_TEST_SUITE_P(CommandLine, ZoneInForce, ::testing::ValuesIn(in_force_cases), CaseName{});

// --city as people type it: the state by any of its comma-separated parts,
// accents as plain letters.
TEST(CommandLineCity, TakesNamesAsPeopleTypeThem) {
    struct Case {
        const char* typed;
        const char* city_line;
    };
    for (const Case c :
         {Case{"Paris,France", "city Paris, Ile-de-France, France;"},
          Case{"Berlin,Germany", "city Berlin, State of Berlin, Germany;"},
          Case{"Sydney,Australia", "city Sydney, New South Wales, Australia;"},
          Case{"Sydney,Nova", "city Sydney, Nova Scotia, Canada;"},
          Case{"S\xC3\xA3o Paulo", "city Sao Paulo, Sao Paulo, Brazil;"},
          Case{"SAO PAULO,brasil", ""},
          Case{"lyon,FRANCE", "city Lyon, Auvergne-Rh\xC3\xB4ne-Alpes, France;"},
          Case{"Lyon,auvergne-rhone", "city Lyon, Auvergne-Rh\xC3\xB4ne-Alpes, France;"},
          // The bank's own accents fold too.
          Case{"sao jose,santa", "city Sao Jos\xC3\xA9, Santa Catarina, Brazil;"},
          Case{"Sa\xCC\x83o Paulo", "city Sao Paulo, Sao Paulo, Brazil;"}}) {
        const CliRun r =
            run({"chart", "--city", c.typed, "--date", "1990-06-01", "--time", "12.00"});
        if (*c.city_line == '\0') {
            EXPECT_EQ(r.status, 2) << c.typed;
            continue;
        }
        EXPECT_EQ(r.status, 0) << c.typed << ": " << r.err;
        EXPECT_TRUE(has(r.out, c.city_line)) << c.typed << ":\n" << r.out;
    }
}

TEST(CommandLineCity, NothingFoundListsTheFiveNearestNames) {
    const CliRun r =
        run({"chart", "--city", "new york", "--date", "1990-06-01", "--time", "12.00"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    const std::vector<std::string> lines = lines_of(r.err);
    ASSERT_EQ(lines.size(), 6u) << r.err;
    EXPECT_TRUE(has(lines[0], "no city 'new york' in the city bank")) << r.err;
    // The bank's "New York City" starts with the name typed, so it comes first.
    EXPECT_EQ(lines[1], "  New York City,New York, United States") << r.err;
    // A typing slip: one letter off, found by edit distance.
    const CliRun slip =
        run({"chart", "--city", "Pariz", "--date", "1990-06-01", "--time", "12.00"});
    EXPECT_EQ(slip.status, 2);
    EXPECT_TRUE(has(slip.err, "\n  Paris,")) << slip.err;
}

TEST(CommandLineCity, GivesTheBanksPlaceAndAGivenZoneWins) {
    const CliRun r = run({"chart", "--city", "Sydney,New South Wales", "--date", "1990-07-14",
                          "--time", "12.00", "--zone", "-11.00", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, "\"city\": \"Sydney\"")) << r.out;
    EXPECT_TRUE(has(r.out, "\"state\": \"New South Wales, Australia\"")) << r.out;
    const CliRun typed = run({"chart", "--lat", "33S52", "--lon", "151E12", "--date",
                              "1990-07-14", "--time", "12.00", "--zone", "-11.00", "--json"});
    // Same moment, nearly the same place: the Sun agrees to the hundredth.
    const auto sun = [](const std::string& out) {
        const std::size_t at = out.find("\"longitude\": ", out.find("\"name\": \"Sun\""));
        return out.substr(at, 20);
    };
    EXPECT_EQ(sun(r.out), sun(typed.out));
}

struct CityError {
    std::vector<std::string> args;
    const char* message;
};

void PrintTo(const CityError& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << a << " ";
    *os << "says " << c.message;
}

class CityErrors : public ::testing::TestWithParam<CityError> {};

TEST_P(CityErrors, ExitTwoWithOneReason) {
    std::vector<std::string> args = {"chart", "--date", "1990-03-25", "--time", "2.30"};
    for (const std::string& a : GetParam().args) args.push_back(a);
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_TRUE(has(r.err, GetParam().message)) << r.err;
}

const CityError city_errors[] = {
    {{"--city", "Atlantis"}, "no city 'Atlantis' in the city bank"},
    {{"--city", "London"}, "names 2 cities"},
    {{"--city", "London"}, "London,Ontario, Canada"},
    {{"--city", "Paris,Ile"}, "does not exist in Europe/Paris"},
    {{"--city", "Paris,Ile", "--lat", "48.51"}, "--lat and --city exclude each other"},
    {{"--city", ","}, "names no city"},
};
INSTANTIATE_TEST_SUITE_P(CommandLine, CityErrors, ::testing::ValuesIn(city_errors), CaseName{});

TEST(CommandLineCity, TheRepeatedHourIsReportedNotGuessed) {
    const CliRun r = run({"chart", "--city", "Paris,Ile", "--date", "1990-09-30", "--time", "2.30"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(has(r.err, "happened twice in Europe/Paris")) << r.err;
    const CliRun given = run({"chart", "--city", "Paris,Ile", "--date", "1990-09-30", "--time",
                              "2.30", "--zone", "-2.00"});
    EXPECT_EQ(given.status, 0) << given.err;
}

}  // namespace
