#include "engine/angles.h"

#include <cmath>

namespace {

// Beyond this many turns the ±360 (±24) loops would take too long, or never end
// for infinities; within it they run exactly as they always have.
constexpr float kLoopLimitTurns = 10.0f;

// Quarter turns: pi/2 in a head of 33 bits, so that n times it is exact for
// any n below 2^20, and the tail.
constexpr double kHalfPiHead = 1.57079632673412561417e+00;
constexpr double kHalfPiTail = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 0.63661977236758134308;
constexpr double kReducedLimit = 1.0e6;

// Taylor series on [-pi/4, pi/4] (the first term left out is below 1e-18),
// summed in pairs so that the terms do not wait on one another.
double sin_series(double r, double z, double z2, double z4) {
    constexpr double s1 = -1.0 / 6.0, s2 = 1.0 / 120.0, s3 = -1.0 / 5040.0, s4 = 1.0 / 362880.0,
                     s5 = -1.0 / 39916800.0, s6 = 1.0 / 6227020800.0,
                     s7 = -1.0 / 1307674368000.0, s8 = 1.0 / 355687428096000.0;
    const double low = (s1 + s2 * z) + (s3 + s4 * z) * z2;
    const double high = (s5 + s6 * z) + (s7 + s8 * z) * z2;
    return r + r * z * (low + high * z4);
}

double cos_series(double z, double z2, double z4) {
    constexpr double c2 = 1.0 / 24.0, c3 = -1.0 / 720.0, c4 = 1.0 / 40320.0,
                     c5 = -1.0 / 3628800.0, c6 = 1.0 / 479001600.0, c7 = -1.0 / 87178291200.0,
                     c8 = 1.0 / 20922789888000.0;
    const double low = (c2 + c3 * z) + (c4 + c5 * z) * z2;
    const double high = (c6 + c7 * z) + c8 * z2;
    return 1.0 - 0.5 * z + z2 * (low + high * z4);
}

// Arctangents of 0, 1/8, ... 1, where the series below starts from.
struct ArctangentTable {
    double at[9];
    ArctangentTable() {
        for (int i = 0; i <= 8; ++i) at[i] = std::atan(i / 8.0);
    }
};
const ArctangentTable kArctangents;

// Series of atan u for |u| <= 1/16: the first term left out is below 1e-18 of u.
double arctangent_series(double u) {
    constexpr double a3 = -1.0 / 3.0, a5 = 1.0 / 5.0, a7 = -1.0 / 7.0, a9 = 1.0 / 9.0,
                     a11 = -1.0 / 11.0, a13 = 1.0 / 13.0, a15 = -1.0 / 15.0;
    const double z = u * u, z2 = z * z, z4 = z2 * z2;
    const double low = (a3 + a5 * z) + (a7 + a9 * z) * z2;
    const double high = (a11 + a13 * z) + a15 * z2;
    return u + u * z * (low + high * z4);
}

}  // namespace

double arctangent(double t) {
    const double a = std::fabs(t);
    if (!(a <= 1e15)) return std::atan(t);  // also infinities and NaN
    // Above 1, atan a = pi/2 - atan(1/a).
    const bool inverted = a > 1.0;
    const double b = inverted ? 1.0 / a : a;
    const int i = static_cast<int>(b * 8.0 + 0.5);
    const double c = i / 8.0;
    const double u = (b - c) / (1.0 + b * c);
    double result = kArctangents.at[i] + arctangent_series(u);
    if (inverted) result = (kHalfPiHead - result) + kHalfPiTail;
    return t < 0 ? -result : result;
}

namespace {

// x less n quarter turns, |r| <= pi/4, for |x| below kReducedLimit.
struct Reduced {
    long long n;
    double r;
};

Reduced reduced(double x) {
    const double q = x * kTwoOverPi;
    const long long n = static_cast<long long>(q < 0 ? q - 0.5 : q + 0.5);
    const double nd = static_cast<double>(n);
    return {n, (x - nd * kHalfPiHead) - nd * kHalfPiTail};
}

// One of the two, with only the series it needs.
double sine(double x) {
    if (!(std::fabs(x) < kReducedLimit)) return std::sin(x);
    const auto [n, r] = reduced(x);
    const double z = r * r, z2 = z * z, z4 = z2 * z2;
    const double v = (n & 1) ? cos_series(z, z2, z4) : sin_series(r, z, z2, z4);
    return (n & 2) ? -v : v;
}

double cosine(double x) {
    if (!(std::fabs(x) < kReducedLimit)) return std::cos(x);
    const auto [n, r] = reduced(x);
    const double z = r * r, z2 = z * z, z4 = z2 * z2;
    const double v = (n & 1) ? sin_series(r, z, z2, z4) : cos_series(z, z2, z4);
    return ((n + 1) & 2) ? -v : v;
}

}  // namespace

