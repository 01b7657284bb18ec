// Whether a picture shows a text where the program draws it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/platform.h"
#include "screen/screen.h"
#include "screen/text.h"

// The text drawn alone by draw_font_text at (x, y) matches the picture there
// (pixels of its colour, over the text's cells).
inline ::testing::AssertionResult shows_font_text(const Plane& picture, int x, int y,
                                                  const std::string& text, int colour = kCyan,
                                                  int background = kBlack) {
    Plane saved = plane;
    std::memset(plane.pixels, 0, sizeof plane.pixels);
    draw_font_text(x, y, text, colour, background);
    const int height = font_file_height() > 0 ? font_file_height() : 16;
    int differ = 0, lit = 0;
    for (int py = y; py < y + height && py < kScreenHeight; ++py)
        for (int px = x; px < x + 8 * static_cast<int>(text.size()) && px < kScreenWidth; ++px) {
            lit += plane.pixels[py][px] == colour;
            differ += (plane.pixels[py][px] == colour) != (picture.pixels[py][px] == colour);
        }
    plane = saved;
    if (lit == 0) return ::testing::AssertionFailure() << "\"" << text << "\" draws nothing";
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ from \"" << text << "\"";
}
