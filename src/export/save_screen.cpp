// The name rules, the progress bar, the picture file, and the BMP and PNG writers.
#include "export/save_screen.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "export/writing.h"
#include "platform/backends.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace {

constexpr int kBmpRowBytes = kScreenWidth / 2;

// The fixed 54 bytes in front of every bitmap.
const std::uint8_t kBmpHeader[54] = {
    'B', 'M', 0x76, 0x58, 0x02, 0x00,  // 153718 bytes
    0, 0, 0, 0,                        // reserved
    118, 0, 0, 0,                      // offset of the pixels
    40, 0, 0, 0,                       // information header
    0x80, 0x02, 0, 0,                  // width 640
    0xE0, 0x01, 0, 0,                  // height 480, bottom-up
    1, 0,                              // planes
    4, 0,                              // bits per pixel
    0, 0, 0, 0,                        // no compression
    0x00, 0x58, 0x02, 0x00,            // 153600 bytes of pixels
    0x84, 0x3D, 0, 0,                  // 15748 pixels a metre
    0x84, 0x3D, 0, 0,
    0, 0, 0, 0,                        // all colours used
    0, 0, 0, 0,                        // all important
};

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

std::string trim_blanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

int picture_open(PictureFile& file, const std::string& name) {
    file.offset = 0;
    file.error = file_replace_open(file.temp, name);
    return file.error;
}

void picture_write(PictureFile& file, const void* bytes, std::size_t count) {
    if (file.error != 0) return;
    file.error = file_write_at(file.temp, file.offset, bytes, count);
    file.offset += static_cast<long>(count);
}

int picture_commit(PictureFile& file, const std::string& name) {
    if (file.error != 0) {
        file_replace_abandon(file.temp);
        return file.error;
    }
    return file_replace_commit(file.temp, name);
}

std::string picture_name_from_field(const std::string& field) {
    std::string name = trim_blanks(field);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const std::size_t cr = name.find('\r');
    if (cr != std::string::npos) name.erase(cr);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
    return name;
}

PictureFormat picture_format(const std::string& name) {
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".PNG") == 0)
        return PictureFormat::Png;
    if (contains(upper, "BMP")) return PictureFormat::Bitmap;
    if (contains(upper, "GIF")) return PictureFormat::Gif;
    return PictureFormat::None;
}

void draw_progress_bar(int x, int y, float fraction) {
    const int filled = x + static_cast<int>(std::lround(208.0f * fraction));
    draw_box(x, y, x + 209, y + 20, kRed);
    fill_box(x + 1, y + 1, filled, y + 19, kYellow);
    fill_box(filled, y + 1, x + 208, y + 19, kBlack);
    platform_present();
}

int save_screen_bmp(const std::string& file_name) {
    std::string name = trim_blanks(file_name);
    if (name.empty()) return 64;
    if (!contains(name, ".")) name += ".BMP";
    PictureFile file;
    if (int code = picture_open(file, name); code != 0) return code;
    const Image under_bar = save_rect(10, 440, 220, 461);

    picture_write(file, kBmpHeader, sizeof kBmpHeader);
    const Palette palette = read_palette();
    std::uint8_t colours[16][4];
    for (int n = 0; n < 16; ++n) {
        colours[n][0] = static_cast<std::uint8_t>(palette.rgb[n][2] * 4);
        colours[n][1] = static_cast<std::uint8_t>(palette.rgb[n][1] * 4);
        colours[n][2] = static_cast<std::uint8_t>(palette.rgb[n][0] * 4);
        colours[n][3] = 0;
    }
    picture_write(file, colours, sizeof colours);
    std::uint8_t row[kBmpRowBytes];
    for (int y = kScreenHeight - 1; y >= 0; --y) {
        const std::uint8_t* pixels = plane.pixels[y];
        for (int i = 0; i < kBmpRowBytes; ++i)
            row[i] = static_cast<std::uint8_t>(((pixels[2 * i] & 15) << 4) | (pixels[2 * i + 1] & 15));
        picture_write(file, row, sizeof row);
        // The bar's rows 440 to 460 are in the file by the time it appears.
        if (y < 440) draw_progress_bar(10, 440, static_cast<float>(479 - y) / 479.0f);
    }
    const int code = picture_commit(file, name);
    put_image(10, 440, under_bar, PutMode::Copy);
    return code;
}

int save_screen_png(const std::string& file_name, int scale) {
    if (scale < 1 || scale > 16) return 5;
    const int width = kScreenWidth * scale, height = kScreenHeight * scale;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = plane.pixels[y / scale][x / scale];
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!png_bytes(width, height, pixels.data(), plane.dac, bytes, error)) return 7;
    PictureFile file;
    if (int code = picture_open(file, file_name); code != 0) return code;
    picture_write(file, bytes.data(), bytes.size());
    return picture_commit(file, file_name);
}
