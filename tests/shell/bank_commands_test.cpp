// The data-bank commands run through the whole program on scripted input.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "persons/bank_fixture.h"
#include "persons/data_bank.h"
#include "persons/record.h"
#include "shell/cli.h"
#include "support/headless.h"
#include "support/script_text.h"

namespace {

const char* const kSettings =
    "Name = Ada Byron\r\nCity = London\r\nState = England\r\nLatitude = 51.30\r\n"
    "Longitude = 0.07\r\nTime Zone = 0\r\nMonth = 0\r\nDay = 0\r\nYear = 0\r\nHour = 0\r\n"
    "Radix_Aspects_Orbit = 10\r\nDirection_Aspects_Orbit = 2\r\nProgress_Aspects_Orbit = 2\r\n";

PersonRecord first_record(const std::string& path) {
    const std::string bytes = file_contents(path);
    std::uint8_t raw[kBankRecordLength] = {};
    std::memcpy(raw, bytes.data(), std::min<std::size_t>(bytes.size(), sizeof raw));
    return decode_person_record(raw);
}

TEST(SaveKey, SavesThePersonIntoANewBankAndDrawsTheChartAgain) {
    RunOptions options;
    options.files["DEFAULT.DTA"] = kSettings;
    options.clock = {1990, 7, 15, 9, 45, 0};
    const ScriptRun run = run_script(
        "Esc\n"          // the menu that opens by itself
        "snap chart\n"
        "text \"S\"\n"
        "snap help\n"    // no bank yet: the help page first
        "Enter\n"
        "text \"k\"\n"
        "text \"in\"\n"
        "wait\n"        // the second letter is read
        "Enter\n"
        "snap saved\n"
        "Esc\n"
        "text \"Y\"\n",
        options);
    ASSERT_EQ(run.status, 0) << run.messages;
    // The browser's clear reaches one row lower than the chart's, into the
    // top row of the status bar, and the wheel leaves that row alone.
    Plane expected = snap(run, "chart");
    for (std::uint8_t& pixel : expected.pixels[470])
        if (pixel == 1) pixel = 0;
    EXPECT_TRUE(same_screen(expected, snap(run, "saved")));

    const std::string bank = run.workdir + "/Kin.dat";
    ASSERT_EQ(file_contents(bank).size(), 112u);
    const PersonRecord p = first_record(bank);
    EXPECT_EQ(field_text(p.Name), "Ada Byron");
    EXPECT_EQ(field_text(p.City), "London");
    EXPECT_EQ(field_text(p.State), "England");
    EXPECT_FLOAT_EQ(p.Latitude, 51.5f);
    EXPECT_NEAR(p.Longitude, 7.0f / 60, 1e-6);
    EXPECT_EQ(p.TimeZone, 0);
    EXPECT_EQ(p.Month, 7);
    EXPECT_EQ(p.Day, 15);
    EXPECT_EQ(p.Year, 1990);
    EXPECT_FLOAT_EQ(p.Hour, 9.75f);
}

TEST(SaveKey, EscInTheBrowserSavesNothing) {
    RunOptions options;
    options.files["Family.dat"] = "";
    const ScriptRun run = run_script("Esc\ntext \"S\"\nEsc\nEsc\ntext \"Y\"\n", options);
    ASSERT_EQ(run.status, 0) << run.messages;
    EXPECT_EQ(file_contents(run.workdir + "/Family.dat"), "");
}

// The Sun's line of `kelvoran chart`, as the screen's code page has it.
std::string command_line_sun(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies) argv.push_back(a.data());
    std::ostringstream out, err;
    EXPECT_EQ(run_command_line(static_cast<int>(argv.size()), argv.data(), out, err), 0)
        << err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Sun ", 0) != 0) continue;
        for (std::size_t at; (at = line.find("\xC2\xB0")) != std::string::npos;)
            line.replace(at, 2, "\xF8");
        return line;
    }
    return "";
}

// A person typed in, saved with S into a new bank; in a second run of the
// program in the same directory, N and N load it back by its first letters.
TEST(DataBankRoundTrip, APersonSavedIsLoadedBackWithItsChart) {
    std::string first = "Esc\ntext \"N\"\ntext \"Y\"\n" + typed("Marie Curie") + "Enter\n";
    first += field("11") + "Tab\n" + field("7") + "Tab\n" + field("1867") + "Tab\n" +
             field("12.00") + "Enter\n";
    first += "text \"1\"\n" + typed("Warsaw") + "Tab\n" + typed("Poland") + "Tab\n" +
             field("52.14") + "Tab\n" + field("-21.01") + "Tab\n" + field("-1") + "Enter\n";
    first += "text \"1\"\nsnap typed_chart\n";
    first += "text \"S\"\nEnter\ntext \"c\"\n" + typed("urie") + "Enter\nEsc\ntext \"Y\"\n";
    const ScriptRun saved = run_script(first);
    ASSERT_EQ(saved.status, 0) << saved.messages;
    const std::string bank = file_contents(saved.workdir + "/Curie.dat");
    ASSERT_EQ(bank.size(), 112u);

    RunOptions options;
    options.files["Curie.dat"] = bank;
    // Others around her, so the letters have something to pass over.
    options.prepare = [] {
        for (const char* name : {"Adam", "Louis", "Pierre", "Zoe"})
            ASSERT_EQ(insert_into_bank("Curie.dat", bank_test::person(name)), 0);
    };
    const ScriptRun loaded = run_script(
        "Esc\ntext \"N\"\ntext \"N\"\nEnter\ntext \"m\"\ntext \"a\"\nEnter\n"
        "snap listing\ntext \"1\"\nsnap loaded_chart\nEsc\ntext \"Y\"\n",
        options);
    ASSERT_EQ(loaded.status, 0) << loaded.messages;
    EXPECT_TRUE(same_screen(snap(saved, "typed_chart"), snap(loaded, "loaded_chart")));

    const std::string sun = command_line_sun({"kelvoran", "chart", "--date", "1867-11-07",
                                              "--time", "12.00", "--zone", "-1", "--lat",
                                              "52.14", "--lon", "-21.01"});
    ASSERT_FALSE(sun.empty());
    std::istringstream words(sun);
    std::string body, position;
    words >> body >> position;
    const std::string listed = bank_test::grid_text(snap(loaded, "listing"), 8, 44, 36);
    EXPECT_EQ(listed.rfind("Sun", 0), 0u) << listed;
    EXPECT_NE(listed.find(" " + position + " "), std::string::npos) << listed << " / " << sun;
}

}  // namespace
