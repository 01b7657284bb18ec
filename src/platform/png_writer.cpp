// Pictures of the plane as PNG files, through the DAC as it is.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backends.h"
#include "platform/files.h"

bool write_png(const std::string& path, const Plane& picture, std::string& error) {
    // A palette image keeps the colour numbers exact: two colours that look
    // alike (during a fade, say) stay apart in the file. Sixteen entries
    // when every pixel is a colour number 0..15 gives a 4-bit file.
    bool sixteen = true;
    for (const auto& row : picture.pixels) {
        for (std::uint8_t p : row) sixteen = sixteen && p < 16;
    }
    unsigned char colormap[256 * 3];
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c) colormap[i * 3 + c] = dac_to_8bit(picture.dac[i][c]);
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kScreenWidth;
    image.height = kScreenHeight;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = sixteen ? 16 : 256;
    // Made in memory, then written aside and renamed over an older picture
    // of the same name, so a failing disk leaves that one whole.
    png_alloc_size_t size = 0;
    bool ok = png_image_write_get_memory_size(image, size, 0, picture.pixels, kScreenWidth,
                                              colormap) != 0;
    std::vector<std::uint8_t> bytes(ok ? size : 0);
    if (ok) ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.pixels,
                                           kScreenWidth, colormap) != 0;
    if (!ok) error = image.message;
    png_image_free(&image);
    if (!ok) return false;
    File file;
    int code = file_replace_open(file, path);
    if (code == 0) {
        code = file_write_at(file, 0, bytes.data(), size);
        if (code == 0) code = file_replace_commit(file, path);
        else file_replace_abandon(file);
    }
    if (code != 0) error = file_error_reason(code);
    return code == 0;
}

bool write_plane_png(const std::string& path, std::string& error) {
    return write_png(path, plane, error);
}
