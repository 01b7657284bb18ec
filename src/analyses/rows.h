// The row grid the analyses draw in the lower data frame: rows 16 pixels
// high, each outlined in blue, texts in cyan on black.
#pragma once

#include <string>

// Centre line of row k (from 1) of a table whose panel origin is y.
int row_centre(int y, int k);
// The row's outline (x+4, c-8)-(x+154, c+8).
void row_box(int x, int c);
// Text of the row whose centre line is c, at x.
void row_text(int x, int c, const std::string& text);
// A glyph pen string at scale 4, upright, anchored at (x, y).
void glyph_at(int x, int y, const std::string& glyph);
// What the number-to-text of the program gives, without its leading blank.
std::string shortest_text(double value);
// Right-aligned in `width` characters; a longer text is kept whole.
std::string right_aligned(const std::string& text, std::size_t width);
// `text` written over `line` from character position `position` (from 1),
// cut at the end of the line.
void put_text_at(std::string& line, std::size_t position, const std::string& text);
