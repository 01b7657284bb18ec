// The city bank: a file of 72-byte place records sorted by city in upper
// case, with cities added, modified and deleted (persons/city_browser.h
// shows it a page at a time).
#pragma once

#include <string>

#include "platform/files.h"

#pragma pack(push, 1)
struct CityRecord {
    char City[30];     // code page 437, space-filled
    char State[30];
    float Latitude;    // decimal degrees, North positive
    float Longitude;   // decimal degrees, West positive
    float TimeZone;    // decimal hours, West positive
};
#pragma pack(pop)
static_assert(sizeof(CityRecord) == 72, "city banks rely on 72-byte records");

constexpr int kCityRecordBytes = 72;

// A record; false (and a zero record) when there is none whole there.
bool read_city(File& bank, long record, CityRecord& city);
// A typed bank name: a plain file name of the current directory, a stem of
// the characters of data-bank names and at most a three-character extension.
bool is_city_bank_name(const std::string& name);
// Opening at the start of a visit or after Ctrl+C: a missing, empty or
// foreign file is reported; an empty bank of the current directory removed.
bool open_city_bank(File& bank, const std::string& name);
// The first record whose upper-cased city is not less than the prefix, or 0.
long first_city_at_or_after(File& bank, const std::string& prefix);
// The change asked for, made under the bank's lock to the bank as it is on
// disk then: with `seen` (read from `record`), the record equal to it is
// replaced by `added` where it stands (modify) or dropped (delete); without,
// `added` goes to its sorted place. `bank` is opened again afterwards.
// Returns the error code (reported) or 0.
int rewrite_city_bank(File& bank, const std::string& name, long record, const CityRecord* seen,
                      const CityRecord* added);
