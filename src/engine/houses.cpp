#include "engine/houses.h"

#include <algorithm>
#include <cmath>

#include "engine/angle_lanes.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/precise.h"
#include "engine/sidereal.h"

bool houses_converged = true;
HouseSystem house_system = HouseSystem::kPlacidus;

namespace {

constexpr int kSecantTable = 13;  // a[0..12]: at most 11 secant steps

struct CuspRule {
    float fraction;
    int cusp;
    int opposite;
};

const CuspRule kPlacidusCusps[4] = {
    {0.33333334f, 11, 5},
    {0.6666667f, 12, 6},
    {-0.6666667f, 8, 2},
    {-0.33333334f, 9, 3},
};

constexpr double kRadian = kPi / 180.0;
// How far, in degrees of semi-arc, a secant estimate may lie from a root.
constexpr double kSemiArcTolerance = 1e-4;
// Slack on the quadrant's ends, which are floored to hundredths.
constexpr double kQuadrantSlack = 0.01;
// Subintervals of the quadrant searched for a change of sign (at most 1 degree each).
constexpr int kBracketSteps = 180;

double wrapped_degrees(double a) {
    return a - 360.0 * std::floor(a / 360.0);
}

double right_ascension_degrees(double longitude, double obliquity) {
    return wrapped_degrees(std::atan2(std::sin(longitude * kRadian) * std::cos(obliquity * kRadian),
                                      std::cos(longitude * kRadian)) /
                           kRadian);
}

// The Placidus condition at an ecliptic longitude: the cusp's meridian distance
// minus |p| times its diurnal semi-arc, in degrees. Points that never rise or
// never set get the semi-arc 0 or 180, which keeps the function continuous;
// `real` says whether the semi-arc exists there.
double placidus_condition(double longitude, double p, double q, double ramc, double obliquity,
                          bool& real) {
    const double A = right_ascension_degrees(longitude, obliquity);
    const double c = q * std::sin(A * kRadian);
    real = std::fabs(c) <= 1.0;
    const double semi_arc = std::acos(std::clamp(c, -1.0, 1.0)) / kRadian;
    // East of the meridian for the houses after the Midheaven, west for those before.
    const double distance = std::remainder(p > 0 ? A - ramc : ramc - A, 360.0);
    return distance - std::fabs(p) * semi_arc;
}

struct Quadrant {
    double start, width;  // degrees, going with the signs
};

// Cusps 11 and 12 lie between the Midheaven and the Ascendant, 8 and 9
// between the Descendant and the Midheaven (so 2 and 3 between the
// Ascendant and the Imum Coeli).
Quadrant quadrant_of(float fraction, float midheaven, float ascendant) {
    const double descendant = wrapped_degrees(ascendant + 180.0);
    if (fraction > 0)
        return {midheaven, wrapped_degrees(ascendant - static_cast<double>(midheaven))};
    return {descendant, wrapped_degrees(midheaven - descendant)};
}

bool in_quadrant(float longitude, const Quadrant& quadrant) {
    double offset = wrapped_degrees(longitude - quadrant.start);
    if (offset > 360.0 - kQuadrantSlack) offset -= 360.0;
    return offset >= -kQuadrantSlack && offset <= quadrant.width + kQuadrantSlack;
}

// The root of the Placidus condition inside the quadrant, by bisection of
// the first change of sign where the semi-arc is real.
bool bracketed_cusp(float fraction, float q, float ramc, float obliquity, const Quadrant& quadrant,
                    float& longitude) {
    auto at = [&](double t, bool& real) {
        return placidus_condition(quadrant.start + t * quadrant.width, fraction, q, ramc, obliquity,
                                  real);
    };
    bool real = false;
    double t0 = 0, g0 = at(0, real);
    for (int k = 1; k <= kBracketSteps; ++k) {
        double t1 = static_cast<double>(k) / kBracketSteps;
        double g1 = at(t1, real);
        if ((g0 <= 0) != (g1 <= 0) || g1 == 0) {
            double low = t0, high = t1, g_low = g0;
            for (int i = 0; i < 60; ++i) {
                const double mid = 0.5 * (low + high);
                const double g_mid = at(mid, real);
                if ((g_mid <= 0) == (g_low <= 0)) {
                    low = mid;
                    g_low = g_mid;
                } else {
                    high = mid;
                }
            }
            const double root = 0.5 * (low + high);
            at(root, real);
            if (real) {
                longitude =
                    static_cast<float>(wrapped_degrees(quadrant.start + root * quadrant.width));
                if (longitude >= 360.0f) longitude = 0.0f;
                return true;
            }
        }
        t0 = t1;
        g0 = g1;
    }
    return false;
}

}  // namespace

