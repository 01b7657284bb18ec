// Progressions, primary directions and the solar-return moment.
#include "engine/derived.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/transforms.h"
#include "persons/record.h"

namespace {

PersonRecord birth(int month, int day, int year, float hour, float zone, float latitude,
                   float longitude) {
    PersonRecord r = BlankRecord;
    set_text_field(r.Name, "Native");
    r.Month = static_cast<std::int16_t>(month);
    r.Day = static_cast<std::int16_t>(day);
    r.Year = static_cast<std::int16_t>(year);
    r.Hour = hour;
    r.TimeZone = zone;
    r.Latitude = latitude;
    r.Longitude = longitude;
    return r;
}

// The natal pair as the program holds it at rest.
void make_natal(const PersonRecord& r) {
    ActiveRecord = r;
    compute_chart_positions();
}

bool same_set(const PositionSet& a, const PositionSet& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same_record(const PersonRecord& a, const PersonRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

double universal_julian_day(const PersonRecord& r) {
    return julian_day(r.Month, r.Day, r.Year) + (static_cast<double>(r.Hour) + r.TimeZone) / 24;
}

float sun_at(double jd) {
    const double midnight = std::floor(jd - 0.5) + 0.5;
    PersonRecord r = BlankRecord;
    calendar_date(midnight, r.Month, r.Day, r.Year);
    r.Hour = static_cast<float>((jd - midnight) * 24);
    compute_positions(r, r.Hour, 1);
    return ActivePositions.BodyLongitude[kSun];
}

// First moment in [from, to] at which the theory's Sun has reached target.
double bisect_sun(float target, double from, double to) {
    for (int k = 0; k < 50; ++k) {
        const double mid = (from + to) / 2;
        const float ahead = float_modulo(sun_at(mid) - target + 180, 360) - 180;
        (ahead >= 0 ? to : from) = mid;
    }
    return to;
}

TEST(SolarReturn, TheMomentFoundPutsTheSunBackOnTheNatalSun) {
    struct Case {
        PersonRecord natal;
        int year;
    };
    const std::vector<Case> cases = {
        {birth(3, 14, 1903, 6.5f, 5, 40.43f, 74), 1935},         // New York, west
        {birth(7, 2, 1947, 22.75f, -10, -33.87f, -151.2f), 1990}, // Sydney, east
        {birth(4, 30, 1961, 23.9f, -3, -23.5f, -46.6f), 1999},    // last day of April
        {birth(12, 31, 1988, 18, 3, -34.6f, 58.4f), 2021},        // year's last day
        {birth(1, 31, 2024, 0.1f, -1, 59.9f, -10.7f), 2090},      // last day of January
        {birth(2, 29, 1984, 12, 0, 51.48f, 0), 2087},              // 29 February, common year
        {birth(9, 23, 2050, 4, -5.5f, 28.6f, -77.2f), 2051},      // half-hour zone
        {birth(6, 21, 1900, 15, 8, 47.6f, 122.3f), 1901},
    };
    for (const Case& c : cases) {
        make_natal(c.natal);
        const float natal_sun = ActivePositions.BodyLongitude[kSun];
        PersonRecord r = c.natal;
        r.Year = static_cast<std::int16_t>(c.year);
        find_solar_return_moment(r, natal_sun);
        SCOPED_TRACE(testing::Message() << "born " << c.natal.Year << "-" << c.natal.Month << "-"
                                        << c.natal.Day << ", return " << r.Year << "-" << r.Month
                                        << "-" << r.Day << " " << r.Hour);
        // The place and zone are kept, the clock is local and within the day.
        EXPECT_EQ(float{r.TimeZone}, float{c.natal.TimeZone});
        EXPECT_EQ(float{r.Longitude}, float{c.natal.Longitude});
        EXPECT_GE(float{r.Hour}, 0);
        EXPECT_LE(float{r.Hour}, 24);
        compute_positions(r, r.Hour + r.TimeZone, 1);
        // The theory floors to hundredths: one step at most.
        EXPECT_LE(angular_distance(ActivePositions.BodyLongitude[kSun], natal_sun), 0.0101f);
        // Bisection on the same theory: the stretch over which its Sun shows
        // the natal hundredth. The interpolation lands inside it, give or take
        // the single-precision noise of the theory.
        const double found = universal_julian_day(r);
        const double enters = bisect_sun(natal_sun, found - 2, found + 2);
        const double leaves = bisect_sun(natal_sun + 0.01f, found - 2, found + 2);
        const double minute = 1.0 / 1440;
        EXPECT_GT(found, enters - 5 * minute);
        EXPECT_LT(found, leaves + 5 * minute);
        EXPECT_LT(std::fabs(found - (enters + leaves) / 2), 12 * minute);
    }
}

TEST(SolarReturn, ComputedReturnCarriesTheNatalSunExactly) {
    make_natal(birth(8, 8, 1970, 8.5f, -2, 45.5f, -9.2f));
    const float natal_sun = ActivePositions.BodyLongitude[kSun];
    const PersonRecord natal = ActiveRecord;
    ActiveRecord.Year = 2010;
    compute_solar_return_positions(natal, natal_sun);
    EXPECT_EQ(ActivePositions.BodyLongitude[kSun], natal_sun);
    EXPECT_EQ(ActiveRecord.Month, 8);
    EXPECT_EQ(ActiveRecord.Year, 2010);
    // Houses and the other bodies are those of the moment found.
    const PositionSet returned = ActivePositions;
    compute_chart_positions();
    for (int i = kMoon; i <= kNode; ++i)
        EXPECT_EQ(ActivePositions.BodyLongitude[i], returned.BodyLongitude[i]) << i;
    for (int h = 1; h <= 12; ++h) EXPECT_EQ(ActivePositions.Cusp[h], returned.Cusp[h]) << h;
}

TEST(Progression, ADayForEachYearOfAge) {
    struct Case {
        int month, day, year, age;
        int to_month, to_day, to_year;
    };
    const std::vector<Case> cases = {
        {1, 15, 1980, 30, 2, 14, 1980},
        {1, 15, 1980, -10, 1, 5, 1980},      // negative ages go backwards
        {1, 10, 1980, -20, 12, 21, 1979},    // across the year's start
        {12, 25, 1999, 20, 1, 14, 2000},
        {2, 10, 2000, 25, 3, 6, 2000},       // through 29 February
        {2, 10, 2001, 25, 3, 7, 2001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << "/" << c.year << " age "
                                        << c.age);
        const PersonRecord natal = birth(c.month, c.day, c.year, 14.25f, 1, 52.5f, -13.4f);
        make_natal(natal);
        const PositionSet natal_set = ActivePositions;
        const float natal_sidereal = SiderealTimeHours;
        compute_progressed_chart(c.age);
        EXPECT_TRUE(same_record(ActiveRecord, natal));
        EXPECT_TRUE(same_set(ActivePositions, natal_set));
        EXPECT_EQ(SiderealTimeHours, natal_sidereal);
        const PersonRecord& p = ProgressedRecord;
        EXPECT_EQ(p.Month, c.to_month);
        EXPECT_EQ(p.Day, c.to_day);
        EXPECT_EQ(p.Year, c.to_year);
        EXPECT_EQ(float{p.Hour}, float{natal.Hour});
        // The progressed set is the chart of the progressed moment itself.
        const PositionSet progressed = ProgressedPositions;
        ActiveRecord = p;
        compute_chart_positions();
        EXPECT_TRUE(same_set(ActivePositions, progressed));
    }
}

TEST(Directions, HouseFractionsOfBodiesInsideOnACuspAndBesideAnEmptyHouse) {
    // Houses 2 and 3 start at the same cusp: house 2 has size 0.
    const float cusps[13] = {0, 10, 40, 40, 100, 130, 160, 190, 220, 220, 280, 310, 340};
    struct Case {
        float longitude;
        int house;
        float fraction;
    };
    const std::vector<Case> cases = {
        {25, 1, 0.5f},     // half-way through house 1
        {10, 1, 0},        // on the Ascendant
        {40, 3, 0},        // on the cusp shared with the empty house: the house that begins there
        {70, 3, 0.5f},
        {220, 9, 0},       // on another shared cusp
        {355, 12, 0.5f},
        {5, 12, 25.0f / 30},  // across 0 degrees
    };
    float longitudes[12] = {};
    for (std::size_t k = 0; k < cases.size(); ++k) longitudes[k + 1] = cases[k].longitude;
    const HouseFractions f = house_fractions(longitudes, cusps);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].longitude);
        EXPECT_EQ(f.house[k + 1], cases[k].house);
        EXPECT_NEAR(f.fraction[k + 1], cases[k].fraction, 1e-6f);
    }
    // Every cusp equal: no house has a size, and nothing is divided by it.
    float flat[13];
    for (float& c : flat) c = 123;
    const HouseFractions g = house_fractions(longitudes, flat);
    for (int i = 1; i <= 11; ++i) {
        EXPECT_TRUE(std::isfinite(g.fraction[i])) << i;
        EXPECT_GE(g.house[i], 1) << i;
    }
}

