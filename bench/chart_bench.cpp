// Drawing one chart of the default place, positions already computed.
#include <benchmark/benchmark.h>

#include "charts/alto_azimuth.h"
#include "charts/wheel.h"
#include "greenwich_chart.h"
#include "engine/houses.h"
#include "engine/positions.h"
#include "engine/position_set.h"
#include "persons/record.h"
#include "screen/screen.h"

namespace {

// Times the drawing routines alone: the wheels and the alto-azimuth chart draw from the global
// active chart, which is computed here once, before the timed loop, together with the palette. The
// glyph spread needs neither and works on a local array.
void prepare_chart() {
    compute_greenwich_chart();
    set_standard_palette();
}

void BM_EuropeanWheel(benchmark::State& state) {
    prepare_chart();
    for (auto _ : state) {
        radix_chart_european();
        // The drawing returns nothing, so this makes the compiler treat its writes to memory as
        // needed.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EuropeanWheel)->Unit(benchmark::kMicrosecond);

void BM_WesternWheel(benchmark::State& state) {
    prepare_chart();
    for (auto _ : state) {
        radix_chart_western();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WesternWheel)->Unit(benchmark::kMicrosecond);

void BM_AltoAzimuthChart(benchmark::State& state) {
    prepare_chart();
    for (auto _ : state) {
        radix_chart_alto_azimuth();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AltoAzimuthChart)->Unit(benchmark::kMicrosecond);

void BM_GlyphSpreadOfACluster(benchmark::State& state) {
    float longitudes[12] = {};
    // Eleven bodies 0.4 degrees apart, from 100.4 to 104.4, so close that their glyphs compete for
    // room. Slot 0 stays zero.
    for (int i = 1; i <= 11; ++i) longitudes[i] = 100 + 0.4f * static_cast<float>(i);
    for (auto _ : state) benchmark::DoNotOptimize(spread_glyph_angles(longitudes));
}
BENCHMARK(BM_GlyphSpreadOfACluster)->Unit(benchmark::kMicrosecond);

}  // namespace
