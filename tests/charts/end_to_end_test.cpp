// The chart commands run through the whole program on scripted input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/chart_fixture.h"
#include "screen/format.h"
#include "screen/text.h"
#include "support/headless.h"
#include "support/text_check.h"

namespace {

using chart_test::count_in_rect;

// After the start the menu is open by itself; Esc leaves it.
const char* const kScript =
    "Esc\n"
    "snap european\n"
    "text \"2\"\n"
    "snap western\n"
    "text \"A\"\n"
    "snap aspectarium\n"
    "Enter\n"
    "snap after_aspectarium\n"
    "text \"X\"\n"
    "snap swapped\n"
    "text \"X\"\n"
    "snap swapped_back\n"
    "text \"I\"\n"
    "snap window\n"
    "Enter\n"
    "snap after_window\n"
    "Del\n"
    "snap cleared\n";

class ChartCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RunOptions options;
        options.clock = {2000, 1, 1, 12, 0, 0};
        options.write_snapshots = true;   // kept in the working directory to look at
        run_ = new ScriptRun(run_script(kScript, options));
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static ScriptRun* run_;
};
ScriptRun* ChartCommands::run_ = nullptr;

TEST_F(ChartCommands, StartDrawsTheEuropeanWheelOfTheDefaultPerson) {
    ASSERT_EQ(run_->status, 0) << run_->messages;
    const Plane& p = snap(*run_, "european");
    EXPECT_TRUE(shows_rom_text(p, 8, 8, "Now's Radix"));
    EXPECT_TRUE(shows_rom_text(p, 8, 24, "Saturday January 1 2000  12:00'"));
    EXPECT_TRUE(shows_rom_text(p, 8, 32, "Greenwich England"));
    // The rim, the zodiac band and the hub of the wheel centred at (400, 240).
    for (int r : {220, 180, 70}) EXPECT_EQ(colour_at(p, 400 + r, 240), kBlue) << r;
    // Both data frames hold their tables; the status bar is intact.
    EXPECT_GT(count_in_rect(p, 3, 50, 156, 258, kBlue), 0);
    EXPECT_GT(count_in_rect(p, 3, 260, 156, 468, kBlue), 0);
    EXPECT_TRUE(area_is(p, 1, 470, 300, 471, kBlue));
    // Nothing of the wheel reaches into the data frames' column.
    EXPECT_EQ(count_in_rect(p, 157, 50, 179, 468, kBlue), 0);
}

TEST_F(ChartCommands, TwoShowsTheWesternWheelWithTheHousesTable) {
    const Plane& p = snap(*run_, "western");
    EXPECT_TRUE(shows_rom_text(p, 8, 8, "Now's Radix"));
    // The wheel of radius 170 centred at (385, 240) and its cusp circles.
    EXPECT_EQ(colour_at(p, 385 + 170, 240), kBlue);
    EXPECT_EQ(colour_at(p, 385, 240 - 170), kBlue);
    EXPECT_EQ(colour_at(p, 385, 240 - 210), kBlue);   // the small circle at the top
    // The European rim is gone.
    EXPECT_NE(colour_at(p, 620, 240), kBlue);
    EXPECT_GT(count_in_rect(p, 3, 260, 156, 468, kBlue), 0);
    EXPECT_TRUE(area_is(p, 1, 470, 300, 471, kBlue));
}

TEST_F(ChartCommands, AspectariumThenAKeyRestoresTheScreenExactly) {
    const Plane& grid = snap(*run_, "aspectarium");
    EXPECT_EQ(colour_at(grid, 21, 268), kBlue);     // the grid's first cell
    EXPECT_TRUE(same_screen(snap(*run_, "western"), snap(*run_, "after_aspectarium")));
}

TEST_F(ChartCommands, XSwapsTheFramesAndTwiceRestores) {
    const Plane& before = snap(*run_, "after_aspectarium");
    const Plane& swapped = snap(*run_, "swapped");
    for (int dy = 0; dy <= 208; ++dy)
        for (int x = 3; x <= 156; ++x)
            ASSERT_EQ(colour_at(swapped, x, 50 + dy), colour_at(before, x, 260 + dy)) << x << "," << dy;
    EXPECT_TRUE(same_screen(before, snap(*run_, "swapped_back")));
}

TEST_F(ChartCommands, ActiveWindowDataThenAKeyRestoresTheScreen) {
    const Plane& box = snap(*run_, "window");
    EXPECT_NE(colour_at(box, 320, 240), colour_at(snap(*run_, "swapped_back"), 320, 240));
    EXPECT_TRUE(same_screen(snap(*run_, "swapped_back"), snap(*run_, "after_window")));
}

TEST_F(ChartCommands, DelBlanksTheDataFramesOnly) {
    const Plane& before = snap(*run_, "after_window");
    const Plane& cleared = snap(*run_, "cleared");
    EXPECT_TRUE(area_is(cleared, 3, 50, 156, 468, kBlack));
    Plane expected = before;
    for (int y = 50; y <= 468; ++y)
        for (int x = 3; x <= 156; ++x) expected.pixels[y][x] = kBlack;
    EXPECT_TRUE(same_screen(expected, cleared));
}

}  // namespace
