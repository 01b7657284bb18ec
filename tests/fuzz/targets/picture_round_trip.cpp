// A picture made from the input (its size and place, the GIF's colours and
// table, the palette and the colour numbers), written as BMP, GIF and PNG,
// then read back by decoders of their own (libpng for PNG): every pixel must
// come back as the colour number or colour it had.
//
// Most inputs make a small picture: the bitmap and PNG encoders take it as
// it is, the GIF writer takes it as a window of the screen. An input whose
// first byte is 255 and whose bytes add up to a multiple of 64 makes the
// whole screen instead, written by the three screen writers. At 640x480 a
// run costs a hundred small ones; the sum keeps such runs rare, since
// nearly every change to such an input makes a small picture again.
#include <png.h>

#include <array>
#include <cstring>

#include "export/save_screen.h"
#include "fuzz_support.h"
#include "screen/screen.h"

namespace {

constexpr std::size_t kHeadBytes = 12 + 48;
constexpr int kMaxSmallWidth = 128, kMaxSmallHeight = 64;

std::vector<std::uint8_t> read_file(const std::string& name) {
    std::vector<std::uint8_t> bytes;
    std::FILE* fp = std::fopen(name.c_str(), "rb");
    if (!fp) return bytes;
    std::uint8_t buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, fp)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(fp);
    return bytes;
}

// What the input asks for.
struct Case {
    bool whole_screen = false;
    int width = 0, height = 0, x = 0, y = 0;  // the picture, and its place on the screen
    int colours = 16;                         // the GIF's: 2, 16 or 256
    bool gif_table = true;
    int gif_screen_width = 0, gif_screen_height = 0;
    int png_scale = 1;                        // the whole screen's PNG only
    std::vector<std::uint8_t> pixels;         // row by row from the top
};

using Rgb = std::array<std::uint8_t, 3>;

Rgb rgb_of(int colour) {
    return {dac_to_8bit(plane.dac[colour][0]), dac_to_8bit(plane.dac[colour][1]),
            dac_to_8bit(plane.dac[colour][2])};
}

unsigned little_endian(const std::vector<std::uint8_t>& b, std::size_t at, int size) {
    unsigned value = 0;
    for (int k = size - 1; k >= 0; --k) value = value << 8 | b[at + static_cast<std::size_t>(k)];
    return value;
}

// 4 bits a pixel, rows bottom-up and padded to four bytes, the palette as
// blue, green, red, 0 with the DAC's components times four.
bool bmp_matches(const std::vector<std::uint8_t>& b, const Case& c) {
    if (b.size() < 118 || b[0] != 'B' || b[1] != 'M' || little_endian(b, 2, 4) != b.size() ||
        little_endian(b, 10, 4) != 118 || little_endian(b, 14, 4) != 40 ||
        little_endian(b, 18, 4) != static_cast<unsigned>(c.width) ||
        little_endian(b, 22, 4) != static_cast<unsigned>(c.height) || little_endian(b, 26, 2) != 1 ||
        little_endian(b, 28, 2) != 4 || little_endian(b, 30, 4) != 0)
        return false;
    const std::size_t row_bytes = ((static_cast<std::size_t>(c.width) + 1) / 2 + 3) & ~std::size_t{3};
    if (b.size() != 118 + row_bytes * static_cast<std::size_t>(c.height) ||
        little_endian(b, 34, 4) != row_bytes * static_cast<std::size_t>(c.height))
        return false;
    for (int n = 0; n < 16; ++n) {
        const std::uint8_t* entry = &b[54 + 4 * static_cast<std::size_t>(n)];
        if (entry[2] != plane.dac[n][0] * 4 || entry[1] != plane.dac[n][1] * 4 ||
            entry[0] != plane.dac[n][2] * 4 || entry[3] != 0)
            return false;
    }
    for (int y = 0; y < c.height; ++y) {
        const std::uint8_t* row = &b[118 + static_cast<std::size_t>(c.height - 1 - y) * row_bytes];
        const std::uint8_t* pixels = &c.pixels[static_cast<std::size_t>(y) * c.width];
        for (int x = 0; x < c.width; ++x) {
            const int index = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15;
            if (index != (pixels[x] & 15)) return false;
        }
    }
    return true;
}

