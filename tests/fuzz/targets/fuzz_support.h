// What every fuzz target shares: a scratch working directory for the whole
// run, the headless backend driven by a fixed script, and a check that ends
// the run loudly when an invariant breaks (libFuzzer then keeps the input).
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    // $TMPDIR may be a memory file system, where the writes' syncs cost nothing.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kelvoran-fuzz-XXXXXX";
    char* name = pattern.data();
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

inline std::vector<int> open_descriptors() {
    std::vector<int> found;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return found;
    while (const dirent* entry = readdir(dir)) {
        const int fd = std::atoi(entry->d_name);
        if (entry->d_name[0] != '.' && fd != dirfd(dir)) found.push_back(fd);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}

// Runs a piece of the program. The script running out ends it as it ends a
// run; the files it had open then would close with the program, so they are
// closed here. A piece that returns must have closed every file it opened.
template <class Action>
void run(Action action) {
    const std::vector<int> before = open_descriptors();
    bool ended = false;
    try {
        action();
    } catch (const ProgramEnd&) {
        ended = true;
    }
    for (int fd : open_descriptors()) {
        if (std::binary_search(before.begin(), before.end(), fd)) continue;
        if (!ended) {
            std::fprintf(stderr, "kelvoran fuzz: broken: a file is left open (descriptor %d)\n", fd);
            std::abort();
        }
        close(fd);
    }
}

inline void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "kelvoran fuzz: broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
