// Pictures of the plane as PNG files, through the DAC as it is.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backends.h"
#include "platform/files.h"

bool png_available() {
    return true;
}

bool png_bytes(int width, int height, const std::uint8_t* pixels, const std::uint8_t (*dac)[3],
               std::vector<std::uint8_t>& out, std::string& error) {
    // A palette image keeps the colour numbers exact: two colours that look
    // alike (during a fade, say) stay apart in the file. Sixteen entries
    // when every pixel is a colour number 0..15 gives a 4-bit file.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    bool sixteen = true;
    for (std::size_t i = 0; i < count && sixteen; ++i) sixteen = pixels[i] < 16;
    unsigned char colormap[256 * 3];
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c) colormap[i * 3 + c] = dac_to_8bit(dac[i][c]);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = sixteen ? 16 : 256;
    // Encoded once, into a stream that grows as the file comes out (asking
    // the library for the size first would encode the picture twice).
    char* memory = nullptr;
    std::size_t size = 0;
    std::FILE* stream = ::open_memstream(&memory, &size);
    if (!stream) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = png_image_write_to_stdio(&image, stream, 0, pixels, width, colormap) != 0;
    if (!ok) error = image.message;
    if (std::fclose(stream) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    if (ok)
        out.assign(memory, memory + size);
    else
        out.clear();
    std::free(memory);
    png_image_free(&image);
    return ok;
}

bool write_png(const std::string& path, const Plane& picture, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!png_bytes(kScreenWidth, kScreenHeight, &picture.pixels[0][0], picture.dac, bytes, error))
        return false;
    // Written aside and renamed over an older picture of the same name, so a
    // failing disk leaves that one whole.
    FileLock lock;
    File file;
    int code = file_lock(lock, path);
    if (code == 0) code = file_replace_open(file, path);
    if (code == 0) {
        code = file_write_at(file, 0, bytes.data(), bytes.size());
        if (code == 0) code = file_replace_commit(file, path);
        else file_replace_abandon(file);
    }
    if (code != 0) error = file_error_reason(code);
    return code == 0;
}

bool write_plane_png(const std::string& path, std::string& error) {
    return write_png(path, plane, error);
}
