// The houses (Placidus and the other systems), Midheaven and Ascendant, and
// the house of each body.
#pragma once

#include <string>

#include "persons/record.h"

enum class HouseSystem {
    kPlacidus,
    kKoch,
    kRegiomontanus,
    kCampanus,
    kEqual,
    kWholeSign,
    kPorphyry
};

// Chosen once at start-up or per command; Placidus unless the user asks.
extern HouseSystem house_system;

// "placidus", "koch", "regiomontanus", "campanus", "equal", "whole-sign",
// "porphyry": the command line's names.
const char* house_system_option_name(HouseSystem system);
// "Placidus", "Koch", ..., "Whole Sign", "Porphyry".
const char* house_system_display_name(HouseSystem system);
bool house_system_from_name(const std::string& name, HouseSystem& system);

// False after a compute_houses for which some Placidus cusp has no solution
// (circumpolar degrees of the ecliptic): that cusp then holds the secant's
// last estimate, always finite. Koch houses have none beyond the polar circles.
extern bool houses_converged;

// Sets Cusp[1..12], Ascendant, Midheaven and Ayanamsa of ActivePositions
// in house_system and chart_zodiac, SiderealTimeHours and Obliquity.
// Returns houses_converged. Koch, like Placidus, has no cusps beyond the
// polar circles; they are then Porphyry's and houses_converged is false.
bool compute_houses(const PersonRecord& record, float universal_hours);
// compute_positions of every body and compute_houses of one moment, with
// the precise engine's sidereal time and obliquity asked of the library
// once for both. Returns houses_converged.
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

// The other systems, one function each, from the sidereal time, obliquity
// and latitude the engine gives (all degrees). They fill cusps[1..12] with
// longitudes 0..360 and keep the Ascendant and Midheaven given (the ones
// compute_angles finds, floored to hundredths) on cusps 1 and 10, except
// Equal and Whole Sign, which count from the Ascendant in its own zodiac.
// False when the system has no cusps there (Koch beyond the polar circles).
struct HouseFrame {
    float ramc = 0;
    float obliquity = 0;
    float latitude = 0;
    float ascendant = 0;
    float midheaven = 0;
};
bool koch_cusps(const HouseFrame& frame, float* cusps);
bool regiomontanus_cusps(const HouseFrame& frame, float* cusps);
bool campanus_cusps(const HouseFrame& frame, float* cusps);
bool equal_cusps(const HouseFrame& frame, float* cusps);
bool whole_sign_cusps(const HouseFrame& frame, float* cusps);
bool porphyry_cusps(const HouseFrame& frame, float* cusps);

// For i = 1..upper_index: the house 1..12 of longitudes[i] between cusps[1..12];
// result[i] is left as it was for a longitude exactly on a cusp.
void house_positions(const float* longitudes, const float* cusps, int* result, int upper_index);
