// The engine that gives positions: the program's own short theories, or the
// Swiss Ephemeris when the user asks for precision.
#pragma once

#include <string>

#include "persons/record.h"

enum class PositionEngine { kClassic, kPrecise };

// Chosen once at start-up or per command; classic unless the user asks.
extern PositionEngine position_engine;
// False after a precise computation in which the library could not give
// every body (the date is outside its range): those keep the classic values.
extern bool precise_positions_complete;

// Whether this build has the precise engine.
bool precise_engine_available();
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
// sidereal time and obliquity). A body the library cannot give (a date
// outside its range) keeps the classic theory's value; returns false then.
bool compute_precise_positions(const PersonRecord& record, float universal_hours, int last_body);
