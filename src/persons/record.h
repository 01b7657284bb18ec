// The person record and its five slots. The record is stored byte for byte in
// data banks, so its layout is fixed: 112 bytes, little-endian, no gaps.
#pragma once

#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct PersonRecord {
    char Name[30];          // code page 437, space-filled
    char City[30];
    char State[30];
    float Latitude;         // decimal degrees, North positive
    float Longitude;        // decimal degrees, West positive
    float TimeZone;         // decimal hours, West positive: UT = Hour + TimeZone
    std::int16_t Month;
    std::int16_t Day;
    std::int16_t Year;
    float Hour;             // local clock time, decimal hours
};
#pragma pack(pop)
static_assert(sizeof(PersonRecord) == 112, "data banks rely on 112-byte records");

extern const PersonRecord BlankRecord;     // every byte zero

extern PersonRecord ActiveRecord;
extern PersonRecord ProgressedRecord;
extern PersonRecord DirectionsRecord;
extern PersonRecord TransitRecord;
extern PersonRecord SolarReturnRecord;

// Copies at most 30 characters and fills the rest with spaces.
void set_text_field(char (&field)[30], const std::string& text);
// The field with surrounding spaces (and zero bytes) removed.
std::string field_text(const char (&field)[30]);
