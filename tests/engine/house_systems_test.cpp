// The house systems and the sidereal zodiacs against the Swiss Ephemeris on
// random charts, and their polar cases.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <vector>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/precise.h"
#include "engine/sidereal.h"
#include "persons/record.h"
#include "support/case_names.h"

#ifdef KELVORAN_HAVE_SWE
#include <swephexp.h>
#endif

namespace {

// Every test leaves the choices as the program starts with them.
class Choices : public testing::Test {
protected:
    void SetUp() override { saved_ = ActivePositions; }
    // The choices are globals and go back to fixed starting values, not to what SetUp found. The
    // test of the defaults relies on this when other tests have run before it. houses_converged is
    // reset too, since the polar cases leave it false.
    void TearDown() override {
        position_engine = PositionEngine::kClassic;
        house_system = HouseSystem::kPlacidus;
        chart_zodiac = Zodiac::kTropical;
        ActivePositions = saved_;
        houses_converged = true;
    }
    PositionSet saved_{};
};

// TimeZone stays zero, so Hour is universal time already and callers hand r.Hour to the engine as
// it is.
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

// Both the reading back of names and the comparison with the library run over this list, so a
// system added to the enum is tested only once it is added here too.
const HouseSystem kSystems[] = {HouseSystem::kPlacidus,      HouseSystem::kKoch,
                                HouseSystem::kRegiomontanus, HouseSystem::kCampanus,
                                HouseSystem::kEqual,         HouseSystem::kWholeSign,
                                HouseSystem::kPorphyry};

TEST_F(Choices, DefaultsArePlacidusAndTropicalWithTheAnglesOnTheirCusps) {
    EXPECT_EQ(house_system, HouseSystem::kPlacidus);
    EXPECT_EQ(chart_zodiac, Zodiac::kTropical);
    const PersonRecord r = chart_at(2000, 1, 1, 12, 51.48f, 0);
    compute_positions(r, 12, 10);
    compute_houses(r, 12);
    // The figures of the Greenwich chart the other engine tests use.
    EXPECT_FLOAT_EQ(ActivePositions.BodyLongitude[kSun], 280.38f);
    // Exact equality: under Placidus cusps 1 and 10 are the angles themselves, not values computed
    // a second time.
    EXPECT_EQ(ActivePositions.Ascendant, ActivePositions.Cusp[1]);
    EXPECT_EQ(ActivePositions.Midheaven, ActivePositions.Cusp[10]);
    EXPECT_EQ(ActivePositions.Ayanamsa, 0.0f);
}

TEST_F(Choices, NamesReadBackToTheirChoices) {
    for (HouseSystem system : kSystems) {
        // Starting from Placidus means that a reader which returns true without writing its result
        // is caught by each of the other systems.
        HouseSystem read = HouseSystem::kPlacidus;
        EXPECT_TRUE(house_system_from_name(house_system_option_name(system), read));
        EXPECT_EQ(read, system);
    }
    HouseSystem unused = HouseSystem::kPlacidus;
    // Only the option spelling is accepted; the capital letter is enough to refuse "Koch".
    EXPECT_FALSE(house_system_from_name("Koch", unused));
    EXPECT_FALSE(house_system_from_name("", unused));
    Zodiac zodiac = Zodiac::kTropical;
    EXPECT_TRUE(zodiac_from_name("fagan-bradley", zodiac));
    EXPECT_EQ(zodiac, Zodiac::kFaganBradley);
    // "sidereal" is refused because it does not say which of the sidereal zodiacs is meant.
    EXPECT_FALSE(zodiac_from_name("sidereal", zodiac));
}

// Beyond the polar circles Koch has no cusps, as Placidus has none there;
// the other systems are defined everywhere.
TEST_F(Choices, PolarLatitudesKochIsReportedTheOthersAreDrawn) {
    struct Case {
        HouseSystem system;
        float latitude;
        bool converged;
    };
    // The polar circles lie near 66.56 degrees, so Koch must succeed at 66 and fail at 67. The
    // negative latitudes check that the limit holds in the south too.
    const Case cases[] = {
        {HouseSystem::kKoch, 66.0f, true},          {HouseSystem::kKoch, 67.0f, false},
        {HouseSystem::kKoch, -70.0f, false},        {HouseSystem::kKoch, 89.0f, false},
        {HouseSystem::kRegiomontanus, 75.0f, true}, {HouseSystem::kCampanus, -80.0f, true},
        {HouseSystem::kEqual, 85.0f, true},         {HouseSystem::kWholeSign, 78.0f, true},
        {HouseSystem::kPorphyry, 72.0f, true},
    };
    for (const Case& c : cases) {
        // Hours spread over the day turn different degrees to the horizon, so the outcome is shown
        // to depend on the latitude and not on the moment.
        for (float ut : {0.0f, 5.5f, 11.0f, 17.25f}) {
            house_system = c.system;
            const PersonRecord r = chart_at(2001, 3, 10, ut, c.latitude, -25.0f);
            EXPECT_EQ(compute_houses(r, ut), c.converged)
                << house_system_option_name(c.system) << " at " << c.latitude << ", " << ut;
            EXPECT_EQ(houses_converged, c.converged);
            // A copy, because the computations below overwrite ActivePositions.
            const PositionSet kept = ActivePositions;
            for (int h = 1; h <= 12; ++h) {
                // Checked for the failing Koch rows as well: when there are no true cusps, the set
                // must still hold twelve usable longitudes from 0 up to but not including 360.
                EXPECT_TRUE(std::isfinite(kept.Cusp[h]));
                EXPECT_GE(kept.Cusp[h], 0.0f);
                EXPECT_LT(kept.Cusp[h], 360.0f);
            }
            // The angles are those of every system.
            house_system = HouseSystem::kPlacidus;
            // The result is ignored on purpose: Placidus may fail at these latitudes, and only its
            // cusps 1 and 10, which are the angles, are read.
            compute_houses(r, ut);
            EXPECT_EQ(kept.Ascendant, ActivePositions.Cusp[1]);
            EXPECT_EQ(kept.Midheaven, ActivePositions.Cusp[10]);
            if (c.system == HouseSystem::kKoch && !c.converged) {
                // What is shown then is each quadrant in three, and said to be so.
                house_system = HouseSystem::kPorphyry;
                compute_houses(r, ut);
                // The fallback is compared exactly, so Koch has to end in the same computation as
                // Porphyry, not in one merely close to it.
                for (int h = 1; h <= 12; ++h) EXPECT_EQ(kept.Cusp[h], ActivePositions.Cusp[h]);
            }
        }
    }
}

TEST_F(Choices, WholeSignCuspsAreExactMultiplesOfThirtyFromTheAscendantsSign) {
    for (Zodiac zodiac : {Zodiac::kTropical, Zodiac::kLahiri, Zodiac::kFaganBradley}) {
        for (float latitude : {-85.0f, -40.0f, 0.0f, 51.48f, 69.0f, 89.5f}) {
            // Seven hours, from 0.5 to 22.7, for each zodiac and latitude.
            for (float ut = 0.5f; ut < 24; ut += 3.7f) {
                chart_zodiac = zodiac;
                house_system = HouseSystem::kWholeSign;
                const PersonRecord r = chart_at(1977, 8, 19, ut, latitude, 10.0f);
                ASSERT_TRUE(compute_houses(r, ut));
                const PositionSet& p = ActivePositions;
                // The sign is taken from the Ascendant as stored, in the chosen zodiac. An
                // Ascendant of 215.4 gives 210 for the first cusp; the sixth is then 210 + 150 =
                // 360, which wraps to 0. Multiples of 30 this small are exact in float, so the
                // checks need no tolerance.
                const float first = 30.0f * std::floor(p.Ascendant / 30.0f);
                for (int h = 1; h <= 12; ++h) {
                    EXPECT_EQ(std::fmod(p.Cusp[h], 30.0f), 0.0f) << h;
                    EXPECT_EQ(p.Cusp[h], std::fmod(first + 30.0f * (h - 1), 360.0f)) << h;
                }
            }
        }
    }
}

#ifdef KELVORAN_HAVE_SWE

// 200 charts from 60S to 60N, 1800 to 2100, at any hour and longitude.
std::vector<PersonRecord> random_charts() {
    // The fixed seed repeats the same charts from run to run. Another compiler or standard library
    // may draw others, as neither the distributions nor the order in which arguments are evaluated
    // is fixed by the standard. The bounds must therefore hold for the whole range, not for one
    // set of charts.
    std::mt19937 random(32);
    // Days end at 28 so that each drawn date exists in its month.
    std::uniform_int_distribution<int> year(1800, 2100), month(1, 12), day(1, 28);
    std::uniform_real_distribution<float> hour(0, 24), latitude(-60, 60), longitude(-180, 180);
    std::vector<PersonRecord> charts;
    for (int i = 0; i < 200; ++i)
        charts.push_back(chart_at(year(random), month(random), day(random), hour(random),
                                  latitude(random), longitude(random)));
    return charts;
}

// The shorter way round the circle, from 0 to 180 degrees: 359.99 and 0.01 are 0.02 apart, not
// 359.98. Arguments may lie outside 0 to 360, which the callers use after subtracting an ayanamsa.
double gap(double a, double b) {
    return std::fabs(std::remainder(a - b, 360.0));
}

// The letters are the library's codes for its house systems.
char system_letter(HouseSystem system) {
    switch (system) {
        case HouseSystem::kPlacidus:
            return 'P';
        case HouseSystem::kKoch:
            return 'K';
        case HouseSystem::kRegiomontanus:
            return 'R';
        case HouseSystem::kCampanus:
            return 'C';
        case HouseSystem::kEqual:
            return 'E';
        case HouseSystem::kWholeSign:
            return 'W';
        case HouseSystem::kPorphyry:
            return 'O';
    }
    // Each of the seven systems has returned above; this only gives the function a value on its
    // last path.
    return 'P';
}

// Tropical would come out as Fagan-Bradley here, so callers must ask only for a sidereal zodiac,
// and each of them does.
int library_mode(Zodiac zodiac) {
    return zodiac == Zodiac::kLahiri ? SE_SIDM_LAHIRI : SE_SIDM_FAGAN_BRADLEY;
}

// The display floors to hundredths: a cusp may lie that much below the
// library's, and a float of some hundreds of degrees holds 2e-5 more.
constexpr double kShownTolerance = 0.01 + 2e-5;
// What the classic sidereal time and obliquity allow besides the flooring,
// with our mean ayanamsa against the library's true one (docs/accuracy.md).
constexpr double kClassicFrameBound = 0.025;

struct LibraryCase {
    HouseSystem system;
    Zodiac zodiac;
};
void PrintTo(const LibraryCase& c, std::ostream* os) {
    *os << house_system_option_name(c.system) << " " << zodiac_option_name(c.zodiac);
}

// Three zodiacs by seven systems make 21 cases, each run by both tests below.
std::vector<LibraryCase> library_cases() {
    std::vector<LibraryCase> cases;
    for (Zodiac zodiac : {Zodiac::kTropical, Zodiac::kLahiri, Zodiac::kFaganBradley})
        for (HouseSystem system : kSystems) cases.push_back({system, zodiac});
    return cases;
}

// The library keeps its sidereal mode between calls, so the mode is put back along with the
// engine's own choices. TearDown also runs after an ASSERT has cut a test short.
class LibraryHouses : public testing::TestWithParam<LibraryCase> {
protected:
    void TearDown() override {
        position_engine = PositionEngine::kClassic;
        house_system = HouseSystem::kPlacidus;
        chart_zodiac = Zodiac::kTropical;
        houses_converged = true;
        swe_set_sid_mode(SE_SIDM_FAGAN_BRADLEY, 0, 0);
    }
};

// The precise engine's cusps are the library's to the display's last digit.
TEST_P(LibraryHouses, PreciseCuspsAreTheLibrarysOnTwoHundredCharts) {
    const LibraryCase c = GetParam();
    position_engine = PositionEngine::kPrecise;
    house_system = c.system;
    chart_zodiac = c.zodiac;
    const bool sidereal = c.zodiac != Zodiac::kTropical;
    double worst = 0;
    for (const PersonRecord& r : random_charts()) {
        // The charts stay within 60 degrees of the equator, where Placidus and Koch have cusps, so
        // a failure here is an error and not a polar case.
        ASSERT_TRUE(compute_houses(r, r.Hour));
        const double jd = precise_julian_day(r, r.Hour);
        // SEFLG_SIDEREAL works with the mode set last, so the mode has to be set before the call.
        if (sidereal) swe_set_sid_mode(library_mode(c.zodiac), 0, 0);
        // The library counts cusps from 1 as well, hence 13 elements. In ascmc, element 0 is the
        // Ascendant and element 1 the Midheaven.
        double cusps[13] = {}, ascmc[10] = {};
        // The library counts longitude positive to the east and the record to the west, hence the
        // minus sign.
        swe_houses_ex(jd, sidereal ? SEFLG_SIDEREAL : 0, r.Latitude, -r.Longitude,
                      system_letter(c.system), cusps, ascmc);
        for (int h = 1; h <= 12; ++h) {
            const double d = gap(ActivePositions.Cusp[h], cusps[h]);
            worst = std::max(worst, d);
            EXPECT_LE(d, kShownTolerance)
                << r.Year << "-" << r.Month << "-" << r.Day << " " << r.Hour << " h, latitude "
                << r.Latitude << ": cusp " << h << " " << ActivePositions.Cusp[h] << " against "
                << cusps[h];
        }
        EXPECT_LE(gap(ActivePositions.Ascendant, ascmc[0]), kShownTolerance);
        EXPECT_LE(gap(ActivePositions.Midheaven, ascmc[1]), kShownTolerance);
    }
    // Writes the largest deviation into the test report, where it can be read even when the test
    // passes.
    RecordProperty("worst_cusp_degrees", std::to_string(worst));
}

// The classic engine's cusps are the library's for the classic sidereal time
// and obliquity; what those two differ by moves them further, within the
// bound docs/accuracy.md states.
TEST_P(LibraryHouses, ClassicCuspsAreTheLibrarysForTheClassicFrame) {
    const LibraryCase c = GetParam();
    double worst_moment = 0;
    // position_engine is not set here: the test needs the classic engine that the program starts
    // with and that each TearDown restores.
    house_system = c.system;
    chart_zodiac = c.zodiac;
    const bool sidereal = c.zodiac != Zodiac::kTropical;
    double worst = 0;
    for (const PersonRecord& r : random_charts()) {
        ASSERT_TRUE(compute_houses(r, r.Hour));
        const SiderealTime st = compute_sidereal_time(r.Month, r.Day, r.Year, r.Hour, r.Longitude);
        double cusps[13] = {}, ascmc[10] = {};
        // The library gets the classic frame itself, our ramc and the Obliquity in force after
        // compute_houses(). What remains is the difference in the house formulas alone, which is
        // why the narrow tolerance applies.
        swe_houses_armc(st.ramc, r.Latitude, Obliquity, system_letter(c.system), cusps, ascmc);
        // swe_houses_armc() is called without a sidereal option and gives tropical cusps, so the
        // ayanamsa is taken off by hand. For the tropical zodiac it is 0 and changes nothing.
        const double ayanamsa = classic_ayanamsa(c.zodiac, precise_julian_day(r, r.Hour));
        // Sidereal whole signs cannot be had by subtracting: with an Ascendant of 95 and an
        // ayanamsa of 24, the tropical cusp 90 would become 66, while the sidereal Ascendant 71
        // starts its sign at 60. The sign is therefore found anew from the shifted Ascendant.
        if (c.system == HouseSystem::kWholeSign && sidereal) {
            const double ascendant = std::fmod(ascmc[0] - ayanamsa + 360.0, 360.0);
            // If the library's Ascendant is 60.004 and ours fell just below 60, our first cusp is
            // 30 and the gap to 60 is exactly 30, so 30 is expected too. Farther from the boundary
            // no such step is allowed.
            double first = 30.0 * std::floor(ascendant / 30.0);
            // An Ascendant floored across the start of its sign starts the sign before.
            if (ascendant - first < kShownTolerance && gap(ActivePositions.Cusp[1], first) == 30)
                first -= 30;
            // h + 11 adds a full circle, which keeps the argument of fmod positive when first has
            // become -30: cusp 1 is then 330.
            for (int h = 1; h <= 12; ++h) cusps[h] = std::fmod(first + 30.0 * (h + 11), 360.0);
        } else {
            // The result may be negative; gap() takes care of that.
            for (int h = 1; h <= 12; ++h) cusps[h] -= ayanamsa;
        }
        for (int h = 1; h <= 12; ++h) {
            worst = std::max(worst, gap(ActivePositions.Cusp[h], cusps[h]));
            EXPECT_LE(gap(ActivePositions.Cusp[h], cusps[h]), kShownTolerance)
                << r.Year << "-" << r.Month << "-" << r.Day << " " << r.Hour << " h, latitude "
                << r.Latitude << ": cusp " << h;
        }
        // Against the library's own moment: the classic frame's error carried through.
        if (sidereal) swe_set_sid_mode(library_mode(c.zodiac), 0, 0);
        // Here the library works out its own sidereal time and obliquity from the moment, so this
        // second comparison includes the error of the classic frame and is held to the wider
        // bound.
        double own[13] = {}, own_angles[10] = {};
        swe_houses_ex(precise_julian_day(r, r.Hour), sidereal ? SEFLG_SIDEREAL : 0, r.Latitude,
                      -r.Longitude, system_letter(c.system), own, own_angles);
        // Whole Sign cusps step by 30 where the Ascendant crosses a sign: its
        // Ascendant stands for them.
        const bool steps = c.system == HouseSystem::kWholeSign;
        for (int h = 1; h <= 12; ++h) {
            // With Ascendants of 59.99 and 60.01 the Whole Sign cusps would be 30 degrees apart
            // though the charts differ by 0.02. For that system the same Ascendant gap is used on
            // all twelve passes.
            const double d = steps ? gap(ActivePositions.Ascendant, own_angles[0])
                                   : gap(ActivePositions.Cusp[h], own[h]);
            worst_moment = std::max(worst_moment, d);
            EXPECT_LE(d, kClassicFrameBound)
                << r.Year << "-" << r.Month << "-" << r.Day << ": cusp " << h;
        }
    }
    RecordProperty("worst_cusp_degrees", std::to_string(worst));
    RecordProperty("worst_against_the_library_moment", std::to_string(worst_moment));
}

INSTANTIATE_TEST_SUITE_P(Systems, LibraryHouses, testing::ValuesIn(library_cases()), CaseName{});

// Our ayanamsa formula is the library's mean one to within a second of arc
// from 1800 to 2100; the precise engine takes the library's true one.
TEST_F(Choices, AyanamsaFormulaAgreesWithTheLibraryWithinOneArcsecond) {
    for (Zodiac zodiac : {Zodiac::kLahiri, Zodiac::kFaganBradley}) {
        swe_set_sid_mode(library_mode(zodiac), 0, 0);
        // The step of 97.3 days is no whole number, so the hour of the day changes along with the
        // date.
        for (double jd = 2378496.5; jd <= 2488069.5; jd += 97.3) {  // 1800 to 2100
            double mean = 0, true_value = 0;
            char error[AS_MAXCH];
            // SEFLG_NONUT leaves nutation out, which gives the mean ayanamsa; the call after it
            // includes nutation and gives the true one.
            swe_get_ayanamsa_ex_ut(jd, SEFLG_SWIEPH | SEFLG_NONUT, &mean, error);
            swe_get_ayanamsa_ex_ut(jd, SEFLG_SWIEPH, &true_value, error);
            // Times 3600 turns degrees into seconds of arc.
            EXPECT_LE(std::fabs(classic_ayanamsa(zodiac, jd) - mean) * 3600.0, 1.0)
                << zodiac_option_name(zodiac) << " at " << jd;
            EXPECT_NEAR(precise_ayanamsa(zodiac, jd), true_value, 1e-9);
        }
    }
    // The comparison of classic cusps subtracts this value in tropical charts too, and so depends
    // on its being exactly zero.
    EXPECT_EQ(classic_ayanamsa(Zodiac::kTropical, 2451545.0), 0.0);
}

// Sidereal bodies are the library's sidereal ones (precise) and the
// classic theory's less our ayanamsa (classic).
TEST_F(Choices, SiderealBodiesAreTropicalLessTheAyanamsa) {
    // The order has to match the engine's numbering of bodies from 1 to 11. The -1 only fills
    // index 0, which the loop never passes to the library.
    const int kLibraryBody[12] = {-1,        SE_SUN,     SE_MOON,    SE_MERCURY,
                                  SE_VENUS,  SE_MARS,    SE_JUPITER, SE_SATURN,
                                  SE_URANUS, SE_NEPTUNE, SE_PLUTO,   SE_TRUE_NODE};
    const std::vector<PersonRecord> charts = random_charts();
    for (Zodiac zodiac : {Zodiac::kLahiri, Zodiac::kFaganBradley}) {
        // Each tenth chart, 20 of the 200, for either zodiac.
        for (std::size_t i = 0; i < charts.size(); i += 10) {
            const PersonRecord& r = charts[i];
            position_engine = PositionEngine::kPrecise;
            chart_zodiac = zodiac;
            compute_positions(r, r.Hour, 10);
            // A copy, since the classic runs below write into the same ActivePositions.
            const PositionSet precise = ActivePositions;
            swe_set_sid_mode(library_mode(zodiac), 0, 0);
            const double jd = precise_julian_day(r, r.Hour);
            for (int b = 1; b <= 11; ++b) {
                double out[6] = {};
                char error[AS_MAXCH];
                swe_calc_ut(jd, kLibraryBody[b], SEFLG_SWIEPH | SEFLG_SIDEREAL, out, error);
                EXPECT_LE(gap(precise.BodyLongitude[b], out[0]), kShownTolerance) << b;
            }
            position_engine = PositionEngine::kClassic;
            // The zodiac is still the sidereal one from the precise run; without this line the
            // reference positions would have the ayanamsa taken off already.
            chart_zodiac = Zodiac::kTropical;
            compute_positions(r, r.Hour, 10);
            const PositionSet tropical = ActivePositions;
            chart_zodiac = zodiac;
            compute_positions(r, r.Hour, 10);
            const double ayanamsa = classic_ayanamsa(zodiac, jd);
            // Ayanamsa is stored as a float, whose steps near 24 degrees are about 2e-6, so the
            // tolerance leaves room for rounding only.
            EXPECT_NEAR(ActivePositions.Ayanamsa, ayanamsa, 1e-5);
            for (int b = 1; b <= 11; ++b) {
                EXPECT_LE(
                    gap(ActivePositions.BodyLongitude[b], tropical.BodyLongitude[b] - ayanamsa),
                    kShownTolerance)
                    << b;
                // Still floored to hundredths, as every shown position is.
                const float hundredths = ActivePositions.BodyLongitude[b] * 100.0f;
                // A longitude of 256.523 would give 25652.3 and miss the nearest whole number by
                // 0.3. The tolerance covers float rounding alone, whose steps near 36000 are about
                // 0.004.
                EXPECT_NEAR(hundredths, std::round(hundredths), 1e-2) << b;
            }
        }
    }
    // The TearDown of this fixture resets the engine's choices but not the library's mode, so the
    // test does that itself.
    swe_set_sid_mode(SE_SIDM_FAGAN_BRADLEY, 0, 0);
}

#endif

}  // namespace
