// A screen made from the input (colour numbers and palette), written as BMP,
// GIF and PNG, then read back by decoders of their own (libpng for PNG):
// every pixel must come back as the colour it was on the screen.
#include <png.h>

#include <array>
#include <cstring>

#include "export/save_screen.h"
#include "fuzz_support.h"
#include "screen/screen.h"

namespace {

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

using Rgb = std::array<std::uint8_t, 3>;

Rgb screen_rgb(int x, int y) {
    const std::uint8_t p = plane.pixels[y][x];
    return {dac_to_8bit(plane.dac[p][0]), dac_to_8bit(plane.dac[p][1]), dac_to_8bit(plane.dac[p][2])};
}

// 4 bits a pixel, rows bottom-up, the palette as blue, green, red, 0.
bool bmp_matches(const std::vector<std::uint8_t>& b) {
    if (b.size() != 118 + 153600 || b[0] != 'B' || b[1] != 'M') return false;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::uint8_t byte = b[118 + static_cast<std::size_t>(kScreenHeight - 1 - y) * 320 + x / 2];
            const int index = x % 2 == 0 ? byte >> 4 : byte & 15;
            // The bitmap's palette is the DAC shifted left by two bits.
            const std::uint8_t* entry = &b[54 + 4 * index];
            const std::uint8_t* dac = plane.dac[plane.pixels[y][x]];
            if (index != plane.pixels[y][x] || entry[2] != dac[0] * 4 || entry[1] != dac[1] * 4 ||
                entry[0] != dac[2] * 4)
                return false;
        }
    }
    return true;
}

// GIF87a with a global table and one image: the LZW codes undone.
bool gif_matches(const std::vector<std::uint8_t>& b) {
    if (b.size() < 13 || std::memcmp(b.data(), "GIF87a", 6) != 0 || !(b[10] & 0x80)) return false;
    const std::size_t table_size = std::size_t{3} << ((b[10] & 7) + 1);
    std::size_t at = 13 + table_size;
    if (b.size() < at + 11 || b[at] != ',') return false;
    const int width = b[at + 5] | b[at + 6] << 8, height = b[at + 7] | b[at + 8] << 8;
    if (width != kScreenWidth || height != kScreenHeight || (b[at + 9] & 0x80)) return false;
    const int min_bits = b[at + 10];
    at += 11;
    std::vector<std::uint8_t> data;
    while (at < b.size() && b[at] != 0) {
        const std::size_t n = b[at];
        if (at + 1 + n > b.size()) return false;
        data.insert(data.end(), b.begin() + static_cast<long>(at) + 1, b.begin() + static_cast<long>(at + 1 + n));
        at += 1 + n;
    }
    if (min_bits < 2 || min_bits > 8) return false;
    const int clear = 1 << min_bits, end = clear + 1;
    std::vector<std::vector<std::uint8_t>> dict;
    auto reset = [&] {
        dict.assign(static_cast<std::size_t>(end + 1), {});
        for (int k = 0; k < clear; ++k) dict[static_cast<std::size_t>(k)] = {static_cast<std::uint8_t>(k)};
    };
    reset();
    int bits = min_bits + 1;
    std::size_t bit = 0;
    std::vector<std::uint8_t> out, previous;
    for (;;) {
        if (bit + static_cast<std::size_t>(bits) > data.size() * 8) return false;
        int code = 0;
        for (int k = 0; k < bits; ++k, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1) << k;
        if (code == clear) {
            reset();
            bits = min_bits + 1;
            previous.clear();
            continue;
        }
        if (code == end) break;
        std::vector<std::uint8_t> entry;
        if (code < static_cast<int>(dict.size())) {
            entry = dict[static_cast<std::size_t>(code)];
            if (entry.empty()) return false;
        } else if (code == static_cast<int>(dict.size()) && !previous.empty()) {
            entry = previous;
            entry.push_back(previous[0]);
        } else {
            return false;
        }
        out.insert(out.end(), entry.begin(), entry.end());
        if (!previous.empty() && dict.size() < 4096) {
            std::vector<std::uint8_t> added = previous;
            added.push_back(entry[0]);
            dict.push_back(added);
            if (dict.size() == (std::size_t{1} << bits) && bits < 12) ++bits;
        }
        previous = entry;
    }
    if (out.size() != static_cast<std::size_t>(width) * height) return false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t index = out[static_cast<std::size_t>(y) * width + x];
            if (3 * index + 2 >= table_size) return false;
            const std::uint8_t* entry = &b[13 + 3 * index];
            if (index != plane.pixels[y][x] || Rgb{entry[0], entry[1], entry[2]} != screen_rgb(x, y))
                return false;
        }
    }
    return true;
}

bool png_matches(const std::vector<std::uint8_t>& b) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, b.data(), b.size())) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    const bool sized = image.width == kScreenWidth && image.height == kScreenHeight;
    png_image_free(&image);
    if (!read || !sized) return false;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kScreenWidth + x) * 3];
            if (Rgb{p[0], p[1], p[2]} != screen_rgb(x, y)) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 49) return 0;
    fuzz::enter_workdir();
    fuzz::start("");
    set_standard_palette();
    // 48 bytes of palette for the sixteen colours, then the pixels, repeated.
    for (int colour = 0; colour < 16; ++colour)
        for (int c = 0; c < 3; ++c) plane.dac[colour][c] = data[3 * colour + c] & 63;
    const std::uint8_t* pixels = data + 48;
    const std::size_t count = size - 48;
    std::size_t k = 0;
    for (auto& row : plane.pixels)
        for (auto& p : row) p = pixels[k++ % count] & 15;
    const Plane screen = plane;
    fuzz::run([] {
        fuzz::check(save_screen_bmp("R.BMP") == 0, "the bitmap is written");
        fuzz::check(save_screen_gif("R.GIF", kScreenWidth, kScreenHeight, 0, 0, kScreenWidth - 1,
                                    kScreenHeight - 1, 16, 2) == 0,
                    "the GIF is written");
        fuzz::check(save_screen_png("R.PNG") == 0, "the PNG is written");
    });
    fuzz::check(std::memcmp(&screen, &plane, sizeof plane) == 0, "the writers leave the screen as it was");
    fuzz::check(bmp_matches(read_file("R.BMP")), "the bitmap holds the screen");
    fuzz::check(gif_matches(read_file("R.GIF")), "the GIF holds the screen");
    fuzz::check(png_matches(read_file("R.PNG")), "the PNG holds the screen");
    return 0;
}
