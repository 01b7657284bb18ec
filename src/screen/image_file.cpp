// The saved-image file format: the title picture and any image kept on disc.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "screen/raster.h"
#include "screen/screen.h"

// Packs images two pixels to a byte and unpacks them again. A payload is width and height as
// 16-bit numbers, low byte first, then the rows, each starting on a fresh byte. load_image_file
// checks a 7-byte header, reads the payload behind it and hands it to decode_image_payload, which
// replaces the caller's image only on success.
std::vector<std::uint8_t> encode_image_payload(const Image& image) {
    const int row_bytes = (image.width + 1) / 2;
    std::vector<std::uint8_t> out(4 + static_cast<std::size_t>(row_bytes) * image.height, 0);
    out[0] = static_cast<std::uint8_t>(image.width & 0xFF);
    out[1] = static_cast<std::uint8_t>((image.width >> 8) & 0xFF);
    out[2] = static_cast<std::uint8_t>(image.height & 0xFF);
    out[3] = static_cast<std::uint8_t>((image.height >> 8) & 0xFF);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t p = colour_number(image.pixels[static_cast<std::size_t>(y) * image.width + x]);
            std::uint8_t& byte = out[4 + static_cast<std::size_t>(y) * row_bytes + x / 2];
            // The even pixel takes the high half and the odd one the low half; OR can join them
            // because the buffer starts zeroed. In a row 5 wide the third byte keeps a zero low
            // half.
            byte = static_cast<std::uint8_t>(byte | (x % 2 == 0 ? p << 4 : p));
        }
    }
    return out;
}

bool decode_image_payload(const std::uint8_t* data, std::size_t length, Image& image) {
    if (data == nullptr || length < 4) return false;
    const int width = data[0] | (data[1] << 8);
    const int height = data[2] | (data[3] << 8);
    const std::size_t row_bytes = (static_cast<std::size_t>(width) + 1) / 2;
    // Tested before the pixels are allocated: a 5 x 2 image needs 4 + 3 * 2 = 10 bytes. Longer
    // data passes and its surplus is ignored.
    if (width == 0 || height == 0 || 4 + row_bytes * height > length) return false;
    Image decoded;
    decoded.width = width;
    decoded.height = height;
    decoded.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t byte = data[4 + y * row_bytes + x / 2];
            decoded.pixels[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint8_t>(x % 2 == 0 ? byte >> 4 : byte & 15);
        }
    }
    image = std::move(decoded);
    return true;
}

bool load_image_file(const std::string& name, Image& image) {
    File file;
    if (file_open(file, name, FileMode::ReadOnly) != 0) return false;
    const long length = file_length(file);
    std::uint8_t header[7] = {};
    bool loaded = false;
    // The length test comes first, so a file too short for the header is not read at all.
    if (length >= 7 && file_read_at(file, 0, header, 7) == 7 && header[0] == 253) {
        const std::size_t payload_length = header[5] | (header[6] << 8);
        // The header's length is believed only as far as the file bears it out.
        if (static_cast<std::size_t>(length) >= 7 + payload_length) {
            std::vector<std::uint8_t> payload(payload_length);
            if (file_read_at(file, 7, payload.data(), payload_length) == payload_length) {
                loaded = decode_image_payload(payload.data(), payload_length, image);
            }
        }
    }
    // Reached after every successful open, so a rejected header or a short read still closes the
    // file.
    file_close(file);
    return loaded;
}

