// The name rules, the progress bar, the picture file, and the BMP and PNG writers.
#include "export/save_screen.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "export/writing.h"
#include "platform/backends.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/format.h"
#include "screen/screen.h"

namespace {

// Saves the screen as a 4-bit BMP or a PNG, and holds the name, progress-bar and picture-file
// routines that the GIF writer and the save dialog also use. A writer calls picture_open, then
// picture_write for each piece, then picture_commit; the PictureFile carries the lock, the offset
// and the first error between them, so single writes need no test. Both BMP paths share bmp_head
// and bmp_row, one streaming to disk, the other filling a vector.
constexpr int kBmpHeadBytes = 118;

// 4 bits a pixel, each row padded to a multiple of four bytes.
constexpr int bmp_row_bytes(int width) {
    // Eight pixels take four bytes, so rounding the width up to a multiple of 8 gives the padding:
    // 640 gives 320 bytes, and 9 gives 8 though its pixels need only 5.
    return (width + 7) / 8 * 4;
}

void put_le(std::uint8_t* at, std::uint32_t value, int size) {
    for (int k = 0; k < size; ++k) at[k] = static_cast<std::uint8_t>(value >> (8 * k));
}

// File and information headers, then the sixteen colours as blue, green,
// red, 0, each component the DAC's times four.
void bmp_head(std::uint8_t* head, int width, int height, const std::uint8_t (*dac)[3]) {
    const std::uint32_t pixel_bytes = static_cast<std::uint32_t>(bmp_row_bytes(width)) * height;
    // Cleared first, because the fields not set below, such as the compression and the fourth byte
    // of each colour, have to be 0.
    std::memset(head, 0, kBmpHeadBytes);
    head[0] = 'B';
    head[1] = 'M';
    put_le(head + 2, kBmpHeadBytes + pixel_bytes, 4);
    put_le(head + 10, kBmpHeadBytes, 4);
    put_le(head + 14, 40, 4);
    put_le(head + 18, static_cast<std::uint32_t>(width), 4);
    put_le(head + 22, static_cast<std::uint32_t>(height), 4);  // positive: bottom-up
    put_le(head + 26, 1, 2);                                   // planes
    put_le(head + 28, 4, 2);                                   // bits per pixel
    put_le(head + 34, pixel_bytes, 4);
    put_le(head + 38, 15748, 4);  // pixels a metre
    put_le(head + 42, 15748, 4);
    for (int n = 0; n < 16; ++n) {
        std::uint8_t* entry = head + 54 + 4 * n;
        entry[0] = static_cast<std::uint8_t>(dac[n][2] * 4);
        entry[1] = static_cast<std::uint8_t>(dac[n][1] * 4);
        entry[2] = static_cast<std::uint8_t>(dac[n][0] * 4);
    }
}

// The left pixel of each pair in the high nibble; padding is zero.
void bmp_row(const std::uint8_t* pixels, int width, std::uint8_t* row) {
    // Runs over the padded length, so both width tests are needed: at width 9, byte 4 holds pixel
    // 8 and a zero, and bytes 5 to 7 are zero without a read past the row.
    for (int i = 0; i < bmp_row_bytes(width); ++i) {
        const int left = 2 * i < width ? pixels[2 * i] & 15 : 0;
        const int right = 2 * i + 1 < width ? pixels[2 * i + 1] & 15 : 0;
        row[i] = static_cast<std::uint8_t>(left << 4 | right);
    }
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}


}  // namespace

int picture_open(PictureFile& file, const std::string& name) {
    file.offset = 0;
    file.error = file_lock(file.lock, name);
    if (file.error == 0) file.error = file_replace_open(file.temp, name);
    return file.error;
}

void picture_write(PictureFile& file, const void* bytes, std::size_t count) {
    // After a failure neither the file nor the offset moves again, and the first code stays for
    // picture_commit.
    if (file.error != 0) return;
    file.error = file_write_at(file.temp, file.offset, bytes, count);
    file.offset += static_cast<long>(count);
}

int picture_commit(PictureFile& file, const std::string& name) {
    int code = file.error;
    if (code != 0) {
        file_replace_abandon(file.temp);
    } else {
        code = file_replace_commit(file.temp, name);
    }
    file_unlock(file.lock);
    return code;
}

std::string picture_name_from_field(const std::string& field) {
    std::string name = upper_ascii(trim_blanks(field));
    // The cut can expose new blanks, hence the second trim below: "PIC \rX" becomes "PIC " here
    // and "PIC" after the loop.
    const std::size_t cr = name.find('\r');
    if (cr != std::string::npos) name.erase(cr);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
    return name;
}

