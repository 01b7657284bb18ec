// The GIF writer: file layout, the LZW codes and their widths, sub-blocks.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "export/export_fixture.h"
#include "export/save_screen.h"

namespace {

using export_test::bytes_of;
using export_test::little_endian;
using export_test::random_screen;

// A decoder written from the GIF rules alone: it reads each code at the width
// a decoder uses (one bit more once its next free code reaches the size, at
// most 12), and insists on the end code with nothing but zero bits after it:
// the rest of its byte, or no more than one code's width of padding.
struct StrictDecode {
    std::string error;                 // empty when the stream is sound
    std::vector<std::uint8_t> pixels;
    std::vector<GifCode> codes;        // as read, the end code last
};

StrictDecode strict_decode(const std::vector<std::uint8_t>& data, int root_bits) {
    StrictDecode out;
    const int clear = 1 << root_bits, end = clear + 1;
    std::vector<std::vector<std::uint8_t>> table;
    int bits = 0, previous = -1;
    auto reset = [&] {
        table.assign(static_cast<std::size_t>(clear + 2), {});
        for (int i = 0; i < clear; ++i) table[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i)};
        bits = root_bits + 1;
        previous = -1;
    };
    reset();
    std::size_t position = 0;  // in bits
    const std::size_t total = data.size() * 8;
    for (;;) {
        if (position + static_cast<std::size_t>(bits) > total) {
            out.error = "the data ends without an end code";
            return out;
        }
        int code = 0;
        for (int i = 0; i < bits; ++i, ++position)
            code |= ((data[position / 8] >> (position % 8)) & 1) << i;
        out.codes.push_back({code, bits});
        if (code == clear) {
            reset();
            continue;
        }
        if (code == end) break;
        std::vector<std::uint8_t> string;
        const int next = static_cast<int>(table.size());
        if (code < next && !(code >= clear && code <= end)) {
            string = table[static_cast<std::size_t>(code)];
        } else if (code == next && previous >= 0) {
            string = table[static_cast<std::size_t>(previous)];
            string.push_back(string.front());
        } else {
            out.error = "code " + std::to_string(code) + " is not in the table";
            return out;
        }
        if (previous >= 0 && next < 4096) {
            std::vector<std::uint8_t> added = table[static_cast<std::size_t>(previous)];
            added.push_back(string.front());
            table.push_back(added);
            if (static_cast<int>(table.size()) == (1 << bits) && bits < 12) ++bits;
        }
        out.pixels.insert(out.pixels.end(), string.begin(), string.end());
        previous = code;
    }
    for (; position < total; ++position)
        if ((data[position / 8] >> (position % 8)) & 1) {
            out.error = "bits set after the end code";
            return out;
        }
    const std::size_t trailing = total - position;
    if (trailing >= 8 && trailing > static_cast<std::size_t>(bits))
        out.error = "whole bytes after the end code";
    return out;
}

int root_bits_of(int colours) {
    return colours == 2 ? 2 : colours == 16 ? 4 : 8;
}

std::vector<std::uint8_t> random_pixels(std::size_t count, int colours, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> pixels(count);
    for (auto& p : pixels) p = static_cast<std::uint8_t>(random() % static_cast<unsigned>(colours));
    return pixels;
}

// Every code is written at the width the decoder reads it with, and the
// pixels come back, for runs that end just before, at and after a size change.
TEST(GifCoder, EveryStreamDecodesStrictlyAtTheWidthsWritten) {
    struct Case {
        std::vector<std::uint8_t> pixels;
        int colours;
    };
    std::vector<Case> cases;
    for (std::size_t n : {1u, 2u, 3u, 104u, 105u, 106u, 119u, 120u, 121u, 135u, 136u, 300u, 5000u})
        cases.push_back({std::vector<std::uint8_t>(n, 9), 16});
    cases.push_back({{0, 1, 2}, 16});  // ends one bit into a byte
    cases.push_back({random_pixels(30000, 16, 1), 16});
    cases.push_back({random_pixels(20000, 2, 2), 2});
    cases.push_back({random_pixels(20000, 256, 3), 256});
    cases.push_back({std::vector<std::uint8_t>(307200, 0), 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels.size() << " pixels, " << c.colours << " colours");
        const StrictDecode d = strict_decode(gif_lzw_bytes(c.pixels, c.colours), root_bits_of(c.colours));
        ASSERT_EQ(d.error, "");
        EXPECT_EQ(d.pixels, c.pixels);
        // The codes the coder says it wrote are the ones read, width for width.
        std::vector<GifCode> written = gif_lzw_codes(c.pixels, c.colours);
        const int end = (1 << root_bits_of(c.colours)) + 1;
        while (!written.empty() && written.back().code != end) written.pop_back();
        ASSERT_EQ(written.size(), d.codes.size());
        for (std::size_t i = 0; i < written.size(); ++i) {
            ASSERT_EQ(written[i].code, d.codes[i].code) << i;
            ASSERT_EQ(written[i].bits, d.codes[i].bits) << "code " << i << " of " << written.size();
        }
    }
}

