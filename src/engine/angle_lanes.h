// Four angles at a time: the engine's sine, cosine, arctangent and polar
// conversions over GCC's vector types. Each lane takes exactly the steps of
// the one-angle forms in angles.h (the same series in the same order, with no
// contraction), so every lane gives the very same bits; where those forms
// branch, both ways are worked and each lane keeps its own.
#pragma once

#include <cfloat>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/angles.h"

// A function that works in lanes is built twice on x86-64, for AVX2 and for
// any processor, and the loader picks one; both give the same bits. Whatever
// it calls in lanes must be inlined into it, so that it is built twice too.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__ELF__) && \
    !defined(KELVORAN_NO_LANE_CLONES)
#define KELVORAN_LANE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KELVORAN_LANE_CLONES
#endif

inline constexpr int kLanes = 4;
using Lanes = double __attribute__((vector_size(8 * kLanes)));
using FloatLanes = float __attribute__((vector_size(4 * kLanes)));
// What comparing Lanes gives: every bit set where true.
using LongLanes = decltype(Lanes{} < Lanes{});
// What comparing FloatLanes gives; also four ints.
using IntLanes = decltype(FloatLanes{} < FloatLanes{});

struct SinCosLanes {
    Lanes sin, cos;
};

[[gnu::always_inline]] inline Lanes widen(FloatLanes f) {
    return __builtin_convertvector(f, Lanes);
}
[[gnu::always_inline]] inline FloatLanes narrow(Lanes d) {
    return __builtin_convertvector(d, FloatLanes);
}
[[gnu::always_inline]] inline LongLanes widen(IntLanes m) {
    return __builtin_convertvector(m, LongLanes);
}
[[gnu::always_inline]] inline IntLanes narrow(LongLanes m) {
    return __builtin_convertvector(m, IntLanes);
}
[[gnu::always_inline]] inline Lanes lanes_of(double v) {
    return Lanes{} + v;
}
[[gnu::always_inline]] inline FloatLanes lanes_of(float v) {
    return FloatLanes{} + v;
}

[[gnu::always_inline]] inline bool any(IntLanes m) {
#if defined(__SSE2__)
    return _mm_movemask_epi8(reinterpret_cast<__m128i>(m)) != 0;
#else
    return (m[0] | m[1] | m[2] | m[3]) != 0;
#endif
}
[[gnu::always_inline]] inline bool any(LongLanes m) {
    return any(narrow(m));
}

// The sign bit cleared, as fabs does (-0 too).
[[gnu::always_inline]] inline Lanes absolute(Lanes x) {
    return reinterpret_cast<Lanes>(reinterpret_cast<LongLanes>(x) & 0x7fffffffffffffffLL);
}
[[gnu::always_inline]] inline FloatLanes absolute(FloatLanes x) {
    return reinterpret_cast<FloatLanes>(reinterpret_cast<IntLanes>(x) & 0x7fffffff);
}

// m ? a : b and m ? -x : x, lane by lane, in bit operations: the same bits,
// and far fewer steps than ?: takes on double lanes without AVX.
[[gnu::always_inline]] inline Lanes select(LongLanes m, Lanes a, Lanes b) {
    return reinterpret_cast<Lanes>((reinterpret_cast<LongLanes>(a) & m) |
                                   (reinterpret_cast<LongLanes>(b) & ~m));
}
[[gnu::always_inline]] inline Lanes negate_where(LongLanes m, Lanes x) {
    constexpr long long kSignBit = static_cast<long long>(1ULL << 63);
    return reinterpret_cast<Lanes>(reinterpret_cast<LongLanes>(x) ^ (m & kSignBit));
}

[[gnu::always_inline]] inline Lanes square_root(Lanes x) {
#if defined(__SSE2__)
    using Half = double __attribute__((vector_size(16)));
    const Half low = _mm_sqrt_pd(__builtin_shufflevector(x, x, 0, 1));
    const Half high = _mm_sqrt_pd(__builtin_shufflevector(x, x, 2, 3));
    return __builtin_shufflevector(low, high, 0, 1, 2, 3);
#else
    Lanes r;
    for (int i = 0; i < kLanes; ++i) r[i] = std::sqrt(x[i]);
    return r;
#endif
}

[[gnu::always_inline]] inline Lanes floor(Lanes x) {
    for (int i = 0; i < kLanes; ++i) x[i] = std::floor(x[i]);
    return x;
}

// As float_modulo: [0, q) for q > 0.
[[gnu::always_inline]] inline FloatLanes float_modulo(FloatLanes p, float q) {
    const Lanes ratio = widen(p) / q;
    const FloatLanes result = narrow((ratio - floor(ratio)) * q);
    // A remainder a hair below q can round up to q itself; it is a whole turn.
    if (!(q > 0)) return result;
    return result >= q ? FloatLanes{} : result;
}

