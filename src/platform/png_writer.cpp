// Pictures of the plane as PNG files, through the DAC as it is.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/backends.h"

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

    std::FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) {
        error = std::strerror(errno);
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kScreenWidth;
    image.height = kScreenHeight;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = sixteen ? 16 : 256;
    bool ok = png_image_write_to_stdio(&image, fp, 0, picture.pixels, kScreenWidth, colormap) != 0;
    if (!ok) error = image.message;
    png_image_free(&image);
    if (std::fflush(fp) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (std::fclose(fp) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) std::remove(path.c_str());  // no half-written picture left behind
    return ok;
}

bool write_plane_png(const std::string& path, std::string& error) {
    return write_png(path, plane, error);
}
