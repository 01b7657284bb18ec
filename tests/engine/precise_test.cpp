// The precise engine against the Swiss Ephemeris's own figures, and the
// classic engine untouched beside it.
#include "engine/precise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/angles.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "persons/record.h"

#ifdef KELVORAN_HAVE_SWE
#include <swephexp.h>
#endif

namespace {

// Each test selects an engine through the global position_engine, runs compute_positions or one of
// its companions, and reads the results back from the globals ActivePositions, SiderealTimeHours
// and Obliquity. With KELVORAN_HAVE_SWE defined, the library is called directly for the same
// moment and its figures serve as the reference. The fixture puts the set and the classic engine
// back after each test, so the order of tests does not matter to them. The first and last tests
// also build without the library; the last skips the precise engine when it is unavailable.
class EngineChoice : public testing::Test {
protected:
    void SetUp() override { saved_ = ActivePositions; }
    void TearDown() override {
        // Classic is set outright, not restored from a saved value: the first test expects it as
        // the default even when a precise test ran before it.
        position_engine = PositionEngine::kClassic;
        ActivePositions = saved_;
    }
    PositionSet saved_{};
};

// Fields not set here keep BlankRecord's values. The hour goes into the record, yet callers pass
// it again, because compute_positions takes its own hour argument. The date fields are 16 bits
// wide, so a year must stay at or below 32767; the 30000 used below fits.
PersonRecord greenwich(int year, int month, int day, float hour) {
    PersonRecord r = BlankRecord;
    r.Latitude = 51.48f;
    r.Longitude = 0.0f;
    r.Month = static_cast<std::int16_t>(month);
    r.Day = static_cast<std::int16_t>(day);
    r.Year = static_cast<std::int16_t>(year);
    r.Hour = hour;
    return r;
}

TEST_F(EngineChoice, ClassicStaysTheDefaultAndKeepsItsDigits) {
    EXPECT_EQ(position_engine, PositionEngine::kClassic);
    compute_positions(greenwich(2000, 1, 1, 12), 12, 10);
    // The float comparison allows 4 units in the last place, about 0.0001 degree at 280, so a
    // change of one hundredth in the classic figures fails.
    EXPECT_FLOAT_EQ(ActivePositions.BodyLongitude[kSun], 280.38f);
    EXPECT_FLOAT_EQ(ActivePositions.BodyLongitude[kSaturn], 40.28f);
    EXPECT_EQ(ActivePositions.RetroMark[kSaturn], 'r');
    // Holds in both builds: the engine names a source exactly when it is available.
    EXPECT_EQ(precise_engine_available(), !precise_engine_source().empty());
}

#ifdef KELVORAN_HAVE_SWE

// Indexed by the program's body number, giving the library's. Bodies count from 1, so slot 0 is a
// filler that the loop below skips. The node is compared with the true node, not the mean one.
constexpr int kLibraryBody[12] = {-1,        SE_SUN,     SE_MOON,   SE_MERCURY,
                                  SE_VENUS,  SE_MARS,    SE_JUPITER, SE_SATURN,
                                  SE_URANUS, SE_NEPTUNE, SE_PLUTO,  SE_TRUE_NODE};

TEST_F(EngineChoice, PreciseChartMatchesTheLibraryAtJ2000) {
    position_engine = PositionEngine::kPrecise;
    const PersonRecord r = greenwich(2000, 1, 1, 12);
    compute_positions(r, 12, 10);
    // Must follow compute_positions for the same record and hour. Without convergence the cusp
    // comparison below would mean nothing, so the test stops here.
    ASSERT_TRUE(compute_houses(r, 12));
    const double jd = 2451545.0;  // 2000-01-01 12h UT
    char error[AS_MAXCH];
    for (int s = 1; s <= 11; ++s) {
        double x[6];
        // SEFLG_SPEED is needed for x[3], the daily motion in longitude that decides the expected
        // mark. A negative return is an error and would leave nothing valid in x to compare.
        ASSERT_GE(swe_calc_ut(jd, kLibraryBody[s], SEFLG_SWIEPH | SEFLG_SPEED, x, error), 0) << s;
        // Floored to hundredths: never above the library's value, less than 0.01 below.
        const double dl = std::remainder(x[0] - ActivePositions.BodyLongitude[s], 360.0);
        // The bounds are lopsided on purpose. If the library gave 280.3689, the floored 280.36
        // leaves 0.0089 and passes, while a rounded 280.37 would leave -0.0011 and fail. The extra
        // 1e-4 absorbs float storage.
        EXPECT_GE(dl, -1e-4) << s;
        EXPECT_LT(dl, 0.01 + 1e-4) << s;
        // The Sun and the node are expected at latitude 0 exactly as the program stores them,
        // whatever small value the library reports.
        const double latitude = (s == kSun || s == kNode) ? 0.0 : x[1];
        EXPECT_NEAR(ActivePositions.BodyLatitude[s], latitude, 0.01 + 1e-4) << s;
        // Three marks are distinct: the Moon has a zero character, a retrograde body 'r', and a
        // direct one a space. The Sun gets the space without looking at its speed.
        const char mark = s == kMoon ? 0 : (s != kSun && x[3] < 0 ? 'r' : ' ');
        EXPECT_EQ(ActivePositions.RetroMark[s], mark) << s;
    }
    // The houses come from the program's solver fed with the library's
    // sidereal time and true obliquity; the library's own Placidus houses agree.
    double nutation[6];
    // For SE_ECL_NUT the first element is the true obliquity, with nutation included.
    swe_calc_ut(jd, SE_ECL_NUT, 0, nutation, error);
    EXPECT_NEAR(Obliquity, nutation[0], 1e-5);
    // swe_sidtime gives Greenwich sidereal time; the two can be compared directly because the
    // chart's longitude is 0.
    EXPECT_NEAR(SiderealTimeHours, swe_sidtime(jd), 1e-5);
    // The library numbers cusps from 1 as well, hence 13 places for 12 houses.
    double cusps[13], angles[10];
    swe_houses(jd, 51.48, 0.0, 'P', cusps, angles);
    for (int h = 1; h <= 12; ++h)
        EXPECT_LT(std::fabs(std::remainder(cusps[h] - ActivePositions.Cusp[h], 360.0)), 0.01) << h;
}

TEST_F(EngineChoice, PreciseRetrogradeMarksFollowTheRealMotion) {
    position_engine = PositionEngine::kPrecise;
    // Saturn turned direct on 2000-01-12; Mars was retrograde 2003-08-28
    // and Mercury on 2003-09-10.
    struct Case {
        int year, month, day;
        int body;
        char mark;
    };
    // The two Saturn dates lie on either side of its station on 12 January, so a mark that ignored
    // the change of direction would fail one of them.
    const Case cases[] = {
        {2000, 1, 5, kSaturn, 'r'},  {2000, 1, 20, kSaturn, ' '}, {2003, 8, 28, kMars, 'r'},
        {2003, 9, 10, kMercury, 'r'}, {2003, 8, 28, kSun, ' '},   {2003, 8, 28, kMoon, 0},
    };
    for (const Case& c : cases) {
        compute_positions(greenwich(c.year, c.month, c.day, 0), 0, 10);
        EXPECT_EQ(ActivePositions.RetroMark[c.body], c.mark)
            << c.year << "-" << c.month << "-" << c.day << " body " << c.body;
    }
}

TEST_F(EngineChoice, PreciseSunAndMoonOnlyLeaveThePlanets) {
    position_engine = PositionEngine::kPrecise;
    compute_positions(greenwich(2000, 1, 1, 12), 12, 10);
    const PositionSet full = ActivePositions;
    // The last argument is the highest body to compute: 2 stops after the Moon. Bodies 3 to 10
    // must still hold the first chart's values, bit for bit, although the date is ten years later.
    compute_positions(greenwich(2010, 6, 1, 0), 0, 2);
    for (int s = 3; s <= 10; ++s)
        EXPECT_EQ(ActivePositions.BodyLongitude[s], full.BodyLongitude[s]) << s;
    EXPECT_NE(ActivePositions.BodyLongitude[kSun], full.BodyLongitude[kSun]);
    // The node is body 11, beyond the limit of 2, yet it is recomputed on such a call.
    EXPECT_NE(ActivePositions.BodyLongitude[kNode], full.BodyLongitude[kNode]);
}

TEST_F(EngineChoice, BodiesTheLibraryCannotGiveKeepTheClassicValues) {
    position_engine = PositionEngine::kPrecise;
    compute_positions(greenwich(2000, 1, 1, 12), 12, 10);
    EXPECT_TRUE(precise_positions_complete);
    // Far beyond the range of the library's files and of its analytic theory.
    const PersonRecord far = greenwich(30000, 1, 1, 0);
    // The classic figures for the same moment are taken first, as the reference for what the
    // precise engine falls back to.
    position_engine = PositionEngine::kClassic;
    compute_positions(far, 0, 10);
    const PositionSet classic = ActivePositions;
    position_engine = PositionEngine::kPrecise;
    compute_positions(far, 0, 10);
    EXPECT_FALSE(precise_positions_complete);
    int kept = 0;
    for (int s = 1; s <= 11; ++s) {
        EXPECT_TRUE(std::isfinite(ActivePositions.BodyLongitude[s])) << s;
        // Adds 1 for each body whose longitude equals the classic one exactly. The test asks for
        // at least one and does not fix which.
        kept += ActivePositions.BodyLongitude[s] == classic.BodyLongitude[s];
    }
    EXPECT_GT(kept, 0);
}

TEST_F(EngineChoice, PositionsAloneStillGiveTheLibrarysSiderealTimeAndObliquity) {
    // Rising times and the Moon's transit read them after compute_positions alone.
    position_engine = PositionEngine::kPrecise;
    compute_positions(greenwich(1987, 7, 14, 18.5f), 18.5f, 2);
    // Julian days begin at noon: 2446991.0 is 12h on that date, and 18.5 - 12 gives the 6.5 hours
    // added.
    const double jd = 2446991.0 + 6.5 / 24.0;  // 1987-07-14 18h30 UT
    double nutation[6];
    char error[AS_MAXCH];
    swe_calc_ut(jd, SE_ECL_NUT, 0, nutation, error);
    EXPECT_NEAR(Obliquity, nutation[0], 1e-5);
    EXPECT_NEAR(SiderealTimeHours, swe_sidtime(jd), 1e-5);
}

#endif

// A chart in one call, with the precise engine's frame taken once, and the
// bodies alone for lists give the very bits of positions and houses computed
// one after the other, in both engines.
TEST_F(EngineChoice, OneCallChartsAndBodiesAloneGiveTheSameBits) {
    struct Case {
        int year, month, day;
        float hour, latitude, longitude;
    };
    // The places include both hemispheres, the equator and a latitude of 69.6, where Placidus
    // cusps can fail to exist. Convergence is therefore compared between the two routes, not
    // required.
    const Case cases[] = {
        {2000, 1, 1, 12.0f, 51.48f, 0.0f},      {1815, 6, 18, 11.5f, 50.68f, -4.4f},
        {2077, 11, 30, 23.9f, -33.9f, -151.2f}, {1952, 2, 6, 7.25f, 69.6f, -18.9f},
        {2024, 4, 8, 18.3f, 0.0f, 97.0f},       {1600, 3, 1, 0.0f, 41.9f, -12.5f}};
    for (const PositionEngine engine : {PositionEngine::kClassic, PositionEngine::kPrecise}) {
        if (engine == PositionEngine::kPrecise && !precise_engine_available()) continue;
        position_engine = engine;
        for (const Case& c : cases) {
            PersonRecord r = greenwich(c.year, c.month, c.day, c.hour);
            r.Latitude = c.latitude;
            r.Longitude = c.longitude;
            const std::string what =
                (engine == PositionEngine::kPrecise ? "precise " : "classic ") +
                std::to_string(c.year);
            // Clearing the set first keeps values of the previous case from passing as results of
            // this one.
            ActivePositions = PositionSet{};
            compute_positions(r, c.hour, 10);
            const bool converged = compute_houses(r, c.hour);
            const PositionSet two = ActivePositions;
            const float sidereal = SiderealTimeHours, obliquity = Obliquity;

            ActivePositions = PositionSet{};
            // Neither quantity can be -1, so a one-call chart that forgot to set them would be
            // caught.
            SiderealTimeHours = Obliquity = -1;
            EXPECT_EQ(compute_positions_and_houses(r, c.hour), converged) << what;
            for (int s = 1; s <= 11; ++s) {
                EXPECT_EQ(ActivePositions.BodyLongitude[s], two.BodyLongitude[s])
                    << what << " " << s;
                EXPECT_EQ(ActivePositions.RetroMark[s], two.RetroMark[s]) << what << " " << s;
            }
            for (int h = 1; h <= 12; ++h)
                EXPECT_EQ(ActivePositions.Cusp[h], two.Cusp[h]) << what << " " << h;
            EXPECT_EQ(SiderealTimeHours, sidereal) << what;
            EXPECT_EQ(Obliquity, obliquity) << what;

            ActivePositions = PositionSet{};
            compute_body_positions(r, c.hour, 10);
            for (int s = 1; s <= 11; ++s) {
                EXPECT_EQ(ActivePositions.BodyLongitude[s], two.BodyLongitude[s])
                    << what << " " << s;
                EXPECT_EQ(ActivePositions.BodyLatitude[s], two.BodyLatitude[s]) << what << " " << s;
                EXPECT_EQ(ActivePositions.RetroMark[s], two.RetroMark[s]) << what << " " << s;
            }
            // The set was cleared just before, so any cusp other than 0 would mean that the
            // bodies-only call had written houses.
            for (int h = 1; h <= 12; ++h)
                EXPECT_EQ(ActivePositions.Cusp[h], 0.0f) << what << " " << h;
        }
    }
}

}  // namespace
