/*
 * Rounds out the inline angle arithmetic with the slower conversions, mostly worked in double and
 * returned as float. No state is shared. The two normalisers step by whole turns, after a modulo
 * from the header when the value is large.
 */
#include "engine/angles.h"

#include <cmath>

namespace {

// Beyond this many turns the ±360 (±24) loops would take too long, or never end
// for infinities; within it they run exactly as they always have.
constexpr float kLoopLimitTurns = 10.0f;

}  // namespace

float tan_degrees(float a) {
    return static_cast<float>(std::tan(a * kPi / 180.0));
}
float atan_degrees(float x) {
    return static_cast<float>(std::atan(static_cast<double>(x)) * 180.0 / kPi);
}

float asin_degrees(float x) {
    // Taken early because the root below would be zero or of a negative number.
    if (std::fabs(x) >= 1.0f) return x > 0 ? 90.0f : -90.0f;
    const double xd = x;
    return static_cast<float>(std::atan(xd / std::sqrt(1.0 - xd * xd)) * kDegreesPerRadian);
}

float acos_degrees(float x) {
    if (x == 1.0f) return 0.0f;
    if (x == -1.0f) return 180.0f;
    float c = static_cast<float>(1.0 - static_cast<double>(x) * x);
    // Keeps the divisor above zero when x is near or beyond 1 in size.
    if (c < 1e-10f) c = 1e-10f;
    return static_cast<float>(90.0 -
                              std::atan(x / std::sqrt(static_cast<double>(c))) * kDegreesPerRadian);
}

float normalise_degrees(float a) {
    // Negated so that NaN enters too and is returned unchanged.
    if (!(std::fabs(a) < kLoopLimitTurns * 360.0f)) {
        if (!std::isfinite(a)) return a;
        a = modulo_360(a);
    }
    while (a < 0) a += 360.0f;
    while (a >= 360.0f) a -= 360.0f;
    return a;
}

// The strict comparison keeps 24, so 48 gives 24.
float normalise_hours(float h) {
    if (!(std::fabs(h) < kLoopLimitTurns * 24.0f)) {
        if (!std::isfinite(h)) return h;
        h = float_modulo(h, 24.0f);
    }
    while (h < 0) h += 24.0f;
    while (h > 24.0f) h -= 24.0f;
    return h;
}

float angular_distance(float a, float b) {
    float d = std::fabs(a - b);
    // Takes the shorter way round: 350 and 10 differ by 340, giving 20. Both angles must lie
    // within one turn.
    if (d > 180.0f) d = 360.0f - d;
    return d;
}

float arcsec_to_degrees(double seconds) {
    const double turns = std::fabs(seconds) / 1296000.0;
    const double frac = turns - std::floor(turns);
    const double sign = seconds > 0 ? 1.0 : (seconds < 0 ? -1.0 : 0.0);
    // -1299600 seconds is 1.00278 turns, giving -1 degree.
    return static_cast<float>(sign * frac * 360.0);
}

float dmm_to_decimal(float x) {
    const double ax = std::fabs(static_cast<double>(x));
    const double whole = std::floor(ax);
    const double sign = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    // The sign returns last, so -0.30 gives -0.5.
    return static_cast<float>(sign * (whole + (ax - whole) * 100.0 / 60.0));
}