// The stream ends where the code 0 after the end code pushes the last bits
// out; a byte more only when the end code would otherwise be cut short. So
// the stream is as long as its codes' bits rounded up to whole bytes, plus
// at most one code's width.
TEST(GifCoder, FortyRandomPicturesEndWithNoExtraByte) {
    std::mt19937 sizes(40);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const std::size_t n = 2000 + sizes() % 30000;
        const std::vector<std::uint8_t> pixels = random_pixels(n, 16, 100 + seed);
        const std::vector<std::uint8_t> bytes = gif_lzw_bytes(pixels, 16);
        const StrictDecode d = strict_decode(bytes, 4);
        EXPECT_EQ(d.error, "") << "seed " << seed;
        EXPECT_EQ(d.pixels, pixels) << "seed " << seed;
        std::size_t code_bits = 0;
        for (const GifCode& c : d.codes) code_bits += static_cast<std::size_t>(c.bits);
        const std::size_t end_width = static_cast<std::size_t>(d.codes.back().bits);
        const std::size_t rest = code_bits % 8;
        // Bytes the end code and a code 0 after it fill, the last partial
        // byte written only when the end code reaches into it.
        const std::size_t expected = rest == 0 ? code_bits / 8
                                     : rest + end_width >= 8 ? (code_bits + end_width) / 8
                                                             : code_bits / 8 + 1;
        EXPECT_EQ(bytes.size(), expected) << "seed " << seed << ", " << rest << " bits pending";
    }
}

TEST(GifCoder, ASingleColourGivesThatColourThenRunsOfGrowingLength) {
    // 120 pixels are runs of 1 to 15: the stream ends as the codes reach 32,
    // so the end code goes out at 6 bits.
    const std::vector<GifCode> codes = gif_lzw_codes(std::vector<std::uint8_t>(120, 7), 16);
    ASSERT_GE(codes.size(), 17u);
    EXPECT_EQ(codes[0].code, 16);
    EXPECT_EQ(codes[0].bits, 5);
    EXPECT_EQ(codes[1].code, 7);
    for (int k = 2; k <= 15; ++k) EXPECT_EQ(codes[static_cast<std::size_t>(k)].code, 16 + k) << k;
    EXPECT_EQ(codes[16].code, 17);
    EXPECT_EQ(codes[16].bits, 6);
}

TEST(GifCoder, TheTableIsClearedAfter4078AdditionsAndCodingReturnsToFiveBits) {
    const std::vector<GifCode> codes = gif_lzw_codes(random_pixels(40000, 16, 4), 16);
    std::size_t second_clear = 0;
    for (std::size_t i = 1; i < codes.size() && second_clear == 0; ++i)
        if (codes[i].code == 16) second_clear = i;
    // The first clear, then one code before each of the 4078 additions and
    // the one whose addition would need a 13th bit.
    ASSERT_EQ(second_clear, 1u + 4078u + 1u);
    EXPECT_EQ(codes[second_clear].bits, 12);
    EXPECT_EQ(codes[second_clear - 1].bits, 12);
    EXPECT_EQ(codes[second_clear + 1].bits, 5);
    // Back at the first setting, code 18 is the first one free again: the
    // width grows after 14 more additions, as after the first clear.
    EXPECT_EQ(codes[second_clear + 15].bits, 5);
    EXPECT_EQ(codes[second_clear + 16].bits, 6);
    EXPECT_EQ(codes[15].bits, 5);
    EXPECT_EQ(codes[16].bits, 6);
}

