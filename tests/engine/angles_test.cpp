// Angle arithmetic in degrees, hours and radians.
#include "engine/angles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

struct UnaryCase {
    const char* what;
    float (*function)(float);
    float argument;
    float expected;
    float tolerance;
};

TEST(Angles, EdgeFiguresOfTheOneArgumentFunctions) {
    const std::vector<UnaryCase> cases = {
        {"modulo_360 725", modulo_360, 725, 5, 0},
        {"normalise_degrees -725", normalise_degrees, -725, 355, 0},
        {"normalise_hours 24 stays", normalise_hours, 24, 24, 0},
        {"normalise_hours 24.5", normalise_hours, 24.5f, 0.5f, 0},
        {"normalise_hours -0.5", normalise_hours, -0.5f, 23.5f, 0},
        {"truncate 12.349", truncate_hundredths, 12.349f, 12.34f, 1e-6f},
        {"truncate -0.001 floors", truncate_hundredths, -0.001f, -0.01f, 1e-7f},
        {"truncate -1.231 floors", truncate_hundredths, -1.231f, -1.24f, 1e-6f},
        {"asin beyond 1", asin_degrees, 1.0000001f, 90, 0},
        {"asin -2", asin_degrees, -2, -90, 0},
        {"asin 0.5", asin_degrees, 0.5f, 30, 1e-5f},
        {"acos -1", acos_degrees, -1, 180, 0},
        {"acos 1", acos_degrees, 1, 0, 0},
        {"acos 0", acos_degrees, 0, 90, 0},
        {"acos 0.5", acos_degrees, 0.5f, 60, 1e-4f},
        {"acos just beyond 1 stays near 0", acos_degrees, 1.0000001f, 0, 0.01f},
        {"atan 1", atan_degrees, 1, 45, 1e-5f},
        {"sin 30", sin_degrees, 30, 0.5f, 1e-7f},
        {"cos 60", cos_degrees, 60, 0.5f, 1e-7f},
        {"tan 45", tan_degrees, 45, 1, 1e-6f},
        {"dmm 51.29", dmm_to_decimal, 51.29f, 51.483333f, 1e-4f},
        {"dmm -3.3", dmm_to_decimal, -3.3f, -3.5f, 1e-5f},
        {"dmm 3.2 is 3 deg 20 min", dmm_to_decimal, 3.2f, 3.333333f, 1e-5f},
        {"degrees of pi", radians_to_degrees, 3.14159265f, 180, 1e-4f},
        {"radians of 90", degrees_to_radians, 90, 1.5707964f, 1e-7f},
    };
    for (const UnaryCase& c : cases) {
        EXPECT_NEAR(c.function(c.argument), c.expected, c.tolerance) << c.what;
    }
}

TEST(Angles, FloatModuloFloorsWhateverTheSign) {
    struct Case {
        float p, q, expected;
    };
    const std::vector<Case> cases = {{-30, 360, 330}, {725, 360, 5}, {-0.5f, 24, 23.5f},
                                     {360, 360, 0},   {0, 360, 0},   {-720, 360, 0}};
    for (const Case& c : cases) EXPECT_NEAR(float_modulo(c.p, c.q), c.expected, 1e-4f) << c.p;
    // A remainder a hair below the divisor must not round up onto it.
    const float tiny_negative = -1e-6f;
    const float r = float_modulo(tiny_negative, 360);
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
}

