// A birth taken from the shipped city bank or picked on the world map: the
// program asks, with one key, whether the zone in force that day should
// replace the bank's standard one or the map's rounded one.
#include <gtest/gtest.h>

#include <string>

#include "persons/record.h"
#include "support/headless.h"
#include "support/script_text.h"
#include "support/text_check.h"

namespace {

// Replaces a date-form field's text by `s`, a key at a time.
std::string date_field(const std::string& s) {
    return repeated("Backspace", 8) + typed_one_by_one(s);
}

// N, Y, a name, the date at noon, up to the place menu.
std::string to_place_menu(const std::string& month, const std::string& day,
                          const std::string& year) {
    return "text \"N\"\nwait\ntext \"Y\"\nwait\n" + typed_one_by_one("Anne") + "Enter\nwait\n" +
           date_field(month) + "Tab\n" + date_field(day) + "Tab\n" + date_field(year) + "Tab\n" +
           date_field("12.00") + "Enter\nwait\n";
}

// After the answers: the European wheel, then Ctrl+S writes the zone.
const char* kChartAndSettings = "text \"1\"\nwait\nCtrl+S\nEnter\nEsc\ntext \"Y\"\n";

// The city bank, the city by its first letters, Enter, then `answers`.
std::string birth_in(const std::string& city, const std::string& month, const std::string& day,
                     const std::string& year, const std::string& answers) {
    return to_place_menu(month, day, year) + "text \"2\"\nwait\n" + typed_one_by_one(city) +
           "Enter\nwait\n" + answers + kChartAndSettings;
}

std::string zone_line(const ScriptRun& run) {
    const std::string settings = file_contents(run.workdir + "/DEFAULT.DTA");
    const std::size_t at = settings.find("Time Zone = ");
    return at == std::string::npos ? settings : settings.substr(at, settings.find('\r', at) - at);
}

// The question's text where the box prints it: row 33, centred.
::testing::AssertionResult shows_question(const Plane& picture, const std::string& text) {
    const int n = static_cast<int>(text.size()) + 4;
    return shows_rom_text(picture, (43 - n / 2 - 1) * 8, 256, text, kCyan);
}

TEST(ZoneInForce, YesTakesSummerTimeAndNoKeepsTheBanksZone) {
    struct Case {
        const char* answer;
        const char* zone_line;
    };
    for (const Case c : {Case{"Y", "Time Zone = -2.00"}, Case{"N", "Time Zone = -1.00"}}) {
        const ScriptRun run = run_script(birth_in(
            "PARIS", "7", "14", "1990", "snap question\ntext \"" + std::string(c.answer) + "\"\n"));
        EXPECT_EQ(run.status, 0) << run.messages;
        const std::string settings = file_contents(run.workdir + "/DEFAULT.DTA");
        EXPECT_NE(settings.find("City = Paris\r\n"), std::string::npos) << settings;
        EXPECT_EQ(zone_line(run), c.zone_line) << c.answer;
        // The question sits in a red-framed box across the middle of the screen.
        EXPECT_EQ(colour_at(snap(run, "question"), 320, 240), 4) << c.answer;
        EXPECT_TRUE(
            shows_question(snap(run, "question"),
                           " Paris, 14 July 1990: summer time, zone 2:00 East. Use it (Y/N)? "));
    }
}

TEST(ZoneInForce, F1ShowsTheZoneHelpAndTheQuestionComesBack) {
    const ScriptRun run = run_script(
        birth_in("PARIS", "7", "14", "1990",
                 "snap question\nF1\nwait\nsnap help\ntext \"x\"\nwait\nsnap again\ntext \"Y\"\n"));
    EXPECT_EQ(run.status, 0) << run.messages;
    // The help box of topic 13: 12 lines and the closing line, 60 wide.
    EXPECT_TRUE(shows_font_text(snap(run, "help"), 68, 136, "ZONE IN FORCE", kBlue, kLightGrey));
    EXPECT_FALSE(shows_question(
        snap(run, "help"), " Paris, 14 July 1990: summer time, zone 2:00 East. Use it (Y/N)? "));
    EXPECT_TRUE(same_screen(snap(run, "question"), snap(run, "again")));
    EXPECT_EQ(zone_line(run), "Time Zone = -2.00");
}

TEST(ZoneInForce, EscGoesBackToThePlaceMenu) {
    const ScriptRun run =
        run_script(birth_in("PARIS", "7", "14", "1990",
                            "Esc\nwait\nsnap menu\ntext \"2\"\nwait\n" + typed_one_by_one("PARIS") +
                                "Enter\nwait\ntext \"N\"\n"));
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_TRUE(shows_font_text(snap(run, "menu"), 24, 248, "1 = COORDINATES"));
    EXPECT_EQ(zone_line(run), "Time Zone = -1.00");
}

TEST(ZoneInForce, BeforeTheZonesFirstRuleItIsTheCitysOwnMeanTime) {
    // Lyon, 1 June 1880: Europe/Paris begins on 16 March 1891. The bank's
    // 4.84671 degrees East x 240 s = 1163.2 s: 0:19:23 East.
    const ScriptRun run = run_script(
        birth_in("LYON", "6", "1", "1880", "snap question\ntext \"Y\"\nwait\nsnap listing\n"));
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_TRUE(
        shows_question(snap(run, "question"),
                       " Lyon, 1 June 1880: local mean time, zone 0:19:23 East. Use it (Y/N)? "));
    // The data frame's "Time zone" row shows the seconds kept (row 18,
    // column 3 of the grid, the value from the line's column 12).
    EXPECT_TRUE(shows_rom_text(snap(run, "listing"), 16, 136, "Time zone   0:19:23  East"));
    // DEFAULT.DTA keeps minutes: 0:19:23 is -0.19.
    EXPECT_EQ(zone_line(run), "Time Zone = -0.19");
    EXPECT_FLOAT_EQ(ActiveRecord.TimeZone, static_cast<float>(-1163 / 3600.0));
}

// A pick by mouse in New York: pixel (188, 123) is 40.80 N, 73.92 W
// (x -10800 + 188 x 21600 / 638 minutes, y 5400 - 123 x 24), 11 km from the
// bank's New York City and 2.1 km from its East Harlem, the nearest.
std::string map_pick_near_new_york(const std::string& month, const std::string& answers) {
    return to_place_menu(month, "4", "1975") + "text \"3\"\nwait\nclick 188 123 left\nwait\n" +
           answers + "wait\nEnter\nwait\n" + kChartAndSettings;
}

TEST(ZoneInForce, AMapPickNearACityOffersItsZoneInForce) {
    struct Case {
        const char* month;
        const char* answer;
        const char* question;
        const char* zone_line;
    };
    // The map alone proposes 4:00 West (74 degrees West, rounded as the map
    // does); the clocks of New York kept 4:00 in July 1975 and 5:00 in January.
    const Case cases[] = {
        {"7", "Y", " East Harlem, 4 July 1975: summer time, zone 4:00 West. Use it (Y/N)? ",
         "Time Zone = 4.00"},
        {"1", "Y", " East Harlem, 4 January 1975: standard time, zone 5:00 West. Use it (Y/N)? ",
         "Time Zone = 5.00"},
        {"1", "N", " East Harlem, 4 January 1975: standard time, zone 5:00 West. Use it (Y/N)? ",
         "Time Zone = 4.00"},
    };
    for (const Case& c : cases) {
        const ScriptRun run = run_script(map_pick_near_new_york(
            c.month, "snap question\ntext \"" + std::string(c.answer) + "\"\n"));
        EXPECT_EQ(run.status, 0) << run.messages;
        EXPECT_TRUE(shows_question(snap(run, "question"), c.question)) << c.question;
        EXPECT_EQ(zone_line(run), c.zone_line) << c.question << " " << c.answer;
    }
}

}  // namespace
