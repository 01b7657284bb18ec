// The adapter character set of a cell height.
#include "platform/rom_fonts.h"

const std::uint8_t* rom_font(int height) {
    switch (height) {
        case 8:
            return rom_font_8x8;
        case 14:
            return rom_font_8x14;
        case 16:
            return rom_font_8x16;
        default:
            return nullptr;
    }
}
