// Data banks built byte by byte for the bank tests, and the text grid read
// back from the screen.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "persons/data_bank.h"
#include "persons/record.h"
#include "platform/rom_fonts.h"
#include "screen/screen.h"
#include "support/headless.h"

namespace bank_test {

// A person whose name is `name` and whose other fields tell persons apart.
inline PersonRecord person(const std::string& name, const std::string& city = "Town",
                           std::int16_t day = 1) {
    PersonRecord p = BlankRecord;
    set_text_field(p.Name, name);
    set_text_field(p.City, city);
    set_text_field(p.State, "State");
    p.Latitude = 45.5f;
    p.Longitude = -7.25f;
    p.TimeZone = -1;
    p.Month = 6;
    p.Day = day;
    p.Year = 1970;
    p.Hour = 12.5f;
    return p;
}

inline std::string image(const PersonRecord& p) {
    std::uint8_t bytes[kBankRecordLength];
    encode_person_record(p, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

inline std::string bank_bytes(const std::vector<PersonRecord>& people) {
    std::string bytes;
    for (const PersonRecord& p : people) bytes += image(p);
    return bytes;
}

inline std::vector<PersonRecord> people_named(const std::vector<std::string>& names) {
    std::vector<PersonRecord> people;
    for (const std::string& name : names) people.push_back(person(name));
    return people;
}

// The records of a bank file, decoded (a partial tail ignored).
inline std::vector<PersonRecord> read_bank(const std::string& path) {
    const std::string bytes = file_contents(path);
    std::vector<PersonRecord> people;
    for (std::size_t at = 0; at + kBankRecordLength <= bytes.size(); at += kBankRecordLength) {
        std::uint8_t record[kBankRecordLength];
        std::memcpy(record, bytes.data() + at, sizeof record);
        people.push_back(decode_person_record(record));
    }
    return people;
}

inline std::vector<std::string> names_in(const std::vector<PersonRecord>& people) {
    std::vector<std::string> names;
    for (const PersonRecord& p : people) names.push_back(field_text(p.Name));
    return names;
}

// The text of `length` cells of the 80x60 grid from (row, column), read back
// by matching each cell with the 8x8 set; a cell matching no glyph reads "?".
inline std::string grid_text(const Plane& picture, int row, int column, int length) {
    const std::uint8_t* font = rom_font(8);
    std::string text;
    for (int c = column; c < column + length; ++c) {
        const int x0 = (c - 1) * 8, y0 = (row - 1) * 8;
        std::uint8_t rows[8];
        for (int r = 0; r < 8; ++r) {
            rows[r] = 0;
            for (int k = 0; k < 8; ++k)
                if (picture.pixels[y0 + r][x0 + k] != 0) rows[r] |= static_cast<std::uint8_t>(0x80 >> k);
        }
        char found = '?';
        if (std::memcmp(rows, font + 8 * ' ', 8) == 0) {
            found = ' ';
        } else {
            for (int code = 1; code < 256; ++code)
                if (std::memcmp(rows, font + 8 * code, 8) == 0) {
                    found = static_cast<char>(code);
                    break;
                }
        }
        text += found;
    }
    return text;
}

}  // namespace bank_test
