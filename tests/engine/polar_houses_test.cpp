// Placidus cusps and the Ascendant near and beyond the polar circles, held
// against a brute-force solution of the semi-arc condition on the same
// sidereal time and obliquity.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/transforms.h"
#include "persons/record.h"

namespace {

// The brute-force side works in double with its own conversion instead of the engine's float
// helpers, so an error in those helpers cannot cancel out of the comparison.
constexpr double kRad = 3.141592653589793 / 180.0;
const float kFractions[4] = {0.33333334f, 0.6666667f, -0.6666667f, -0.33333334f};
// Runs parallel to kFractions: entry k is the cusp number for fraction k. Reordering one array
// means reordering the other.
const int kCuspOf[4] = {11, 12, 8, 9};

// The hour is universal time and the record's time zone stays blank; the tests also hand the same
// hour to compute_houses as a separate argument.
PersonRecord chart_at(int year, int month, int day, float ut, float latitude, float longitude) {
    PersonRecord r = BlankRecord;
    r.Latitude = latitude;
    r.Longitude = longitude;
    r.Month = static_cast<std::int16_t>(month);
    r.Day = static_cast<std::int16_t>(day);
    r.Year = static_cast<std::int16_t>(year);
    r.Hour = ut;
    return r;
}

struct Frame {
    double ramc, obliquity, latitude;
};

// Obliquity is shared state belonging to the chart computed last. The callers run compute_houses
// on the same record just before, which keeps the sidereal time, obliquity and cusps on one
// moment.
Frame frame_of(const PersonRecord& r) {
    const SiderealTime st = compute_sidereal_time(r.Month, r.Day, r.Year, r.Hour, r.Longitude);
    return {st.ramc, Obliquity, r.Latitude};
}

// Meridian distance minus |p| times the diurnal semi-arc, from first
// principles; `real` is false where the point never rises or never sets.
double condition(double longitude, double p, const Frame& f, bool& real) {
    const double l = longitude * kRad, e = f.obliquity * kRad;
    const double alpha = std::atan2(std::sin(l) * std::cos(e), std::cos(l)) / kRad;
    const double delta = std::asin(std::sin(e) * std::sin(l));
    const double c = -std::tan(f.latitude * kRad) * std::tan(delta);
    // c is the cosine of the semi-arc. At latitude 70 and declination 23.44 it is about -1.19, so
    // the point never sets and has no semi-arc.
    real = std::fabs(c) <= 1;
    // Clamping keeps acos from returning NaN, so the scan can pass over circumpolar stretches.
    // There the semi-arc reads as 0 or 180, and the caller must consult real before believing a
    // root.
    const double semi_arc = std::acos(std::fmax(-1.0, std::fmin(1.0, c))) / kRad;
    // Signed distance from the meridian in [-180, 180], positive to the east. Negative fractions
    // flip the sign below, so they measure westward.
    const double east = std::remainder(alpha - f.ramc, 360.0);
    return (p > 0 ? east : -east) - std::fabs(p) * semi_arc;
}

// Every longitude where the condition changes sign with a real semi-arc,
// found on a 0.05-degree grid and refined by bisection.
std::vector<double> brute_force_cusps(double p, const Frame& f) {
    std::vector<double> roots;
    bool real = false;
    double previous = condition(0, p, f, real);
    for (int k = 1; k <= 7200; ++k) {
        const double x = k * 0.05;
        const double g = condition(x, p, f, real);
        // East jumps by 360 degrees at the lower meridian, which changes the sign without passing
        // through zero. A true crossing moves far less than 90 degrees in one grid step, so the
        // second test drops the jump.
        if ((previous < 0) != (g < 0) && std::fabs(previous - g) < 90) {
            double lo = x - 0.05, hi = x, g_lo = previous;
            // Fifty halvings take the 0.05-degree cell below the resolution of a double. The low
            // end keeps the sign it started with, so the crossing stays between lo and hi.
            for (int i = 0; i < 50; ++i) {
                const double mid = 0.5 * (lo + hi);
                const double gm = condition(mid, p, f, real);
                if ((gm < 0) == (g_lo < 0)) {
                    lo = mid;
                    g_lo = gm;
                } else {
                    hi = mid;
                }
            }
            // Called for real alone. The last midpoint tested may lie just across the edge of a
            // circumpolar stretch, so the flag is set again at the point that is stored.
            condition(0.5 * (lo + hi), p, f, real);
            if (real) roots.push_back(std::fmod(0.5 * (lo + hi), 360.0));
        }
        previous = g;
    }
    return roots;
}

// Distance going forward with the signs, in [0, 360). From 350 to 20 the difference is -330, its
// floor in turns is -1, and the result is 30.
double offset(double from, double to) {
    return to - from - 360.0 * std::floor((to - from) / 360.0);
}

// Cusps 11 and 12 between the Midheaven and the Ascendant, 8 and 9 between
// the Descendant and the Midheaven, going with the signs.
bool in_quadrant(double cusp, float fraction, const float* cusps) {
    const double start = fraction > 0 ? cusps[10] : cusps[7];
    const double end = fraction > 0 ? cusps[1] : cusps[10];
    double at = offset(start, cusp);
    // A cusp a hair before the start comes out near a full turn: 359.995 becomes -0.005 and passes
    // the tolerance below instead of being taken for the far side of the circle.
    if (at > 359.99) at -= 360;
    return at >= -0.01 && at <= offset(start, end) + 0.01;
}

// Shortest way round, so 359.99 and 0.01 are 0.02 apart. It also accepts values past 360, which
// the opposite cusps rely on when 180 is added to a root.
double circle_gap(double a, double b) {
    const double d = std::fabs(std::remainder(a - b, 360.0));
    return d;
}

TEST(PolarHouses, MeasuredChartsAgainstBruteForce) {
    struct Case {
        int year, month, day;
        float ut, latitude, longitude;
        bool has_solution;
    };
    const std::vector<Case> cases = {
        // The secant settled on cusp 11's root for cusp 9 and called it converged.
        {1929, 8, 8, 14.5f, 66.0f, dmm_to_decimal(19.43f), true},
        // The secant gave up on cusp 11 where a solution exists.
        {2085, 11, 7, dmm_to_decimal(2.58f), dmm_to_decimal(65.21f), dmm_to_decimal(77.57f), true},
        // Part of the ecliptic is circumpolar: no Placidus solution.
        {2001, 3, 10, 3.0f, 70.0f, -25.0f, false},
        // At the poles the horizon is the equator: no semi-arc is real.
        {2001, 3, 10, 3.0f, 90.0f, -25.0f, false},
        {1987, 6, 1, 15.0f, -90.0f, 40.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " latitude "
                                        << c.latitude);
        const PersonRecord r = chart_at(c.year, c.month, c.day, c.ut, c.latitude, c.longitude);
        const bool converged = compute_houses(r, c.ut);
        EXPECT_EQ(converged, c.has_solution);
        const Frame f = frame_of(r);
        const float* cusp = ActivePositions.Cusp;
        for (int h = 1; h <= 12; ++h) {
            EXPECT_TRUE(std::isfinite(cusp[h])) << h;
            EXPECT_GE(cusp[h], 0.0f) << h;
            EXPECT_LT(cusp[h], 360.0f) << h;
        }
        // Without a solution the cusps must still be finite and in range, as checked above, but
        // there is no root to hold them against.
        if (!c.has_solution) continue;
        for (int k = 0; k < 4; ++k) {
            const std::vector<double> roots = brute_force_cusps(kFractions[k], f);
            // ASSERT is needed because roots[0] is read next. A single root also leaves no doubt
            // about which one the engine should have found.
            ASSERT_EQ(roots.size(), 1u) << "cusp " << kCuspOf[k];
            EXPECT_LT(circle_gap(cusp[kCuspOf[k]], roots[0]), 0.01) << "cusp " << kCuspOf[k];
            const int opposite = kCuspOf[k] == 11 ? 5 : kCuspOf[k] == 12 ? 6 : kCuspOf[k] - 6;
            EXPECT_LT(circle_gap(cusp[opposite], roots[0] + 180), 0.01) << "cusp " << opposite;
        }
    }
}

TEST(PolarHouses, CuspsReportedConvergedSolveTheirHouseFrom60To89Degrees) {
    int converged_charts = 0, unsolved_charts = 0;
    for (int i = 0; i < 60; ++i) {
        // The hemispheres alternate while the latitude climbs: chart 0 is at 60 north and chart 59
        // at 89 south.
        const float latitude = (i % 2 ? -1.0f : 1.0f) * (60.0f + 29.0f * static_cast<float>(i) / 59);
        const PersonRecord r = chart_at(1900 + (i * 37) % 200, 1 + i % 12, 1 + (i * 11) % 28,
                                        static_cast<float>((i * 5) % 24) + 0.5f, latitude,
                                        static_cast<float>((i * 73) % 360 - 180));
        SCOPED_TRACE(testing::Message() << "chart " << i << " latitude " << latitude);
        const bool converged = compute_houses(r, r.Hour);
        const Frame f = frame_of(r);
        const float* cusp = ActivePositions.Cusp;
        bool every_house_solvable = true;
        for (int k = 0; k < 4; ++k) {
            // Beyond the polar circles the condition can also be met outside the cusp's own
            // quadrant. Such roots are left out, so a cusp that landed on one of them does not
            // count as solved.
            std::vector<double> inside;
            for (double root : brute_force_cusps(kFractions[k], f))
                if (in_quadrant(root, kFractions[k], cusp)) inside.push_back(root);
            // Recorded before the skip below, because the final comparison needs the brute-force
            // verdict for charts the engine gave up on too.
            if (inside.empty()) every_house_solvable = false;
            if (!converged) continue;
            const float at = cusp[kCuspOf[k]];
            EXPECT_TRUE(in_quadrant(at, kFractions[k], cusp)) << "cusp " << kCuspOf[k] << " " << at;
            bool near_a_root = false;
            // More than one root may lie in the quadrant, and agreeing with any of them is enough.
            for (double root : inside) near_a_root = near_a_root || circle_gap(at, root) < 0.01;
            EXPECT_TRUE(near_a_root) << "cusp " << kCuspOf[k] << " " << at;
        }
        // Not converged exactly when some house has no solution.
        EXPECT_EQ(converged, every_house_solvable);
        (converged ? converged_charts : unsolved_charts)++;
    }
    // The sample must hold both kinds, or it proves nothing about one of them.
    EXPECT_GT(converged_charts, 10);
    // Without unsolved charts, an engine that always reported convergence could pass the
    // comparison in the loop.
    EXPECT_GT(unsolved_charts, 10);
}

// The Ascendant is turned back into a direction in the sky: altitude near zero puts it on the
// horizon, and azimuth between 0 and 180 puts it on the eastern half. A point 180 degrees away
// would pass the first check and fail the second.
TEST(PolarHouses, TheAscendantRisesInTheEast) {
    struct Case {
        int year, month, day;
        float ut, latitude, longitude;
    };
    const std::vector<Case> cases = {
        {2001, 3, 10, 3.0f, 70.0f, -25.0f},  // the formula gave 239.29, which sets
        {1950, 6, 21, 10.0f, 72.5f, 0},      {1987, 12, 3, 20.0f, 75.0f, -40.0f},
        {2024, 9, 1, 5.0f, 80.0f, 100.0f},   {1975, 2, 14, 16.0f, -78.0f, -160.0f},
        {2010, 7, 7, 1.0f, 51.48f, 0},       {2000, 1, 1, 12.0f, 0, 0},
    };
    // Besides the cases, every hour of two days at 70 and 80 degrees north and south.
    std::vector<Case> all = cases;
    // Four latitudes of 48 hours add 192 charts. The integer division picks the day: hours 0 to 23
    // give 10 March, and hour 30 gives month 3 + 1 * 3 = 6 at 6h, so 10 June.
    for (float latitude : {70.0f, -70.0f, 80.0f, -80.0f})
        for (int hour = 0; hour < 48; ++hour)
            all.push_back({2001, 3 + hour / 24 * 3, 10, static_cast<float>(hour % 24), latitude, 0});
    for (const Case& c : all) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.ut
                                        << "h latitude " << c.latitude);
        compute_houses(chart_at(c.year, c.month, c.day, c.ut, c.latitude, c.longitude), c.ut);
        const float asc = ActivePositions.Cusp[1];
        const HorizontalPosition h = horizontal_coordinates(
            right_ascension_hours(asc, 0, Obliquity), declination(asc, 0, Obliquity), c.latitude);
        EXPECT_GT(h.azimuth, 0.0f) << asc;
        EXPECT_LT(h.azimuth, 180.0f) << asc;
        EXPECT_NEAR(h.altitude, 0.0f, 0.05f) << asc;
        EXPECT_NEAR(angular_distance(ActivePositions.Cusp[7], asc), 180.0f, 0.001f);
    }
    // The loop left another chart in ActivePositions, so the first case is computed again. Its
    // Ascendant is 239.29 turned by half a circle, 59.29.
    compute_houses(chart_at(2001, 3, 10, 3.0f, 70.0f, -25.0f), 3.0f);
    EXPECT_NEAR(ActivePositions.Cusp[1], 59.29f, 0.001f);
}

