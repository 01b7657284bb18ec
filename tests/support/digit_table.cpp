/*
 * Turns charts into rows of raw 32-bit words, and rows into a compact byte table and back.
 * digit_row_of runs the engine and collects the results from its shared globals, while
 * digit_record rebuilds the inputs from the first six words of a row. The table's writer and
 * reader must walk fields, byte planes and rows in the same order, or the values come back
 * scrambled.
 */
#include "digit_table.h"

#include <cstring>

#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/positions.h"

namespace {

constexpr std::uint32_t kMagic = 0x4B444731;  // "KDG1"

std::uint32_t bits(float v) {
    std::uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

float from_bits(std::uint32_t b) {
    float v = 0;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

}  // namespace

PersonRecord digit_record(const DigitRow& row) {
    PersonRecord r = BlankRecord;
    // The cast to 16 bits undoes the sign extension made in digit_row_of: a year of -5 is held as
    // 0xFFFFFFFB and comes back as -5.
    r.Month = static_cast<std::int16_t>(row.field[0]);
    r.Day = static_cast<std::int16_t>(row.field[1]);
    r.Year = static_cast<std::int16_t>(row.field[2]);
    r.Hour = from_bits(row.field[3]);
    r.Latitude = from_bits(row.field[4]);
    r.Longitude = from_bits(row.field[5]);
    return r;
}

DigitRow digit_row_of(const PersonRecord& r) {
    DigitRow row;
    std::uint32_t* f = row.field;
    *f++ = static_cast<std::uint32_t>(r.Month);
    *f++ = static_cast<std::uint32_t>(r.Day);
    *f++ = static_cast<std::uint32_t>(r.Year);
    *f++ = bits(r.Hour);
    *f++ = bits(r.Latitude);
    *f++ = bits(r.Longitude);
    // Both calculations must finish before the reads below, which take their results from globals.
    compute_positions(r, r.Hour, 10);
    const bool converged = compute_houses(r, r.Hour);
    const PositionSet& p = ActivePositions;
    for (int s = 1; s <= 11; ++s) *f++ = bits(p.BodyLongitude[s]);
    for (int s = 1; s <= 11; ++s) *f++ = bits(p.BodyLatitude[s]);
    // Going through unsigned char stops a mark above 127 from being sign-extended where char is
    // signed.
    for (int s = 1; s <= 11; ++s) *f++ = static_cast<unsigned char>(p.RetroMark[s]);
    for (int h = 1; h <= 12; ++h) *f++ = bits(p.Cusp[h]);
    *f++ = bits(SiderealTimeHours);
    *f++ = bits(Obliquity);
    *f++ = converged ? 1 : 0;
    return row;
}

// Each failed test leaves k reduced by the group just passed. For k = 40: 34, 23, 12, then 1,
// which gives "cusp 2". k must lie in 0 to kDigitFields - 1.
std::string digit_field_name(int k) {
    static const char* const kInputs[kDigitInputs] = {"month", "day",      "year",
                                                      "hour",  "latitude", "longitude"};
    if (k < kDigitInputs) return kInputs[k];
    k -= kDigitInputs;
    if (k < 11) return "longitude of body " + std::to_string(k + 1);
    if ((k -= 11) < 11) return "latitude of body " + std::to_string(k + 1);
    if ((k -= 11) < 11) return "mark of body " + std::to_string(k + 1);
    if ((k -= 11) < 12) return "cusp " + std::to_string(k + 1);
    k -= 12;
    return k == 0 ? "sidereal time" : k == 1 ? "obliquity" : "houses converged";
}

std::vector<std::uint8_t> digit_table_bytes(const std::vector<DigitRow>& rows) {
    std::vector<std::uint8_t> out;
    const auto count = static_cast<std::uint32_t>(rows.size());
    for (std::uint32_t word : {kMagic, count})
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
    for (int k = 0; k < kDigitFields; ++k)
        for (int b = 0; b < 4; ++b) {
            // Every plane walks the rows afresh, so the differences restart from zero. They wrap
            // modulo 2^32: 5 followed by 3 stores 5 and 0xFFFFFFFE, and the reader's wrapping sum
            // restores 3.
            std::uint32_t previous = 0;
            for (const DigitRow& row : rows) {
                out.push_back(static_cast<std::uint8_t>((row.field[k] - previous) >> (8 * b)));
                previous = row.field[k];
            }
        }
    return out;
}

bool digit_table_rows(const std::vector<std::uint8_t>& bytes, std::vector<DigitRow>& rows) {
    auto word = [&](std::size_t at) {
        std::uint32_t w = 0;
        for (int b = 0; b < 4; ++b) w |= static_cast<std::uint32_t>(bytes[at + b]) << (8 * b);
        return w;
    };
    if (bytes.size() < 8 || word(0) != kMagic) return false;
    const std::size_t count = word(4);
    if (bytes.size() != 8 + count * kDigitFields * 4) return false;
    // The planes are OR-ed in below, so the fields have to start at zero.
    rows.assign(count, DigitRow{});
    std::size_t at = 8;
    for (int k = 0; k < kDigitFields; ++k)
        for (int b = 0; b < 4; ++b)
            for (DigitRow& row : rows) row.field[k] |= static_cast<std::uint32_t>(bytes[at++]) << (8 * b);
    // The fields hold differences so far.
    for (int k = 0; k < kDigitFields; ++k)
        for (std::size_t i = 1; i < rows.size(); ++i) rows[i].field[k] += rows[i - 1].field[k];
    return true;
}
