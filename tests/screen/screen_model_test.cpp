// Panels, the palette and its fades, the text grid and text-mode messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "support/plane_check.h"
#include "platform/rom_fonts.h"
#include "support/headless.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace {

class ScreenModelTest : public ::testing::Test {
protected:
    // The plane and its palette are globals shared by the tests, and many checks below count on a
    // black plane at the start.
    void SetUp() override { set_graphics_mode(); }
    void TearDown() override { set_graphics_mode(); }
};

TEST_F(ScreenModelTest, PanelRingsLightOnTopAndLeftDarkOnBottomAndRight) {
    struct Case { int relief, light, shadow; bool rings; };
    // Relief 1 lights the top and left, relief 0 swaps the two colours, and relief 2 draws no
    // rings, so its colours are unused.
    const Case cases[] = {{1, 15, 8, true}, {0, 8, 15, true}, {2, 0, 0, false}};
    const int x = 100, y = 80, w = 60, h = 40, face = 3;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.relief);
        set_graphics_mode();
        const Rect inner = draw_panel(x, y, w, h, face, k.relief, 3, false, "");
        // The returned rectangle is 2 pixels in whatever the ring width. With 3 rings the
        // innermost one lies on its edge: 102 to 158 across for x = 100, w = 60.
        EXPECT_EQ(inner.x1, x + 2);
        EXPECT_EQ(inner.y1, y + 2);
        EXPECT_EQ(inner.x2, x + w - 2);
        EXPECT_EQ(inner.y2, y + h - 2);
        Canvas expected;
        // Both ends are inclusive, so a panel of width 60 and height 40 covers 61 by 41 pixels.
        for (int py = y; py <= y + h; ++py)
            for (int px = x; px <= x + w; ++px) expected.set(px, py, face);
        if (k.rings) {
            for (int r = 0; r < 3; ++r) {
                const int x1 = x + r, y1 = y + r, x2 = x + w - r, y2 = y + h - r;
                // Bottom and right first, then left and top over the corners.
                for (int px = x1; px <= x2; ++px) expected.set(px, y2, k.shadow);
                // The order decides the shared corners: (160, 80) and (100, 120) end up light, and
                // in the outer ring only (160, 120) stays in shadow.
                for (int py = y1; py <= y2; ++py) expected.set(x2, py, k.shadow);
                for (int py = y1; py <= y2; ++py) expected.set(x1, py, k.light);
                for (int px = x1; px <= x2; ++px) expected.set(px, y1, k.light);
            }
        }
        EXPECT_TRUE(plane_matches(expected));
    }
}

TEST_F(ScreenModelTest, PanelOutlineAndFrame) {
    // The panel spans 10..30 by 10..20, and its outline runs one pixel outside, through (9, 9) and
    // (31, 21). The plane is indexed row first, so those read as [9][9] and [21][31].
    draw_panel(10, 10, 20, 10, 7, 1, 1, true, "");
    EXPECT_EQ(plane.pixels[9][9], 8);
    EXPECT_EQ(plane.pixels[21][31], 8);
    EXPECT_EQ(plane.pixels[15][20], 7);
    set_graphics_mode();
    draw_frame(50, 50, 30, 20);
    EXPECT_EQ(plane.pixels[50][60], 15);     // top
    EXPECT_EQ(plane.pixels[70][60], 8);      // bottom
    EXPECT_EQ(plane.pixels[60][80], 8);      // right
    EXPECT_EQ(plane.pixels[60][50], 15);     // left
    EXPECT_EQ(plane.pixels[60][60], 7);      // face
    EXPECT_EQ(plane.pixels[49][49], 0);      // no outline
}

TEST_F(ScreenModelTest, PanelTitleInTheFontOnGrey) {
    TempDir dir{TempDir::ShippedData::kHidden};     // no font file: the 8x16 set stands in
    // The font is kept between calls, so one loaded by an earlier test would be used here. The
    // reset at the end likewise drops this lookup for later tests.
    reset_font_file();
    draw_panel(100, 100, 200, 40, 7, 1, 1, false, "T");
    const std::uint8_t* font = rom_font(16);
    // The title starts 5 pixels right of and 2 below the panel's corner. The highest bit of a
    // glyph row is its leftmost pixel; set bits show colour 1, the others the face colour 7.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(plane.pixels[102 + r][105 + c], (font['T' * 16 + r] & (0x80 >> c)) ? 1 : 7) << r << "," << c;
    reset_font_file();
}

Palette varied_palette() {
    Palette p{};
    for (int n = 0; n < 256; ++n)
        for (int k = 0; k < 3; ++k) p.rgb[n][k] = static_cast<std::uint8_t>((n * 11 + k * 29) % 64);
    // The formula stays within 0..63. These two entries pin the extremes, so a fade meets both a
    // full component and one that is already 0.
    p.rgb[3][0] = 63;
    p.rgb[4][1] = 0;
    return p;
}

