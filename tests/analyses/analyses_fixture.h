// Shared set-up of the analysis tests: hand-made position sets in equal
// houses, and text read off the plane.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/chart_fixture.h"
#include "engine/position_set.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "support/text_check.h"

namespace analyses_test {

using chart_test::equal_houses;

// Bodies 1..11 at the given longitudes, changed by (body, longitude) pairs.
inline PositionSet with_changes(float ascendant, std::vector<float> bodies,
                                const std::vector<std::pair<int, float>>& changes) {
    for (const auto& [body, longitude] : changes)
        bodies[static_cast<std::size_t>(body - 1)] = longitude;
    return equal_houses(ascendant, bodies);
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
