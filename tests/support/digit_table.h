// The digit-identity table: the inputs of many charts and every value the
// engine gives for them, as exact 32-bit patterns. Written once by
// tools/make_digit_table.cpp, read back by the engine tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persons/record.h"

inline constexpr int kDigitTableCharts = 100000;

// Month, day, year, hour, latitude, longitude; then the eleven longitudes,
// the eleven latitudes, the eleven marks, the twelve cusps, the sidereal time,
// the obliquity and whether the houses converged.
inline constexpr int kDigitInputs = 6;
inline constexpr int kDigitFields = kDigitInputs + 11 + 11 + 11 + 12 + 3;

struct DigitRow {
    std::uint32_t field[kDigitFields] = {};
};

// The chart's inputs alone (the rest zero) and the record they stand for.
PersonRecord digit_record(const DigitRow& row);
// A full chart of the record by the current engine.
DigitRow digit_row_of(const PersonRecord& record);
// Name of field k, for messages ("cusp 11", "latitude of body 3").
std::string digit_field_name(int k);

// Serialised: magic, count, then field by field, each value as its
// difference from the one before it, the differences' bytes split into four
// planes (all low bytes first). Charts in time order pack far better so.
std::vector<std::uint8_t> digit_table_bytes(const std::vector<DigitRow>& rows);
// False for a wrong magic or length.
bool digit_table_rows(const std::vector<std::uint8_t>& bytes, std::vector<DigitRow>& rows);
