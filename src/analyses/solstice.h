// Solstice points (U, Ctrl+U) and the Ascendant's movement (Y).
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct SolsticePoint {
    float solstice;  // mirrored across 0 Cancer - 0 Capricorn: 180 - longitude
    float opposite;  // the point opposite it
};
SolsticePoint solstice_point(float longitude);

// use_chart_kind 1: the chart kind on screen; 0: the natal chart.
void solstice_points(int x, int y, int use_chart_kind);
void solstice_points_command();
void radix_solstice_points_command();

// The 23 points in date order: bodies 1..11, then 12..23 the cusps 1..12.
struct AscendantMovement {
    bool available = false;     // false for a transit chart (or any other kind)
    float rate = 0;             // days of offset per clock hour
    double base = 0;            // Julian day the offsets count from
    std::array<float, 24> offset{};      // 1..23, sorted ascending
    std::array<int, 24> point{};         // 1..23, carried along
};
// Of the chart kind on screen; leaves every record, set and the sidereal
// time and obliquity as it found them.
AscendantMovement ascendant_movement_list(int years);
// A row's text after its label: the four ages for a natal chart, the date otherwise.
std::string ascendant_row_text(bool natal, int birth_year, std::int16_t month, std::int16_t day,
                               std::int16_t year);

// False, and nothing drawn, for a transit (or any kind it does not know).
bool ascendant_movement(int years);
