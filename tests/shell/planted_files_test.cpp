// Every path that replaces a user's file, against what others may leave in
// the working directory: symbolic links planted at temporary names (and
// planted again while the program writes), private and read-only files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "screen/dialogs.h"
#include "shell/cli_run.h"
#include "support/session.h"
#include "shell/write_paths.h"

namespace fs = std::filesystem;

namespace {

using write_paths::attempt;
using write_paths::Outcome;
using write_paths::WritePath;

// The paths, and `kelvoran render` over an existing picture.
std::vector<WritePath> paths_and_render() {
    std::vector<WritePath> paths = write_paths::all();
    paths.push_back({"render --out over an old picture", "CHART.PNG", "an older picture", [] {
                         const CliRun r =
                             run_cli({"render", "--date", "2000-01-01", "--time", "12.00", "--zone",
                                      "0", "--lat", "51.29", "--lon", "0", "--out", "CHART.PNG"});
                         // Its refusals go to stderr; as the boxes' code for attempt().
                         const bool denied =
                             r.status == 1 &&
                             r.err.find("cannot write CHART.PNG: permission denied") !=
                                 std::string::npos;
                         last_reported_file_error = r.status == 0 ? 0 : denied ? 70 : -1;
                     }});
    return paths;
}

mode_t mode_of(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class PlantedFiles : public ::testing::Test {
protected:
    void TearDown() override { file_clear_injected_failures(); }
    TempWorkdir dir;
};

// Links at the names temporaries used to have and at names of the form they
// have now, and for a second a thread that turns every temporary it sees
// into a link: the link's target is never written.
TEST_F(PlantedFiles, ALinkAtATemporaryNameNeverRedirectsTheWrite) {
    const std::string victim = dir.path() + "-victim.txt";
    put_file(victim, "the victim's own text");
    for (const WritePath& path : paths_and_render()) {
        const std::string stem = std::string(path.file).substr(0, std::string(path.file).find('.'));
        std::vector<std::string> planted = {stem + ".tmp",
                                            stem + "~1.tmp",
                                            stem + "~2.tmp",
                                            std::string(path.file) + ".tmp",
                                            std::string(path.file) + ".000000.tmp",
                                            std::string(path.file) + ".AAAAAA.tmp"};
        std::atomic<bool> stop{false};
        std::thread planter([&] {
            while (!stop) {
                std::error_code ec;
                for (const std::string& name : planted)
                    if (!fs::is_symlink(name, ec)) fs::create_symlink(victim, name, ec);
                for (const auto& entry : fs::directory_iterator(".", ec)) {
                    const fs::path p = entry.path();
                    if (p.extension() != ".tmp" || fs::is_symlink(p, ec)) continue;
                    // Swapped for a link between its making and its rename.
                    fs::remove(p, ec);
                    fs::create_symlink(victim, p, ec);
                }
            }
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        int runs = 0;
        while (std::chrono::steady_clock::now() < end || runs < 3) {
            attempt(path, 0);
            ++runs;
        }
        stop = true;
        planter.join();
        EXPECT_EQ(file_contents(victim), "the victim's own text")
            << path.what << ", " << runs << " runs";
        for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    }
}

// What a killed session leaves, the temporary of its write, goes with the
// next write of that file: each path takes the file's lock first, and under
// it no temporary of the file can be in use.
TEST_F(PlantedFiles, TheNextWriteRemovesATemporaryLeftByAKilledSession) {
    for (const WritePath& path : paths_and_render()) {
        const std::string stale = std::string(path.file) + ".k1LLed.tmp";
        const std::string other = "OTHER.PNG.k1LLed.tmp";  // another file's: kept
        const Outcome out = attempt(path, 0, [&] {
            put_file(stale, "half a write");
            put_file(other, "half a write");
        });
        EXPECT_NE(out.contents, path.before) << path.what << ": nothing was written";
        std::vector<std::string> expected = {other, path.file};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(out.files, expected) << path.what;
    }
}

// A private file stays private after each change; a file that may not be
// written is refused with "permission denied" and left as it was.
TEST_F(PlantedFiles, AFileKeepsItsModeAndGroupAndAReadOnlyOneIsRefused) {
    const bool root = ::geteuid() == 0;
    for (const WritePath& path : paths_and_render()) {
        if (path.before.empty()) continue;
        // Its mode and group set just after the path puts the old file in place.
        for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}}) {
            const Outcome out = attempt(path, 0, [&] {
                ASSERT_EQ(::chmod(path.file, mode), 0);
                if (root) {
                    ASSERT_EQ(::chown(path.file, static_cast<uid_t>(-1), 1), 0);
                }
            });
            EXPECT_NE(out.contents, path.before) << path.what << ": nothing was written";
            EXPECT_EQ(mode_of(path.file), mode) << path.what << std::oct << ", mode " << mode;
            struct stat st;
            ASSERT_EQ(::stat(path.file, &st), 0) << path.what;
            if (root) {
                EXPECT_EQ(st.st_gid, 1u) << path.what << ": the group is not kept";
            }
        }
        const Outcome refused = attempt(path, 70, [&] { ASSERT_EQ(::chmod(path.file, 0444), 0); });
        EXPECT_EQ(refused.contents, path.before) << path.what << ": a read-only file was replaced";
        EXPECT_EQ(mode_of(path.file), 0444u) << path.what;
        EXPECT_TRUE(refused.reported) << path.what << ": the refusal is not reported";
        EXPECT_EQ(refused.files, std::vector<std::string>{path.file}) << path.what;
        ::chmod(path.file, 0644);
    }
}

}  // namespace
