// The precise engine's exact moments against the Swiss Ephemeris's own
// functions: the solar return found again by a bisection on swe_calc_ut
// here, the true node's mark against the library's speed, the progressed
// moment and the solar arc of the directions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/derived.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/precise.h"
#include "engine/sidereal.h"
#include "persons/record.h"

#ifdef KELVORAN_HAVE_SWE
#include <swephexp.h>
#endif

namespace {

#ifdef KELVORAN_HAVE_SWE

// The speed flag makes the library fill elements 3 to 5 of its result; the true node's mark is
// checked against element 3.
constexpr int kFlags = SEFLG_SWIEPH | SEFLG_SPEED;
// One second as a fraction of a day, since the library's moments are Julian days.
constexpr double kSecond = 1.0 / 86400;

// The engine choice is global. TearDown puts the classic engine back even after a failed
// assertion, so tests that run later in the same program are not affected.
class PreciseEvents : public testing::Test {
protected:
    void SetUp() override { position_engine = PositionEngine::kPrecise; }
    void TearDown() override { position_engine = PositionEngine::kClassic; }
};

// The zone is the number of hours added to local time to reach universal time, so New York has 5
// and Sydney -10. Longitude is positive to the west in the same way.
PersonRecord birth(int year, int month, int day, float hour, float zone, float latitude,
                   float longitude) {
    PersonRecord r = BlankRecord;
    r.Month = static_cast<std::int16_t>(month);
    r.Day = static_cast<std::int16_t>(day);
    r.Year = static_cast<std::int16_t>(year);
    r.Hour = hour;
    r.TimeZone = zone;
    r.Latitude = latitude;
    r.Longitude = longitude;
    return r;
}

// The record's moment in universal time, by the library's own calendar.
double library_moment(const PersonRecord& r) {
    // The hour may fall outside the day: 23.99 in zone 5 is 28.99, and swe_julday carries it over
    // to 4.99h on the next day.
    return swe_julday(r.Year, r.Month, r.Day, static_cast<double>(r.Hour) + r.TimeZone,
                      SE_GREG_CAL);
}

double library(double jd, int body, int part) {
    double x[6];
    char error[AS_MAXCH];
    // The library signals an error with a negative return value and puts the reason in the text
    // buffer, which is shown when the check fails.
    EXPECT_GE(swe_calc_ut(jd, body, kFlags, x, error), 0) << error;
    return x[part];
}

// The moment in [low, high] at which the library's Sun reaches `target`,
// halving the stretch down to a thousandth of a second.
double bisected_return(double target, double low, double high) {
    // Negative before the return and positive after it. The remainder keeps the sign right across
    // 0 degrees: a Sun at 0.2 with a target of 359.9 is 0.3 ahead.
    auto ahead = [target](double t) { return std::remainder(library(t, SE_SUN, 0) - target, 360.0); };
    EXPECT_LT(ahead(low), 0);
    EXPECT_GT(ahead(high), 0);
    // Four days shrink to a thousandth of a second in 29 halvings. That is still well above the
    // spacing of doubles at this size, so the loop ends.
    while (high - low > 0.001 * kSecond) {
        const double middle = (low + high) / 2;
        (ahead(middle) < 0 ? low : high) = middle;
    }
    return (low + high) / 2;
}

struct ReturnCase {
    const char* place;
    PersonRecord natal;
    int year;
    // Left empty when the return is cast for the birthplace. The loop below reads a zone and
    // latitude of zero as empty, so a case meant for such a place would need another sign.
    PersonRecord at;   // the return's place (and zone)
};

TEST_F(PreciseEvents, SolarReturnsAreWithinASecondOfTheLibrarysSunAcross1800To2100) {
    const std::vector<ReturnCase> cases = {
        {"New York", birth(1903, 3, 14, 6.5f, 5, 40.43f, 74), 1935, {}},
        {"Sydney", birth(1947, 7, 2, 22.75f, -10, -33.87f, -151.2f), 1990, {}},
        {"Sao Paulo, last day of April", birth(1961, 4, 30, 23.9f, -3, -23.5f, -46.6f), 1999, {}},
        {"Buenos Aires, year's last day", birth(1988, 12, 31, 18, 3, -34.6f, 58.4f), 2021, {}},
        {"Oslo, 29 February", birth(1984, 2, 29, 12, -1, 59.9f, -10.7f), 2087, {}},
        {"Delhi, half-hour zone", birth(2050, 9, 23, 4, -5.5f, 28.6f, -77.2f), 2051, {}},
        {"Cape Town", birth(1799, 11, 2, 9.25f, -1.5f, -33.9f, -18.4f), 1800, {}},
        {"Wellington", birth(2060, 6, 21, 15, -12, -41.3f, -174.8f), 2100, {}},
        {"Reykjavik, return in Lima", birth(1851, 1, 1, 0.05f, 1.5f, 64.1f, 21.9f), 1870,
         birth(0, 0, 0, 0, 5, -12.05f, 77.03f)},
        {"Quito, return in Tokyo", birth(1999, 12, 31, 23.99f, 5, -0.2f, 78.5f), 2000,
         birth(0, 0, 0, 0, -9, 35.7f, -139.7f)},
    };
    double largest = 0;
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.place);
        // The order matters: the active chart is computed as the birth chart and saved, and then
        // the active record is turned into the request for the return. The search replaces the
        // date and hour in that record and the active positions.
        ActiveRecord = c.natal;
        compute_chart_positions();
        SolarReturnRecord = ActiveRecord;
        SolarReturnPositions = ActivePositions;
        // The year alone changes, so month and day remain those of birth. For the Oslo case this
        // asks for 29 February 2087, a date that does not exist, and the search must still find
        // the moment.
        ActiveRecord.Year = static_cast<std::int16_t>(c.year);
        if (c.at.TimeZone != 0 || c.at.Latitude != 0) {
            ActiveRecord.TimeZone = c.at.TimeZone;
            ActiveRecord.Latitude = c.at.Latitude;
            ActiveRecord.Longitude = c.at.Longitude;
        }
        compute_solar_return_positions(SolarReturnRecord, SolarReturnPositions.BodyLongitude[kSun]);
        const PersonRecord found = ActiveRecord;
        EXPECT_GE(float{found.Hour}, 0.0f);
        EXPECT_LE(float{found.Hour}, 24.0f);

