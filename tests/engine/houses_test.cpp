// Placidus houses, Midheaven and Ascendant, and the house of a body.
#include "engine/houses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/position_set.h"
#include "persons/record.h"

namespace {

// Share of the semi-arc that fixes a cusp, passed to placidus_cusp with a sign. +1/3 gives cusp 11
// and +2/3 cusp 12, both east of the meridian; -2/3 gives cusp 8 and -1/3 cusp 9, west of it.
constexpr float kThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;

// The cosine of the semi-arc of the ecliptic's northernmost point. At 51.48 degrees it is about
// -0.545, a real angle; at 67 degrees it is about -1.02, outside the range of a cosine, so part of
// the ecliptic never sets there and the iteration can fail.
float q_for(float latitude, float obliquity) {
    return -tan_degrees(latitude) * tan_degrees(obliquity);
}

struct PlacidusCase {
    float latitude;
    float fraction;
    float longitude;  // < 0: not given
    // Both bounds are inclusive. A wide pair such as 2 to 11 pins little more than termination,
    // while 6 to 7 also holds the speed of convergence.
    int min_steps, max_steps;
    bool converged;
};

TEST(Placidus, WorkedExamplesAtRamcZero) {
    const std::vector<PlacidusCase> cases = {
        // Equator: every semi-arc is 90 degrees.
        {0, kThird, 32.18f, 1, 3, true},
        {0, kTwoThirds, 62.09f, 1, 3, true},
        // Greenwich latitude.
        {51.48f, kThird, 38.65f, 6, 7, true},
        {51.48f, kTwoThirds, 82.42f, 2, 11, true},
        {51.48f, -kTwoThirds, 312.62f, 2, 11, true},
        {51.48f, -kThird, 332.55f, 2, 11, true},
        // Beyond the polar circle cusp 11 fails its test within 11 steps.
        {67, kThird, -1, 11, 11, false},
        {67, kTwoThirds, -1, 1, 11, true},
        {67, -kTwoThirds, -1, 1, 11, true},
        {67, -kThird, -1, 1, 11, true},
    };
    for (const PlacidusCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "latitude " << c.latitude << " fraction " << c.fraction);
        const PlacidusCusp cusp = placidus_cusp(c.fraction, q_for(c.latitude, 23.44f), 0, 23.44f);
        if (c.longitude >= 0) {
            // The expected longitudes are given to two decimals, so half a hundredth is their own
            // rounding and the remaining 0.001 allows for float arithmetic.
            EXPECT_NEAR(cusp.longitude, c.longitude, 0.006f);
        }
        EXPECT_GE(cusp.steps, c.min_steps);
        EXPECT_LE(cusp.steps, c.max_steps);
        EXPECT_EQ(cusp.converged, c.converged);
        // These last checks also apply to the case that does not converge: a failed cusp must
        // still be a usable longitude in [0, 360).
        EXPECT_TRUE(std::isfinite(cusp.longitude));
        EXPECT_GE(cusp.longitude, 0.0f);
        EXPECT_LT(cusp.longitude, 360.0f);
    }
}

TEST(Placidus, FlatSecantStopsWithTheLastEstimate) {
    // q = 1, RAMC = 90, fraction 1: f(1e-9) = sin 90 - cos 0 = 0 and
    // f(180) = sin 270 - cos 180 = 0, so the first secant step is 0 / 0.
    const PlacidusCusp cusp = placidus_cusp(1.0f, 1.0f, 90.0f, 23.44f);
    EXPECT_FALSE(cusp.converged);
    // Zero steps shows that the division was given up before an estimate was replaced, which is
    // why the longitude can still be finite.
    EXPECT_EQ(cusp.steps, 0);
    EXPECT_TRUE(std::isfinite(cusp.longitude));
}