TEST_F(ScreenModelTest, FadeOutThenFadeInRestoresEveryEntry) {
    FakePlatform fake;
    const Palette original = varied_palette();
    write_palette(original);
    // Each shown step of the fade: entry 3's red (63) and entry 200's blue.
    std::vector<int> red_of_3, blue_of_200;
    // Runs at each present, so the vectors hold what was on show at every step and not just the
    // end state.
    fake_machine().on_present = [&] {
        red_of_3.push_back(plane.dac[3][0]);
        blue_of_200.push_back(plane.dac[200][2]);
    };
    fade_out(read_palette());
    for (int n = 0; n < 256; ++n)
        for (int k = 0; k < 3; ++k) ASSERT_EQ(plane.dac[n][k], 0) << n << "," << k;
    fade_in(original);
    for (int n = 0; n < 256; ++n)
        for (int k = 0; k < 3; ++k) ASSERT_EQ(plane.dac[n][k], original.rgb[n][k]) << n << "," << k;

    // 64 shown steps each way, one unit per step.
    ASSERT_EQ(fake_machine().presents, 128);
    // Blue of entry 200 is (200 * 11 + 2 * 29) % 64 = 18. It therefore reaches 0 at step 18 on the
    // way out and its full value at step 18 on the way in, then holds while red goes on to step
    // 63.
    const int blue = original.rgb[200][2];
    for (int s = 1; s <= 64; ++s) {
        EXPECT_EQ(red_of_3[s - 1], std::max(63 - s, 0));
        EXPECT_EQ(blue_of_200[s - 1], std::max(blue - s, 0));
        EXPECT_EQ(red_of_3[64 + s - 1], std::min(s, 63));
        EXPECT_EQ(blue_of_200[64 + s - 1], std::min(s, blue));
    }
}

// A fade of a screen that shows nothing but black has nothing to show: it
// ends in one frame with the palette faded all the same. One pixel of any
// other colour is enough for the whole fade.
TEST_F(ScreenModelTest, FadeOutTakesItsStepsOnlyWhenSomethingShows) {
    struct Case {
        const char* what;
        int x, y, colour;  // the one pixel drawn, colour -1 for none
        int presents;
    };
    // The visible pixel sits in the last corner, so a scan that stops early misses it. The third
    // case draws a non-zero index whose entry is black: what counts is the colour shown, not the
    // index.
    const Case cases[] = {
        {"all black", 0, 0, -1, 1},
        {"one visible pixel", 639, 479, 3, 64},
        {"a pixel of a black entry", 320, 240, 4, 1},
    };
    for (const Case& c : cases) {
        // A new fake for each case, so that the present count covers one fade only.
        FakePlatform fake;
        std::memset(plane.pixels, 0, sizeof plane.pixels);
        if (c.colour >= 0) plane.pixels[c.y][c.x] = static_cast<std::uint8_t>(c.colour);
        Palette palette = varied_palette();
        // Entry 0 of the varied palette is (0, 29, 58), which would make the empty plane visible;
        // it has to be black for the first case to hold.
        palette.rgb[0][0] = palette.rgb[0][1] = palette.rgb[0][2] = 0;
        palette.rgb[4][0] = palette.rgb[4][1] = palette.rgb[4][2] = 0;
        write_palette(palette);
        fade_out(palette);
        EXPECT_EQ(fake_machine().presents, c.presents) << c.what;
        for (int n = 0; n < 256; ++n)
            for (int k = 0; k < 3; ++k) ASSERT_EQ(plane.dac[n][k], 0) << c.what << ": " << n << "," << k;
    }
}

TEST_F(ScreenModelTest, PaletteEntriesAreKeptInRange) {
    set_palette_entry(5, 70, -3, 20);
    EXPECT_EQ(plane.dac[5][0], 63);
    EXPECT_EQ(plane.dac[5][1], 0);
    EXPECT_EQ(plane.dac[5][2], 20);
    // Components are clamped, but an entry number outside 0..255 is ignored. Comparing the whole
    // palette shows that no neighbouring entry was written instead.
    const Palette before = read_palette();
    set_palette_entry(256, 1, 1, 1);
    set_palette_entry(-1, 1, 1, 1);
    EXPECT_EQ(std::memcmp(before.rgb, plane.dac, sizeof plane.dac), 0);
}

// A grid cell: glyph pixels in the colour, the rest 0.
void expect_cell(int row, int column, unsigned char code, int colour) {
    // Rows and columns count from 1, so cell (3, 4) starts at pixel x = 24, y = 16. A failed
    // ASSERT here leaves only this helper; the calling test carries on.
    const std::uint8_t* font = rom_font(8);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            ASSERT_EQ(plane.pixels[(row - 1) * 8 + r][(column - 1) * 8 + c],
                      (font[code * 8 + r] & (0x80 >> c)) ? colour : 0)
                << "cell " << row << "," << column << " pixel " << r << "," << c;
}