SinCos sin_cos(double x) {
    if (!(std::fabs(x) < kReducedLimit)) return {std::sin(x), std::cos(x)};
    const auto [n, r] = reduced(x);
    const double z = r * r, z2 = z * z, z4 = z2 * z2;
    const double s = sin_series(r, z, z2, z4), c = cos_series(z, z2, z4);
    switch (n & 3) {
        case 0:
            return {s, c};
        case 1:
            return {c, -s};
        case 2:
            return {-s, -c};
        default:
            return {-c, s};
    }
}

float sin_degrees(float a) {
    return static_cast<float>(sine(a * kPi / 180.0));
}
float cos_degrees(float a) {
    return static_cast<float>(cosine(a * kPi / 180.0));
}
float tan_degrees(float a) {
    return static_cast<float>(std::tan(a * kPi / 180.0));
}
float atan_degrees(float x) {
    return static_cast<float>(std::atan(static_cast<double>(x)) * 180.0 / kPi);
}

float asin_degrees(float x) {
    if (std::fabs(x) >= 1.0f) return x > 0 ? 90.0f : -90.0f;
    const double xd = x;
    return static_cast<float>(std::atan(xd / std::sqrt(1.0 - xd * xd)) * kDegreesPerRadian);
}

float acos_degrees(float x) {
    if (x == 1.0f) return 0.0f;
    if (x == -1.0f) return 180.0f;
    float c = static_cast<float>(1.0 - static_cast<double>(x) * x);
    if (c < 1e-10f) c = 1e-10f;
    return static_cast<float>(90.0 -
                              std::atan(x / std::sqrt(static_cast<double>(c))) * kDegreesPerRadian);
}

float degrees_to_radians(float a) {
    return static_cast<float>(a * (kPi / 180.0));
}
float radians_to_degrees(float r) {
    return static_cast<float>(r * (180.0 / kPi));
}

float float_modulo(float p, float q) {
    const double ratio = static_cast<double>(p) / q;
    const float result = static_cast<float>((ratio - std::floor(ratio)) * q);
    // A remainder a hair below q can round up to q itself; it is a whole turn.
    if (q > 0 && result >= q) return 0.0f;
    return result;
}

float modulo_360(float a) {
    const float result = static_cast<float>(a - std::floor(a / 360.0) * 360.0);
    if (result >= 360.0f) return 0.0f;
    return result;
}

float normalise_degrees(float a) {
    if (!(std::fabs(a) < kLoopLimitTurns * 360.0f)) {
        if (!std::isfinite(a)) return a;
        a = modulo_360(a);
    }
    while (a < 0) a += 360.0f;
    while (a >= 360.0f) a -= 360.0f;
    return a;
}

float normalise_hours(float h) {
    if (!(std::fabs(h) < kLoopLimitTurns * 24.0f)) {
        if (!std::isfinite(h)) return h;
        h = float_modulo(h, 24.0f);
    }
    while (h < 0) h += 24.0f;
    while (h > 24.0f) h -= 24.0f;
    return h;
}

float truncate_hundredths(float a) {
    return static_cast<float>(std::floor(a * 100.0) / 100.0);
}

float angular_distance(float a, float b) {
    float d = std::fabs(a - b);
    if (d > 180.0f) d = 360.0f - d;
    return d;
}

float arcsec_to_degrees(double seconds) {
    const double turns = std::fabs(seconds) / 1296000.0;
    const double frac = turns - std::floor(turns);
    const double sign = seconds > 0 ? 1.0 : (seconds < 0 ? -1.0 : 0.0);
    return static_cast<float>(sign * frac * 360.0);
}

void polar_to_rectangular(float& angle, float radius, float& x, float& y) {
    if (angle == 0.0f) angle = kZeroReplacement;
    const SinCos t = sin_cos(angle);
    x = static_cast<float>(radius * t.cos);
    y = static_cast<float>(radius * t.sin);
}

void rectangular_to_polar(float x, float& y, float& angle, float& radius) {
    if (y == 0.0f) y = kZeroReplacement;
    radius = static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
    if (x == 0.0f) {
        // Straight up or down: the limit of the arctangent from either side.
        angle = static_cast<float>(y > 0 ? kPi / 2.0 : 3.0 * kPi / 2.0);
        return;
    }
    angle = static_cast<float>(arctangent(static_cast<double>(y) / x));
    if (angle < 0) angle = static_cast<float>(angle + kPi);
    if (y < 0) angle = static_cast<float>(angle + kPi);
    // Rounding can lift an angle just short of a full turn onto 2 pi itself.
    if (angle >= static_cast<float>(2.0 * kPi)) angle = 0.0f;
}

float dmm_to_decimal(float x) {
    const double ax = std::fabs(static_cast<double>(x));
    const double whole = std::floor(ax);
    const double sign = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    return static_cast<float>(sign * (whole + (ax - whole) * 100.0 / 60.0));
}
