/*
 * Lays out and draws tables of 16-pixel rows. A row number is turned into a centre line, the
 * drawing helpers take their corners from that centre, and the string helpers pad or overwrite
 * text before it is drawn.
 */
#include "analyses/rows.h"

#include <algorithm>

#include "screen/format.h"
#include "screen/screen.h"
#include "screen/text.h"

int row_centre(int y, int k) { return y + 8 + 16 * (k - 1); }

void row_box(int x, int c) { draw_box(x + 4, c - 8, x + 154, c + 8, kBlue); }

void row_text(int x, int c, const std::string& text) {
    draw_font_text(x, c - 7, text, kCyan, kBlack);
}

void glyph_at(int x, int y, const std::string& glyph) {
    pen.angle = 0;
    pen.scale = 4;
    pen.x = static_cast<float>(x);
    pen.y = static_cast<float>(y);
    draw_pen_string(glyph);
}

std::string shortest_text(double value) {
    std::string text = number_text(value);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}

std::string right_aligned(const std::string& text, std::size_t width) {
    if (text.size() >= width) return text;
    return std::string(width - text.size(), ' ') + text;
}

void put_text_at(std::string& line, std::size_t position, const std::string& text) {
    // Position 0 or one past the end leaves the line as it is, which also keeps the subtraction
    // below from wrapping round. In an 18-character line, position 14 has room for five
    // characters.
    if (position < 1 || position > line.size()) return;
    const std::size_t at = position - 1;
    const std::size_t n = std::min(text.size(), line.size() - at);
    line.replace(at, n, text, 0, n);
}