TEST(Directions, TheClockAdvancesByTheSolarArcAndBodiesKeepTheirPlaceInTheirHouses) {
    // Early March: the Sun moves very nearly 1.0 degree a day.
    const PersonRecord natal = birth(3, 8, 1975, 10, -1, 48.2f, -16.4f);
    make_natal(natal);
    const PositionSet natal_set = ActivePositions;
    const float k = solar_arc_hours_per_year(natal);
    ASSERT_NEAR(k * 15, 1.0f, 0.01f);
    struct Case {
        int age;
        double hours;   // the clock's advance at exactly 1.0 degree a day
    };
    for (const Case& c : std::vector<Case>{{30, 2}, {-30, -2}, {300, 20}, {-150, -10}}) {
        SCOPED_TRACE(c.age);
        ActivePositions = natal_set;
        compute_directed_chart(c.age);
        EXPECT_TRUE(same_record(ActiveRecord, natal));
        EXPECT_TRUE(same_set(ActivePositions, natal_set));
        const PersonRecord& d = DirectionsRecord;
        const double advance = (universal_julian_day(d) - universal_julian_day(natal)) * 24;
        EXPECT_NEAR(advance, c.age * static_cast<double>(k), 1e-3);
        EXPECT_NEAR(advance, c.hours, 0.02 * std::abs(c.hours));
        const PositionSet& set = DirectionsPositions;
        // The Midheaven moves by about the arc in right ascension.
        const float ra_natal = right_ascension_hours(natal_set.Cusp[10], 0, Obliquity) * 15;
        const float ra_directed = right_ascension_hours(set.Cusp[10], 0, Obliquity) * 15;
        // Sidereal time runs 1.0027 times as fast as the clock.
        const float expected = static_cast<float>(15 * advance * 1.0027379);
        EXPECT_NEAR(float_modulo(ra_directed - ra_natal - expected + 180, 360) - 180, 0, 0.5f);
        // Each body sits as far through its house as at birth: the house and
        // the fraction found here by forward arcs from the cusps.
        for (int i = 1; i <= 11; ++i) {
            auto arc = [](double from, double to) { return std::fmod(to - from + 720.0, 360.0); };
            int house = 0;
            double fraction = 0;
            for (int h = 1; h <= 12; ++h) {
                const int next = h == 12 ? 1 : h + 1;
                const double into = arc(natal_set.Cusp[h], natal_set.BodyLongitude[i]);
                const double width = arc(natal_set.Cusp[h], natal_set.Cusp[next]);
                if (into > 0 && into < width) {
                    house = h;
                    fraction = into / width;
                }
            }
            ASSERT_NE(house, 0) << i;
            const int next = house == 12 ? 1 : house + 1;
            const double directed =
                set.Cusp[house] + fraction * arc(set.Cusp[house], set.Cusp[next]);
            EXPECT_NEAR(std::fmod(set.BodyLongitude[i] - directed + 540.0, 360.0) - 180, 0, 2e-3)
                << i;
            EXPECT_EQ(set.BodyLatitude[i], natal_set.BodyLatitude[i]) << i;
            EXPECT_EQ(set.RetroMark[i], natal_set.RetroMark[i]) << i;
        }
    }
}

