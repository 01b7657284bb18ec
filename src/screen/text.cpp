// Glyph text at pixel positions. Each glyph row is one styled line: the row
// byte, shifted into the high half of the style mask, plots exactly the
// glyph's pixels, so text is transparent unless a background is asked for.
#include "screen/text.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/rom_fonts.h"
#include "screen/dialogs.h"
#include "screen/screen.h"

namespace {

const char* const kFontFileName = "kelvoran.fnt";

// The font file, read on first use and kept for the run.
struct FontFile {
    bool loaded = false;
    int height = 0;                    // 0: empty, draw with the 8x16 set
    std::vector<std::uint8_t> glyphs;  // 256 * height bytes
};
FontFile font_file;

// Doubles every bit of a nibble into a byte: 1011 -> 11001111.
std::uint8_t widen_nibble(unsigned nibble) {
    std::uint8_t out = 0;
    for (int bit = 3; bit >= 0; --bit) {
        out = static_cast<std::uint8_t>(out << 2);
        if (nibble & (1u << bit)) out |= 3;
    }
    return out;
}

std::uint16_t row_mask(std::uint8_t bits) { return static_cast<std::uint16_t>(bits << 8); }

void load_font_file() {
    font_file = FontFile{};
    font_file.loaded = true;
    File file;
    const int code = file_open(file, kFontFileName, FileMode::ReadOnly);
    if (code == kFileNotFound || code == kPathNotFound) return;   // missing: the 8x16 set stands in
    if (code != 0) {
        std::string reason = error_text(code);
        reason = reason.substr(0, reason.rfind(", hit any key"));
        std::fprintf(stderr, "kelvoran: %s: %s\n", kFontFileName, reason.c_str());
        report_file_error(code);
        platform_end_program(1);
    }
    const long length = file_length(file);
    // Height is the length / 256 rounded; a length that is not a multiple of
    // 256 leaves the missing tail as blank rows instead of reading past it.
    const long rows = length > 0 ? (length + 128) / 256 : 0;
    // Taller glyphs than any screen font would draw a few characters over the
    // whole screen, slowly: such a file holds no font we can use.
    constexpr long kTallestGlyph = 64;
    const int height = rows <= kTallestGlyph ? static_cast<int>(rows) : 0;
    if (height < 1) {
        file_close(file);
        return;
    }
    std::vector<std::uint8_t> glyphs(static_cast<std::size_t>(height) * 256, 0);
    const std::size_t wanted = std::min<std::size_t>(glyphs.size(), static_cast<std::size_t>(length));
    const std::size_t got = file_read_at(file, 0, glyphs.data(), wanted);
    file_close(file);
    // A file of nothing but blanks (0 or space bytes) holds no font.
    bool blank = true;
    for (std::size_t k = 0; k < got && blank; ++k) blank = glyphs[k] == 0 || glyphs[k] == ' ';
    if (blank) return;
    font_file.height = height;
    font_file.glyphs = std::move(glyphs);
}

}  // namespace

void draw_rom_text(int x, int y, const std::string& text, int attribute, int size) {
    const int glyph_height = size == 8 ? 8 : size == 14 ? 14 : 16;
    if (size != 8 && size != 14 && size != 16 && size != 32 && size != 64) return;
    const std::uint8_t* font = rom_font(glyph_height);
    if (font == nullptr) return;
    const int foreground = attribute & 15, background = (attribute >> 4) & 15;
    const bool wide = size >= 32;
    const int cell_width = wide ? 16 : 8;
    const int cell_height = size == 64 ? 32 : glyph_height;
    for (char ch : text) {
        const unsigned char code = static_cast<unsigned char>(ch);
        if (background != 0) fill_box(x, y, x + cell_width - 1, y + cell_height - 1, background);
        const std::uint8_t* glyph = font + code * glyph_height;
        for (int r = 0; r < glyph_height; ++r) {
            if (!wide) {
                draw_line(x, y + r, x + 7, y + r, foreground, row_mask(glyph[r]));
                continue;
            }
            const std::uint16_t left = row_mask(widen_nibble(glyph[r] >> 4));
            const std::uint16_t right = row_mask(widen_nibble(glyph[r] & 15));
            const int repeats = size == 64 ? 2 : 1;
            for (int k = 0; k < repeats; ++k) {
                const int row_y = y + repeats * r + k;
                draw_line(x, row_y, x + 7, row_y, foreground, left);
                draw_line(x + 8, row_y, x + 15, row_y, foreground, right);
            }
        }
        x += cell_width;
    }
}

void draw_font_text(int x, int y, const std::string& text, int foreground, int background) {
    if (!font_file.loaded) load_font_file();
    if (font_file.height == 0) {
        draw_rom_text(x, y, text, foreground & 15, 16);
        return;
    }
    const int height = font_file.height;
    for (char ch : text) {
        const unsigned char code = static_cast<unsigned char>(ch);
        for (int r = 0; r < height; ++r) {
            const std::uint8_t bits = font_file.glyphs[static_cast<std::size_t>(code) * height + r];
            draw_line(x, y + r, x + 7, y + r, foreground, row_mask(bits));
            draw_line(x, y + r, x + 7, y + r, background, row_mask(static_cast<std::uint8_t>(~bits)));
        }
        x += 8;
    }
}

void reset_font_file() { font_file = FontFile{}; }

int font_file_height() { return font_file.height; }

void draw_glyph_at(float x, float y, const std::string& glyph) {
    pen.scale = 4;
    pen.x = x;
    pen.y = y;
    draw_pen_string(glyph);
}
