/*
 * Finds cities of a bank by typed name or by position. Each search opens the bank, loads its
 * records into memory and passes over those whose numbers are not finite, so it does not depend on
 * the bank being sorted. For a name, the typed text and the bank's texts go through the same
 * folding before they are compared; bank texts are first converted to UTF-8. If no city matches
 * exactly, the rest are ranked by prefix and edit distance. Nothing is kept between calls.
 */
#include "persons/city_lookup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "persons/city_bank.h"
#include "persons/record.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "screen/format.h"

namespace {

// Plain letters of U+00C0..U+00FF and U+0100..U+017F ('*' for the two signs
// among them); the letters written as two are handled before the table.
constexpr char kLatin1[] = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTsaaaaaaaceeeeiiiidnooooo*ouuuuyty";
constexpr char kLatinExtendedA[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRr"
    "SsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// One letter for each code point plus the terminator, 64 + 1 and 128 + 1, so subtracting the first
// code point gives a valid index: U+00C9 is entry 9, an E. A missing letter would shift all those
// after it.
static_assert(sizeof kLatin1 == 65 && sizeof kLatinExtendedA == 129);

// No decoded sequence can equal this, since even four bytes give at most 21 bits.
constexpr std::uint32_t kInvalid = 0xFFFFFFFF;

// The code point starting at text[i] (i is moved past it); kInvalid for a
// byte that starts none, which is then kept as it is.
std::uint32_t next_code_point(const std::string& text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The number of bytes that must follow the lead. Bytes 0x80 to 0xC1 give 0: they are
    // continuation bytes or leads of overlong forms, and are refused below.
    const int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // A sequence cut off by the end of the text is refused too. Only one byte is skipped, so the
    // next one is tried as a start of its own.
    if (extra == 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return kInvalid;
    }
    // The mask keeps the lead's payload bits: five, four or three for one, two or three following
    // bytes. For C3 A9 the lead gives 3, and (3 << 6) | 0x29 is 0xE9, the e with an acute accent.
    std::uint32_t point = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kInvalid;
        }
        point = (point << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return point;
}

std::string upper_trimmed(const std::string& text) { return trim_blanks(upper_ascii(text)); }

std::vector<std::string> comma_parts(const std::string& folded_state) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = folded_state.find(',', start);
        // After the last comma the count is far too large, and substr stops at the end of the
        // text. A state without commas gives one part, the whole of it.
        parts.push_back(upper_trimmed(folded_state.substr(start, comma - start)));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// An empty prefix matches everything, so "Paris," with nothing after the comma accepts any state.
bool starts_with(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Levenshtein distance with a single row: after pass i, row[j] is the cost of turning the first i
// bytes of `a` into the first j of `b`. "PARIS" and "PARS" are 1 apart.
std::size_t edit_distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is the next column's diagonal, so it is saved before being
            // overwritten.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool usable(const BankCity& c) {
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) && std::isfinite(c.zone);
}

// Every record of the bank, in its order; false when it cannot be opened.
bool read_bank(const std::string& bank_name, std::vector<BankCity>& cities) {
    File bank;
    if (file_open(bank, bank_name, FileMode::ReadOnly, kCityRecordBytes) != 0) return false;
    CityRecord record;
    // Whole records only: the division drops an incomplete one at the end.
    const long whole = file_length(bank) / kCityRecordBytes;
    for (long r = 1; r <= whole && file_read_record(bank, r, &record); ++r)
        cities.push_back({field_text(record.City), field_text(record.State), record.Latitude,
                          record.Longitude, record.TimeZone});
    file_close(bank);
    return true;
}

}  // namespace

