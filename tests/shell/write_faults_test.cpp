// Every path that replaces a user's file, failed at each write, close and
// rename in turn (disk full, device error): the old file stays whole or the
// new one is whole, the error is reported, and no temporary file is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "support/session.h"
#include "shell/write_paths.h"

namespace {

using write_paths::attempt;
using write_paths::Outcome;
using write_paths::WritePath;

class WriteFaults : public ::testing::Test {
protected:
    void TearDown() override { file_clear_injected_failures(); }
    TempWorkdir dir;
};

TEST_F(WriteFaults, EveryStepOfEveryWritePathFailsSafely) {
    for (const WritePath& path : write_paths::all()) {
        // The path's new contents, written with nothing failing.
        const Outcome clean = attempt(path, 0);
        ASSERT_NE(clean.contents, path.before) << path.what << ": nothing was written";
        ASSERT_EQ(clean.files, std::vector<std::string>{path.file}) << path.what;
        for (FileStep step : {FileStep::Write, FileStep::Close, FileStep::Rename}) {
            for (int code : {61, 57}) {
                int failures = 0;
                // Past the path's last step of this kind, k fails nothing.
                for (long k = 1; k <= 10; ++k) {
                    const std::string label = std::string(path.what) + ", step " +
                                              std::to_string(static_cast<int>(step)) + ", k " +
                                              std::to_string(k) + ", error " +
                                              std::to_string(code);
                    const Outcome out = attempt(path, code, [=] { file_inject_failure(step, k, code); });
                    if (out.contents == clean.contents && !out.reported) {
                        // Nothing that mattered failed: the new file is whole.
                        EXPECT_EQ(out.files, std::vector<std::string>{path.file}) << label;
                        continue;
                    }
                    ++failures;
                    write_paths::expect_failed_safely(path, out, label);
                }
                EXPECT_GE(failures, 1) << path.what << ": step "
                                       << static_cast<int>(step) << " never happened";
            }
        }
    }
}

}  // namespace
