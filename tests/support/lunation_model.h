// The moon phases and eclipses of a year worked again in double precision
// from the mean lunation and its periodic terms, for tests that check the
// lists, the screens and the command line against figures of their own.
#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace lunation {

constexpr double kRad = 3.14159265358979323846 / 180;

inline double frac(double x) { return x - std::floor(x); }

struct Elements {
    double M, Mp, F;   // degrees
    double day, fraction, T;
};

inline Elements elements(int year) {
    const double k = std::floor((year - 1900) * 12.3685);
    const double T = (year - 1899.5) / 100;
    double day = 29 * k + 2415020;
    double f = 0.0001178 * T * T - 0.000000155 * T * T * T + 0.75933 + 0.53058868 * k -
               0.000837 * T - 0.000335 * T * T;
    day += std::floor(f);
    f -= std::floor(f);
    return {frac(k * 0.08084821133) * 360 + 359.2242 - 0.0000333 * T * T - 0.00000347 * T * T * T,
            frac(k * 0.07171366128) * 360 + 306.0253 + 0.0107306 * T * T + 0.00001236 * T * T * T,
            frac(k * 0.08519585128) * 360 + 21.2964 - 0.0016528 * T * T - 0.00000239 * T * T * T,
            day, f, T};
}

// Days added to a new or full moon; M, Mp, F in radians.
inline double new_full(double T, double M, double Mp, double F) {
    return (0.1734 - 0.000393 * T) * std::sin(M) + 0.0021 * std::sin(2 * M) -
           0.4068 * std::sin(Mp) + 0.0161 * std::sin(2 * Mp) - 0.0004 * std::sin(3 * Mp) +
           0.0104 * std::sin(2 * F) - 0.0051 * std::sin(M + Mp) - 0.0074 * std::sin(M - Mp) +
           0.0004 * std::sin(2 * F + M) - 0.0004 * std::sin(2 * F - M) -
           0.0006 * std::sin(2 * F + Mp) + 0.0010 * std::sin(2 * F - Mp) +
           0.0005 * std::sin(2 * Mp + M);
}

// Days added to a quarter (type 1 first, 3 last).
inline double quarter(double T, double M, double Mp, double F, int type) {
    const double sum =
        (0.1721 - 0.0004 * T) * std::sin(M) + 0.0021 * std::sin(2 * M) - 0.6280 * std::sin(Mp) +
        0.0089 * std::sin(2 * Mp) - 0.0004 * std::sin(3 * Mp) + 0.0079 * std::sin(2 * F) -
        0.0119 * std::sin(M + Mp) - 0.0047 * std::sin(M - Mp) + 0.0003 * std::sin(2 * F + M) -
        0.0004 * std::sin(2 * F - M) - 0.0006 * std::sin(2 * F + Mp) +
        0.0021 * std::sin(2 * F - Mp) + 0.0003 * std::sin(2 * Mp + M) +
        0.0004 * std::sin(M - 2 * Mp) - 0.0003 * std::sin(2 * M - Mp);
    const double shift = 0.0028 - 0.0004 * std::cos(M) + 0.0003 * std::cos(Mp);
    return sum + (type == 1 ? shift : -shift);
}

// Within the penumbral shadow's reach of the node.
inline bool eclipse(double M, double Mp, double F) {
    if (std::fabs(std::sin(F)) > 0.36) return false;
    const double S = 5.19595 - 0.0048 * std::cos(M) + 0.0020 * std::cos(2 * M) -
                     0.3283 * std::cos(Mp) - 0.0060 * std::cos(M + Mp) +
                     0.0041 * std::cos(M - Mp);
    const double C = 0.2070 * std::sin(M) + 0.0024 * std::sin(2 * M) - 0.0390 * std::sin(Mp) +
                     0.0115 * std::sin(2 * Mp) - 0.0073 * std::sin(M + Mp) -
                     0.0067 * std::sin(M - Mp) + 0.0117 * std::sin(2 * F);
    const double gamma = std::fabs(S * std::sin(F) + C * std::cos(F));
    const double u = 0.0059 + 0.0046 * std::cos(M) - 0.0182 * std::cos(Mp) +
                     0.0004 * std::cos(2 * Mp) - 0.0005 * std::cos(M + Mp);
    return 1.5572 + u - gamma >= 0;
}

