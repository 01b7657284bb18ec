// Grids of raised buttons, and which one a left click presses: the menu's
// pages and the stop question are built from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/screen.h"

struct ButtonGrid {
    std::int16_t x, y;           // top-left corner of the first button
    std::int16_t width, height;  // one button
    std::int16_t face_colour;
    std::int16_t relief;  // kept; buttons are always drawn raised
    std::int16_t border_width;
    std::int16_t outline;
    std::int16_t rows, columns;
    std::int16_t x_gap, y_gap;
};

// Draws rows x columns raised buttons, row by row, labelled in order (missing
// labels are blank); fills rects with each button's rectangle and returns the
// number of buttons drawn.
int make_button_grid(const ButtonGrid& layout, const std::vector<std::string>& labels,
                     std::vector<Rect>& rects);

// The button (1..count) under a left click, drawn pressed until the button is
// released; 0 when the left button is up or the pointer is on no button.
int hit_button(const std::vector<Rect>& rects, int count);
