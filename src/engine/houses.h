// Placidus houses, Midheaven and Ascendant, and the house of each body.
#pragma once

#include "persons/record.h"

// False after a compute_houses for which some Placidus cusp has no solution
// (circumpolar degrees of the ecliptic): that cusp then holds the secant's
// last estimate, always finite.
extern bool HousesConverged;

// Sets Cusp[1..12] of ActivePositions, SiderealTimeHours and Obliquity.
// Returns HousesConverged.
bool compute_houses(const PersonRecord& record, float universal_hours);
// compute_positions of every body and compute_houses of one moment, with
// the precise engine's sidereal time and obliquity asked of the library
// once for both. Returns HousesConverged.
bool compute_positions_and_houses(const PersonRecord& record, float universal_hours);
// All radians. Sets Cusp[10], Cusp[4], Cusp[1], Cusp[7].
void compute_angles(float ramc, float minus_obliquity, float latitude);

struct PlacidusCusp {
    float longitude = 0;  // degrees 0..360
    int steps = 0;        // secant steps taken
    bool converged = false;
    float semi_arc = 0;      // the secant's last estimate, degrees
    bool bracketed = false;  // solved by bisection inside the quadrant
    // Degrees from semi_arc to the root of its equation, by one Newton step.
    double semi_arc_error = 0;
};
// The secant search alone. q = -tan(latitude) tan(obliquity); ramc and
// obliquity in degrees.
PlacidusCusp placidus_cusp(float fraction, float q, float ramc, float obliquity);
// The secant's cusp when it solves the condition of its house and lies in
// its quadrant (found from the Midheaven and the Ascendant); otherwise the
// root inside the quadrant by bisection. Not converged only when the house
// has no solution.
PlacidusCusp sound_placidus_cusp(float fraction, float q, float ramc, float obliquity,
                                 float midheaven, float ascendant);
// |meridian distance - |fraction| x semi-arc| in degrees at an ecliptic
// longitude; infinite where the semi-arc is not real.
double placidus_condition_error(float fraction, float q, float ramc, float obliquity,
                                float longitude);

// For i = 1..upper_index: the house 1..12 of longitudes[i] between cusps[1..12];
// result[i] is left as it was for a longitude exactly on a cusp.
void house_positions(const float* longitudes, const float* cusps, int* result, int upper_index);
