// Code page 437 <-> UTF-8 at the edges of the program.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/case_names.h"

namespace {

// Checks the conversions between code page 437 and UTF-8 from the exact to the lossy. The first
// tests want every byte from 1 to 255 to come back unchanged and known characters to have their
// right codes. The next group feeds utf8_to_cp437 text it cannot fully convert, where it drops the
// bad part and returns false. The last group covers utf8_to_cp437_plain, which puts a plain letter
// or a question mark in its place and counts it, and the telling apart and reading of Latin-1
// text.
TEST(Cp437, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // The counter is an int because an unsigned char would wrap to 0 before reaching 256 and the
    // loop would never end.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    std::string back;
    EXPECT_TRUE(utf8_to_cp437(cp437_to_utf8(all), back));
    EXPECT_EQ(back, all);
}

// The byte is unsigned so that values from 0x80 up fit the braces of the table without a narrowing
// error.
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

// The round trip above would also pass with two characters swapped in both directions; fixed pairs
// catch that.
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

// The last row, E0 81 81, would decode to 0x41, an "A", if overlong forms were let through; the
// whole sequence must vanish instead. Literals are split before a "b" because a hex escape takes
// in every hex digit that follows.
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
    // False means that something was lost, though out still holds all that could be converted.
    const bool complete = utf8_to_cp437(GetParam().utf8, out);
    EXPECT_EQ(out, GetParam().kept) << GetParam().what;
    // A look-alike converts completely; everything else is reported.
    EXPECT_EQ(complete, std::string(GetParam().what).rfind("Greek", 0) == 0) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cp437, Cp437Foreign, ::testing::ValuesIn(foreign), CaseName{});

// Text from files of other programs: which bytes are UTF-8, Latin-1 read as
// the files mean it, and the plain letters of what code page 437 lacks.
struct Outside {
    const char* what;
    const char* utf8;
    const char* cp437;
    int replaced;
};
void PrintTo(const Outside& c, std::ostream* os) { *os << c.what; }

// The count is of source characters, not of letters written: the ligature becomes two letters but
// counts once. In the Polish row only the first and last letters are replaced, as the code page
// has the accented o, 0xA2.
const Outside outside[] = {
    {"plain ASCII", "Ada Lovelace", "Ada Lovelace", 0},
    {"letters the code page has", "Z\xC3\xBCrich Gen\xC3\xA8ve", "Z\x81rich Gen\x8A" "ve", 0},
    {"Polish letters", "\xC5\x81\xC3\xB3\x64\xC5\xBA", "L\xA2" "dz", 2},
    {"ligature", "\xC5\x93uvre", "oeuvre", 1},
    {"Czech", "Dvo\xC5\x99\xC3\xA1k", "Dvor\xA0k", 1},
    {"Nordic", "\xC3\x98rsted", "Orsted", 1},
    {"dash and quotes", "\xE2\x80\x94\xE2\x80\x9Cx\xE2\x80\x9D", "-\"x\"", 3},
    {"no plain form", "\xE6\x97\xA5", "?", 1},
    {"ill-formed byte", "a\xFF" "b", "a?b", 1},
};

class Cp437Outside : public ::testing::TestWithParam<Outside> {};

TEST_P(Cp437Outside, BecomesPlainLettersAndIsCounted) {
    // Starting at -1 shows that the function sets the count itself, even in the rows that expect
    // 0.
    int replaced = -1;
    EXPECT_EQ(utf8_to_cp437_plain(GetParam().utf8, replaced), GetParam().cp437);
    EXPECT_EQ(replaced, GetParam().replaced);
}

INSTANTIATE_TEST_SUITE_P(Cp437, Cp437Outside, ::testing::ValuesIn(outside), CaseName{});

// The refused texts are a lone Latin-1 byte, a three-byte sequence cut after two, a slash in
// overlong form and the surrogate U+D800.
TEST(Cp437Outside, TellsUtf8FromLatin1) {
    EXPECT_TRUE(is_utf8("plain"));
    EXPECT_TRUE(is_utf8("Z\xC3\xBCrich \xE2\x82\xAC"));
    EXPECT_FALSE(is_utf8("Z\xFCrich"));
    EXPECT_FALSE(is_utf8("cut \xE2\x82"));
    EXPECT_FALSE(is_utf8("overlong \xC0\xAF"));
    EXPECT_FALSE(is_utf8("surrogate \xED\xA0\x80"));
}

TEST(Cp437Outside, ReadsLatin1WithTheWindowsSigns) {
    EXPECT_EQ(latin1_to_utf8("Z\xFCrich"), "Z\xC3\xBCrich");
    EXPECT_EQ(latin1_to_utf8("\xA0\xFF"), "\xC2\xA0\xC3\xBF");
    // Latin-1 proper has control codes from 0x80 to 0x9F; these three bytes must be read as
    // Windows-1252 has them.
    EXPECT_EQ(latin1_to_utf8("\x80 \x8A \x9C"), "\xE2\x82\xAC \xC5\xA0 \xC5\x93");  // euro, S caron, oe
}

}  // namespace
