// Text at pixel positions: the adapter's character sets in five sizes, and
// the bitmap font file kelvoran.fnt. Each glyph row is one styled line.
#pragma once

#include <string>

// size 8, 14, 16 (native), 32 (double width), 64 (double width and height).
// Foreground = attribute % 16, background = attribute / 16 (0 transparent).
void draw_rom_text(int x, int y, const std::string& text, int attribute, int size);

// Opaque text in the font of kelvoran.fnt, 8 pixels a character; falls back
// to the 8x16 set (transparent) when the file is missing or empty.
void draw_font_text(int x, int y, const std::string& text, int foreground, int background);

// Forgets the loaded font so the next draw_font_text reads the file again (tests).
void reset_font_file();
// Cell height of the loaded font file (0 while empty or not yet loaded).
int font_file_height();

// Draws a glyph pen string at scale 4 with its anchor at (x, y).
void draw_glyph_at(float x, float y, const std::string& glyph);
