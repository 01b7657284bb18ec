// The text forms of data banks: the D.MM numbers that read back exactly,
// the calendars of marked AAF dates, and how a file's format is told.
#include "persons/bank_formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

// For a day that does not exist the engine fields are zero and are not compared.
struct DateCase {
    const char* what;
    char calendar;
    int day, month, year;
    bool exists;
    int engine_day, engine_month, engine_year;  // the engine: Julian before 15 October 1582
};
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.what;
}

// The shift between the calendars grows with the century: 10 days in 1582 and 1642, 13 by 2000. So
// Julian 25 December 1642 becomes 4 January 1643, carrying over month and year, and Gregorian 1
// October 1582 goes back to 21 September. Julian 4 and 5 October 1582 follow each other, yet
// become 4 and 15 October. Year -43 counts a year zero, so it is 44 BC.
const DateCase date_cases[] = {
    {"Newton's birth, Julian", 'j', 25, 12, 1642, true, 4, 1, 1643},
    {"Einstein's birth, Gregorian", 'g', 14, 3, 1879, true, 14, 3, 1879},
    {"Gregorian before the reform", 'g', 1, 10, 1582, true, 21, 9, 1582},
    {"last Julian day", 'j', 4, 10, 1582, true, 4, 10, 1582},
    {"Julian day after the reform", 'j', 5, 10, 1582, true, 15, 10, 1582},
    {"Julian leap day of 1700", 'j', 29, 2, 1700, true, 11, 3, 1700},
    {"no Gregorian leap day in 1700", 'g', 29, 2, 1700, false, 0, 0, 0},
    {"Julian 2000", 'j', 1, 1, 2000, true, 14, 1, 2000},
    {"Caesar's death, Julian", 'j', 15, 3, -43, true, 15, 3, -43},
    {"no 31 April", 'j', 31, 4, 1500, false, 0, 0, 0},
};

class MarkedDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(MarkedDate, BecomesTheDayOfTheEnginesCalendar) {
    const DateCase& c = GetParam();
    std::int16_t d = 0, m = 0, y = 0;
    ASSERT_EQ(engine_date_of(c.calendar, c.day, c.month, c.year, d, m, y), c.exists);
    // A refused date has no expected result, so what the outputs hold is left open.
    if (!c.exists) return;
    EXPECT_EQ(d, c.engine_day);
    EXPECT_EQ(m, c.engine_month);
    EXPECT_EQ(y, c.engine_year);
}

INSTANTIATE_TEST_SUITE_P(Calendars, MarkedDate, ::testing::ValuesIn(date_cases), CaseName{});

// The letters are a pair, positive sign first: with "NS" an S makes the value negative, and with
// "WE" an E does, since east longitudes are negative here. An empty pair allows only the point.
struct DmmCase {
    const char* text;
    const char* letters;
    bool valid;
    double value;
};
void PrintTo(const DmmCase& c, std::ostream* os) {
    *os << "'" << c.text << "'";
}

// The first two digits after the point are minutes and the rest are decimals of a minute, so
// "12.3045" is 12 degrees and 30.45 minutes. Minutes must stay below 60. A single digit is taken
// as tens after a point, but refused after a letter: "12.3" is 12.5 while "51N2" is invalid.
const DmmCase dmm_cases[] = {
    {"51.29", "", true, 51 + 29 / 60.0},
    {"51.295", "", true, 51 + 29.5 / 60.0},
    {"-0.30", "", true, -0.5},
    {"+13.3", "", true, 13.5},
    {"7", "", true, 7},
    {"51N29", "NS", true, 51 + 29 / 60.0},
    {"33s30", "NS", true, -33.5},
    {"2E20", "WE", true, -(2 + 20 / 60.0)},
    {"51.60", "", false, 0},
    {"51.", "", false, 0},
    {"", "", false, 0},
    {"1.2.3", "", false, 0},
    {"5x10", "NS", false, 0},
    {"51N2", "NS", false, 0},
    {"12.3", "", true, 12.5},                // a lone decimal is tens of minutes
    {"12.05", "", true, 12 + 5 / 60.0},
    {"-0.00", "", true, 0},
    {"00012.30", "", true, 12.5},
    {"12.3045", "", true, 12 + 30.45 / 60.0},
    {"12.59999", "", true, 12 + 59.999 / 60.0},
    {"0.", "", false, 0},
    {"--5", "", false, 0},
    {"1e5", "", false, 0},
    {" 12.30", "", false, 0},
    {"123456789012345678", "", true, 123456789012345678.0},
    {"0000000000000000000000000000000000012345", "", true, 12345},  // 40 digits
    {"1234567890123456789012345678901234567890", "", false, 0},     // beyond a float
    {"12345678901234567890123456789012345678901", "", false, 0},
    {"90n00", "NS", true, 90},
    {"1n2N30", "NS", false, 0},   // the lower-case letter is the one taken
    {"12W", "WE", false, 0},
    {"W30", "WE", false, 0},
};

class DmmText : public ::testing::TestWithParam<DmmCase> {};

