// Angle arithmetic in degrees and hours, single precision. Every function is
// pure except the two polar conversions, which replace an exact zero in the
// caller's variable (see kZeroReplacement).
#pragma once

#include <cmath>

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kDegreesPerRadian = 57.29577951308232;
// Stands in for an exact zero so that an angle or component is never 0.
inline constexpr float kZeroReplacement = 1.7545299657584223e-9f;

// Sine and cosine of one angle in radians, in double: both from one
// reduction. Below a million radians they agree with the C library's to the
// last bit or one above or below it, which no float the engine keeps can
// tell apart; beyond that they are the library's own. Inline, with the
// arctangent below, because every position is a long chain of them.
struct SinCos {
    double sin, cos;
};
inline SinCos sin_cos(double x);
// Arctangent in radians, double, as close to the C library's as sin_cos is.
inline double arctangent(double t);

inline float sin_degrees(float a);
inline float cos_degrees(float a);
float tan_degrees(float a);
float atan_degrees(float x);  // (-90, 90)
float asin_degrees(float x);  // |x| >= 1 gives +-90
float acos_degrees(float x);  // 0..180, clamped near +-1
inline float degrees_to_radians(float a);
inline float radians_to_degrees(float r);

inline float float_modulo(float p, float q);  // [0, q) for q > 0
inline float modulo_360(float a);
float normalise_degrees(float a);          // 0 <= a < 360
float normalise_hours(float h);            // 0 <= h <= 24 (24 stays 24)
inline float truncate_hundredths(float a);        // floored: -0.001 gives -0.01
float angular_distance(float a, float b);  // 0..180
// Seconds of arc (any size, kept in double) reduced to one turn with its sign.
float arcsec_to_degrees(double seconds);

// angle in radians; a zero angle is replaced in the caller's variable.
inline void polar_to_rectangular(float& angle, float radius, float& x, float& y);
// angle in [0, 2 pi); a zero y is replaced in the caller's variable.
inline void rectangular_to_polar(float x, float& y, float& angle, float& radius);

// D.MM (51.29 = 51 degrees 29 minutes) to decimal degrees or hours.
float dmm_to_decimal(float x);

// The series behind sin_cos and arctangent.
namespace angle_series {

// Quarter turns: pi/2 in a head of 33 bits, so that n times it is exact for
// any n below 2^20, and the tail.
inline constexpr double kHalfPiHead = 1.57079632673412561417e+00;
inline constexpr double kHalfPiTail = 6.07710050650619224932e-11;
inline constexpr double kTwoOverPi = 0.63661977236758134308;
inline constexpr double kReducedLimit = 1.0e6;

// Taylor series on [-pi/4, pi/4] (the first term left out is below 1e-18),
// summed in pairs so that the terms do not wait on one another. Templates so
// that four lanes at a time (angle_lanes.h) take the very same steps.
template <class T>
inline T sin_series(T r, T z, T z2, T z4) {
    constexpr double s1 = -1.0 / 6.0, s2 = 1.0 / 120.0, s3 = -1.0 / 5040.0, s4 = 1.0 / 362880.0,
                     s5 = -1.0 / 39916800.0, s6 = 1.0 / 6227020800.0,
                     s7 = -1.0 / 1307674368000.0, s8 = 1.0 / 355687428096000.0;
    const T low = (s1 + s2 * z) + (s3 + s4 * z) * z2;
    const T high = (s5 + s6 * z) + (s7 + s8 * z) * z2;
    return r + r * z * (low + high * z4);
}

template <class T>
inline T cos_series(T z, T z2, T z4) {
    constexpr double c2 = 1.0 / 24.0, c3 = -1.0 / 720.0, c4 = 1.0 / 40320.0,
                     c5 = -1.0 / 3628800.0, c6 = 1.0 / 479001600.0, c7 = -1.0 / 87178291200.0,
                     c8 = 1.0 / 20922789888000.0;
    const T low = (c2 + c3 * z) + (c4 + c5 * z) * z2;
    const T high = (c6 + c7 * z) + c8 * z2;
    return 1.0 - 0.5 * z + z2 * (low + high * z4);
}

// Arctangents of 0, 1/8, ... 2, where the series below starts from.
inline constexpr double kArctangents[17] = {
    0.0,                 0.12435499454676144, 0.24497866312686414, 0.35877067027057225,
    0.4636476090008061,  0.5585993153435624,  0.6435011087932844,  0.7188299996216245,
    0.7853981633974483,  0.844153986113171,   0.8960553845713439,  0.9420000403794636,
    0.982793723247329,   1.0191413442663497,  1.0516502125483738,  1.0808390005411683,
    1.1071487177940904,
};

// Series of atan u for |u| <= 1/16: the first term left out is below 1e-18 of u.
template <class T>
inline T arctangent_series(T u) {
    constexpr double a3 = -1.0 / 3.0, a5 = 1.0 / 5.0, a7 = -1.0 / 7.0, a9 = 1.0 / 9.0,
                     a11 = -1.0 / 11.0, a13 = 1.0 / 13.0, a15 = -1.0 / 15.0;
    const T z = u * u, z2 = z * z, z4 = z2 * z2;
    const T low = (a3 + a5 * z) + (a7 + a9 * z) * z2;
    const T high = (a11 + a13 * z) + a15 * z2;
    return u + u * z * (low + high * z4);
}

// x less n quarter turns, |r| <= pi/4, for |x| below kReducedLimit.
struct Reduced {
    long long n;
    double r;
};

inline Reduced reduced(double x) {
    const double q = x * kTwoOverPi;
    const long long n = static_cast<long long>(q < 0 ? q - 0.5 : q + 0.5);
    const double nd = static_cast<double>(n);
    return {n, (x - nd * kHalfPiHead) - nd * kHalfPiTail};
}

// One of the two, with only the series it needs.
inline double sine(double x) {
    if (!(std::fabs(x) < kReducedLimit)) return std::sin(x);
    const auto [n, r] = reduced(x);
    const double z = r * r, z2 = z * z, z4 = z2 * z2;
    const double v = (n & 1) ? cos_series(z, z2, z4) : sin_series(r, z, z2, z4);
    return (n & 2) ? -v : v;
}

inline double cosine(double x) {
    if (!(std::fabs(x) < kReducedLimit)) return std::cos(x);
    const auto [n, r] = reduced(x);
    const double z = r * r, z2 = z * z, z4 = z2 * z2;
    const double v = (n & 1) ? sin_series(r, z, z2, z4) : cos_series(z, z2, z4);
    return ((n + 1) & 2) ? -v : v;
}

}  // namespace angle_series

