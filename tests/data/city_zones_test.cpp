// World.tz beside the shipped city bank: one zone a record, in the bank's
// order, each a zone the system's tzdata knows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "persons/city_zones.h"
#include "platform/files.h"
#include "platform/timezones.h"
#include "shipped_file.h"

namespace {

std::string trim_blanks(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

TEST(CityZones, OneLineARecordInTheBanksOrder) {
    const std::vector<std::uint8_t> bank = read_shipped_file("World.Fil");
    const std::vector<std::uint8_t> list = read_shipped_file("World.tz");
    std::istringstream lines(std::string(list.begin(), list.end()));
    std::string line;
    std::size_t record = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT((record + 1) * 72, bank.size() + 1) << "more lines than records";
        const char* r = reinterpret_cast<const char*>(bank.data()) + record * 72;
        const std::string city = trim_blanks(std::string(r, 30)), state = trim_blanks(std::string(r + 30, 30));
        const std::string head = city + "|" + state + "|";
        ASSERT_EQ(line.compare(0, head.size(), head), 0) << "line " << record + 1 << ": " << line;
        const std::string zone = line.substr(head.size());
        ASSERT_TRUE(is_zone_name(zone)) << line;
        // Every zone has a file tzdata can answer from in 2000 (not on
        // 15 January at noon: Khartoum's clocks jumped then).
        EXPECT_EQ(zone_offset_at(zone, 2000, 1, 20, 12.0f).kind, LocalTime::Unique) << line;
        ++record;
    }
    EXPECT_EQ(record * 72, bank.size());
}

TEST(CityZones, LookedUpByCityAndState) {
    const std::string kept = data_directory();
    set_data_directory(KELVORAN_SOURCE_DATA_DIR);
    EXPECT_EQ(city_zone_name("Paris", "Ile-de-France, France"), "Europe/Paris");
    EXPECT_EQ(city_zone_name("  London ", "Ontario, Canada"), "America/Toronto");
    EXPECT_EQ(city_zone_name("London", "Nowhere"), "") << "a city the user added has no zone";
    EXPECT_EQ(city_zone_name("", ""), "");
    set_data_directory(kept);
}

}  // namespace
