// The zone in force when a city is taken from the bank: asked when tzdata's
// offset on the record's date differs from the bank's standard zone.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/exchange.h"
#include "city_fixture.h"
#include "persons/city_bank.h"
#include "persons/places.h"
#include "persons/record.h"
#include "shell/session.h"
#include "support/case_names.h"

namespace {

struct ZoneCase {
    const char* what;
    int month, day, year;
    float hour;
    const char* keys;       // after the place menu's "2": the city, then answers
    float zone;             // the record's zone afterwards
};

void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.what; }

class ZoneQuestion : public ::testing::TestWithParam<ZoneCase> {
protected:
    void SetUp() override {
        const std::vector<CityRecord> cities = {
            city("Paris", "Ile-de-France, France", 48.85f, -2.35f, -1.0f),
            city("Tokyo", "Tokyo, Japan", 35.69f, -139.69f, -9.0f),
            city("Zenith", "Nowhere", 10.0f, 10.0f, 1.0f),
        };
        put_file("World.Fil", bank_bytes(cities));
        put_file("World.tz", "Paris|Ile-de-France, France|Europe/Paris\n"
                             "Tokyo|Tokyo, Japan|Asia/Tokyo\n");
    }
    TempWorkdir dir;
};

TEST_P(ZoneQuestion, TakesTheOffsetInForceOnlyWhenAskedAndAnswered) {
    const ZoneCase& c = GetParam();
    ActiveRecord = BlankRecord;
    ActiveRecord.Month = static_cast<std::int16_t>(c.month);
    ActiveRecord.Day = static_cast<std::int16_t>(c.day);
    ActiveRecord.Year = static_cast<std::int16_t>(c.year);
    ActiveRecord.Hour = c.hour;
    chart_kind = "Radix";
    // Keys are exactly what the screens read: a question not asked leaves its
    // answer unread (the zone shows it), and one asked unanswered ends the
    // script inside it (the place is then not stored).
    start_script(std::string("text \"2\"\nwait\n") + c.keys);
    bool stored = false;
    ASSERT_TRUE(finishes([&] { stored = choose_place(); }));
    EXPECT_TRUE(stored);
    EXPECT_FLOAT_EQ(ActiveRecord.TimeZone, c.zone);
}

// Keys: the browser's bar starts on Paris; Down moves to Tokyo and Zenith.
const ZoneCase zone_cases[] = {
    {"summer in Paris, yes", 7, 14, 1990, 12.0f, "Enter\ntext \"Y\"\nEnter\n", -2.0f},
    {"summer in Paris, no", 7, 14, 1990, 12.0f, "Enter\ntext \"N\"\nEnter\n", -1.0f},
    {"winter in Paris: nothing asked", 1, 14, 1990, 12.0f, "Enter\n", -1.0f},
    {"the skipped hour, yes: the offset before", 3, 25, 1990, 2.5f,
     "Enter\ntext \"Y\"\nEnter\n", -1.0f},
    {"the repeated hour, yes: the offset before", 9, 30, 1990, 2.5f,
     "Enter\ntext \"Y\"\nEnter\n", -2.0f},
    {"Tokyo keeps one zone", 7, 14, 1990, 12.0f, "Down\nEnter\n", -9.0f},
    {"a city without a zone name", 7, 14, 1990, 12.0f, "Down\nDown\nEnter\n", 1.0f},
};
INSTANTIATE_TEST_SUITE_P(CityZones, ZoneQuestion, ::testing::ValuesIn(zone_cases), CaseName{});

}  // namespace
