// Offsets from tzdata's history, summer time, the hours the clocks skip or
// repeat, the time before a zone's first rule, damaged zone files, and
// questions from several threads at once. Expected offsets are read from
// `zdump -v` and Python's zoneinfo over the same zone files.
#include "platform/timezones.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/case_names.h"

namespace {

struct OffsetCase {
    const char* zone;
    int year, month, day;
    float hour;
    LocalTime kind;
    int seconds_west;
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
    EXPECT_EQ(z.seconds_west, c.seconds_west);
    EXPECT_FLOAT_EQ(z.hours_west, static_cast<float>(c.seconds_west / 3600.0));
    EXPECT_EQ(z.summer_time, c.summer_time);
}

const OffsetCase offset_cases[] = {
    {"Europe/Paris", 1990, 7, 14, 12.0f, LocalTime::Unique, -7200, true},
    {"Europe/Paris", 1990, 1, 14, 12.0f, LocalTime::Unique, -3600, false},
    {"America/New_York", 1975, 7, 4, 12.0f, LocalTime::Unique, 14400, true},
    {"America/New_York", 1975, 1, 4, 12.0f, LocalTime::Unique, 18000, false},
    // British Standard Time: an hour ahead all year 1970, not counted as
    // summer time; in 1971 (BST flag 0 until 31 October, then GMT) neither.
    {"Europe/London", 1970, 1, 15, 12.0f, LocalTime::Unique, -3600, false},
    {"Europe/London", 1971, 1, 15, 12.0f, LocalTime::Unique, -3600, false},
    // 1968: BST with the daylight flag from 18 February.
    {"Europe/London", 1968, 7, 15, 12.0f, LocalTime::Unique, -3600, true},
    // Dublin: zdump shows GMT isdst=1 in winter and IST isdst=0 in summer.
    {"Europe/Dublin", 1990, 1, 15, 12.0f, LocalTime::Unique, 0, false},
    {"Europe/Dublin", 1990, 7, 15, 12.0f, LocalTime::Unique, -3600, true},
    {"Asia/Tokyo", 1990, 7, 14, 12.0f, LocalTime::Unique, -32400, false},
    {"Asia/Kolkata", 2000, 6, 1, 9.5f, LocalTime::Unique, -19800, false},
    // Southern summer in January.
    {"Australia/Sydney", 1990, 1, 15, 12.0f, LocalTime::Unique, -39600, true},
    {"Australia/Sydney", 1990, 7, 15, 12.0f, LocalTime::Unique, -36000, false},
    // The clocks went from 2:00 to 3:00 and from 3:00 back to 2:00; the offset
    // given is the one in force before each change.
    {"Europe/Paris", 1990, 3, 25, 2.5f, LocalTime::Skipped, -3600, false},
    {"Europe/Paris", 1990, 9, 30, 2.5f, LocalTime::Repeated, -7200, true},
    {"Europe/Paris", 1990, 3, 25, 3.5f, LocalTime::Unique, -7200, true},
    {"Europe/Paris", 1990, 9, 30, 3.5f, LocalTime::Unique, -3600, false},
    // Paris Mean Time, 0:09:21 East, the legal time from 16 March 1891 to
    // 11 March 1911; before it the zone's own LMT (tzdata's figure, which
    // the caller replaces by the place's own).
    {"Europe/Paris", 1900, 6, 1, 12.0f, LocalTime::Unique, -561, false},
    {"Europe/Paris", 1880, 6, 1, 12.0f, LocalTime::BeforeRecords, -561, false},
    {"Europe/Paris", 1800, 1, 1, 12.0f, LocalTime::BeforeRecords, -561, false},
    // Sao Paulo kept -3:06:28 until 1 January 1914; Laayoune -0:52:48 until 1934.
    {"America/Sao_Paulo", 1913, 6, 1, 12.0f, LocalTime::BeforeRecords, 11188, false},
    {"America/Sao_Paulo", 1914, 6, 1, 12.0f, LocalTime::Unique, 10800, false},
    {"Africa/El_Aaiun", 1933, 6, 1, 12.0f, LocalTime::BeforeRecords, 3168, false},
    // Howrah Mean Time, 5:53:20 East, from 28 June 1854.
    {"Asia/Kolkata", 1860, 6, 1, 12.0f, LocalTime::Unique, -21200, false},
    // Names that are no zone, or no file, and days no question is asked for.
    {"Nowhere/Atlantis", 1990, 1, 1, 12.0f, LocalTime::Missing, 0, false},
    {"../../etc/passwd", 1990, 1, 1, 12.0f, LocalTime::Unknown, 0, false},
    {"localtime", 1990, 1, 1, 12.0f, LocalTime::Unknown, 0, false},
    {"", 1990, 1, 1, 12.0f, LocalTime::Unknown, 0, false},
    {"Europe/Paris", 0, 1, 1, 12.0f, LocalTime::Unknown, 0, false},
    {"Europe/Paris", 1990, 13, 1, 12.0f, LocalTime::Unknown, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Tzdata, ZoneOffsets, ::testing::ValuesIn(offset_cases), CaseName{});

TEST(Tzdata, TheProcessZoneIsLeftAsItWas) {
    setenv("TZ", "UTC", 1);
    tzset();
    zone_offset_at("Asia/Tokyo", 1990, 7, 14, 12.0f);
    EXPECT_STREQ(std::getenv("TZ"), "UTC");
    const std::time_t t = 0;
    std::tm tm{};
    localtime_r(&t, &tm);
    EXPECT_EQ(tm.tm_gmtoff, 0);
    unsetenv("TZ");
    tzset();
}

// A zone directory of the test's own, named by TZDIR while it lives. Its
// zone names are its own, so no zone read before from the system's files
// stands in for them.
class OwnZoneDirectory {
public:
    OwnZoneDirectory() {
        dir_ =
            std::filesystem::temp_directory_path() / ("kelvoran-tz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Hostile");
        if (const char* old = std::getenv("TZDIR")) previous_ = old;
        setenv("TZDIR", dir_.c_str(), 1);
    }
    ~OwnZoneDirectory() {
        if (previous_.empty()) {
            unsetenv("TZDIR");
        } else {
            setenv("TZDIR", previous_.c_str(), 1);
        }
        std::filesystem::remove_all(dir_);
    }
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path dir_;
    std::string previous_;
};

std::string system_zone_file(const std::string& zone) {
    std::ifstream in("/usr/share/zoneinfo/" + zone, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Tzdata, ADamagedZoneFileIsReportedNotReadAsUniversalTime) {
    OwnZoneDirectory tz;
    const std::string rome = system_zone_file("Europe/Rome");
    ASSERT_GT(rome.size(), 44u);
    std::mt19937 random(26);
    std::string noise(2000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    tz.put("Hostile/Cut44", rome.substr(0, 44));
    tz.put("Hostile/Noise", noise);
    tz.put("Hostile/Empty", "");
    tz.put("Hostile/Whole", rome);
    for (const char* zone : {"Hostile/Cut44", "Hostile/Noise", "Hostile/Empty"}) {
        const ZoneOffset z = zone_offset_at(zone, 1990, 7, 14, 12.0f);
        EXPECT_EQ(z.kind, LocalTime::Damaged) << zone;
        EXPECT_EQ(z.seconds_west, 0) << zone;
    }
    EXPECT_EQ(zone_offset_at("Hostile/Absent", 1990, 7, 14, 12.0f).kind, LocalTime::Missing);
    // The same directory serves a whole file: Rome's summer of 1990, CEST.
    const ZoneOffset whole = zone_offset_at("Hostile/Whole", 1990, 7, 14, 12.0f);
    EXPECT_EQ(whole.kind, LocalTime::Unique);
    EXPECT_EQ(whole.seconds_west, -7200);
    EXPECT_TRUE(whole.summer_time);
}

struct Question {
    const char* zone;
    int year, month, day;
    float hour;
};

bool same(const ZoneOffset& a, const ZoneOffset& b) {
    return a.kind == b.kind && a.seconds_west == b.seconds_west && a.summer_time == b.summer_time &&
           a.abbreviation == b.abbreviation;
}

TEST(Tzdata, EightThreadsGetTheAnswersOfOne) {
    const char* zones[] = {"Europe/Paris",     "Europe/Dublin",    "America/New_York",
                           "Asia/Kolkata",     "Australia/Sydney", "America/Sao_Paulo",
                           "Africa/El_Aaiun",  "Europe/London",    "Asia/Tokyo",
                           "America/St_Johns", "Pacific/Chatham",  "Asia/Kathmandu"};
    std::mt19937 random(10000);
    std::vector<Question> questions;
    for (int i = 0; i < 10000; ++i)
        questions.push_back(
            {zones[random() % std::size(zones)], 1850 + static_cast<int>(random() % 200),
             1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28),
             static_cast<float>(random() % 96) / 4});
    // Every kind of answer is among them: the skipped and the repeated hour,
    // and a date before the zone's first transition.
    questions[0] = {"Europe/Paris", 1990, 3, 25, 2.5f};
    questions[1] = {"Europe/Paris", 1990, 9, 30, 2.5f};
    questions[2] = {"Europe/Paris", 1850, 1, 1, 12.0f};
    // The threads ask first, so they also read the zone files at the same time.
    std::vector<std::vector<ZoneOffset>> answers(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < answers.size(); ++t) {
        threads.emplace_back([&, t] {
            // Each thread starts at another place of the list, so different
            // zones are asked at the same moment.
            answers[t].resize(questions.size());
            for (std::size_t k = 0; k < questions.size(); ++k) {
                const std::size_t i = (k + t * 1250) % questions.size();
                const Question& q = questions[i];
                answers[t][i] = zone_offset_at(q.zone, q.year, q.month, q.day, q.hour);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    std::vector<ZoneOffset> alone;
    for (const Question& q : questions)
        alone.push_back(zone_offset_at(q.zone, q.year, q.month, q.day, q.hour));
    std::size_t differing = 0;
    for (const std::vector<ZoneOffset>& a : answers)
        for (std::size_t i = 0; i < questions.size(); ++i) differing += !same(a[i], alone[i]);
    EXPECT_EQ(differing, 0u);
    // The questions reach every kind of answer, so the comparison covers them.
    bool seen[4] = {};
    for (const ZoneOffset& z : alone)
        if (static_cast<int>(z.kind) < 4) seen[static_cast<int>(z.kind)] = true;
    for (bool s : seen) EXPECT_TRUE(s);
}

}  // namespace
