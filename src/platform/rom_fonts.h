// The display adapter's character sets: 256 glyphs in code page 437 order,
// one byte per pixel row, bit 7 the leftmost pixel.
#pragma once

#include <cstdint>

extern const std::uint8_t rom_font_8x8[256 * 8];
extern const std::uint8_t rom_font_8x14[256 * 14];
extern const std::uint8_t rom_font_8x16[256 * 16];

// The set of the given cell height (8, 14 or 16); null for any other height.
const std::uint8_t* rom_font(int height);
