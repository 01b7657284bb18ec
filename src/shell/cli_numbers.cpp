/*
 * Reads the dates and the degree or hour values of the options, and throws a UsageError naming the
 * option when a text does not fit. Each parser checks the shape of the text before converting it,
 * so the integer conversions get short runs of digits and nothing else. parse_in_range builds on
 * parse_dmm, which turns minutes into decimals, so its limits are decimal too.
 */
#include "shell/cli_numbers.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "shell/cli_options.h"

// Empty text fails, as do signs and blanks, so a text that passes can go to std::stoi if its
// length is bounded as well.
bool all_digits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

CivilDate parse_date(const std::string& option, const std::string& text) {
    // The length is tested first, so the fixed positions exist when they are read.
    const bool shape = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                       all_digits(text.substr(0, 4)) && all_digits(text.substr(5, 2)) &&
                       all_digits(text.substr(8, 2));
    if (!shape) throw UsageError{option + ": '" + text + "' is not a date of the form YYYY-MM-DD"};
    CivilDate d;
    d.year = std::stoi(text.substr(0, 4));
    d.month = std::stoi(text.substr(5, 2));
    d.day = std::stoi(text.substr(8, 2));
    // A real day of the calendar in use (Julian before 15 October 1582) comes
    // back unchanged from its Julian day.
    std::int16_t m = 0, day = 0, y = 0;
    // Values outside these ranges never reach julian_day. In that case y stays 0, which no year
    // from 1 up can equal, so the test below still refuses the date.
    if (d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31)
        calendar_date(julian_day(d.month, d.day, d.year), m, day, y);
    if (d.year < 1 || m != d.month || day != d.day || y != d.year)
        throw UsageError{option + ": " + text + " is not a day of the calendar"};
    return d;
}

float parse_dmm(const std::string& option, const std::string& text, const std::string& letters) {
    std::string sign, whole, minutes;
    bool negative = false;
    std::size_t letter_at = std::string::npos;
    // Each letter is tried in upper and lower case, and the second one makes the value negative:
    // with "NS", 51s29 is read as minus 51.29. The case shift needs capitals in letters.
    for (std::size_t i = 0; i < letters.size() && letter_at == std::string::npos; ++i) {
        for (char c : {letters[i], static_cast<char>(letters[i] - 'A' + 'a')}) {
            const std::size_t at = text.find(c);
            if (at != std::string::npos) {
                letter_at = at;
                negative = i == 1;
            }
        }
    }
    if (letter_at != std::string::npos) {
        whole = text.substr(0, letter_at);
        minutes = text.substr(letter_at + 1);
        // A sign cannot be combined with a letter: in -51N29 the part before the letter is -51,
        // which is not all digits.
        if (!all_digits(whole) || minutes.size() != 2 || !all_digits(minutes))
            throw UsageError{option + ": '" + text + "' is not a value like 51" + letters[0] +
                             "29"};
    } else {
        std::string body = text;
        if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
            negative = body[0] == '-';
            body = body.substr(1);
        }
        // Without a point, find gives npos and whole takes the entire body. With one, digits are
        // needed on both sides, so "51." and ".5" are refused.
        const std::size_t point = body.find('.');
        whole = body.substr(0, point);
        minutes = point == std::string::npos ? "" : body.substr(point + 1);
        if (!all_digits(whole) || (point != std::string::npos && !all_digits(minutes))) {
            if (letters.empty()) throw UsageError{option + ": '" + text + "' is not a number"};
            throw UsageError{option + ": '" + text + "' is not a value like 51.29 or 51" +
                             letters[0] + "29"};
        }
    }
    // The first two decimals are minutes: .3 is 30 minutes, .295 is 29.5.
    const std::string mm = (minutes + "00").substr(0, 2);
    if (std::stoi(mm) >= 60) throw UsageError{option + ": " + text + " has more than 59 minutes"};
    // All the digits typed are kept, not just mm, so a fraction of a minute reaches the
    // conversion.
    const std::string number = whole + (minutes.empty() ? "" : "." + minutes);
    float value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size() ||
        !std::isfinite(value))
        throw UsageError{option + ": '" + text + "' is not a number"};
    // The sign is applied to the complete number, so -0.30 does not lose it to a zero whole part.
    // 51.29 becomes 51 + 29/60, about 51.483.
    return dmm_to_decimal(negative ? -value : value);
}

float parse_in_range(const std::string& option, const std::string& text, const std::string& letters,
                     float low, float high, bool high_included, const char* range_text) {
    const float value = parse_dmm(option, text, letters);
    // Compared after conversion: 23.59 is about 23.983 and passes below 24. low itself is allowed,
    // high only with high_included.
    if (value < low || value > high || (!high_included && value == high))
        throw UsageError{option + ": " + text + " is out of range (" + range_text + ")"};
    return value;
}

CivilDate parse_month(const std::string& option, const std::string& text) {
    const bool shape = text.size() == 7 && text[4] == '-' && all_digits(text.substr(0, 4)) &&
                       all_digits(text.substr(5, 2));
    if (!shape) throw UsageError{option + ": '" + text + "' is not a month of the form YYYY-MM"};
    CivilDate d;
    d.year = std::stoi(text.substr(0, 4));
    d.month = std::stoi(text.substr(5, 2));
    if (d.year < 1 || d.month < 1 || d.month > 12)
        throw UsageError{option + ": " + text + " is not a month of the calendar"};
    return d;
}
