// N through the whole program: typed place, city bank, world map, and giving up.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/exchange.h"
#include "engine/position_set.h"
#include "persons/record.h"
#include "shell/cli_args.h"
#include "support/headless.h"

namespace {

std::string typed(const std::string& s) {
    std::string items = "text \"" + s + "\"\n";
    for (std::size_t k = 0; k < s.size() + 2; ++k) items += "wait\n";
    return items;
}

std::string repeated(const std::string& key, int times) {
    std::string items;
    for (int k = 0; k < times; ++k) items += key + "\n";
    return items;
}

std::string field(const std::string& s) {
    return repeated("Backspace", 6) + typed(s);
}

// The menu opens by itself at the start; Esc closes it. Then N, Y, a name,
// and 10 December 1815 at 13.30.
std::string to_place_menu() {
    return "Esc\n" + typed("N") + typed("Y") + typed("Ada") + "Enter\n" + field("12") + "Tab\n" +
           field("10") + "Tab\n" + field("1815") + "Tab\n" + field("13.30") + "Enter\n" +
           repeated("wait", 4);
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
    const std::size_t at = json.find("\"longitude\": ");
    EXPECT_NE(at, std::string::npos) << json;
    return std::stof(json.substr(at + 13));
}

TEST(NewPerson, TypedCoordinatesGiveTheChartOfTheCommandLine) {
    RunOptions options;
    options.write_snapshots = true;
    const ScriptRun run = run_script(
        to_place_menu() + "snap place_menu\n" + typed("1") + typed("London") + "Tab\n" +
            typed("England") + "Tab\n" + typed("51.30") + "Tab\n" + typed("0.07") + "Tab\n" +
            typed("0") + "Enter\n" + repeated("wait", 4) + typed("1") + "snap chart\nCtrl+S\nwait\n" +
            "Enter\n",
        options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(field_text(ActiveRecord.Name), "Ada");
    EXPECT_EQ(field_text(ActiveRecord.City), "London");
    EXPECT_EQ(ActiveRecord.Month, 12);
    EXPECT_EQ(ActiveRecord.Day, 10);
    EXPECT_EQ(ActiveRecord.Year, 1815);
    EXPECT_EQ(chart_kind, "Radix");
    const float sun = ActivePositions.BodyLongitude[1];
    EXPECT_EQ(sun, chart_command_sun({"--date", "1815-12-10", "--time", "13.30", "--zone", "0",
                                      "--lat", "51.30", "--lon", "0.07"}));
    const std::string settings = file_contents(run.workdir + "/DEFAULT.DTA");
    EXPECT_NE(settings.find("City = London"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Latitude = 51.30"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Longitude = 0.07"), std::string::npos) << settings;
    // Both screens were reached on the way.
    EXPECT_TRUE(run.snaps.count("place_menu"));
    EXPECT_TRUE(run.snaps.count("chart"));
}

TEST(NewPerson, ACityFromTheBankFillsThePlace) {
    const ScriptRun run = run_script(to_place_menu() + typed("2") + typed("p") + typed("a") +
                                     typed("r") + typed("i") + "Enter\n" + repeated("wait", 4) +
                                     typed("2"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(field_text(ActiveRecord.City), "Paris");
    EXPECT_EQ(field_text(ActiveRecord.State).rfind("Ile-de-France", 0), 0u);
    EXPECT_NEAR(ActiveRecord.Latitude, 48.85, 0.05);
    EXPECT_NEAR(ActiveRecord.Longitude, -2.35, 0.05);
    EXPECT_FLOAT_EQ(ActiveRecord.TimeZone, -1);
    EXPECT_EQ(field_text(ActiveRecord.Name), "Ada");
}

TEST(NewPerson, AWorldMapPointOpensThePrefilledForm) {
    RunOptions options;
    options.mouse = false;
    const ScriptRun run = run_script(
        to_place_menu() + typed("3") + "PgUp\nPgUp\n" + repeated("Up", 10) + "Tab\n" +
            repeated("Right", 5) + "Enter\n" + repeated("wait", 4) + typed("Athens") +
            "Enter\n" + repeated("wait", 4) + typed("1"),
        options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(field_text(ActiveRecord.City), "Athens");
    EXPECT_FLOAT_EQ(ActiveRecord.Latitude, 40);
    EXPECT_FLOAT_EQ(ActiveRecord.Longitude, -20);
    EXPECT_FLOAT_EQ(ActiveRecord.TimeZone, -2);
}

TEST(NewPerson, EscAtThePromptBringsBackThePreviousPerson) {
    // A refused date first (30 February), then Esc at the prompt.
    const std::string script = "Esc\nwait\nsnap before\n" + typed("N") + typed("Y") + typed("Bo") +
                               "Enter\n" + field("2") + "Tab\n" + field("30") + "Tab\n" +
                               field("1990") + "Enter\nwait\nEnter\nwait\nwait\nEsc\nwait\nsnap after\n";
    const ScriptRun run = run_script(script);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(field_text(ActiveRecord.Name), "Now");
    EXPECT_EQ(chart_kind, "Radix");
    for (const PersonRecord* slot : {&TransitRecord, &SolarReturnRecord, &ProgressedRecord,
                                     &DirectionsRecord})
        EXPECT_EQ(std::memcmp(slot, &BlankRecord, sizeof BlankRecord), 0);
    EXPECT_TRUE(same_screen(snap(run, "before"), snap(run, "after")));
}

}  // namespace
