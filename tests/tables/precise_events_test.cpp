// Moon phases and eclipses with one moment whichever year's list shows them
// (both engines), and the precise engine's phases and eclipses against the
// Swiss Ephemeris's own functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/chart_fixture.h"
#include "engine/calendar.h"
#include "engine/precise.h"
#include "persons/record.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "support/case_names.h"
#include "support/text_check.h"
#include "tables/moon_phases.h"

#ifdef KELVORAN_HAVE_SWE
#include <swephexp.h>
#endif

namespace {

using namespace chart_test;

constexpr double kSecond = 1.0 / 86400;

struct EngineCase {
    PositionEngine engine;
};
void PrintTo(const EngineCase& c, std::ostream* os) {
    *os << (c.engine == PositionEngine::kClassic ? "classic" : "precise");
}

class OneMoment : public testing::TestWithParam<EngineCase> {
protected:
    void SetUp() override {
        if (GetParam().engine == PositionEngine::kPrecise && !precise_engine_available())
            GTEST_SKIP() << "built without the Swiss Ephemeris";
        position_engine = GetParam().engine;
    }
    void TearDown() override { position_engine = PositionEngine::kClassic; }
};

double moment_of(double julian_day, float universal_hour) {
    return julian_day + universal_hour / 24.0;
}

// Every phase of a year's list that lies within the next year's list (same
// type, within a day) is there with the very same day and hour; and the two
// lists overlap by at least a lunation, so the check always has work.
TEST_P(OneMoment, APhaseHasOneMomentInEveryYearsListFrom1900To2100) {
    MoonPhaseList list = moon_phase_list_of(1900);
    for (int year = 1900; year < 2100; ++year) {
        const MoonPhaseList next = moon_phase_list_of(year + 1);
        const double next_first = moment_of(next.entry[1].julian_day, next.entry[1].universal_hour);
        int shared = 0;
        for (int i = 1; i <= list.count; ++i) {
            const PhaseEntry& e = list.entry[i];
            const double m = moment_of(e.julian_day, e.universal_hour);
            if (m < next_first - 1) continue;
            bool found = false;
            for (int j = 1; j <= next.count && !found; ++j) {
                const PhaseEntry& n = next.entry[j];
                if (n.type != e.type || std::fabs(moment_of(n.julian_day, n.universal_hour) - m) > 1) continue;
                found = true;
                EXPECT_EQ(n.julian_day, e.julian_day) << year << " entry " << i;
                EXPECT_EQ(n.universal_hour, e.universal_hour) << year << " entry " << i;
                EXPECT_EQ(phase_line(n, 5), phase_line(e, 5)) << year << " entry " << i;
            }
            EXPECT_TRUE(found || m < next_first) << year << " entry " << i << " missing from " << year + 1;
            shared += found;
        }
        EXPECT_GE(shared, 4) << year;
        list = next;
    }
}

TEST_P(OneMoment, AnEclipseHasOneMomentInEveryYearsListFrom1900To2100) {
    EclipseList list = eclipses_of(1900);
    int shared = 0;
    for (int year = 1900; year < 2100; ++year) {
        const EclipseList next = eclipses_of(year + 1);
        for (int i = 0; i < list.count; ++i) {
            const EclipseEntry& e = list.entry[i];
            for (int j = 0; j < next.count; ++j) {
                const EclipseEntry& n = next.entry[j];
                if (n.solar != e.solar || std::fabs(n.moment - e.moment) > 1) continue;
                ++shared;
                EXPECT_EQ(n.julian_day, e.julian_day) << year << " row " << i;
                EXPECT_EQ(n.universal_hour, e.universal_hour) << year << " row " << i;
                EXPECT_EQ(n.moment, e.moment) << year << " row " << i;
                EXPECT_EQ(n.type, e.type) << year << " row " << i;
                EXPECT_EQ(n.magnitude, e.magnitude) << year << " row " << i;
            }
        }
        list = next;
    }
    // About one year in three ends its list with an eclipse of the next year's January.
    EXPECT_GT(shared, 40);
}

INSTANTIATE_TEST_SUITE_P(Engines, OneMoment,
                         testing::Values(EngineCase{PositionEngine::kClassic},
                                         EngineCase{PositionEngine::kPrecise}),
                         CaseName{});

TEST(OneMomentClassic, TheEclipseOf1945January14IsAt0506InBothYears) {
    // It was 05:07 in the list of 1944 and 05:06 in that of 1945.
    for (int year : {1944, 1945}) {
        const EclipseList list = eclipses_of(year);
        bool found = false;
        for (int i = 0; i < list.count; ++i) {
            const LocalMoment m = local_moment(list.entry[i].julian_day, list.entry[i].universal_hour, 0);
            if (m.year != 1945 || m.month != 1 || m.day != 14) continue;
            found = true;
            EXPECT_EQ(format_deg_min(m.hour, ":"), "  5:06'") << year;
        }
        EXPECT_TRUE(found) << year;
    }
}

TEST(OneMomentClassic, TheListsKeepTheirDigitsBeforeTheNextYearsFirstNewMoon) {
    // The first phases and eclipses of 2000 are those of their own year's lunation.
    const MoonPhaseList phases = moon_phase_list_of(2000);
    EXPECT_EQ(phase_line(phases.entry[1], 0), "NEW     12  7 1999  22:31'");
    EXPECT_EQ(phase_line(phases.entry[2], 0), "QUARTER 12 16 1999   0:49'");
    const EclipseList eclipses = eclipses_of(2000);
    ASSERT_EQ(eclipses.count, 7);
    const LocalMoment last = local_moment(eclipses.entry[6].julian_day, eclipses.entry[6].universal_hour, 0);
    EXPECT_EQ(format_deg_min(last.hour, ":"), " 20:25'");
}

#ifdef KELVORAN_HAVE_SWE

class PreciseLists : public testing::Test {
protected:
    void SetUp() override { position_engine = PositionEngine::kPrecise; }
    void TearDown() override { position_engine = PositionEngine::kClassic; }
};

// The Moon's elongation from the Sun less the phase's angle, -180..180,
// from the library.
double elongation_off(double jd, int type) {
    double moon[6], sun[6];
    char error[AS_MAXCH];
    EXPECT_GE(swe_calc_ut(jd, SE_MOON, SEFLG_SWIEPH | SEFLG_SPEED, moon, error), 0);
    EXPECT_GE(swe_calc_ut(jd, SE_SUN, SEFLG_SWIEPH | SEFLG_SPEED, sun, error), 0);
    return std::remainder(moon[0] - sun[0] - 90.0 * type, 360.0);
}

TEST_F(PreciseLists, EveryPhaseFrom1900To2100IsWithinASecondOfTheLibrarysMoment) {
    // The elongation rises through the phase's angle: it must change sign
    // within a second either side of the moment listed. For 2000, the
    // library's moment is found by bisection and the largest error printed.
    int checked = 0;
    for (int year = 1900; year <= 2100; ++year) {
        const MoonPhaseList list = moon_phase_list_of(year);
        EXPECT_EQ(list.estimated, 0) << year;
        for (int i = 1; i <= list.count; ++i) {
            const PhaseEntry& e = list.entry[i];
            const double m = moment_of(e.julian_day, e.universal_hour);
            EXPECT_LT(elongation_off(m - kSecond, e.type), 0) << year << " entry " << i;
            EXPECT_GT(elongation_off(m + kSecond, e.type), 0) << year << " entry " << i;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 201 * kPhasesListed);

    double largest = 0;
    const MoonPhaseList list = moon_phase_list_of(2000);
    for (int i = 1; i <= list.count; ++i) {
        const PhaseEntry& e = list.entry[i];
        const double m = moment_of(e.julian_day, e.universal_hour);
        double low = m - 0.1, high = m + 0.1;
        while (high - low > 0.001 * kSecond) {
            const double middle = (low + high) / 2;
            (elongation_off(middle, e.type) < 0 ? low : high) = middle;
        }
        largest = std::max(largest, std::fabs(m - (low + high) / 2) / kSecond);
    }
    EXPECT_LT(largest, 1.0);
    std::printf("largest phase error in 2000 against the library: %.4f s\n", largest);
}

TEST_F(PreciseLists, EnterHandsBackThePhasesExactMomentForItsTransitChart) {
    reset_state();
    position_engine = PositionEngine::kPrecise;
    PhaseChoice choice;
    // The full moon of 1999 December 22, third in the list of 2000.
    with_script("text \"2\"\ntext \"0\"\ntext \"0\"\ntext \"0\"\nEnter\nDown\nDown\nEnter\n",
                [&] { choice = moon_phase_screen(0); });
    ASSERT_TRUE(choice.selected);
    const PhaseEntry full = moon_phase_list_of(2000).entry[3];
    EXPECT_EQ(choice.julian_day, full.julian_day);
    EXPECT_EQ(choice.universal_hour, full.universal_hour);
    const double m = moment_of(choice.julian_day, choice.universal_hour);
    EXPECT_LT(elongation_off(m - kSecond, kFullMoon), 0);
    EXPECT_GT(elongation_off(m + kSecond, kFullMoon), 0);
}

struct LibraryEclipse {
    double greatest;
    bool solar;
    int flags;
};

// The library's own eclipses with greatest moment in [from, to).
std::vector<LibraryEclipse> library_eclipses(double from, double to) {
    std::vector<LibraryEclipse> all;
    char error[AS_MAXCH];
    for (bool solar : {true, false}) {
        for (double start = from;;) {
            double times[10];
            const int flags = solar ? swe_sol_eclipse_when_glob(start, SEFLG_SWIEPH, 0, times, 0, error)
                                    : swe_lun_eclipse_when(start, SEFLG_SWIEPH, 0, times, 0, error);
            EXPECT_GT(flags, 0) << error;
            if (flags <= 0 || times[0] >= to) break;
            all.push_back({times[0], solar, flags});
            start = times[0] + 1;
        }
    }
    std::sort(all.begin(), all.end(),
              [](const LibraryEclipse& a, const LibraryEclipse& b) { return a.greatest < b.greatest; });
    return all;
}

std::string library_type(const LibraryEclipse& e) {
    if (e.solar) {
        if (e.flags & SE_ECL_TOTAL) return "total";
        if (e.flags & SE_ECL_ANNULAR) return "annular";
        if (e.flags & SE_ECL_HYBRID) return "hybrid";
        return (e.flags & SE_ECL_PARTIAL) ? "partial" : "?";
    }
    if (e.flags & SE_ECL_TOTAL) return "total";
    if (e.flags & SE_ECL_PARTIAL) return "partial";
    return (e.flags & SE_ECL_PENUMBRAL) ? "penumbral" : "?";
}

TEST_F(PreciseLists, TheEclipsesOf2000AreTheLibrarysWithTheirTypes) {
    // The walk of 2000 runs from the full moon of 2000 January 21 to that
    // of 2001 January 9: the library's eclipses between the new moons around them.
    const std::vector<LibraryEclipse> expected =
        library_eclipses(swe_julday(2000, 1, 6, 18, SE_GREG_CAL), swe_julday(2001, 1, 24, 13, SE_GREG_CAL));
    const EclipseList list = eclipses_of(2000);
    EXPECT_FALSE(list.estimated);
    ASSERT_EQ(list.count, static_cast<int>(expected.size()));
    ASSERT_EQ(list.count, 7);
    const char* const letters = "tPPtPPt";
    for (int i = 0; i < list.count; ++i) {
        const EclipseEntry& e = list.entry[i];
        EXPECT_EQ(e.solar, expected[i].solar) << i;
        EXPECT_EQ(eclipse_type_word(e.type), library_type(expected[i])) << i;
        EXPECT_NEAR(e.greatest, expected[i].greatest, 0.001 * kSecond) << i;
        EXPECT_EQ(e.moment, e.greatest) << i;
        EXPECT_EQ(eclipse_letter(e), letters[i]) << i;
        // The row's minute is the greatest moment's, rounded.
        EXPECT_NEAR(moment_of(e.julian_day, e.universal_hour), e.greatest + 30 * kSecond, 0.01 * kSecond) << i;
    }
    // Magnitudes as the library's attributes give them: the umbral one of
    // the total lunar eclipse of January 21 and the fraction of the Sun's
    // diameter covered on February 5.
    double attributes[20], place[10];
    char error[AS_MAXCH];
    swe_lun_eclipse_how(expected[0].greatest, SEFLG_SWIEPH, place, attributes, error);
    EXPECT_FLOAT_EQ(list.entry[0].magnitude, static_cast<float>(attributes[0]));
    swe_sol_eclipse_where(expected[1].greatest, SEFLG_SWIEPH, place, attributes, error);
    EXPECT_FLOAT_EQ(list.entry[1].magnitude, static_cast<float>(attributes[0]));
    EXPECT_NEAR(list.entry[0].magnitude, 1.325, 0.005);
}

struct DayCase {
    int year;        // the list asked for
    int month, day;  // the eclipse's date (UT)
    bool listed;
    const char* type;  // when listed
    bool solar;
};
void PrintTo(const DayCase& c, std::ostream* os) {
    *os << c.year << " list, " << c.month << "/" << c.day << (c.listed ? " listed" : " not listed");
}

class PreciseEclipseDays : public PreciseLists, public testing::WithParamInterface<DayCase> {};

TEST_P(PreciseEclipseDays, RealEclipsesAreListedAndNewMoonsThatAreNoneAreNot) {
    const DayCase& c = GetParam();
    const EclipseList list = eclipses_of(c.year);
    bool found = false;
    for (int i = 0; i < list.count; ++i) {
        std::int16_t m = 0, d = 0, y = 0;
        calendar_date(list.entry[i].julian_day, m, d, y);
        if (m != c.month || d != c.day) continue;
        found = true;
        EXPECT_EQ(list.entry[i].solar, c.solar);
        if (c.listed) {
            EXPECT_EQ(eclipse_type_word(list.entry[i].type), c.type);
        }
    }
    EXPECT_EQ(found, c.listed);
}

INSTANTIATE_TEST_SUITE_P(
    Days, PreciseEclipseDays,
    testing::Values(DayCase{2027, 7, 18, true, "penumbral", false},
                    DayCase{2096, 6, 6, true, "penumbral", false},
                    DayCase{1953, 1, 15, false, "", true}, DayCase{1952, 1, 15, false, "", true},
                    DayCase{1920, 4, 18, false, "", true}, DayCase{2040, 6, 9, false, "", true},
                    DayCase{2017, 8, 21, true, "total", true},
                    DayCase{2023, 4, 20, true, "hybrid", true},
                    DayCase{2023, 10, 14, true, "annular", true}),
    CaseName{});

class PreciseEclipsePanel : public PreciseLists {
protected:
    void SetUp() override {
        PreciseLists::SetUp();
        reset_state();
        std::memset(plane.pixels, kMagenta, sizeof plane.pixels);
    }
};

TEST_F(PreciseEclipsePanel, EachRowNamesItsEclipseInFrontOfTheTime) {
    std::int16_t year = 2000;
    eclipses_table(year);
    EXPECT_EQ(year, 2001);
    const Plane shown = plane;
    EXPECT_TRUE(shows_font_text(shown, 9, 261, "Eclipses in 2000"));
    // One row each, the Part's boxes, the type letter where the time's blank was.
    const char* const rows[7][2] = {
        {" 1 21 2000", "t 4:44'"}, {" 2  5 2000", "P12:49'"}, {" 7  1 2000", "P19:33'"},
        {" 7 16 2000", "t13:56'"}, {" 7 31 2000", "P 2:13'"}, {"12 25 2000", "P17:35'"},
        {" 1  9 2001", "t20:21'"},
    };
    for (int r = 0; r < 7; ++r) {
        const int y = 300 + 16 * r;
        // From the second character: the box's left edge crosses the first.
        EXPECT_TRUE(shows_font_text(shown, 10, y - 6, rows[r][0] + 1)) << r;
        EXPECT_TRUE(shows_font_text(shown, 93, y - 6, rows[r][1])) << r;
        EXPECT_EQ(shown.pixels[y][90], kBlue) << r;
        EXPECT_EQ(shown.pixels[y][155], kBlue) << r;
    }
    EXPECT_EQ(shown.pixels[410][100], kBlack);   // nothing below the seventh row
}

#endif

}  // namespace
