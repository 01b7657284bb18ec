// Whole-plane comparisons for drawing tests: a copy of the plane as the
// expected picture, and a match that names the first differing pixel and
// saves both pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "support/headless.h"

struct Canvas {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kScreenWidth * kScreenHeight, 0);
    std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * kScreenWidth + x]; }
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kScreenWidth + x]; }
    // Sets a pixel if it lies on the plane.
    void set(long long x, long long y, std::uint8_t colour) {
        if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) at(static_cast<int>(x), static_cast<int>(y)) = colour;
    }
};

inline Canvas snapshot() {
    Canvas c;
    std::memcpy(c.pixels.data(), plane.pixels, c.pixels.size());
    return c;
}

inline void fill_plane_with(std::uint8_t colour) { std::memset(plane.pixels, colour, sizeof plane.pixels); }

// A busy picture in every colour, so a lost or misplaced pixel shows.
inline void fill_plane_pattern() {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) plane.pixels[y][x] = static_cast<std::uint8_t>((x * 7 + y * 3 + x / 5) % 16);
}

inline ::testing::AssertionResult plane_matches(const Canvas& expected) {
    int differences = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (plane.pixels[y][x] != expected.at(x, y)) {
                if (differences++ == 0) { first_x = x; first_y = y; }
            }
        }
    }
    if (differences == 0) return ::testing::AssertionSuccess();
    auto wanted = std::make_unique<Plane>(plane);
    std::memcpy(wanted->pixels, expected.pixels.data(), expected.pixels.size());
    save_mismatch(*wanted, plane);
    return ::testing::AssertionFailure()
           << differences << " pixels differ; first at (" << first_x << "," << first_y << "): plane "
           << int(plane.pixels[first_y][first_x]) << ", expected " << int(expected.at(first_x, first_y));
}

inline int count_colour(int colour) {
    int n = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) n += plane.pixels[y][x] == colour;
    return n;
}
