// The place and zone of an imported birth record that its file does not
// give, found in the city bank as --city finds them: shared by the bank
// import and the batch command.
#pragma once

#include <map>
#include <string>

#include "persons/bank_formats.h"
#include "persons/record.h"

// A city of the city bank as the import looks it up: the answer for each
// city and state once, however many records name it.
struct BankPlace {
    bool found = false;
    PersonRecord place = BlankRecord;  // City, State, Latitude, Longitude, bank TimeZone
    std::string problem;               // why none was found
    std::string warning;               // the state was not the bank's
    std::string tz_name;               // "" when the city has no zone name
};

// The answers found so far, by city and state.
using BankPlaces = std::map<std::string, BankPlace>;

// Fills the place and the zone the file does not give, as --city finds them;
// false with the reason when it cannot. `note`, when given, says as for
// --city how the zone was found.
struct CityZoneNote;
bool complete_person(ImportedPerson& p, BankPlaces& known, std::string& reason,
                     CityZoneNote* note = nullptr);
