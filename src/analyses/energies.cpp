/*
 * Gives each body of a chart an energy value, and splits the time after a solar return into seven
 * planetary periods. Energies are built in two passes, first the dignities and then the house
 * reductions, because the second compares bodies by their results from the first. Both displays
 * hold a chart kind exchange while they read the shared ActivePositions.
 */
#include "analyses/energies.h"

#include <cstdint>
#include <string>

#include "analyses/rows.h"
#include "engine/calendar.h"
#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/zodiac.h"
#include "persons/frames.h"
#include "persons/record.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "tables/ephemeris.h"

namespace {

// The cycle of the periods and each planet's length in days.
constexpr int kCycle[7] = {kSun, kVenus, kMercury, kMoon, kSaturn, kJupiter, kMars};
// Looked up by planet number, not by place in the cycle; the seven lengths add up to 359 days.
constexpr int kPeriodDays[8] = {0, 53, 71, 57, 33, 30, 30, 85};  // by planet 1..7

}  // namespace

// The weak fraction is always twice the other. A weak leader in house 12 loses everything.
float house_reduction(int house, bool weak) {
    switch (house) {
    case 7: return weak ? 1.0f / 6 : 1.0f / 12;
    case 8: return weak ? 0.2f : 0.1f;
    case 9: return weak ? 0.25f : 0.125f;
    case 10: return weak ? 1.0f / 3 : 1.0f / 6;
    case 11: return weak ? 0.5f : 0.25f;
    case 12: return weak ? 1.0f : 0.5f;
    default: return 0.0f;
    }
}

std::array<float, 11> planet_energy_values(bool traditional) {
    const PositionSet& set = ActivePositions;
    const int n = traditional ? 7 : 10;
    std::array<float, 11> e{};
    // The Ascendant keeps its plain phase, with no dignity factor and no reduction.
    e[0] = forty_degree_phase(set.Ascendant);
    for (int b = 1; b <= n; ++b) {
        const float l = set.BodyLongitude[b];
        float value = forty_degree_phase(l);
        const int navamsa = navamsa_sign(l);
        // Tripling comes first and excludes doubling: a retrograde body in its own sign with phase
        // 20 gets 60, not 120. Several reasons for doubling also count once.
        if (set.RetroMark[b] == 'r' || b == exalted_in_sign(l, traditional)) {
            value = 3 * value;
        } else if (b == ruler_of_sign(sign_of(l), traditional) ||
                   b == ruler_of_sign(decanate_sign(l), traditional) ||
                   b == ruler_of_sign(navamsa, traditional) || navamsa == sign_of(l)) {
            value = 2 * value;
        }
        e[static_cast<std::size_t>(b)] = value;
    }

    int house[11] = {};
    house_positions(set.BodyLongitude, set.Cusp, house, 10);
    // Leaders are judged on this copy. With 30 and 20 in house 12, the first may drop to 15;
    // compared with that reduced value, the second would wrongly become a leader too.
    const std::array<float, 11> c = e;
    for (int d = 1; d <= n; ++d) {
        bool leader = true;
        // Only a strictly greater value unseats a leader, so bodies with equal values in one house
        // are all reduced.
        for (int other = 1; other <= n; ++other)
            if (other != d && house[other] == house[d] && c[other] > c[d]) leader = false;
        const float f = house_reduction(house[d], planet_is_weak(d, n));
        float& value = e[static_cast<std::size_t>(d)];
        // Jupiter is never reduced, yet it can still keep another body from leading. A leader with
        // 30 in house 8 that is not weak ends at 27.
        if (d != kJupiter && leader) value = value - value * f;
    }
    return e;
}

// The index wraps after the last entry, so a start at kMars goes on with kSun. A ruler absent from
// the cycle leaves the index at 0, which starts with kSun.
std::array<InfluencePeriod, 7> influence_periods(int ruler, double start) {
    int at = 0;
    for (int i = 0; i < 7; ++i)
        if (kCycle[i] == ruler) at = i;
    std::array<InfluencePeriod, 7> periods{};
    double day = start;
    for (InfluencePeriod& p : periods) {
        p.planet = kCycle[at];
        p.start = day;
        day += kPeriodDays[p.planet];
        at = (at + 1) % 7;
    }
    return periods;
}

// The fifth of March 1990 reads "03  5 1990", so the columns line up.
std::string influence_date_text(double julian_day) {
    std::int16_t month = 0, day = 0, year = 0;
    calendar_date(julian_day, month, day, year);
    std::string m = std::to_string(month);
    if (m.size() < 2) m = "0" + m;
    return m + " " + right_aligned(std::to_string(day), 2) + " " +
           right_aligned(std::to_string(year), 4);
}

void planet_energies(int x, int y, bool traditional) {
    ChartKindExchange exchange;
    const std::array<float, 11> e = planet_energy_values(traditional);
    clear_data_panel(y);
    for (int k = 1; k <= 13; ++k) row_box(x, row_centre(y, k));
    draw_font_text(x + 8, y + 1, chart_kind_text(chart_kind).substr(0, 9) + " Energies", kCyan, kBlack);
    float total = 0;
    // The total takes in the Ascendant at index 0; in the traditional case bodies 8 to 10 add
    // nothing.
    for (float v : e) total += v;
    for (int b = 1; b <= 10; ++b) {
        const int c = row_centre(y, b + 1);
        row_text(x + 56, c, format_number("=  ###.##", e[static_cast<std::size_t>(b)]));
        glyph_at(x + 16, c, stored_text(b));
    }
    row_text(x + 8, row_centre(y, 12), format_number("Asc   =  ###.##", e[0]));
    row_text(x + 8, row_centre(y, 13), format_number("Tot   =  ###.##", total));
}

bool planets_influence() {
    // Checked before the exchange and any drawing, so a refusal leaves the screen as it was.
    if (chart_kind != ChartKind::kSolarReturn) return false;
    ChartKindExchange exchange;
    const int x = 1, y = LowerDataFrame.y1;
    // Traditional rulers are needed because the cycle holds only the seven classical planets.
    const int ruler = ruler_of_sign(sign_of(ActivePositions.Ascendant), true);
    const PersonRecord& r = ActiveRecord;
    const std::array<InfluencePeriod, 7> periods =
        influence_periods(ruler, julian_day(r.Month, r.Day, r.Year));

    clear_data_panel(y);
    for (int k = 1; k <= 10; ++k) row_box(x, row_centre(y, k));
    draw_font_text(x + 8, y + 1, chart_kind_text(chart_kind), kCyan, kBlack);
    row_text(x + 9, row_centre(y, 2), "Planets influence");
    row_text(x + 40, row_centre(y, 3), "starting date");
    for (int i = 0; i < 7; ++i) {
        const int c = row_centre(y, i + 4);
        glyph_at(x + 16, c, stored_text(periods[static_cast<std::size_t>(i)].planet));
        draw_font_text(x + 48, c - 6, influence_date_text(periods[static_cast<std::size_t>(i)].start),
                       kCyan, kBlack);
    }
    return true;
}

void planet_energies_command() { planet_energies(1, LowerDataFrame.y1, false); }
void classical_energies_command() { planet_energies(1, LowerDataFrame.y1, true); }
