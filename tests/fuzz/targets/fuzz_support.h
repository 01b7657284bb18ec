// What every fuzz target shares: a scratch working directory for the whole
// run, the headless backend driven by a fixed script, and a check that ends
// the run loudly when an invariant breaks (libFuzzer then keeps the input).
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backends.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace fuzz {

inline std::string& workdir() {
    static std::string path;
    return path;
}

// Entered once; removed again when the run ends.
inline void enter_workdir() {
    if (!workdir().empty()) return;
    char name[] = "/tmp/kelvoran-fuzz-XXXXXX";
    if (!mkdtemp(name) || chdir(name) != 0) {
        std::perror("kelvoran fuzz: scratch directory");
        std::abort();
    }
    workdir() = name;
    set_data_directory(KELVORAN_SOURCE_DATA_DIR);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(workdir(), ignored);
    });
}

inline void put_file(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::FILE* fp = std::fopen(name.c_str(), "wb");
    if (!fp) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, fp) != size) std::abort();
    std::fclose(fp);
}

// The headless backend afresh, with `script` as the user's input.
inline void start(const std::string& script) {
    HeadlessOptions options;
    std::string error;
    if (!parse_script(script, options.script, error)) {
        std::fprintf(stderr, "kelvoran fuzz: bad fixed script: %s\n", error.c_str());
        std::abort();
    }
    options.write_snapshots = false;
    headless_backend_start(options);
}

// Runs a piece of the program; the script running out ends it as it ends a run.
template <class Action>
void run(Action action) {
    try {
        action();
    } catch (const ProgramEnd&) {
    }
}

inline void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "kelvoran fuzz: broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
