// Glyph text: the adapter's sets in five sizes and the font file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "support/plane_check.h"
#include "platform/rom_fonts.h"
#include "support/headless.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace {

// What draw_rom_text must leave, worked out pixel by pixel from the glyph
// table: cell pixel (px, py) shows glyph row py (py / 2 at size 64) and bit
// px (px / 2 at sizes 32 and 64).
void reference_rom_text(Canvas& c, int x, int y, const std::string& text, int attribute, int size) {
    // Sizes 32 and 64 have no glyph table of their own; they stretch the 16-row set. Size 32
    // doubles the width only, giving 16 by 16 cells, and size 64 doubles both, giving 16 by 32.
    const int glyph_height = size == 8 ? 8 : size == 14 ? 14 : 16;
    const std::uint8_t* font = rom_font(glyph_height);
    const int cell_w = size >= 32 ? 16 : 8, cell_h = size == 64 ? 32 : glyph_height;
    // The attribute packs both colours: 0x1E, or 30, gives foreground 14 on background 1.
    const int fg = attribute % 16, bg = attribute / 16;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, a code above 127 would become a negative index into the table
        // without this cast.
        const unsigned char code = static_cast<unsigned char>(text[i]);
        for (int py = 0; py < cell_h; ++py) {
            for (int px = 0; px < cell_w; ++px) {
                const int row = size == 64 ? py / 2 : py, bit = size >= 32 ? px / 2 : px;
                const bool on = font[code * glyph_height + row] & (0x80 >> bit);
                const long long sx = x + static_cast<long long>(i) * cell_w + px, sy = y + py;
                if (on) c.set(sx, sy, static_cast<std::uint8_t>(fg));
                else if (bg != 0) c.set(sx, sy, static_cast<std::uint8_t>(bg));
            }
        }
    }
}

class RomTextTest : public ::testing::Test {
protected:
    void SetUp() override { set_graphics_mode(); }
    void TearDown() override { set_graphics_mode(); }
};

TEST_F(RomTextTest, GlyphSetsAreUsable) {
    // The checks below compare against the tables, so the tables must hold
    // real, distinct glyphs for them to mean anything.
    for (int h : {8, 14, 16}) {
        SCOPED_TRACE(h);
        const std::uint8_t* f = rom_font(h);
        ASSERT_NE(f, nullptr);
        EXPECT_NE(std::memcmp(f + 'A' * h, f + 'B' * h, h), 0);
        // 200 is 72 + 128, so the two would be the same glyph if the table repeated its lower
        // half.
        EXPECT_NE(std::memcmp(f + 200 * h, f + 72 * h, h), 0) << "upper half differs from lower";
    }
    EXPECT_EQ(rom_font(12), nullptr);
}

TEST_F(RomTextTest, EverySizeAndAttributeAsTheGlyphTableSays) {
    const std::string text = "Ag\xC8\xF8\x8E";
    struct Case { int size, attribute; };
    // Sizes 16, 32 and 64 run both with a background of 0 and with a painted one; size 8 is only
    // transparent and size 14 only opaque.
    const Case cases[] = {{8, 14}, {14, 0x1E}, {16, 12}, {16, 0x4F}, {32, 10}, {32, 0x2E}, {64, 13}, {64, 0x71}};
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << k.size << " attribute " << k.attribute);
        set_graphics_mode();
        // A patterned backdrop shows a transparent pixel that was wrongly painted, which a plain
        // one could hide. The snapshot has to be taken before the drawing call.
        fill_plane_pattern();
        Canvas expected = snapshot();
        reference_rom_text(expected, 37, 211, text, k.attribute, k.size);
        draw_rom_text(37, 211, text, k.attribute, k.size);
        EXPECT_TRUE(plane_matches(expected));
    }
}

