// Planet energies (V, Ctrl+V) and the planets' influence over the year after
// a solar return (J).
#pragma once

#include <array>
#include <string>

// Of ActivePositions (the chart kind's set, exchanged in): index 0 the
// Ascendant, 1..10 Sun .. Pluto. Traditional: the seven classical planets
// only, with the traditional dignities; bodies 8..10 stay 0.
std::array<float, 11> planet_energy_values(bool traditional);
// The house reduction of a body leading its house: 7 -> 1/6 or 1/12 ..
// 12 -> 1 or 0.5, the larger when weak; houses 0..6 -> 0.
float house_reduction(int house, bool weak);

struct InfluencePeriod {
    int planet = 0;            // 1..7
    double start = 0;          // Julian day
};
// The seven periods from the Julian day `start`, the first ruled by `ruler`
// (a classical planet 1..7), then onwards in the fixed cycle.
std::array<InfluencePeriod, 7> influence_periods(int ruler, double start);
// "MM DD YYYY": month with a leading zero, day and year right-aligned.
std::string influence_date_text(double julian_day);

void planet_energies(int x, int y, bool traditional);
// False, and nothing drawn, unless a solar return is the chart kind.
bool planets_influence();
void planet_energies_command();
void classical_energies_command();
