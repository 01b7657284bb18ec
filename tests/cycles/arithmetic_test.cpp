// The cycles' arithmetic: month lengths, weekdays, the Moon's age, the
// biorhythm values and the compatibility percentages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cycles/biorhythm.h"
#include "cycles/compatibility.h"
#include "cycles/month.h"
#include "cycles/perpetual_calendar.h"
#include "engine/calendar.h"

namespace {

// The century rule from the reform on, every fourth year before it.
TEST(MonthArithmetic, MonthLengthsFollowTheCalendarInUse) {
    struct Case {
        int month, year, days;
    };
    // 1900 and 2100 divide by 100 but not by 400 and get 28 days in February, while 2000 divides
    // by 400 and gets 29. The year 1500 would have 28 under the Gregorian rule, so its 29 shows
    // that the Julian rule still holds there. -4700 is a multiple of four and checks the remainder
    // of a negative year.
    const Case cases[] = {{1, 2000, 31}, {2, 1900, 28}, {2, 2000, 29}, {2, 2004, 29},
                          {2, 2100, 28}, {2, 2001, 28}, {2, 1500, 29}, {2, 1501, 28},
                          {2, -4700, 29}, {4, 2000, 30}, {6, 1999, 30},
                          {9, 1999, 30}, {11, 1999, 30}, {12, 1999, 31}, {7, 1999, 31}};
    for (const Case& c : cases)
        EXPECT_EQ(days_in_month(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(MonthArithmetic, FirstWeekdaysOfKnownMonths) {
    struct Case {
        int month, year, weekday;
    };
    // 1 January 2000 a Saturday, 1 January 2024 a Monday, 1 March 2026 a
    // Sunday, 1 October 1582 (still Julian) a Monday, 1 November 1582 a Monday.
    const Case cases[] = {{1, 2000, 6}, {1, 2024, 1}, {3, 2026, 0}, {10, 1582, 1}, {11, 1582, 1}};
    // Weekdays count from 0 for Sunday to 6 for Saturday. October and November 1582 both start on
    // 1 because the shortened October has 21 days, exactly three weeks.
    for (const Case& c : cases)
        EXPECT_EQ(first_weekday(c.month, c.year), c.weekday) << c.month << "/" << c.year;
}

// Each month starts the weekday after the last day of the one before, also
// far before the start of the Julian day count, where a truncated fraction
// gives wrong (and negative) weekdays.
TEST(MonthArithmetic, WeekdaysRunOnAcrossMonthsInEveryEra) {
    // Each start covers 66 years in a row. The run from 1580 passes through the reform, and the
    // one from -1 treats year 0 as an ordinary year between -1 and 1.
    for (int start : {-32767, -4800, -4713, -1, 1580, 1999, 32700}) {
        for (int year = start; year < start + 66; ++year) {
            for (int month = 1; month <= 12; ++month) {
                const int next_month = month == 12 ? 1 : month + 1;
                const int next_year = month == 12 ? year + 1 : year;
                // A December whose following January lies past kLastYear has no successor to
                // compare with.
                if (next_year > kLastYear) continue;
                // The Gregorian reform drops ten days in October 1582.
                const int length = month == 10 && year == 1582 ? 21 : days_in_month(month, year);
                const int weekday = first_weekday(month, year);
                // The range is checked separately because the remainder below can hide a negative
                // weekday: for a 31-day month, -1 and 6 both lead to 2, as (-1 + 31) % 7 = (6 +
                // 31) % 7.
                ASSERT_GE(weekday, 0) << month << "/" << year;
                ASSERT_LE(weekday, 6) << month << "/" << year;
                // January 2000 starts on 6 and has 31 days, so February must start on 37 % 7 = 2,
                // a Tuesday. October 1582 gives (1 + 21) % 7 = 1.
                ASSERT_EQ(first_weekday(next_month, next_year), (weekday + length) % 7)
                    << month << "/" << year;
            }
        }
    }
}

TEST(MoonAge, EpactAndMonthOffsetGiveTheAge) {
    struct Case {
        int month, day, year, age;
        const char* why;
    };
    // The epact is picked by year + 1 modulo 19, and that remainder must not be negative: in C++
    // -4 % 19 is -4, whereas the table needs index 15. The same holds for the final modulo 30,
    // where -1 has to become 29. The reasons given in the rows are printed when a check fails.
    const Case cases[] = {
        {1, 1, 2000, 25, "epact[2001 mod 19 = 6] = 25, (-1 + 1) mod 30 = 0"},
        {1, 6, 2000, 0, "five days on: 30 mod 30"},
        {3, 20, 2000, 15, "25 + (0 + 20) = 45 mod 30"},
        {12, 31, 2000, 5, "epact 25 + (9 + 31) mod 30 = 35 mod 30"},
        {1, 1, 1881, 29, "epact[1882 mod 19 = 1] = 0, minus one before 1900: -1 mod 30"},
        {1, 1, -5, 3, "(-4) mod 19 = 15: epact 4, minus one"},
        {1, 1, -1, 17, "0 mod 19: epact 18, minus one"},
        {1, 1, -32767, 27, "(-32766) mod 19 = 9: epact 28, minus one"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moon_age(c.month, c.day, c.year), c.age) << c.why;
}

// 1900 and 1919 both leave 0 when divided by 19, so the epact cancels out and just the one-day
// step at 1900 remains. The modulo 30 covers the pair 29 and 0. Days run to 31 even in short
// months, so this tests the arithmetic and not real dates.
TEST(MoonAge, IsOneLessBefore1900AndAlwaysWithin0To29) {
    // 1899 and 1918 share the epact (19 years apart).
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 31; ++day)
            EXPECT_EQ((moon_age(month, day, 1899) + 1) % 30, moon_age(month, day, 1918))
                << month << "/" << day;
    // The years on both sides of 0 take the index year + 1 through negative values, zero and
    // positive values, more than three 19-year rounds each way.
    for (int year = -60; year <= 60; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 31; ++day) {
                const int age = moon_age(month, day, year);
                ASSERT_TRUE(age >= 0 && age <= 29) << month << "/" << day << "/" << year;
            }
}

TEST(FieldNumber, ReadsTheLeadingNumberRoundedHalfToEven) {
    struct Case {
        const char* text;
        int value;
    };
    // Reading stops at the first character that cannot continue the number, so "12a" gives 12 and
    // "1 2" gives 1, and text without a leading number gives 0. Both 2.5 and 3.5 go to the even
    // neighbour, 2 and 4. A value too large for 16 bits is held at 32767.
    const Case cases[] = {{"12", 12},   {" 7  ", 7},  {"2.5", 2},   {"3.5", 4}, {"-4", -4},
                          {"+9", 9},    {"12a", 12},  {"ab", 0},    {"", 0},    {"    ", 0},
                          {"1 2", 1},   {".6", 1},    {"99999999", 32767}};
    for (const Case& c : cases) EXPECT_EQ(field_number(c.text), c.value) << '"' << c.text << '"';
}

TEST(Biorhythm, CycleValuesAtTheirQuarterPoints) {
    struct Case {
        float days;
        int period;
        float value;
    };
    // A quarter of a period gives the peak and three quarters the trough: 23 / 4 = 5.75 gives 1, 3
    // * 42 / 4 = 31.5 gives -1. Half and whole periods return to 0.
    const Case cases[] = {
        {0, 23, 0},    {0, 28, 0},     {0, 33, 0},  {0, 42, 0},   {23, 23, 0},
        {5.75f, 23, 1}, {11.5f, 23, 0}, {17.25f, 23, -1}, {7, 28, 1}, {21, 42, 0},
        {31.5f, 42, -1}, {8.25f, 33, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(cycle_value(c.days, c.period), c.value, 1e-5f) << c.days << " of " << c.period;
}

TEST(Biorhythm, MonthTableCountsDaysFromTheBirthEitherWay) {
    const double birth = julian_day(2, 10, 2000);
    // Rows of the table are days of the month, counted from 1. Columns 1 to 4 hold the cycle
    // values and column 5 the number of days from the birth.
    const BiorhythmMonth february = biorhythm_month(birth, 2, 2000);
    ASSERT_EQ(february.days, 29);
    EXPECT_EQ(biorhythm_month(birth, 2, 1900).days, 28);
    // The day of birth: every cycle at 0.
    EXPECT_EQ(february.value[10][5], 0.0f);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(february.value[10][k], 0.0f) << k;
    // 23 days on (4 March) the EARTH cycle is back at 0.
    const BiorhythmMonth march = biorhythm_month(birth, 3, 2000);
    EXPECT_EQ(march.value[4][5], 23.0f);
    EXPECT_NEAR(march.value[4][1], 0.0f, 1e-5f);
    // A day before the birth counts like the day as far after it.
    for (int d = 1; d <= 9; ++d) {
        // Sine changes sign with its argument, so the 9th and the 11th can agree only if the
        // distance is made positive before the cycle values are worked out.
        EXPECT_EQ(february.value[10 - d][5], february.value[10 + d][5]) << d;
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(february.value[10 - d][k], february.value[10 + d][k]) << d << " " << k;
    }
    // Rows past the month's end stay empty.
    EXPECT_EQ(february.value[30][5], 0.0f);
}

TEST(Compatibility, PercentagesByDistanceInEachCycle) {
    struct Case {
        long days;
        int physical, sensitivity, cognitive, deep, average;
        const char* why;
    };
    // The figures follow 100 * |1 - 2r / period|, with r the days left over after whole periods:
    // 14 days in the 23-day cycle give |1 - 28 / 23| = 0.217, so 22. The average is taken from the
    // rounded percentages: for 11 days (4 + 21 + 33 + 48) / 4 = 26.5 goes to 26, whereas the
    // unrounded values would average 26.7 and give 27.
    const Case cases[] = {
        {0, 100, 100, 100, 100, 100, "the same date"},
        {14, 22, 0, 15, 33, 18, "the fourteenth day: 17.5 rounds to 18"},
        {-14, 22, 0, 15, 33, 18, "fourteen days before"},
        {11, 4, 21, 33, 48, 26, "26.5 rounds half to even"},
        {23L * 28 * 33 * 42 / 2 / 7, 100, 100, 100, 100, 100, "a common multiple of the periods"},
        {21, 83, 50, 27, 0, 40, "21 = half of 42: the deep cycle opposite"},
    };
    for (const Case& c : cases) {
        const Compatibility r = compatibility_of(c.days);
        EXPECT_EQ(r.cycle[0], c.physical) << c.why;
        EXPECT_EQ(r.cycle[1], c.sensitivity) << c.why;
        EXPECT_EQ(r.cycle[2], c.cognitive) << c.why;
        EXPECT_EQ(r.cycle[3], c.deep) << c.why;
        EXPECT_EQ(r.average, c.average) << c.why;
    }
}

TEST(Compatibility, BoxLinesNameBothDatesAndEveryCycle) {
    // The dates are 14 days apart, so the percentages are those of the 14-day row above. Numbers
    // are not padded to a common width: 0% follows the same two blanks as 22%.
    const std::vector<std::string> lines = compatibility_lines(1, 1, 2000, 1, 15, 2000);
    const std::vector<std::string> expected = {
        "                 Compatibility",
        "Saturday January 1 2000 / Saturday January 15 2000",
        "",
        "    physical    =  22%",
        "    sensitivity =  0%",
        "    cognitive   =  15%",
        "    deep        =  33%",
        std::string(30, '-'),
        "    average     =  18%",
    };
    EXPECT_EQ(lines, expected);
    // Swapping the dates makes the distance -14, which must not change the percentage.
    EXPECT_EQ(compatibility_lines(1, 15, 2000, 1, 1, 2000)[3], "    physical    =  22%");
}

TEST(CalendarLayout, January2000StartsOnSaturdayAndTakesSixWeeks) {
    struct Case {
        int day, week, weekday;
    };
    // Weeks are rows starting on Sunday, so Saturday the 1st stands alone in week 1. The 30th lies
    // 6 + 29 = 35 places after the first Sunday cell, five full weeks, and so opens week 6.
    const Case cases[] = {{1, 1, 6}, {2, 2, 0}, {8, 2, 6}, {29, 5, 6}, {30, 6, 0}, {31, 6, 1}};
    for (const Case& c : cases) {
        const CalendarCell cell = calendar_cell(1, c.day, 2000);
        EXPECT_EQ(cell.week, c.week) << c.day;
        EXPECT_EQ(cell.weekday, c.weekday) << c.day;
    }
    // February 2009 begins on a Sunday and fills exactly four weeks.
    EXPECT_EQ(calendar_cell(2, 28, 2009).week, 4);
    EXPECT_EQ(calendar_cell(2, 28, 2009).weekday, 6);
}

// October 1582 runs from Monday the 1st to Thursday the 4th, then Friday the
// 15th to Sunday the 31st: 21 days in four weeks.
TEST(CalendarLayout, TheReformMonthLeavesOutTenDays) {
    struct Case {
        int day, week, weekday;
        bool exists;
    };
    // The 15th follows the 4th directly, so it stays in week 1 as its Friday. The 31st is the 21st
    // day of this month: 1 + 20 = 21 places, three full weeks, puts it on the Sunday of week 4.
    // The zeros of the missing days are fillers that are not compared.
    const Case cases[] = {{1, 1, 1, true},  {4, 1, 4, true},   {5, 0, 0, false},
                          {14, 0, 0, false}, {15, 1, 5, true}, {31, 4, 0, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(is_calendar_day(10, c.day, 1582), c.exists) << c.day;
        if (!c.exists) continue;
        const CalendarCell cell = calendar_cell(10, c.day, 1582);
        EXPECT_EQ(cell.week, c.week) << c.day;
        EXPECT_EQ(cell.weekday, c.weekday) << c.day;
    }
    // The gap belongs to 1582 alone; the same date a year later exists.
    EXPECT_TRUE(is_calendar_day(10, 5, 1583));
    EXPECT_EQ(calendar_cell(10, 15, 1583).weekday, 6);  // 15 October 1583 a Saturday
}

TEST(CalendarLayout, TitleIsCentredInTwentySevenCharacters) {
    struct Case {
        int month, year;
        const char* title;
        std::size_t start;  // 27 / 2 - length / 2, counted from 0
    };
    // "January 2000" has 12 characters and starts at 13 - 6 = 7; both halves are cut to whole
    // numbers, so the 15 characters of "September-32767" start at 13 - 7 = 6. A negative year puts
    // its sign where the blank would be.
    const Case cases[] = {{1, 2000, "January 2000", 7}, {9, 1995, "September 1995", 6},
                          {5, 12, "May 12", 10},         {9, -32767, "September-32767", 6}};
    for (const Case& c : cases) {
        const std::string line = calendar_title(c.month, c.year);
        EXPECT_EQ(line.size(), 27u) << c.title;
        EXPECT_EQ(line.find(c.title), c.start) << c.title;
        // Finding the title at its place does not rule out other text before it; this check does.
        EXPECT_EQ(line.find_first_not_of(' '), c.start) << c.title;
    }
}

}  // namespace
