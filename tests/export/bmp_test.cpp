// The 4-bit bitmap: its fixed header, palette, bottom-up rows and name rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "export/export_fixture.h"
#include "export/save_screen.h"
#include "platform/files.h"

namespace {

using export_test::bytes_of;
using export_test::little_endian;
using export_test::random_screen;

// Screens with random contents are saved into a temporary directory, read back as bytes and
// compared with the global plane they came from, covering header, palette, pixel rows and file
// names. The progress bar is drawn on that same plane during saving, so one test checks both the
// file and the screen afterwards. The last test calls the encoder bmp_bytes directly, without a
// file. Pixels begin at 118: a 14-byte file header, a 40-byte information header and 16 palette
// entries of 4 bytes.
constexpr std::size_t kPixelsAt = 118;

TEST(Bitmap, HeaderFieldsAndSizeAreFixed) {
    TempDir dir;
    random_screen(1);
    ASSERT_EQ(save_screen_bmp("SCREEN.BMP"), 0);
    const std::vector<std::uint8_t> b = bytes_of("SCREEN.BMP");
    // 118 bytes before the pixels plus 480 rows of 320 bytes, two pixels to a byte. Stopping on a
    // wrong size keeps the indexing below within the vector.
    ASSERT_EQ(b.size(), 153718u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    struct Field {
        std::size_t at;
        int size;
        long value;
    };
    // Each entry is offset, width in bytes and value. The positive height at 22 is what tells a
    // reader that rows run bottom-up. 153600 is the pixel data alone, 480 * 320, and 15748 is the
    // resolution in pixels per metre.
    const Field fields[] = {{2, 4, 153718}, {6, 4, 0},  {10, 4, 118},   {14, 4, 40},
                            {18, 4, 640},   {22, 4, 480}, {26, 2, 1},   {28, 2, 4},
                            {30, 4, 0},     {34, 4, 153600}, {38, 4, 15748}, {42, 4, 15748},
                            {46, 4, 0},     {50, 4, 0}};
    for (const Field& f : fields) EXPECT_EQ(little_endian(b, f.at, f.size), f.value) << f.at;
}

TEST(Bitmap, PaletteComponentsAreTimesFourInBlueGreenRedOrder) {
    TempDir dir;
    random_screen(2);
    // Components are given as red, green, blue in the range 0 to 63. Only four colours are set;
    // the other twelve keep what random_screen left and are checked as well.
    const int components[4][3] = {{63, 42, 21}, {0, 63, 1}, {21, 0, 42}, {5, 6, 7}};
    for (int n = 0; n < 4; ++n)
        set_palette_entry(n, components[n][0], components[n][1], components[n][2]);
    ASSERT_EQ(save_screen_bmp("P.BMP"), 0);
    const std::vector<std::uint8_t> b = bytes_of("P.BMP");
    ASSERT_EQ(b.size(), 153718u);
    for (int n = 0; n < 16; ++n) {
        const std::size_t at = 54 + 4 * static_cast<std::size_t>(n);
        // The index 2 - c turns red, green, blue into the file's blue, green, red.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(b[at + static_cast<std::size_t>(2 - c)], plane.dac[n][c] * 4) << n << "," << c;
        EXPECT_EQ(b[at + 3], 0) << n;
    }
    // Worked out by hand, 21 * 4 and 63 * 4, so that the check does not rest on plane.dac alone.
    // The largest component gives 252 and still fits a byte.
    EXPECT_EQ(b[54 + 0], 84);   // blue 21 of colour 0
    EXPECT_EQ(b[54 + 2], 252);  // red 63 of colour 0
}

TEST(Bitmap, RowsAreStoredBottomUpWithTheLeftPixelInTheHighNibble) {
    TempDir dir;
    random_screen(3);
    // Yellow is 14 and blue is 1, which makes the byte 0xE1 with the left pixel in the upper half.
    plane.pixels[0][0] = kYellow;
    plane.pixels[0][1] = kBlue;
    ASSERT_EQ(save_screen_bmp("ROWS.BMP"), 0);
    const std::vector<std::uint8_t> b = bytes_of("ROWS.BMP");
    ASSERT_EQ(b.size(), 153718u);
    // Screen row 0 is the last row stored.
    EXPECT_EQ(b[kPixelsAt + 479 * 320], 0xE1);
    for (int r = 0; r < 480; ++r) {
        const int y = 479 - r;
        for (int i = 0; i < 320; ++i) {
            const int expected = plane.pixels[y][2 * i] * 16 + plane.pixels[y][2 * i + 1];
            ASSERT_EQ(b[kPixelsAt + static_cast<std::size_t>(r) * 320 + static_cast<std::size_t>(i)],
                      expected)
                << "file row " << r << " byte " << i;
        }
    }
}

TEST(Bitmap, ProgressBarRunsAtTheBottomLeftAndIsNeitherInTheFileNorLeftBehind) {
    TempDir dir;
    random_screen(4);
    const Plane before = plane;
    {
        // The inner block ends the watch before the screen is compared with its copy.
        export_test::WatchBar watch(10, 440);
        ASSERT_EQ(save_screen_bmp("BAR.BMP"), 0);
        const auto& views = watch.views();
        // Reported after each row above 440, shown only when it grew.
        std::vector<float> fractions;
        // Rows are written from 479 upwards, so the first report comes after row 439 with 40 / 479
        // done and the last after row 0 with exactly 1. By then rows 440 and below, where the bar
        // is drawn, have already been stored.
        for (int y = 439; y >= 0; --y) fractions.push_back(static_cast<float>(479 - y) / 479.0f);
        const auto pictures = export_test::bar_pictures(fractions);
        ASSERT_EQ(views.size(), pictures.size());
        int last = 0;
        for (std::size_t i = 0; i < views.size(); ++i) {
            EXPECT_TRUE(views[i].outlined);
            // Strictly greater: a report that does not lengthen the bar must not produce another
            // picture.
            EXPECT_GT(views[i].yellow, last);
            last = views[i].yellow;
            EXPECT_EQ(views[i].pixels, pictures[i]) << "picture " << i;
        }
        EXPECT_GT(views.front().yellow, 0);
        EXPECT_GE(views.back().yellow, 206);
    }
    EXPECT_TRUE(same_screen(before, plane));
    const std::vector<std::uint8_t> b = bytes_of("BAR.BMP");
    ASSERT_EQ(b.size(), 153718u);
    // The area under the bar, bytes 5 to 110 being pixels 10 to 221, must hold the original
    // screen.
    for (int y = 440; y <= 461; ++y)
        for (int i = 5; i < 111; ++i)
            ASSERT_EQ(b[kPixelsAt + static_cast<std::size_t>(479 - y) * 320 + static_cast<std::size_t>(i)],
                      before.pixels[y][2 * i] * 16 + before.pixels[y][2 * i + 1])
                << y << "," << i;
}

TEST(Bitmap, ANameWithoutAPointGetsTheExtension) {
    TempDir dir;
    random_screen(5);
    struct Case {
        const char* typed;
        const char* written;
    };
    // Surrounding spaces are dropped, and a name that already has a point is kept as typed,
    // whatever follows the point.
    const Case cases[] = {{"CHART", "CHART.BMP"}, {"  MAP  ", "MAP.BMP"}, {"A.B", "A.B"},
                          {"X.BMP", "X.BMP"}};
    for (const Case& c : cases) {
        ASSERT_EQ(save_screen_bmp(c.typed), 0) << c.typed;
        EXPECT_EQ(file_contents(c.written).size(), 153718u) << c.typed;
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.B", "CHART.BMP", "MAP.BMP", "X.BMP"}));
    // A name of spaces only has nothing left after trimming: the save reports failure and the
    // count below shows that no file was made.
    EXPECT_NE(save_screen_bmp("   "), 0);
    EXPECT_EQ(dir.names().size(), 4u);
}

TEST(Bitmap, TheEncoderOfAnySizeMakesTheScreenWritersFileAndPadsNarrowRows) {
    TempDir dir;
    random_screen(6);
    ASSERT_EQ(save_screen_bmp("S.BMP"), 0);
    EXPECT_EQ(bmp_bytes(kScreenWidth, kScreenHeight, &plane.pixels[0][0], plane.dac), bytes_of("S.BMP"));

    // Three pixels a row: two bytes of pixels, two of zero padding; only the
    // colour numbers' low four bits are kept.
    const std::uint8_t pixels[2][3] = {{1, 2, 0x33}, {4, 5, 6}};
    const std::vector<std::uint8_t> b = bmp_bytes(3, 2, &pixels[0][0], plane.dac);
    // Rows are padded to a multiple of 4 bytes, so each of the two rows takes 4 and the whole file
    // is 118 + 8 = 126.
    ASSERT_EQ(b.size(), 118u + 2 * 4);
    EXPECT_EQ(little_endian(b, 2, 4), 126);
    EXPECT_EQ(little_endian(b, 18, 4), 3);
    EXPECT_EQ(little_endian(b, 22, 4), 2);
    EXPECT_EQ(little_endian(b, 34, 4), 8);
    // The lower row comes first: 4, 5, 6 pack to 45 60. In the upper row 0x33 is cut to 3, giving
    // 12 30.
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + kPixelsAt, b.end()),
              (std::vector<std::uint8_t>{0x45, 0x60, 0, 0, 0x12, 0x30, 0, 0}));

    // Zero, negative and oversized sides give an empty result. The refusal must come before any
    // pixel is read, because the array passed holds only six.
    for (const int side : {0, -1, kBmpMaxSide + 1}) {
        EXPECT_TRUE(bmp_bytes(side, 1, &pixels[0][0], plane.dac).empty()) << side;
        EXPECT_TRUE(bmp_bytes(1, side, &pixels[0][0], plane.dac).empty()) << side;
    }
}

}  // namespace
