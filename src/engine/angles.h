// Angle arithmetic in degrees and hours, single precision. Every function is
// pure except the two polar conversions, which replace an exact zero in the
// caller's variable (see kZeroReplacement).
#pragma once

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kDegreesPerRadian = 57.29577951308232;
// Stands in for an exact zero so that an angle or component is never 0.
inline constexpr float kZeroReplacement = 1.7545299657584223e-9f;

// Sine and cosine of one angle in radians, in double: both from one
// reduction. Below a million radians they agree with the C
// library's to the last bit or one above or below it, which no float the
// engine keeps can tell apart; beyond that they are the library's own.
struct SinCos {
    double sin, cos;
};
SinCos sin_cos(double x);
// Arctangent in radians, double, as close to the C library's as sin_cos is.
double arctangent(double t);

float sin_degrees(float a);
float cos_degrees(float a);
float tan_degrees(float a);
float atan_degrees(float x);  // (-90, 90)
float asin_degrees(float x);  // |x| >= 1 gives +-90
float acos_degrees(float x);  // 0..180, clamped near +-1
float degrees_to_radians(float a);
float radians_to_degrees(float r);

float float_modulo(float p, float q);  // [0, q) for q > 0
float modulo_360(float a);
float normalise_degrees(float a);          // 0 <= a < 360
float normalise_hours(float h);            // 0 <= h <= 24 (24 stays 24)
float truncate_hundredths(float a);        // floored: -0.001 gives -0.01
float angular_distance(float a, float b);  // 0..180
// Seconds of arc (any size, kept in double) reduced to one turn with its sign.
float arcsec_to_degrees(double seconds);

// angle in radians; a zero angle is replaced in the caller's variable.
void polar_to_rectangular(float& angle, float radius, float& x, float& y);
// angle in [0, 2 pi); a zero y is replaced in the caller's variable.
void rectangular_to_polar(float x, float& y, float& angle, float& radius);

// D.MM (51.29 = 51 degrees 29 minutes) to decimal degrees or hours.
float dmm_to_decimal(float x);