// GIF87a with an optional global table and one image: the LZW codes undone.
// It holds the screen, whose colour numbers are the picture's low four bits.
bool gif_matches(const std::vector<std::uint8_t>& b, const Case& c) {
    if (b.size() < 13 || std::memcmp(b.data(), "GIF87a", 6) != 0) return false;
    if (static_cast<int>(little_endian(b, 6, 2)) != c.gif_screen_width ||
        static_cast<int>(little_endian(b, 8, 2)) != c.gif_screen_height)
        return false;
    const bool has_table = (b[10] & 0x80) != 0;
    if (has_table != c.gif_table || std::size_t{1} << ((b[10] & 7) + 1) != static_cast<std::size_t>(c.colours))
        return false;
    const std::size_t table_size = has_table ? std::size_t{3} << ((b[10] & 7) + 1) : 0;
    std::size_t at = 13 + table_size;
    if (b.size() < at + 11 || b[at] != ',' || little_endian(b, at + 1, 4) != 0) return false;
    const int width = static_cast<int>(little_endian(b, at + 5, 2));
    const int height = static_cast<int>(little_endian(b, at + 7, 2));
    if (width != c.width || height != c.height || (b[at + 9] & 0x80)) return false;
    const int min_bits = b[at + 10];
    at += 11;
    std::vector<std::uint8_t> data;
    while (at < b.size() && b[at] != 0) {
        const std::size_t n = b[at];
        if (at + 1 + n > b.size()) return false;
        data.insert(data.end(), b.begin() + static_cast<long>(at) + 1, b.begin() + static_cast<long>(at + 1 + n));
        at += 1 + n;
    }
    if (at + 1 >= b.size() || b[at + 1] != ';' || min_bits < 2 || min_bits > 8) return false;

    // The string table as (prefix code, first pixel, last pixel, length).
    const int clear = 1 << min_bits, end = clear + 1;
    static int prefix[4096], length[4096];
    static std::uint8_t first[4096], last[4096];
    for (int k = 0; k < clear; ++k) {
        prefix[k] = -1;
        first[k] = last[k] = static_cast<std::uint8_t>(k);
        length[k] = 1;
    }
    int next = end + 1, bits = min_bits + 1, previous = -1;
    std::size_t bit = 0;
    const std::size_t expected = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> out;
    out.reserve(expected);
    for (;;) {
        if (bit + static_cast<std::size_t>(bits) > data.size() * 8) return false;
        int code = 0;
        for (int k = 0; k < bits; ++k, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1) << k;
        if (code == clear) {
            next = end + 1;
            bits = min_bits + 1;
            previous = -1;
            continue;
        }
        if (code == end) break;
        if (code > next || (code == next && previous < 0)) return false;
        if (previous >= 0 && next < 4096) {
            // Known before `code` is spelt out: a code not yet in the table
            // is the previous string with its own first pixel added.
            prefix[next] = previous;
            first[next] = first[previous];
            last[next] = first[code == next ? previous : code];
            length[next] = length[previous] + 1;
            ++next;
            if (next == 1 << bits && bits < 12) ++bits;
        }
        const std::size_t start = out.size();
        if (start + static_cast<std::size_t>(length[code]) > expected) return false;
        out.resize(start + static_cast<std::size_t>(length[code]));
        for (int k = code, n = length[code] - 1; k >= 0; k = prefix[k], --n) out[start + static_cast<std::size_t>(n)] = last[k];
        previous = code;
    }
    if (out.size() != expected) return false;
    const int mask = c.colours - 1;
    for (std::size_t i = 0; i < expected; ++i)
        if (out[i] != (c.pixels[i] & 15 & mask)) return false;
    // Every colour a pixel can have is in the table as its 8-bit colour.
    for (int n = 0; has_table && n < std::min(c.colours, 256); ++n) {
        const std::uint8_t* entry = &b[13 + 3 * static_cast<std::size_t>(n)];
        if (Rgb{entry[0], entry[1], entry[2]} != rgb_of(n)) return false;
    }
    return true;
}

