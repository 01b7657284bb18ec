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
#include "support/session.h"
#include "support/case_names.h"

namespace {

struct ZoneCase {
    const char* what;
    int month, day, year;
    float hour;
    const char* keys;       // after the place menu's "2": the city, then answers
    bool stored;            // whether choose_place stored a place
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
    chart_kind = ChartKind::kRadix;
    // Keys are exactly what the screens read: a question not asked leaves its
    // answer unread (the zone shows it), and one asked unanswered ends the
    // script inside it (the place is then not stored).
    start_script(std::string("text \"2\"\nwait\n") + c.keys);
    bool stored = false;
    ASSERT_TRUE(finishes([&] { stored = choose_place(); }));
    EXPECT_EQ(stored, c.stored);
    EXPECT_FLOAT_EQ(ActiveRecord.TimeZone, c.zone);
}

// Keys: the browser's bar starts on Paris; Down moves to Tokyo and Zenith.
// The question is one key: Y, N, Esc or F1; anything else does nothing.
const ZoneCase zone_cases[] = {
    {"summer in Paris, Y", 7, 14, 1990, 12.0f, "Enter\ntext \"Y\"\n", true, -2.0f},
    {"summer in Paris, y", 7, 14, 1990, 12.0f, "Enter\ntext \"y\"\n", true, -2.0f},
    {"summer in Paris, N keeps the bank's", 7, 14, 1990, 12.0f, "Enter\ntext \"N\"\n", true, -1.0f},
    {"other keys do nothing", 7, 14, 1990, 12.0f,
     "Enter\nEnter\ntext \"Q1 \"\nTab\nF2\ntext \"Y\"\n", true, -2.0f},
    {"F1 explains, then asks again", 7, 14, 1990, 12.0f, "Enter\nF1\ntext \"x\"\ntext \"Y\"\n",
     true, -2.0f},
    // Esc is the place menu again: a second Esc there leaves with nothing
    // stored; "2" takes the bank again and asks once more.
    {"Esc, then Esc at the place menu", 7, 14, 1990, 12.0f, "Enter\nEsc\nwait\nEsc\n", false,
     -1.0f},
    {"Esc, then the bank again", 7, 14, 1990, 12.0f,
     "Enter\nEsc\nwait\ntext \"2\"\nwait\nEnter\ntext \"Y\"\n", true, -2.0f},
    {"winter in Paris: nothing asked", 1, 14, 1990, 12.0f, "Enter\n", true, -1.0f},
    {"the skipped hour, Y: the offset before", 3, 25, 1990, 2.5f, "Enter\ntext \"Y\"\n", true,
     -1.0f},
    {"the repeated hour, Y: the offset before", 9, 30, 1990, 2.5f, "Enter\ntext \"Y\"\n", true,
     -2.0f},
    // Before 16 March 1891: Paris's own mean time from the bank's 2.35 E,
    // x 240 = 564 s East.
    {"Paris 1880, Y: local mean time", 6, 1, 1880, 12.0f, "Enter\ntext \"Y\"\n", true,
     static_cast<float>(-564 / 3600.0)},
    // Paris Mean Time, 561 s East, 1891 to 1911.
    {"Paris 1900, Y: Paris Mean Time", 6, 1, 1900, 12.0f, "Enter\ntext \"Y\"\n", true,
     static_cast<float>(-561 / 3600.0)},
    {"Tokyo keeps one zone", 7, 14, 1990, 12.0f, "Down\nEnter\n", true, -9.0f},
    {"a city without a zone name", 7, 14, 1990, 12.0f, "Down\nDown\nEnter\n", true, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(CityZones, ZoneQuestion, ::testing::ValuesIn(zone_cases), CaseName{});

}  // namespace
