// Cost of the precise engine's exact events: a solar return with its chart,
// a year of moon phases and a year of eclipses, each from the library. The
// years change from one run to the next, so that no one lunation stands for all.
#include <benchmark/benchmark.h>

#include "engine/derived.h"
#include "engine/position_set.h"
#include "engine/precise.h"
#include "persons/record.h"
#include "tables/moon_phases.h"

namespace {

PersonRecord rome() {
    PersonRecord r = BlankRecord;
    r.Latitude = 41.9f;
    r.Longitude = -12.48f;
    r.TimeZone = -1;
    r.Month = 3;
    r.Day = 9;
    r.Year = 1961;
    r.Hour = 6.5f;
    return r;
}

int next_year(int year) { return year == 2100 ? 1900 : year + 1; }

// The return's moment by root search, then its positions and houses, as R computes it.
void BM_PreciseSolarReturn(benchmark::State& state) {
    if (!precise_engine_available()) {
        state.SkipWithError("built without the Swiss Ephemeris");
        return;
    }
    position_engine = PositionEngine::kPrecise;
    const PersonRecord natal = rome();
    ActiveRecord = natal;
    compute_chart_positions();
    const float natal_sun = ActivePositions.BodyLongitude[kSun];
    int year = 1962;
    for (auto _ : state) {
        ActiveRecord = natal;
        ActiveRecord.Year = static_cast<std::int16_t>(year);
        year = year == 2100 ? 1962 : year + 1;
        compute_solar_return_positions(natal, natal_sun);
        benchmark::DoNotOptimize(ActivePositions);
    }
    position_engine = PositionEngine::kClassic;
}
BENCHMARK(BM_PreciseSolarReturn)->Unit(benchmark::kMillisecond);

// A year's list in the precise engine, a different year each time.
template <typename List>
void precise_year_list(benchmark::State& state, List (*list_of)(int)) {
    if (!precise_engine_available()) {
        state.SkipWithError("built without the Swiss Ephemeris");
        return;
    }
    position_engine = PositionEngine::kPrecise;
    int year = 1900;
    for (auto _ : state) {
        const List list = list_of(year);
        year = next_year(year);
        benchmark::DoNotOptimize(list);
    }
    position_engine = PositionEngine::kClassic;
}

// The 57 phases of the K screen, each by root search.
void BM_PreciseYearOfPhases(benchmark::State& state) {
    precise_year_list(state, moon_phase_list_of);
}
BENCHMARK(BM_PreciseYearOfPhases)->Unit(benchmark::kMillisecond);

// The L screen's year: the library's solar and lunar eclipse searches.
void BM_PreciseYearOfEclipses(benchmark::State& state) {
    precise_year_list(state, eclipses_of);
}
BENCHMARK(BM_PreciseYearOfEclipses)->Unit(benchmark::kMillisecond);

}  // namespace