        // The target is taken again from the birth moment in double. The listed longitude has
        // steps of 0.01 degrees, about a quarter of an hour of the Sun's motion, far too coarse
        // for a bound of one second.
        const double natal_sun = library(library_moment(c.natal), SE_SUN, 0);
        const double moment = library_moment(found);
        // The Sun moves about a degree a day, so two days each way puts the ends clearly before
        // and after the return, as the bisection requires.
        const double truth = bisected_return(natal_sun, moment - 2, moment + 2);
        const double off = std::fabs(moment - truth) / kSecond;
        largest = std::max(largest, off);
        EXPECT_LT(off, 1.0) << "seconds";
        // What is listed is the chart of that moment: the library's Moon there.
        const double moon = library(moment, SE_MOON, 0);
        // The listed Moon is cut to hundredths, so it may lag the library by almost 0.01. The
        // extra 0.0001 is for float storage.
        EXPECT_LT(std::fabs(std::remainder(moon - ActivePositions.BodyLongitude[kMoon], 360.0)),
                  0.0101);
        EXPECT_EQ(ActivePositions.BodyLongitude[kSun], SolarReturnPositions.BodyLongitude[kSun]);
    }
    RecordProperty("largest_seconds", std::to_string(largest));
    std::printf("largest solar-return error against the library's Sun: %.4f s\n", largest);
}

// A sidereal return is the Sun's return to its sidereal place: about twenty
// minutes a year of age later than the tropical one, as the ayanamsa grows.
TEST_F(PreciseEvents, ASiderealReturnIsTheLibrarysSiderealSunsReturn) {
    chart_zodiac = Zodiac::kLahiri;
    ActiveRecord = birth(1950, 5, 17, 8.5f, -1, 41.9f, -12.5f);
    compute_chart_positions();
    SolarReturnRecord = ActiveRecord;
    SolarReturnPositions = ActivePositions;
    // Sixty years at twenty minutes each put this return about twenty hours after the tropical
    // one, so a search that ignored the zodiac would miss the one-second bound by far.
    ActiveRecord.Year = 2010;
    compute_solar_return_positions(SolarReturnRecord, SolarReturnPositions.BodyLongitude[kSun]);
    const double moment = library_moment(ActiveRecord);
    // The fixture restores the engine but not the zodiac, so it is put back here, as soon as the
    // engine's part is done.
    chart_zodiac = Zodiac::kTropical;

    // The library keeps the sidereal mode as global state, and it must be set before a call with
    // SEFLG_SIDEREAL for the Lahiri zero point to be used.
    swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
    auto sidereal_sun = [](double t) {
        double x[6];
        char error[AS_MAXCH];
        EXPECT_GE(swe_calc_ut(t, SE_SUN, kFlags | SEFLG_SIDEREAL, x, error), 0) << error;
        return x[0];
    };
    // SolarReturnRecord still holds the birth, while ActiveRecord now holds the return that was
    // found.
    const double target = sidereal_sun(library_moment(SolarReturnRecord));
    double low = moment - 2, high = moment + 2;
    while (high - low > 0.001 * kSecond) {
        const double middle = (low + high) / 2;
        (std::remainder(sidereal_sun(middle) - target, 360.0) < 0 ? low : high) = middle;
    }
    EXPECT_LT(std::fabs(moment - (low + high) / 2) / kSecond, 1.0) << "seconds";
}