std::string folded_name(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t at = i;
        const std::uint32_t point = next_code_point(utf8, i);
        // An accent written as a separate code point is dropped, so "e" followed by U+0301 folds
        // to the same E as the single accented letter.
        if (point >= 0x300 && point < 0x370) continue;  // combining accents
        if (point == 0xDF) {
            out += "SS";
        } else if (point == 0xC6 || point == 0xE6) {
            out += "AE";
        } else if (point == 0x152 || point == 0x153) {
            out += "OE";
        } else if (point >= 0xC0 && point <= 0xFF) {
            out += kLatin1[point - 0xC0];
        } else if (point >= 0x100 && point <= 0x17F) {
            out += kLatinExtendedA[point - 0x100];
        } else {
            // Anything else is copied byte for byte, including bytes that are not valid UTF-8.
            out += utf8.substr(at, i - at);
        }
    }
    // Upper-casing comes last because the tables also yield small letters.
    return upper_trimmed(out);
}

CityLookup look_up_city(const std::string& bank_name, const std::string& typed) {
    CityLookup result;
    // Only the first comma separates name from state; later ones belong to the state.
    const std::size_t comma = typed.find(',');
    const std::string name = folded_name(typed.substr(0, comma));
    const bool state_given = comma != std::string::npos;
    const std::string state = state_given ? folded_name(typed.substr(comma + 1)) : "";
    std::vector<BankCity> cities;
    // Read before the empty name is checked, so `bank_read` is right even when there is nothing to
    // look for.
    result.bank_read = read_bank(bank_name, cities);
    if (name.empty()) return result;

    struct Candidate {
        bool prefix;
        std::size_t distance;
        std::size_t order;
    };
    std::vector<Candidate> candidates;
    for (std::size_t k = 0; k < cities.size(); ++k) {
        const BankCity& c = cities[k];
        if (!usable(c)) continue;
        const std::string city = folded_name(cp437_to_utf8(c.city));
        bool state_matches = !state_given;
        if (state_given) {
            const std::string bank_state = folded_name(cp437_to_utf8(c.state));
            // The whole state is tried as well as its parts, so a typed state that itself contains
            // a comma, such as "Ile-de-France, France", can match.
            state_matches = starts_with(bank_state, state);
            for (const std::string& part : comma_parts(bank_state))
                state_matches = state_matches || starts_with(part, state);
        }
        if (city == name && state_matches) result.matches.push_back(c);
        // Cities whose state did not match are ranked too: the right name with the wrong state has
        // distance 0 and comes out near the top.
        candidates.push_back({starts_with(city, name), edit_distance(name, city), k});
    }
    if (!result.matches.empty()) return result;
    // The sort is stable, so cities that tie on both prefix and distance stay in bank order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         if (a.prefix != b.prefix) return a.prefix;
                         return a.distance < b.distance;
                     });
    for (std::size_t k = 0; k < candidates.size() && result.nearest.size() < 5; ++k)
        result.nearest.push_back(cities[candidates[k].order]);
    return result;
}

bool nearest_city(const std::string& bank_name, float latitude, float longitude, double kilometres,
                  BankCity& found) {
    std::vector<BankCity> cities;
    if (!read_bank(bank_name, cities)) return false;
    constexpr double kEarthRadius = 6371.0, kRadians = 3.14159265358979323846 / 180.0;
    const double lat1 = latitude * kRadians, lon1 = longitude * kRadians;
    // Starting from the limit rules out anything farther away. A city exactly at the limit counts,
    // and of two equally near the later one wins.
    double best = kilometres;
    bool any = false;
    for (const BankCity& c : cities) {
        if (!usable(c)) continue;
        const double lat2 = c.latitude * kRadians, lon2 = c.longitude * kRadians;
        // Haversine formula. Both longitudes count West as positive, so only their difference
        // matters, and the squared sine handles the 180th meridian: 179 and -179 differ by 358
        // degrees, which gives the same result as 2.
        const double a = std::pow(std::sin((lat2 - lat1) / 2), 2) +
                         std::cos(lat1) * std::cos(lat2) * std::pow(std::sin((lon2 - lon1) / 2), 2);
        // Rounding can push the root just above 1 for opposite points, where asin would return
        // NaN.
        const double d = 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(a)));
        if (d <= best) {
            best = d;
            found = c;
            any = true;
        }
    }
    return any;
}