namespace {

// The secant searches of up to four houses in four lanes: each lane takes
// the steps its search takes alone, and keeps its value once it stops.
[[gnu::always_inline]] inline FloatLanes semi_arc_equation(FloatLanes x, FloatLanes p, float q,
                                                           float ramc) {
    const FloatLanes argument = narrow(widen(x) * widen(p) + ramc);
    return narrow(static_cast<double>(q) * widen(sin_degrees(argument)) - widen(cos_degrees(x)));
}

constexpr int kMostCusps = 4;
constexpr int kCuspGroups = (kMostCusps + kLanes - 1) / kLanes;

KELVORAN_LANE_CLONES void placidus_cusps(const float* p, int count, float q, float ramc,
                                         float obliquity, PlacidusCusp* result) {
    // Per group: a0, a1 the last two estimates and f0, f1 the equation there.
    FloatLanes fraction[kCuspGroups] = {}, a0[kCuspGroups] = {}, a1[kCuspGroups] = {},
               f0[kCuspGroups] = {}, f1[kCuspGroups] = {};
    IntLanes searching[kCuspGroups] = {}, converged[kCuspGroups] = {}, last[kCuspGroups] = {};
    const int groups = (count + kLanes - 1) / kLanes;
    for (int g = 0; g < groups; ++g) {
        for (int i = 0; i < kLanes; ++i) {
            const int c = g * kLanes + i;
            fraction[g][i] = p[c < count ? c : 0];
        }
        a0[g] = lanes_of(1e-9f);
        a1[g] = lanes_of(180.0f);
        f0[g] = semi_arc_equation(a0[g], fraction[g], q, ramc);
        f1[g] = semi_arc_equation(a1[g], fraction[g], q, ramc);
        searching[g] = IntLanes{} == 0;
        converged[g] = IntLanes{};
        last[g] = IntLanes{} + 1;
    }
    for (int m = 2; m < kSecantTable; ++m) {
        bool any_moving = false;
        for (int g = 0; g < groups; ++g) {
            const Lanes rise = widen(f1[g]) - widen(f0[g]);
            const FloatLanes next =
                narrow(widen(a1[g]) - (widen(a1[g]) - widen(a0[g])) * widen(f1[g]) / rise);
            // A flat secant has no next estimate: the last one is kept.
            const IntLanes moving = searching[g] & narrow(rise != 0.0) & finite(next);
            searching[g] = moving;
            if (!any(moving)) continue;
            any_moving = true;
            const FloatLanes a2 = moving ? next : a1[g];
            const FloatLanes f2 = semi_arc_equation(a2, fraction[g], q, ramc);
            const IntLanes settled = absolute(a2 - a1[g]) <= 0.001f;
            converged[g] |= moving & settled;
            last[g] = moving ? IntLanes{} + m : last[g];
            a0[g] = moving ? a1[g] : a0[g];
            f0[g] = moving ? f1[g] : f0[g];
            a1[g] = a2;
            f1[g] = moving ? f2 : f1[g];
            searching[g] = moving & ~settled;
        }
        if (!any_moving) break;
    }
    // The cusp of each estimate, and how far the estimate is from its root.
    const double cos_obliquity = cos_degrees(obliquity);
    for (int g = 0; g < groups; ++g) {
        const FloatLanes x = a1[g];
        FloatLanes A = narrow(widen(x) * widen(fraction[g]) + ramc);
        A = A < 0.0f ? A + 360.0f : A;
        A = float_modulo(A, 360.0f);
        const SinCosLanes turn = sin_cos(widen(A) * kPi / 180.0);
        const FloatLanes tangent = narrow(turn.sin / turn.cos);
        FloatLanes lambda =
            narrow(arctangent(widen(narrow(widen(tangent) / cos_obliquity))) * 180.0 / kPi);
        lambda = lambda < 0.0f ? lambda + 180.0f : lambda;
        lambda = A > 180.0f ? lambda + 180.0f : lambda;
        const FloatLanes longitude = float_modulo(lambda, 360.0f);

        // One Newton step in double precision on the semi-arc equation.
        const Lanes xd = widen(x), pd = widen(fraction[g]);
        const SinCosLanes at_A = sin_cos((xd * pd + ramc) * kRadian);
        const SinCosLanes at_x = sin_cos(xd * kRadian);
        const Lanes f = q * at_A.sin - at_x.cos;
        const Lanes slope = (q * pd * at_A.cos + at_x.sin) * kRadian;
        const Lanes error =
            slope == 0.0 ? (f == 0.0 ? Lanes{} : lanes_of(HUGE_VAL)) : absolute(f / slope);
        for (int i = 0; i < kLanes && g * kLanes + i < count; ++i) {
            PlacidusCusp& cusp = result[g * kLanes + i];
            cusp = PlacidusCusp{};
            cusp.converged = converged[g][i] != 0;
            cusp.steps = last[g][i] - 1;
            cusp.semi_arc = x[i];
            cusp.longitude = longitude[i];
            cusp.semi_arc_error = error[i];
        }
    }
}

// The secant's cusp when it is sound, else the bracketed root.
[[gnu::always_inline]] inline PlacidusCusp sound_cusp(PlacidusCusp cusp, float fraction, float q,
                                                      float ramc, float obliquity, float midheaven,
                                                      float ascendant) {
    const Quadrant quadrant = quadrant_of(fraction, midheaven, ascendant);
    // The secant can settle on a root of another house, or stop short of
    // one; its estimate stands only where it solves this house's condition.
    const bool sound = cusp.semi_arc > 0 && cusp.semi_arc < 180 &&
                       cusp.semi_arc_error <= kSemiArcTolerance &&
                       in_quadrant(cusp.longitude, quadrant);
    if (sound) {
        cusp.converged = true;
        return cusp;
    }
    float longitude = 0;
    cusp.converged = bracketed_cusp(fraction, q, ramc, obliquity, quadrant, longitude);
    if (cusp.converged) {
        cusp.longitude = longitude;
        cusp.bracketed = true;
    }
    return cusp;
}

}  // namespace

