// What the export tests share: screens to write, the files they become,
// and a backend that watches the screen each time a writer shows it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/screen.h"
#include "support/headless.h"

namespace export_test {

// Random colour numbers 0..15 over the whole plane, with the standard palette.
inline void random_screen(unsigned seed) {
    std::mt19937 random(seed);
    for (auto& row : plane.pixels)
        for (auto& p : row) p = static_cast<std::uint8_t>(random() % 16);
    set_standard_palette();
}

inline std::vector<std::uint8_t> bytes_of(const std::string& path) {
    const std::string text = file_contents(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

inline long little_endian(const std::vector<std::uint8_t>& b, std::size_t at, int size) {
    long v = 0;
    for (int i = size - 1; i >= 0; --i) v = v * 256 + b.at(at + static_cast<std::size_t>(i));
    return v;
}

// The progress bar at (bar_x, bar_y) as each present() saw it.
struct BarView {
    bool outlined;   // the four corners of the outline are red
    int yellow;      // yellow pixels along the bar's middle row
    std::vector<std::uint8_t> pixels;  // the bar's 21 rows of 210 pixels
};

constexpr int kBarWidth = 210, kBarHeight = 21;

struct BarWatch {
    static inline int bar_x = 0, bar_y = 0;
    static inline std::vector<BarView> views;
    static void present(bool) {
        const auto& px = plane.pixels;
        BarView v{};
        v.outlined = px[bar_y][bar_x] == kRed && px[bar_y][bar_x + 209] == kRed &&
                     px[bar_y + 20][bar_x] == kRed && px[bar_y + 20][bar_x + 209] == kRed;
        for (int x = bar_x + 1; x <= bar_x + 208; ++x) v.yellow += px[bar_y + 10][x] == kYellow;
        for (int y = bar_y; y < bar_y + kBarHeight; ++y)
            v.pixels.insert(v.pixels.end(), &px[y][bar_x], &px[y][bar_x + kBarWidth]);
        views.push_back(v);
    }
};

// The pictures a bar should show for the fractions a writer reports row by
// row: one for each new filled width w = 208 x fraction (to the nearest
// pixel). Each is the red outline, yellow inside from the left up to w - 1
// and black from w on (the black fill starts on the last yellow column).
inline std::vector<std::vector<std::uint8_t>> bar_pictures(const std::vector<float>& fractions) {
    std::vector<std::vector<std::uint8_t>> pictures;
    long shown = -1;
    for (const float f : fractions) {
        const long w = std::lround(208.0 * static_cast<double>(f));
        if (w == shown) continue;
        shown = w;
        std::vector<std::uint8_t> p(kBarWidth * kBarHeight, kRed);
        for (int y = 1; y < kBarHeight - 1; ++y)
            for (int x = 1; x < kBarWidth - 1; ++x)
                p[static_cast<std::size_t>(y * kBarWidth + x)] = x < w ? kYellow : kBlack;
        pictures.push_back(p);
    }
    return pictures;
}

// Installs the watching backend for its lifetime.
class WatchBar {
public:
    WatchBar(int x, int y) : previous_(platform) {
        BarWatch::bar_x = x;
        BarWatch::bar_y = y;
        BarWatch::views.clear();
        backend_.name = "watch";
        backend_.present = BarWatch::present;
        platform = &backend_;
    }
    ~WatchBar() { platform = previous_; }
    const std::vector<BarView>& views() const { return BarWatch::views; }

private:
    PlatformBackend backend_{};
    const PlatformBackend* previous_;
};

}  // namespace export_test
