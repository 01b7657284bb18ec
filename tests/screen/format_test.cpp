// Number masks, degrees-and-minutes texts, dates and name tables.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "screen/format.h"

namespace {

struct MaskCase {
    const char* mask;
    float value;
    const char* expected;
};

TEST(FormatNumber, MaskFeatures) {
    const std::vector<MaskCase> cases = {
        {"###.##", 3.14159f, "3.14"},
        {"###.##", -3.14159f, "-3.14"},
        {"###.##", 0.5f, "0.50"},          // the leading zero is kept when it fits
        {"###.##", 2.675f, "2.68"},        // the float's own digits are rounded
        {"###.##", 0.004f, "0.00"},
        {"###.##", -0.004f, "0.00"},       // no minus sign on a zero
        {"###", 2.5f, "3"},                // halves away from zero
        {"###", -2.5f, "-3"},
        {"###", 7.0f, "7"},                // no point without "." in the mask
        {"###.", 12.0f, "12."},
        {".##", 0.5f, ".50"},              // no room for the zero
        {"#.##", -0.5f, "-.50"},
        {"##", -5.0f, "-5"},               // the minus takes a digit position
        {"#", -5.0f, "%-5"},
        {"##", 123.0f, "%123"},            // too wide: printed whole after "%"
        {"#.#", 12.34f, "%12.3"},
        {"##.#", 99.96f, "%100.0"},        // rounding makes it too wide
        {"+##.##", 5.3f, "+5.30"},
        {"+##.##", -5.3f, "-5.30"},
        {"+##", 0.0f, "+0"},
        {"+#", 12.0f, "%+12"},
        {"##_#", 5.0f, "5#"},              // "_" quotes the next character
        {"__##", 5.0f, "_ 5"},
        {"=  ###.##", 1.5f, "=    1.50"},
        {"Asc   =  ###.##", 116.55f, "Asc   =  116.55"},
        {"###.##'", 51.29f, "51.29'"},
        {"Record n\xF8 #######", 42.0f, "Record n\xF8      42"},
        {"###.##\nignored", 1.0f, "1.00"},  // cut at the line break
        {"###.## ", 1.0f, "1.00"},          // trailing blanks removed
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_number(c.mask, c.value), c.expected) << "mask '" << c.mask
                                                               << "' value " << c.value;
}

TEST(FormatNumber, SeveralFieldsTakeTheValuesInOrder) {
    const float date_and_hour[] = {3, 7, 1990, 14.5f};
    EXPECT_EQ(format_numbers("##/##/####    ##.##", date_and_hour, 4), " 3/ 7/1990    14.50");

    const float place[] = {51.29f, -0.3f, 0};
    EXPECT_EQ(format_numbers("Lat +##.##_'  Long +###.##_'  Time Zone +### ", place, 3),
              "Lat +51.29'  Long   -0.30'  Time Zone   +0 ");

    // The output ends at the first field that has no value left.
    const float one[] = {1};
    EXPECT_EQ(format_numbers("## and ##", one, 1), " 1 and ");
}

struct DegMinCase {
    float value;
    const char* separator;
    const char* expected;
};

TEST(FormatDegMin, SevenCharactersRightAligned) {
    const std::vector<DegMinCase> cases = {
        {51.4833f, "\xF8", " 51\xF8" "29'"},
        {51.4833f, ".", "  51.29"},
        {13.75f, ":", " 13:45'"},
        {12.57f, "\xF8", " 12\xF8" "34'"},   // 12.57 degrees = 12 deg 34 min
        {0.0f, "\xF8", "  0\xF8" "00'"},
        {359.99f, "\xF8", "359\xF8" "59'"},
        {-0.5f, ".", "  -0.30"},
        {13.0f + 59.0f / 60 + 55.0f / 3600, ":", " 14:00'"},   // minutes carried
        {23.0f + 59.0f / 60 + 59.0f / 3600, ":", " 24:00'"},
    };
    for (const auto& c : cases) {
        std::string text = format_deg_min(c.value, c.separator);
        EXPECT_EQ(text, c.expected) << c.value << " with '" << c.separator << "'";
        EXPECT_EQ(text.size(), 7u) << c.value;
    }
}

// The quick D.MM text must be the text of the mask formatter, rounding and
// carry included, so that bulk output and the screens agree byte for byte.
std::string reference_deg_min(float magnitude) {
    return trim_blanks(format_deg_min(magnitude, "."));
}

std::string quick_deg_min(float magnitude) {
    char text[48];
    return std::string(text, write_deg_min(text, magnitude));
}

TEST(WriteDegMin, EdgesAsTheMaskFormatterAndByHand) {
    const std::vector<DegMinCase> cases = {
        {0.0f, "", "0.00"},
        {-0.0f, "", "0.00"},
        {0.5f, "", "0.30"},
        {51.4833f, "", "51.29"},
        {29.9999f, "", "30.00"},    // 29 deg 59' 59.64": the minutes carry
        {29.99f, "", "29.59"},      // 59' 24"
        {359.995f, "", "359.59"},   // 359 deg 59' 42"
        {359.9999f, "", "360.00"},
        {13.0f + 59.0f / 60 + 55.0f / 3600, "", "14.00"},
        {13.0f + 59.0f / 60 + 48.0f / 3600, "", "13.59"},
        // The seconds are added as hundredths of a minute, so from 49.5" on
        // the minutes round up.
        {12.0f + 34.0f / 60 + 49.4f / 3600, "", "12.34"},
        {12.0f + 34.0f / 60 + 49.6f / 3600, "", "12.35"},
        {180.0f, "", "180.00"},
        {998.99f, "", "998.59"},
        {999.5f, "", "999.30"},
        {1000.0f, "", "%1000.00"},
        {1e30f, "", nullptr},
        {1e-30f, "", "0.00"},
        {std::numeric_limits<float>::infinity(), "", nullptr},
        {std::numeric_limits<float>::quiet_NaN(), "", nullptr},
        {-1.5f, "", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quick_deg_min(c.value), reference_deg_min(c.value)) << c.value;
        if (c.expected) {
            EXPECT_EQ(quick_deg_min(c.value), c.expected) << c.value;
        }
    }
}

TEST(WriteDegMin, SweepsAndRandomValuesAsTheMaskFormatter) {
    std::vector<float> values;
    // Every seventh second of arc of the circle, every minute to 999 and
    // the hundredths a file gives, each with its float neighbours.
    for (int s = 0; s < 360 * 3600; s += 7) values.push_back(static_cast<float>(s / 3600.0));
    for (int m = 0; m < 999 * 60; m += 1) values.push_back(static_cast<float>(m / 60.0));
    for (int k = 0; k < 36000; ++k) values.push_back(static_cast<float>(k / 100.0));
    const std::size_t exact = values.size();
    for (std::size_t i = 0; i < exact; ++i) {
        values.push_back(std::nextafter(values[i], 0.0f));
        values.push_back(std::nextafter(values[i], 1e9f));
    }
    std::mt19937 random(30);
    std::uniform_real_distribution<float> any(0.0f, 1000.0f);
    for (int k = 0; k < 100000; ++k) values.push_back(any(random));
    for (float v : values) ASSERT_EQ(quick_deg_min(v), reference_deg_min(v)) << v;
}

TEST(AppendJsonString, EscapesAsJsonString) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {std::string("\x01x\n", 3), "\"\\u0001x\\u000a\""},
        {"\xC3\xA9t\xC3\xA9", "\"\xC3\xA9t\xC3\xA9\""},
    };
    for (const auto& [text, expected] : cases) {
        std::string out = "[";
        append_json_string(out, text);
        EXPECT_EQ(out, "[" + expected) << text;
        EXPECT_EQ(json_string(text), expected) << text;
    }
}

