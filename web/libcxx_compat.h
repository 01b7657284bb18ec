// The web build's C++ library (Debian's emscripten 3.1.6 ships libc++ 14)
// lacks the floating-point <charconv> and std::bit_cast. This header, put in
// front of every source of that build only, supplies them on top of printf
// and strtod with the results the native library gives: the shortest digits
// that read back as the same value, the shorter of fixed and scientific when
// no format is asked for (fixed on a tie).
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

#ifdef __EMSCRIPTEN__
namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

}  // namespace std
#endif

// The workings, on their own so that a native test holds them against
// libstdc++'s own <charconv>.
namespace kelvoran_libcxx_compat {

template <class T>
bool reads_back(const char* text, T value) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr) == value;
    else
        return std::strtod(text, nullptr) == value;
}

inline std::string scientific_text(const std::string& digits, int exponent);

// The digits one unit of the last place away (up or down), with the
// exponent moving when the count of digits would change; false below 1.
inline bool neighbour(std::string& digits, int& exponent, bool up) {
    std::size_t i = digits.size();
    while (i > 0) {
        char& d = digits[--i];
        if (up ? d != '9' : d != '0') {
            d = static_cast<char>(d + (up ? 1 : -1));
            break;
        }
        d = up ? '0' : '9';
        if (i == 0) {
            if (!up) return false;
            digits.insert(digits.begin(), '1');  // 99.9 up is 100.0: one digit fewer after the point
            digits.pop_back();
            ++exponent;
        }
    }
    if (digits[0] == '0') {  // 10.0 down is 09.9: one digit more after the point
        digits.erase(digits.begin());
        digits.push_back('9');
        --exponent;
    }
    return true;
}

// The shortest significant digits of a finite magnitude that read back as
// it, and the decimal exponent of the first: value = d.ddd x 10^exponent.
// Of each count of digits the nearest is tried; at a power of two the
// values that read back reach further above than below, so the one above
// may do where the nearest does not.
template <class T>
void shortest_digits(T magnitude, std::string& digits, int& exponent) {
    if (magnitude == 0) {
        digits = "0";
        exponent = 0;
        return;
    }
    constexpr int kMost = std::is_same_v<T, float> ? 9 : 17;
    char text[64];
    for (int count = 1; count <= kMost; ++count) {
        std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(magnitude));
        digits.clear();
        const char* p = text;
        for (; *p != 'e'; ++p)
            if (*p != '.') digits.push_back(*p);
        exponent = std::atoi(p + 1);
        if (reads_back(text, magnitude)) break;
        std::string above = digits;
        int above_exponent = exponent;
        neighbour(above, above_exponent, true);
        if (reads_back(scientific_text(above, above_exponent).c_str(), magnitude)) {
            digits = above;
            exponent = above_exponent;
            break;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Fixed notation of the shortest digits; a whole number past them (1e20,
// 2^70) is written with every digit of its exact value, as libstdc++ does.
template <class T>
std::string fixed_text(T magnitude, const std::string& digits, int exponent) {
    if (exponent >= static_cast<int>(digits.size())) {
        const int size = std::snprintf(nullptr, 0, "%.0f", static_cast<double>(magnitude));
        std::string text(static_cast<std::size_t>(size) + 1, '\0');
        std::snprintf(text.data(), text.size(), "%.0f", static_cast<double>(magnitude));
        text.pop_back();
        return text;
    }
    if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (whole == digits.size()) return digits;
    return digits.substr(0, whole) + "." + digits.substr(whole);
}

inline std::string scientific_text(const std::string& digits, int exponent) {
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + tail;
}

inline std::to_chars_result put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    for (char c : text) *first++ = c;
    return {first, std::errc()};
}

inline std::string special_text(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return std::signbit(value) ? "-inf" : "inf";
}

// kind 0: the shorter of fixed and scientific; 1: fixed; 2: scientific.
template <class T>
std::to_chars_result shortest(char* first, char* last, T value, int kind) {
    if (!std::isfinite(value)) return put(first, last, special_text(value));
    std::string digits;
    int exponent = 0;
    shortest_digits(std::fabs(value), digits, exponent);
    const std::string sign = std::signbit(value) ? "-" : "";
    const std::string fixed = sign + fixed_text(std::fabs(value), digits, exponent);
    const std::string scientific = sign + scientific_text(digits, exponent);
    if (kind == 1) return put(first, last, fixed);
    if (kind == 2) return put(first, last, scientific);
    return put(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

inline std::to_chars_result with_precision(char* first, char* last, double value,
                                           std::chars_format format, int precision) {
    if (!std::isfinite(value)) return put(first, last, special_text(value));
    const char* pattern = format == std::chars_format::fixed        ? "%.*f"
                          : format == std::chars_format::scientific ? "%.*e"
                                                                    : "%.*g";
    const int size = std::snprintf(nullptr, 0, pattern, precision, value);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, value);
    text.pop_back();
    return put(first, last, text);
}

inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The subject sequence of the general format: an optional minus, digits
// with an optional point, an optional exponent; or inf, infinity, nan.
template <class T>
std::from_chars_result read(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    auto word = [&](const char* w) {
        const char* q = p;
        for (; *w; ++w, ++q)
            if (q >= last || (*q | 0x20) != *w) return static_cast<const char*>(nullptr);
        return q;
    };
    const char* end = nullptr;
    if (const char* q = word("infinity")) end = q;
    else if (const char* q2 = word("inf")) end = q2;
    else if (const char* q3 = word("nan")) end = q3;
    if (!end) {
        bool any = false;
        while (p < last && is_digit(*p)) ++p, any = true;
        if (p < last && *p == '.') {
            ++p;
            while (p < last && is_digit(*p)) ++p, any = true;
        }
        if (!any) return {first, std::errc::invalid_argument};
        if (p < last && (*p == 'e' || *p == 'E')) {
            const char* q = p + 1;
            if (q < last && (*q == '+' || *q == '-')) ++q;
            if (q < last && is_digit(*q)) {
                while (q < last && is_digit(*q)) ++q;
                p = q;
            }
        }
        end = p;
    }
    const std::string text(first, end);
    errno = 0;
    T read_value;
    if constexpr (std::is_same_v<T, float>)
        read_value = std::strtof(text.c_str(), nullptr);
    else
        read_value = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE && (read_value == 0 || std::isinf(read_value)))
        return {end, std::errc::result_out_of_range};
    value = read_value;
    return {end, std::errc()};
}

}  // namespace kelvoran_libcxx_compat

#ifdef __EMSCRIPTEN__
namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
    return kelvoran_libcxx_compat::shortest(first, last, value, 0);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return kelvoran_libcxx_compat::shortest(first, last, value, 0);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    if (format == chars_format::general) return {last, errc::invalid_argument};
    return kelvoran_libcxx_compat::shortest(first, last, value, format == chars_format::fixed ? 1 : 2);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    if (format == chars_format::general) return {last, errc::invalid_argument};
    return kelvoran_libcxx_compat::shortest(first, last, value, format == chars_format::fixed ? 1 : 2);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    return kelvoran_libcxx_compat::with_precision(first, last, value, format, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    return kelvoran_libcxx_compat::with_precision(first, last, value, format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return kelvoran_libcxx_compat::read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return kelvoran_libcxx_compat::read(first, last, value);
}

}  // namespace std
#endif
