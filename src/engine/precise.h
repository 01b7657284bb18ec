// The engine that gives positions: the program's own short theories, or the
// Swiss Ephemeris when the user asks for precision.
#pragma once

#include <string>

#include "persons/record.h"

enum class Zodiac;

enum class PositionEngine { kClassic, kPrecise };

// Chosen once at start-up or per command; classic unless the user asks.
extern PositionEngine position_engine;
// False after a precise computation in which the library could not give
// every body (the date is outside its range): those keep the classic values.
extern bool precise_positions_complete;

// Whether this build has the precise engine.
bool precise_engine_available();
// What the library keeps for the calling thread (its files and buffers),
// given back by a thread that is about to end.
void precise_release_thread();
// "Swiss Ephemeris 2.10.03 with its ephemeris files" or "... analytic mode";
// empty when the engine is not built in.
std::string precise_engine_source();

// Sidereal time and obliquity of a moment, as the houses want them.
struct PreciseFrame {
    float ramc = 0;            // degrees 0..360, local
    float sidereal_hours = 0;  // ramc / 15
    float obliquity = 0;       // true obliquity, degrees
};
// Julian day (universal time) of the record's civil date at universal_hours.
double precise_julian_day(const PersonRecord& record, float universal_hours);
PreciseFrame precise_frame(const PersonRecord& record, float universal_hours);

// Fills ActivePositions bodies 1..last_body and the node from the Swiss
// Ephemeris, floored as the classic engine floors (precise_frame gives the
// sidereal time and obliquity). Every mark but the Moon's comes from the
// body's real daily motion, the true node's included. A body the library
// cannot give (a date outside its range) keeps the classic theory's value;
// returns false then.
bool compute_precise_positions(const PersonRecord& record, float universal_hours, int last_body);
// The same into `set` in `zodiac`, touching no global (the library's calls
// take turns under a lock).
struct PositionSet;
bool precise_positions_into(PositionSet& set, const PersonRecord& record, float universal_hours,
                            int last_body, Zodiac zodiac);

// ---- Exact events ------------------------------------------------------------
// Each is false when the library cannot give the moment (a date outside its
// range); the caller keeps its own estimate then. Julian days are universal time.

// The Sun's apparent longitude at a moment in the chart's zodiac, not floored.
bool precise_sun_longitude(double julian_day_ut, double& longitude);
// The moment nearest `guess` at which the Sun's apparent longitude in the
// chart's zodiac is `longitude`, by a bracketed root search, to within 0.01 s.
bool precise_sun_reaches(double guess, double longitude, double& moment);
// The moment nearest `guess` at which the Moon stands `angle` degrees east
// of the Sun (0 new, 90 first quarter, 180 full, 270 last quarter), by a
// bracketed root search, to within 0.1 s.
bool precise_elongation_moment(double guess, double angle, double& moment);

enum class EclipseType { kUnknown, kTotal, kAnnular, kHybrid, kPartial, kPenumbral };
struct PreciseEclipse {
    double greatest = 0;      // moment of greatest eclipse
    bool solar = false;
    EclipseType type = EclipseType::kUnknown;
    float magnitude = 0;      // solar: of the greatest eclipse; lunar: umbral, or penumbral for a penumbral one
};
struct PreciseEclipses {
    PreciseEclipse eclipse[24];   // 0..count-1, in time order
    int count = 0;
};
// The solar (global) and lunar eclipses whose greatest moment lies in
// [from, to), from the library's own searches; at most 24 (a year holds seven).
bool precise_eclipses(double from, double to, PreciseEclipses& found);

// The library's ayanamsa of a sidereal zodiac at a Julian day (universal
// time), with nutation; 0 for the tropical zodiac or without the library.
double precise_ayanamsa(Zodiac zodiac, double julian_day);
