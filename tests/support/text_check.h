// Whether a picture shows a text where the program draws it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/platform.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace text_check {

// The text drawn alone by `draw` on a blank plane, compared with the picture
// over the text's cells (pixels of `colour` only); with `must_light`, a text
// that draws no pixel at all fails too.
template <class Draw>
::testing::AssertionResult shows_drawn_text(const Plane& picture, int x, int y,
                                            const std::string& text, int colour, int height,
                                            bool must_light, Draw draw) {
    // The picture is often the plane itself, which the drawing below clears.
    const Plane shown = picture;
    Plane saved = plane;
    std::memset(plane.pixels, 0, sizeof plane.pixels);
    draw();
    int differ = 0, lit = 0;
    for (int py = y; py < y + height && py < kScreenHeight; ++py)
        for (int px = x; px < x + 8 * static_cast<int>(text.size()) && px < kScreenWidth; ++px) {
            lit += plane.pixels[py][px] == colour;
            differ += (plane.pixels[py][px] == colour) != (shown.pixels[py][px] == colour);
        }
    plane = saved;
    if (must_light && lit == 0)
        return ::testing::AssertionFailure() << "\"" << text << "\" draws nothing";
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ from \"" << text << "\"";
}

}  // namespace text_check

// The text drawn alone by draw_font_text at (x, y) matches the picture there.
inline ::testing::AssertionResult shows_font_text(const Plane& picture, int x, int y,
                                                  const std::string& text, int colour = kCyan,
                                                  int background = kBlack) {
    const int height = font_file_height() > 0 ? font_file_height() : 16;
    return text_check::shows_drawn_text(picture, x, y, text, colour, height, true,
                                        [&] { draw_font_text(x, y, text, colour, background); });
}

// The same for the ROM's 8-row text.
inline ::testing::AssertionResult shows_rom_text(const Plane& picture, int x, int y,
                                                 const std::string& text, int colour = kCyan) {
    return text_check::shows_drawn_text(picture, x, y, text, colour, 8, false,
                                        [&] { draw_rom_text(x, y, text, colour, 8); });
}

// The information box of show_message (mode 0, with its field length: 4 for
// the file errors) with this text, as it is drawn: centred, blue on light grey.
inline ::testing::AssertionResult shows_message_box(const Plane& picture, const std::string& text,
                                                    int field_length = 0) {
    const int width = 8 * (static_cast<int>(text.size()) + field_length + 4);
    return shows_font_text(picture, 320 - width / 2 + 8, 256, text, kBlue, kLightGrey);
}
