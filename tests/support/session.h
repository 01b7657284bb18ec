// A scripted session for the shell and editor tests: a fresh working
// directory, the headless backend fed from a script, and the snapshots it
// took. Header-only so the persons tests can use it too.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backends.h"
#include "support/headless.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"

// Entered for the test's lifetime and removed afterwards, with the shipped
// data hidden so that a missing file is really missing.
struct TempWorkdir : TempDir {
    TempWorkdir() : TempDir(ShippedData::kHidden) {}
};

// Starts the headless backend on a script, with the 80x60 grid, the clock
// reading `now` and, when `mouse`, a mouse driver found.
inline void start_script(const std::string& script, bool mouse = true,
                         ClockReading now = ClockReading{2000, 1, 1, 12, 0, 0}) {
    std::vector<ScriptItem> items;
    std::string error;
    ASSERT_TRUE(parse_script(script, items, error)) << error;
    HeadlessOptions options;
    options.script = items;
    options.write_snapshots = false;
    options.mouse = mouse;
    options.clock = now;
    headless_backend_start(options);
    set_text_grid(80, 60);
    mouse_reset();
}

// Runs `body`; false when the script ran out before it returned.
template <class Body>
bool finishes(Body body) {
    try {
        body();
        return true;
    } catch (const ProgramEnd&) {
        return false;
    }
}

inline bool has_snapshot(const std::string& name) {
    return headless_snapshot_planes().count(name) != 0;
}

// Colour numbers of a snapshot as a flat 640*480 picture (empty if absent).
inline std::vector<std::uint8_t> snapshot_pixels(const std::string& name) {
    auto found = headless_snapshot_planes().find(name);
    if (found == headless_snapshot_planes().end()) return {};
    const Plane& p = found->second;
    return std::vector<std::uint8_t>(&p.pixels[0][0],
                                     &p.pixels[0][0] + kScreenWidth * kScreenHeight);
}

inline std::vector<std::uint8_t> plane_pixels() {
    return std::vector<std::uint8_t>(&plane.pixels[0][0],
                                     &plane.pixels[0][0] + kScreenWidth * kScreenHeight);
}

inline int pixel(const std::vector<std::uint8_t>& picture, int x, int y) {
    return picture[static_cast<std::size_t>(y) * kScreenWidth + x];
}

// A busy picture in every colour, so a lost or misplaced pixel shows.
inline void fill_pattern() {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            plane.pixels[y][x] = static_cast<std::uint8_t>((x * 7 + y * 3 + x / 5) % 16);
}

// The pixels of two pictures that differ, counted.
inline int differing_pixels(const std::vector<std::uint8_t>& a,
                            const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (std::size_t k = 0; k < a.size(); ++k) n += a[k] != b[k];
    return n;
}

// The bounding box of the pixels where two pictures differ.
struct Changed {
    int x1 = kScreenWidth, y1 = kScreenHeight, x2 = -1, y2 = -1;
};
inline Changed changed_area(const std::vector<std::uint8_t>& before,
                            const std::vector<std::uint8_t>& after) {
    Changed c;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (pixel(before, x, y) != pixel(after, x, y)) {
                c.x1 = std::min(c.x1, x);
                c.y1 = std::min(c.y1, y);
                c.x2 = std::max(c.x2, x);
                c.y2 = std::max(c.y2, y);
            }
    return c;
}
