// A summer birth in Paris taken from the shipped city bank: the program asks
// whether the zone in force that day should replace the bank's standard one.
#include <gtest/gtest.h>

#include <string>

#include "support/headless.h"

namespace {

std::string typed(const std::string& s) {
    std::string items;
    for (char c : s) items += std::string("text \"") + c + "\"\n";
    return items;
}

std::string field(const std::string& s) {
    std::string items;
    for (int k = 0; k < 8; ++k) items += "Backspace\n";
    return items + typed(s);
}

// N, Y, a name, 14 July 1990 at noon, the city bank, "PARIS", Enter, the
// answer, the European wheel, then Ctrl+S writes the zone.
std::string birth_in_paris(const std::string& answer) {
    return "text \"N\"\nwait\ntext \"Y\"\nwait\n" + typed("Anne") + "Enter\nwait\n" + field("7") +
           "Tab\n" + field("14") + "Tab\n" + field("1990") + "Tab\n" + field("12.00") +
           "Enter\nwait\ntext \"2\"\nwait\n" + typed("PARIS") + "Enter\nwait\nsnap question\n" +
           "text \"" + answer + "\"\nEnter\nwait\ntext \"1\"\nwait\nCtrl+S\nEnter\nEsc\ntext \"Y\"\n";
}

TEST(ZoneInForce, YesTakesSummerTimeAndNoKeepsTheBanksZone) {
    struct Case {
        const char* answer;
        const char* zone_line;
    };
    for (const Case c : {Case{"Y", "Time Zone = -2.00\r\n"}, Case{"N", "Time Zone = -1.00\r\n"}}) {
        const ScriptRun run = run_script(birth_in_paris(c.answer));
        EXPECT_EQ(run.status, 0) << run.messages;
        const std::string settings = file_contents(run.workdir + "/DEFAULT.DTA");
        EXPECT_NE(settings.find("City = Paris\r\n"), std::string::npos) << settings;
        EXPECT_NE(settings.find(c.zone_line), std::string::npos) << c.answer << ": " << settings;
        // The question sits in a red-framed box across the middle of the screen.
        EXPECT_EQ(colour_at(snap(run, "question"), 320, 240), 4) << c.answer;
    }
}

}  // namespace
