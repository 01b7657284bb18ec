// AAF, CSV and JSON forms of a data bank's records.
#include "persons/bank_formats.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

#include "engine/calendar.h"
#include "platform/cp437.h"
#include "screen/format.h"

namespace {

// Name, City and State must be char arrays of exactly this length, because take_text binds to them
// by array reference. The warning in take_text spells the 30 out in words of its own, so the two
// change together.
constexpr int kFieldLength = 30;
// A comma cannot stand in an AAF field; the exporter writes the fullwidth one.
const char kFullwidthComma[] = "\xEF\xBC\x8C";

// Takes off spaces and tabs but not line breaks. An all-blank string has to leave early, since
// substr would throw on a start of npos.
std::string trimmed_blanks(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Only A to Z change, so the bytes of UTF-8 characters pass untouched and every position stays the
// same as in the input.
std::string lower_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// An empty string is not a number here. The readers below rely on that, because std::stol throws
// when it finds no digit.
bool digits_only(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A whole number of at most 9 digits with an optional minus sign.
bool whole_number(const std::string& s, long& value) {
    // A lone "-" leaves no digits and is refused. Nine digits at most, 999999999, fit even a
    // 32-bit long, so std::stol cannot go out of range. The value is left alone on failure.
    const bool negative = !s.empty() && s[0] == '-';
    const std::string digits = negative ? s.substr(1) : s;
    if (!digits_only(digits) || digits.size() > 9) return false;
    value = std::stol(digits);
    if (negative) value = -value;
    return true;
}

// Pads to two places but does not cut: 7 gives "07" and 123 would give "123".
std::string two_digits(long v) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02ld", v);
    return buffer;
}

// Degrees (hours), minutes and seconds to the float nearest their value.
float from_seconds(long degrees, long minutes, long seconds) {
    // The whole seconds are summed in double and divided once, so no error builds up from adding
    // fractions. 51, 30, 0 gives 185400 / 3600 = 51.5.
    return static_cast<float>((static_cast<double>(degrees) * 3600.0 + minutes * 60.0 + seconds) /
                              3600.0);
}

// A value in whole seconds of arc (or time), its magnitude.
long whole_seconds(float value) {
    // Rounding comes before the split into hours, minutes and seconds, so a carry runs through and
    // no field shows 60: 0.99999 gives 3600, which is 1:00:00. Callers take the sign from the
    // value themselves and must turn away infinities and NaN first, as lround has no defined
    // result for them.
    return std::lround(std::fabs(static_cast<double>(value)) * 3600.0);
}

// The sign is written apart from the year because %04d would count it in the width: -44 would come
// out as "-044". This way it is "-0044", and read_iso_date finds the four digits it demands.
std::string iso_date(int month, int day, int year) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%s%04d-%02d-%02d", year < 0 ? "-" : "", std::abs(year),
                  month, day);
    return buffer;
}

// A day of the engine's calendar: it comes back unchanged from its Julian day.
bool engine_day_exists(int month, int day, int year) {
    // The limits come first so that the year can be matched against the 16-bit one calendar_date
    // hands back. Callers rely on this check before they cast a date to 16 bits.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < -32768 || year > 32767)
        return false;
    std::int16_t m = 0, d = 0, y = 0;
    calendar_date(julian_day(month, day, year), m, d, y);
    return m == month && d == day && y == year;
}

// ---- Text fields ------------------------------------------------------

// The outside text in code page 437, cut to a record field, with warnings.
// Surrounding spaces go, as the field's padding would take them, and a zero
// byte, which the field takes for padding, becomes a space.
void take_text(ImportedPerson& p, char (&field)[kFieldLength], const std::string& utf8,
               const char* what) {
    // Conversion comes before measuring, so the limit counts code page 437 bytes, one for a
    // character, and not UTF-8 bytes. Zero bytes become spaces before the trim, so those at either
    // end go with the blanks.
    int replaced = 0;
    std::string text = utf8_to_cp437_plain(utf8, replaced);
    for (char& c : text)
        if (c == '\0') c = ' ';
    text = trim_blanks(text);
    if (replaced > 0)
        p.warnings.push_back(std::string("the ") + what + " '" + utf8 +
                             "' has characters the program cannot show; written '" +
                             cp437_to_utf8(text) + "'");
    if (text.size() > static_cast<std::size_t>(kFieldLength)) {
        // The warning reads the field back instead of quoting the cut string, so it shows what the
        // record now holds.
        text = text.substr(0, kFieldLength);
        set_text_field(field, text);
        p.warnings.push_back(std::string("the ") + what +
                             " is longer than 30 characters; cut to '" +
                             cp437_to_utf8(field_text(field)) + "'");
    }
    set_text_field(field, text);
}

// ---- AAF forms ----------------------------------------------------------

// "51n30", "25s44:52", "0w07", "122w41:10": letters[0] positive.
bool read_aaf_angle(const std::string& text, const char* letters, float limit, float& value) {
    // The side letter divides degrees from minutes, and a colon after it divides minutes from
    // seconds. With the letters "ns", "25s44:52" gives 25, 44 and 52, that is 92692 seconds, or
    // about -25.7478. A letter in first place means there are no degrees and is refused.
    const std::string t = lower_ascii(text);
    const std::size_t at = t.find_first_of(letters);
    if (at == std::string::npos || at == 0) return false;
    const std::size_t colon = t.find(':', at);
    const std::string degrees = t.substr(0, at);
    const std::string minutes =
        t.substr(at + 1, colon == std::string::npos ? std::string::npos : colon - at - 1);
    const std::string seconds = colon == std::string::npos ? "0" : t.substr(colon + 1);
    long d = 0, m = 0, s = 0;
    // Digits and lengths are checked before std::stol, which throws on text without digits.
    // Minutes may be missing, so "51n" is 51 degrees, but a colon must have one or two digits of
    // seconds after it.
    if (!digits_only(degrees) || degrees.size() > 3 || !digits_only(seconds) ||
        seconds.size() > 2 || (!minutes.empty() && (!digits_only(minutes) || minutes.size() > 2)))
        return false;
    d = std::stol(degrees);
    m = minutes.empty() ? 0 : std::stol(minutes);
    s = std::stol(seconds);
    if (m >= 60 || s >= 60) return false;
    const float magnitude = from_seconds(d, m, s);
    // The limit is held against the whole angle and not the degrees alone: with a limit of 90,
    // "90n00" passes and "90n01" does not.
    if (magnitude > limit) return false;
    // Callers pass "ns" or "we", so north and west are positive. "0s00" becomes minus zero, and
    // aaf_angle, which looks at the sign bit, writes it as south again.
    value = t[at] == letters[0] ? magnitude : -magnitude;
    return true;
}

// "1he00", "5hw00", "1he", "0h40e", "1hE00", "0e21:48": hours West positive.
bool read_aaf_zone(const std::string& text, float& value) {
    // One pass from left to right with i: hours, an optional h, then the side letter before or
    // after the minutes. "1he00" takes the side first and gives -1.0; "0h40e" takes the minutes
    // first and gives about -0.667.
    const std::string t = lower_ascii(text);
    std::size_t i = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    const std::string hours = t.substr(0, i);
    if (!digits_only(hours) || hours.size() > 2) return false;
    if (i < t.size() && t[i] == 'h') ++i;
    std::string minutes;
    char side = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'w')) {
        side = t[i++];
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') minutes += t[i++];
    } else {
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') minutes += t[i++];
        if (i < t.size() && (t[i] == 'e' || t[i] == 'w')) side = t[i++];
    }
    std::string seconds = "0";
    // The seconds are the rest of the text, so i is put at the end to mark all of it as used. The
    // next check can then treat any other i as leftover characters; the seconds' own characters
    // are tested by digits_only.
    if (i < t.size() && t[i] == ':') seconds = t.substr(i + 1), i = t.size();
    if (side == 0 || i != t.size() || minutes.size() > 2 || !digits_only(seconds) ||
        seconds.size() > 2)
        return false;
    const long h = std::stol(hours), m = minutes.empty() ? 0 : std::stol(minutes),
               s = std::stol(seconds);
    if (m >= 60 || s >= 60) return false;
    const float magnitude = from_seconds(h, m, s);
    // Fourteen hours exactly still pass. The same bound holds for zones from CSV and JSON and for
    // the zone that aaf_moment works out.
    if (magnitude > 14.0f) return false;
    value = side == 'w' ? magnitude : -magnitude;
    return true;
}

// "13:30", "7:42", "11:30:00".
bool read_aaf_time(const std::string& text, float& hour) {
    // Hours may have one digit, but minutes and seconds need two: "7:42" is 27720 seconds, or 7.7
    // hours, while "7:5" is refused. "24:00" is refused as well, so the result stays below 24.
    const std::size_t first = text.find(':');
    if (first == std::string::npos) return false;
    const std::size_t second = text.find(':', first + 1);
    const std::string h = text.substr(0, first);
    const std::string m = text.substr(
        first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    const std::string s = second == std::string::npos ? "00" : text.substr(second + 1);
    if (!digits_only(h) || h.size() > 2 || !digits_only(m) || m.size() != 2 || !digits_only(s) ||
        s.size() != 2)
        return false;
    const long hh = std::stol(h), mm = std::stol(m), ss = std::stol(s);
    if (hh > 23 || mm > 59 || ss > 59) return false;
    hour = from_seconds(hh, mm, ss);
    return true;
}

// "10.12.1815", "14.3.1879g", "25.12.1642j" as a day of the engine's calendar.
bool read_aaf_date(const std::string& text, std::int16_t& month, std::int16_t& day,
                   std::int16_t& year) {
    // The calendar letter is taken off before the split, so that the year is a plain number.
    // "14.3.1879g" leaves points at positions 2 and 4 and gives 14, 3 and 1879. A year may be
    // negative; a day or month may not.
    std::string t = lower_ascii(text);
    char calendar = 0;
    if (!t.empty() && (t.back() == 'g' || t.back() == 'j')) {
        calendar = t.back();
        t.pop_back();
    }
    const std::size_t a = t.find('.');
    const std::size_t b = a == std::string::npos ? a : t.find('.', a + 1);
    if (b == std::string::npos) return false;
    long d = 0, m = 0, y = 0;
    if (!whole_number(t.substr(0, a), d) || !whole_number(t.substr(a + 1, b - a - 1), m) ||
        !whole_number(t.substr(b + 1), y) || d < 0 || m < 0)
        return false;
    // A date with a letter is converted from that calendar, and one without is taken as the engine
    // names it. engine_date_of puts the day before the month in its results, unlike the parameters
    // of this function.
    if (calendar != 0)
        return engine_date_of(calendar, static_cast<int>(d), static_cast<int>(m),
                              static_cast<int>(y), day, month, year);
    // This also bounds the year, so the 16-bit casts below lose nothing.
    if (!engine_day_exists(static_cast<int>(m), static_cast<int>(d), static_cast<int>(y)))
        return false;
    month = static_cast<std::int16_t>(m);
    day = static_cast<std::int16_t>(d);
    year = static_cast<std::int16_t>(y);
    return true;
}

// Written so that read_aaf_angle can read it: 51.5 with 'n' and 's' gives "51n30". Seconds appear
// only when they are not zero. The sign bit is used in place of a comparison with zero, so minus
// zero keeps its side. Values finer than a second are rounded.
std::string aaf_angle(float value, char positive, char negative) {
    if (!std::isfinite(value)) return "*";
    const long s = whole_seconds(value);
    std::string text = std::to_string(s / 3600) + (std::signbit(value) ? negative : positive) +
                       two_digits(s / 60 % 60);
    if (s % 60 != 0) text += ":" + two_digits(s % 60);
    return text;
}

// The counterpart of read_aaf_zone, with hours west positive: -1.0 gives "1he00" and 5.5 gives
// "5hw30". A zone that is not finite is written as an unknown field.
std::string aaf_zone(float value) {
    if (!std::isfinite(value)) return "*";
    const long s = whole_seconds(value);
    std::string text = std::to_string(s / 3600) + "h" + (std::signbit(value) ? "e" : "w") +
                       two_digits(s / 60 % 60);
    if (s % 60 != 0) text += ":" + two_digits(s % 60);
    return text;
}

// 13.5 gives "13:30". An hour of 23.99999 rounds to 86400 seconds; without the cap it would be
// written "24:00", which read_aaf_time refuses. With the cap it is "23:59:59".
std::string aaf_time(float hour) {
    if (!std::isfinite(hour) || hour < 0 || hour >= 24) return "*";
    // 23:59:59.6 stays on its day.
    const long s = std::min(whole_seconds(hour), 24L * 3600 - 1);
    std::string text = std::to_string(s / 3600) + ":" + two_digits(s / 60 % 60);
    if (s % 60 != 0) text += ":" + two_digits(s % 60);
    return text;
}

// A field's text: UTF-8 without commas or line breaks; "*" when empty.
std::string aaf_text_field(const std::string& cp437) {
    // A line break must not get through, because it would end the chunk's row in read_aaf.
    // split_fields turns the fullwidth comma back into a plain one, but a '?' stays a '?'.
    std::string utf8 = cp437_to_utf8(cp437);
    std::string out;
    for (char c : utf8) {
        if (c == ',') {
            out += kFullwidthComma;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // The test above needs the cast to unsigned char: where char is signed, the bytes of
            // UTF-8 characters are negative and would all come out as question marks.
            out += '?';
        } else {
            out += c;
        }
    }
    return out.empty() ? "*" : out;
}

// Name as surname and first name: the last word is the surname, unless the
// split would not come back the same.
void split_name(const std::string& name, std::string& surname, std::string& first) {
    // read_a93 joins the parts again as first name, one space, surname: "Anna Maria Bell" splits
    // into "Anna Maria" and "Bell". With a double space the trimming in split_fields could lose a
    // blank, so such a name goes whole into the surname.
    const std::size_t space = name.rfind(' ');
    if (space == std::string::npos || name.find("  ") != std::string::npos) {
        surname = name;
        first = "";
        return;
    }
    first = name.substr(0, space);
    surname = name.substr(space + 1);
    // A part that is just "*" would be read back as an empty field, so the name is left in one
    // piece.
    if (first == "*" || surname == "*") {
        surname = name;
        first = "";
    }
}

void append_aaf(std::string& out, const PersonRecord& r) {
    std::string surname, first;
    split_name(field_text(r.Name), surname, first);
    // Days before 15 October 1582 get the j, so that read_aaf_date sends them through the Julian
    // calendar: 4.10.1582 is written "4.10.1582j" and 15.10.1582 has no letter.
    const bool julian =
        r.Year < 1582 || (r.Year == 1582 && (r.Month < 10 || (r.Month == 10 && r.Day < 15)));
    char date[48];
    std::snprintf(date, sizeof date, "%d.%d.%d%s", r.Day, r.Month, r.Year, julian ? "j" : "");
    // Seven fields in the order read_a93 indexes them: surname, first name, one it does not use,
    // date, time, place and country.
    out += "\n#A93:";
    out += aaf_text_field(surname);
    out += ',';
    out += aaf_text_field(first);
    out += ",*,";
    out += date;
    out += ',';
    out += aaf_time(r.Hour);
    out += ',';
    out += aaf_text_field(field_text(r.City));
    out += ',';
    out += aaf_text_field(field_text(r.State));
    out += "\n#B93:";
    // julian_day gives the midnight that begins the day. The local hour plus the zone, positive to
    // the west, makes it universal time: 13.5 hours at zone -1 is 12.5 hours after that midnight.
    // An hour or zone that is not finite makes the sum not finite too, and the field becomes "*".
    const double jd = julian_day(r.Month, r.Day, r.Year) +
                      (static_cast<double>(r.Hour) + static_cast<double>(r.TimeZone)) / 24.0;
    if (std::isfinite(jd)) {
        char buffer[48];
        // The tolerances in aaf_moment are built on these six decimals; fewer would make it doubt
        // zones that are right.
        std::snprintf(buffer, sizeof buffer, "%.6f", jd);
        out += buffer;
    } else {
        out += '*';
    }
    out += ',';
    out += aaf_angle(r.Latitude, 'n', 's');
    out += ',';
    out += aaf_angle(r.Longitude, 'w', 'e');
    out += ',';
    out += aaf_zone(r.TimeZone);
    // The last field is the summer time. TimeZone is written as the whole offset, so it must be 0,
    // or read_b93 would take hours off a second time.
    out += ",0\n";
}

// ---- CSV and JSON -------------------------------------------------------

const char* const kColumns[] = {"name",     "date",      "time", "zone",
                                "latitude", "longitude", "city", "state"};
// Must match the entries of kColumns. Their order is fixed in other places as well: record_values
// and person_from_values use the positions as plain numbers, with 1 the date and 3 the zone, and
// bank_text writes the CSV heading out by hand.
constexpr int kColumnCount = 8;

// Quotes are put on only where a comma, a quote or a line break would mislead csv_rows. Inner
// quotes are doubled, so a "b" becomes "a ""b""".
std::string csv_field(const std::string& utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
    std::string quoted = "\"";
    for (char c : utf8) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// The eight values of a record as the CSV and JSON forms write them (UTF-8).
void record_values(const PersonRecord& r, std::string (&v)[kColumnCount]) {
    // All eight places are overwritten, which lets bank_text use one array for every record.
    // exact_dmm gives an empty string for a number that is not finite, and such a value reads back
    // as not given.
    v[0] = cp437_to_utf8(field_text(r.Name));
    v[1] = iso_date(r.Month, r.Day, r.Year);
    v[2] = exact_dmm(r.Hour);
    v[3] = exact_dmm(r.TimeZone);
    v[4] = exact_dmm(r.Latitude);
    v[5] = exact_dmm(r.Longitude);
    v[6] = cp437_to_utf8(field_text(r.City));
    v[7] = cp437_to_utf8(field_text(r.State));
}

// ---- Reading the eight values -------------------------------------------

bool read_iso_date(const std::string& text, std::int16_t& month, std::int16_t& day,
                   std::int16_t& year) {
    // Read in place: a batch reads one for every record.
    const bool negative = !text.empty() && text[0] == '-';
    // The minus sign is dropped first, so that the searches below find the separators and not the
    // sign. For "-0044-03-15" they look at "0044-03-15" and find 4 and 7.
    const std::string_view t = std::string_view(text).substr(negative ? 1 : 0);
    const std::size_t a = t.find('-');
    const std::size_t b = a == std::string_view::npos ? a : t.find('-', a + 1);
    // Fixes the shape before any digit is read: a year of four or five places, then two each for
    // month and day. "1815-1-5" is refused.
    if (b == std::string_view::npos || a < 4 || a > 5 || b != a + 3 || t.size() != b + 3)
        return false;
    // The value of a field of digits (at most five), or -1.
    auto number = [](std::string_view digits) {
        // With at most five digits, checked above, the sum cannot overflow an int. -1 cannot be
        // mistaken for a value, since the digits alone never give a negative one.
        int value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return -1;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const int y = number(t.substr(0, a)), m = number(t.substr(a + 1, 2)),
              d = number(t.substr(b + 1, 2));
    if (y < 0 || m < 0 || d < 0) return false;
    const int yy = (negative ? -1 : 1) * y, mm = m, dd = d;
    // The year may still be up to 99999 here. This check refuses what does not fit 16 bits, and
    // the results are written only after it.
    if (!engine_day_exists(mm, dd, yy)) return false;
    month = static_cast<std::int16_t>(mm);
    day = static_cast<std::int16_t>(dd);
    year = static_cast<std::int16_t>(yy);
    return true;
}

// The values by column name ("" for one not given) into a person.
void person_from_values(ImportedPerson& p, const std::string (&v)[kColumnCount],
                        const bool (&given)[kColumnCount]) {
    // The first bad value sets p.refused and ends the reading, so the fields after it are not
    // filled. The texts are taken first, and a refused person therefore still carries its name,
    // city and state.
    PersonRecord& r = p.record;
    take_text(p, r.Name, v[0], "name");
    take_text(p, r.City, v[6], "city");
    take_text(p, r.State, v[7], "state");
    // A value of nothing but spaces and tabs counts as not given, so an empty CSV cell and a
    // missing column are treated alike.
    auto present = [&](int k) {
        if (!given[k]) return false;
        for (char c : v[k])
            if (c != ' ' && c != '\t') return true;
        return false;
    };
    if (!present(1) || !read_iso_date(trimmed_blanks(v[1]), r.Month, r.Day, r.Year)) {
        p.refused =
            present(1) ? "the date '" + v[1] + "' is not a day of the form YYYY-MM-DD" : "no date";
        return;
    }
    // The record is packed: its floats are read through aligned ones.
    float hour = 0, zone = 0, latitude = 0, longitude = 0;
    // The empty letters allow no side letter, only a sign, which is why a negative hour is turned
    // away here. "13.30" is 13.5 hours and "24.00" is refused.
    if (!present(2) || !read_exact_dmm(trimmed_blanks(v[2]), "", hour) || hour < 0 || hour >= 24) {
        p.refused = present(2) ? "the time '" + v[2] + "' is not a time 0.00 to 23.59" : "no time";
        return;
    }
    r.Hour = hour;
    // A missing zone does not refuse the person. has_zone tells the caller a zone of 0.00 from
    // none at all.
    if (present(3)) {
        if (!read_exact_dmm(trimmed_blanks(v[3]), "", zone) || std::fabs(zone) > 14) {
            p.refused = "the zone '" + v[3] + "' is not a zone -14.00 to 14.00";
            return;
        }
        r.TimeZone = zone;
        p.has_zone = true;
    }
    // The two must come together. When neither is given the person is kept and has_place is not
    // set.
    if (present(4) != present(5)) {
        p.refused =
            present(4) ? "a latitude without a longitude" : "a longitude without a latitude";
        return;
    }
    if (present(4)) {
        // The second letter is the negative side: south here, east below. A plain signed form such
        // as "-25.44" passes too and means 25 degrees 44 minutes south.
        if (!read_exact_dmm(trimmed_blanks(v[4]), "NS", latitude) || std::fabs(latitude) > 90) {
            p.refused = "the latitude '" + v[4] + "' is not a latitude 90S00 to 90N00";
            return;
        }
        if (!read_exact_dmm(trimmed_blanks(v[5]), "WE", longitude) || std::fabs(longitude) > 180) {
            p.refused = "the longitude '" + v[5] + "' is not a longitude 180E00 to 180W00";
            return;
        }
        r.Latitude = latitude;
        r.Longitude = longitude;
        p.has_place = true;
    }
}

// ---- CSV reader ---------------------------------------------------------

// The rows of an RFC 4180 text, each with the line it starts on.
struct CsvRow {
    std::vector<std::string> fields;
    // Kept with the row because quoted fields may hold line breaks and blank rows are dropped, so
    // the row's index does not tell its line.
    int line = 0;
    bool broken = false;  // a quoted field not closed
};

// A single pass with one position, i. Each turn of the outer loop reads one row with its line
// ending. A comma at the very end of the text still gives a last, empty field.
std::vector<CsvRow> csv_rows(const std::string& text) {
    std::vector<CsvRow> rows;
    std::size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        CsvRow row;
        row.line = line;
        row.fields.reserve(kColumnCount);
        std::string field;
        bool in_row = true;
        while (in_row) {
            // The string was moved into the row on the turn before, which leaves its contents
            // unspecified; clearing it makes it empty again.
            field.clear();
            if (i < text.size() && text[i] == '"') {
                ++i;
                bool closed = false;
                while (i < text.size()) {
                    if (text[i] == '"') {
                        // A doubled quote stands for one quote and does not close the field. The
                        // next character is looked at only after checking that there is one.
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    // Breaks inside quotes are counted too, or the later rows would report lines
                    // that are too low.
                    if (text[i] == '\n') ++line;
                    field += text[i++];
                }
                // An unclosed quote swallows the rest of the text, so this is the last row, and
                // read_csv refuses it as a person.
                if (!closed) row.broken = true;
                // Anything between the closing quote and the separator is kept.
                while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                    field += text[i++];
            } else {
                const std::size_t start = i;
                while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') ++i;
                field.assign(text, start, i - start);
            }
            row.fields.push_back(std::move(field));
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            // CR, LF and CR LF each end one row; taking both here keeps a CR LF from making an
            // empty row of its own.
            if (i < text.size() && text[i] == '\r') ++i;
            if (i < text.size() && text[i] == '\n') ++i;
            ++line;
            in_row = false;
        }
        // An empty line gives one empty field and is skipped. A line with only a comma has two
        // fields, so it stays and is later refused for having no date.
        const bool blank = row.fields.size() == 1 && row.fields[0].empty() && !row.broken;
        if (!blank) rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ImportedPerson> read_csv(const std::string& text) {
    std::vector<ImportedPerson> people;
    std::vector<CsvRow> rows = csv_rows(text);
    // column_of maps a value's place in kColumns to its column in the row. It begins as the
    // exporter's own order and holds -1 for a value the heading does not name.
    int column_of[kColumnCount];
    for (int k = 0; k < kColumnCount; ++k) column_of[k] = k;
    std::size_t first = 0;
    if (!rows.empty()) {
        // A header names the columns in any order (others are left out); a
        // first row without a "date" column is data, in the exporter's order.
        int found[kColumnCount];
        for (int& f : found) f = -1;
        for (std::size_t c = 0; c < rows[0].fields.size(); ++c) {
            // Headings match in any case and with blanks around them, so " Date " is the date.
            // When a heading comes twice, the first one counts.
            const std::string name = lower_ascii(trimmed_blanks(rows[0].fields[c]));
            for (int k = 0; k < kColumnCount; ++k)
                if (name == kColumns[k] && found[k] < 0) found[k] = static_cast<int>(c);
        }
        const bool header = found[1] >= 0;
        if (header) {
            for (int k = 0; k < kColumnCount; ++k) column_of[k] = found[k];
            first = 1;
        }
    }
    // The heading row is skipped only when there are rows, so this difference cannot wrap below
    // zero.
    people.reserve(rows.size() - first);
    for (std::size_t n = first; n < rows.size(); ++n) {
        ImportedPerson p;
        p.line = rows[n].line;
        // The row is kept as a refused person with its line, so one bad row does not stop the
        // others and the caller can still name it.
        if (rows[n].broken) {
            p.refused = "a quoted field is not closed";
            people.push_back(p);
            continue;
        }
        std::string v[kColumnCount];
        bool given[kColumnCount] = {};
        for (int k = 0; k < kColumnCount; ++k) {
            const int c = column_of[k];
            // A short row leaves its missing values not given. The test for -1 comes before the
            // cast, which would turn it into a huge index.
            if (c >= 0 && static_cast<std::size_t>(c) < rows[n].fields.size()) {
                // Each column names one value at most.
                v[k] = std::move(rows[n].fields[static_cast<std::size_t>(c)]);
                given[k] = true;
            }
        }
        person_from_values(p, v, given);
        people.push_back(std::move(p));
    }
    return people;
}

// ---- JSON reader --------------------------------------------------------

struct JsonReader {
    // The text is held by reference and must outlive the reader. All methods move the same
    // position i and return false on a syntax error, with the reason in problem. Once one has
    // failed the reading must stop, because i is then in the middle of something.
    const std::string& t;
    std::size_t i = 0;
    int line = 1;
    std::string problem;

    // Lines are counted here and nowhere else. That is enough, because string() refuses a line
    // break inside a string and no other token can hold one.
    void blanks() {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) {
            if (t[i] == '\n') ++line;
            ++i;
        }
    }
    // The first reason is kept. When string() fails inside person(), its precise message therefore
    // stands against the more general one its caller adds. The false result lets callers write
    // return fail(...).
    bool fail(const std::string& why) {
        if (problem.empty()) problem = why;
        return false;
    }
    // Skips blanks, then steps over c only if it is there. It sets no problem, so callers can use
    // it to try for a closing bracket before they ask for a comma.
    bool take(char c) {
        blanks();
        if (i < t.size() && t[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // Writes one to four bytes by the size of the code point: 0xE9 gives the two bytes C3 A9. It
    // does not test for surrogates; string() has dealt with them before the call.
    static void append_utf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // Takes exactly four hex digits of either case. The position moves only when all four are
    // good.
    bool hex4(std::uint32_t& v) {
        if (i + 4 > t.size()) return false;
        v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = t[i + static_cast<std::size_t>(k)];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        i += 4;
        return true;
    }
    // Reads a quoted string and undoes its escapes. The loop ends at the closing quote or at the
    // end of the text, and the test after the loop tells the two apart; a backslash as the last
    // character breaks out to the same test.
    bool string(std::string& out) {
        out.clear();
        if (!take('"')) return fail("a string was expected");
        while (i < t.size() && t[i] != '"') {
            const char c = t[i++];
            if (c == '\n') return fail("a line break inside a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i >= t.size()) break;
            const char e = t[i++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t cp = 0;
                    if (!hex4(cp)) return fail("a bad \\u escape");
                    // Characters above 0xFFFF come as two escapes, a high surrogate and a low one.
                    // D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Either half
                    // without the other is an error, since it names no character.
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        std::uint32_t low = 0;
                        if (i + 2 > t.size() || t[i] != '\\' || t[i + 1] != 'u')
                            return fail("a lone surrogate");
                        i += 2;
                        if (!hex4(low) || low < 0xDC00 || low >= 0xE000)
                            return fail("a lone surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp < 0xE000) {
                        return fail("a lone surrogate");
                    }
                    append_utf8(out, cp);
                    break;
                }
                default:
                    return fail("a bad escape in a string");
            }
        }
        if (i >= t.size()) return fail("a string is not closed");
        ++i;
        return true;
    }
    // A value; its text when it is a string or a number, `given` false for null.
    bool value(std::string& text, bool& given, int depth) {
        // Arrays and objects are read through for their syntax and then dropped as not given. A
        // name that is an object thus counts as missing, and the file is still good JSON.
        blanks();
        given = true;
        // Each nested level is a call of this method, so the limit keeps a long run of brackets
        // from using up the stack. person() begins at depth 1, so a 65th level fails.
        if (depth > 64) return fail("nested too deeply");
        if (i >= t.size()) return fail("a value was expected");
        const char c = t[i];
        if (c == '"') return string(text);
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++i;
            given = false;
            if (take(close)) return true;
            for (;;) {
                std::string ignored;
                bool g = false;
                if (c == '{') {
                    if (!string(ignored) || !take(':')) return fail("a key and ':' were expected");
                }
                if (!value(ignored, g, depth + 1)) return false;
                // A comma before the closing bracket is refused: after it the loop wants another
                // key or value, and finds the bracket.
                if (take(close)) return true;
                if (!take(',')) return fail(std::string("',' or '") + close + "' was expected");
            }
        }
        // true and false are no use for any of the eight values and count as not given, like null.
        // Whatever follows the word is left for the caller, which expects a comma or a bracket.
        for (const char* word : {"null", "true", "false"}) {
            const std::size_t n = std::strlen(word);
            if (t.compare(i, n, word) == 0) {
                i += n;
                given = false;
                return true;
            }
        }
        const std::size_t start = i;
        while (i < t.size() && (std::strchr("+-.eE", t[i]) || (t[i] >= '0' && t[i] <= '9'))) ++i;
        if (i == start) return fail("a value was expected");
        // The number stays as its own characters and is not converted, because 13.30 here means 13
        // hours 30 minutes and not a decimal fraction. Its form is judged later, by
        // person_from_values.
        text = t.substr(start, i - start);
        return true;
    }
    // One object of a person: the eight values by name.
    bool person(ImportedPerson& p) {
        // Blanks are skipped before the line is noted, so that p.line is the line of the opening
        // brace and not of the comma before it.
        blanks();
        p.line = line;
        if (!take('{')) return fail("an object was expected");
        std::string v[kColumnCount];
        bool given[kColumnCount] = {};
        if (!take('}')) {
            for (;;) {
                std::string key, text;
                bool g = false;
                if (!string(key) || !take(':')) return fail("a key and ':' were expected");
                if (!value(text, g, 1)) return false;
                for (int k = 0; k < kColumnCount; ++k)
                    if (key == kColumns[k]) {
                        // Keys that are not among the eight are read and ignored. When a key comes
                        // twice the last one counts, even when it is null; in a CSV heading it is
                        // the first.
                        v[k] = text;
                        given[k] = g;
                    }
                if (take('}')) break;
                if (!take(',')) return fail("',' or '}' was expected");
            }
        }
        // A wrong date or zone goes into p.refused and still returns true. False is kept for text
        // that is not JSON, which ends the whole reading.
        person_from_values(p, v, given);
        return true;
    }
};

std::vector<ImportedPerson> read_json(const std::string& text, std::string& problem,
                                      int& problem_line) {
    std::vector<ImportedPerson> people;
    JsonReader r{text, 0, 1, ""};
    bool whole = true;
    r.blanks();
    if (r.i < text.size() && text[r.i] == '{') {
        // One object alone, as kelvoran chart --json writes one.
        ImportedPerson p;
        whole = r.person(p);
        if (whole) people.push_back(p);
    } else if (!r.take('[')) {
        whole = r.fail("the file is not a JSON array of persons");
    } else if (!r.take(']')) {
        for (;;) {
            ImportedPerson p;
            if (!r.person(p)) {
                whole = false;
                break;
            }
            people.push_back(p);
            if (r.take(']')) break;
            if (!r.take(',')) {
                whole = r.fail("',' or ']' was expected");
                break;
            }
        }
    }
    // Only blanks may follow the array or the single object, so two objects one after the other
    // are refused.
    if (whole) {
        r.blanks();
        if (r.i < text.size()) whole = r.fail("text after the end of the array");
    }
    // A syntax error gives up the whole file, the persons already read included, whereas a bad
    // value refuses just its own person. The line reported is where the reading stopped.
    if (!whole) {
        problem = "not JSON: " + r.problem;
        problem_line = r.line;
        people.clear();
    }
    return people;
}

// ---- AAF reader ---------------------------------------------------------

std::vector<std::string> split_fields(const std::string& chunk) {
    // Splits at plain commas, trims each part and makes "*" an empty string. An empty chunk gives
    // one empty field, and two commas together give an empty field between them.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = chunk.find(',', start);
        std::string f = trimmed_blanks(
            chunk.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // Done after the split, so a comma that belongs to a name does not divide it. The sequence
        // is three bytes long, hence the 3 in the replace.
        for (std::size_t at; (at = f.find(kFullwidthComma)) != std::string::npos;)
            f.replace(at, 3, ",");
        fields.push_back(f == "*" ? "" : f);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}

// One "#id:" line together with the lines that continue it. The line number is that of the '#',
// counted from 1.
struct AafChunk {
    std::string id, text;
    int line = 0;
};

// What the two chunks say of the moment, for aaf_moment to reconcile.
struct AafMoment {
    std::string date_text;  // as the #A93: chunk gives it
    // False when the field was empty or "*". The record's own date and hour say nothing then,
    // until aaf_moment fills them in.
    bool date_known = false, time_known = false;
    double jd = 0;
    bool jd_known = false;
    float zone = 0;  // summer time taken off
    bool zone_known = false;
    // The zone as the file wrote it, used for the warning in aaf_moment.
    std::string zone_text;
};

// The #A93: chunk into the record: name, place, date and time. False with
// p.refused set when the chunk cannot be taken.
bool read_a93(const AafChunk& a, ImportedPerson& p, AafMoment& m) {
    PersonRecord& r = p.record;
    std::vector<std::string> f = split_fields(a.text);
    // From here on the fields 0 to 6 exist and can be indexed. Missing ones refuse the person,
    // while extra ones only warn.
    if (f.size() < 7) {
        p.refused = "the #A93: chunk has " + std::to_string(f.size()) + " fields, not 7";
        return false;
    }
    if (f.size() > 7)
        p.warnings.push_back("the #A93: chunk has more than 7 fields; the rest is left out");
    // Puts back together what split_name took apart: "Bell" and "Anna Maria" give "Anna Maria
    // Bell". When one part is empty the other stands alone, without a stray space.
    const std::string name = f[1].empty() ? f[0] : f[0].empty() ? f[1] : f[1] + " " + f[0];
    take_text(p, r.Name, name, "name");
    take_text(p, r.City, f[5], "place");
    take_text(p, r.State, f[6], "country");

    m.date_text = f[3];
    m.date_known = !f[3].empty();
    m.time_known = !f[4].empty();
    if (m.date_known && !read_aaf_date(f[3], r.Month, r.Day, r.Year)) {
        p.refused = "the date '" + f[3] + "' is not a day of the calendar";
        return false;
    }
    // The record is packed: its floats are read through aligned ones.
    float hour = 0;
    if (m.time_known && !read_aaf_time(f[4], hour)) {
        p.refused = "the time '" + f[4] + "' is not a time h:mm or h:mm:ss";
        return false;
    }
    // Stays 0 when the time is unknown; aaf_moment then either works the hour out from the Julian
    // day or refuses the person.
    r.Hour = hour;
    return true;
}

// The #B93: chunk, if any: the Julian day, the place into the record, the zone.
bool read_b93(const AafChunk* b, ImportedPerson& p, AafMoment& m) {
    PersonRecord& r = p.record;
    std::vector<std::string> g;
    if (b) g = split_fields(b->text);
    // Filled up to five fields, so a missing chunk or a short one reads as empty fields and the
    // indexes below exist.
    g.resize(std::max<std::size_t>(g.size(), 5));
    m.jd_known = !g[0].empty();
    if (m.jd_known) {
        const auto res = std::from_chars(g[0].data(), g[0].data() + g[0].size(), m.jd);
        // The whole field must be used up, so digits followed by other characters are refused.
        // from_chars also accepts "nan" and "inf", which isfinite turns away.
        if (res.ec != std::errc() || res.ptr != g[0].data() + g[0].size() || !std::isfinite(m.jd) ||
            m.jd < 0.0 || m.jd > 13000000.0) {
            p.refused = "the Julian day '" + g[0] + "' is not a number of days";
            return false;
        }
    }
    // If either is given both are read, so a latitude alone is refused through its empty
    // longitude. When both are empty the person is kept without a place.
    if (!g[1].empty() || !g[2].empty()) {
        float latitude = 0, longitude = 0;
        if (!read_aaf_angle(g[1], "ns", 90, latitude)) {
            p.refused = "the latitude '" + g[1] + "' is not a latitude like 51n30";
            return false;
        }
        if (!read_aaf_angle(g[2], "we", 180, longitude)) {
            p.refused = "the longitude '" + g[2] + "' is not a longitude like 0w07";
            return false;
        }
        r.Latitude = latitude;
        r.Longitude = longitude;
        p.has_place = true;
    }
    // Without a zone the summer time is not looked at. m.zone stays 0 and zone_known false, which
    // is how aaf_moment tells this from a zone of 0.
    if (g[3].empty()) return true;
    m.zone_text = g[3];
    if (!read_aaf_zone(g[3], m.zone)) {
        p.refused = "the zone '" + g[3] + "' is not a zone like 1he00";
        return false;
    }
    // Summer time: hours ahead of the zone's; letters mark local mean time.
    const std::string& summer = g[4];
    double ahead = 0;
    // Only a field that begins with a digit or a minus is read as hours; other text leaves ahead
    // at 0.
    if (!summer.empty() && ((summer[0] >= '0' && summer[0] <= '9') || summer[0] == '-')) {
        const auto res = std::from_chars(summer.data(), summer.data() + summer.size(), ahead);
        if (res.ec != std::errc() || res.ptr != summer.data() + summer.size() ||
            std::fabs(ahead) > 2) {
            p.refused = "the summer time '" + summer + "' is not a number of hours";
            return false;
        }
    }
    // West is positive, so a clock set ahead lies further east: "1he00" with a summer time of 1
    // gives -1 - 1 = -2.
    m.zone = static_cast<float>(m.zone - ahead);
    m.zone_known = true;
    return true;
}

// The date, time and zone of the record from what the chunks give: the
// Julian day, when there is one, is the moment.
void aaf_moment(ImportedPerson& p, const AafMoment& m) {
    PersonRecord& r = p.record;
    const float zone = m.zone;
    // Without a Julian day the date and the time must both be there, and the record already holds
    // them. The zone may be missing; has_zone then stays false.
    if (!m.jd_known) {
        if (!m.date_known || !m.time_known) {
            p.refused = m.date_known ? "no time, and no Julian day" : "no date, and no Julian day";
            return;
        }
        r.TimeZone = zone;
        p.has_zone = m.zone_known;
        return;
    }
    // The Julian day is the moment; the local clock time stays, the zone follows.
    const double jd = m.jd;
    if (!m.time_known) {
        if (!m.zone_known) {
            p.refused = "no time, and no zone to find it from the Julian day";
            return;
        }
        // A Julian day begins at noon, so adding a half makes whole numbers fall on midnight. For
        // 2451545.0 and zone -1, local is about 2451545.5417: the day starts at 2451544.5, 1
        // January 2000, and 0.5417 of a day is 13:00.
        const double local = jd - zone / 24.0 + 0.5;
        const double day = std::floor(local);
        calendar_date(day - 0.5, r.Month, r.Day, r.Year);
        // Rounded to whole seconds, since the written decimals do not carry more. The last half
        // second of a day rounds up to 24 hours, and the next line sets that back to 23:59:59 so
        // that the hour stays in its day.
        r.Hour = static_cast<float>(std::round((local - day) * 86400.0) / 3600.0);
        if (r.Hour >= 24.0f) r.Hour = from_seconds(23, 59, 59);
        r.TimeZone = zone;
        p.has_zone = true;
        if (m.date_known) p.warnings.push_back("no time; taken from the Julian day and the zone");
        return;
    }
    // The midnight that begins the local day. Without a date it is found from the Julian day and
    // the zone, which is 0 when none was given.
    double day0 = m.date_known ? julian_day(r.Month, r.Day, r.Year)
                               : std::floor(jd - zone / 24.0 + 0.5) - 0.5;
    if (!m.date_known) calendar_date(day0, r.Month, r.Day, r.Year);
    // Universal hours since local midnight, less the local clock, are the hours west. With day0
    // 2451544.5, Julian day 2451545.0 and a clock at 13:00 this is 12 - 13 = -1, one hour east.
    double west = (jd - day0) * 24.0 - r.Hour;
    // A day or more away: the date of the A93 chunk is not the Julian day's.
    if (std::fabs(west) > 15.0) {
        // Moves by whole days and leaves the clock time alone. With a date one day too early, the
        // example of 13:00 gives west = 36 - 13 = 23; that rounds to one day, and west becomes -1
        // again.
        const double days = std::round(west / 24.0);
        day0 += days;
        west -= 24.0 * days;
        std::int16_t month = 0, day = 0, year = 0;
        calendar_date(day0, month, day, year);
        if (m.date_known)
            p.warnings.push_back("the Julian day is not of the date " + m.date_text + "; its date " +
                                 iso_date(month, day, year) + " is taken");
        r.Month = month;
        r.Day = day;
        r.Year = year;
    }
    // Six decimals of a day are 0.09 s: a zone given within half a second is
    // the zone meant, and one that close to a whole second is that second.
    if (m.zone_known && std::fabs(west - zone) <= 0.5 / 3600.0) {
        r.TimeZone = zone;
    } else {
        // -3599.97 seconds lies within 0.1 of a whole second and becomes -3600, exactly one hour
        // east. A value further off is kept as it is, not forced to a second.
        const double seconds = std::round(west * 3600.0);
        r.TimeZone =
            static_cast<float>(std::fabs(west * 3600.0 - seconds) <= 0.1 ? seconds / 3600.0 : west);
        // Needed although the days were shifted above: a difference between 14 and 15 hours passes
        // that test unshifted.
        if (std::fabs(r.TimeZone) > 14.0f) {
            p.refused = "the Julian day and the time give no zone -14 to 14 hours";
            return;
        }
        // The Julian day wins over the zone, and the person is kept with a warning.
        if (m.zone_known)
            p.warnings.push_back("the zone '" + m.zone_text +
                                 "' does not agree with the Julian day; its zone " +
                                 aaf_zone(r.TimeZone) + " is taken");
    }
    p.has_zone = true;
}

// The record of an #A93: chunk and the #B93: chunk after it, if any.
ImportedPerson aaf_person(const AafChunk& a, const AafChunk* b) {
    ImportedPerson p;
    p.line = a.line;
    AafMoment m;
    // The order matters: the second chunk is read only if the first was taken, and the moment is
    // settled only if both were. The first refusal therefore stands.
    if (read_a93(a, p, m) && read_b93(b, p, m)) aaf_moment(p, m);
    return p;
}

std::vector<ImportedPerson> read_aaf(const std::string& text) {
    // Works in two passes: the lines are gathered into chunks first, then each A93 chunk is paired
    // with its B93 chunk.
    std::vector<AafChunk> chunks;
    std::size_t i = 0;
    int line = 0;
    while (i < text.size()) {
        std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string::npos) end = text.size();
        const std::string row = text.substr(i, end - i);
        i = end;
        // CR, LF and CR LF each count as one line end. A CR is stepped over here and an LF right
        // after it below, so the line numbers agree for all three.
        if (i < text.size() && text[i] == '\r') ++i;
        if (end < text.size() && text[end] == '\r' && i < text.size() && text[i] == '\n')
            ++i;
        else if (end < text.size() && text[end] == '\n')
            ++i;
        ++line;
        if (row.empty() || row.find_first_not_of(" \t") == std::string::npos) continue;
        if (row[0] == '#') {
            const std::size_t colon = row.find(':');
            AafChunk c;
            c.line = line;
            // A row with no colon is all id and has no text. Chunks with ids other than A93 and
            // B93 are gathered too, but the pairing below passes over them.
            c.id = colon == std::string::npos ? row.substr(1) : row.substr(1, colon - 1);
            c.text = colon == std::string::npos ? "" : row.substr(colon + 1);
            chunks.push_back(c);
        } else if (!chunks.empty()) {
            // A continued line is joined without a space or comma, so a field may run on across
            // the break. Lines before the first chunk are dropped.
            chunks.back().text += trimmed_blanks(row);
        }
    }
    std::vector<ImportedPerson> people;
    for (std::size_t k = 0; k < chunks.size(); ++k) {
        if (chunks[k].id != "A93") continue;
        // The search stops at the next A93, so a person without a B93 does not get the next
        // person's, and the first of several is used. Pointing into the vector works because it no
        // longer grows.
        const AafChunk* b = nullptr;
        for (std::size_t n = k + 1; n < chunks.size() && chunks[n].id != "A93"; ++n)
            if (chunks[n].id == "B93" && !b) b = &chunks[n];
        people.push_back(aaf_person(chunks[k], b));
    }
    return people;
}

// C++ division cuts toward zero, so -1 / 4 is 0 where the calendar sums need -1. The divisor must
// not be zero.
long floor_div(long a, long b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// Julian day number of a day of the proleptic Julian or Gregorian calendar
// (years counted astronomically: 0 is 1 BC).
long day_number(char calendar, long day, long month, long year) {
    // The year is made to begin in March, so that the leap day comes last and does not shift the
    // other months. For 1 January 2000 Gregorian, a = 1, y = 6799, m = 10 and base = 2483641; less
    // 67, plus 16, less 32045 gives 2451545.
    const long a = (14 - month) / 12;
    const long y = year + 4800 - a;
    const long m = month + 12 * a - 3;
    // (153 * m + 2) / 5 is the number of days before month m counted from March: for April, m = 1,
    // it is 155 / 5 = 31.
    const long base = day + (153 * m + 2) / 5 + 365 * y + floor_div(y, 4);
    return calendar == 'j' ? base - 32083 : base - floor_div(y, 100) + floor_div(y, 400) - 32045;
}

// 'j' has a leap year every fourth year, and any other letter is taken as Gregorian: 1900 is leap
// in the first and not in the second, 2000 in both. Multiplying back after floor_div works for
// negative years as well.
bool leap(char calendar, long year) {
    if (calendar == 'j') return floor_div(year, 4) * 4 == year;
    return (floor_div(year, 4) * 4 == year && floor_div(year, 100) * 100 != year) ||
           floor_div(year, 400) * 400 == year;
}

}  // namespace

bool engine_date_of(char calendar, int day, int month, int year, std::int16_t& engine_day,
                    std::int16_t& engine_month, std::int16_t& engine_year) {
    // The date is checked in its own calendar, turned into a day number and then named by the
    // engine. 29.2.1900 is therefore a day with 'j' and none with 'g'. The results are written
    // only on success.
    if (month < 1 || month > 12 || day < 1 || year < -32768 || year > 32767) return false;
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int last = month == 2 && leap(calendar, year) ? 29 : lengths[month - 1];
    if (day > last) return false;
    const long jdn = day_number(calendar, day, month, year);
    std::int16_t m = 0, d = 0, y = 0;
    // The day number stands for noon, and the day begins half a day earlier: 2451545 becomes
    // 2451544.5, the midnight that begins 1 January 2000.
    calendar_date(static_cast<double>(jdn) - 0.5, m, d, y);
    // A day the engine's 16-bit years cannot name is none.
    if (julian_day(m, d, y) != static_cast<double>(jdn) - 0.5) return false;
    engine_day = d;
    engine_month = m;
    engine_year = y;
    return true;
}

// Takes lower-case names only; guess_bank_format lowers the extension before it asks. An unknown
// name leaves format as it was.
bool bank_format_named(const std::string& name, BankFormat& format) {
    if (name == "aaf")
        format = BankFormat::kAaf;
    else if (name == "csv")
        format = BankFormat::kCsv;
    else if (name == "json")
        format = BankFormat::kJson;
    else
        return false;
    return true;
}

// A known extension decides without a look at the content. The dot must come after the last slash,
// so "old.csv/bank" has no extension and its content is looked at.
BankFormat guess_bank_format(const std::string& file_name, const std::string& content) {
    const std::size_t dot = file_name.rfind('.');
    const std::size_t slash = file_name.rfind('/');
    BankFormat format = BankFormat::kCsv;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
        bank_format_named(lower_ascii(file_name.substr(dot + 1)), format))
        return format;
    // The bytes of a byte order mark are skipped along with the blanks, since the content has not
    // been cleaned yet. JSON is tested before AAF because a string in it could hold "#A93:".
    const std::size_t first = content.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first != std::string::npos && (content[first] == '[' || content[first] == '{'))
        return BankFormat::kJson;
    if (content.find("#A93:") != std::string::npos) return BankFormat::kAaf;
    return BankFormat::kCsv;
}

std::string bank_text(const std::vector<PersonRecord>& records, BankFormat format) {
    std::string out;
    if (format == BankFormat::kAaf) {
        out.reserve(records.size() * 120);
        // This line has an empty id, so read_aaf gathers it as a chunk and passes over it.
        out += "#: KELVORAN data bank, ";
        out += std::to_string(records.size());
        out += records.size() == 1 ? " person\n" : " persons\n";
        for (const PersonRecord& r : records) append_aaf(out, r);
        return out;
    }
    std::string v[kColumnCount];
    if (format == BankFormat::kCsv) {
        out = "name,date,time,zone,latitude,longitude,city,state\r\n";
        for (const PersonRecord& r : records) {
            record_values(r, v);
            for (int k = 0; k < kColumnCount; ++k) {
                out += csv_field(v[k]);
                out += k + 1 < kColumnCount ? "," : "\r\n";
            }
        }
        return out;
    }
    // The separator is written before each record and not after, so no comma is left at the end.
    // All values go out as strings, the numbers too, which keeps their digits as written; no
    // records give "[]".
    out = "[";
    for (std::size_t n = 0; n < records.size(); ++n) {
        record_values(records[n], v);
        out += n == 0 ? "\n  {" : ",\n  {";
        for (int k = 0; k < kColumnCount; ++k) {
            out += k == 0 ? "\"" : ", \"";
            out += kColumns[k];
            out += "\": ";
            out += json_string(v[k]);
        }
        out += "}";
    }
    out += records.empty() ? "]\n" : "\n]\n";
    return out;
}

std::string exact_dmm(float value) {
    // Tries more and more decimals of the minutes until the text reads back as the very same
    // float, so the shortest exact form is written. 12 degrees 29.5 minutes fails with no decimal
    // and becomes "12.295"; 13.5 becomes "13.30" at once.
    if (!std::isfinite(value)) return "";
    const bool negative = std::signbit(value);
    const double a = std::fabs(static_cast<double>(value));
    const double whole = std::floor(a);
    const double minutes = (a - whole) * 60.0;
    char digits[48];
    for (int decimals = 0; decimals <= 17; ++decimals) {
        const auto end = std::to_chars(digits, digits + sizeof digits, minutes,
                                       std::chars_format::fixed, decimals)
                             .ptr;
        // Read back as read_exact_dmm reads it.
        double m = 0;
        std::from_chars(digits, end, m);
        // Minutes just under 60 can round up to 60, which read_exact_dmm refuses, so another
        // decimal is tried.
        if (m >= 60.0) continue;
        const double v = whole + m / 60.0;
        const float back = static_cast<float>(negative ? -v : v);
        // Compared by bits and not with ==, which holds minus zero equal to zero; the sign carries
        // the side for values of 0.
        if (std::memcmp(&back, &value, sizeof back) != 0) continue;
        char whole_text[48];
        std::snprintf(whole_text, sizeof whole_text, "%s%.0f.", negative ? "-" : "", whole);
        std::string text = whole_text;
        // The reader takes the first two digits as whole minutes, so 7 must be written "07". The
        // point between minutes and their decimals is dropped.
        if (m < 10) text += '0';
        for (const char* c = digits; c != end; ++c)
            if (*c != '.') text += *c;
        return text;
    }
    // Beyond what the minutes can say (not reached for finite floats).
    char fallback[64];
    std::snprintf(fallback, sizeof fallback, "%.9g", static_cast<double>(value));
    return fallback;
}

bool read_exact_dmm(const std::string& text, const std::string& letters, float& value) {
    // Read in place, without temporaries: a batch reads four for every record.
    const std::string_view all = text;
    std::string_view whole, minutes;
    bool negative = false;
    std::size_t at = std::string_view::npos;
    // The first letter is the positive side, the second the negative. The lower-case form is made
    // by an ASCII shift, so callers must pass capitals. With no letters the loop does nothing and
    // only the signed form is read.
    for (std::size_t k = 0; k < letters.size() && at == std::string_view::npos; ++k) {
        for (char c : {letters[k], static_cast<char>(letters[k] - 'A' + 'a')}) {
            const std::size_t found = all.find(c);
            if (found != std::string_view::npos) {
                at = found;
                negative = k == 1;
            }
        }
    }
    if (at != std::string_view::npos) {
        whole = all.substr(0, at);
        minutes = all.substr(at + 1);
        // After a letter at least two digits of minutes must follow, so "51N" and "51N3" are
        // refused; the form with a point may have one digit or no point at all.
        if (minutes.size() < 2) return false;
    } else {
        std::string_view body = all;
        if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
            negative = body[0] == '-';
            body.remove_prefix(1);
        }
        const std::size_t point = body.find('.');
        // Without a point substr takes everything and the minutes stay empty, so "51" is 51 whole.
        // "51." is refused below.
        whole = body.substr(0, point);
        minutes = point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
        if (point != std::string_view::npos && minutes.empty()) return false;
    }
    auto digits = [](std::string_view t) {
        for (char c : t)
            if (c < '0' || c > '9') return false;
        return !t.empty();
    };
    if (!digits(whole) || whole.size() > 40 || (!minutes.empty() && !digits(minutes)))
        return false;
    // The first two decimals are minutes, the rest their decimals: .295 is
    // 29.5'; a lone decimal is tens of minutes: .3 is 30'.
    double m = 0, w = 0;
    if (minutes.size() <= 2) {
        if (!minutes.empty())
            m = (minutes[0] - '0') * 10 + (minutes.size() == 2 ? minutes[1] - '0' : 0);
    } else {
        std::string decimal(minutes);
        // Puts the point back after the second digit: "295" becomes "29.5".
        decimal.insert(2, 1, '.');
        std::from_chars(decimal.data(), decimal.data() + decimal.size(), m);
    }
    // Fifteen digits stay below two to the 53rd power, so the cheap integer sum loses nothing;
    // longer numbers go through from_chars.
    if (whole.size() <= 15) {
        long long n = 0;  // exact in a double
        for (char c : whole) n = n * 10 + (c - '0');
        w = static_cast<double>(n);
    } else {
        std::from_chars(whole.data(), whole.data() + whole.size(), w);
    }
    // Catches decimal fractions passed as minutes: "51.75" would be 75 minutes.
    if (m >= 60.0) return false;
    const double v = w + m / 60.0;
    // The bound is the largest finite float, because casting a larger double is undefined. Written
    // with a not so that a NaN would be refused too.
    if (!(v <= 3.4028234663852886e38)) return false;
    value = static_cast<float>(negative ? -v : v);
    return true;
}

std::vector<ImportedPerson> read_bank_text(const std::string& bytes, BankFormat format,
                                           std::string& problem, int& problem_line) {
    // Cleared first, so nothing from an earlier call remains. Only the JSON reader sets them; CSV
    // and AAF report their trouble person by person in refused.
    problem.clear();
    problem_line = 0;
    // Bytes that are not valid UTF-8 are taken as Latin-1, so the readers below work on UTF-8 in
    // either case.
    std::string text = is_utf8(bytes) ? bytes : latin1_to_utf8(bytes);
    // The mark has to go, or it would stick to the first CSV heading or stand before the JSON
    // bracket.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    switch (format) {
        case BankFormat::kAaf:
            return read_aaf(text);
        case BankFormat::kCsv:
            return read_csv(text);
        case BankFormat::kJson:
            return read_json(text, problem, problem_line);
    }
    return {};
}

namespace {

// Codes are in capitals, because aaf_country_name raises its input before the search.
struct CodeName {
    const char* code;
    const char* name;
};
// Country codes of AAF files (ISO and the international vehicle codes) as
// the city bank names the countries.
const CodeName kCountries[] = {
    {"A", "Austria"},        {"AR", "Argentina"},      {"AT", "Austria"},
    {"AU", "Australia"},     {"AUS", "Australia"},     {"B", "Belgium"},
    {"BE", "Belgium"},       {"BG", "Bulgaria"},       {"BR", "Brazil"},
    {"CDN", "Canada"},       {"CH", "Switzerland"},    {"CS", "Czechia"},
    {"CZ", "Czechia"},       {"D", "Germany"},         {"DE", "Germany"},
    {"DK", "Denmark"},       {"E", "Spain"},           {"ES", "Spain"},
    {"F", "France"},         {"FI", "Finland"},        {"FIN", "Finland"},
    {"FR", "France"},        {"GB", "United Kingdom"}, {"GR", "Greece"},
    {"H", "Hungary"},        {"HU", "Hungary"},        {"I", "Italy"},
    {"IE", "Ireland"},       {"IL", "Israel"},         {"IN", "India"},
    {"IND", "India"},        {"IRL", "Ireland"},       {"IT", "Italy"},
    {"J", "Japan"},          {"JP", "Japan"},          {"L", "Luxembourg"},
    {"MEX", "Mexico"},       {"MX", "Mexico"},         {"N", "Norway"},
    {"NL", "Netherlands"},   {"NO", "Norway"},         {"NZ", "New Zealand"},
    {"P", "Portugal"},       {"PL", "Poland"},         {"PT", "Portugal"},
    {"RA", "Argentina"},     {"RO", "Romania"},        {"RU", "Russia"},
    {"RUS", "Russia"},       {"S", "Sweden"},          {"SE", "Sweden"},
    {"SF", "Finland"},       {"TR", "Turkey"},         {"UK", "United Kingdom"},
    {"US", "United States"}, {"USA", "United States"}, {"ZA", "South Africa"},
};
// The states of "CA (US)".
const CodeName kUsStates[] = {
    {"AK", "Alaska"},         {"AL", "Alabama"},
    {"AR", "Arkansas"},       {"AZ", "Arizona"},
    {"CA", "California"},     {"CO", "Colorado"},
    {"CT", "Connecticut"},    {"DC", "District of Columbia"},
    {"DE", "Delaware"},       {"FL", "Florida"},
    {"GA", "Georgia"},        {"HI", "Hawaii"},
    {"IA", "Iowa"},           {"ID", "Idaho"},
    {"IL", "Illinois"},       {"IN", "Indiana"},
    {"KS", "Kansas"},         {"KY", "Kentucky"},
    {"LA", "Louisiana"},      {"MA", "Massachusetts"},
    {"MD", "Maryland"},       {"ME", "Maine"},
    {"MI", "Michigan"},       {"MN", "Minnesota"},
    {"MO", "Missouri"},       {"MS", "Mississippi"},
    {"MT", "Montana"},        {"NC", "North Carolina"},
    {"ND", "North Dakota"},   {"NE", "Nebraska"},
    {"NH", "New Hampshire"},  {"NJ", "New Jersey"},
    {"NM", "New Mexico"},     {"NV", "Nevada"},
    {"NY", "New York"},       {"OH", "Ohio"},
    {"OK", "Oklahoma"},       {"OR", "Oregon"},
    {"PA", "Pennsylvania"},   {"RI", "Rhode Island"},
    {"SC", "South Carolina"}, {"SD", "South Dakota"},
    {"TN", "Tennessee"},      {"TX", "Texas"},
    {"UT", "Utah"},           {"VA", "Virginia"},
    {"VT", "Vermont"},        {"WA", "Washington"},
    {"WI", "Wisconsin"},      {"WV", "West Virginia"},
    {"WY", "Wyoming"},
};

// Looks from the top, so the first match counts. An unknown code gives an empty string and not a
// null pointer, which the std::string results of aaf_country_name could not be made from.
const char* name_of(const CodeName* table, std::size_t count, const std::string& code) {
    for (std::size_t k = 0; k < count; ++k)
        if (code == table[k].code) return table[k].name;
    return "";
}

}  // namespace

// A code ending in " (US)" is looked up among the states and any other among the countries: "ar
// (us)" is Arkansas and "AR" alone is Argentina. For "ca (us)", us is 2 and 2 + 5 is the length,
// so "CA" is searched.
std::string aaf_country_name(const std::string& code) {
    const std::string c = upper_ascii(code);
    const std::size_t us = c.find(" (US)");
    if (us != std::string::npos && us + 5 == c.size())
        return name_of(kUsStates, std::size(kUsStates), c.substr(0, us));
    return name_of(kCountries, std::size(kCountries), c);
}