bool png_matches(const std::vector<std::uint8_t>& b, const Case& c, int scale) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, b.data(), b.size())) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    const int width = c.width * scale, height = c.height * scale;
    const bool sized = image.width == static_cast<png_uint_32>(width) &&
                       image.height == static_cast<png_uint_32>(height);
    png_image_free(&image);
    if (!read || !sized) return false;
    Rgb colour[256];
    for (int n = 0; n < 256; ++n) colour[n] = rgb_of(n);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = &rgb[static_cast<std::size_t>(y) * width * 3];
        const std::uint8_t* pixels = &c.pixels[static_cast<std::size_t>(y / scale) * c.width];
        for (int x = 0; x < width; ++x, p += 3)
            if (Rgb{p[0], p[1], p[2]} != colour[pixels[x / scale]]) return false;
    }
    return true;
}

// 12 bytes of shape, 48 of palette for the sixteen colours, then colour
// numbers, repeated to fill the picture.
Case read_case(const std::uint8_t* data, std::size_t size) {
    Case c;
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum += data[i];
    c.whole_screen = data[0] == 255 && sum % 64 == 0;
    if (c.whole_screen) {
        c.width = kScreenWidth;
        c.height = kScreenHeight;
        c.png_scale = 1 + (data[1] & 1);
    } else {
        c.width = 1 + data[1] % kMaxSmallWidth;
        c.height = 1 + data[2] % kMaxSmallHeight;
        c.x = (data[3] | data[4] << 8) % (kScreenWidth - c.width + 1);
        c.y = (data[5] | data[6] << 8) % (kScreenHeight - c.height + 1);
    }
    static const int kColours[4] = {2, 16, 256, 16};
    c.colours = kColours[data[7] & 3];
    c.gif_table = (data[7] & 4) == 0;
    // The screen holds colour numbers 0 to 15; the encoders on their own
    // take any byte now and then: the bitmap keeps its low four bits, the
    // PNG takes the 256-colour palette.
    const int pixel_mask = data[7] & 8 && !c.whole_screen ? 255 : 15;
    c.gif_screen_width = 1 + (data[8] | data[9] << 8) % 65535;
    c.gif_screen_height = 1 + (data[10] | data[11] << 8) % 65535;
    for (int colour = 0; colour < 16; ++colour)
        for (int k = 0; k < 3; ++k) plane.dac[colour][k] = data[12 + 3 * colour + k] & 63;
    const std::uint8_t* numbers = data + kHeadBytes;
    const std::size_t count = size - kHeadBytes;
    c.pixels.resize(static_cast<std::size_t>(c.width) * c.height);
    for (std::size_t i = 0; i < c.pixels.size(); ++i)
        c.pixels[i] = static_cast<std::uint8_t>(numbers[i % count] & pixel_mask);
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size <= kHeadBytes) return 0;
    fuzz::enter_workdir();
    fuzz::start("");
    set_standard_palette();
    std::memset(plane.pixels, 0, sizeof plane.pixels);
    const Case c = read_case(data, size);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            plane.pixels[c.y + y][c.x + x] = c.pixels[static_cast<std::size_t>(y) * c.width + x] & 15;
    const Plane screen = plane;

    std::vector<std::uint8_t> bmp, png;
    fuzz::run([&] {
        fuzz::check(save_screen_gif("R.GIF", c.gif_screen_width, c.gif_screen_height, c.x, c.y,
                                    c.x + c.width - 1, c.y + c.height - 1, c.colours,
                                    c.gif_table ? 2 : 0) == 0,
                    "the GIF is written");
        if (c.whole_screen) {
            fuzz::check(save_screen_bmp("R.BMP") == 0, "the bitmap is written");
            fuzz::check(save_screen_png("R.PNG", c.png_scale) == 0, "the PNG is written");
        }
    });
    fuzz::check(std::memcmp(&screen, &plane, sizeof plane) == 0, "the writers leave the screen as it was");
    if (c.whole_screen) {
        bmp = read_file("R.BMP");
        png = read_file("R.PNG");
    } else {
        bmp = bmp_bytes(c.width, c.height, c.pixels.data(), plane.dac);
        std::string error;
        fuzz::check(png_bytes(c.width, c.height, c.pixels.data(), plane.dac, png, error), "the PNG is made");
    }
    fuzz::check(bmp_matches(bmp, c), "the bitmap holds the picture");
    fuzz::check(gif_matches(read_file("R.GIF"), c), "the GIF holds the picture");
    fuzz::check(png_matches(png, c, c.whole_screen ? c.png_scale : 1), "the PNG holds the picture");
    return 0;
}