TEST(Angles, AngularDistanceIsTheShorterArc) {
    struct Case {
        float a, b, expected;
    };
    const std::vector<Case> cases = {
        {350, 10, 20}, {10, 190, 180}, {10, 350, 20}, {0, 0, 0}, {90, 0, 90}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(angular_distance(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(Angles, ArcsecondsReduceToOneTurnKeepingTheSign) {
    EXPECT_NEAR(arcsec_to_degrees(1299600.0), 1.0f, 1e-6f);
    EXPECT_NEAR(arcsec_to_degrees(-3600.0), -1.0f, 1e-6f);
    // The Moon's mean longitude is some 1.7e9 seconds of arc: kept in double,
    // its remainder is exact to far better than a hundredth.
    EXPECT_NEAR(arcsec_to_degrees(1296000.0 * 1337 + 36.0), 0.01f, 1e-6f);
}

TEST(Angles, RectangularToPolarQuadrants) {
    struct Case {
        float x, y, angle;
    };
    const double pi = 3.141592653589793;
    const std::vector<Case> cases = {
        {-1, 1, static_cast<float>(3 * pi / 4)},
        {1, -1, static_cast<float>(7 * pi / 4)},
        {-1, -1, static_cast<float>(5 * pi / 4)},
        {1, 1, static_cast<float>(pi / 4)},
        // y = 0 is replaced: the arctangent of a tiny negative value, plus pi.
        {-1, 0, static_cast<float>(pi - 1.7545299657584223e-9)},
        // x = 0: the limits from either side, not a division by zero.
        {0, 2, static_cast<float>(pi / 2)},
        {0, -2, static_cast<float>(3 * pi / 2)},
    };
    for (const Case& c : cases) {
        float y = c.y, angle = -1, radius = -1;
        rectangular_to_polar(c.x, y, angle, radius);
        EXPECT_NEAR(angle, c.angle, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(radius, std::sqrt(c.x * c.x + c.y * c.y), 1e-6f) << c.x << "," << c.y;
    }
}

TEST(Angles, ZeroIsReplacedInTheCallersVariable) {
    float y = 0, angle = 0, radius = 0;
    rectangular_to_polar(1, y, angle, radius);
    EXPECT_EQ(y, 1.7545299657584223e-9f);

    float zero_angle = 0, x = 0, y2 = 0;
    polar_to_rectangular(zero_angle, 2, x, y2);
    EXPECT_EQ(zero_angle, 1.7545299657584223e-9f);
    EXPECT_FLOAT_EQ(x, 2);
}

TEST(Angles, PolarConversionsAreInverses) {
    for (float a = 0.1f; a < 6.28f; a += 0.37f) {
        float angle = a, x = 0, y = 0;
        polar_to_rectangular(angle, 3, x, y);
        float back = 0, radius = 0;
        rectangular_to_polar(x, y, back, radius);
        EXPECT_NEAR(back, a, 2e-6f);
        EXPECT_NEAR(radius, 3, 2e-6f);
    }
}

TEST(Angles, PolarAngleNeverReachesAFullTurn) {
    // Just below the x axis the angle is 2 pi less a trifle, which float
    // rounding would lift to 2 pi (a longitude of 360).
    float y = -1e-9f, angle = 0, radius = 0;
    rectangular_to_polar(1, y, angle, radius);
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(static_cast<double>(angle), 2 * 3.141592653589793);
}

// One pass of +-360 at a time, as the loops were first written.
float stepwise_degrees(float a) {
    while (a < 0) a += 360.0f;
    while (a >= 360.0f) a -= 360.0f;
    return a;
}
float stepwise_hours(float h) {
    while (h < 0) h += 24.0f;
    while (h > 24.0f) h -= 24.0f;
    return h;
}

TEST(Angles, NormalisingOrdinaryValuesIsUnchanged) {
    for (float a = -1500.0f; a <= 1500.0f; a += 0.731f) {
        EXPECT_EQ(normalise_degrees(a), stepwise_degrees(a)) << a;
        EXPECT_EQ(normalise_hours(a / 10), stepwise_hours(a / 10)) << a / 10;
    }
}

TEST(Angles, NormalisingHugeOrInfiniteValuesReturns) {
    // One +-360 at a time these never end: 1e30 - 360 is 1e30 in float.
    const float inf = std::numeric_limits<float>::infinity();
    for (float huge : {1e30f, -1e30f, 3.4e38f, 123456789.0f}) {
        const float d = normalise_degrees(huge);
        EXPECT_GE(d, 0.0f) << huge;
        EXPECT_LT(d, 360.0f) << huge;
        const float h = normalise_hours(huge);
        EXPECT_GE(h, 0.0f) << huge;
        EXPECT_LE(h, 24.0f) << huge;
    }
    EXPECT_EQ(normalise_degrees(360.0f * 1000 + 12.5f), 12.5f);
    EXPECT_FALSE(std::isfinite(normalise_degrees(inf)));
    EXPECT_FALSE(std::isfinite(normalise_hours(-inf)));
    EXPECT_TRUE(std::isnan(normalise_degrees(std::nanf(""))));
}

}  // namespace

namespace {

// Distance in units in the last place of b.
double ulps(double a, double b) {
    if (a == b) return 0;
    const double step = std::fabs(std::nextafter(b, a) - b);
    return std::fabs(a - b) / step;
}

}  // namespace

// The engine's own sine, cosine and arctangent stand in for the library's:
// within one unit in the last place over the whole range the engine feeds
// them (any quadrant slip or wrong coefficient is far more), and the
// library's own values outside it.
TEST(Angles, OwnSineCosineAndArctangentFollowTheLibrary) {
    struct Range {
        double from, to;
    };
    const Range trig[] = {{-7.0, 7.0}, {-1e-6, 1e-6}, {1.5, 1.65}, {2e4, 2.01e4}, {-9.9e5, -9.8e5}};
    for (const Range& r : trig) {
        for (int i = 0; i <= 20000; ++i) {
            const double x = r.from + (r.to - r.from) * i / 20000.0;
            const SinCos t = sin_cos(x);
            ASSERT_LE(ulps(t.sin, std::sin(x)), 1.0) << "sin " << x;
            ASSERT_LE(ulps(t.cos, std::cos(x)), 1.0) << "cos " << x;
            ASSERT_EQ(sin_degrees(static_cast<float>(x)),
                      static_cast<float>(std::sin(static_cast<float>(x) * (kPi / 180.0))))
                << x;
        }
    }
    const Range tangents[] = {{-3.0, 3.0}, {-1e-5, 1e-5}, {0.9, 2.1}, {50.0, 5e4}, {-1e9, -1e7}};
    for (const Range& r : tangents) {
        for (int i = 0; i <= 20000; ++i) {
            const double t = r.from + (r.to - r.from) * i / 20000.0;
            ASSERT_LE(ulps(arctangent(t), std::atan(t)), 1.0) << "atan " << t;
        }
    }
    const double inf = std::numeric_limits<double>::infinity();
    for (double x : {1e6, -3e7, 1e300}) {
        EXPECT_EQ(sin_cos(x).sin, std::sin(x)) << x;
        EXPECT_EQ(sin_cos(x).cos, std::cos(x)) << x;
    }
    for (double t : {1e16, -1e300, inf, -inf}) EXPECT_EQ(arctangent(t), std::atan(t)) << t;
    for (double x : {inf, -inf, std::nan("")}) {
        EXPECT_TRUE(std::isnan(sin_cos(x).sin) && std::isnan(sin_cos(x).cos)) << x;
    }
    EXPECT_TRUE(std::isnan(arctangent(std::nan(""))));
}