struct Event {
    double moment;  // Julian day of the event
    int type;       // 0 new, 1 first quarter, 2 full, 3 last quarter
};

// Lunations from the year's first new moon to the next year's.
inline int lunations_to_next(int year) {
    return static_cast<int>(std::floor((year + 1 - 1900) * 12.3685) -
                            std::floor((year - 1900) * 12.3685));
}

// The i-th phase (quarter lunations) from the first new moon of `e`.
inline Event phase_from(const Elements& e, int i) {
    const double q = i / 4.0;
    const double M = (e.M + 29.10535608 * q) * kRad, Mp = (e.Mp + 385.81691806 * q) * kRad,
                 F = (e.F + 390.67050646 * q) * kRad;
    const int type = i % 4;
    const double f = e.fraction + 0.382647 * i +
                     (type % 2 == 0 ? new_full(e.T, M, Mp, F) : quarter(e.T, M, Mp, F, type));
    return {e.day + 7 * i + f, type};
}

// The 57 phases from the new moon that opens the year's lunation count. A
// phase at or past the next year's first new moon is that year's own, counted
// from its first new moon, so each phase has one moment in every list.
inline std::vector<Event> phases(int year) {
    const Elements own = elements(year), next = elements(year + 1);
    const int next_start = 4 * lunations_to_next(year);
    std::vector<Event> out;
    for (int i = 0; i <= 56; ++i)
        out.push_back(i >= next_start ? phase_from(next, i - next_start) : phase_from(own, i));
    return out;
}

// The syzygies of the 27 half lunations after that new moon that pass the
// shadow test (type 0 solar, 2 lunar), past the next year's first new moon
// counted from that one, as the phases are.
inline std::vector<Event> eclipses(int year) {
    const Elements own = elements(year), next = elements(year + 1);
    const int next_start = 2 * lunations_to_next(year);
    std::vector<Event> out;
    for (int step = 1; step <= 27; ++step) {
        const bool later = step >= next_start;
        const Elements& e = later ? next : own;
        const int i = later ? step - next_start : step;
        const double q = i / 2.0;
        const double M = (e.M + 29.10535608 * q) * kRad, Mp = (e.Mp + 385.81691806 * q) * kRad,
                     F = (e.F + 390.67050646 * q) * kRad;
        if (!eclipse(M, Mp, F)) continue;
        out.push_back({e.day + 14 * i + e.fraction + 0.765294 * i + new_full(e.T, M, Mp, F),
                       i % 2 == 1 ? 2 : 0});
    }
    return out;
}

struct Civil {
    int month, day, year;
    double hour;
};

// The civil date and hour of a Julian day (Gregorian from 15 October 1582).
inline Civil civil(double jd) {
    const double z = std::floor(jd + 0.5), f = jd + 0.5 - z;
    double a = z;
    if (z >= 2299161) {
        const double alpha = std::floor((z - 1867216.25) / 36524.25);
        a = z + 1 + alpha - std::floor(alpha / 4);
    }
    const double b = a + 1524, c = std::floor((b - 122.1) / 365.25), d = std::floor(365.25 * c),
                 e = std::floor((b - d) / 30.6001);
    const int day = static_cast<int>(b - d - std::floor(30.6001 * e));
    const int month = static_cast<int>(e < 14 ? e - 1 : e - 13);
    return {month, day, static_cast<int>(month > 2 ? c - 4716 : c - 4715), f * 24};
}

// "YYYY-MM-DD" and "HH:MM" of a moment some hours west of Greenwich; the
// minutes as the screens show them: the seconds plus half a second carried
// into hundredths of the minutes' place and rounded there, so that from
// 49.5 seconds on the next minute shows.
inline std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

inline std::pair<std::string, std::string> shown(double moment, double west_hours) {
    const Civil c = civil(moment - west_hours / 24);
    int h = static_cast<int>(c.hour);
    const double minutes = (c.hour - h) * 60;
    int m = static_cast<int>(minutes);
    const double seconds = (minutes - m) * 60;
    if (seconds + 0.5 >= 50) ++m;
    if (m == 60) { m = 0; ++h; }
    Civil d = c;
    if (h == 24) {
        h = 0;
        d = civil(moment - west_hours / 24 + 1);
    }
    return {std::to_string(d.year) + "-" + two(d.month) + "-" + two(d.day), two(h) + ":" + two(m)};
}

}  // namespace lunation
