// B, Ctrl+B, C, Ctrl+C and W through the whole program: each screen opens,
// answers its keys and gives the chart back exactly as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cycles/cycles_session.h"
#include "cycles/perpetual_calendar.h"
#include "screen/format.h"
#include "support/headless.h"

namespace {

// After the start the menu is open by itself; Esc leaves it.
const char* const kScript =
    "Esc\n"
    "snap main\n"
    "text \"B\"\n"
    "snap december\n"
    "Right\n"
    "snap january\n"
    "PgUp\n"
    "snap year_back\n"
    "Esc\n"
    "snap after_b\n"
    "Ctrl+B\n"
    "text \"3\"\n"
    "Down\n"
    "text \"2000\"\n"
    "wait\nwait\nwait\n"
    "Enter\n"
    "snap march\n"
    "PgUp\n"
    "snap march_back\n"
    "Esc\n"
    "snap after_ctrl_b\n"
    "text \"C\"\n"
    "text \"1\"\n"
    "Down\n"
    "text \"15\"\n"
    "wait\n"
    "Down\n"
    "text \"2000\"\n"
    "wait\nwait\nwait\n"
    "Enter\n"
    "snap compatibility\n"
    "Enter\n"
    "snap after_c\n"
    "Ctrl+C\n"
    "snap no_transit\n"
    "Enter\n"
    "snap after_ctrl_c\n"
    "text \"W\"\n"
    "snap calendar\n"
    "Home\n"
    "snap century_on\n"
    "End\n"
    "End\n"
    "snap century_back\n"
    "Esc\n"
    "snap after_w\n"
    "Esc\n"
    "text \"Y\"\n";

class CyclesCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RunOptions options;
        options.clock = {2000, 12, 24, 18, 5, 9};
        run_ = new ScriptRun(run_script(kScript, options));
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static std::vector<std::uint8_t> picture(const std::string& name) {
        const Plane& p = snap(*run_, name);
        return std::vector<std::uint8_t>(&p.pixels[0][0],
                                         &p.pixels[0][0] + kScreenWidth * kScreenHeight);
    }
    static ScriptRun* run_;
};
ScriptRun* CyclesCommands::run_ = nullptr;

::testing::AssertionResult shows_month(const std::vector<std::uint8_t>& p, int month, int year) {
    const std::string title = month_name(month) + " " + number_text(year);
    return shows_at(p, 21, static_cast<int>(std::nearbyint(41.0f - title.size() / 2.0f)), title,
                    kYellow);
}

TEST_F(CyclesCommands, EveryScreenGivesTheChartBack) {
    ASSERT_EQ(run_->status, 0) << run_->messages;
    for (const char* after :
         {"after_b", "after_ctrl_b", "after_c", "after_ctrl_c", "after_w"})
        EXPECT_TRUE(same_screen(snap(*run_, "main"), snap(*run_, after))) << after;
}

TEST_F(CyclesCommands, BiorhythmStartsAtTodaysMonthAndSteps) {
    // The default person is the clock's moment; its name heads the screen.
    EXPECT_TRUE(shows_at(picture("december"), 18, 34, "Now's Biorhythm", kCyan));
    EXPECT_TRUE(shows_month(picture("december"), 12, 2000));
    EXPECT_TRUE(shows_month(picture("january"), 1, 2001));
    EXPECT_TRUE(shows_month(picture("year_back"), 1, 2000));
    EXPECT_TRUE(shows_month(picture("march"), 3, 2000));
    EXPECT_TRUE(shows_month(picture("march_back"), 3, 1999));
}

TEST_F(CyclesCommands, CompatibilityAndTheMissingTransit) {
    // The box and the message both cover the middle of the chart.
    for (const char* name : {"compatibility", "no_transit"})
        EXPECT_GT(count_colour(picture(name), 200, 250, 440, 262, kLightGrey), 1000) << name;
    EXPECT_FALSE(same_screen(snap(*run_, "compatibility"), snap(*run_, "no_transit")));
}

TEST_F(CyclesCommands, CalendarPagesByCenturies) {
    EXPECT_TRUE(shows_at(picture("calendar"), 26, 17, calendar_title(12, 2000), kCyan));
    EXPECT_TRUE(shows_at(picture("century_on"), 26, 17, calendar_title(12, 2100), kCyan));
    EXPECT_TRUE(shows_at(picture("century_back"), 26, 17, calendar_title(12, 1900), kCyan));
    EXPECT_TRUE(shows_at(picture("calendar"), 43, 27, "18:05:09", kCyan));
}

// F2 in the date form of N opens the calendar over the form at column 36,
// row 12; Esc gives the form back as it was, cursor and typed values included.
TEST(CalendarInTheDateForm, OpensOverTheFormOfNAndGivesItBack) {
    RunOptions options;
    options.clock = {2000, 12, 24, 18, 5, 9};
    const ScriptRun run = run_script(
        "Esc\ntext \"N\"\ntext \"Y\"\ntext \"Ann\"\nwait\nwait\nEnter\n"
        "Backspace\ntext \"1\"\nsnap form_before\nF2\nsnap form_calendar\nEsc\nsnap form_after\n"
        "Esc\nEsc\nEsc\ntext \"Y\"\n",
        options);
    ASSERT_EQ(run.status, 0) << run.messages;
    EXPECT_TRUE(same_screen(snap(run, "form_before"), snap(run, "form_after")));
    const Plane& open = snap(run, "form_calendar");
    const std::vector<std::uint8_t> calendar(&open.pixels[0][0],
                                             &open.pixels[0][0] + kScreenWidth * kScreenHeight);
    EXPECT_TRUE(shows_at(calendar, 13, 38, calendar_title(12, 2000), kCyan));
    EXPECT_TRUE(shows_at(calendar, 30, 48, "18:05:09", kCyan));
    EXPECT_FALSE(same_screen(snap(run, "form_before"), open));
}

}  // namespace