TEST_F(ScreenModelTest, PrintPaintsWholeCellsAndBreaksTheLine) {
    fill_plane_with(5);
    print_at("A\xC8", 3, 4, 14);
    expect_cell(3, 4, 'A', 14);
    expect_cell(3, 5, 0xC8, 14);
    EXPECT_EQ(plane.pixels[16][40], 5);     // the cell after is untouched
    // The colour given to print_at stays in force, so B is still 14 although nothing sets it here.
    print_text("B", false);                 // the line break went to row 4
    expect_cell(4, 1, 'B', 14);
    set_text_colour(2);
    // Without a break the cursor stays on the row, so C lands right after B.
    print_text("C", false);
    expect_cell(4, 2, 'C', 2);
    EXPECT_EQ(text_colour(), 2);
}

TEST_F(ScreenModelTest, LongTextWrapsAndAFullRowBreaksOnce) {
    locate(10, 79);
    print_text("XYZ", false);
    expect_cell(10, 79, 'X', 15);
    expect_cell(10, 80, 'Y', 15);
    expect_cell(11, 1, 'Z', 15);

    locate(20, 1);
    // Filling column 80 and the requested break count as one line break together, so the next text
    // goes to row 21, not 22.
    print_text(std::string(80, 'x'), true);
    print_text("Q", false);
    expect_cell(21, 1, 'Q', 15);
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(plane.pixels[22 * 8 + 3][x], 0);
}

TEST_F(ScreenModelTest, ABreakAfterTheLastRowScrollsThePlane) {
    fill_plane_pattern();
    const Canvas before = snapshot();
    // Row 60 is the last, at y = 472..479. The break moves the plane up 8 pixels, which carries W
    // to y = 464..471 and leaves black below it.
    locate(60, 1);
    print_text("W", true);
    Canvas expected;
    for (int y = 0; y < kScreenHeight - 8; ++y)
        for (int x = 0; x < kScreenWidth; ++x) expected.at(x, y) = before.at(x, y + 8);
    const std::uint8_t* font = rom_font(8);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) expected.at(c, 464 + r) = (font['W' * 8 + r] & (0x80 >> c)) ? 15 : 0;
    EXPECT_TRUE(plane_matches(expected));
    print_text("V", false);                   // still on the last row
    expect_cell(60, 1, 'V', 15);
}

TEST_F(ScreenModelTest, LocateKeepsTheCursorOnTheGrid) {
    locate(0, 0);
    print_text("a", false);
    expect_cell(1, 1, 'a', 15);
    // Positions past either end are pulled to the nearest cell: 0 becomes 1, and 99, 99 becomes
    // row 60, column 80.
    locate(99, 99);
    print_text("b", false);
    expect_cell(60, 80, 'b', 15);
}

TEST_F(ScreenModelTest, TextGridStartsClearWithTheStandardColours) {
    // Plane, palette and viewport are all disturbed first, so each check below shows that
    // set_text_grid itself restored that state.
    fill_plane_with(4);
    std::memset(plane.dac, 0, sizeof plane.dac);
    set_viewport(10, 10, 20, 20);
    set_text_grid(80, 60);
    EXPECT_EQ(count_colour(0), kScreenWidth * kScreenHeight);
    EXPECT_EQ(plane.dac[14][0], 0x3F);   // yellow
    EXPECT_EQ(plane.dac[14][2], 0x15);
    EXPECT_EQ(plane.dac[1][2], 0x2A);    // blue
    plot(0, 0, 3);                       // the viewport is gone
    EXPECT_EQ(plane.pixels[0][0], 3);
}

TEST_F(ScreenModelTest, TextModeMessageIsReadableAfterAFade) {
    FakePlatform fake;
    fill_plane_with(9);
    // An all-zero palette is what a finished fade out leaves. Unless the message restored colour
    // 7, its glyphs would be drawn but invisible.
    std::memset(plane.dac, 0, sizeof plane.dac);
    print_text_mode("Hi", 2, 3);
    const std::uint8_t* font = rom_font(16);
    Canvas expected;
    // Cells are 8 by 16 here, so row 2, column 3 starts at (16, 16). The rest of the expected
    // canvas is black, which also proves the old fill is gone.
    for (int k = 0; k < 2; ++k)
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 8; ++c)
                if (font["Hi"[k] * 16 + r] & (0x80 >> c)) expected.at(16 + 8 * k + c, 16 + r) = 7;
    EXPECT_TRUE(plane_matches(expected));
    EXPECT_EQ(plane.dac[7][0], 0x2A);
    ASSERT_EQ(fake_machine().text_messages.size(), 1u);
    EXPECT_EQ(fake_machine().text_messages[0], "Hi");
}

TEST_F(ScreenModelTest, ClearChartAreaKeepsTheStatusBar) {
    fill_plane_with(1);
    clear_chart_area();
    // The boundary is exact: row 469 is the last one cleared and row 470 the first one kept.
    EXPECT_EQ(plane.pixels[469][10], 0);
    EXPECT_EQ(plane.pixels[470][10], 1);
    EXPECT_EQ(count_colour(0), 470 * kScreenWidth);
}

}  // namespace
