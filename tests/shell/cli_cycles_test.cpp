// kelvoran biorhythm and kelvoran calendar.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "shell/cli_run.h"

namespace {

using Output = CliRun;

Output run(std::vector<std::string> args) {
    return run_cli(std::move(args));
}

// Splits at plain commas, with no quoting. getline yields nothing after a closing comma, so "a,b,"
// gives two fields and an empty line gives none.
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

// from_chars leaves the value untouched when the text does not start with a number, so such a
// field stays NAN. NAN equals nothing and is near nothing, which makes the caller's comparison
// fail where a default of 0 could pass.
double number(const std::string& text) {
    double value = NAN;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

TEST(BiorhythmCommand, CsvGivesEveryDayOfTheMonthByCycle) {
    const Output r = run({"biorhythm", "--birth", "2000-02-01", "--month", "2000-02", "--csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 30u) << "a heading and the 29 days of a leap February";
    EXPECT_EQ(lines[0], "date,days,EARTH,FIRE,AIR,WATER");
    // Periods in days, in the order of the heading's EARTH, FIRE, AIR and WATER. The index k picks
    // both the period and column 2 + k, so the two orders must stay in step. On the 8th, 7 days
    // after the birth, FIRE is a quarter through its 28 days: sin(2 pi x 7 / 28) = 1.
    const int periods[4] = {23, 28, 33, 42};
    for (int day = 1; day <= 29; ++day) {
        const std::vector<std::string> f = fields_of(lines[day]);
        ASSERT_EQ(f.size(), 6u) << lines[day];
        EXPECT_EQ(f[0], "2000-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day));
        EXPECT_EQ(number(f[1]), day - 1);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(number(f[2 + k]), std::sin(2 * M_PI * (day - 1) / periods[k]), 2e-6)
                << lines[day];
    }
}

TEST(BiorhythmCommand, TextAndJsonCarryTheSameDays) {
    const std::vector<std::string> base = {"biorhythm", "--birth", "1999-12-25", "--month",
                                           "1900-02"};
    const Output text = run(base);
    ASSERT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> lines = lines_of(text.out);
    ASSERT_EQ(lines.size(), 30u) << "two heading lines and February 1900's 28 days";
    EXPECT_EQ(lines[1], "Date       Days     EARTH   FIRE    AIR     WATER");
    EXPECT_EQ(lines[2].substr(0, 11), "1900-02-01 ");
    EXPECT_EQ(lines.back().substr(0, 10), "1900-02-28");

    std::vector<std::string> json_args = base;
    json_args.push_back("--json");
    const Output json = run(json_args);
    ASSERT_EQ(json.status, 0) << json.err;
    // rfind from position 0 can match at the very start alone, so this asks that the output begin
    // with the text, not merely contain it.
    EXPECT_EQ(json.out.rfind("{\"birth\": \"1999-12-25\", \"month\": \"1900-02\", \"days\": [", 0),
              0u);
    std::size_t days = 0;
    for (std::size_t at = json.out.find("\"date\": "); at != std::string::npos;
         at = json.out.find("\"date\": ", at + 1))
        ++days;
    EXPECT_EQ(days, 28u);
    // Days before the birth count as far as after it: 1 February 1900 is
    // 36486 days before 25 December 1999.
    EXPECT_NE(json.out.find("{\"date\": \"1900-02-01\", \"days_from_birth\": 36486, \"EARTH\": "),
              std::string::npos);
    EXPECT_EQ(json.out.substr(json.out.size() - 4), "\n]}\n");
}

TEST(CycleCommands, RefuseBadArguments) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // A month can fail in two ways: 2000-1 lacks the form YYYY-MM, while 2000-13 and 0000-05 have
    // it but name no month. biorhythm knows --csv and refuses it beside --json; to calendar it is
    // an unknown option.
    const Case cases[] = {
        {{"biorhythm", "--birth", "2000-01-01", "--month", "2000-13"},
         "kelvoran biorhythm: --month: 2000-13 is not a month of the calendar\n"},
        {{"biorhythm", "--birth", "2000-01-01", "--month", "2000-1"},
         "kelvoran biorhythm: --month: '2000-1' is not a month of the form YYYY-MM\n"},
        {{"biorhythm", "--birth", "2000-02-30", "--month", "2000-01"},
         "kelvoran biorhythm: --birth: 2000-02-30 is not a day of the calendar\n"},
        {{"biorhythm", "--month", "2000-01"}, "kelvoran biorhythm: missing --birth\n"},
        {{"biorhythm", "--birth", "2000-01-01", "--month", "2000-01", "--csv", "--json"},
         "kelvoran biorhythm: --csv and --json exclude each other\n"},
        {{"calendar", "--month", "0000-05"},
         "kelvoran calendar: --month: 0000-05 is not a month of the calendar\n"},
        {{"calendar"}, "kelvoran calendar: missing --month\n"},
        {{"calendar", "--month", "2000-05", "--csv"}, "kelvoran calendar: unknown option '--csv' (see kelvoran calendar --help)\n"},
    };
    for (const Case& c : cases) {
        const Output r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "") << c.message;
    }
}

// The whole output is compared, so spacing counts: a row stops at its last day, without padding. A
// day has the same cell in both grids, so they can be read against each other: the 6th and its age
// 0 both stand under Thu, and the full moon of the 21st has age 15.
TEST(CalendarCommand, LaysOutJanuary2000WithTheMoonsAge) {
    const Output r = run({"calendar", "--month", "2000-01"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Saturday the 1st; the Moon 25 days old that day, new on the 6th.
    const std::string expected =
        "       January 2000\n"
        "Sun Mon Tue Wed Thu Fri Sat\n"
        "                         1\n"
        " 2   3   4   5   6   7   8\n"
        " 9  10  11  12  13  14  15\n"
        "16  17  18  19  20  21  22\n"
        "23  24  25  26  27  28  29\n"
        "30  31\n"
        "\n"
        "Moon age (days)\n"
        "Sun Mon Tue Wed Thu Fri Sat\n"
        "                        25\n"
        "26  27  28  29   0   1   2\n"
        " 3   4   5   6   7   8   9\n"
        "10  11  12  13  14  15  16\n"
        "17  18  19  20  21  22  23\n"
        "24  25\n"
        "\n"
        "Phases: new moon 6, first quarter 13, full moon 21, last quarter 28\n";
    EXPECT_EQ(r.out, expected);
}

TEST(CalendarCommand, FebruaryEndsByTheCenturyRule) {
    struct Case {
        const char* month;
        const char* last_week;
    };
    // 1 February 1900 a Thursday, 1 February 2000 a Tuesday.
    const Case cases[] = {{"1900-02", "25  26  27  28"}, {"2000-02", "27  28  29"}};
    for (const Case& c : cases) {
        const Output r = run({"calendar", "--month", c.month});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(lines_of(r.out)[6], c.last_week) << c.month;
    }
}

// Thursday the 4th is followed by Friday the 15th: the weekdays run on unbroken while ten dates
// drop out, which leaves the month 21 days.
TEST(CalendarCommand, October1582GoesFromThe4thToThe15th) {
    const Output r = run({"calendar", "--month", "1582-10"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    // The grid is copied from the first seven lines; with fewer, begin() + 7 would point past the
    // end of the vector.
    ASSERT_GE(lines.size(), 7u);
    const std::vector<std::string> grid(lines.begin(), lines.begin() + 7);
    const std::vector<std::string> expected = {
        "       October 1582",
        "Sun Mon Tue Wed Thu Fri Sat",
        "     1   2   3   4  15  16",
        "17  18  19  20  21  22  23",
        "24  25  26  27  28  29  30",
        "31",
        "",
    };
    EXPECT_EQ(grid, expected);
    // The full Moon (age 15) fell on the 14th, a day that never was.
    EXPECT_EQ(lines.back(), "Phases: last quarter 21, new moon 29");
}

}  // namespace
