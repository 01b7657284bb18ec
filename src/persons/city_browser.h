// The city bank's browser and its editing form.
#pragma once

#include <string>

#include "persons/city_bank.h"
#include "platform/files.h"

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
