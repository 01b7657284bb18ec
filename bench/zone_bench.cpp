// The zone in force at a date: one question to tzdata, alone and from eight
// threads at once (the batch charts of several cores ask so).
#include <benchmark/benchmark.h>

#include <cstddef>

#include "platform/timezones.h"

namespace {

struct Question {
    const char* zone;
    int year, month, day;
    float hour;
};

const Question kQuestions[] = {
    {"Europe/Paris", 1990, 7, 14, 12.0f},  {"America/New_York", 1975, 1, 4, 8.5f},
    {"Europe/Dublin", 1990, 1, 15, 23.0f}, {"Australia/Sydney", 2001, 10, 7, 2.5f},
    {"Asia/Kolkata", 1943, 3, 1, 6.0f},    {"America/Sao_Paulo", 1913, 6, 1, 12.0f},
    {"Europe/London", 1970, 6, 1, 0.25f},  {"Africa/El_Aaiun", 1976, 4, 14, 1.0f},
};

void BM_ZoneOffsetAt(benchmark::State& state) {
    std::size_t k = 0;
    for (auto _ : state) {
        const Question& q = kQuestions[k++ % std::size(kQuestions)];
        benchmark::DoNotOptimize(zone_offset_at(q.zone, q.year, q.month, q.day, q.hour));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ZoneOffsetAt)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace
