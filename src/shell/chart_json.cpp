/*
 * Turns one computed chart into a JSON object or a CSV row and appends it to the caller's string;
 * rejected input becomes an error record in the same format. The chart functions gather their text
 * in a ChartText, which passes it on when its buffer fills and when it is destroyed, so the string
 * is complete only after they return. The CSV header and row are built separately and must keep
 * the same column order. Values that failed to converge or do not apply become null, a blank cell
 * or an absent key.
 */
#include "shell/chart_json.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/calendar.h"
#include "engine/zodiac.h"
#include "persons/city_zones.h"
#include "persons/frames.h"
#include "platform/cp437.h"
#include "screen/format.h"

namespace {

// D.MM (or H.MM) with a minus sign for negative values: 51.29, -0.30;
// written at out (room for 49 characters).
char* write_dmm(char* out, float value) {
    // Negative zero is not below 0, so it gets no sign. The result points just past the text,
    // which is how add_dmm advances its buffer.
    if (value < 0) *out++ = '-';
    return write_deg_min(out, std::fabs(value));
}

// A chart's text, put together in a buffer and handed to the output string
// a few times a chart: appending each small piece to the string directly
// costs more than writing it.
class ChartText {
public:
    explicit ChartText(std::string& out) : out_(out) {}
    // at_ and end_ point into the object's own buffer_. A copy would write into the original's
    // buffer, and both destructors would append the pending text.
    ChartText(const ChartText&) = delete;
    ChartText& operator=(const ChartText&) = delete;
    ~ChartText() { flush(); }

    // A literal: its length is known here, so the copy is a few moves.
    template <std::size_t N>
    void add(const char (&text)[N]) {
        // N counts the terminating zero, which must stay out of the output.
        char* at = room(N - 1);
        std::memcpy(at, text, N - 1);
        at_ = at + (N - 1);
    }
    void add(std::string_view text) {
        // Text over 4096 bytes could never fit, so it goes straight to the string, after a flush
        // that keeps the order. Exactly 4096 bytes still fit an emptied buffer.
        if (text.size() > kRoom) {
            flush();
            out_.append(text);
            return;
        }
        char* at = room(text.size());
        std::memcpy(at, text.data(), text.size());
        at_ = at + text.size();
    }
    void add(char c) {
        *room(1) = c;
        ++at_;
    }
    // A 64-bit long needs at most 20 characters, sign included, so 24 free bytes mean to_chars
    // cannot run out of space.
    void add_int(long value) { at_ = std::to_chars(room(24), end_, value).ptr; }
    // The shortest text that reads back, or null; floats (most of them
    // hundredths) by the quick way of the ephemeris.
    void add_shortest(float value) {
        // JSON has no notation for NaN or infinity. The CSV rows share this method, so such a
        // value reads null there too.
        if (!std::isfinite(value)) return add("null");
        char* const at = room(32);
        at_ = shortest_longitude(at, at + 32, value);
    }
    void add_shortest(double value) {
        if (!std::isfinite(value)) return add("null");
        at_ = std::to_chars(room(32), end_, value).ptr;
    }
    void add_dmm(float value) { at_ = write_dmm(room(64), value); }
    // Text of up to 256 bytes without quotes, backslashes or control characters is copied between
    // quotes through the buffer. Bytes from 0x80 up count as plain, so UTF-8 passes unchanged.
    // Anything else is left to append_json_string.
    void add_json(std::string_view utf8) {
        // Most texts (the kind, the date, names) have nothing to escape.
        bool plain = utf8.size() <= 256;
        for (std::size_t i = 0; plain && i < utf8.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(utf8[i]);
            plain = c >= 0x20 && c != '"' && c != '\\';
        }
        if (plain) {
            add('"');
            add(utf8);
            add('"');
            return;
        }
        // append_json_string writes directly to out_, so the pending text must go first or the
        // value would land ahead of its key.
        flush();
        append_json_string(out_, utf8);
    }
    // A name field as a JSON string; plain ASCII needs no conversion.
    void add_field_json(const char (&field)[30]) {
        const std::string text = field_text(field);
        // A single byte from 0x80 up sends the whole field through the conversion.
        for (unsigned char c : text)
            if (c >= 0x80) return add_json(cp437_to_utf8(text));
        add_json(text);
    }

private:
    static constexpr std::size_t kRoom = 4096;  // a chart's line, most often
    // Guarantees size free bytes at the returned position but does not advance at_; the caller
    // does that after writing. size must not exceed kRoom, since a flush can free no more.
    char* room(std::size_t size) {
        if (static_cast<std::size_t>(end_ - at_) < size) flush();
        return at_;
    }
    void flush() {
        out_.append(buffer_, at_);
        at_ = buffer_;
    }
    std::string& out_;
    char buffer_[kRoom];
    char* at_ = buffer_;
    char* const end_ = buffer_ + kRoom;
};

std::string_view truth(bool value) {
    return value ? "true" : "false";
}

// The names of the bodies and signs, made once.
struct Names {
    // Bodies and signs are numbered from 1, so element 0 stays empty.
    std::string body[12], sign[13];
    Names() {
        for (int i = 1; i <= 11; ++i) body[i] = body_name(i);
        for (int k = 1; k <= 12; ++k) sign[k] = sign_name(k);
    }
};

const Names& names() {
    static const Names made;
    return made;
}

// A CSV field: quoted when it holds a comma, quote or line break.
std::string csv_field(const std::string& text) {
    // Inner quotes are doubled: Lee, "Al" becomes "Lee, ""Al""". Text without special characters,
    // empty text included, is returned as it is.
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

void append_chart_json(std::string& out, const ShownChart& c, bool one_line) {
    const PersonRecord& r = c.record;
    const PositionSet& p = c.positions;
    ChartText t(out);
    bool first = true;
    // Writes what must precede a member: the opening brace for the first, a comma for later ones.
    // Names are not escaped, so they must be plain literals.
    auto key = [&]<std::size_t N>(const char (&name)[N]) {
        if (first)
            one_line ? t.add("{") : t.add("{\n  ");
        else
            one_line ? t.add(", ") : t.add(",\n  ");
        first = false;
        t.add('"');
        t.add(name);
        t.add("\": ");
    };
    int houses[12] = {};
    if (c.houses_converged) house_positions(p.BodyLongitude, p.Cusp, houses, 11);
    // The comma operator keeps key and value in one statement, so the if skips both. With a
    // semicolon the value would be written without its key.
    if (!field_text(r.Name).empty()) key("name"), t.add_field_json(r.Name);
    key("kind"), t.add_json(chart_kind_text(c.kind));
    key("date"), t.add_json(date_iso(r.Month, r.Day, r.Year));
    // Quoted because the digits after the point are minutes: 12.30 is half past twelve, and a JSON
    // number would lose that meaning and the final zero.
    key("time"), t.add('"'), t.add_dmm(r.Hour), t.add('"');
    key("zone"), t.add('"'), t.add_dmm(r.TimeZone), t.add('"');
    key("zone_seconds"), t.add_int(zone_seconds(r.TimeZone));
    key("latitude"), t.add('"'), t.add_dmm(r.Latitude), t.add('"');
    key("longitude"), t.add('"'), t.add_dmm(r.Longitude), t.add('"');
    // The pointer is tested before use, and the five place keys appear together or not at all.
    if (c.city && c.city->from_city && !field_text(r.City).empty()) {
        key("city"), t.add_field_json(r.City);
        key("state"), t.add_field_json(r.State);
        key("tz_name"), t.add_json(c.city->tz_name);
        key("summer_time"), t.add(truth(c.city->summer_time));
        key("local_mean_time"), t.add(truth(c.city->local_mean_time));
    }
    key("julian_day"), t.add_shortest(julian_day(r.Month, r.Day, r.Year));
    // The zone is added to the hour, so zones west of Greenwich are positive. Hour 20 in zone 5
    // passes 25, not reduced to a day.
    key("julian_day_ut"),
        t.add_shortest(universal_julian_day(r.Month, r.Day, r.Year, r.Hour + r.TimeZone));
    key("sidereal_time_hours"), t.add_shortest(c.sidereal_hours);
    key("obliquity"), t.add_shortest(c.obliquity);
    key("houses_converged"), t.add(truth(c.houses_converged));
    key("house_system"), t.add_json(house_system_option_name(c.houses));
    key("zodiac"), t.add_json(zodiac_option_name(c.zodiac));
    if (c.zodiac != Zodiac::kTropical) key("ayanamsa"), t.add_shortest(p.Ayanamsa);
    key("ascendant"), t.add_shortest(p.Ascendant);
    key("midheaven"), t.add_shortest(p.Midheaven);
    key("bodies"), one_line ? t.add("[") : t.add("[\n    ");
    for (int i = 1; i <= 11; ++i) {
        if (i > 1) one_line ? t.add(", ") : t.add(",\n    ");
        t.add("{\"index\": ");
        t.add_int(i);
        t.add(", \"name\": \"");
        t.add(names().body[i]);  // plain letters, nothing to escape
        t.add("\", \"longitude\": ");
        t.add_shortest(p.BodyLongitude[i]);
        t.add(", \"latitude\": ");
        t.add_shortest(p.BodyLatitude[i]);
        t.add(", \"retrograde\": ");
        t.add(truth(p.RetroMark[i] == 'r'));
        t.add(", \"sign\": \"");
        const int sign = sign_of(p.BodyLongitude[i]);
        // A sign number outside 1 to 12 gives an empty name instead of reading past the table.
        t.add(sign >= 1 && sign <= 12 ? std::string_view(names().sign[sign]) : std::string_view());
        t.add("\", \"house\": ");
        if (c.houses_converged)
            t.add_int(houses[i]);
        else
            t.add("null");
        t.add('}');
    }
    one_line ? t.add("]") : t.add("\n  ]");
    key("cusps"), t.add('[');
    for (int h = 1; h <= 12; ++h) {
        if (h > 1) t.add(", ");
        t.add_shortest(p.Cusp[h]);
    }
    one_line ? t.add("]}\n") : t.add("]\n}\n");
}

// Built on the first call and kept: 18 fixed columns, 5 for each of 11 bodies and 12 cusps, 85 in
// all. A column added here needs its cell at the same place in append_chart_csv.
const std::string& chart_csv_header() {
    static const std::string header = [] {
        std::string h =
            "name,kind,date,time,zone,zone_seconds,latitude,longitude,julian_day,julian_day_ut,"
            "sidereal_time_hours,obliquity,houses_converged,house_system,zodiac,ayanamsa,"
            "ascendant,midheaven";
        for (int i = 1; i <= 11; ++i) {
            std::string name = body_name(i);
            for (char& ch : name) ch = ch == ' ' ? '_' : static_cast<char>(std::tolower(ch));
            for (const char* part : {"_longitude", "_latitude", "_retrograde", "_sign", "_house"})
                h += "," + name + part;
        }
        for (int k = 1; k <= 12; ++k) h += ",cusp_" + std::to_string(k);
        return h + "\n";
    }();
    return header;
}

void append_chart_csv(std::string& out, const ShownChart& c) {
    const PersonRecord& r = c.record;
    const PositionSet& p = c.positions;
    int houses[12] = {};
    if (c.houses_converged) house_positions(p.BodyLongitude, p.Cusp, houses, 11);
    ChartText t(out);
    t.add(csv_field(cp437_to_utf8(field_text(r.Name))));
    t.add(','), t.add(csv_field(chart_kind_text(c.kind)));
    t.add(','), t.add(date_iso(r.Month, r.Day, r.Year));
    t.add(','), t.add_dmm(r.Hour);
    t.add(','), t.add_dmm(r.TimeZone);
    t.add(','), t.add_int(zone_seconds(r.TimeZone));
    t.add(','), t.add_dmm(r.Latitude);
    t.add(','), t.add_dmm(r.Longitude);
    t.add(','), t.add_shortest(julian_day(r.Month, r.Day, r.Year));
    t.add(','), t.add_shortest(universal_julian_day(r.Month, r.Day, r.Year, r.Hour + r.TimeZone));
    t.add(','), t.add_shortest(c.sidereal_hours);
    t.add(','), t.add_shortest(c.obliquity);
    t.add(','), t.add(truth(c.houses_converged));
    t.add(','), t.add(house_system_option_name(c.houses));
    t.add(','), t.add(zodiac_option_name(c.zodiac));
    // The comma is written even for the tropical zodiac, leaving a blank cell; without it every
    // later value would shift one column left.
    t.add(',');
    if (c.zodiac != Zodiac::kTropical) t.add_shortest(p.Ayanamsa);
    t.add(','), t.add_shortest(p.Ascendant);
    t.add(','), t.add_shortest(p.Midheaven);
    for (int i = 1; i <= 11; ++i) {
        t.add(','), t.add_shortest(p.BodyLongitude[i]);
        t.add(','), t.add_shortest(p.BodyLatitude[i]);
        t.add(','), t.add(truth(p.RetroMark[i] == 'r'));
        const int sign = sign_of(p.BodyLongitude[i]);
        t.add(','), t.add(sign >= 1 && sign <= 12 ? std::string_view(names().sign[sign]) : "");
        t.add(',');
        // Without converged houses the cell stays blank, where the JSON has null.
        if (c.houses_converged) t.add_int(houses[i]);
    }
    for (int h = 1; h <= 12; ++h) t.add(','), t.add_shortest(p.Cusp[h]);
    t.add('\n');
}

void append_chart_error(std::string& out, bool csv, int line, const std::string& reason) {
    if (csv)
        out += "error," + std::to_string(line) + "," + csv_field(reason) + "\n";
    else
        out += "{\"line\": " + std::to_string(line) + ", \"error\": " + json_string(reason) + "}\n";
}
