// Four lanes at a time must give the one-angle functions' bits exactly, lane
// for lane, whatever the other lanes hold: the engine's digits rest on it.
// The lanes are worked in functions built as the engine's are, so the check
// runs in the copy this processor gets (AVX2 where it has it).
#include "engine/angle_lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// The same bits; a NaN stands for any NaN, whose sign no one reads.
std::uint64_t bits_of(double v) {
    return std::isnan(v) ? 1 : std::bit_cast<std::uint64_t>(v);
}
std::uint32_t bits_of(float v) {
    return std::isnan(v) ? 1 : std::bit_cast<std::uint32_t>(v);
}

// Values the engine feeds these functions, and the awkward ones: zeros of
// both signs, quarter turns, the ends of the reduced range, huge values,
// infinities and NaN, shuffled so that each lands beside others of every kind.
std::vector<double> awkward_values() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {0.0,    -0.0,        1e-300,  -1e-12,      kPi / 4, kPi / 2,
                             kPi,    3 * kPi / 2, 2 * kPi, 1.0,         2.0,     2.0000001,
                             0.0625, 1e6,         -1e6,    999999.9,    1e15,    1.5e15,
                             1e300,  inf,         -inf,    std::nan("")};
    std::mt19937_64 random(20261224);
    std::uniform_real_distribution<double> small(-7.0, 7.0), wide(-2e4, 2e4);
    std::uniform_real_distribution<double> exponent(-30.0, 30.0);
    for (int i = 0; i < 40000; ++i) {
        v.push_back(small(random));
        v.push_back(wide(random));
        v.push_back(std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1));
    }
    const std::size_t awkward = 22;
    for (std::size_t i = 0; i < v.size(); i += 7) std::swap(v[i], v[i % awkward]);
    v.resize(v.size() / kLanes * kLanes);
    return v;
}

struct TrigValues {
    std::vector<double> sin, cos, atan;
    std::vector<float> sin_degrees, cos_degrees;
};

KELVORAN_LANE_CLONES void trig_in_lanes(const double* x, std::size_t n, double* sin, double* cos,
                                        double* atan, float* sin_deg, float* cos_deg) {
    for (std::size_t i = 0; i < n; i += kLanes) {
        Lanes l;
        for (int k = 0; k < kLanes; ++k) l[k] = x[i + k];
        const SinCosLanes t = sin_cos(l);
        const Lanes a = arctangent(l);
        const FloatLanes s = sin_degrees(narrow(l)), c = cos_degrees(narrow(l));
        for (int k = 0; k < kLanes; ++k) {
            sin[i + k] = t.sin[k];
            cos[i + k] = t.cos[k];
            atan[i + k] = a[k];
            sin_deg[i + k] = s[k];
            cos_deg[i + k] = c[k];
        }
    }
}

TrigValues trig_of(const std::vector<double>& x) {
    TrigValues t;
    const std::size_t n = x.size();
    t.sin.resize(n);
    t.cos.resize(n);
    t.atan.resize(n);
    t.sin_degrees.resize(n);
    t.cos_degrees.resize(n);
    trig_in_lanes(x.data(), n, t.sin.data(), t.cos.data(), t.atan.data(), t.sin_degrees.data(),
                  t.cos_degrees.data());
    return t;
}

// rectangular_to_polar of (x, y), then polar_to_rectangular of angle x and
// radius y, with the values each leaves in its inputs.
struct PolarValues {
    std::vector<float> y, angle, radius, turn, x_out, y_out;
};

KELVORAN_LANE_CLONES void polar_in_lanes(const float* x, const float* y, std::size_t n,
                                         float* y_after, float* angle, float* radius,
                                         float* turn_after, float* x_out, float* y_out) {
    for (std::size_t i = 0; i < n; i += kLanes) {
        FloatLanes xl, yl;
        for (int k = 0; k < kLanes; ++k) {
            xl[k] = x[i + k];
            yl[k] = y[i + k];
        }
        FloatLanes y_changed = yl, a{}, r{};
        rectangular_to_polar(xl, y_changed, a, r);
        FloatLanes turn = xl, px{}, py{};
        polar_to_rectangular(turn, yl, px, py);
        for (int k = 0; k < kLanes; ++k) {
            y_after[i + k] = y_changed[k];
            angle[i + k] = a[k];
            radius[i + k] = r[k];
            turn_after[i + k] = turn[k];
            x_out[i + k] = px[k];
            y_out[i + k] = py[k];
        }
    }
}

PolarValues polar_of(const std::vector<float>& x, const std::vector<float>& y) {
    PolarValues p;
    const std::size_t n = x.size();
    for (std::vector<float>* v : {&p.y, &p.angle, &p.radius, &p.turn, &p.x_out, &p.y_out})
        v->resize(n);
    polar_in_lanes(x.data(), y.data(), n, p.y.data(), p.angle.data(), p.radius.data(),
                   p.turn.data(), p.x_out.data(), p.y_out.data());
    return p;
}

}  // namespace

TEST(AngleLanes, SineCosineAndArctangentGiveTheOneAngleBits) {
    const std::vector<double> x = awkward_values();
    const TrigValues t = trig_of(x);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const SinCos one = sin_cos(x[i]);
        ASSERT_EQ(bits_of(t.sin[i]), bits_of(one.sin)) << "sin " << x[i];
        ASSERT_EQ(bits_of(t.cos[i]), bits_of(one.cos)) << "cos " << x[i];
        ASSERT_EQ(bits_of(t.atan[i]), bits_of(arctangent(x[i]))) << "atan " << x[i];
        const float f = static_cast<float>(x[i]);
        ASSERT_EQ(bits_of(t.sin_degrees[i]), bits_of(sin_degrees(f))) << "sin_degrees " << f;
        ASSERT_EQ(bits_of(t.cos_degrees[i]), bits_of(cos_degrees(f))) << "cos_degrees " << f;
    }
}

// Including the zero replacements, which change the caller's own values.
TEST(AngleLanes, PolarConversionsGiveTheOneAngleBits) {
    const std::vector<double> v = awkward_values();
    std::vector<float> x(v.size()), y(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        x[i] = static_cast<float>(v[i]);
        y[i] = static_cast<float>(v[(i + 3 * 7919) % v.size()]);
        // Axes and zeros often, since they take their own ways.
        if (i % 5 == 0) x[i] = 0.0f;
        if (i % 3 == 1) y[i] = i % 2 ? -0.0f : 0.0f;
    }
    const PolarValues p = polar_of(x, y);
    for (std::size_t i = 0; i < x.size(); ++i) {
        float y_one = y[i], angle = 0, radius = 0;
        rectangular_to_polar(x[i], y_one, angle, radius);
        ASSERT_EQ(bits_of(p.y[i]), bits_of(y_one)) << x[i] << ", " << y[i];
        ASSERT_EQ(bits_of(p.angle[i]), bits_of(angle)) << x[i] << ", " << y[i];
        ASSERT_EQ(bits_of(p.radius[i]), bits_of(radius)) << x[i] << ", " << y[i];

        float turn = x[i], x_out = 0, y_out = 0;
        polar_to_rectangular(turn, y[i], x_out, y_out);
        ASSERT_EQ(bits_of(p.turn[i]), bits_of(turn)) << x[i];
        ASSERT_EQ(bits_of(p.x_out[i]), bits_of(x_out)) << x[i] << ", " << y[i];
        ASSERT_EQ(bits_of(p.y_out[i]), bits_of(y_out)) << x[i] << ", " << y[i];
    }
}