PictureFormat picture_format(const std::string& name) {
    const std::string upper = upper_ascii(name);
    // The length test keeps a bare ".PNG" from counting as a PNG name. The later tests look
    // anywhere in the name, so "MYBMP.GIF" is a bitmap.
    if (upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".PNG") == 0)
        return PictureFormat::Png;
    if (contains(upper, "BMP")) return PictureFormat::Bitmap;
    if (contains(upper, "GIF")) return PictureFormat::Gif;
    return PictureFormat::None;
}

namespace {

int progress_width(float fraction) {
    return static_cast<int>(std::lround(208.0f * fraction));
}

}  // namespace

void draw_progress_bar(int x, int y, float fraction) {
    const int filled = x + progress_width(fraction);
    draw_box(x, y, x + 209, y + 20, kRed);
    fill_box(x + 1, y + 1, filled, y + 19, kYellow);
    fill_box(filled, y + 1, x + 208, y + 19, kBlack);
    platform_present();
}

std::string bmp_file_name(const std::string& file_name) {
    const std::string name = trim_blanks(file_name);
    return name.empty() || contains(name, ".") ? name : name + ".BMP";
}

void update_progress_bar(ProgressBar& bar, float fraction) {
    const int width = progress_width(fraction);
    // Compares whole pixels, not fractions; the starting width of -1 matches no fraction from 0 to
    // 1, so the first call draws.
    if (width == bar.width) return;
    bar.width = width;
    draw_progress_bar(bar.x, bar.y, fraction);
}

int save_screen_bmp(const std::string& file_name) {
    const std::string name = bmp_file_name(file_name);
    if (name.empty()) return 64;
    PictureFile file;
    if (int code = picture_open(file, name); code != 0) return code;
    const Image under_bar = save_rect(10, 440, 220, 461);

    const Palette palette = read_palette();
    std::uint8_t head[kBmpHeadBytes];
    bmp_head(head, kScreenWidth, kScreenHeight, palette.rgb);
    picture_write(file, head, sizeof head);
    std::uint8_t row[bmp_row_bytes(kScreenWidth)];
    ProgressBar bar{10, 440};
    // The bar first shows at y 439, where 40/479 of 208 gives 17 pixels, and is full at y 0.
    // Starting it earlier would put its own pixels into the picture.
    for (int y = kScreenHeight - 1; y >= 0; --y) {
        bmp_row(plane.pixels[y], kScreenWidth, row);
        picture_write(file, row, sizeof row);
        // The bar's rows 440 to 460 are in the file by the time it appears.
        if (y < 440) update_progress_bar(bar, static_cast<float>(479 - y) / 479.0f);
    }
    // Runs even after a failed write, since the commit also drops the temporary file and frees the
    // lock; the screen under the bar comes back either way.
    const int code = picture_commit(file, name);
    put_image(10, 440, under_bar, PutMode::Copy);
    return code;
}

std::vector<std::uint8_t> bmp_bytes(int width, int height, const std::uint8_t* pixels,
                                    const std::uint8_t (*dac)[3]) {
    std::vector<std::uint8_t> bytes;
    // The limit keeps the sizes well inside the header's 32-bit fields: the largest picture takes
    // 8192 * 16384 + 118 = 134217846 bytes.
    if (width < 1 || width > kBmpMaxSide || height < 1 || height > kBmpMaxSide) return bytes;
    const std::size_t row_bytes = static_cast<std::size_t>(bmp_row_bytes(width));
    bytes.resize(kBmpHeadBytes + row_bytes * static_cast<std::size_t>(height));
    bmp_head(bytes.data(), width, height, dac);
    // Source rows run from the top, file rows from the bottom: with height 3, row 0 goes to file
    // row 2 and row 2 directly after the header.
    for (int y = 0; y < height; ++y)
        bmp_row(pixels + static_cast<std::size_t>(y) * width, width,
                &bytes[kBmpHeadBytes + static_cast<std::size_t>(height - 1 - y) * row_bytes]);
    return bytes;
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
    // The picture is encoded in memory before a file is opened, so a failure here returns 7 with
    // no lock taken and no temporary file made.
    if (!png_bytes(width, height, pixels.data(), plane.dac, bytes, error)) return 7;
    PictureFile file;
    if (int code = picture_open(file, file_name); code != 0) return code;
    picture_write(file, bytes.data(), bytes.size());
    return picture_commit(file, file_name);
}