TEST(HouseAngles, MidheavenAndAscendant) {
    struct Case {
        float latitude;
        float midheaven, ascendant;
    };
    // With RAMC 0 the Midheaven is at 0 degrees for both latitudes, and the equator puts the
    // Ascendant a quarter circle on. Both angles stay under 180, so adding 180 for cusps 4 and 7
    // needs no wrapping.
    for (const Case& c : std::vector<Case>{{0, 0, 90}, {51.48f, 0, 116.55f}}) {
        // The arguments are radians, with the obliquity negated. The results are not returned but
        // left in the shared ActivePositions, which the next call overwrites.
        compute_angles(0, degrees_to_radians(-23.44f), degrees_to_radians(c.latitude));
        EXPECT_NEAR(ActivePositions.Cusp[10], c.midheaven, 0.001f) << c.latitude;
        EXPECT_NEAR(ActivePositions.Cusp[1], c.ascendant, 0.001f) << c.latitude;
        EXPECT_NEAR(ActivePositions.Cusp[4], c.midheaven + 180, 0.001f) << c.latitude;
        EXPECT_NEAR(ActivePositions.Cusp[7], c.ascendant + 180, 0.001f) << c.latitude;
    }
}

// Longitude counts positive towards the west, so 74 is New York and -151.2 is Sydney. Fields not
// set here keep their BlankRecord values, the time zone among them.
PersonRecord place(float latitude, float longitude, int month, int day, int year, float hour) {
    PersonRecord r = BlankRecord;
    r.Latitude = latitude;
    r.Longitude = longitude;
    r.Month = static_cast<std::int16_t>(month);
    r.Day = static_cast<std::int16_t>(day);
    r.Year = static_cast<std::int16_t>(year);
    r.Hour = hour;
    return r;
}

TEST(Houses, OppositeCuspsAndConvergenceOverPlaces) {
    struct Case {
        float latitude, longitude;
        int converged;  // 1 yes, 0 no, -1 either (only the cusps' soundness is checked)
    };
    const std::vector<Case> cases = {
        {51.48f, 0, 1},     {-33.5f, -151.2f, 1}, {40.7f, 74.0f, 1},
        {0, 0, 1},          {66.0f, -25.0f, -1},  {67.0f, 0, 0},
        {-75.0f, 60.0f, 0}, {89.0f, 0, -1},       {-90.0f, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "latitude " << c.latitude);
        const PersonRecord r = place(c.latitude, c.longitude, 1, 1, 2000, 12);
        const bool converged = compute_houses(r, 12);
        // The outcome is reported twice, as the return value and in the shared houses_converged
        // flag, and the two must agree after a failure as well as after a success.
        EXPECT_EQ(converged, houses_converged);
        if (c.converged >= 0) {
            EXPECT_EQ(converged, c.converged == 1);
        }
        const float* cusp = ActivePositions.Cusp;
        for (int h = 1; h <= 12; ++h) {
            EXPECT_TRUE(std::isfinite(cusp[h])) << h;
            EXPECT_GE(cusp[h], 0.0f) << h;
            EXPECT_LT(cusp[h], 360.0f) << h;
        }
        // These six cusps and their opposites make up all twelve: 10 pairs with 4, 11 with 5, 12
        // with 6, and 1 to 3 with 7 to 9.
        for (int h : {1, 2, 3, 10, 11, 12}) {
            const int opposite = h > 6 ? h - 6 : h + 6;
            EXPECT_NEAR(angular_distance(cusp[h], cusp[opposite]), 180.0f, 0.001f) << h;
        }
        // Exact equality is intended: compute_houses must leave behind the very value that
        // compute_sidereal_time gives for the same date, hour and longitude.
        EXPECT_EQ(SiderealTimeHours,
                  compute_sidereal_time(1, 1, 2000, 12, c.longitude).sidereal_hours);
    }
}

TEST(Houses, AFailedLatitudeIsForgottenByTheNextComputation) {
    // The failing latitude has to come first. It leaves houses_converged false, so the second call
    // passes only if it sets the flag afresh.
    compute_houses(place(67, 0, 1, 1, 2000, 12), 12);
    EXPECT_FALSE(houses_converged);
    EXPECT_TRUE(compute_houses(place(51.48f, 0, 1, 1, 2000, 12), 12));
    EXPECT_TRUE(houses_converged);
}

