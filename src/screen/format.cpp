// Number masks, degrees-and-minutes texts, dates and the fixed name tables.
#include "screen/format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>


namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// "nan", "inf" or "infinity" (any case, with a sign): a value meant as a
// number that no setting can hold, so the setting keeps what it had.
bool names_non_finite(const std::string& text) {
    std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    std::string word;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
        word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++]))));
    return word == "nan" || word == "inf" || word == "infinity";
}

struct Rounded {
    std::string whole;      // no leading zeros except a lone "0"
    std::string fraction;   // exactly the requested number of digits
    bool zero = true;
};

// Decimal rounding, halves away from zero, of the shortest digits that read
// back as the same float: rounding the float's own digits (not its exact
// binary value) makes 2.675f print as 2.68, as a reader of the number expects.
Rounded round_decimal(float magnitude, int decimals) {
    // Worked in place on the digits (no temporaries): every table and every
    // line of the command line's output passes through here.
    char buffer[128];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
    const std::string_view text = result.ec == std::errc()
                                      ? std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer))
                                      : std::string_view("0");
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto wanted = static_cast<std::size_t>(decimals);
    const bool round_up = fraction.size() > wanted && fraction[wanted] >= '5';
    // A leading 0 takes the carry of 9.99 rounding up to 10.00.
    std::string digits = "0";
    digits.reserve(1 + whole.size() + wanted);
    digits.append(whole);
    digits.append(fraction.substr(0, wanted));
    digits.append(wanted - std::min(wanted, fraction.size()), '0');
    if (round_up) {
        std::size_t i = digits.size() - 1;
        while (digits[i] == '9') digits[i--] = '0';
        ++digits[i];
    }
    Rounded r;
    const std::size_t whole_end = digits.size() - wanted;
    const std::size_t first = digits.find_first_not_of('0');
    r.zero = first == std::string::npos;
    r.whole = first >= whole_end ? std::string("0") : digits.substr(first, whole_end - first);
    r.fraction = digits.substr(whole_end);
    return r;
}

struct Field {
    bool plus = false;      // leading "+": always print the sign
    int before = 0;         // "#" before the point
    bool point = false;
    int after = 0;          // "#" after the point
};

// A field starts at "#", at "." followed by "#", or at "+" followed by either.
bool field_starts(const std::string& mask, std::size_t i) {
    auto at = [&](std::size_t k) { return k < mask.size() ? mask[k] : '\0'; };
    char c = at(i);
    if (c == '#') return true;
    if (c == '.') return at(i + 1) == '#';
    if (c == '+') return at(i + 1) == '#' || (at(i + 1) == '.' && at(i + 2) == '#');
    return false;
}

Field read_field(const std::string& mask, std::size_t& i) {
    Field f;
    if (mask[i] == '+') {
        f.plus = true;
        ++i;
    }
    for (; i < mask.size(); ++i) {
        char c = mask[i];
        if (c == '#') {
            (f.point ? f.after : f.before)++;
        } else if (c == '.' && !f.point) {
            f.point = true;
        } else {
            break;
        }
    }
    return f;
}

