// Planet energies by dignity and house, and the planets' influence periods.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/chart_kinds.h"
#include "analyses/analyses_fixture.h"
#include "analyses/energies.h"
#include "engine/calendar.h"
#include "engine/exchange.h"
#include "engine/zodiac.h"
#include "persons/record.h"
#include "screen/format.h"
#include "support/case_names.h"

namespace {

using analyses_test::with_changes;
using chart_test::equal_houses;
using chart_test::reset_state;
using chart_test::with_script;

// Ascendant 20 Libra, equal houses; the bodies spread over houses 1 to 5,
// where no house reduces them.
const std::vector<float> kSpread = {205, 235, 265, 295, 325, 215, 245, 275, 305, 335, 0};

// The energy before any doubling or reduction, 12 times the fractional part of longitude / 40: 213
// gives 3.9 and 335 gives 4.5. Expected values are built from it in float arithmetic because the
// tests compare them for exact equality.
float phase(float longitude) { return forty_degree_phase(longitude); }

// One variation of kSpread: changes and retrograde pair a body number with its new longitude or
// its mark. Bodies left out keep their places, and a case can depend on them: with Mars moved to
// 35, Jupiter still stands at 215, exactly opposite.
struct EnergyCase {
    const char* what;
    std::vector<std::pair<int, float>> changes;
    std::vector<std::pair<int, char>> retrograde;
    bool traditional;
    int body;
    float energy;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its words, not
// as raw bytes.
void PrintTo(const EnergyCase& c, std::ostream* os) { *os << c.what; }

class Energies : public ::testing::TestWithParam<EnergyCase> {};

TEST_P(Energies, DignityAndHouse) {
    const EnergyCase& c = GetParam();
    reset_state();
    ActivePositions = with_changes(200.0f, kSpread, c.changes);
    // The marks go in after the assignment above, which replaces the whole position set and would
    // wipe out a mark written earlier.
    for (const auto& [body, mark] : c.retrograde) ActivePositions.RetroMark[body] = mark;
    EXPECT_EQ(planet_energy_values(c.traditional)[static_cast<std::size_t>(c.body)], c.energy);
}

const EnergyCase energy_cases[] = {
    // 3 Scorpius: Pluto rules it and Uranus is exalted there; traditionally Mars rules.
    {"Mars in Scorpius, modern", {{kMars, 213}}, {}, false, kMars, phase(213)},
    {"Mars in Scorpius, traditional", {{kMars, 213}}, {}, true, kMars, 2 * phase(213)},
    {"Mars in its own sign", {{kMars, 10}}, {}, false, kMars, 2 * phase(10)},
    {"Mars retrograde in its own sign: tripled only", {{kMars, 10}}, {{kMars, 'r'}}, false, kMars,
     3 * phase(10)},
    {"a direct mark is no retrograde", {{kMars, 213}}, {{kMars, ' '}}, false, kMars, phase(213)},
    // House 12 makes every body weak: its leader loses all.
    {"the leader of the 12th", {{kMercury, 190}, {kMars, 195}}, {}, false, kMars, 0},
    {"the second of the 12th", {{kMercury, 190}, {kMars, 195}}, {}, false, kMercury, phase(190)},
    {"Jupiter leading the 12th keeps all", {{kMercury, 190}, {kJupiter, 195}}, {}, false,
     kJupiter, phase(195)},
    {"a strong leader of the 11th loses a quarter", {{kMars, 150}}, {}, false, kMars,
     phase(150) - phase(150) * 0.25f},
    {"Mars in the 7th opposite Jupiter: weak, loses a sixth", {{kMars, 35}}, {}, false, kMars,
     phase(35) - phase(35) * (1.0f / 6)},
    {"Jupiter in the 7th is never reduced", {{kJupiter, 35}}, {}, false, kJupiter, phase(35)},
    {"outer planets count without the classical rule", {}, {}, false, kPluto, phase(335)},
    {"and stay 0 with it", {}, {}, true, kPluto, 0},
};
// ValuesIn copies the rows during static initialisation, so the table has to be defined above this
// line.
INSTANTIATE_TEST_SUITE_P(Rules, Energies, ::testing::ValuesIn(energy_cases), CaseName{});

// From house 7 on, a weak body loses 1 / (13 - house) of its energy and a strong one half of that:
// house 10 costs 1/3 or 1/6. Houses 0, 1 and 6 cost nothing.
TEST(Energies, HouseReductionsWeakAndStrong) {
    const struct {
        int house;
        float weak, strong;
    } cases[] = {{0, 0, 0},   {1, 0, 0},         {6, 0, 0},          {7, 1.0f / 6, 1.0f / 12},
                 {8, 0.2f, 0.1f}, {9, 0.25f, 0.125f}, {10, 1.0f / 3, 1.0f / 6},
                 {11, 0.5f, 0.25f}, {12, 1, 0.5f}};
    for (const auto& c : cases) {
        EXPECT_EQ(house_reduction(c.house, true), c.weak) << c.house;
        EXPECT_EQ(house_reduction(c.house, false), c.strong) << c.house;
    }
}

// Worked by hand: Ascendant 20 Libra (phase 0); every body in houses 1 to 5,
// so no house reduces it; the phase is 12 frac(lon / 40). Doubled: the Moon
// at 25 Scorpius (decanate Cancer, its own), Uranus at 5 Capricorn
// (navamsa Aquarius, its own, 'V' only) and Mars at 3 Scorpius with the
// traditional ruler. Nobody else is in a sign, decanate or navamsa of its
// own or exalted.
TEST(Energies, ClassicalTableShowsZeroForTheOuterPlanets) {
    // The traditional rule doubles Mars from 3.90 to 7.80 and drops the 21, 7.5 and 4.5 of the
    // three outer planets, which takes the total from 77.40 to 48.30.
    const struct {
        bool traditional;
        const char* rows[10];
        const char* total;
    } cases[] = {
        {false,
         {"=    1.50", "=   21.00", "=    7.50", "=    4.50", "=    3.90", "=    4.50",
          "=    1.50", "=   21.00", "=    7.50", "=    4.50"},
         "Tot   =   77.40"},
        {true,
         {"=    1.50", "=   21.00", "=    7.50", "=    4.50", "=    7.80", "=    4.50",
          "=    1.50", "=    0.00", "=    0.00", "=    0.00"},
         "Tot   =   48.30"},
    };
    for (const auto& c : cases) {
        reset_state();
        ActivePositions = with_changes(200.0f, kSpread, {{kMars, 213}});
        with_script("", [&] { planet_energies(1, 260, c.traditional); });
        EXPECT_TRUE(shows_font_text(plane, 9, 261, "Radix Energies"));
        // Rows are 16 pixels apart: the Sun's value is at y 277 and Pluto's at 421, then the
        // Ascendant and the total follow as rows 11 and 12, at 437 and 453.
        for (int b = 1; b <= 10; ++b)
            EXPECT_TRUE(shows_font_text(plane, 57, 260 + 8 + 16 * b - 7, c.rows[b - 1]))
                << b << " " << c.traditional;
        EXPECT_TRUE(shows_font_text(plane, 9, 260 + 8 + 16 * 11 - 7, "Asc   =    0.00"));
        EXPECT_TRUE(shows_font_text(plane, 9, 260 + 8 + 16 * 12 - 7, c.total)) << c.traditional;
    }
}

// A return chart rising in Leo: the Sun rules the first period.
PositionSet leo_rising() { return equal_houses(125.0f, kSpread); }

// The gaps between the day offsets are the period lengths: Sun 53, Venus 33, Mercury 57, Moon 71,
// Saturn 85, Jupiter 30. All are whole days, so the sums can be compared exactly.
TEST(PlanetsInfluence, SevenPeriodsFromTheRulerOfTheAscendant) {
    const double start = julian_day(8, 1, 1995);
    const auto periods = influence_periods(ruler_of_sign(sign_of(leo_rising().Cusp[1]), true), start);
    const int planets[7] = {kSun, kVenus, kMercury, kMoon, kSaturn, kJupiter, kMars};
    const int days[7] = {0, 53, 86, 143, 214, 299, 329};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(periods[static_cast<std::size_t>(i)].planet, planets[i]) << i;
        EXPECT_EQ(periods[static_cast<std::size_t>(i)].start, start + days[i]) << i;
    }
    // The cycle goes on from any ruler: Saturn, then Jupiter, Mars, the Sun ..
    const auto from_saturn = influence_periods(kSaturn, start);
    EXPECT_EQ(from_saturn[0].planet, kSaturn);
    EXPECT_EQ(from_saturn[3].planet, kSun);
    // A period keeps its length wherever the cycle begins: Saturn's 85 days, Jupiter's 30 and
    // Mars's 30 put the Sun on day 145.
    EXPECT_EQ(from_saturn[3].start, start + 85 + 30 + 30);
}

// The month is padded with a zero and the day with a space, which keeps the text ten characters
// wide. Day 329 is June 25 because the count runs through February 29, 1996.
TEST(PlanetsInfluence, DatesAsMonthDayYear) {
    const double start = julian_day(8, 1, 1995);
    EXPECT_EQ(influence_date_text(start), "08  1 1995");
    EXPECT_EQ(influence_date_text(start + 53), "09 23 1995");
    EXPECT_EQ(influence_date_text(start + 329), "06 25 1996");
}

TEST(PlanetsInfluence, TableOnlyAfterASolarReturn) {
    reset_state();
    SolarReturnRecord.Month = 8;
    SolarReturnRecord.Day = 1;
    SolarReturnRecord.Year = 1995;
    SolarReturnPositions = leo_rising();
    chart_kind = ChartKind::kSolarReturn;
    bool shown = false;
    with_script("", [&] { shown = planets_influence(); });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(shows_font_text(plane, 9, 261, "Solar Return"));
    EXPECT_TRUE(shows_font_text(plane, 10, 277, "Planets influence"));
    EXPECT_TRUE(shows_font_text(plane, 41, 293, "starting date"));
    // The seven periods fill rows 3 to 9, so these two lines check the first date, at y 310, and
    // the last, at y 406.
    EXPECT_TRUE(shows_font_text(plane, 49, 260 + 8 + 16 * 3 - 6, "08  1 1995"));
    EXPECT_TRUE(shows_font_text(plane, 49, 260 + 8 + 16 * 9 - 6, "06 25 1996"));
    EXPECT_EQ(ActiveRecord.Year, 2000) << "the natal record is back";

    // The return value alone would not reveal a table drawn in spite of a false result, so the
    // frame is also searched for blue pixels.
    for (const char* kind : {"Radix", "Transit", "Progressed", "Directions"}) {
        reset_state();
        chart_kind = chart_kind_named(kind);
        with_script("", [&] { shown = planets_influence(); });
        EXPECT_FALSE(shown) << kind;
        EXPECT_EQ(chart_test::count_in_rect(plane, 3, 260, 156, 468, kBlue), 0) << kind;
    }
}

}  // namespace
