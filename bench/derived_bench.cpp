// Cost of the derived charts: the solar-return moment, and a progressed and a
// directed chart from a natal chart at rest.
#include <benchmark/benchmark.h>

#include "engine/derived.h"
#include "engine/position_set.h"
#include "persons/record.h"

namespace {

// Times derived charts for one fixed birth, varied only by day or year. The solar return works on
// a local record, while the other two first fill the global active chart and then derive from it
// repeatedly.
PersonRecord rome(int day) {
    PersonRecord r = BlankRecord;
    r.Latitude = 41.9f;
    r.Longitude = -12.48f;
    r.TimeZone = -1;
    r.Month = 3;
    r.Day = static_cast<std::int16_t>(day);
    r.Year = 1961;
    r.Hour = 6.5f;
    return r;
}

void BM_SolarReturnMoment(benchmark::State& state) {
    int year = 1962;
    for (auto _ : state) {
        PersonRecord r = rome(9);
        r.Year = static_cast<std::int16_t>(year);
        // Runs through the 139 years from 1962 to 2100 and starts over, so the mean does not rest
        // on one year.
        year = year == 2100 ? 1962 : year + 1;
        find_solar_return_moment(r, 348.42f);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_SolarReturnMoment);

void BM_ProgressedChart(benchmark::State& state) {
    ActiveRecord = rome(9);
    // The natal chart must be in place before the loop; it is computed once and its cost stays out
    // of the result.
    compute_chart_positions();
    for (auto _ : state) {
        compute_progressed_chart(30);
        benchmark::DoNotOptimize(ProgressedPositions);
    }
}
BENCHMARK(BM_ProgressedChart);

void BM_DirectedChart(benchmark::State& state) {
    ActiveRecord = rome(9);
    compute_chart_positions();
    for (auto _ : state) {
        compute_directed_chart(30);
        benchmark::DoNotOptimize(DirectionsPositions);
    }
}
BENCHMARK(BM_DirectedChart);

}  // namespace
