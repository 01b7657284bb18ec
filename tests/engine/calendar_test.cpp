// Julian days, calendar dates, sidereal time and obliquity.
#include "engine/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/position_set.h"

namespace {

struct JulianCase {
    int month, day, year;
    double jd;
    const char* note;
};

TEST(Calendar, JulianDayFigures) {
    const std::vector<JulianCase> cases = {
        {1, 1, 2000, 2451544.5, "epoch 2000"},
        {10, 4, 1582, 2299159.5, "last Julian-calendar day"},
        {10, 15, 1582, 2299160.5, "first Gregorian day, the day after 4 October"},
        {10, 16, 1582, 2299161.5, ""},
        {1, 1, 1500, 2268932.5, "Julian calendar"},
        {1, 1, -4712, -0.5, "start of the Julian period"},
        {1, 0, 2000, 2451543.5, "day 0 is the last day of the year before"},
    };
    for (const JulianCase& c : cases) {
        EXPECT_EQ(julian_day(c.month, c.day, c.year), c.jd)
            << c.year << "-" << c.month << "-" << c.day << " " << c.note;
    }
}

TEST(Calendar, NegativeYearsFloorTheYearDays) {
    // -4 (5 BC) is a Julian leap year: 28 February, 29 February, 1 March are
    // consecutive days. Truncating 365.25 x year and then subtracting one
    // loses a day whenever 365.25 x year is whole.
    EXPECT_EQ(julian_day(3, 1, -4) - julian_day(2, 28, -4), 2.0);
    for (int year = -100; year < 4; ++year) {
        EXPECT_EQ(julian_day(1, 1, year + 1) - julian_day(1, 1, year),
                  year % 4 == 0 ? 366.0 : 365.0)
            << year;
    }
}

struct DateCase {
    double jd;
    int month, day, year;
};

TEST(Calendar, CalendarDateFigures) {
    const std::vector<DateCase> cases = {
        {2451544.5, 1, 1, 2000},
        {2299160.5, 10, 15, 1582},
        {2268932.5, 1, 1, 1500},
        {2451545.2, 1, 2, 2000},  // fraction 0.7 after adding 0.5: the next day
        {2451545.0, 1, 2, 2000},  // fraction exactly 0.5: the even day, the 2nd
        {2451546.0, 1, 2, 2000},  // day 2 + 0.5 stays on the even 2nd
        // The afternoon of a month's last day is the first of the next month.
        {2451575.2, 2, 1, 2000},
        {2451604.2, 3, 1, 2000},    // 29 February 2000, afternoon
        {2451910.2, 1, 1, 2001},    // 31 December 2000, afternoon
        {2299160.2, 10, 15, 1582},  // 4 October 1582, afternoon
    };
    for (const DateCase& c : cases) {
        std::int16_t m = 0, d = 0, y = 0;
        calendar_date(c.jd, m, d, y);
        EXPECT_EQ(m, c.month) << c.jd;
        EXPECT_EQ(d, c.day) << c.jd;
        EXPECT_EQ(y, c.year) << c.jd;
    }
}

TEST(Calendar, JulianDayAndCalendarDateRoundTripEveryDay) {
    // 1 January 1000 to the end of 2200: consecutive days one apart, and each
    // day's date comes back unchanged.
    double previous = julian_day(12, 31, 999);
    int failures = 0;
    for (double jd = julian_day(1, 1, 1000); jd <= julian_day(12, 31, 2200); jd += 1) {
        std::int16_t m = 0, d = 0, y = 0;
        calendar_date(jd, m, d, y);
        const double back = julian_day(m, d, y);
        if (back != jd || back - previous != 1.0) ++failures;
        previous = back;
    }
    EXPECT_EQ(failures, 0);
}

// The civil-date formula once used for sidereal time, valid 1801-2099 only.
double civil_formula(int M, int D, int Y) {
    auto INT = [](double x) { return std::floor(x); };
    const double s = 100.0 * Y + M - 190002.5;
    const double sgn = s > 0 ? 1 : (s < 0 ? -1 : 0);
    return 367.0 * Y - INT(7.0 * (Y + INT((M + 9) / 12.0)) / 4.0) + INT(275.0 * M / 9.0) + D +
           1721013.5 - 0.5 * sgn + 0.5;
}

TEST(Calendar, SiderealJulianDayEqualsTheGeneralOneEveryDayOf1801To2099) {
    int mismatches = 0, days = 0;
    for (int year = 1801; year <= 2099; ++year) {
        for (int month = 1; month <= 12; ++month) {
            static const int kLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            const int length = month == 2 && is_leap_year(year) ? 29 : kLength[month];
            for (int day = 1; day <= length; ++day) {
                ++days;
                const double general = julian_day(month, day, year);
                if (general != civil_formula(month, day, year) ||
                    compute_sidereal_time(month, day, year, 0, 0).julian_day != general)
                    ++mismatches;
            }
        }
    }
    EXPECT_EQ(days, 109208);
    EXPECT_EQ(mismatches, 0);
}

TEST(Calendar, SiderealTimeUsesTheTrueJulianDayOutside1801To2099) {
    struct Case {
        int month, day, year;
    };
    for (const Case& c :
         std::vector<Case>{{6, 15, 1750}, {1, 1, 1600}, {3, 1, 2150}, {7, 4, 1776}}) {
        EXPECT_EQ(compute_sidereal_time(c.month, c.day, c.year, 0, 0).julian_day,
                  julian_day(c.month, c.day, c.year))
            << c.year;
        // The short formula is a day off there for each Gregorian century year between.
        EXPECT_NE(civil_formula(c.month, c.day, c.year), julian_day(c.month, c.day, c.year))
            << c.year;
    }
}

TEST(Calendar, SiderealTimeFigures) {
    const SiderealTime st = compute_sidereal_time(1, 1, 2000, 0, 0);
    EXPECT_EQ(st.julian_day, 2451544.5);
    EXPECT_NEAR(st.T, 0.9999863f, 1e-7f);
    // The sidereal angle is stored in float before its reduction, which at
    // 36100 degrees keeps it to 0.004 degrees (a quarter of a second of time).
    EXPECT_NEAR(st.sidereal_hours, 6.6645f, 0.0003f);
    EXPECT_NEAR(st.ramc, st.sidereal_hours * 15, 1e-4f);
    EXPECT_NEAR(Obliquity, 23.4393f, 1e-4f);

    const SiderealTime west = compute_sidereal_time(1, 1, 2000, 0, 15);
    EXPECT_NEAR(west.ramc, st.ramc - 15, 1e-3f);

    // Universal time enters unscaled beside the century term: 12 h later the
    // sidereal clock is 12 h plus the 2-minute daily gain's half further on.
    const SiderealTime noon = compute_sidereal_time(1, 1, 2000, 12, 0);
    EXPECT_NEAR(noon.sidereal_hours, st.sidereal_hours + 12 + 0.0657098f / 2, 0.001f);
    EXPECT_NEAR(obliquity_of(1.0f), 23.4393f, 1e-4f);
}

struct CarryCase {
    int month, day, year;
    float hour;
    int month_after, day_after, year_after;
    float hour_after;
};

TEST(Calendar, NormaliseDateHourCarriesWholeDays) {
    const std::vector<CarryCase> cases = {
        {12, 31, 1999, 25.5f, 1, 1, 2000, 1.5f},
        {3, 1, 2000, -2, 2, 29, 2000, 22},
        {6, 1, 2000, 24, 6, 1, 2000, 24},  // 24 itself stays
        {6, 1, 2000, 48, 6, 2, 2000, 24},  // as one day at a time leaves it
        {6, 1, 2000, -24, 5, 31, 2000, 0},
        {6, 1, 2000, 12, 6, 1, 2000, 12},
        // A million hours, 41666 days and 16 hours, in one step.
        {1, 1, 2000, 1e6f, 1, 29, 2114, 16},
        {1, 1, 2000, -1e6f, 12, 2, 1885, 8},
    };
    for (const CarryCase& c : cases) {
        std::int16_t m = static_cast<std::int16_t>(c.month), d = static_cast<std::int16_t>(c.day),
                     y = static_cast<std::int16_t>(c.year);
        float h = c.hour;
        EXPECT_TRUE(normalise_date_hour(m, d, y, h)) << c.hour;
        EXPECT_EQ(m, c.month_after) << c.hour;
        EXPECT_EQ(d, c.day_after) << c.hour;
        EXPECT_EQ(y, c.year_after) << c.hour;
        EXPECT_FLOAT_EQ(h, c.hour_after) << c.hour;
    }
}

TEST(Calendar, NormaliseDateHourRefusesHoursItCannotCarry) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {std::nanf(""), inf, -inf, 1e30f}) {
        std::int16_t m = 6, d = 1, y = 2000;
        float h = bad;
        EXPECT_FALSE(normalise_date_hour(m, d, y, h)) << bad;
        EXPECT_EQ(m, 6);
        EXPECT_EQ(d, 1);
        EXPECT_EQ(y, 2000);
    }
}

TEST(Calendar, LeapYearsAndWeekdays) {
    struct Case {
        int year;
        bool leap;
    };
    for (const Case& c :
         std::vector<Case>{{1900, false}, {2000, true}, {1996, true}, {2100, false}, {1999, false}})
        EXPECT_EQ(is_leap_year(c.year), c.leap) << c.year;
    const char* names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                           "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(weekday_name(i), names[i]);
    EXPECT_EQ(weekday_name(7), "");
    EXPECT_EQ(weekday_name(-1), "");
}

struct DateTextCase {
    int month, day, year;
    const char* text;
};

TEST(DateText, WeekdayMonthDayYear) {
    const std::vector<DateTextCase> cases = {
        {1, 1, 2000, "Saturday January 1 2000"},
        {3, 1, 2000, "Wednesday March 1 2000"},
        // An invalid date keeps its numbers; the weekday is that of 1 March.
        {2, 30, 2000, "Wednesday February 30 2000"},
        {7, 20, 1969, "Sunday July 20 1969"},
        {12, 25, 2023, "Monday December 25 2023"},
        {10, 15, 1582, "Friday October 15 1582"},
        {10, 4, 1582, "Thursday October 4 1582"},   // last Julian day
    };
    for (const auto& c : cases) EXPECT_EQ(date_text(c.month, c.day, c.year), c.text);
}

}  // namespace