PlacidusCusp placidus_cusp(float p, float q, float ramc, float obliquity) {
    PlacidusCusp result;
    placidus_cusps(&p, 1, q, ramc, obliquity, &result);
    return result;
}

PlacidusCusp sound_placidus_cusp(float fraction, float q, float ramc, float obliquity,
                                 float midheaven, float ascendant) {
    return sound_cusp(placidus_cusp(fraction, q, ramc, obliquity), fraction, q, ramc, obliquity,
                      midheaven, ascendant);
}

namespace {

[[gnu::always_inline]] inline float zenith_longitude(float latitude, float ramc,
                                                     float minus_obliquity) {
    float c = 0, s = 0;
    polar_to_rectangular(latitude, 1.0f, c, s);
    float X = 0, Y = 0;
    polar_to_rectangular(ramc, c, X, Y);
    // Equatorial to ecliptic: turn the (Y, Z) pair by minus the obliquity.
    float angle = 0, radius = 0;
    rectangular_to_polar(Y, s, angle, radius);
    angle = static_cast<float>(angle + static_cast<double>(minus_obliquity));
    float Yp = 0, Zp = 0;
    polar_to_rectangular(angle, radius, Yp, Zp);
    float longitude = 0, projected = 0;
    rectangular_to_polar(X, Yp, longitude, projected);
    if (longitude < 0) longitude = static_cast<float>(longitude + 2.0 * kPi);
    return longitude;
}

[[gnu::always_inline]] inline void set_angles(PositionSet& set, float ramc, float minus_obliquity,
                                              float latitude) {
    float c = 0, s = 0;
    polar_to_rectangular(ramc, 1.0f, c, s);
    float x = static_cast<float>(c * std::cos(static_cast<double>(minus_obliquity)));
    float y = s;
    float mc = 0, radius = 0;
    rectangular_to_polar(x, y, mc, radius);
    set.Cusp[10] = truncate_hundredths(radians_to_degrees(mc));
    set.Cusp[4] = float_modulo(set.Cusp[10] + 180.0f, 360.0f);

    const float zenith = zenith_longitude(latitude, ramc, minus_obliquity);
    set.Cusp[1] = float_modulo(
        truncate_hundredths(radians_to_degrees(static_cast<float>(zenith + 1.5707963267948966))),
        360.0f);
    // Beyond the polar circles the formula can give the point of the ecliptic
    // that sets; the rising one is opposite, where the hour angle is east.
    // Its sign alone decides: sin(alpha - ramc) for the right ascension alpha
    // = atan2(Y, X), which is Y cos(ramc) - X sin(ramc) over the radius.
    const SinCos longitude = sin_cos(set.Cusp[1] * kRadian);
    const SinCos obliquity = sin_cos(-static_cast<double>(minus_obliquity));
    const SinCos turn = sin_cos(static_cast<double>(ramc));
    const double X = longitude.cos, Y = longitude.sin * obliquity.cos;
    if (Y * turn.cos - X * turn.sin < 0) set.Cusp[1] = float_modulo(set.Cusp[1] + 180.0f, 360.0f);
    set.Cusp[7] = float_modulo(set.Cusp[1] + 180.0f, 360.0f);
}

}  // namespace

