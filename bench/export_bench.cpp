// Saving a chart screen as GIF, BMP and PNG, and kelvoran render as a whole
// process (the kelvoran beside this program).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "charts/wheel.h"
#include "greenwich_chart.h"
#include "engine/houses.h"
#include "engine/positions.h"
#include "export/save_screen.h"
#include "persons/record.h"
#include "screen/screen.h"

namespace {

// A scratch directory for the pictures, entered once and removed at the end.
char scratch_path[] = "/tmp/kelvoran-export-bench-XXXXXX";

// Creates and enters the directory on the first call only; later calls find the static already
// set. Relative picture names depend on it, so it has to run before anything is saved.
void scratch() {
    static const bool made = [] {
        if (!::mkdtemp(scratch_path) || ::chdir(scratch_path) != 0) std::abort();
        // atexit takes a plain function pointer, so the lambda captures nothing and reaches the
        // path through the global array.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch_path, ignored);
        });
        return true;
    }();
    (void)made;
}

// Leaves a finished wheel on the screen for the save benchmarks. It is drawn once, before their
// loops, so they time only encoding and writing.
void chart_screen() {
    scratch();
    compute_greenwich_chart();
    set_text_grid(80, 60);
    radix_chart_european();
}

void BM_GifOfAChartScreen(benchmark::State& state) {
    chart_screen();
    for (auto _ : state)
        if (save_screen_gif("CHART.GIF", 640, 480, 0, 0, 639, 479, 16, 2) != 0)
            state.SkipWithError("write failed");
}
BENCHMARK(BM_GifOfAChartScreen)->Unit(benchmark::kMillisecond);

void BM_BmpOfAChartScreen(benchmark::State& state) {
    chart_screen();
    for (auto _ : state)
        if (save_screen_bmp("CHART.BMP") != 0) state.SkipWithError("write failed");
}
BENCHMARK(BM_BmpOfAChartScreen)->Unit(benchmark::kMillisecond);

void BM_PngOfAChartScreen(benchmark::State& state) {
    chart_screen();
    for (auto _ : state)
        if (save_screen_png("CHART.PNG") != 0) state.SkipWithError("write failed");
}
BENCHMARK(BM_PngOfAChartScreen)->Unit(benchmark::kMillisecond);

void BM_RenderProcess(benchmark::State& state) {
    scratch();
    char self[4096];
    // readlink adds no terminating zero; the string below is therefore built from the returned
    // length.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        state.SkipWithError("cannot find this program");
        return;
    }
    std::string program(self, static_cast<std::size_t>(n));
    // Swaps this program's own file name for kelvoran: /x/bench becomes /x/kelvoran.
    program = program.substr(0, program.rfind('/')) + "/kelvoran";
    const std::string format = state.range(0) == 0 ? "png" : state.range(0) == 1 ? "bmp" : "gif";
    state.SetLabel(format);
    // A relative name works because the child inherits the scratch directory as its working
    // directory.
    const std::string out = "render." + format;
    for (auto _ : state) {
        // The child becomes kelvoran. If that fails it leaves through _exit, which skips the
        // atexit handler; a plain exit would delete the scratch directory while the parent still
        // uses it.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl(program.c_str(), "kelvoran", "render", "--date", "2000-01-01", "--time",
                    "12.00", "--zone", "0", "--lat", "51.29", "--lon", "0", "--out", out.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal has no exit code, so WIFEXITED is asked first. A failed exec
        // shows up here as 127.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kelvoran render failed");
            break;
        }
    }
}
BENCHMARK(BM_RenderProcess)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