std::string format_field(const Field& f, float value) {
    int width = f.before + (f.plus ? 1 : 0) + (f.point ? 1 + f.after : 0);
    if (!std::isfinite(value)) {
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return "%" + std::string(buffer, result.ptr);
    }
    Rounded r = round_decimal(std::fabs(value), f.after);
    bool negative = value < 0 && !r.zero;
    std::string sign = f.plus ? (negative ? "-" : "+") : (negative ? "-" : "");
    std::string tail = f.point ? "." + r.fraction : "";
    int room = f.before + (f.plus ? 1 : 0);   // positions left of the point
    std::string left = sign + r.whole;
    // A lone leading zero gives way when the field has no room for it.
    if (static_cast<int>(left.size()) > room && r.whole == "0" && f.point) left = sign;
    if (static_cast<int>(left.size()) > room) return "%" + sign + r.whole + tail;
    std::string text = left + tail;
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// decimal_to_dmmss before its carry: degrees and minutes with the seconds
// rounded into the hundredths of the minutes.
float dmmss_sum(float x, float& degrees) {
    degrees = std::trunc(x);
    float minutes_exact = (x - degrees) * 60;
    float minutes = std::trunc(minutes_exact);
    float seconds = (minutes_exact - minutes) * 60;
    return degrees + (minutes + (seconds + 0.5f) / 100) / 100;
}

// The magnitude in hundredths as round_decimal(magnitude, 2) rounds it, found
// without its digits; false where this cannot tell. Below 1000 the shortest
// digits are within half a float step, 0.0031 hundredths, of the value, so
// they round the same way unless the value is next to a half hundredth.
bool quick_hundredths(float magnitude, long& hundredths) {
    if (!(magnitude >= 0 && magnitude < 1000)) return false;
    const double scaled = static_cast<double>(magnitude) * 100.0;  // exact
    const double below = std::floor(scaled);
    const double part = scaled - below;
    if (std::fabs(part - 0.5) < 0.01) return false;
    hundredths = static_cast<long>(below) + (part > 0.5 ? 1 : 0);
    return true;
}

std::string without_blanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

}  // namespace

std::string format_numbers(const std::string& mask, const float* values, int count) {
    std::string out;
    int used = 0;
    for (std::size_t i = 0; i < mask.size();) {
        if (mask[i] == '_') {
            if (i + 1 < mask.size()) out += mask[i + 1];
            i += 2;
        } else if (field_starts(mask, i)) {
            if (used >= count) break;   // the output ends at a field with no value
            Field f = read_field(mask, i);
            out += format_field(f, values[used++]);
        } else {
            out += mask[i++];
        }
    }
    return out;
}

std::string format_number(const std::string& mask, float value) {
    std::string text = format_numbers(mask, &value, 1);
    std::size_t line_break = text.find_first_of("\r\n");
    if (line_break != std::string::npos) text.resize(line_break);
    return trim_blanks(text);
}

std::string format_deg_min(float value, const std::string& separator) {
    std::string mask = separator == "." ? "###.##" : "###.##'";
    std::string text = without_blanks(format_number(mask, decimal_to_dmmss(value)));
    if (std::size_t point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, separator);
    } else {
        text += separator;
    }
    if (text.size() < 7) text.insert(0, 7 - text.size(), ' ');
    return text;
}

char* write_deg_min(char* out, float magnitude) {
    float degrees = 0;
    const float sum = dmmss_sum(magnitude, degrees);
    long hundredths = 0;
    if (magnitude < 999 && quick_hundredths(sum, hundredths)) {
        // The carry of decimal_to_dmmss, on the same rounded digits.
        if (hundredths % 100 == 60) hundredths = (static_cast<long>(degrees) + 1) * 100;
        out = std::to_chars(out, out + 3, hundredths / 100).ptr;
        *out++ = '.';
        *out++ = static_cast<char>('0' + hundredths / 10 % 10);
        *out++ = static_cast<char>('0' + hundredths % 10);
        return out;
    }
    const std::string text = trim_blanks(format_deg_min(magnitude, "."));
    return std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 48), out);
}

bool is_valid_date(int month, int day, int year) {
    if (month < 1 || month > 12 || year <= 1581 || day < 1) return false;
    int last = 31;
    if (month == 4 || month == 6 || month == 9 || month == 11) last = 30;
    if (month == 2) last = is_leap_year(year) ? 29 : 28;
    return day <= last;
}

