// Whole processes from start to end, their output discarded. Start-up:
// kelvoran --version, a chart as JSON and a headless run of an empty script,
// against a trivial C program (trivial_program, beside this one); the
// differences are what start-up costs. Run the cases interleaved, so the
// machine's load falls on all alike:
//   process_bench --benchmark_filter=Start --benchmark_repetitions=30
//                 --benchmark_enable_random_interleaving=true
//                 --benchmark_report_aggregates_only=true
// And the ephemeris of three centuries as CSV and as JSON, where the writing
// of the rows counts. KELVORAN_PROGRAM names another kelvoran to measure (an
// older build, say).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string beside_this_program(const std::string& name) {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    const std::string path(self, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + name;
}

std::string kelvoran() {
    const char* chosen = std::getenv("KELVORAN_PROGRAM");
    return chosen && *chosen ? chosen : beside_this_program("kelvoran");
}

// A working directory holding an empty script: the headless program starts,
// draws its first screens and ends at its first keyboard read.
char scratch_path[] = "/tmp/kelvoran-startup-bench-XXXXXX";

std::string scratch() {
    static const bool made = [] {
        if (!::mkdtemp(scratch_path)) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch_path, ignored);
        });
        std::ofstream(std::string(scratch_path) + "/empty.txt");
        return true;
    }();
    (void)made;
    return scratch_path;
}

// Runs the command with its output discarded; false unless it ends with 0.
bool run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void measure(benchmark::State& state, const std::vector<std::string>& command) {
    for (auto _ : state) {
        if (!run(command)) {
            state.SkipWithError(("failed: " + command[0]).c_str());
            break;
        }
    }
}

void BM_StartTrivialProgram(benchmark::State& state) {
    measure(state, {beside_this_program("trivial_program")});
}
BENCHMARK(BM_StartTrivialProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartVersion(benchmark::State& state) {
    measure(state, {kelvoran(), "--version"});
}
BENCHMARK(BM_StartVersion)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartChartJson(benchmark::State& state) {
    measure(state, {kelvoran(), "chart", "--date", "2000-01-01", "--time", "12.00", "--zone", "0",
                    "--lat", "51.29", "--lon", "0", "--json"});
}
BENCHMARK(BM_StartChartJson)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartHeadlessEmptyScript(benchmark::State& state) {
    measure(state, {kelvoran(), "--headless", "--script", scratch() + "/empty.txt", "--workdir",
                    scratch()});
}
BENCHMARK(BM_StartHeadlessEmptyScript)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EphemerisCenturies(benchmark::State& state) {
    const char* format = state.range(0) == 0 ? "--csv" : "--json";
    state.SetLabel(format + 2);
    measure(state, {kelvoran(), "ephemeris", "--from", "1800-01-01", "--to", "2099-12-31", format});
    state.SetItemsProcessed(state.iterations() * 109573);
}
BENCHMARK(BM_EphemerisCenturies)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
