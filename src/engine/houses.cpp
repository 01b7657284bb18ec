#include "engine/houses.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/position_set.h"

bool HousesConverged = true;

namespace {

constexpr int kSecantTable = 13;  // a[0..12]: at most 11 secant steps

float semi_arc_equation(float x, float p, float q, float ramc) {
    const float argument = static_cast<float>(static_cast<double>(x) * p + ramc);
    return static_cast<float>(static_cast<double>(q) * sin_degrees(argument) - cos_degrees(x));
}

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

}  // namespace

PlacidusCusp placidus_cusp(float p, float q, float ramc, float obliquity) {
    float a[kSecantTable] = {};
    float f[kSecantTable] = {};
    a[0] = 1e-9f;
    a[1] = 180.0f;
    f[0] = semi_arc_equation(a[0], p, q, ramc);
    f[1] = semi_arc_equation(a[1], p, q, ramc);

    PlacidusCusp result;
    int last = 1;
    for (int m = 2; m < kSecantTable; ++m) {
        const double rise = static_cast<double>(f[m - 1]) - f[m - 2];
        // A flat secant has no next estimate: keep the last one.
        if (rise == 0.0) break;
        const float next = static_cast<float>(
            a[m - 1] - (static_cast<double>(a[m - 1]) - a[m - 2]) * f[m - 1] / rise);
        if (!std::isfinite(next)) break;
        a[m] = next;
        f[m] = semi_arc_equation(a[m], p, q, ramc);
        last = m;
        if (std::fabs(a[m] - a[m - 1]) <= 0.001f) {
            result.converged = true;
            break;
        }
    }

    result.steps = last - 1;

    float A = static_cast<float>(a[last] * static_cast<double>(p) + ramc);
    if (A < 0) A += 360.0f;
    A = float_modulo(A, 360.0f);
    float lambda = atan_degrees(
        static_cast<float>(tan_degrees(A) / static_cast<double>(cos_degrees(obliquity))));
    if (lambda < 0) lambda += 180.0f;
    if (A > 180.0f) lambda += 180.0f;
    result.longitude = float_modulo(lambda, 360.0f);
    return result;
}

float zenith_longitude(float latitude, float ramc, float minus_obliquity) {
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

void compute_angles(float ramc, float minus_obliquity, float latitude) {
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
    set.Cusp[7] = float_modulo(set.Cusp[1] + 180.0f, 360.0f);
}

bool compute_houses(const PersonRecord& record, float universal_hours) {
    const SiderealTime st = compute_sidereal_time(record.Month, record.Day, record.Year,
                                                  universal_hours, record.Longitude);
    SiderealTimeHours = st.sidereal_hours;
    const float epsilon = Obliquity;
    compute_angles(degrees_to_radians(st.ramc), degrees_to_radians(-epsilon),
                   degrees_to_radians(record.Latitude));
    const float q = static_cast<float>(-static_cast<double>(tan_degrees(record.Latitude)) *
                                       tan_degrees(epsilon));
    bool converged = true;
    for (const CuspRule& rule : kPlacidusCusps) {
        const PlacidusCusp cusp = placidus_cusp(rule.fraction, q, st.ramc, epsilon);
        converged = converged && cusp.converged;
        ActivePositions.Cusp[rule.cusp] = cusp.longitude;
        ActivePositions.Cusp[rule.opposite] = float_modulo(cusp.longitude + 180.0f, 360.0f);
    }
    HousesConverged = converged;
    return converged;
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