std::string number_text(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // A float widened to double shows its float digits (0.1f is 0.1, not
    // 0.10000000149011612); a float never needs more than 9 of them.
    int significant = 0;
    bool leading = true;
    for (char c : text) {
        if (c == 'e') break;
        if (c < '0' || c > '9') continue;
        if (leading && c == '0') continue;
        leading = false;
        ++significant;
    }
    float single = static_cast<float>(value);
    if (significant > 9 && static_cast<double>(single) == value) {
        result = std::to_chars(buffer, buffer + sizeof buffer, single);
        text.assign(buffer, result.ptr);
    }
    // A whole number is shown with all its digits: a count of 100,000 is
    // 100000, which the shortest form would write 1e+05.
    if (text.find('e') != std::string::npos && std::fabs(value) < 1e15 &&
        value == std::trunc(value)) {
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        text.assign(buffer, result.ptr);
    }
    if (text == "-0") text = "0";
    return value >= 0 || text == "0" ? " " + text : text;
}

std::string month_name(int month) {
    static const std::array<const char*, 12> names = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? names[static_cast<std::size_t>(month - 1)] : "";
}

std::string body_name(int body) {
    static const std::array<const char*, 11> names = {
        "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter",
        "Saturn", "Uranus", "Neptune", "Pluto", "M Node"};
    return body >= 1 && body <= 11 ? names[static_cast<std::size_t>(body - 1)] : "";
}

std::string roman_numeral(int number) {
    static const std::array<const char*, 12> names = {"I",   "II", "III", "IV", "V",  "VI",
                                                      "VII", "VIII", "IX", "X", "XI", "XII"};
    return number >= 1 && number <= 12 ? names[static_cast<std::size_t>(number - 1)] : "";
}

bool leading_number(const std::string& text, double& value) {
    if (names_non_finite(text)) return false;
    std::string literal;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') literal.push_back('-');
        ++i;
    }
    bool digits = false;
    while (i < text.size() && is_digit(text[i])) {
        literal.push_back(text[i++]);
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        literal.push_back(text[i++]);
        while (i < text.size() && is_digit(text[i])) {
            literal.push_back(text[i++]);
            digits = true;
        }
    }
    if (!digits) {
        value = 0;
        return true;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent.push_back(text[j++]);
        if (j < text.size() && is_digit(text[j])) {
            while (j < text.size() && is_digit(text[j])) exponent.push_back(text[j++]);
            literal += exponent;
        }
    }
    if (literal.front() == '.' ||
        (literal.front() == '-' && literal.size() > 1 && literal[1] == '.'))
        literal.insert(literal.front() == '-' ? 1 : 0, "0");
    double parsed = 0;
    auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), parsed);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large fits no field.
        bool tiny = literal.find("e-") != std::string::npos;
        if (!tiny) return false;
        parsed = 0;
    } else if (error != std::errc()) {
        parsed = 0;
    }
    value = parsed;
    return true;
}

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

float decimal_to_dmmss(float x) {
    float degrees = 0;
    float result = dmmss_sum(x, degrees);
    // The half second is added after the minutes, so 59' 55" would print as
    // 60': carry into the degrees instead, judged by the printed text itself.
    std::string printed = format_number("###.##", std::fabs(result));
    if (printed.size() >= 3 && printed.compare(printed.size() - 3, 3, ".60") == 0) {
        float carried = std::fabs(degrees) + 1;
        result = x < 0 ? -carried : carried;
    }
    return result;
}

void append_json_string(std::string& out, std::string_view utf8) {
    out += '"';
    for (std::size_t start = 0; start < utf8.size();) {
        // Plain runs are copied whole.
        std::size_t end = start;
        while (end < utf8.size()) {
            const unsigned char c = static_cast<unsigned char>(utf8[end]);
            if (c == '"' || c == '\\' || c < 0x20) break;
            ++end;
        }
        out.append(utf8.data() + start, end - start);
        if (end == utf8.size()) break;
        const unsigned char c = static_cast<unsigned char>(utf8[end]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        }
        start = end + 1;
    }
    out += '"';
}

std::string json_string(const std::string& utf8) {
    std::string s;
    append_json_string(s, utf8);
    return s;
}

std::string trim_blanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
