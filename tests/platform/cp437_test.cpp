// Code page 437 <-> UTF-8 at the edges of the program.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/case_names.h"

namespace {

TEST(Cp437, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    std::string back;
    EXPECT_TRUE(utf8_to_cp437(cp437_to_utf8(all), back));
    EXPECT_EQ(back, all);
}

struct Glyph {
    unsigned char byte;
    const char* utf8;
};

void PrintTo(const Glyph& c, std::ostream* os) {
    *os << printable(std::string(1, static_cast<char>(c.byte))) << " " << c.utf8;
}

// Known characters of the IBM PC set, as Unicode writes them.
const Glyph glyphs[] = {
    {'A', "A"},  {0x80, "Ç"}, {0x81, "ü"}, {0x8E, "Ä"}, {0x99, "Ö"},        {0x9A, "Ü"},
    {0x9C, "£"}, {0xA4, "ñ"}, {0xB0, "░"}, {0xB3, "│"}, {0xC4, "─"},        {0xC8, "╚"},
    {0xC9, "╔"}, {0xCD, "═"}, {0xDB, "█"}, {0xE1, "ß"}, {0xE3, "π"},        {0xE6, "µ"},
    {0xF1, "±"}, {0xF8, "°"}, {0xFD, "²"}, {0xFE, "■"}, {0xFF, "\xC2\xA0"},  // no-break space
};

class Cp437Glyph : public ::testing::TestWithParam<Glyph> {};

TEST_P(Cp437Glyph, ConvertsBothWays) {
    const std::string byte(1, static_cast<char>(GetParam().byte));
    EXPECT_EQ(cp437_to_utf8(byte), GetParam().utf8);
    std::string back;
    EXPECT_TRUE(utf8_to_cp437(GetParam().utf8, back));
    EXPECT_EQ(back, byte);
}

INSTANTIATE_TEST_SUITE_P(Cp437, Cp437Glyph, ::testing::ValuesIn(glyphs), CaseName{});

struct Foreign {
    const char* what;
    std::string utf8;
    std::string kept;  // what is converted anyway
};

void PrintTo(const Foreign& c, std::ostream* os) { *os << c.what; }

const Foreign foreign[] = {
    {"no such character", "a€b", "ab"},
    {"Greek beta typed for the sharp s", "β", "\xE1"},
    {"stray continuation byte",
     "a\x80"
     "b",
     "ab"},
    {"invalid lead byte",
     "\xFF"
     "x",
     "x"},
    {"cut-short sequence", "x\xC3", "x"},
    {"overlong zero",
     "\xC0\x80"
     "y",
     "y"},
    {"overlong three bytes",
     "\xE0\x81\x81"
     "z",
     "z"},
};

class Cp437Foreign : public ::testing::TestWithParam<Foreign> {};

TEST_P(Cp437Foreign, IsDroppedAndReported) {
    std::string out;
    const bool complete = utf8_to_cp437(GetParam().utf8, out);
    EXPECT_EQ(out, GetParam().kept) << GetParam().what;
    // A look-alike converts completely; everything else is reported.
    EXPECT_EQ(complete, std::string(GetParam().what).rfind("Greek", 0) == 0) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cp437, Cp437Foreign, ::testing::ValuesIn(foreign), CaseName{});

}  // namespace