TEST_P(DmmText, ReadsAsTheCommandLineWritesIt) {
    float value = 1234;
    ASSERT_EQ(read_exact_dmm(GetParam().text, GetParam().letters, value), GetParam().valid);
    if (GetParam().valid) {
        // The expected double is rounded to float once and compared exactly, so a reader that is
        // off by one unit in the last place fails.
        EXPECT_EQ(value, static_cast<float>(GetParam().value));
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, DmmText, ::testing::ValuesIn(dmm_cases), CaseName{});

// The fixed values show how short the text is, and the random loop shows that it reads back.
TEST(DmmText, WritesTheFewestDigitsThatReadBackAsTheSameFloat) {
    EXPECT_EQ(exact_dmm(51.5f), "51.30");
    EXPECT_EQ(exact_dmm(-0.5f), "-0.30");
    // The sign of a negative zero has to be written, or the value read back would have other bits.
    EXPECT_EQ(exact_dmm(-0.0f), "-0.00");
    EXPECT_EQ(exact_dmm(0.125f), "0.075");  // 7.5 minutes
    // A fixed seed gives the same numbers on each run, so a failing value can be met again.
    std::mt19937 random(5);
    for (int k = 0; k < 100000; ++k) {
        const float v = std::uniform_real_distribution<float>(-360, 360)(random);
        float back = 0;
        const std::string text = exact_dmm(v);
        ASSERT_TRUE(read_exact_dmm(text, "", back)) << text;
        // Bytes are compared because == would take 0 and -0 as equal.
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text << " for " << v;
    }
}

// The date column of a CSV row: YYYY-MM-DD (five year digits and a minus
// allowed), a day of the calendar, and nothing else.
TEST(CsvDate, IsADayOfTheFormYyyyMmDd) {
    // Month 0 can mark a refusal because no valid date has it.
    struct Case {
        const char* text;
        int month, day, year;  // 0 when refused
    };
    // Blanks around the date are allowed, but each part must have its full width, so "1961-3-09"
    // is refused. "1990-02-30" has the right form and fails only as a day of the calendar.
    const std::vector<Case> cases = {
        {"1961-03-09", 3, 9, 1961},  {"2000-02-29", 2, 29, 2000}, {"0800-12-31", 12, 31, 800},
        {"10000-01-01", 1, 1, 10000}, {" 1961-03-09 ", 3, 9, 1961},
        {"1961-13-09", 0, 0, 0},     {"1990-02-30", 0, 0, 0},    {"1961-3-09", 0, 0, 0},
        {"61-03-09", 0, 0, 0},       {"1961-03-9", 0, 0, 0},     {"1961/03/09", 0, 0, 0},
        {"19a1-03-09", 0, 0, 0},     {"1961-0x-09", 0, 0, 0},    {"1961-03-09x", 0, 0, 0},
        {"100000-01-01", 0, 0, 0},   {"--1961-03-09", 0, 0, 0},  {"1961-03-+9", 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::string problem;
        int problem_line = 0;
        const std::vector<ImportedPerson> people = read_bank_text(
            std::string("name,date,time\nA,") + c.text + ",12.00\n", BankFormat::kCsv, problem,
            problem_line);
        // A refused row still gives a person, with the reason in its refused field, so one entry
        // is expected either way. The assertion also keeps people[0] from being read on an empty
        // list.
        ASSERT_EQ(people.size(), 1u) << c.text;
        const ImportedPerson& p = people[0];
        if (c.month == 0) {
            EXPECT_NE(p.refused.find("is not a day of the form YYYY-MM-DD"), std::string::npos)
                << c.text << ": " << p.refused;
            // The record of a refused row is not looked at.
            continue;
        }
        EXPECT_EQ(p.refused, "") << c.text;
        EXPECT_EQ(p.record.Month, c.month) << c.text;
        EXPECT_EQ(p.record.Day, c.day) << c.text;
        EXPECT_EQ(p.record.Year, c.year) << c.text;
    }
}

struct GuessCase {
    const char* name;
    const char* content;
    BankFormat format;
};
void PrintTo(const GuessCase& c, std::ostream* os) {
    *os << c.name;
}

// A known extension wins in any case of letters, even over content of another kind: "people.AAF"
// holds a CSV heading. A dot in a folder name is no extension, so "dir.csv/people" is told by its
// content. Content is also used for ".txt", and blank space before the first bracket is skipped.
const GuessCase guess_cases[] = {
    {"people.AAF", "name,date", BankFormat::kAaf},
    {"people.Json", "", BankFormat::kJson},
    {"dir.csv/people", "[{}]", BankFormat::kJson},
    {"people.txt", "#: from another program\n\n#A93:A,B,m,1.1.1990,1:00,X,Y\n", BankFormat::kAaf},
    {"people", "  \n{\"name\": \"A\"}", BankFormat::kJson},
    {"export", "name,date,time\n", BankFormat::kCsv},
};

class FormatGuess : public ::testing::TestWithParam<GuessCase> {};

TEST_P(FormatGuess, ComesFromTheExtensionElseTheContent) {
    EXPECT_EQ(guess_bank_format(GetParam().name, GetParam().content), GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(Files, FormatGuess, ::testing::ValuesIn(guess_cases), CaseName{});

}  // namespace
