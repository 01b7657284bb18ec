// The analysis commands through the whole program on scripted keys: each
// draws its table or window, and a key takes a window away again exactly.
#include <gtest/gtest.h>

#include <string>

#include "analyses/analyses_fixture.h"
#include "support/headless.h"

namespace {

using analyses_test::differing_pixels;

struct Step {
    const char* name;
    const char* keys;  // script item(s) typing the command
    bool window;       // waits for a key in a window it takes away
    bool table;        // leaves a table in the lower data frame
};

const Step kSteps[] = {
    {"m", "text \"M\"", true, true},       {"e", "text \"E\"", true, true},
    {"f", "text \"F\"", false, true},      {"v", "text \"V\"", false, true},
    {"cv", "Ctrl+V", false, true},         {"j", "text \"J\"", true, false},
    {"o", "text \"O\"", true, false},      {"co", "Ctrl+O", true, false},
    {"u", "text \"U\"", true, false},      {"cu", "Ctrl+U", true, false},
    {"y", "text \"Y\"", true, false},
};

std::string script() {
    std::string s = "Esc\nsnap radix\n";
    for (const Step& step : kSteps) {
        s += std::string(step.keys) + "\n";
        if (step.window) s += std::string("snap ") + step.name + "_window\nEnter\n";
        s += std::string("snap ") + step.name + "_after\n";
    }
    return s;
}

class AnalysisCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run_ = new ScriptRun(run_script(script())); }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static ScriptRun* run_;
};
ScriptRun* AnalysisCommands::run_ = nullptr;

// The lower data frame, where the tables go.
constexpr int kX1 = 3, kY1 = 260, kX2 = 156, kY2 = 468;

TEST_F(AnalysisCommands, AfterARadixChartEachWindowGoesAndEachTableStaysInItsFrame) {
    ASSERT_EQ(run_->status, 0) << run_->messages;
    std::string before = "radix";
    for (const Step& step : kSteps) {
        const Plane& previous = snap(*run_, before);
        const Plane& after = snap(*run_, std::string(step.name) + "_after");
        if (step.window) {
            const Plane& window = snap(*run_, std::string(step.name) + "_window");
            EXPECT_GT(differing_pixels(previous, window, 0, 0, 639, 479, true), 0)
                << step.name << ": no window";
        }
        EXPECT_EQ(differing_pixels(previous, after, kX1, kY1, kX2, kY2, false), 0)
            << step.name << ": changed outside the lower frame";
        if (step.table) {
            EXPECT_GT(differing_pixels(previous, after, kX1, kY1, kX2, kY2, true), 0)
                << step.name << ": no table";
        } else {
            EXPECT_TRUE(same_screen(previous, after)) << step.name;
        }
        before = std::string(step.name) + "_after";
    }
}

}  // namespace
