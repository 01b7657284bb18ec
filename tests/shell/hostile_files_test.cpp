// Hostile files the program meets and must survive: each gives its message
// and its exit status, and nothing crashes or hangs. Here: damaged zone
// files of the system's tzdata, taken like a missing one (the city bank's
// zone, said so).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/position_set.h"
#include "persons/record.h"
#include "shell/cli_run.h"
#include "support/case_names.h"
#include "support/headless.h"
#include "support/script_text.h"
#include "support/text_check.h"

namespace {

// Rome's zone file from the system, cut or replaced as a case wants.
std::string rome_zone_file() {
    std::ifstream in("/usr/share/zoneinfo/Europe/Rome", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string random_bytes(std::size_t n) {
    std::mt19937 random(25);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

struct HostileZone {
    const char* what;
    const char* zone;        // Rome's zone in the test's own World.tz
    std::string (*bytes)();  // the file put under TZDIR (nullptr: none)
    const char* problem;     // what the city line and the warning say
};

void PrintTo(const HostileZone& c, std::ostream* os) {
    *os << c.what;
}

// A working directory whose World.tz gives Rome a zone of the case's own
// name (so no zone the process read before stands in for it), and TZDIR
// naming a directory that holds the case's file.
class HostileZoneFiles : public ::testing::TestWithParam<HostileZone> {
protected:
    void SetUp() override {
        const HostileZone& c = GetParam();
        put_file("World.tz", std::string("Rome|Lazio, Italy|") + c.zone + "\n");
        std::filesystem::create_directories("zones/Hostile");
        if (c.bytes) put_file(std::string("zones/") + c.zone, c.bytes());
        if (const char* old = std::getenv("TZDIR")) previous_ = old;
        setenv("TZDIR", (dir_.path() + "/zones").c_str(), 1);
    }
    void TearDown() override {
        if (previous_.empty()) {
            unsetenv("TZDIR");
        } else {
            setenv("TZDIR", previous_.c_str(), 1);
        }
    }
    TempDir dir_;
    std::string previous_;
};

TEST_P(HostileZoneFiles, TakeTheBanksZoneAndSaySo) {
    const HostileZone& c = GetParam();
    // The damaged copies are cut from a whole file.
    ASSERT_GT(rome_zone_file().size(), 600u);
    const PositionSet kept = ActivePositions;
    const CliRun text =
        run_cli({"chart", "--city", "Rome", "--date", "1990-07-14", "--time", "12.00"});
    const CliRun json =
        run_cli({"chart", "--city", "Rome", "--date", "1990-07-14", "--time", "12.00", "--json"});
    ActivePositions = kept;
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(json.status, 0) << json.err;
    // The bank's zone for Rome is 1:00 East; never universal time.
    EXPECT_NE(text.out.find("  zone 1:00' E  "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("; zone of the city bank (" + std::string(c.problem) + ")\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(json.out.find("\"zone_seconds\": -3600,"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"summer_time\": false"), std::string::npos) << json.out;
    const std::string warning =
        "kelvoran chart: warning: " + std::string(c.problem) + "; the zone is the city bank's\n";
    EXPECT_EQ(text.err, warning);
    EXPECT_EQ(json.err, warning);
}

const HostileZone hostile_zones[] = {
    {"a zone file cut to 44 bytes", "Hostile/Cut", [] { return rome_zone_file().substr(0, 44); },
     "the zone file of Hostile/Cut is damaged"},
    {"a zone file of random bytes", "Hostile/Noise", [] { return random_bytes(2200); },
     "the zone file of Hostile/Noise is damaged"},
    {"an empty zone file", "Hostile/Empty", [] { return std::string(); },
     "the zone file of Hostile/Empty is damaged"},
    {"a zone file cut in its transitions", "Hostile/Half",
     [] { return rome_zone_file().substr(0, 600); }, "the zone file of Hostile/Half is damaged"},
    {"no zone file", "Hostile/Absent", nullptr, "the system has no zone file for Hostile/Absent"},
};
INSTANTIATE_TEST_SUITE_P(HostileFiles, HostileZoneFiles, ::testing::ValuesIn(hostile_zones),
                         CaseName{});

// The window says so too, in a message box, and keeps the bank's zone.
TEST(HostileFiles, ADamagedZoneFileInTheWindowIsSaidAndTheBanksZoneKept) {
    TempDir zones;
    std::filesystem::create_directories("Hostile");
    put_file("Hostile/Cut", rome_zone_file().substr(0, 44));
    const char* old = std::getenv("TZDIR");
    const std::string previous = old ? old : "";
    setenv("TZDIR", zones.path().c_str(), 1);
    RunOptions options;
    options.files["World.tz"] = "Rome|Lazio, Italy|Hostile/Cut\n";
    auto date_field = [](const std::string& v) {
        return repeated("Backspace", 8) + typed_one_by_one(v);
    };
    const std::string script =
        "text \"N\"\nwait\ntext \"Y\"\nwait\ntext \"A\"\nEnter\nwait\n" + date_field("7") +
        "Tab\n" + date_field("14") + "Tab\n" + date_field("1990") + "Tab\n" + date_field("12.00") +
        "Enter\nwait\ntext \"2\"\nwait\n" + typed_one_by_one("ROME") +
        "Enter\nwait\nsnap message\ntext \"x\"\nwait\ntext \"1\"\nwait\nCtrl+S\nEnter\nEsc\n"
        "text \"Y\"\n";
    const ScriptRun run = run_script(script, options);
    if (previous.empty()) {
        unsetenv("TZDIR");
    } else {
        setenv("TZDIR", previous.c_str(), 1);
    }
    EXPECT_EQ(run.status, 0) << run.messages;
    const std::string text =
        " the zone file of Hostile/Cut is damaged: the city bank's zone is kept ";
    const int x = 320 - 8 * (static_cast<int>(text.size()) + 4) / 2;
    EXPECT_TRUE(shows_font_text(snap(run, "message"), x + 8, 256, text, kBlue, kLightGrey));
    const std::string settings = file_contents(run.workdir + "/DEFAULT.DTA");
    EXPECT_NE(settings.find("City = Rome\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Time Zone = -1.00\r\n"), std::string::npos) << settings;
}

}  // namespace