TEST_F(RomTextTest, Attribute14OnTheBlueBarKeepsTheBarBlueBetweenStrokes) {
    fill_box(0, 470, 639, 479, 1);
    draw_rom_text(8, 471, "F1 HELP", 14, 8);
    int yellow = 0, blue_in_cells = 0;
    for (int y = 470; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const int p = plane.pixels[y][x];
            ASSERT_TRUE(p == 1 || p == 14) << x << "," << y << " is " << p;
            yellow += p == 14;
            // Seven characters of 8 pixels from x = 8 end at x = 63, so this counts only the gaps
            // between strokes and not the bar around the text.
            if (x >= 8 && x < 64 && y >= 471 && y < 479) blue_in_cells += p == 1;
        }
    EXPECT_GT(yellow, 0);
    EXPECT_GT(blue_in_cells, 0);
    Canvas expected;
    for (int y = 470; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) expected.at(x, y) = 1;
    reference_rom_text(expected, 8, 471, "F1 HELP", 14, 8);
    EXPECT_TRUE(plane_matches(expected));
}

TEST_F(RomTextTest, Attribute30PaintsBlueCellsThenYellowGlyphs) {
    fill_plane_with(5);
    draw_rom_text(100, 100, "KEY", 30, 16);
    for (int y = 100; y < 116; ++y)
        for (int x = 100; x < 124; ++x) ASSERT_TRUE(plane.pixels[y][x] == 1 || plane.pixels[y][x] == 14) << x << "," << y;
    // Three cells of 8 by 16 cover 384 pixels, and everything outside them must keep the fill.
    EXPECT_EQ(count_colour(5), kScreenWidth * kScreenHeight - 24 * 16);
    Canvas expected;
    for (auto& p : expected.pixels) p = 5;
    reference_rom_text(expected, 100, 100, "KEY", 30, 16);
    EXPECT_TRUE(plane_matches(expected));
}

TEST_F(RomTextTest, Size64CoversSixteenByThirtyTwoACharacter) {
    for (int n : {1, 3, 7}) {
        SCOPED_TRACE(n);
        set_graphics_mode();
        // Opaque white on green: every pixel of the cells changes.
        draw_rom_text(100, 100, std::string(static_cast<std::size_t>(n), 'A'), 0x2F, 64);
        int left = kScreenWidth, right = -1, top = kScreenHeight, bottom = -1, covered = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (plane.pixels[y][x] != 0) {
                    ++covered;
                    left = std::min(left, x); right = std::max(right, x);
                    top = std::min(top, y); bottom = std::max(bottom, y);
                }
        EXPECT_EQ(left, 100);
        EXPECT_EQ(right, 100 + 16 * n - 1);
        EXPECT_EQ(top, 100);
        EXPECT_EQ(bottom, 131);
        EXPECT_EQ(covered, 16 * n * 32);
    }
}

TEST_F(RomTextTest, CodesAbove127UseTheUpperHalf) {
    for (unsigned char code : {142, 200, 248, 255}) {
        SCOPED_TRACE(int(code));
        set_graphics_mode();
        // The cast back to char can make the value negative, which is how such codes reach
        // draw_rom_text in ordinary strings.
        draw_rom_text(0, 0, std::string(1, static_cast<char>(code)), 15, 16);
        const std::uint8_t* glyph = rom_font(16) + code * 16;
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 8; ++c) ASSERT_EQ(plane.pixels[r][c], (glyph[r] & (0x80 >> c)) ? 15 : 0) << r << "," << c;
    }
}

TEST_F(RomTextTest, ClippedAtEveryEdge) {
    struct Case { const char* name; int x, y, size; };
    // The cuts fall inside glyphs as well as between them. At x = -5 three columns of the first
    // glyph remain; at x = -20 with 16-pixel cells the first glyph is gone and the second starts
    // at -4; at x = 630 the second loses six columns and the third is wholly outside.
    const Case cases[] = {
        {"left", -5, 100, 16}, {"right", 630, 100, 8}, {"top", 200, -9, 14},
        {"bottom", 200, 470, 16}, {"top left, large", -20, -20, 64}, {"bottom right, wide", 620, 460, 32},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        set_graphics_mode();
        fill_plane_pattern();
        Canvas expected = snapshot();
        reference_rom_text(expected, k.x, k.y, "W#\xB1", 0x3C, k.size);
        draw_rom_text(k.x, k.y, "W#\xB1", 0x3C, k.size);
        EXPECT_TRUE(plane_matches(expected));
    }
}

