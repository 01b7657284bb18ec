// kelvoran batch on 100,000 varied records, CSV to JSON lines, the output
// discarded: on one thread and on 2, 4 and 8 (where the machine has them).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "shell/cli.h"

namespace {

constexpr int kRecords = 100000;

// The input file, written once: every century of the classic theory, every
// hour and zone, latitudes to 60 north and south (where nearly everyone is
// born; nearer the poles the Placidus search takes several times longer).
struct BatchInput {
    std::string path;
    BatchInput() {
        char pattern[] = "/tmp/kelvoran-batch-bench-XXXXXX";
        const std::string dir = ::mkdtemp(pattern) ? pattern : "/tmp";
        path = dir + "/births.csv";
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::mt19937 random(30);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        std::fprintf(f, "name,date,time,zone,latitude,longitude\n");
        for (int k = 0; k < kRecords; ++k)
            std::fprintf(f, "P%d,%04d-%02d-%02d,%d.%02d,%d.00,%d%c%02d,%d%c%02d\n", k,
                         1800 + pick(300), 1 + pick(12), 1 + pick(28), pick(24), pick(60),
                         pick(25) - 12, pick(61), pick(2) ? 'N' : 'S', pick(60), pick(180),
                         pick(2) ? 'W' : 'E', pick(60));
        std::fclose(f);
    }
    ~BatchInput() { std::filesystem::remove_all(std::filesystem::path(path).parent_path()); }
};

const BatchInput& input() {
    static const BatchInput in;
    return in;
}

// Counts the bytes and keeps none.
class Discard : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_BatchCsvToJsonLines(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    if (threads > static_cast<int>(std::thread::hardware_concurrency())) {
        state.SkipWithError("fewer cores than threads");
        return;
    }
    std::vector<std::string> args = {"kelvoran",   "batch",     "--in",
                                     input().path, "--threads", std::to_string(threads)};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Discard sink;
    std::ostream out(&sink), err(&sink);
    for (auto _ : state) {
        const int status = run_command_line(static_cast<int>(argv.size()), argv.data(), out, err);
        if (status != 0) state.SkipWithError("the batch failed");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_BatchCsvToJsonLines)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
