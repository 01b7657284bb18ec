// The web build's stand-in for the floating-point <charconv> its libc++
// lacks (web/libcxx_compat.h), held against libstdc++'s own: the digits the
// browser shows must be the digits the window shows.
#include "../../web/libcxx_compat.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

namespace compat = kelvoran_libcxx_compat;

// kind chooses the form: 0 lets to_chars take the shorter of fixed and scientific, 1 is fixed and
// 2 is scientific. stand_in hands the same numbers to compat::shortest, so the two must be changed
// together.
template <class T>
std::string native(T value, int kind) {
    // Enough for the longest fixed forms: the lowest double takes 310 characters with its sign,
    // and the smallest subnormal takes 326.
    char buffer[512];
    const std::to_chars_result r =
        kind == 0 ? std::to_chars(buffer, buffer + sizeof buffer, value)
                  : std::to_chars(buffer, buffer + sizeof buffer, value,
                                  kind == 1 ? std::chars_format::fixed : std::chars_format::scientific);
    // to_chars writes no terminating zero, so the string has to end at r.ptr.
    return std::string(buffer, r.ptr);
}

// Same buffer and same end handling as native, so a difference between the two strings can only
// come from the digits.
template <class T>
std::string stand_in(T value, int kind) {
    char buffer[512];
    const std::to_chars_result r = compat::shortest(buffer, buffer + sizeof buffer, value, kind);
    return std::string(buffer, r.ptr);
}

// Values where shortest digits are easy to get wrong: powers of two (whose
// rounding interval is narrower below), the ends of the range, subnormals,
// halves, and the program's own kind of numbers (degrees, minutes, hours).
template <class T>
std::vector<T> hard_values() {
    using L = std::numeric_limits<T>;
    // Minus zero is listed beside zero because its sign has to be kept: it is written "-0".
    std::vector<T> values = {0,          -T(0),        1,          -1,          T(0.1),
                             T(0.2),     T(0.3),       T(2.675),   T(1e-5),     T(123456789),
                             T(1e15),    T(1e16),      T(1e22),    L::min(),
                             L::max(),   L::lowest(),  L::denorm_min(), L::epsilon(),
                             T(359.99),  T(29.5),      T(51.483333), T(0.016666668), T(100000)};
    // Runs through every power of two the type can hold, subnormals included. For double that is
    // -1021 - 53 = -1074, the smallest subnormal, up to 1023; for float it is -149 up to 127.
    for (int e = L::min_exponent - L::digits; e < L::max_exponent; ++e) values.push_back(std::ldexp(T(1), e));
    // The powers stop at 30 either way, which fits in a float as well as in a double.
    for (int e = -30; e <= 30; ++e) values.push_back(std::pow(T(10), T(e)));
    return values;
}

// Random bit patterns over the whole range, with a fixed seed.
template <class T, class Bits>
std::vector<T> random_values(int count) {
    std::mt19937_64 random(31);
    std::vector<T> values;
    // Loops on the number kept and not on the number drawn, so dropped infinities and NaNs are
    // replaced and the result has exactly count values.
    while (static_cast<int>(values.size()) < count) {
        // bit_cast needs both types to be the same size, so Bits must be 32 bits for float and 64
        // for double. For float the cast keeps the low half of each draw.
        const T v = std::bit_cast<T>(static_cast<Bits>(random()));
        if (std::isfinite(v)) values.push_back(v);
    }
    return values;
}

// Compares both writers in all three kinds for each value. One value can therefore count as up to
// three differences.
template <class T>
void expect_same_digits(const std::vector<T>& values) {
    int shown = 0;
    for (T v : values) {
        for (int kind = 0; kind <= 2; ++kind) {
            // Fixed for huge values writes hundreds of digits; both must agree there too.
            const std::string want = native(v, kind), got = stand_in(v, kind);
            // shown goes up at every difference, but only the first ten are printed. The total is
            // still right for the check after the loops, and a broken writer does not flood the
            // log.
            if (want != got && shown++ < 10)
                ADD_FAILURE() << "kind " << kind << ": libstdc++ " << want << ", stand-in " << got;
        }
    }
    EXPECT_EQ(shown, 0) << "values whose digits differ";
}

TEST(LibcxxCompat, FloatsGetLibstdcxxsShortestDigits) {
    expect_same_digits(hard_values<float>());
    expect_same_digits(random_values<float, std::uint32_t>(50000));
}

TEST(LibcxxCompat, DoublesGetLibstdcxxsShortestDigits) {
    expect_same_digits(hard_values<double>());
    expect_same_digits(random_values<double, std::uint64_t>(30000));
}