TEST_F(RomTextTest, NothingForEmptyTextOrAnUnknownSize) {
    // The attribute has a background, so even a cell without strokes would leave blue pixels and
    // fail the count.
    draw_rom_text(10, 10, "", 0x1F, 16);
    draw_rom_text(10, 10, "A", 0x1F, 12);
    EXPECT_EQ(count_colour(0), kScreenWidth * kScreenHeight);
}

// A font file whose glyphs are easy to tell apart: row r of glyph c.
std::uint8_t fixture_row(int c, int r) { return static_cast<std::uint8_t>((c * 7) ^ (r * 0x35) ^ 0x5A); }

// The length need not be a multiple of 256 glyphs: byte k is row k % height of glyph k / height,
// so a short length simply stops partway through the set.
std::vector<std::uint8_t> fixture_font(int height, std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t k = 0; k < length; ++k) {
        bytes[k] = fixture_row(static_cast<int>(k / height), static_cast<int>(k % height));
    }
    return bytes;
}

class FontTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_graphics_mode();
        // The cached font outlives a test, so it is dropped on both sides. The directory is a
        // member: it exists before SetUp runs and is removed only after TearDown.
        reset_font_file();
        fill_plane_with(5);
    }
    void TearDown() override {
        reset_font_file();
        set_graphics_mode();
    }
    TempDir dir{TempDir::ShippedData::kHidden};
};

// Opaque text from a font of the given height: rows present in `bytes`
// come from it, rows past its end are blank (all background).
Canvas expected_font_text(int x, int y, const std::string& text, int fg, int bg, int height,
                          const std::vector<std::uint8_t>& bytes) {
    // Starts from the plane as it is now, so this must be called after the backdrop is filled and
    // before the text is drawn.
    Canvas c = snapshot();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char code = static_cast<unsigned char>(text[i]);
        for (int r = 0; r < height; ++r) {
            const std::size_t at = static_cast<std::size_t>(code) * height + r;
            const std::uint8_t bits = at < bytes.size() ? bytes[at] : 0;
            for (int px = 0; px < 8; ++px)
                c.set(x + 8 * static_cast<long long>(i) + px, y + r, (bits & (0x80 >> px)) ? fg : bg);
        }
    }
    return c;
}

TEST_F(FontTextTest, HeightIsTheLengthOver256Rounded) {
    struct Case { std::size_t length; int height; };
    // Rounding works both ways: 3,100 / 256 = 12.1 gives 12 with 28 bytes left over, and 2,000 /
    // 256 = 7.8 gives 8, which leaves glyphs 250 to 255 without bytes, so the last character of
    // the text is blank.
    const Case cases[] = {{4096, 16}, {2048, 8}, {3584, 14}, {3100, 12}, {2000, 8}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.length);
        reset_font_file();
        fill_plane_with(5);
        const auto bytes = fixture_font(k.height, k.length);
        put_file("kelvoran.fnt", bytes);
        const Canvas expected = expected_font_text(30, 40, "Az\xC8\xFF", 14, 1, k.height, bytes);
        draw_font_text(30, 40, "Az\xC8\xFF", 14, 1);
        EXPECT_EQ(font_file_height(), k.height);
        EXPECT_TRUE(plane_matches(expected));
        EXPECT_EQ(plane.pixels[40 + k.height][30], 5) << "the row under the text is untouched";
    }
}

TEST_F(FontTextTest, AShortFileReadsNoFurtherThanItsEnd) {
    // 3,000 bytes: 12 rows a glyph, so glyph 249 is the last one complete
    // (bytes 2,988..2,999) and glyphs 250..255 have no bytes at all.
    const auto bytes = fixture_font(12, 3000);
    put_file("kelvoran.fnt", bytes);
    // Codes 249, 250 and 255: the last complete glyph, the first missing one and the end of the
    // set. The two missing cells fill x = 8..23 with background.
    const std::string text = "\xF9\xFA\xFF";
    const Canvas expected = expected_font_text(0, 0, text, 15, 4, 12, bytes);
    draw_font_text(0, 0, text, 15, 4);
    EXPECT_EQ(font_file_height(), 12);
    EXPECT_TRUE(plane_matches(expected));
    for (int r = 0; r < 12; ++r)
        for (int x = 8; x < 24; ++x) ASSERT_EQ(plane.pixels[r][x], 4) << "missing rows are blank";
}