[[gnu::always_inline]] inline double arctangent(double t) {
    using namespace angle_series;
    const double a = std::fabs(t);
    if (!(a <= 1e15)) return std::atan(t);  // also infinities and NaN
    // Above 2, atan a = pi/2 - atan(1/a): the difference loses little there.
    const bool inverted = a > 2.0;
    const double b = inverted ? 1.0 / a : a;
    const int i = static_cast<int>(b * 8.0 + 0.5);
    const double c = i / 8.0;
    const double u = (b - c) / (1.0 + b * c);
    double result = kArctangents[i] + arctangent_series(u);
    if (inverted) result = (kHalfPiHead - result) + kHalfPiTail;
    return t < 0 ? -result : result;
}

[[gnu::always_inline]] inline SinCos sin_cos(double x) {
    using namespace angle_series;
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

[[gnu::always_inline]] inline void polar_to_rectangular(float& angle, float radius, float& x, float& y) {
    if (angle == 0.0f) angle = kZeroReplacement;
    const SinCos t = sin_cos(angle);
    x = static_cast<float>(radius * t.cos);
    y = static_cast<float>(radius * t.sin);
}

inline void rectangular_to_polar(float x, float& y, float& angle, float& radius) {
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

inline float sin_degrees(float a) {
    return static_cast<float>(angle_series::sine(a * (kPi / 180.0)));
}
inline float cos_degrees(float a) {
    return static_cast<float>(angle_series::cosine(a * (kPi / 180.0)));
}

inline float degrees_to_radians(float a) {
    return static_cast<float>(a * (kPi / 180.0));
}

inline float radians_to_degrees(float r) {
    return static_cast<float>(r * (180.0 / kPi));
}

inline float float_modulo(float p, float q) {
    const double ratio = static_cast<double>(p) / q;
    const float result = static_cast<float>((ratio - std::floor(ratio)) * q);
    // A remainder a hair below q can round up to q itself; it is a whole turn.
    if (q > 0 && result >= q) return 0.0f;
    return result;
}

inline float modulo_360(float a) {
    const float result = static_cast<float>(a - std::floor(a / 360.0) * 360.0);
    if (result >= 360.0f) return 0.0f;
    return result;
}

inline float truncate_hundredths(float a) {
    // a * 100 is exact in double; for every whole k up to 4e8 in size (each
    // one tried) k * 0.01 rounds to the same float as k / 100, and sooner.
    const double k = std::floor(a * 100.0);
    return static_cast<float>(std::fabs(k) <= 4e8 ? k * 0.01 : k / 100.0);
}
