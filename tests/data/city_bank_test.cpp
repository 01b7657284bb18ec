// The shipped city bank: its record layout, its order and a few cities.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shipped_file.h"

namespace {

constexpr std::size_t RecordSize = 72;
constexpr int Field = 30;

struct City {
    std::string city;   // 30 bytes as stored
    std::string state;
    float latitude;     // North positive
    float longitude;    // West positive
    float zone;         // hours, West positive
};

float float_at(const std::uint8_t* p) {
    // Little-endian IEEE single, whatever the host.
    const std::uint32_t bits = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

std::string trim_blanks(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string upper_key(const std::string& field) {
    std::string key = field;
    for (char& c : key) c = static_cast<char>(upper_ascii(static_cast<std::uint8_t>(c)));
    return key;
}

// Byte by byte, as unsigned bytes: accented names sort after Z.
bool key_less(const std::string& a, const std::string& b) {
    return std::memcmp(a.data(), b.data(), Field) < 0;
}

class CityBank : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bytes = read_shipped_file("World.Fil");
        for (std::size_t at = 0; at + RecordSize <= bytes.size(); at += RecordSize) {
            const std::uint8_t* r = bytes.data() + at;
            cities.push_back({std::string(reinterpret_cast<const char*>(r), Field),
                              std::string(reinterpret_cast<const char*>(r) + Field, Field), float_at(r + 60),
                              float_at(r + 64), float_at(r + 68)});
        }
    }
    static std::vector<std::uint8_t> bytes;
    static std::vector<City> cities;

    // The program's search: the first record whose upper-cased city is not
    // less than the key, by halving; then the records of that same name.
    static std::vector<City> named(const std::string& name) {
        std::string key = upper_key(name);
        key.resize(Field, ' ');
        std::size_t lo = 0, hi = cities.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (key_less(upper_key(cities[mid].city), key)) lo = mid + 1; else hi = mid;
        }
        std::vector<City> found;
        for (std::size_t i = lo; i < cities.size() && upper_key(cities[i].city) == key; ++i) found.push_back(cities[i]);
        return found;
    }
};

std::vector<std::uint8_t> CityBank::bytes;
std::vector<City> CityBank::cities;

TEST_F(CityBank, HoldsWholeRecordsOfMoreThan4000Cities) {
    EXPECT_EQ(bytes.size() % RecordSize, 0u);
    EXPECT_GT(cities.size(), 4000u);
}

TEST_F(CityBank, IsSortedByTheUpperCasedCityField) {
    ASSERT_FALSE(cities.empty());
    for (std::size_t i = 1; i < cities.size(); ++i) {
        ASSERT_FALSE(key_less(upper_key(cities[i].city), upper_key(cities[i - 1].city)))
            << "record " << i + 1 << " '" << trim_blanks(cities[i].city) << "' after '" << trim_blanks(cities[i - 1].city)
            << "'";
    }
}

TEST_F(CityBank, TextFieldsArePrintableAndSpaceFilled) {
    for (const City& c : cities) {
        ASSERT_NE(trim_blanks(c.city), "") << "a record without a city";
        ASSERT_NE(trim_blanks(c.state), "") << trim_blanks(c.city);
        ASSERT_NE(c.city[0], ' ') << "left-aligned: '" << c.city << "'";
        for (const std::string* field : {&c.city, &c.state})
            for (char ch : *field) ASSERT_GE(static_cast<std::uint8_t>(ch), 32) << trim_blanks(c.city);
    }
}

TEST_F(CityBank, CoordinatesAndZonesAreInRangeAndAgree) {
    for (const City& c : cities) {
        SCOPED_TRACE(trim_blanks(c.city) + ", " + trim_blanks(c.state));
        ASSERT_LE(std::fabs(c.latitude), 90.0f);
        ASSERT_LE(std::fabs(c.longitude), 180.0f);
        ASSERT_LE(std::fabs(c.zone), 14.0f);
        // Zones are whole quarters of an hour.
        ASSERT_FLOAT_EQ(c.zone * 4.0f, std::round(c.zone * 4.0f));
        // Zone and longitude count the same way round: a zone is never more
        // than a few hours from the longitude's 15 degrees an hour (round the
        // date line, UTC+13 is as near to 172 W as UTC-11 is).
        const float gap = std::remainder(c.zone * 15.0f - c.longitude, 360.0f);
        ASSERT_LE(std::fabs(gap), 50.0f);
    }
}

TEST_F(CityBank, KnownCitiesHaveTheirPlaceAndStandardZone) {
    struct Case { const char* city; const char* state; float lat; float lon; float zone; };
    // Longitude and zone West positive; zones are standard time.
    const Case cases[] = {
        {"London", "England", 51.51f, 0.13f, 0.0f},
        {"Tokyo", "Tokyo", 35.69f, -139.69f, -9.0f},
        {"New York City", "New York", 40.71f, 74.01f, 5.0f},
        {"Sydney", "New South Wales", -33.87f, -151.21f, -10.0f},
        {"Kolkata", "West Bengal", 22.56f, -88.36f, -5.5f},
        {"Kathmandu", "", 27.70f, -85.32f, -5.75f},
        {"Honolulu", "Hawaii", 21.31f, 157.86f, 10.0f},
        {"Dublin", "", 53.33f, 6.25f, 0.0f},
        // Morocco keeps UTC+1 outside Ramadan.
        {"Casablanca", "", 33.59f, 7.61f, -1.0f},
        {"Paris", "", 48.85f, -2.35f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.city);
        const std::vector<City> found = named(c.city);
        ASSERT_FALSE(found.empty());
        const City* match = nullptr;
        for (const City& f : found)
            if (trim_blanks(f.state).rfind(c.state, 0) == 0 && std::fabs(f.latitude - c.lat) < 0.5f) match = &f;
        ASSERT_NE(match, nullptr) << "no " << c.city << " in " << c.state;
        EXPECT_NEAR(match->latitude, c.lat, 0.05f);
        EXPECT_NEAR(match->longitude, c.lon, 0.05f);
        EXPECT_NEAR(match->zone, c.zone, 0.001f);
    }
}

TEST_F(CityBank, SameNamedCitiesAreToldApartByTheirState) {
    const std::vector<City> londons = named("London");
    ASSERT_GE(londons.size(), 2u);
    EXPECT_EQ(trim_blanks(londons[0].state), "England, United Kingdom") << "the largest first";
    for (std::size_t i = 1; i < londons.size(); ++i) EXPECT_NE(londons[i].state, londons[0].state);
}

TEST_F(CityBank, NamesAreInCodePage437) {
    // u-umlaut is in the code page (129) and stays; a-tilde is not and
    // becomes a plain a.
    EXPECT_FALSE(named("Z\x81rich").empty());
    EXPECT_FALSE(named("Sao Paulo").empty());
    EXPECT_TRUE(named("S\xC3\xA3o Paulo").empty()) << "UTF-8 bytes in the bank";
}

}  // namespace