TEST(Houses, HousePositions) {
    // Cusps are numbered from 1, so element 0 is filler. House 12 runs from 340 across zero to 10,
    // which is why both 355 and 5 belong to it.
    float cusp[13] = {0, 10, 40, 70, 100, 130, 160, 190, 220, 250, 280, 310, 340};
    struct Case {
        float longitude;
        int house;
    };
    const std::vector<Case> cases = {
        {15, 1},  {39.99f, 1}, {45, 2}, {355, 12},
        {5, 12},  {200, 7},    {10, 0},  // exactly on the Ascendant: no open interval holds it
        {100, 0},                        // exactly on cusp 4
    };
    float longitudes[9] = {};
    // house_positions writes nothing for a body standing on a cusp, so the zeros expected below
    // come from this initialiser. A caller that reuses an array must clear it first.
    int result[9] = {};
    // Bodies are numbered from 1 as well, hence the shift by one here and the nine elements for
    // eight cases.
    for (std::size_t i = 0; i < cases.size(); ++i) longitudes[i + 1] = cases[i].longitude;
    house_positions(longitudes, cusp, result, static_cast<int>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(result[i + 1], cases[i].house) << cases[i].longitude;

    // Across 0 degrees, with the Ascendant late in the circle.
    float wrapped[13] = {0, 350, 20, 50, 80, 110, 140, 170, 200, 230, 260, 290, 320};
    // House 1 spans 350 to 20. Measured forward from 350 the two bodies lie 5 and 15 degrees in,
    // both inside its width of 30, though one longitude is larger than the cusp and the other
    // smaller.
    float lon[3] = {0, 355, 5};
    int houses[3] = {};
    house_positions(lon, wrapped, houses, 2);
    EXPECT_EQ(houses[1], 1);
    EXPECT_EQ(houses[2], 1);
    // An entry on a cusp keeps what it had.
    int kept[2] = {0, 99};
    float on_cusp[2] = {0, 350};
    house_positions(on_cusp, wrapped, kept, 1);
    EXPECT_EQ(kept[1], 99);
}

TEST(Houses, ABodyExactlyOnAComputedCuspHasNoHouse) {
    // Computed cusps are not whole numbers: the end of a house, formed as
    // its start plus its width, can round past the next cusp's own offset
    // and would take in a body standing exactly on that cusp.
    int bodies = 0, housed = 0;
    // The multipliers scatter dates, hours and longitudes without random numbers, so a failure can
    // be repeated. Latitudes stay between -60 and 59, outside the polar regions.
    for (int i = 0; i < 200; ++i) {
        const float latitude = -60.0f + static_cast<float>(i % 120);
        const float longitude = static_cast<float>((i * 37) % 360 - 180);
        const PersonRecord r = place(latitude, longitude, 1 + i % 12, 1 + i % 28, 1950 + i % 80,
                                     static_cast<float>((i * 7) % 24) + 0.25f);
        compute_houses(r, r.Hour);
        // The bodies are bit-for-bit copies of the cusps. A value rounded on the way would no
        // longer stand on the cusp and would test nothing.
        float on_cusps[13] = {};
        for (int h = 1; h <= 12; ++h) on_cusps[h] = ActivePositions.Cusp[h];
        int result[13] = {};
        house_positions(on_cusps, ActivePositions.Cusp, result, 12);
        for (int h = 1; h <= 12; ++h) {
            ++bodies;
            if (result[h] != 0) {
                ++housed;
                ADD_FAILURE() << "latitude " << latitude << " cusp " << h << " at "
                              << ActivePositions.Cusp[h] << " put in house " << result[h];
            }
        }
        // Just past each cusp the body is inside the house that starts there.
        for (int h = 1; h <= 12; ++h) on_cusps[h] = ActivePositions.Cusp[h] + 0.01f;
        int after[13] = {};
        house_positions(on_cusps, ActivePositions.Cusp, after, 12);
        for (int h = 1; h <= 12; ++h) {
            const int next = h == 12 ? 1 : h + 1;
            // The body stands 0.01 degrees past its cusp, so a house narrower than that would
            // already have let it out. Asking for 0.02 leaves room for rounding.
            if (angular_distance(ActivePositions.Cusp[next], ActivePositions.Cusp[h]) > 0.02f) {
                EXPECT_EQ(after[h], h) << "latitude " << latitude << " cusp " << h;
            }
        }
    }
    EXPECT_EQ(housed, 0) << "of " << bodies;
}

}  // namespace