TEST_F(FontTextTest, NoUsableFontFallsBackToThe8x16SetTransparent) {
    struct Case { const char* name; bool create; std::vector<std::uint8_t> bytes; };
    const Case cases[] = {
        {"missing", false, {}},
        {"empty", true, {}},
        {"too short for one row", true, fixture_font(1, 100)},
        {"all zero", true, std::vector<std::uint8_t>(4096, 0)},
        {"all blanks", true, std::vector<std::uint8_t>(4096, ' ')},
    };
    // A length of 100 rounds to a height of 0. The last two files have a valid length but hold one
    // repeated filler byte, so the contents are judged as well as the size.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::filesystem::remove("kelvoran.fnt");
        if (k.create) put_file("kelvoran.fnt", k.bytes);
        // A failed lookup may be remembered just as a font is, so each case starts afresh.
        reset_font_file();
        fill_plane_with(5);
        Canvas expected = snapshot();
        // The call passes background 1, but the fallback leaves it out: the reference takes
        // attribute 14 alone, and the backdrop shows between strokes.
        reference_rom_text(expected, 50, 60, "Hi\xC8", 14, 16);
        draw_font_text(50, 60, "Hi\xC8", 14, 1);
        EXPECT_EQ(font_file_height(), 0);
        EXPECT_TRUE(plane_matches(expected));
    }
}

TEST_F(FontTextTest, ReadOnceAndKept) {
    const auto first = fixture_font(16, 4096);
    put_file("kelvoran.fnt", first);
    draw_font_text(0, 0, "A", 15, 0);
    // The replacement differs in height and has solid glyphs, so a second read could not go
    // unnoticed. It takes effect only after the reset, when the height becomes 8.
    put_file("kelvoran.fnt", std::vector<std::uint8_t>(2048, 0xFF));   // changed on disk
    fill_plane_with(5);
    Canvas expected = expected_font_text(0, 0, "B", 15, 0, 16, first);
    draw_font_text(0, 0, "B", 15, 0);
    EXPECT_TRUE(plane_matches(expected)) << "the font was read again";
    reset_font_file();
    draw_font_text(0, 0, "B", 15, 0);
    EXPECT_EQ(font_file_height(), 8);
}

TEST_F(FontTextTest, FoundInTheDataDirectoryAndInAnyCase) {
    const auto bytes = fixture_font(14, 3584);
    // The two files differ in height, so the reported height tells which was used: 14 from the
    // data directory, then 8 once the current directory has one too, although the first is still
    // there.
    put_file(dir.path() + "/no-shipped-data/kelvoran.fnt", bytes);
    draw_font_text(0, 0, "x", 2, 3);
    EXPECT_EQ(font_file_height(), 14);

    reset_font_file();
    put_file("KELVORAN.FNT", fixture_font(8, 2048));
    draw_font_text(0, 0, "x", 2, 3);
    EXPECT_EQ(font_file_height(), 8) << "the current directory comes first, any case";
}

TEST_F(FontTextTest, AFontThatCannotBeOpenedEndsTheProgram) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    put_file("kelvoran.fnt", fixture_font(16, 4096));
    // The file exists but refuses to open. That is treated differently from a missing file, which
    // falls back to the built-in set.
    std::filesystem::permissions("kelvoran.fnt", std::filesystem::perms::none);
    FakePlatform fake;
    fake_machine().keys = {"x"};                      // closes the error message
    try {
        draw_font_text(0, 0, "A", 15, 0);
        ADD_FAILURE() << "the program did not end";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 1);
    }
    // The scripted key is taken only if something waited for it, so an empty queue shows that the
    // message was up before the program ended.
    EXPECT_TRUE(fake_machine().keys.empty()) << "the error was not shown";
}

}  // namespace