[[gnu::always_inline]] inline FloatLanes degrees_to_radians(FloatLanes a) {
    return narrow(widen(a) * (kPi / 180.0));
}

[[gnu::always_inline]] inline SinCosLanes sin_cos(Lanes x) {
    using namespace angle_series;
    if (any(!(absolute(x) < kReducedLimit))) {
        SinCosLanes out;
        for (int i = 0; i < kLanes; ++i) {
            const SinCos t = sin_cos(x[i]);
            out.sin[i] = t.sin;
            out.cos[i] = t.cos;
        }
        return out;
    }
    // Quarter turns rounded half away from zero, as `reduced` takes them.
    const Lanes q = x * kTwoOverPi;
    const Lanes below = q - 0.5, above = q + 0.5;
    const IntLanes n = __builtin_convertvector(q < 0 ? below : above, IntLanes);
    const Lanes nd = __builtin_convertvector(n, Lanes);
    const Lanes r = (x - nd * kHalfPiHead) - nd * kHalfPiTail;
    const Lanes z = r * r, z2 = z * z, z4 = z2 * z2;
    const Lanes s = sin_series(r, z, z2, z4), c = cos_series(z, z2, z4);
    const LongLanes odd = widen((n & 1) != 0), flip = widen((n & 2) != 0);
    const Lanes sin = select(odd, c, s), cos = select(odd, negate_where(odd, s), c);
    return {negate_where(flip, sin), negate_where(flip, cos)};
}

[[gnu::always_inline]] inline Lanes arctangent(Lanes t) {
    using namespace angle_series;
    const Lanes a = absolute(t);
    if (any(!(a <= 1e15))) {
        Lanes out;
        for (int i = 0; i < kLanes; ++i) out[i] = arctangent(t[i]);
        return out;
    }
    const LongLanes inverted = a > 2.0;
    const Lanes reciprocal = 1.0 / a;
    const Lanes b = select(inverted, reciprocal, a);
    const IntLanes i = __builtin_convertvector(b * 8.0 + 0.5, IntLanes);
    const Lanes c = __builtin_convertvector(i, Lanes) / 8.0;
    const Lanes u = (b - c) / (1.0 + b * c);
    Lanes start;
    for (int k = 0; k < kLanes; ++k) start[k] = kArctangents[i[k]];
    const Lanes result = start + arctangent_series(u);
    const Lanes turned = (kHalfPiHead - result) + kHalfPiTail;
    return negate_where(t < 0, select(inverted, turned, result));
}

[[gnu::always_inline]] inline FloatLanes sin_degrees(FloatLanes a) {
    return narrow(sin_cos(widen(a) * (kPi / 180.0)).sin);
}
[[gnu::always_inline]] inline FloatLanes cos_degrees(FloatLanes a) {
    return narrow(sin_cos(widen(a) * (kPi / 180.0)).cos);
}

// As polar_to_rectangular: a zero angle is replaced in the caller's lanes.
[[gnu::always_inline]] inline void polar_to_rectangular(FloatLanes& angle, FloatLanes radius,
                                                        FloatLanes& x, FloatLanes& y) {
    angle = angle == 0.0f ? lanes_of(kZeroReplacement) : angle;
    const SinCosLanes t = sin_cos(widen(angle));
    x = narrow(widen(radius) * t.cos);
    y = narrow(widen(radius) * t.sin);
}

// As rectangular_to_polar: a zero y is replaced in the caller's lanes.
[[gnu::always_inline]] inline void rectangular_to_polar(FloatLanes x, FloatLanes& y,
                                                        FloatLanes& angle, FloatLanes& radius) {
    y = y == 0.0f ? lanes_of(kZeroReplacement) : y;
    const Lanes xd = widen(x), yd = widen(y);
    radius = narrow(square_root(xd * xd + yd * yd));
    const IntLanes upright = x == 0.0f;
    // Straight up or down the quotient is infinite; its arctangent is not used.
    const Lanes ratio = select(widen(upright), Lanes{}, yd / xd);
    FloatLanes a = narrow(arctangent(ratio));
    a = a < 0.0f ? narrow(widen(a) + kPi) : a;
    a = y < 0.0f ? narrow(widen(a) + kPi) : a;
    a = a >= static_cast<float>(2.0 * kPi) ? FloatLanes{} : a;
    const FloatLanes vertical = y > 0.0f ? lanes_of(static_cast<float>(kPi / 2.0))
                                         : lanes_of(static_cast<float>(3.0 * kPi / 2.0));
    angle = upright ? vertical : a;
}

// Neither infinite nor a NaN.
[[gnu::always_inline]] inline IntLanes finite(FloatLanes x) {
    return absolute(x) <= FLT_MAX;
}
