// The drawing hot paths: a full-screen fill, a few hundred lines and circles
// (as a chart wheel draws them), glyph text, and one frame converted through
// the palette as it is shown.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace {

// A fixed pseudo-random sequence, so every run draws the same figures.
struct Lcg {
    // Each benchmark makes its own generator, so its figures do not depend on which others ran
    // before.
    std::uint32_t state = 12345;
    // Gives a number from 0 to range - 1; range must be positive. The unsigned product wraps at 32
    // bits by design, and the low 8 bits are dropped because they repeat soonest in such a
    // generator. The first call turns 12345 into 87628868; shifted that is 342300, and next(800)
    // returns 700.
    int next(int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    }
};

void BM_FullScreenFill(benchmark::State& state) {
    set_graphics_mode();
    int colour = 0;
    for (auto _ : state) {
        // The mask cycles the colour through 0 to 15, so successive fills write different values.
        fill_box(0, 0, kScreenWidth - 1, kScreenHeight - 1, colour++ & 15);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullScreenFill)->Unit(benchmark::kMicrosecond);

void BM_Lines(benchmark::State& state) {
    set_graphics_mode();
    const int count = static_cast<int>(state.range(0));
    std::vector<int> ends;
    Lcg rng;
    // Four numbers a line, x and y of both ends, each from -80 to 719. They are drawn up before
    // the loop, so the generator is not timed.
    for (int k = 0; k < 4 * count; ++k) ends.push_back(rng.next(800) - 80);   // some clipped
    for (auto _ : state) {
        for (int k = 0; k < count; ++k) draw_line(ends[4 * k], ends[4 * k + 1], ends[4 * k + 2], ends[4 * k + 3], k & 15);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Lines)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_Circles(benchmark::State& state) {
    set_graphics_mode();
    const int count = static_cast<int>(state.range(0));
    std::vector<int> figures;
    Lcg rng;
    for (int k = 0; k < count; ++k) {
        figures.push_back(rng.next(640));
        figures.push_back(rng.next(480));
        // Radii run from 2 to 201, so no circle shrinks to a point, and large ones near an edge
        // cross it.
        figures.push_back(2 + rng.next(200));
    }
    for (auto _ : state) {
        for (int k = 0; k < count; ++k)
            draw_circle(static_cast<float>(figures[3 * k]), static_cast<float>(figures[3 * k + 1]),
                        static_cast<float>(figures[3 * k + 2]), k & 15);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Circles)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_RomTextRow(benchmark::State& state) {
    set_graphics_mode();
    const std::string row(80, 'K');
    for (auto _ : state) {
        draw_rom_text(0, 100, row, 0x1E, 8);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RomTextRow)->Unit(benchmark::kMicrosecond);

void BM_FrameThroughPalette(benchmark::State& state) {
    set_graphics_mode();
    // The pattern uses all 16 colours and changes at every step along a row, so the conversion
    // never meets a long run of one colour.
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) plane.pixels[y][x] = static_cast<std::uint8_t>((x ^ y) & 15);
    // One 32-bit value per pixel, allocated once so that the loop times only the conversion.
    std::vector<std::uint32_t> frame(kScreenWidth * kScreenHeight);
    for (auto _ : state) {
        plane_to_rgba(frame.data());
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameThroughPalette)->Unit(benchmark::kMicrosecond);

}  // namespace
