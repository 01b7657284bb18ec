/*
 * Holds the blank record and the five working ones, and converts between strings and the 30-byte
 * text fields, which have no terminating zero.
 */
#include "persons/record.h"

#include <algorithm>

const PersonRecord BlankRecord{};

PersonRecord ActiveRecord{};
PersonRecord ProgressedRecord{};
PersonRecord DirectionsRecord{};
PersonRecord TransitRecord{};
PersonRecord SolarReturnRecord{};

void set_text_field(char (&field)[30], const std::string& text) {
    const std::size_t n = std::min<std::size_t>(text.size(), 30);
    std::fill(field, field + 30, ' ');
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), field);
}

std::string field_text(const char (&field)[30]) {
    // Records start as zero bytes, not spaces, so both count as blank; an all-blank field gives an
    // empty string.
    auto blank = [](char c) { return c == ' ' || c == '\0'; };
    int first = 0, last = 30;
    while (first < last && blank(field[first])) ++first;
    while (last > first && blank(field[last - 1])) --last;
    return std::string(field + first, field + last);
}
