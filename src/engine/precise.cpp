#include "engine/precise.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/position_set.h"
#include "engine/sidereal.h"

#ifdef KELVORAN_HAVE_SWE
#include <swephexp.h>
#endif

PositionEngine position_engine = PositionEngine::kClassic;
bool precise_positions_complete = true;

double precise_julian_day(const PersonRecord& record, float universal_hours) {
    // The true Julian day, Gregorian from October 1582: the classic sidereal
    // formula's own day count is off outside 1801-2099.
    return universal_julian_day(record.Month, record.Day, record.Year, universal_hours);
}

#ifdef KELVORAN_HAVE_SWE

namespace {

// The library keeps its state in globals: every call into it holds this
// lock, so charts on several threads take turns there. Recursive because
// a locked routine may call another (the positions ask for the ayanamsa).
std::recursive_mutex library_lock;
using LibraryGuard = std::lock_guard<std::recursive_mutex>;

// Ephemeris files where the library can find them; without them it falls
// back to its analytic theory by itself.
// Per thread: this build of the library keeps its state (the path, the open
// files) for each thread.
thread_local bool opened = false;

void open_library() {
    const LibraryGuard guard(library_lock);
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
    const LibraryGuard guard(library_lock);
    char error[AS_MAXCH];
    return swe_calc_ut(jd, kLibraryBody[body], kFlags, out, error) >= 0;
}

}  // namespace

bool precise_engine_available() {
    return true;
}

void precise_release_thread() {
    const LibraryGuard guard(library_lock);
    if (!opened) return;
    swe_close();
    opened = false;
}

std::string precise_engine_source() {
    const LibraryGuard guard(library_lock);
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
    const LibraryGuard guard(library_lock);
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
    precise_positions_complete =
        precise_positions_into(ActivePositions, record, universal_hours, last_body, chart_zodiac);
    return precise_positions_complete;
}

bool precise_positions_into(PositionSet& set, const PersonRecord& record, float universal_hours,
                            int last_body, Zodiac zodiac) {
    const LibraryGuard guard(library_lock);
    open_library();
    const double jd = precise_julian_day(record, universal_hours);
    const float ayanamsa = static_cast<float>(precise_ayanamsa(zodiac, jd));
    bool all = true;
    for (int s = 1; s <= 11; ++s) {
        if (s > last_body && s != 2 && s != 11) continue;
        double out[6] = {};
        if (!library_position(jd, s, out)) {
            all = false;
            continue;
        }
        const float longitude = zodiac_longitude(static_cast<float>(out[0]), ayanamsa);
        const float latitude = s == kSun || s == kNode ? 0.0f : static_cast<float>(out[1]);
        const float motion = static_cast<float>(out[3]);
        set.BodyLongitude[s] = modulo_360(truncate_hundredths(longitude));
        set.BodyLatitude[s] = truncate_hundredths(latitude);
        // The true node moves backwards on about three days of four; the
        // Moon never does.
        if (s == kMoon)
            set.RetroMark[s] = 0;
        else
            set.RetroMark[s] = s != kSun && motion < 0 ? 'r' : ' ';
    }
    set.Ayanamsa = ayanamsa;
    return all;
}

namespace {

// Longitude (degrees) and daily motion of a body, as the charts take them.
bool longitude_and_motion(double jd, int body, double& longitude, double& motion) {
    double out[6];
    if (!library_position(jd, body, out)) return false;
    longitude = out[0];
    motion = out[3];
    return true;
}

// A value of the moment that rises through 0 at the root: the angle past
// the target (-180..180 degrees) and its rate in degrees per day.
struct Offset {
    double value = 0, rate = 0;
};

// The root of `offset` nearest `guess`: a Newton step from the guess, a
// bracket around it widened until the sign changes, then Newton steps kept
// inside the bracket (bisection when a step would leave it) until a step is
// shorter than `tolerance` days. `typical_rate` (degrees a day) only sizes
// the bracket.
template <typename OffsetAt>
bool bracketed_root(double guess, double tolerance, double typical_rate, OffsetAt offset_at,
                    double& root) {
    Offset at_guess;
    if (!offset_at(guess, at_guess)) return false;
    const double rate = at_guess.rate > 0 ? at_guess.rate : typical_rate;
    double t = guess - at_guess.value / rate;
    double half_width = 2.0 / typical_rate;   // two degrees' travel either way
    double low = 0, high = 0;
    Offset at_low, at_high;
    for (int widen = 0;; ++widen) {
        low = t - half_width;
        high = t + half_width;
        if (!offset_at(low, at_low) || !offset_at(high, at_high)) return false;
        if (at_low.value < 0 && at_high.value > 0) break;
        if (widen == 6) return false;
        half_width *= 3;
    }
    for (int step = 0; step < 60; ++step) {
        Offset here;
        if (!offset_at(t, here)) return false;
        if (here.value < 0)
            low = t;
        else
            high = t;
        double next = here.rate > 0 ? t - here.value / here.rate : low - 1;
        if (!(next > low && next < high)) next = (low + high) / 2;
        if (std::fabs(next - t) < tolerance || high - low < tolerance) {
            root = next;
            return true;
        }
        t = next;
    }
    return false;
}

constexpr double kSecond = 1.0 / 86400.0;

EclipseType solar_type(int flags) {
    if (flags & SE_ECL_TOTAL) return EclipseType::kTotal;
    if (flags & SE_ECL_ANNULAR) return EclipseType::kAnnular;
    if (flags & SE_ECL_ANNULAR_TOTAL) return EclipseType::kHybrid;
    if (flags & SE_ECL_PARTIAL) return EclipseType::kPartial;
    return EclipseType::kUnknown;
}

EclipseType lunar_type(int flags) {
    if (flags & SE_ECL_TOTAL) return EclipseType::kTotal;
    if (flags & SE_ECL_PARTIAL) return EclipseType::kPartial;
    if (flags & SE_ECL_PENUMBRAL) return EclipseType::kPenumbral;
    return EclipseType::kUnknown;
}

// The eclipses of one kind from `from` on, appended while their greatest
// moment is before `to`.
bool eclipses_of_kind(bool solar, double from, double to, PreciseEclipses& found) {
    const LibraryGuard guard(library_lock);
    char error[AS_MAXCH];
    double start = from;
    while (found.count < static_cast<int>(std::size(found.eclipse))) {
        double times[10] = {};
        const int flags = solar ? swe_sol_eclipse_when_glob(start, SEFLG_SWIEPH, 0, times, 0, error)
                                : swe_lun_eclipse_when(start, SEFLG_SWIEPH, 0, times, 0, error);
        if (flags <= 0 || times[0] < from) return false;
        if (times[0] >= to) return true;
        double attributes[20] = {}, place[10] = {};
        PreciseEclipse& e = found.eclipse[found.count++];
        e.greatest = times[0];
        e.solar = solar;
        if (solar) {
            e.type = solar_type(flags);
            if (swe_sol_eclipse_where(times[0], SEFLG_SWIEPH, place, attributes, error) < 0)
                return false;
            e.magnitude = static_cast<float>(attributes[8]);
        } else {
            e.type = lunar_type(flags);
            if (swe_lun_eclipse_how(times[0], SEFLG_SWIEPH, place, attributes, error) < 0)
                return false;
            e.magnitude = static_cast<float>(
                attributes[e.type == EclipseType::kPenumbral ? 1 : 0]);
        }
        // Eclipses of one kind are at least five months apart.
        start = times[0] + 20;
    }
    return true;
}

}  // namespace