void compute_angles(float ramc, float minus_obliquity, float latitude) {
    set_angles(ActivePositions, ramc, minus_obliquity, latitude);
}

namespace {

struct HouseSystemName {
    HouseSystem system;
    const char* option;
    const char* display;
};

const HouseSystemName kHouseSystems[] = {
    {HouseSystem::kPlacidus, "placidus", "Placidus"},
    {HouseSystem::kKoch, "koch", "Koch"},
    {HouseSystem::kRegiomontanus, "regiomontanus", "Regiomontanus"},
    {HouseSystem::kCampanus, "campanus", "Campanus"},
    {HouseSystem::kEqual, "equal", "Equal"},
    {HouseSystem::kWholeSign, "whole-sign", "Whole Sign"},
    {HouseSystem::kPorphyry, "porphyry", "Porphyry"},
};

const HouseSystemName& name_of(HouseSystem system) {
    for (const HouseSystemName& n : kHouseSystems)
        if (n.system == system) return n;
    return kHouseSystems[0];
}

struct Vector {
    double x, y, z;
};

Vector operator*(double k, const Vector& v) {
    return {k * v.x, k * v.y, k * v.z};
}
Vector operator+(const Vector& a, const Vector& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vector cross(const Vector& a, const Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Vector& a, const Vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The sky of a moment in equatorial unit vectors: the meridian's point of
// the equator, the east point, the zenith and the north point of the horizon.
struct Sky {
    Vector meridian, east, zenith, north;
    double sin_obliquity, cos_obliquity;
};

Sky sky_at(double ramc, double obliquity, double latitude) {
    const double t = ramc * kRadian, phi = latitude * kRadian;
    const Vector meridian{std::cos(t), std::sin(t), 0}, pole{0, 0, 1};
    Sky sky;
    sky.meridian = meridian;
    sky.east = {-std::sin(t), std::cos(t), 0};
    sky.zenith = std::cos(phi) * meridian + std::sin(phi) * pole;
    sky.north = -std::sin(phi) * meridian + std::cos(phi) * pole;
    sky.sin_obliquity = std::sin(obliquity * kRadian);
    sky.cos_obliquity = std::cos(obliquity * kRadian);
    return sky;
}

// Longitude of the point east of the meridian where the ecliptic crosses the
// great circle through the north and south points of the horizon and
// `through`. With `through` the east point that circle is the horizon.
float circle_cusp(const Sky& sky, const Vector& through) {
    const Vector ecliptic_pole{0, -sky.sin_obliquity, sky.cos_obliquity};
    Vector d = cross(ecliptic_pole, cross(sky.north, through));
    if (dot(d, sky.east) < 0) d = -1.0 * d;
    const double y = d.y * sky.cos_obliquity + d.z * sky.sin_obliquity;
    const float longitude = static_cast<float>(wrapped_degrees(std::atan2(y, d.x) / kRadian));
    return longitude >= 360.0f ? 0.0f : longitude;
}

// The angles as given, and cusps 11, 12, 2, 3 with their opposites.
void fill_cusps(const HouseFrame& frame, const float eastern[4], float* cusps) {
    cusps[1] = frame.ascendant;
    cusps[10] = frame.midheaven;
    cusps[11] = eastern[0];
    cusps[12] = eastern[1];
    cusps[2] = eastern[2];
    cusps[3] = eastern[3];
    for (int h : {1, 10, 11, 12, 2, 3})
        cusps[(h + 5) % 12 + 1] = float_modulo(cusps[h] + 180.0f, 360.0f);
}

// Cusps 11, 12, 2, 3 on the circles through the north and south points and
// the points 30, 60, 120 and 150 degrees east of `top` along the great
// circle from `top` through the east point.
void circle_cusps(const HouseFrame& frame, const Sky& sky, const Vector& top, float* cusps) {
    float eastern[4];
    const double offsets[4] = {30, 60, 120, 150};
    for (int k = 0; k < 4; ++k) {
        const double h = offsets[k] * kRadian;
        eastern[k] = circle_cusp(sky, std::cos(h) * top + std::sin(h) * sky.east);
    }
    fill_cusps(frame, eastern, cusps);
}

}  // namespace

const char* house_system_option_name(HouseSystem system) {
    return name_of(system).option;
}

const char* house_system_display_name(HouseSystem system) {
    return name_of(system).display;
}

bool house_system_from_name(const std::string& name, HouseSystem& system) {
    for (const HouseSystemName& n : kHouseSystems) {
        if (name != n.option) continue;
        system = n.system;
        return true;
    }
    return false;
}

// Regiomontanus: the equator divided in twelve from the meridian.
bool regiomontanus_cusps(const HouseFrame& frame, float* cusps) {
    const Sky sky = sky_at(frame.ramc, frame.obliquity, frame.latitude);
    circle_cusps(frame, sky, sky.meridian, cusps);
    return true;
}

// Campanus: the prime vertical divided in twelve from the zenith.
bool campanus_cusps(const HouseFrame& frame, float* cusps) {
    const Sky sky = sky_at(frame.ramc, frame.obliquity, frame.latitude);
    circle_cusps(frame, sky, sky.zenith, cusps);
    return true;
}

// Porphyry: each quadrant between the angles in three equal parts.
bool porphyry_cusps(const HouseFrame& frame, float* cusps) {
    const double above = wrapped_degrees(static_cast<double>(frame.ascendant) - frame.midheaven);
    const double below = 180.0 - above;
    const float eastern[4] = {
        static_cast<float>(wrapped_degrees(frame.midheaven + above / 3.0)),
        static_cast<float>(wrapped_degrees(frame.midheaven + 2.0 * above / 3.0)),
        static_cast<float>(wrapped_degrees(frame.ascendant + below / 3.0)),
        static_cast<float>(wrapped_degrees(frame.ascendant + 2.0 * below / 3.0)),
    };
    fill_cusps(frame, eastern, cusps);
    return true;
}

// Koch: the cusps rise at the thirds of the time the Midheaven's degree
// takes to rise to the meridian (its diurnal semi-arc), before and after now.
// Beyond the polar circles that degree need not rise at all.
bool koch_cusps(const HouseFrame& frame, float* cusps) {
    if (std::fabs(frame.latitude) >= 90.0f - frame.obliquity) {
        porphyry_cusps(frame, cusps);
        return false;
    }
    const double ramc = frame.ramc * kRadian, obliquity = frame.obliquity * kRadian;
    const double midheaven = std::atan2(std::sin(ramc), std::cos(ramc) * std::cos(obliquity));
    const double declination = std::asin(std::sin(obliquity) * std::sin(midheaven));
    const double sine = std::tan(frame.latitude * kRadian) * std::tan(declination);
    const double semi_arc = 90.0 + std::asin(std::clamp(sine, -1.0, 1.0)) / kRadian;
    float eastern[4];
    const double thirds[4] = {-2, -1, 1, 2};
    for (int k = 0; k < 4; ++k) {
        const Sky sky =
            sky_at(frame.ramc + thirds[k] * semi_arc / 3.0, frame.obliquity, frame.latitude);
        eastern[k] = circle_cusp(sky, sky.east);
    }
    fill_cusps(frame, eastern, cusps);
    return true;
}

// Equal: thirty degrees each from the Ascendant.
bool equal_cusps(const HouseFrame& frame, float* cusps) {
    for (int h = 1; h <= 12; ++h)
        cusps[h] = float_modulo(frame.ascendant + 30.0f * static_cast<float>(h - 1), 360.0f);
    return true;
}

// Whole Sign: house n is the n-th sign from the Ascendant's, whole.
bool whole_sign_cusps(const HouseFrame& frame, float* cusps) {
    const float first = 30.0f * std::floor(frame.ascendant / 30.0f);
    for (int h = 1; h <= 12; ++h)
        cusps[h] = float_modulo(first + 30.0f * static_cast<float>(h - 1), 360.0f);
    return true;
}

namespace {

bool counts_from_ascendant(HouseSystem system) {
    return system == HouseSystem::kEqual || system == HouseSystem::kWholeSign;
}

bool system_cusps(HouseSystem system, const HouseFrame& frame, float* cusps) {
    switch (system) {
        case HouseSystem::kKoch:
            return koch_cusps(frame, cusps);
        case HouseSystem::kRegiomontanus:
            return regiomontanus_cusps(frame, cusps);
        case HouseSystem::kCampanus:
            return campanus_cusps(frame, cusps);
        case HouseSystem::kEqual:
            return equal_cusps(frame, cusps);
        case HouseSystem::kWholeSign:
            return whole_sign_cusps(frame, cusps);
        case HouseSystem::kPorphyry:
            return porphyry_cusps(frame, cusps);
        case HouseSystem::kPlacidus:
            break;
    }
    return true;
}

// Every cusp and angle less the ayanamsa. The angles are not floored a
// second time: they stay within a hundredth of the true ones.
void to_chart_zodiac(PositionSet& set, HouseSystem system, float ayanamsa,
                     const HouseFrame& frame) {
    set.Ascendant = zodiac_longitude(set.Ascendant, ayanamsa);
    set.Midheaven = zodiac_longitude(set.Midheaven, ayanamsa);
    set.Ayanamsa = ayanamsa;
    if (counts_from_ascendant(system)) {
        HouseFrame sidereal = frame;
        sidereal.ascendant = set.Ascendant;
        sidereal.midheaven = set.Midheaven;
        system_cusps(system, sidereal, set.Cusp);
        return;
    }
    for (int h : {2, 3, 5, 6, 8, 9, 11, 12}) set.Cusp[h] = zodiac_longitude(set.Cusp[h], ayanamsa);
    set.Cusp[1] = set.Ascendant;
    set.Cusp[10] = set.Midheaven;
    set.Cusp[7] = float_modulo(set.Cusp[1] + 180.0f, 360.0f);
    set.Cusp[4] = float_modulo(set.Cusp[10] + 180.0f, 360.0f);
}

}  // namespace

namespace {

// The moment's sidereal time and obliquity: the classic theory's, or the
// precise engine's frame in their place.
SiderealTime house_frame(const PersonRecord& record, float universal_hours,
                         const PreciseFrame* frame) {
    SiderealTime st =
        sidereal_moment(record.Month, record.Day, record.Year, universal_hours, record.Longitude);
    if (frame) {
        st.ramc = frame->ramc;
        st.sidereal_hours = frame->sidereal_hours;
        st.obliquity = frame->obliquity;
    }
    return st;
}

[[gnu::always_inline]] inline void houses_in_frame(ChartValue& value, const PersonRecord& record,
                                                   float universal_hours, const SiderealTime& st,
                                                   const ChartOptions& options) {
    PositionSet& set = value.positions;
    value.sidereal_hours = st.sidereal_hours;
    value.obliquity = st.obliquity;
    const float epsilon = st.obliquity;
    // The moment was brought into range by the sidereal time; a latitude that
    // is not a number counts as the equator, so no cusp is lost with it.
    const float latitude = std::isfinite(record.Latitude) ? record.Latitude : 0.0f;
    set_angles(set, degrees_to_radians(st.ramc), degrees_to_radians(-epsilon),
               degrees_to_radians(latitude));
    const float q =
        static_cast<float>(-static_cast<double>(tan_degrees(latitude)) * tan_degrees(epsilon));
    bool converged = true;
    const float midheaven = set.Cusp[10];
    const float ascendant = set.Cusp[1];
    set.Ascendant = ascendant;
    set.Midheaven = midheaven;
    set.Ayanamsa = 0;
    const bool precise = options.engine == PositionEngine::kPrecise;
    const HouseFrame frame{st.ramc, epsilon, latitude, ascendant, midheaven};
    if (options.houses != HouseSystem::kPlacidus) {
        converged = system_cusps(options.houses, frame, set.Cusp);
        if (options.zodiac != Zodiac::kTropical)
            to_chart_zodiac(set, options.houses,
                            chart_ayanamsa(record, universal_hours, options.zodiac, precise),
                            frame);
        value.houses_converged = converged;
        return;
    }
    float fractions[4];
    PlacidusCusp secant[4];
    for (int k = 0; k < 4; ++k) fractions[k] = kPlacidusCusps[k].fraction;
    placidus_cusps(fractions, 4, q, st.ramc, epsilon, secant);
    for (int k = 0; k < 4; ++k) {
        const CuspRule& rule = kPlacidusCusps[k];
        const PlacidusCusp cusp =
            sound_cusp(secant[k], rule.fraction, q, st.ramc, epsilon, midheaven, ascendant);
        converged = converged && cusp.converged;
        set.Cusp[rule.cusp] = cusp.longitude;
        set.Cusp[rule.opposite] = float_modulo(cusp.longitude + 180.0f, 360.0f);
    }
    value.houses_converged = converged;
    if (options.zodiac != Zodiac::kTropical)
        to_chart_zodiac(set, options.houses,
                        chart_ayanamsa(record, universal_hours, options.zodiac, precise), frame);
}

// The value's houses into the program's slots, as the global entry points leave them.
bool store_houses(const ChartValue& value) {
    ActivePositions = value.positions;
    SiderealTimeHours = value.sidereal_hours;
    Obliquity = value.obliquity;
    houses_converged = value.houses_converged;
    return houses_converged;
}

}  // namespace

ChartOptions current_chart_options() {
    return {position_engine, house_system, chart_zodiac};
}

KELVORAN_LANE_CLONES void chart_houses(ChartValue& value, const PersonRecord& record,
                                       float universal_hours, const ChartOptions& options) {
    if (options.engine != PositionEngine::kPrecise) {
        houses_in_frame(value, record, universal_hours,
                        house_frame(record, universal_hours, nullptr), options);
        return;
    }
    const PreciseFrame frame = precise_frame(record, universal_hours);
    houses_in_frame(value, record, universal_hours, house_frame(record, universal_hours, &frame),
                    options);
}

ChartValue compute_chart(const PersonRecord& record, const ChartOptions& options) {
    const float universal_hours = record.Hour + record.TimeZone;
    ChartValue value;
    chart_bodies(value, record, universal_hours, 10, options);
    chart_houses(value, record, universal_hours, options);
    return value;
}

bool compute_houses(const PersonRecord& record, float universal_hours) {
    ChartValue value;
    value.positions = ActivePositions;
    chart_houses(value, record, universal_hours, current_chart_options());
    return store_houses(value);
}

bool compute_positions_and_houses(const PersonRecord& record, float universal_hours) {
    ChartValue value;
    value.positions = ActivePositions;
    const ChartOptions options = current_chart_options();
    chart_bodies(value, record, universal_hours, 10, options);
    chart_houses(value, record, universal_hours, options);
    if (options.engine == PositionEngine::kPrecise)
        precise_positions_complete = value.precise_complete;
    return store_houses(value);
}

void house_positions(const float* longitudes, const float* cusps, int* result, int upper_index) {
    // Each house's start, width and end from the Ascendant, once for all bodies.
    float start[13], stop[13], end[13];
    for (int h = 1; h <= 12; ++h) {
        const int next = h == 12 ? 1 : h + 1;
        start[h] = float_modulo(cusps[h] - cusps[1], 360.0f);
        const float width = float_modulo(cusps[next] - cusps[h], 360.0f);
        stop[h] = start[h] + width;
        end[h] = float_modulo(cusps[next] - cusps[1], 360.0f);
    }
    for (int i = 1; i <= upper_index; ++i) {
        const float d = float_modulo(longitudes[i] - cusps[1], 360.0f);
        // The last house that holds the body; chosen without branches, which
        // a body's place would make unforeseeable.
        int house = result[i];
        for (int h = 1; h <= 12; ++h) {
            // start + width can round past a body that sits exactly on the
            // next cusp; such a body lies in no open house.
            const bool inside = (start[h] < d) & (d < stop[h]) & (d != end[h]);
            house = inside ? h : house;
        }
        result[i] = house;
    }
}
