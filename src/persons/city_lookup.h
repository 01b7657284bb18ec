// Finding a city of a bank by the name people type: "NAME[,STATE]" in UTF-8,
// in any case, with or without accents. The command line's --city uses it,
// and so may any command that names a city.
#pragma once

#include <string>
#include <vector>

// A city of the bank, texts in code page 437 without their padding.
struct BankCity {
    std::string city, state;
    float latitude = 0, longitude = 0, zone = 0;
};

struct CityLookup {
    bool bank_read = false;         // false: the bank could not be opened
    std::vector<BankCity> matches;  // every usable city the text names
    std::vector<BankCity> nearest;  // when none matches: up to five nearest names
};

// NAME is the bank's whole city name; STATE, when given, starts the bank's
// state or any of its comma-separated parts ("France" finds
// "Ile-de-France, France"). Letters with accents match their plain letters.
// The nearest names are those starting with NAME, then the closest by edit
// distance. Records whose coordinates or zone are not finite are never found.
CityLookup look_up_city(const std::string& bank_name, const std::string& typed);

// The text folded for comparing: accents removed from Latin letters,
// upper case, outer spaces trimmed. `utf8` is UTF-8; bank texts are
// converted from code page 437 first.
std::string folded_name(const std::string& utf8);

// The usable city of the bank nearest to a point (decimal degrees, North and
// West positive) within `kilometres`; false when there is none.
bool nearest_city(const std::string& bank_name, float latitude, float longitude, double kilometres,
                  BankCity& found);
