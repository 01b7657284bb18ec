#include "engine/precise.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/position_set.h"

#ifdef KELVORAN_HAVE_SWE
#include <swephexp.h>
#endif

PositionEngine position_engine = PositionEngine::kClassic;
bool precise_positions_complete = true;

double precise_julian_day(const PersonRecord& record, float universal_hours) {
    // The true Julian day, Gregorian from October 1582: the classic sidereal
    // formula's own day count is off outside 1801-2099.
    return julian_day(record.Month, record.Day, record.Year) +
           engine_universal_hours(universal_hours) / 24.0;
}

#ifdef KELVORAN_HAVE_SWE

namespace {

// Ephemeris files where the library can find them; without them it falls
// back to its analytic theory by itself.
void open_library() {
    static bool opened = false;
    if (opened) return;
    opened = true;
#ifdef KELVORAN_SWE_EPHE_DIR
    swe_set_ephe_path(const_cast<char*>(KELVORAN_SWE_EPHE_DIR));
#else
    swe_set_ephe_path(nullptr);
#endif
}

const int kLibraryBody[12] = {-1,        SE_SUN,     SE_MOON,   SE_MERCURY,
                              SE_VENUS,  SE_MARS,    SE_JUPITER, SE_SATURN,
                              SE_URANUS, SE_NEPTUNE, SE_PLUTO,  SE_TRUE_NODE};

constexpr int kFlags = SEFLG_SWIEPH | SEFLG_SPEED;

// Apparent longitude, latitude and daily motion in longitude; false when
// the library has no position for the moment.
bool library_position(double jd, int body, double out[6]) {
    char error[AS_MAXCH];
    return swe_calc_ut(jd, kLibraryBody[body], kFlags, out, error) >= 0;
}

}  // namespace

bool precise_engine_available() {
    return true;
}

std::string precise_engine_source() {
    open_library();
    char version[AS_MAXCH];
    swe_version(version);
    double out[6];
    char error[AS_MAXCH];
    const int used = swe_calc_ut(2451545.0, SE_SUN, kFlags, out, error);
    const bool files = used >= 0 && (used & SEFLG_SWIEPH) != 0;
    return std::string("Swiss Ephemeris ") + version +
           (files ? " with its ephemeris files" : " in its analytic mode");
}

PreciseFrame precise_frame(const PersonRecord& record, float universal_hours) {
    open_library();
    const double jd = precise_julian_day(record, universal_hours);
    double nutation[6] = {};
    char error[AS_MAXCH];
    swe_calc_ut(jd, SE_ECL_NUT, 0, nutation, error);
    PreciseFrame frame;
    const float greenwich = static_cast<float>(swe_sidtime(jd) * 15.0);
    frame.ramc = float_modulo(greenwich - engine_longitude(record.Longitude), 360.0f);
    frame.sidereal_hours = frame.ramc / 15.0f;
    frame.obliquity = static_cast<float>(nutation[0]);
    return frame;
}

bool compute_precise_positions(const PersonRecord& record, float universal_hours, int last_body) {
    open_library();
    const double jd = precise_julian_day(record, universal_hours);
    PositionSet& set = ActivePositions;
    bool all = true;
    for (int s = 1; s <= 11; ++s) {
        if (s > last_body && s != 2 && s != 11) continue;
        double out[6] = {};
        if (!library_position(jd, s, out)) {
            all = false;
            continue;
        }
        const float longitude = static_cast<float>(out[0]);
        const float latitude = s == kSun || s == kNode ? 0.0f : static_cast<float>(out[1]);
        const float motion = static_cast<float>(out[3]);
        set.BodyLongitude[s] = modulo_360(truncate_hundredths(longitude));
        set.BodyLatitude[s] = truncate_hundredths(latitude);
        if (s == kMoon || s == kNode)
            set.RetroMark[s] = 0;
        else
            set.RetroMark[s] = s != kSun && motion < 0 ? 'r' : ' ';
    }
    precise_positions_complete = all;
    return all;
}

#else

bool precise_engine_available() {
    return false;
}

std::string precise_engine_source() {
    return "";
}

PreciseFrame precise_frame(const PersonRecord&, float) {
    return {};
}

bool compute_precise_positions(const PersonRecord&, float, int) {
    precise_positions_complete = false;
    return false;
}

#endif
