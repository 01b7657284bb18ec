// Whole scripted runs of the program through the test harness.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/case_names.h"
#include "support/headless.h"

namespace fs = std::filesystem;

namespace {

// The run starts with the menu open (it opens by itself once): the first Esc
// closes it, the second asks the stop question.
struct StopCase {
    const char* answer;
    bool keeps_running;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << "answer " << c.answer; }

class StopQuestion : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopQuestion, OnlyYesEndsTheProgramBeforeTheScriptDoes) {
    const std::string script =
        std::string("Esc\nEsc\ntext \"") + GetParam().answer + "\"\nsnap after\n";
    const ScriptRun run = run_script(script);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.snaps.count("after") == 1, GetParam().keeps_running)
        << "a snapshot after the answer exists only if the program went on";
}

INSTANTIATE_TEST_SUITE_P(Run, StopQuestion,
                         ::testing::Values(StopCase{"Y", false}, StopCase{"y", false},
                                           StopCase{"N", true}),
                         CaseName{});

TEST(Run, StartScreenHasTheBlueStatusBar) {
    RunOptions options;
    options.write_snapshots = true;
    const ScriptRun run = run_script("snap start\nEsc\nEsc\ntext \"Y\"\n", options);
    EXPECT_EQ(run.status, 0);
    const Plane& start = snap(run, "start");
    // The chart's green outline runs down columns 0 and 639, and the menu
    // strip's panel ends on row 470 at x 635..639.
    EXPECT_TRUE(area_is(start, 1, 470, 634, 470, 1));
    EXPECT_TRUE(area_is(start, 1, 471, 638, 471, 1));
    // Below, the footer is written in yellow on the bar.
    int blue = 0, yellow = 0, other = 0;
    for (int y = 472; y <= 479; ++y) {
        for (int x = 1; x < kScreenWidth - 1; ++x) {
            const int c = colour_at(start, x, y);
            (c == 1 ? blue : c == 14 ? yellow : other)++;
        }
    }
    EXPECT_EQ(other, 0);
    EXPECT_GT(yellow, 0);
    EXPECT_GT(blue, yellow);
    EXPECT_TRUE(fs::is_regular_file(run.workdir + "/start.png"));
}

TEST(Run, AMissingTitlePictureEndsWithAMessageAndStatus1) {
    RunOptions options;
    options.data_dir = KELVORAN_TEST_OUTPUT_DIR "/no-such-data";
    const ScriptRun run = run_script("snap never\n", options);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.messages.find("Kelvoran.pic :file not found"), std::string::npos) << run.messages;
}

TEST(Run, SameScriptSameScreens) {
    const std::string script = "snap a\nEsc\nsnap b\n";
    const ScriptRun first = run_script(script);
    const ScriptRun second = run_script(script);
    EXPECT_TRUE(same_screen(snap(first, "a"), snap(second, "a")));
    EXPECT_TRUE(same_screen(snap(first, "b"), snap(second, "b")));
    EXPECT_FALSE(same_screen(snap(first, "a"), snap(first, "b")))
        << "closing the menu changes the screen";
}

}  // namespace
