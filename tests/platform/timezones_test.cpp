// Offsets from tzdata's history, summer time and the hours the clocks skip or
// repeat.
#include "platform/timezones.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace {

struct OffsetCase {
    const char* zone;
    int year, month, day;
    float hour;
    LocalTime kind;
    float hours_west;
    bool summer_time;
};

void PrintTo(const OffsetCase& c, std::ostream* os) {
    *os << c.zone << " " << c.year << "-" << c.month << "-" << c.day << " " << c.hour;
}

class ZoneOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(ZoneOffsets, AsTzdataRecordsThem) {
    const OffsetCase& c = GetParam();
    const ZoneOffset z = zone_offset_at(c.zone, c.year, c.month, c.day, c.hour);
    EXPECT_EQ(z.kind, c.kind);
    EXPECT_FLOAT_EQ(z.hours_west, c.hours_west);
    EXPECT_EQ(z.summer_time, c.summer_time);
}

const OffsetCase offset_cases[] = {
    {"Europe/Paris", 1990, 7, 14, 12.0f, LocalTime::Unique, -2.0f, true},
    {"Europe/Paris", 1990, 1, 14, 12.0f, LocalTime::Unique, -1.0f, false},
    {"America/New_York", 1975, 7, 4, 12.0f, LocalTime::Unique, 4.0f, true},
    {"America/New_York", 1975, 1, 4, 12.0f, LocalTime::Unique, 5.0f, false},
    // British Standard Time: an hour ahead all year, and not counted as summer time.
    {"Europe/London", 1970, 1, 15, 12.0f, LocalTime::Unique, -1.0f, false},
    {"Asia/Tokyo", 1990, 7, 14, 12.0f, LocalTime::Unique, -9.0f, false},
    {"Asia/Kolkata", 2000, 6, 1, 9.5f, LocalTime::Unique, -5.5f, false},
    // The clocks went from 2:00 to 3:00 and from 3:00 back to 2:00; the offset
    // given is the one in force before each change.
    {"Europe/Paris", 1990, 3, 25, 2.5f, LocalTime::Skipped, -1.0f, false},
    {"Europe/Paris", 1990, 9, 30, 2.5f, LocalTime::Repeated, -2.0f, true},
    {"Europe/Paris", 1990, 3, 25, 3.5f, LocalTime::Unique, -2.0f, true},
    {"Europe/Paris", 1990, 9, 30, 3.5f, LocalTime::Unique, -1.0f, false},
    // Before the zone's history (local mean time) and names that are no zone.
    {"Europe/Paris", 1800, 1, 1, 12.0f, LocalTime::Unknown, 0.0f, false},
    {"Nowhere/Atlantis", 1990, 1, 1, 12.0f, LocalTime::Unknown, 0.0f, false},
    {"../../etc/passwd", 1990, 1, 1, 12.0f, LocalTime::Unknown, 0.0f, false},
    {"", 1990, 1, 1, 12.0f, LocalTime::Unknown, 0.0f, false},
};
INSTANTIATE_TEST_SUITE_P(Tzdata, ZoneOffsets, ::testing::ValuesIn(offset_cases), CaseName{});

TEST(Tzdata, TheProcessZoneIsLeftAsItWas) {
    setenv("TZ", "UTC", 1);
    tzset();
    zone_offset_at("Asia/Tokyo", 1990, 7, 14, 12.0f);
    const std::time_t t = 0;
    std::tm tm{};
    localtime_r(&t, &tm);
    EXPECT_EQ(tm.tm_gmtoff, 0);
    unsetenv("TZ");
    tzset();
}

}  // namespace
