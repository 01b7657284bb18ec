// Small city banks built in memory for the tests.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "persons/city_bank.h"

inline CityRecord city(const std::string& name, const std::string& state, float latitude,
                       float longitude, float zone) {
    CityRecord c;
    std::memset(c.City, ' ', 30);
    std::memset(c.State, ' ', 30);
    std::memcpy(c.City, name.data(), std::min<std::size_t>(name.size(), 30));
    std::memcpy(c.State, state.data(), std::min<std::size_t>(state.size(), 30));
    c.Latitude = latitude;
    c.Longitude = longitude;
    c.TimeZone = zone;
    return c;
}

// The bytes of a bank file holding the cities in this order.
inline std::string bank_bytes(const std::vector<CityRecord>& cities) {
    return std::string(reinterpret_cast<const char*>(cities.data()),
                       cities.size() * sizeof(CityRecord));
}
