// Positions of the Sun, Moon, planets and node.
#include "engine/positions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/position_set.h"
#include "persons/record.h"

namespace {

// Place and time zone stay blank. The hour given to compute_positions is universal time and is
// passed separately from the record.
PersonRecord moment(int month, int day, int year, float hour) {
    PersonRecord r = BlankRecord;
    r.Month = static_cast<std::int16_t>(month);
    r.Day = static_cast<std::int16_t>(day);
    r.Year = static_cast<std::int16_t>(year);
    r.Hour = hour;
    return r;
}

struct Figure {
    int month, day, year;
    float universal;
    int body;
    float longitude, latitude;
    // Three states, not two: 'r' for retrograde, a blank for a body that can carry a mark but
    // moves forward, and 0 for the Moon and node, which the classic engine leaves unmarked.
    char mark;
};

TEST(Positions, FiguresToTheHundredth) {
    const std::vector<Figure> figures = {
        // 2000 January 1, 12h UT (T = 1).
        {1, 1, 2000, 12, kSun, 280.38f, 0, ' '},
        {1, 1, 2000, 12, kMoon, 223.32f, 5.17f, 0},
        {1, 1, 2000, 12, kMars, 327.97f, -1.07f, ' '},
        {1, 1, 2000, 12, kSaturn, 40.28f, -2.45f, 'r'},
        // 2003 August 28, 0h UT: Mars at opposition, south of the ecliptic.
        {8, 28, 2003, 0, kMars, 335.22f, -6.64f, 'r'},
    };
    for (const Figure& f : figures) {
        // The last argument says how far to go: 10 computes all the bodies, 2 stops after the Sun
        // and Moon with the node, and 1 is enough for the Sun.
        compute_positions(moment(f.month, f.day, f.year, f.universal), f.universal, 10);
        SCOPED_TRACE(testing::Message()
                     << f.year << "-" << f.month << "-" << f.day << " body " << f.body);
        // Stored values are already floored to hundredths, so this tolerance covers no more than
        // the float form of the same two-decimal figure.
        EXPECT_NEAR(ActivePositions.BodyLongitude[f.body], f.longitude, 0.001f);
        EXPECT_NEAR(ActivePositions.BodyLatitude[f.body], f.latitude, 0.001f);
        EXPECT_EQ(ActivePositions.RetroMark[f.body], f.mark);
    }
}

TEST(Positions, MoonSeriesAtTOne) {
    // T counts centuries of 36525 days from Julian day 2415020. Noon on 1 January 2000 is 2451545,
    // exactly 36525 days later, so T is 1 and the chart below must give the same Moon.
    const MoonPosition moon = moon_position(1.0f);
    EXPECT_NEAR(moon.longitude, 223.32f, 0.001f);
    EXPECT_NEAR(moon.latitude, 5.17f, 0.001f);
    compute_positions(moment(1, 1, 2000, 12), 12, 2);
    EXPECT_EQ(ActivePositions.BodyLongitude[kNode], moon.node_longitude);
}

TEST(Positions, ElementTable) {
    EXPECT_EQ(element_coefficient(kSun, 7), 1.0000002f);
    EXPECT_EQ(element_coefficient(kPluto, 14), 17.151403f);
    // An element is a polynomial in T, and at T = 1 its coefficients simply add up. The sum, about
    // 36357.5 degrees, is not reduced to one turn; floats of that size are 0.0039 apart, so the
    // tolerance is about half a step.
    EXPECT_NEAR(element_value(kSun, 1, 1.0f), 358.47583f + 35999.05f - 0.000150278f, 0.002f);
    // At T = 0 the constant term alone remains. The figure is Mercury's eccentricity, used again
    // in the Kepler cases below.
    EXPECT_NEAR(element_value(kMercury, 4, 0.0f), 0.20561421f, 1e-9f);
    // The Moon's row and rows beyond Pluto hold nothing.
    for (int k = 1; k <= 16; ++k) {
        EXPECT_EQ(element_coefficient(kMoon, k), 0.0f) << k;
        EXPECT_EQ(element_coefficient(11, k), 0.0f) << k;
        EXPECT_EQ(element_value(kMoon, 1, 0.5f), 0.0f);
    }
}

// Kepler's equation as first written: the loop ends on |D - F|, which near
// E = 90 or 270 degrees holds before any step.
struct LiteralKepler {
    float E;
    // The last Newton correction, kept so that a caller can tell a loop that converged from one
    // that merely ended.
    float last_step;
};
// D is the residual and F the Newton step, so D - F equals -F * e * cos E and vanishes at 90
// degrees however large F is. With e = 0.01675 and M = 90 degrees both are about -0.01675, and the
// loop returns E = M unimproved.
LiteralKepler literal_kepler(float e, float M) {
    float E = M, D = 0, F = 0;
    int passes = 0;
    do {
        D = static_cast<float>(E - e * std::sin(static_cast<double>(E)) - M);
        F = static_cast<float>(D / (1.0 - e * std::cos(static_cast<double>(E))));
        if (std::fabs(D - F) > 1e-6f) E = E - F;
    } while (std::fabs(D - F) > 1e-5f && ++passes < 100);
    return {E, F};
}

// How far E is from solving the equation, with the sine taken in double so that the check adds
// little error of its own.
double kepler_residual(float e, float E, float M) {
    return E - e * std::sin(static_cast<double>(E)) - M;
}

TEST(Kepler, SolvesWhereTheResidualTestStoppedEarly) {
    const double half_pi = 1.5707963267948966;
    struct Case {
        float e, M;
    };
    const std::vector<Case> cases = {
        {0.01675104f, static_cast<float>(half_pi)},      // the Earth in early April
        {0.01675104f, static_cast<float>(3 * half_pi)},  // and early October
        {0.0933129f, static_cast<float>(half_pi)},       // Mars
        {0.20561421f, static_cast<float>(3 * half_pi)},  // Mercury
    };
    for (const Case& c : cases) {
        const LiteralKepler literal = literal_kepler(c.e, c.M);
        EXPECT_GT(std::fabs(kepler_residual(c.e, literal.E, c.M)), 1e-3)
            << "the fault shows here, e " << c.e;
        // Newton stops once its step is below 1e-5.
        EXPECT_LT(std::fabs(kepler_residual(c.e, solve_kepler(c.e, c.M), c.M)), 1e-5)
            << c.e << " " << c.M;
    }
    // With no eccentricity the first residual is already zero, so M must come back with the same
    // bits.
    EXPECT_EQ(solve_kepler(0.0f, 1.25f), 1.25f);  // circular orbit: E = M at once
}

TEST(Kepler, UnchangedWhereTheFirstLoopHadConverged) {
    int compared = 0, differing = 0, unsolved = 0;
    for (float e : {0.00682069f, 0.00912805f, 0.01675104f, 0.04838144f, 0.0933129f, 0.20561421f,
                    0.24797376f}) {
        // 629 steps of 0.01 radian cover one revolution, 0 to 6.28, which makes 4403 pairs over
        // the seven eccentricities.
        for (int i = 0; i < 629; ++i) {
            const float M = i * 0.01f;
            const LiteralKepler literal = literal_kepler(e, M);
            const float E = solve_kepler(e, M);
            // A small last step means the literal loop had reached the root. In those cases alone
            // is its E a fair yardstick, and solve_kepler must then match it bit for bit.
            if (std::fabs(literal.last_step) <= 1e-5f) {
                ++compared;
                if (E != literal.E) ++differing;
            }
            // Checked for each pair, including those where the literal loop stopped early and
            // there is nothing to compare with.
            if (std::fabs(kepler_residual(e, E, M)) > 2e-5) ++unsolved;
        }
    }
    // Guards against an empty comparison: zero differences would mean little if few of the 4403
    // pairs had qualified.
    EXPECT_GT(compared, 3000);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(unsolved, 0);
}

// Sun's longitude from the Earth's elements, Kepler solved to full double precision.
double reference_sun(double T) {
    const double deg = 3.141592653589793 / 180;
    const double M = (358.47583 + 35999.05 * T - 0.000150278 * T * T) * deg;
    const double e = 0.01675104 - 4.18e-05 * T - 1.26e-07 * T * T;
    const double perihelion = 101.22083 + 1.719175 * T + 0.000452778 * T * T;
    double E = M;
    for (int i = 0; i < 30; ++i) E -= (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
    // The true anomaly from the eccentric one. atan2 keeps the quadrant, which a plain arctangent
    // would lose for half of the orbit.
    const double nu = std::atan2(std::sqrt(1 - e * e) * std::sin(E), std::cos(E) - e) / deg;
    // The elements give the Earth as seen from the Sun, so half a turn is added to get the Sun as
    // seen from the Earth. The inner fmod can be negative, and the added turn with the outer fmod
    // brings it into [0, 360).
    return std::fmod(std::fmod(nu + perihelion + 180, 360) + 360, 360);
}

TEST(Positions, SunOverAYearAgainstAFullPrecisionKeplerSolution) {
    // Hourly through 2003. The stored value is floored to 0.01; float
    // storage of T and the elements adds up to some 0.003 degrees.
    double largest = 0;
    int marked = 0;
    for (int hour = 0; hour < 365 * 24; ++hour) {
        // The integer division is deliberate: it yields the whole day, and the hour of the day is
        // added separately below. Hour 30 becomes day 1 at 6h, or 1.25 days after the start.
        const double day_start = julian_day(1, 1, 2003) + hour / 24;
        const double jd = day_start + (hour % 24) / 24.0;
        std::int16_t m = 0, d = 0, y = 0;
        calendar_date(day_start, m, d, y);
        const float ut = static_cast<float>(hour % 24);
        compute_positions(moment(m, d, y, ut), ut, 1);
        const double T = (jd - 2415020.0) / 36525.0;
        // Flooring leaves the stored value up to 0.01 low, so half of that is added to centre the
        // error. What remains is 0.005 either way plus the float error, within the 0.01 allowed.
        double error = reference_sun(T) - (ActivePositions.BodyLongitude[kSun] + 0.005);
        // The Sun passes from 360 to 0 during the year. One value on each side of that seam would
        // otherwise differ by nearly a full turn.
        if (error > 180) error -= 360;
        if (error < -180) error += 360;
        largest = std::max(largest, std::fabs(error));
        if (ActivePositions.RetroMark[kSun] != ' ') ++marked;
    }
    std::printf("largest Sun error against the reference: %.5f degrees\n", largest);
    EXPECT_LT(largest, 0.01);
    EXPECT_EQ(marked, 0);
}

TEST(Positions, StoredValuesKeepTheirConventions) {
    // Every fifth day of 1995-2004: longitudes floored to hundredths in
    // [0, 360), latitudes signed (never 358.5 for -1.5), Moon and node
    // unmarked, retrograde outer planets only away from conjunction.
    int south = 0;
    for (double jd = julian_day(1, 1, 1995); jd < julian_day(1, 1, 2005); jd += 5) {
        std::int16_t m = 0, d = 0, y = 0;
        calendar_date(jd, m, d, y);
        compute_positions(moment(m, d, y, 0), 0, 10);
        const PositionSet& p = ActivePositions;
        for (int i = 1; i <= 11; ++i) {
            const float lon = p.BodyLongitude[i];
            ASSERT_GE(lon, 0.0f) << i;
            ASSERT_LT(lon, 360.0f) << i;
            ASSERT_NEAR(lon * 100, std::round(lon * 100), 0.05f) << i << " " << lon;
            ASSERT_GT(p.BodyLatitude[i], -20.0f) << i;
            ASSERT_LT(p.BodyLatitude[i], 20.0f) << i;
            // Counted so that the check at the end can show that southern latitudes really
            // occurred. Otherwise a version that never stored a negative value would pass.
            if (p.BodyLatitude[i] < 0) ++south;
        }
        EXPECT_EQ(p.BodyLatitude[kSun], 0.0f);
        EXPECT_EQ(p.BodyLatitude[kNode], 0.0f);
        EXPECT_EQ(p.RetroMark[kMoon], 0);
        EXPECT_EQ(p.RetroMark[kNode], 0);
        EXPECT_EQ(p.RetroMark[kSun], ' ');
        for (int planet = kMars; planet <= kPluto; ++planet) {
            // A planet outside the Earth's orbit is retrograde around opposition and direct around
            // conjunction. Between 30 and 175 degrees the motion can turn, so no mark is demanded
            // there.
            const float elongation =
                angular_distance(p.BodyLongitude[planet], p.BodyLongitude[kSun]);
            if (elongation > 175) {
                EXPECT_EQ(p.RetroMark[planet], 'r') << planet << " at opposition";
            }
            if (elongation < 30) {
                EXPECT_EQ(p.RetroMark[planet], ' ') << planet << " near conjunction";
            }
        }
    }
    EXPECT_GT(south, 1000);
}

TEST(Positions, SunAndMoonOnlyLeaveThePlanetsAndCusps) {
    compute_positions(moment(1, 1, 2000, 12), 12, 10);
    // Marker values that a real computation would hardly produce, different for each body, written
    // after a full run so that a later overwrite shows up.
    for (int i = 3; i <= 10; ++i) ActivePositions.BodyLongitude[i] = 100.0f + i;
    for (int h = 1; h <= 12; ++h) ActivePositions.Cusp[h] = 7.0f * h;
    const float node_before = ActivePositions.BodyLongitude[kNode];
    // A date five months on, so the Moon's node has certainly moved, while the count of 2 must
    // keep the planets and cusps untouched.
    compute_positions(moment(6, 1, 2000, 12), 12, 2);
    for (int i = 3; i <= 10; ++i) EXPECT_EQ(ActivePositions.BodyLongitude[i], 100.0f + i) << i;
    for (int h = 1; h <= 12; ++h) EXPECT_EQ(ActivePositions.Cusp[h], 7.0f * h) << h;
    EXPECT_NE(ActivePositions.BodyLongitude[kNode], node_before);  // the node moved with the Moon
    // The moment's sidereal time and obliquity are set too.
    const SiderealTime st = compute_sidereal_time(6, 1, 2000, 12, 0);
    EXPECT_EQ(SiderealTimeHours, st.sidereal_hours);
}

TEST(Positions, MoonAndNodeFor1750UseTheTrueJulianDay) {
    // With a Julian day one day off, the Moon would be some 13 degrees away.
    PersonRecord r = moment(6, 15, 1750, 0);
    compute_positions(r, 0, 2);
    const float moon_1750 = ActivePositions.BodyLongitude[kMoon];
    const double jd = julian_day(6, 15, 1750);
    // T is narrowed to float because the comparison below is exact; a double passed through other
    // roundings could change the last digit.
    const float T = static_cast<float>((jd - 2415020.0) / 36525.0);
    EXPECT_EQ(moon_1750, moon_position(T).longitude);
    const float T_wrong = static_cast<float>((jd - 1 - 2415020.0) / 36525.0);
    // The Moon covers at least some 11.8 degrees a day, so a one-day error exceeds 10 degrees
    // wherever it is in its orbit.
    EXPECT_GT(angular_distance(moon_1750, moon_position(T_wrong).longitude), 10.0f);
}

}  // namespace