// The Sun in the chart's zodiac, so that a sidereal return is the Sun's
// return to its sidereal place, as the classic search finds it.
static bool sun_in_zodiac(double t, double& longitude, double& motion) {
    if (!longitude_and_motion(t, kSun, longitude, motion)) return false;
    longitude -= precise_ayanamsa(chart_zodiac, t);
    return true;
}

bool precise_sun_longitude(double julian_day_ut, double& longitude) {
    open_library();
    double motion = 0;
    return sun_in_zodiac(julian_day_ut, longitude, motion);
}

bool precise_sun_reaches(double guess, double longitude, double& moment) {
    open_library();
    auto offset_at = [longitude](double t, Offset& o) {
        double sun = 0;
        if (!sun_in_zodiac(t, sun, o.rate)) return false;
        o.value = std::remainder(sun - longitude, 360.0);
        return true;
    };
    return bracketed_root(guess, 0.01 * kSecond, 0.9856, offset_at, moment);
}

bool precise_elongation_moment(double guess, double angle, double& moment) {
    open_library();
    auto offset_at = [angle](double t, Offset& o) {
        double sun = 0, sun_motion = 0, moon = 0, moon_motion = 0;
        if (!longitude_and_motion(t, kSun, sun, sun_motion) ||
            !longitude_and_motion(t, kMoon, moon, moon_motion))
            return false;
        o.value = std::remainder(moon - sun - angle, 360.0);
        o.rate = moon_motion - sun_motion;
        return true;
    };
    return bracketed_root(guess, 0.1 * kSecond, 12.19, offset_at, moment);
}

bool precise_eclipses(double from, double to, PreciseEclipses& found) {
    open_library();
    found = PreciseEclipses{};
    PreciseEclipses lunar;
    if (!eclipses_of_kind(true, from, to, found) || !eclipses_of_kind(false, from, to, lunar))
        return false;
    for (int i = 0; i < lunar.count && found.count < static_cast<int>(std::size(found.eclipse)); ++i)
        found.eclipse[found.count++] = lunar.eclipse[i];
    std::sort(found.eclipse, found.eclipse + found.count,
              [](const PreciseEclipse& a, const PreciseEclipse& b) { return a.greatest < b.greatest; });
    return true;
}

double precise_ayanamsa(Zodiac zodiac, double julian_day) {
    if (zodiac == Zodiac::kTropical) return 0;
    const LibraryGuard guard(library_lock);
    open_library();
    swe_set_sid_mode(zodiac == Zodiac::kLahiri ? SE_SIDM_LAHIRI : SE_SIDM_FAGAN_BRADLEY, 0, 0);
    double ayanamsa = 0;
    char error[AS_MAXCH];
    if (swe_get_ayanamsa_ex_ut(julian_day, SEFLG_SWIEPH, &ayanamsa, error) < 0)
        return classic_ayanamsa(zodiac, julian_day);
    return ayanamsa;
}

#else

double precise_ayanamsa(Zodiac zodiac, double julian_day) {
    return classic_ayanamsa(zodiac, julian_day);
}

bool precise_engine_available() {
    return false;
}

void precise_release_thread() {}

bool precise_sun_longitude(double, double&) {
    return false;
}

bool precise_sun_reaches(double, double, double&) {
    return false;
}

bool precise_elongation_moment(double, double, double&) {
    return false;
}

bool precise_eclipses(double, double, PreciseEclipses& found) {
    found = PreciseEclipses{};
    return false;
}

std::string precise_engine_source() {
    return "";
}

PreciseFrame precise_frame(const PersonRecord&, float) {
    return {};
}

bool precise_positions_into(PositionSet&, const PersonRecord&, float, int, Zodiac) {
    return false;
}

bool compute_precise_positions(const PersonRecord&, float, int) {
    precise_positions_complete = false;
    return false;
}

#endif
