/*
 * Gives the angle to subtract from tropical longitudes to get those of the chosen zodiac, and
 * translates zodiacs to and from their names. One table supplies both the names and the formula's
 * constants, so a new zodiac needs a row there as well as a mode in precise_ayanamsa. Callers with
 * a record go through chart_ayanamsa, which turns it into a Julian day and then takes the
 * library's value or the formula's.
 */
#include "engine/sidereal.h"

#include "engine/calendar.h"
#include "engine/precise.h"

Zodiac chart_zodiac = Zodiac::kTropical;

namespace {

struct ZodiacDefinition {
    Zodiac zodiac;
    const char* option;
    const char* display;
    double epoch;     // Julian day at which the ayanamsa is defined
    double at_epoch;  // degrees
};

// Lahiri: 23°15'00.658" on 21 March 1956 with that day's nutation, so
// 23°14'43.89" without it; Fagan-Bradley: 24°02'31.36" at B1950.0. These are
// the values the Swiss Ephemeris defines its sidereal modes by.
const ZodiacDefinition kZodiacs[] = {
    {Zodiac::kTropical, "tropical", "", 0, 0},
    {Zodiac::kLahiri, "lahiri", "Lahiri", 2435553.5, 23.250182778 - 0.004658035},
    {Zodiac::kFaganBradley, "fagan-bradley", "Fagan-Bradley", 2433282.42346, 24.042044444},
};

const ZodiacDefinition& definition_of(Zodiac zodiac) {
    for (const ZodiacDefinition& d : kZodiacs)
        if (d.zodiac == zodiac) return d;
    // A value with no row of its own is treated as tropical.
    return kZodiacs[0];
}

// General precession in longitude from J2000, arcseconds (IAU 2006).
double general_precession(double julian_day) {
    const double T = (julian_day - 2451545.0) / 36525.0;
    return T * (5028.796195 + T * (1.1054348 + T * (0.00007964 + T * -0.000023857)));
}

}  // namespace

const char* zodiac_option_name(Zodiac zodiac) {
    return definition_of(zodiac).option;
}

const char* zodiac_display_name(Zodiac zodiac) {
    return definition_of(zodiac).display;
}

bool zodiac_from_name(const std::string& name, Zodiac& zodiac) {
    for (const ZodiacDefinition& d : kZodiacs) {
        if (name != d.option) continue;
        zodiac = d.zodiac;
        return true;
    }
    return false;
}

double classic_ayanamsa(Zodiac zodiac, double julian_day) {
    if (zodiac == Zodiac::kTropical) return 0;
    const ZodiacDefinition& d = definition_of(zodiac);
    // Only the difference from the epoch counts, so the polynomial's J2000 origin cancels out.
    // Lahiri at J2000: the polynomial is 0 there and about -2201.5 arcseconds at the 1956 epoch,
    // so 23.2455 + 2201.5 / 3600 gives about 23.857 degrees.
    return d.at_epoch + (general_precession(julian_day) - general_precession(d.epoch)) / 3600.0;
}

float chart_ayanamsa(const PersonRecord& record, float universal_hours) {
    return chart_ayanamsa(record, universal_hours, chart_zodiac,
                          position_engine == PositionEngine::kPrecise);
}

float chart_ayanamsa(const PersonRecord& record, float universal_hours, Zodiac zodiac,
                     bool precise) {
    if (zodiac == Zodiac::kTropical) return 0;
    const double jd = precise_julian_day(record, universal_hours);
    // A build without the library falls through to the formula even when precision is asked for.
    if (precise && precise_engine_available())
        return static_cast<float>(precise_ayanamsa(zodiac, jd));
    return static_cast<float>(classic_ayanamsa(zodiac, jd));
}
