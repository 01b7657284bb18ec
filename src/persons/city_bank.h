// The city bank: a file of 72-byte place records sorted by city in upper
// case, browsed a page at a time, with cities added, modified and deleted.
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

// The browser of "2 = CITY NAME": true when a city was taken into
// ActiveRecord (City, State, Latitude, Longitude, TimeZone).
bool browse_city_bank();

// Record 0 adds a new city at its sorted place, any other modifies that
// record where it stands. The bank is opened again afterwards (bank holds the
// new handle); a bank read from the shipped data is written only as a copy in
// the current directory.
void edit_city(long record, File& bank, const std::string& bank_name);
// Asks, then drops the record. The new bank is built in a temporary file and
// renamed over the old one in one step, so a failure leaves it as it was.
void delete_city(long record, File& bank, const std::string& bank_name);
