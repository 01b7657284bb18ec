// Calendar arithmetic shared by the cycles screens.
#include "cycles/month.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/calendar.h"

namespace {

// A remainder in 0..m-1 whatever the sign of the value.
long floor_mod(long value, long m) {
    const long r = value % m;
    return r < 0 ? r + m : r;
}

constexpr int kEpact[19] = {18, 0, 11, 22, 3, 14, 25, 6, 17, 28, 9, 20, 1, 12, 23, 4, 15, 26, 7};
constexpr int kMonthOffset[12] = {-1, 1, 0, 1, 2, 3, 4, 5, 7, 7, 9, 9};

}  // namespace

int days_in_month(int month, int year) {
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    // Before the reform February follows the Julian calendar, as the Julian
    // days (and so the weekdays) do: 1500 had a 29 February.
    if (month == 2) return (year < 1582 ? year % 4 == 0 : is_leap_year(year)) ? 29 : 28;
    return 31;
}

int first_weekday(int month, int year) {
    // The Julian day of 0h ends in .5, so jd + 1.5 is a whole day number.
    const double day_number = julian_day(month, 1, year) + 1.5;
    return static_cast<int>(floor_mod(std::lround(day_number), 7));
}

std::int16_t moon_age(int month, int day, int year) {
    const int epact = kEpact[floor_mod(static_cast<long>(year) + 1, 19)];
    const int offset = month >= 1 && month <= 12 ? kMonthOffset[month - 1] : 0;
    const long age = epact + floor_mod(offset + day, 30) - (year < 1900 ? 1 : 0);
    return static_cast<std::int16_t>(floor_mod(age, 30));
}

int field_number(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
            value += (text[i] - '0') * scale;
    }
    value = std::nearbyint(negative ? -value : value);
    if (value > 32767) return 32767;
    if (value < -32768) return -32768;
    return static_cast<int>(value);
}
