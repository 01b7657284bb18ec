// N through the whole program: typed place, city bank, world map, and giving up.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/exchange.h"
#include "engine/position_set.h"
#include "persons/city_bank.h"
#include "persons/record.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "shell/cli_args.h"
#include "support/case_names.h"
#include "support/headless.h"
#include "support/script_text.h"
#include "tables/header.h"

namespace {

// The menu opens by itself at the start; Esc closes it. Then N, Y, a name,
// and 10 December 1815 at 13.30.
std::string to_place_menu() {
    return "Esc\n" + typed("N", 2) + typed("Y", 2) + typed("Ada", 2) + "Enter\n" + field("12", 6) +
           "Tab\n" + field("10", 6) + "Tab\n" + field("1815", 6) + "Tab\n" + field("13.30", 6) +
           "Enter\n" + repeated("wait", 4);
}

// The Sun of `kelvoran chart --json` for the same moment and place.
float chart_command_sun(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"kelvoran", "chart", "--json"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    std::ostringstream out, err;
    EXPECT_EQ(run_chart(static_cast<int>(argv.size()), argv.data(), out, err), 0) << err.str();
    const std::string json = out.str();
    // The Sun's own longitude, not the chart's place.
    const std::size_t at = json.find("\"longitude\": ", json.find("\"name\": \"Sun\""));
    EXPECT_NE(at, std::string::npos) << json;
    return std::stof(json.substr(at + 13));
}

TEST(NewPerson, TypedCoordinatesGiveTheChartOfTheCommandLine) {
    RunOptions options;
    options.write_snapshots = true;
    const ScriptRun run = run_script(to_place_menu() + "snap place_menu\n" + typed("1", 2) +
                                         typed("London", 2) + "Tab\n" + typed("England", 2) +
                                         "Tab\n" + typed("51.30", 2) + "Tab\n" + typed("0.07", 2) +
                                         "Tab\n" + typed("0", 2) + "Enter\n" + repeated("wait", 4) +
                                         typed("1", 2) + "snap chart\nCtrl+S\nwait\n" + "Enter\n",
                                     options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(field_text(ActiveRecord.Name), "Ada");
    EXPECT_EQ(field_text(ActiveRecord.City), "London");
    EXPECT_EQ(ActiveRecord.Month, 12);
    EXPECT_EQ(ActiveRecord.Day, 10);
    EXPECT_EQ(ActiveRecord.Year, 1815);
    EXPECT_EQ(chart_kind, ChartKind::kRadix);
    const float sun = ActivePositions.BodyLongitude[1];
    const std::string settings = file_contents(run.workdir + "/DEFAULT.DTA");
    EXPECT_NE(settings.find("City = London"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Latitude = 51.30"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Longitude = 0.07"), std::string::npos) << settings;
    // The header of the chart names the person, the moment and the place:
    // its left part (clear of the wheel) as the header alone draws it.
    std::memset(plane.pixels, 0, sizeof plane.pixels);
    chart_header();
    EXPECT_FALSE(area_is(snap(run, "chart"), 8, 8, 175, 15, kBlack));  // a name is there
    int differ = 0;
    for (int y = 0; y <= 45; ++y)
        for (int x = 0; x <= 175; ++x)
            differ += colour_at(snap(run, "chart"), x, y) != plane.pixels[y][x];
    EXPECT_EQ(differ, 0);
    // Last: the command line computes its chart into the program's own slots.
    EXPECT_EQ(sun, chart_command_sun({"--date", "1815-12-10", "--time", "13.30", "--zone", "0",
                                      "--lat", "51.30", "--lon", "0.07"}));
}

// The record the letters P, A, R, I jump to: the first city not less than
// "PARI" in upper case, read from the shipped bank itself.
CityRecord first_city_from(const std::string& prefix) {
    const std::string bank = file_contents(std::string(KELVORAN_SOURCE_DATA_DIR) + "/World.Fil");
    CityRecord found{};
    for (std::size_t k = 0; k + 72 <= bank.size(); k += 72) {
        std::string key = bank.substr(k, 30);
        for (char& c : key)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (key >= prefix) {
            std::memcpy(&found, bank.data() + k, 72);
            break;
        }
    }
    return found;
}

TEST(NewPerson, ACityFromTheBankFillsThePlace) {
    const ScriptRun run =
        run_script(to_place_menu() + typed("2", 2) + typed("p", 2) + typed("a", 2) + typed("r", 2) +
                   // 1815 is before Paris's first transition: N keeps the bank's
                   // zone rather than local mean time.
                   typed("i", 2) + "Enter\n" + typed("N", 2) + repeated("wait", 4) + typed("2", 2));
    EXPECT_EQ(run.status, 0);
    const CityRecord paris = first_city_from("PARI");
    EXPECT_EQ(field_text(ActiveRecord.City), "Paris");
    EXPECT_EQ(std::string(ActiveRecord.City, 30), std::string(paris.City, 30));
    EXPECT_EQ(std::string(ActiveRecord.State, 30), std::string(paris.State, 30));
    EXPECT_EQ(float{ActiveRecord.Latitude}, float{paris.Latitude});
    EXPECT_EQ(float{ActiveRecord.Longitude}, float{paris.Longitude});
    EXPECT_EQ(float{ActiveRecord.TimeZone}, float{paris.TimeZone});
    EXPECT_EQ(field_text(ActiveRecord.Name), "Ada");
}

struct MapCase {
    const char* name;
    bool mouse;
    std::string pick;
    float longitude;
};

void PrintTo(const MapCase& c, std::ostream* os) {
    *os << c.name;
}

class NewPersonMap : public ::testing::TestWithParam<MapCase> {};

// 20 degrees East, 40 North: exactly by keys, to the pixel by mouse.
TEST_P(NewPersonMap, APointOpensThePrefilledForm) {
    const MapCase& c = GetParam();
    RunOptions options;
    options.mouse = c.mouse;
    const ScriptRun run =
        run_script(to_place_menu() + typed("3", 2) + c.pick + repeated("wait", 4) +
                       typed("Athens", 2) + "Enter\n" + repeated("wait", 4) + typed("1", 2),
                   options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(field_text(ActiveRecord.City), "Athens");
    EXPECT_FLOAT_EQ(ActiveRecord.Latitude, 40);
    EXPECT_NEAR(ActiveRecord.Longitude, c.longitude, 1e-4);
    EXPECT_FLOAT_EQ(ActiveRecord.TimeZone, -2);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NewPersonMap,
    ::testing::Values(MapCase{"Keys", false,
                              "PgUp\nPgUp\n" + repeated("Up", 10) + "Tab\n" + repeated("Right", 5) +
                                  "Enter\n",
                              -20},
                      // The D.MM form rounds 19.749 degrees to 19.45, read back as 19.75.
                      MapCase{"Mouse", true, "click 354 125 left\n", -19.75f}),
    CaseName{});

TEST(NewPerson, EscAtThePromptBringsBackThePreviousPerson) {
    // A refused date first (30 February), then Esc at the prompt.
    const std::string script = "Esc\nwait\nsnap before\n" + typed("N", 2) + typed("Y", 2) +
                               typed("Bo", 2) + "Enter\n" + field("2", 6) + "Tab\n" +
                               field("30", 6) + "Tab\n" + field("1990", 6) +
                               "Enter\nwait\nEnter\nwait\nwait\nEsc\nwait\nsnap after\n";
    const ScriptRun run = run_script(script);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(field_text(ActiveRecord.Name), "Now");
    EXPECT_EQ(chart_kind, ChartKind::kRadix);
    for (const PersonRecord* slot :
         {&TransitRecord, &SolarReturnRecord, &ProgressedRecord, &DirectionsRecord})
        EXPECT_EQ(std::memcmp(slot, &BlankRecord, sizeof BlankRecord), 0);
    EXPECT_TRUE(same_screen(snap(run, "before"), snap(run, "after")));
}

}  // namespace