TEST(LibcxxCompat, AGivenPrecisionIsPrintfs) {
    // Here the number of decimals is fixed, so the digits come from the exact value of the double
    // and not from its shortest form. 2.675 to two places gives 2.67, because the stored double
    // lies just below 2.675.
    for (double v : hard_values<double>()) {
        if (std::fabs(v) > 1e30) continue;  // fixed would be a few hundred digits: no use here
        for (int precision : {0, 1, 2, 6, 17}) {
            char a[512], b[512];
            const auto want = std::to_chars(a, a + sizeof a, v, std::chars_format::fixed, precision);
            const auto got = compat::with_precision(b, b + sizeof b, v, std::chars_format::fixed, precision);
            EXPECT_EQ(std::string(a, want.ptr), std::string(b, got.ptr)) << v << " to " << precision;
        }
    }
}

TEST(LibcxxCompat, TooSmallABufferIsRefused) {
    char buffer[3];
    // 1234.5 needs six characters and the buffer has three. The refusal must come as an error
    // code, the way std::to_chars gives it, with nothing written past the end.
    EXPECT_EQ(compat::shortest(buffer, buffer + sizeof buffer, 1234.5, 0).ec, std::errc::value_too_large);
}

// Holds only the text. The expected result is not in the table, because libstdc++ supplies it when
// the test runs.
struct ReadCase {
    const char* what;
    const char* text;
};

// googletest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ReadCase. Without it a failure would show the raw bytes of the pointers.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

class LibcxxCompatRead : public ::testing::TestWithParam<ReadCase> {};

// What is read, where reading stops and the error: as libstdc++'s from_chars.
TEST_P(LibcxxCompatRead, AsLibstdcxx) {
    const std::string text = GetParam().text;
    // Both readers get a pointer range into text, which must therefore live until the last
    // comparison.
    const char* first = text.data();
    const char* last = text.data() + text.size();
    double want = 42, got = 42;
    const std::from_chars_result a = std::from_chars(first, last, want);
    const std::from_chars_result b = compat::read(first, last, got);
    // Offsets are compared to show how much was read: "12.5abc" stops after 4 characters, and
    // "1e+" after 1, since an exponent without digits is not part of the number.
    EXPECT_EQ(b.ptr - first, a.ptr - first);
    EXPECT_EQ(b.ec, a.ec);
    // A NaN is not equal even to itself, so EXPECT_EQ would fail on two right answers.
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got));
    } else {
        EXPECT_EQ(got, want);
    }
    // The same text is read again as a float because the limits differ: 3.5e38 is an ordinary
    // double but is out of range for a float, whose largest value is about 3.4028235e38.
    float want_f = 42, got_f = 42;
    const std::from_chars_result c = std::from_chars(first, last, want_f);
    const std::from_chars_result d = compat::read(first, last, got_f);
    EXPECT_EQ(d.ptr - first, c.ptr - first);
    EXPECT_EQ(d.ec, c.ec);
    if (!std::isnan(want_f)) {
        EXPECT_EQ(got_f, want_f);
    }
}

// Some of these follow from_chars where strtod would differ: a leading blank or plus sign is
// refused, and "0x10" is read as 0, stopping before the x.
INSTANTIATE_TEST_SUITE_P(
    Texts, LibcxxCompatRead,
    ::testing::Values(ReadCase{"a decimal", "1.5"},
                      ReadCase{"a negative one", "-0.25"},
                      ReadCase{"degrees and minutes", "51.29"},
                      ReadCase{"letters after it", "12.5abc"},
                      ReadCase{"an exponent without digits", "1e"},
                      ReadCase{"an exponent of a sign alone", "1e+"},
                      ReadCase{"a negative exponent", "1e-3"},
                      ReadCase{"a capital E", "2E5"},
                      ReadCase{"no digit before the point", ".5"},
                      ReadCase{"no digit after the point", "5."},
                      ReadCase{"a minus alone", "-"},
                      ReadCase{"a point and an exponent alone", "-.e1"},
                      ReadCase{"letters", "abc"},
                      ReadCase{"nothing", ""},
                      ReadCase{"a leading blank", " 1"},
                      ReadCase{"a plus sign", "+1"},
                      ReadCase{"hexadecimal", "0x10"},
                      ReadCase{"too small for a double", "1e-400"},
                      ReadCase{"too large", "1e400"},
                      ReadCase{"too large and negative", "-1e400"},
                      ReadCase{"subnormal as a double", "1e-40"},
                      ReadCase{"inf", "inf"},
                      ReadCase{"minus Infinity", "-Infinity"},
                      ReadCase{"nan", "nan"},
                      ReadCase{"inf and a letter", "infx"},
                      ReadCase{"more digits than a double holds", "0.1000000000000000055511151231257827"},
                      ReadCase{"leading zeros", "00012"},
                      ReadCase{"the largest float", "3.4028235e38"},
                      ReadCase{"past the largest float", "3.5e38"}),
    CaseName{});

}  // namespace
