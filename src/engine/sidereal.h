// The zodiac the longitudes are counted in: the tropical one, or a sidereal
// one whose longitudes are the tropical ones minus the ayanamsa of the moment.
#pragma once

#include <string>

#include "engine/position_set.h"
#include "persons/record.h"

enum class Zodiac { kTropical, kLahiri, kFaganBradley };

// Chosen once at start-up or per command; tropical unless the user asks.
extern Zodiac chart_zodiac;

// "tropical", "lahiri", "fagan-bradley": the command line's names.
const char* zodiac_option_name(Zodiac zodiac);
// "Lahiri", "Fagan-Bradley"; "" for the tropical zodiac.
const char* zodiac_display_name(Zodiac zodiac);
bool zodiac_from_name(const std::string& name, Zodiac& zodiac);

// The mean ayanamsa in degrees at a Julian day (universal time) by our own
// formula: the zodiac's value at its epoch carried by the general
// precession in longitude. 0 for the tropical zodiac.
double classic_ayanamsa(Zodiac zodiac, double julian_day);
// What the engine in use subtracts at the record's moment: the formula above
// for the classic engine, the library's true ayanamsa (with nutation, as
// its apparent positions have it) for the precise one. 0 when tropical.
float chart_ayanamsa(const PersonRecord& record, float universal_hours);
// The same for a zodiac and engine given.
float chart_ayanamsa(const PersonRecord& record, float universal_hours, Zodiac zodiac,
                     bool precise);

// A longitude of the set back in the tropical zodiac, where the equator and
// horizon are: right ascensions, altitudes and rising times start from it.
inline float tropical_longitude(const PositionSet& set, float longitude) {
    if (set.Ayanamsa == 0) return longitude;
    const float v = longitude + set.Ayanamsa;
    return v >= 360.0f ? v - 360.0f : v;
}
// A tropical longitude into the set's zodiac, kept in 0..360.
inline float zodiac_longitude(float tropical, float ayanamsa) {
    if (ayanamsa == 0) return tropical;
    const float v = tropical - ayanamsa;
    return v < 0.0f ? v + 360.0f : v;
}