TEST_F(PreciseEvents, TheTrueNodesMarkFollowsTheSignOfItsSpeed) {
    // Every day of 2000 and 2001 at noon: "r" exactly when the library's
    // speed is negative, which is on about three days of four.
    int backwards = 0, days = 0;
    for (double jd = swe_julday(2000, 1, 1, 12, SE_GREG_CAL); jd < swe_julday(2002, 1, 1, 0, SE_GREG_CAL);
         jd += 1, ++days) {
        PersonRecord r = BlankRecord;
        std::int16_t m = 0, d = 0, y = 0;
        // Julian days begin at noon, so the midnight before is half a day earlier: 2451545.0 gives
        // 2451544.5. The date is taken from there and the 12 hours are passed on their own.
        calendar_date(std::floor(jd - 0.5) + 0.5, m, d, y);
        r.Month = m;
        r.Day = d;
        r.Year = y;
        compute_positions(r, 12, 10);
        const double speed = library(jd, SE_TRUE_NODE, 3);
        EXPECT_EQ(ActivePositions.RetroMark[kNode], speed < 0 ? 'r' : ' ') << y << "-" << m << "-" << d;
        backwards += speed < 0;
    }
    // Over the 731 days this asks for more than 438 and fewer than 657 backward days, so neither a
    // constant 'r' nor a constant blank could satisfy the test.
    EXPECT_GT(backwards, days * 6 / 10);
    EXPECT_LT(backwards, days * 9 / 10);
    // The classic engine keeps its mean node unmarked.
    position_engine = PositionEngine::kClassic;
    compute_positions(birth(2000, 1, 1, 12, 0, 51.5f, 0), 12, 10);
    EXPECT_EQ(ActivePositions.RetroMark[kNode], 0);
}

TEST_F(PreciseEvents, TheProgressedChartIsCastAtBirthPlusADayForEachYear) {
    // The negative age goes to a day before birth, so the rule is tested in both directions.
    for (int age : {30, -12, 75}) {
        const PersonRecord natal = birth(1961, 3, 9, 6.5f, -1, 41.9f, -12.48f);
        ActiveRecord = natal;
        compute_chart_positions();
        // Takes nothing but the age, so the birth chart must already be the active one. The result
        // goes to ProgressedRecord and ProgressedPositions.
        compute_progressed_chart(age);
        const double moment = library_moment(ProgressedRecord);
        // One day stands for one year, so age 30 lies 30 days after birth. The tolerance is a
        // hundredth of a second.
        EXPECT_NEAR(moment, library_moment(natal) + age, 0.01 * kSecond) << age;
        for (int s : {kSun, kMoon, kMars}) {
            const double gap = std::remainder(library(moment, s == kSun ? SE_SUN : s == kMoon ? SE_MOON : SE_MARS, 0) -
                                                  ProgressedPositions.BodyLongitude[s],
                                              360.0);
            // The stored longitude is cut down to hundredths and so lies at or below the
            // library's. The gap runs from 0 to 0.01, with a little slack for float at each end.
            EXPECT_GE(gap, -1e-4) << age << " body " << s;
            EXPECT_LT(gap, 0.0101) << age << " body " << s;
        }
    }
}

TEST_F(PreciseEvents, TheSolarArcIsTheSunsRealMotionOverTheDay) {
    const PersonRecord natal = birth(1961, 3, 9, 6.5f, -1, 41.9f, -12.48f);
    const double start = library_moment(natal);
    // The remainder gives the right motion even if the Sun crosses 0 degrees during the day.
    const double motion = std::remainder(library(start + 1, SE_SUN, 0) - library(start, SE_SUN, 0), 360.0);
    // Fifteen degrees make one hour, so a motion of one degree corresponds to about 0.0667 hours
    // per year of life.
    EXPECT_NEAR(solar_arc_hours_per_year(natal), motion / 15, 1e-6);
}

#endif

}  // namespace