struct ValidDateCase {
    int month, day, year;
    bool valid;
};

TEST(IsValidDate, MonthLengthsLeapYearsAndFirstYear) {
    const std::vector<ValidDateCase> cases = {
        {2, 30, 2000, false}, {2, 29, 2000, true},  {2, 29, 1900, false},
        {2, 29, 1996, true},  {2, 29, 1997, false}, {2, 28, 1997, true},
        {1, 1, 1581, false},  {12, 31, 1581, false}, {1, 1, 1582, true},
        {4, 31, 2001, false}, {4, 30, 2001, true},  {6, 31, 2001, false},
        {9, 31, 2001, false}, {11, 31, 2001, false}, {12, 31, 2001, true},
        {0, 10, 2001, false}, {13, 10, 2001, false}, {5, 0, 2001, false},
        {5, 32, 2001, false}, {1, 1, 9999, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_valid_date(c.month, c.day, c.year), c.valid)
            << c.month << "/" << c.day << "/" << c.year;
}

TEST(NumberText, LeadingBlankForNonNegative) {
    const std::vector<std::pair<double, const char*>> cases = {
        {2451544.5, " 2451544.5"}, {5.0, " 5"}, {0.0, " 0"}, {-0.0, " 0"},
        {-1.5, "-1.5"},            {static_cast<double>(0.1f), " 0.1"},
        {2451544.25, " 2451544.25"}, {static_cast<double>(51.29f), " 51.29"},
        {static_cast<double>(-5.5f), "-5.5"},
        // Whole numbers keep every digit, where the shortest form is 1e+05.
        {100000.0, " 100000"},     {1000000.0, " 1000000"}, {-200000.0, "-200000"},
        {3e9, " 3000000000"},      {120000.0, " 120000"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(number_text(value), text) << value;
}

TEST(NameTables, InsideAndOutsideTheirRange) {
    EXPECT_EQ(month_name(1), "January");
    EXPECT_EQ(month_name(12), "December");
    EXPECT_EQ(month_name(0), "");
    EXPECT_EQ(month_name(13), "");
    EXPECT_EQ(body_name(1), "Sun");
    EXPECT_EQ(body_name(10), "Pluto");
    EXPECT_EQ(body_name(11), "M Node");
    EXPECT_EQ(body_name(0), "");
    EXPECT_EQ(body_name(12), "");
    const char* numerals[] = {"I", "II", "III", "IV", "V", "VI",
                              "VII", "VIII", "IX", "X", "XI", "XII"};
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(roman_numeral(i), numerals[i - 1]);
    EXPECT_EQ(roman_numeral(0), "");
    EXPECT_EQ(roman_numeral(13), "");
}

}  // namespace