// sound_placidus_cusp may replace the secant's answer where that is wrong; here it must pass it
// through with the same bits and leave bracketed false.
TEST(PolarHouses, WhereTheSecantIsRightEveryDigitStays) {
    // The worked examples at RAMC 0, obliquity 23.44, then charts up to 60 degrees.
    for (float latitude : {0.0f, 51.48f}) {
        // Must come before the cusps below, because sound_placidus_cusp takes the Midheaven and
        // Ascendant that this call stores as its last two arguments.
        compute_angles(0, degrees_to_radians(-23.44f), degrees_to_radians(latitude));
        const float q = -tan_degrees(latitude) * tan_degrees(23.44f);
        for (float p : kFractions) {
            const PlacidusCusp raw = placidus_cusp(p, q, 0, 23.44f);
            const PlacidusCusp sound = sound_placidus_cusp(p, q, 0, 23.44f, ActivePositions.Cusp[10],
                                                           ActivePositions.Cusp[1]);
            EXPECT_FALSE(sound.bracketed) << latitude << " " << p;
            EXPECT_EQ(sound.longitude, raw.longitude) << latitude << " " << p;
        }
    }
    for (int i = 0; i < 120; ++i) {
        const float latitude = -60.0f + static_cast<float>(i);
        const PersonRecord r = chart_at(1800 + (i * 41) % 300, 1 + i % 12, 1 + (i * 7) % 28,
                                        static_cast<float>((i * 13) % 24), latitude,
                                        static_cast<float>((i * 97) % 360 - 180));
        // The comparison below expects the secant's own values in the chart, which has a meaning
        // only when the houses converged, so the test stops here otherwise.
        ASSERT_TRUE(compute_houses(r, r.Hour)) << latitude;
        const Frame f = frame_of(r);
        // The secant is run again on the chart's own sidereal time and obliquity. Bits are
        // compared below, so another precision or order of operations here could make equal cusps
        // look different.
        const float q = -tan_degrees(latitude) * tan_degrees(static_cast<float>(f.obliquity));
        for (int k = 0; k < 4; ++k) {
            const PlacidusCusp raw = placidus_cusp(kFractions[k], q, static_cast<float>(f.ramc),
                                                   static_cast<float>(f.obliquity));
            EXPECT_EQ(ActivePositions.Cusp[kCuspOf[k]], raw.longitude)
                << "latitude " << latitude << " cusp " << kCuspOf[k];
        }
    }
}

}  // namespace
