// Four lanes at a time must give the one-angle functions' bits exactly, lane
// for lane, whatever the other lanes hold: the engine's digits rest on it.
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
// infinities and NaN, mixed into lanes at random.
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
    return v;
}

Lanes lanes_from(const std::vector<double>& v, std::size_t first) {
    Lanes l;
    for (int k = 0; k < kLanes; ++k) l[k] = v[(first + k * 7919) % v.size()];
    return l;
}

FloatLanes float_lanes_from(const std::vector<double>& v, std::size_t first) {
    return narrow(lanes_from(v, first));
}

}  // namespace

TEST(AngleLanes, SineCosineAndArctangentGiveTheOneAngleBits) {
    const std::vector<double> v = awkward_values();
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Lanes x = lanes_from(v, i);
        const SinCosLanes t = sin_cos(x);
        const Lanes a = arctangent(x);
        for (int k = 0; k < kLanes; ++k) {
            const SinCos one = sin_cos(x[k]);
            ASSERT_EQ(bits_of(t.sin[k]), bits_of(one.sin)) << "sin " << x[k];
            ASSERT_EQ(bits_of(t.cos[k]), bits_of(one.cos)) << "cos " << x[k];
            ASSERT_EQ(bits_of(a[k]), bits_of(arctangent(x[k]))) << "atan " << x[k];
        }
        const FloatLanes f = narrow(x);
        const FloatLanes s = sin_degrees(f), c = cos_degrees(f);
        for (int k = 0; k < kLanes; ++k) {
            ASSERT_EQ(bits_of(s[k]), bits_of(sin_degrees(f[k]))) << "sin_degrees " << f[k];
            ASSERT_EQ(bits_of(c[k]), bits_of(cos_degrees(f[k]))) << "cos_degrees " << f[k];
        }
    }
}

// Including the zero replacements, which change the caller's own values.
TEST(AngleLanes, PolarConversionsGiveTheOneAngleBits) {
    std::vector<double> v = awkward_values();
    for (std::size_t i = 0; i < v.size(); ++i) {
        FloatLanes x = float_lanes_from(v, i), y = float_lanes_from(v, i + 3);
        // Axes and zeros often, since they take their own ways.
        if (i % 5 == 0) x[i % 4] = 0.0f;
        if (i % 3 == 0) y[(i + 1) % 4] = i % 2 ? -0.0f : 0.0f;
        FloatLanes y_kept = y, angle{}, radius{};
        rectangular_to_polar(x, y, angle, radius);
        for (int k = 0; k < kLanes; ++k) {
            float yk = y_kept[k], ak = 0, rk = 0;
            rectangular_to_polar(x[k], yk, ak, rk);
            ASSERT_EQ(bits_of(y[k]), bits_of(yk)) << x[k] << ", " << y_kept[k];
            ASSERT_EQ(bits_of(angle[k]), bits_of(ak)) << x[k] << ", " << y_kept[k];
            ASSERT_EQ(bits_of(radius[k]), bits_of(rk)) << x[k] << ", " << y_kept[k];
        }

        FloatLanes turn = x, out_x{}, out_y{};
        polar_to_rectangular(turn, y_kept, out_x, out_y);
        for (int k = 0; k < kLanes; ++k) {
            float tk = x[k], xk = 0, yk = 0;
            polar_to_rectangular(tk, y_kept[k], xk, yk);
            ASSERT_EQ(bits_of(turn[k]), bits_of(tk)) << x[k];
            ASSERT_EQ(bits_of(out_x[k]), bits_of(xk)) << x[k] << ", " << y_kept[k];
            ASSERT_EQ(bits_of(out_y[k]), bits_of(yk)) << x[k] << ", " << y_kept[k];
        }
    }
}