TEST(Directions, ABodyOnANatalCuspStartsTheDirectedHouse) {
    make_natal(birth(10, 30, 1962, 7.5f, 0, 51.48f, 0));
    ActivePositions.BodyLongitude[kMars] = ActivePositions.Cusp[5];
    compute_directed_chart(40);
    const PositionSet& d = DirectionsPositions;
    EXPECT_EQ(d.BodyLongitude[kMars], d.Cusp[5]);
}

TEST(ComputedTest, OnlyASunAndMoonBothExactlyZeroCountAsNotComputed) {
    struct Case {
        float sun, moon;
        bool computed;
    };
    for (const Case& c : std::vector<Case>{
             {0, 0, false}, {-0.0f, 0, false}, {0, 0.01f, true}, {359.99f, 0, true}, {12, 200, true}}) {
        PositionSet s;
        s.BodyLongitude[kSun] = c.sun;
        s.BodyLongitude[kMoon] = c.moon;
        s.BodyLongitude[kMars] = 77;   // other bodies do not count
        EXPECT_EQ(is_computed(s), c.computed) << c.sun << " " << c.moon;
    }
    PositionSet s;
    make_natal(birth(5, 5, 1955, 5, 0, 10, 10));
    s = ActivePositions;
    clear_position_set(s);
    EXPECT_FALSE(is_computed(s));
    EXPECT_TRUE(same_set(s, PositionSet{}));
}

}  // namespace
