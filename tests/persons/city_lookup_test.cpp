// The one lookup of a city by the name people type: the state by any of
// its comma-separated parts, accents folded on both sides, the nearest
// names when nothing matches, and the nearest city to a point.
#include "persons/city_lookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "city_fixture.h"
#include "support/session.h"
#include "support/case_names.h"

namespace {

// The bank's texts are code page 437: 0x93 is o with circumflex, 0x82 e acute.
std::vector<CityRecord> small_bank() {
    return {
        city("Lyon", "Auvergne-Rh\x93ne-Alpes, France", 45.75f, -4.85f, -1.0f),
        city("New York City", "New York, United States", 40.71f, 74.01f, 5.0f),
        city("Newark", "New Jersey, United States", 40.74f, 74.17f, 5.0f),
        city("Paris", "Ile-de-France, France", 48.85f, -2.35f, -1.0f),
        city("Paris", "Texas, United States", 33.66f, 95.56f, 6.0f),
        city("Sao Jos\x82", "Santa Catarina, Brazil", -27.61f, 48.63f, 3.0f),
        city("Sao Paulo", "Sao Paulo, Brazil", -23.55f, 46.64f, 3.0f),
        city("Vanished", "Nowhere", std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f),
    };
}

struct LookupCase {
    const char* typed;
    std::vector<std::string> matches;  // city,state of each match (code page 437)
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << "typed " << c.typed;
}

class CityLookupTyped : public ::testing::TestWithParam<LookupCase> {
protected:
    void SetUp() override { put_file("Cities.Fil", bank_bytes(small_bank())); }
    TempWorkdir dir;
};

TEST_P(CityLookupTyped, FindsTheCitiesTheTextNames) {
    const CityLookup found = look_up_city("Cities.Fil", GetParam().typed);
    ASSERT_TRUE(found.bank_read);
    std::vector<std::string> names;
    for (const BankCity& c : found.matches) names.push_back(c.city + "," + c.state);
    EXPECT_EQ(names, GetParam().matches);
    if (!names.empty()) {
        EXPECT_TRUE(found.nearest.empty());
    }
}

const LookupCase lookup_cases[] = {
    {"Paris", {"Paris,Ile-de-France, France", "Paris,Texas, United States"}},
    {"paris,france", {"Paris,Ile-de-France, France"}},
    {"Paris,Ile", {"Paris,Ile-de-France, France"}},
    {"Paris, Texas", {"Paris,Texas, United States"}},
    {"Paris,United", {"Paris,Texas, United States"}},
    {"Paris,Ile-de-France, France", {"Paris,Ile-de-France, France"}},
    {"Paris,Germany", {}},
    {"Paris,rance", {}},
    {"S\xC3\xA3o Paulo", {"Sao Paulo,Sao Paulo, Brazil"}},
    {"SAO JOSE", {"Sao Jos\x82,Santa Catarina, Brazil"}},
    {"S\xC3\xA3o Jos\xC3\xA9,santa", {"Sao Jos\x82,Santa Catarina, Brazil"}},
    {"lyon,auvergne-rhone-alpes", {"Lyon,Auvergne-Rh\x93ne-Alpes, France"}},
    {"  new york city  ", {"New York City,New York, United States"}},
    {"new york", {}},
    {"Vanished", {}},
    {",France", {}},
};
INSTANTIATE_TEST_SUITE_P(Bank, CityLookupTyped, ::testing::ValuesIn(lookup_cases), CaseName{});

TEST(CityLookup, NothingFoundGivesFiveNamesByPrefixThenEditDistance) {
    TempWorkdir dir;
    put_file("Cities.Fil", bank_bytes(small_bank()));
    const CityLookup found = look_up_city("Cities.Fil", "new");
    ASSERT_EQ(found.nearest.size(), 5u);
    // Both names starting with NEW first, the shorter (closer) one first;
    // then by edit distance from NEW: Lyon (3: L-Y-O-N against N-E-W), ...
    EXPECT_EQ(found.nearest[0].city, "Newark");
    EXPECT_EQ(found.nearest[1].city, "New York City");
    for (std::size_t k = 2; k < found.nearest.size(); ++k)
        EXPECT_NE(found.nearest[k].city.rfind("New", 0), 0u) << found.nearest[k].city;
    // A typing slip finds the right name first.
    const CityLookup slip = look_up_city("Cities.Fil", "Pariz");
    ASSERT_FALSE(slip.nearest.empty());
    EXPECT_EQ(slip.nearest[0].city, "Paris");
    // The damaged record is never offered.
    for (const BankCity& c : look_up_city("Cities.Fil", "Vanishe").nearest)
        EXPECT_NE(c.city, "Vanished");
    EXPECT_FALSE(look_up_city("Absent.Fil", "Paris").bank_read);
}

TEST(CityLookup, FoldedNamesLoseTheirAccentsAndCase) {
    struct Case {
        const char* utf8;
        const char* folded;
    };
    for (const Case c :
         {Case{"S\xC3\xA3o Paulo", "SAO PAULO"}, Case{"Z\xC3\xBCrich", "ZURICH"},
          Case{"\xC5\x81\xC3\xB3"
               "d\xC5\xBA",
               "LODZ"},
          Case{"Stra\xC3\x9F"
               "e",
               "STRASSE"},
          Case{"  \xC3\x86r\xC3\xB8 ", "AERO"}, Case{"Sa\xCC\x83o", "SAO"},
          Case{"\xD0\x9C\xD0\xBE", "\xD0\x9C\xD0\xBE"}, Case{"bad \xC3", "BAD \xC3"}})
        EXPECT_EQ(folded_name(c.utf8), c.folded) << c.utf8;
}

TEST(CityLookup, TheNearestCityToAPointWithinTheDistance) {
    TempWorkdir dir;
    put_file("Cities.Fil", bank_bytes(small_bank()));
    BankCity found;
    // 40.80 N 73.92 W: New York City (40.71 N, 74.01 W) is 12.5 km away by
    // the haversine on a 6371 km sphere, Newark (40.74 N, 74.17 W) 22.1 km.
    ASSERT_TRUE(nearest_city("Cities.Fil", 40.80f, 73.92f, 50, found));
    EXPECT_EQ(found.city, "New York City");
    EXPECT_FALSE(nearest_city("Cities.Fil", 40.80f, 73.92f, 12, found));
    EXPECT_FALSE(nearest_city("Cities.Fil", 0.0f, 0.0f, 50, found));
}

}  // namespace
