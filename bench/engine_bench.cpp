// Cost of the engine: a full chart, the Sun and Moon alone, and a year of
// ephemeris rows through the command line into a stream that keeps nothing.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/precise.h"
#include "engine/sidereal.h"
#include "persons/record.h"
#include "shell/cli.h"
#include "shell/cli_args.h"

namespace {

// Times the engine in layers: positions, houses, both together, and whole ephemeris runs through
// the command line. Input comes either from this fixed place with a changing day or from the 2,048
// records of moments(), walked in a ring. Results land in the global ActivePositions, and the
// house system, zodiac and engine are globals too. A benchmark that changes one of these puts the
// default back at its end, because the others rely on it.
PersonRecord greenwich(int day) {
    PersonRecord r = BlankRecord;
    r.Latitude = 51.483333f;
    r.Longitude = 0;
    r.Month = 1;
    r.Day = static_cast<std::int16_t>(day);
    r.Year = 2000;
    r.Hour = 12;
    return r;
}

// 2,048 moments every 53.5 days or so from 1800 to 2100, at hours and
// latitudes that wander, so that no one month or house shape stands for all.
const std::vector<PersonRecord>& moments() {
    // Built on the first call and kept, so callers fetch it before their timed loop.
    static const std::vector<PersonRecord> all = [] {
        std::vector<PersonRecord> v;
        for (int i = 0; i < 2048; ++i) {
            PersonRecord r = BlankRecord;
            // Dividing by 366 and 28 spreads the dates without following the calendar exactly. For
            // i = 1000 the number is 53,500: year 1800 + 146 = 1946, month 1 + 1910 % 12 = 3, day
            // 1 + 20 = 21.
            const int day_number = i * 53 + i / 2;  // days from 1800-01-01
            r.Year = static_cast<std::int16_t>(1800 + day_number / 366);
            r.Month = static_cast<std::int16_t>(1 + (day_number / 28) % 12);
            r.Day = static_cast<std::int16_t>(1 + day_number % 28);
            r.Hour = static_cast<float>((i * 7) % 24) + 0.25f;
            // 37 and 121 share no factor, so every whole latitude from -60 to 60 turns up within
            // 121 records. The hours (7 against 24) and longitudes (71 against 360) work the same
            // way.
            r.Latitude = static_cast<float>((i * 37) % 121 - 60);
            r.Longitude = static_cast<float>((i * 71) % 360 - 180);
            v.push_back(r);
        }
        return v;
    }();
    return all;
}

// Time per chart: each iteration is one chart of the next moment.
void spread_charts(benchmark::State& state, int last_body, bool houses) {
    const std::vector<PersonRecord>& all = moments();
    std::size_t i = 0;
    for (auto _ : state) {
        const PersonRecord& r = all[i];
        // Wraps from the last record to the first, since the library may ask for more passes than
        // there are records.
        i = (i + 1) % all.size();
        compute_positions(r, r.Hour, last_body);
        if (houses) compute_houses(r, r.Hour);
        benchmark::DoNotOptimize(ActivePositions);
    }
}

void BM_FullChart(benchmark::State& state) {
    spread_charts(state, 10, true);
}
BENCHMARK(BM_FullChart);

void BM_SunAndMoonSpread(benchmark::State& state) {
    spread_charts(state, 2, false);
}
BENCHMARK(BM_SunAndMoonSpread);

void BM_PositionsOnly(benchmark::State& state) {
    spread_charts(state, 10, false);
}
BENCHMARK(BM_PositionsOnly);

void BM_HousesOnly(benchmark::State& state) {
    const std::vector<PersonRecord>& all = moments();
    std::size_t i = 0;
    for (auto _ : state) {
        const PersonRecord& r = all[i];
        i = (i + 1) % all.size();
        // Only the houses are computed here, so subtracting this from the full chart does not
        // isolate them exactly; compare it with the positions-only case as well.
        benchmark::DoNotOptimize(compute_houses(r, r.Hour));
    }
}
BENCHMARK(BM_HousesOnly);

// Each house system over the same moments, Placidus first as the yardstick.
void BM_HouseSystem(benchmark::State& state) {
    const HouseSystem systems[] = {HouseSystem::kPlacidus,      HouseSystem::kKoch,
                                   HouseSystem::kRegiomontanus, HouseSystem::kCampanus,
                                   HouseSystem::kEqual,         HouseSystem::kWholeSign,
                                   HouseSystem::kPorphyry};
    // The argument picks the system, so DenseRange(0, 6) below has to cover exactly these seven
    // entries.
    house_system = systems[state.range(0)];
    state.SetLabel(house_system_option_name(house_system));
    const std::vector<PersonRecord>& all = moments();
    std::size_t i = 0;
    for (auto _ : state) {
        const PersonRecord& r = all[i];
        i = (i + 1) % all.size();
        benchmark::DoNotOptimize(compute_houses(r, r.Hour));
    }
    // The setting is global and would otherwise carry over into the benchmarks that run next.
    house_system = HouseSystem::kPlacidus;
}
BENCHMARK(BM_HouseSystem)->DenseRange(0, 6);

// A sidereal chart: the ayanamsa is subtracted from every longitude.
void BM_FullChartSidereal(benchmark::State& state) {
    chart_zodiac = Zodiac::kLahiri;
    spread_charts(state, 10, true);
    // Back to the default, or later charts would be sidereal too.
    chart_zodiac = Zodiac::kTropical;
}
BENCHMARK(BM_FullChartSidereal);

// The same chart through the Swiss Ephemeris (classic values first, then the
// library's), as the program computes a chart.
void BM_FullChartPrecise(benchmark::State& state) {
    if (!precise_engine_available()) {
        state.SkipWithError("built without the Swiss Ephemeris");
        // SkipWithError does not leave the function by itself. Returning here, before the engine
        // is switched, leaves nothing to restore.
        return;
    }
    position_engine = PositionEngine::kPrecise;
    int day = 1;
    for (auto _ : state) {
        const PersonRecord r = greenwich(day);
        // Cycles through 1 to 28, all valid days of January.
        day = day % 28 + 1;
        compute_positions_and_houses(r, r.Hour);
        benchmark::DoNotOptimize(ActivePositions);
    }
    position_engine = PositionEngine::kClassic;
}
BENCHMARK(BM_FullChartPrecise);

// Polar charts, where the houses' bisection runs.
void BM_PolarHouses(benchmark::State& state) {
    int day = 1;
    for (auto _ : state) {
        PersonRecord r = greenwich(day);
        r.Latitude = 66.0f;
        // The hour follows the day, so the sky turns as well: day 23 gives 23, day 24 gives 0 and
        // day 28 gives 4.
        r.Hour = static_cast<float>(day % 24);
        day = day % 28 + 1;
        benchmark::DoNotOptimize(compute_houses(r, r.Hour));
    }
}
BENCHMARK(BM_PolarHouses);

void BM_SunAndMoon(benchmark::State& state) {
    int day = 1;
    for (auto _ : state) {
        const PersonRecord r = greenwich(day);
        day = day % 28 + 1;
        compute_positions(r, r.Hour, 2);
        benchmark::DoNotOptimize(ActivePositions);
    }
}
BENCHMARK(BM_SunAndMoon);

class NullBuffer : public std::streambuf {
protected:
    // Returning the character and not end-of-file tells the stream that it was accepted; xsputn
    // likewise claims all n. Otherwise the stream would go bad and later output would be skipped,
    // making the run look too fast.
    int_type overflow(int_type c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void ephemeris_year(benchmark::State& state, const char* format, bool precise = false) {
    std::vector<std::string> args = {"kelvoran",   "ephemeris", "--from",
                                     "2000-01-01", "--to",      "2000-12-31"};
    // A null format adds no option, which leaves the command at its text output.
    if (format) args.push_back(format);
    if (precise) {
        if (!precise_engine_available()) {
            state.SkipWithError("built without the Swiss Ephemeris");
            return;
        }
        // Options must be complete before argv is built below, because growing the vector can move
        // the strings that argv points into.
        args.insert(args.end(), {"--engine", "precise"});
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    NullBuffer null;
    std::ostream out(&null), err(&null);
    for (auto _ : state) {
        const int status = run_command_line(static_cast<int>(args.size()), argv.data(), out, err);
        benchmark::DoNotOptimize(status);
    }
    // 2000 is a leap year, so the range holds 366 days and the rate is in rows per second.
    state.SetItemsProcessed(state.iterations() * 366);
}

void BM_EphemerisYearCsv(benchmark::State& state) {
    ephemeris_year(state, "--csv");
}
void BM_EphemerisYearJson(benchmark::State& state) {
    ephemeris_year(state, "--json");
}
void BM_EphemerisYearCsvPrecise(benchmark::State& state) {
    ephemeris_year(state, "--csv", true);
    // The run selects the precise engine by option; this makes sure that later benchmarks start
    // from the classic one.
    position_engine = PositionEngine::kClassic;
}
void BM_EphemerisYearText(benchmark::State& state) {
    ephemeris_year(state, nullptr);
}
BENCHMARK(BM_EphemerisYearCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EphemerisYearJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EphemerisYearCsvPrecise)->Unit(benchmark::kMillisecond);

// The formatting of one ephemeris row alone, from a chart of the spread.
void ephemeris_row(benchmark::State& state,
                   void (*append_row)(std::string&, const std::string&, const PositionSet&)) {
    const PersonRecord& r = moments()[1000];
    compute_positions(r, r.Hour, 10);
    // A copy, so the rows are formatted from a local set and not from the global slot.
    const PositionSet p = ActivePositions;
    std::string line;
    for (auto _ : state) {
        // The row function appends, so the line is emptied first. In practice clear keeps the
        // capacity, and after the first row the string seldom needs new memory.
        line.clear();
        append_row(line, "2000-01-01", p);
        benchmark::DoNotOptimize(line.data());
    }
}
void BM_EphemerisCsvRow(benchmark::State& state) {
    ephemeris_row(state, append_ephemeris_csv_row);
}
BENCHMARK(BM_EphemerisCsvRow);
void BM_EphemerisJsonRow(benchmark::State& state) {
    ephemeris_row(state, append_ephemeris_json_row);
}
BENCHMARK(BM_EphemerisJsonRow);
BENCHMARK(BM_EphemerisYearText)->Unit(benchmark::kMillisecond);

}  // namespace
