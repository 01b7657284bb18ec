// The data-bank commands run through the whole program on scripted input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "persons/data_bank.h"
#include "persons/record.h"
#include "support/headless.h"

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

}  // namespace