TEST(GifFile, LayoutColourTableAndTrailer) {
    TempDir dir;
    random_screen(5);
    const int components[4] = {63, 42, 21, 0};
    for (int n = 0; n < 4; ++n) set_palette_entry(n, components[n], components[(n + 1) % 4], components[(n + 2) % 4]);
    ASSERT_EQ(save_screen_gif("S.GIF", 640, 480, 0, 0, 639, 479, 16, 2), 0);
    const std::vector<std::uint8_t> b = bytes_of("S.GIF");
    ASSERT_GT(b.size(), 100u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 6), "GIF87a");
    EXPECT_EQ(little_endian(b, 6, 2), 640);
    EXPECT_EQ(little_endian(b, 8, 2), 480);
    EXPECT_EQ(b[10], 0xD3);
    EXPECT_EQ(b[11], 0);
    EXPECT_EQ(b[12], 0);
    const int eight_bit[4] = {255, 170, 85, 0};
    for (int n = 0; n < 4; ++n)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(b[13 + 3 * static_cast<std::size_t>(n) + static_cast<std::size_t>(c)],
                      eight_bit[(n + c) % 4]) << n << "," << c;
    EXPECT_EQ(b[61], ',');
    const long descriptor[4] = {0, 0, 640, 480};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(little_endian(b, 62 + 2 * static_cast<std::size_t>(i), 2), descriptor[i]);
    EXPECT_EQ(b[70], 3);
    EXPECT_EQ(b[71], 4);
    // Sub-blocks of 255 but the last, the terminator, ";" and eight bytes 26.
    std::vector<std::uint8_t> data;
    std::size_t at = 72;
    while (b.at(at) != 0) {
        const std::size_t length = b[at];
        const bool last = b.at(at + length + 1) == 0;
        if (!last) {
            ASSERT_EQ(length, 255u) << "sub-block at " << at;
        }
        data.insert(data.end(), b.begin() + static_cast<long>(at) + 1, b.begin() + static_cast<long>(at + length) + 1);
        at += length + 1;
    }
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + static_cast<long>(at), b.end()),
              (std::vector<std::uint8_t>{0, ';', 26, 26, 26, 26, 26, 26, 26, 26}));
    const StrictDecode d = strict_decode(data, 4);
    ASSERT_EQ(d.error, "");
    ASSERT_EQ(d.pixels.size(), 640u * 480u);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(d.pixels[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)], plane.pixels[y][x]) << x << "," << y;
}

TEST(GifFile, AStreamOfWholeSubBlocksEndsWithTheTerminatorAlone) {
    TempDir dir;
    random_screen(6);
    // A rectangle whose data fills k >= 2 sub-blocks exactly.
    int found_width = 0, found_height = 0;
    std::size_t data_size = 0;
    for (int h = 1; h <= 4 && found_width == 0; ++h) {
        for (int w = 200; w <= 640 && found_width == 0; ++w) {
            std::vector<std::uint8_t> pixels;
            for (int y = 0; y < h; ++y) pixels.insert(pixels.end(), plane.pixels[y], plane.pixels[y] + w);
            const std::size_t size = gif_lzw_bytes(pixels, 16).size();
            if (size % 255 == 0 && size >= 510) {
                found_width = w;
                found_height = h;
                data_size = size;
            }
        }
    }
    ASSERT_GT(found_width, 0);
    ASSERT_EQ(save_screen_gif("K.GIF", found_width, found_height, 0, 0, found_width - 1,
                              found_height - 1, 16, 2), 0);
    const std::vector<std::uint8_t> b = bytes_of("K.GIF");
    const std::size_t k = data_size / 255;
    ASSERT_EQ(b.size(), 72 + k * 256 + 10);
    for (std::size_t i = 0; i < k; ++i) EXPECT_EQ(b[72 + 256 * i], 255) << i;
    EXPECT_EQ(b[72 + 256 * k], 0);
    EXPECT_EQ(b[72 + 256 * k + 1], ';');
}

TEST(GifFile, ProgressBarRunsAtTheTopLeftAndIsNotLeftBehind) {
    TempDir dir;
    random_screen(7);
    const Plane before = plane;
    {
        export_test::WatchBar watch(10, 10);
        ASSERT_EQ(save_screen_gif("BAR.GIF", 640, 480, 0, 0, 639, 479, 16, 2), 0);
        const auto& views = watch.views();
        // Reported as rows 31 to 479 begin, shown only when it grew.
        std::vector<float> fractions;
        for (int y = 31; y <= 479; ++y) fractions.push_back(static_cast<float>(y) / 479.0f);
        const auto pictures = export_test::bar_pictures(fractions);
        ASSERT_EQ(views.size(), pictures.size());
        int last = 0;
        for (std::size_t i = 0; i < views.size(); ++i) {
            EXPECT_TRUE(views[i].outlined);
            EXPECT_GT(views[i].yellow, last);
            last = views[i].yellow;
            EXPECT_EQ(views[i].pixels, pictures[i]) << "picture " << i;
        }
        EXPECT_GE(views.back().yellow, 206);
    }
    EXPECT_TRUE(same_screen(before, plane));
}

TEST(GifFile, BadParametersWriteNothing) {
    TempDir dir;
    random_screen(8);
    struct Case {
        int x1, y1, x2, y2, colours;
    };
    const Case cases[] = {{0, 0, 639, 479, 4}, {0, 0, 640, 479, 16}, {10, 0, 9, 479, 16},
                          {-1, 0, 10, 10, 16}, {0, 0, 10, 480, 2}};
    for (const Case& c : cases)
        EXPECT_NE(save_screen_gif("BAD.GIF", 640, 480, c.x1, c.y1, c.x2, c.y2, c.colours, 2), 0);
    EXPECT_TRUE(dir.names().empty());
}

}  // namespace
