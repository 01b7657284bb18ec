// Shared set-up of the analysis tests: hand-made position sets in equal
// houses, and text read off the plane.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "charts/chart_fixture.h"
#include "engine/position_set.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace analyses_test {

using chart_test::equal_houses;

// Bodies 1..11 at the given longitudes, changed by (body, longitude) pairs.
inline PositionSet with_changes(float ascendant, std::vector<float> bodies,
                                const std::vector<std::pair<int, float>>& changes) {
    for (const auto& [body, longitude] : changes)
        bodies[static_cast<std::size_t>(body - 1)] = longitude;
    return equal_houses(ascendant, bodies);
}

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

// Same colours inside and outside a rectangle, counted separately.
inline int differing_pixels(const Plane& a, const Plane& b, int x1, int y1, int x2, int y2,
                            bool inside) {
    int n = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool in = x >= x1 && x <= x2 && y >= y1 && y <= y2;
            if (in == inside && a.pixels[y][x] != b.pixels[y][x]) ++n;
        }
    return n;
}

}  // namespace analyses_test
