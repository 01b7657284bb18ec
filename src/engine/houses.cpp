#include "engine/houses.h"

#include <algorithm>
#include <cmath>

#include "engine/angle_lanes.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/precise.h"

bool HousesConverged = true;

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

double placidus_condition_error(float fraction, float q, float ramc, float obliquity,
                                float longitude) {
    bool real = false;
    const double g = placidus_condition(longitude, fraction, q, ramc, obliquity, real);
    return real ? std::fabs(g) : HUGE_VAL;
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

[[gnu::always_inline]] inline void set_angles(float ramc, float minus_obliquity, float latitude) {
    PositionSet& set = ActivePositions;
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
    set_angles(ramc, minus_obliquity, latitude);
}

namespace {

// The moment's sidereal time and obliquity: the classic theory's, or the
// precise engine's frame in their place.
SiderealTime house_frame(const PersonRecord& record, float universal_hours,
                         const PreciseFrame* frame) {
    SiderealTime st = compute_sidereal_time(record.Month, record.Day, record.Year, universal_hours,
                                            record.Longitude);
    if (frame) {
        st.ramc = frame->ramc;
        st.sidereal_hours = frame->sidereal_hours;
        Obliquity = frame->obliquity;
    }
    return st;
}

[[gnu::always_inline]] inline bool houses_in_frame(const PersonRecord& record,
                                                   const SiderealTime& st) {
    SiderealTimeHours = st.sidereal_hours;
    const float epsilon = Obliquity;
    // The moment was brought into range by the sidereal time; a latitude that
    // is not a number counts as the equator, so no cusp is lost with it.
    const float latitude = std::isfinite(record.Latitude) ? record.Latitude : 0.0f;
    set_angles(degrees_to_radians(st.ramc), degrees_to_radians(-epsilon),
               degrees_to_radians(latitude));
    const float q =
        static_cast<float>(-static_cast<double>(tan_degrees(latitude)) * tan_degrees(epsilon));
    bool converged = true;
    const float midheaven = ActivePositions.Cusp[10];
    const float ascendant = ActivePositions.Cusp[1];
    float fractions[4];
    PlacidusCusp secant[4];
    for (int k = 0; k < 4; ++k) fractions[k] = kPlacidusCusps[k].fraction;
    placidus_cusps(fractions, 4, q, st.ramc, epsilon, secant);
    for (int k = 0; k < 4; ++k) {
        const CuspRule& rule = kPlacidusCusps[k];
        const PlacidusCusp cusp =
            sound_cusp(secant[k], rule.fraction, q, st.ramc, epsilon, midheaven, ascendant);
        converged = converged && cusp.converged;
        ActivePositions.Cusp[rule.cusp] = cusp.longitude;
        ActivePositions.Cusp[rule.opposite] = float_modulo(cusp.longitude + 180.0f, 360.0f);
    }
    HousesConverged = converged;
    return converged;
}

}  // namespace

KELVORAN_LANE_CLONES bool compute_houses(const PersonRecord& record, float universal_hours) {
    if (position_engine != PositionEngine::kPrecise)
        return houses_in_frame(record, house_frame(record, universal_hours, nullptr));
    const PreciseFrame frame = precise_frame(record, universal_hours);
    return houses_in_frame(record, house_frame(record, universal_hours, &frame));
}

KELVORAN_LANE_CLONES bool compute_positions_and_houses(const PersonRecord& record,
                                                       float universal_hours) {
    compute_body_positions(record, universal_hours, 10);
    if (position_engine != PositionEngine::kPrecise)
        return houses_in_frame(record, house_frame(record, universal_hours, nullptr));
    const PreciseFrame frame = precise_frame(record, universal_hours);
    return houses_in_frame(record, house_frame(record, universal_hours, &frame));
}

void house_positions(const float* longitudes, const float* cusps, int* result, int upper_index) {
    for (int i = 1; i <= upper_index; ++i) {
        const float d = float_modulo(longitudes[i] - cusps[1], 360.0f);
        for (int h = 1; h <= 12; ++h) {
            const int next = h == 12 ? 1 : h + 1;
            const float start = float_modulo(cusps[h] - cusps[1], 360.0f);
            const float width = float_modulo(cusps[next] - cusps[h], 360.0f);
            // start + width can round past a body that sits exactly on the
            // next cusp; such a body lies in no open house.
            const bool on_next_cusp = d == float_modulo(cusps[next] - cusps[1], 360.0f);
            if (start < d && d < start + width && !on_next_cusp) result[i] = h;
        }
    }
}
