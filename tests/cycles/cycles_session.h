// The cycles' screens on scripted input at a chosen moment, and a check that
// text cells of a picture show a given text.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/session.h"

// Like start_script, with the clock reading `now`.
inline void start_at(const std::string& script, ClockReading now) {
    start_script(script, true, now);
}

// The grid cells from (row, column) hold `text` printed in `colour`.
inline ::testing::AssertionResult shows_at(const std::vector<std::uint8_t>& picture, int row,
                                           int column, const std::string& text, int colour) {
    if (picture.empty()) return ::testing::AssertionFailure() << "no picture";
    const Plane saved = plane;
    const int saved_colour = text_colour();
    std::memset(plane.pixels, 0, sizeof plane.pixels);
    set_text_colour(colour);
    locate(row, column);
    print_text(text, false);
    const std::vector<std::uint8_t> expected = plane_pixels();
    plane = saved;
    set_text_colour(saved_colour);
    int differ = 0;
    for (int y = 8 * (row - 1); y < 8 * row; ++y)
        for (int x = 8 * (column - 1); x < 8 * (column - 1 + static_cast<int>(text.size())); ++x)
            differ += pixel(picture, x, y) != pixel(expected, x, y);
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differ << " pixels differ from \"" << text << "\" at row " << row << ", column "
           << column;
}

// Pixels of `colour` in the rectangle (corners included).
inline int count_colour(const std::vector<std::uint8_t>& picture, int x1, int y1, int x2, int y2,
                        int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pixel(picture, x, y) == colour;
    return n;
}
