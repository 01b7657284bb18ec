// Placidus houses, Midheaven and Ascendant, and the house of each body.
#pragma once

#include "persons/record.h"

// False after a compute_houses whose Placidus cusps did not all converge
// (polar latitudes): the cusps then hold the last estimates, always finite.
extern bool HousesConverged;

// Sets Cusp[1..12] of ActivePositions, SiderealTimeHours and Obliquity.
// Returns HousesConverged.
bool compute_houses(const PersonRecord& record, float universal_hours);
// All radians. Sets Cusp[10], Cusp[4], Cusp[1], Cusp[7].
void compute_angles(float ramc, float minus_obliquity, float latitude);
float zenith_longitude(float latitude, float ramc, float minus_obliquity);

struct PlacidusCusp {
    float longitude = 0;  // degrees 0..360
    int steps = 0;        // secant steps taken
    bool converged = false;
};
// q = -tan(latitude) tan(obliquity); ramc and obliquity in degrees.
PlacidusCusp placidus_cusp(float fraction, float q, float ramc, float obliquity);

// For i = 1..upper_index: the house 1..12 of longitudes[i] between cusps[1..12];
// result[i] is left as it was for a longitude exactly on a cusp.
void house_positions(const float* longitudes, const float* cusps, int* result, int upper_index);
