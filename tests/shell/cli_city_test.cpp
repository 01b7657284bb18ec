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
    {"Paris,Ile", "1800-07-14", "12.00", "1:00' E", "has no record of that date", "false"},
};
INSTANTIATE_TEST_SUITE_P(CommandLine, CityOption, ::testing::ValuesIn(city_cases), CaseName{});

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
