// The shipped help file: 60-character records, 15 a topic, each topic ended
// by a blank record, and each topic about the screen that asks for it.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shipped_file.h"

namespace {

constexpr std::size_t Width = 60;
constexpr int Block = 15;
constexpr int Topics = 13;

class HelpFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() { data = read_shipped_file("Kelvoran.hlp"); }
    static std::vector<std::uint8_t> data;

    // Record n (from 1) of the file.
    static std::string record(int n) {
        return std::string(reinterpret_cast<const char*>(data.data()) + (n - 1) * Width, Width);
    }
    static bool blank(const std::string& r) { return r.find_first_not_of(' ') == std::string::npos; }
    // What the help viewer shows: the records of the topic's block up to the first blank one.
    static std::vector<std::string> topic(int t) {
        std::vector<std::string> lines;
        for (int n = (t - 1) * Block + 1; n <= t * Block && !blank(record(n)); ++n) lines.push_back(record(n));
        return lines;
    }
    static std::string text(int t) {
        std::string all;
        for (const std::string& line : topic(t)) all += line + "\n";
        return all;
    }
};

std::vector<std::uint8_t> HelpFile::data;

TEST_F(HelpFile, HoldsTwelveBlocksOfFifteenRecords) {
    EXPECT_EQ(data.size(), Topics * Block * Width);
}

TEST_F(HelpFile, EveryTopicHasTextThenOnlyBlankRecords) {
    ASSERT_EQ(data.size(), Topics * Block * Width);
    for (int t = 1; t <= Topics; ++t) {
        SCOPED_TRACE("topic " + std::to_string(t));
        const std::size_t lines = topic(t).size();
        EXPECT_GE(lines, 3u);
        EXPECT_LE(lines, 14u);
        // Text after the first blank record would never be shown.
        for (int n = (t - 1) * Block + 1 + static_cast<int>(lines); n <= t * Block; ++n)
            EXPECT_TRUE(blank(record(n))) << "record " << n << ": " << record(n);
    }
}

TEST_F(HelpFile, HoldsOnlyPrintableCodePage437) {
    // Control bytes other than the arrow glyphs 24..27 would show as odd
    // symbols; a CR or LF means the records were written as text lines.
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::uint8_t c = data[i];
        EXPECT_TRUE(c >= 32 || (c >= 24 && c <= 27)) << "byte " << int(c) << " in record " << i / Width + 1;
    }
}

TEST_F(HelpFile, EachTopicExplainsTheKeysOfItsScreen) {
    ASSERT_EQ(data.size(), Topics * Block * Width);
    struct Case { int topic; std::vector<std::string> words; };
    const Case cases[] = {
        {1, {"Y ", "N ", "data bank"}},
        {2, {"1 ", "2 ", "3 ", "city bank", "world map"}},
        {3, {"28 characters", "Enter", "Backspace"}},
        {4, {"Month", "Day", "Year", "Hour", "F2", "Tab", "Shift+Tab"}},
        {5, {"Latitude", "Longitude", "Time Zone", "WEST", "F2"}},
        {6, {".dat", "PgUp", "PgDn", "Enter"}},
        {7, {"F7", "F8", "Del", "Ctrl+C", "Home", "End", "Enter"}},
        {8, {"Ctrl+D", "Home", "End", "Enter"}},
        {9, {"left button", "right button", "Enter"}},
        {10, {"PgUp", "PgDn", "Tab", "Shift+Tab", "Enter", "\x18", "\x19", "\x1A", "\x1B"}},
        {11, {"City", "Latitude", "Time Zone", "Enter"}},
        {12, {"BMP", "GIF", "Enter"}},
        {13, {"summer time", "local mean time", "longitude / 15", "Y ", "N "}},
    };
    for (const Case& c : cases) {
        const std::string body = text(c.topic);
        for (const std::string& w : c.words)
            EXPECT_NE(body.find(w), std::string::npos) << "topic " << c.topic << " lacks '" << w << "':\n" << body;
        // Every one of these screens is left with Esc and shows this help on F1.
        EXPECT_NE(body.find("Esc"), std::string::npos) << "topic " << c.topic;
        EXPECT_NE(body.find("F1"), std::string::npos) << "topic " << c.topic;
    }
}

}  // namespace
