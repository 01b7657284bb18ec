// Pictures read back by an independent decoder: Pillow, through the
// system's Python (Debian's python3-pil, installed by scripts/deps.sh).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct DecodedPicture {
    std::string format;   // "BMP", "GIF", "PNG"
    int width = 0, height = 0;
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> indices;   // width * height palette indices, rows top-down
};

// Decodes every file in one run of the decoder; fails (naming the file or
// the missing decoder) when any of them cannot be read as a palette picture.
::testing::AssertionResult decode_pictures(const std::vector<std::string>& paths,
                                           std::vector<DecodedPicture>& pictures);
