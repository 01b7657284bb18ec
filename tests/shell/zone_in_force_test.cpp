// A summer birth in Paris taken from the shipped city bank: the program asks
// whether the zone in force that day should replace the bank's standard one.
#include <gtest/gtest.h>

#include <string>

#include "support/headless.h"
#include "support/script_text.h"

namespace {

// Replaces a date-form field's text by `s`, a key at a time.
std::string date_field(const std::string& s) {
    return repeated("Backspace", 8) + typed_one_by_one(s);
}

// N, Y, a name, 14 July 1990 at noon, the city bank, "PARIS", Enter, the
// answer, the European wheel, then Ctrl+S writes the zone.
std::string birth_in_paris(const std::string& answer) {
    return "text \"N\"\nwait\ntext \"Y\"\nwait\n" + typed_one_by_one("Anne") + "Enter\nwait\n" +
           date_field("7") + "Tab\n" + date_field("14") + "Tab\n" + date_field("1990") + "Tab\n" +
           date_field("12.00") + "Enter\nwait\ntext \"2\"\nwait\n" + typed_one_by_one("PARIS") +
           "Enter\nwait\nsnap question\ntext \"" + answer +
           "\"\nEnter\nwait\ntext \"1\"\nwait\nCtrl+S\nEnter\nEsc\ntext \"Y\"\n";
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
