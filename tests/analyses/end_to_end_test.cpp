// The analysis commands through the whole program on scripted keys, after a
// radix chart and after a solar return: each draws its table or window, and
// a key takes a window away again exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyses/analyses_fixture.h"
#include "support/headless.h"

namespace {

using analyses_test::differing_pixels;

struct Step {
    const char* name;
    const char* keys;  // script item typing the command
    bool window;       // waits for a key in a window it takes away
    bool table;        // leaves a table in the lower data frame
};

// J is a table after a solar return and the not-available box otherwise.
std::vector<Step> steps(bool solar_return) {
    return {
        {"m", "text \"M\"", true, true},       {"e", "text \"E\"", true, true},
        {"f", "text \"F\"", false, true},      {"v", "text \"V\"", false, true},
        {"cv", "Ctrl+V", false, true},         {"j", "text \"J\"", !solar_return, solar_return},
        {"o", "text \"O\"", true, false},      {"co", "Ctrl+O", true, false},
        {"u", "text \"U\"", true, false},      {"cu", "Ctrl+U", true, false},
        {"y", "text \"Y\"", true, false},
    };
}

// After the start the menu is open by itself; Esc leaves it. R: the return
// of 2024 at the birth place, its listing, then its chart.
const char* const kRadix = "Esc\n";
// One character an item, so that each keyboard read takes one.
const char* const kSolarReturn =
    "Esc\ntext \"R\"\ntext \"2\"\ntext \"0\"\ntext \"2\"\ntext \"4\"\nEnter\n"
    "text \"1\"\nEnter\nsnap listing\nEnter\n";

std::string script(const char* start, bool solar_return) {
    std::string s = std::string(start) + "snap chart\n";
    for (const Step& step : steps(solar_return)) {
        s += std::string(step.keys) + "\n";
        if (step.window) s += std::string("snap ") + step.name + "_window\nEnter\n";
        s += std::string("snap ") + step.name + "_after\n";
    }
    return s;
}

class AnalysisCommands : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() {
        radix_ = new ScriptRun(run_script(script(kRadix, false)));
        solar_return_ = new ScriptRun(run_script(script(kSolarReturn, true)));
    }
    static void TearDownTestSuite() {
        delete radix_;
        delete solar_return_;
        radix_ = solar_return_ = nullptr;
    }
    static const ScriptRun& run() { return GetParam() ? *solar_return_ : *radix_; }
    static ScriptRun* radix_;
    static ScriptRun* solar_return_;
};
ScriptRun* AnalysisCommands::radix_ = nullptr;
ScriptRun* AnalysisCommands::solar_return_ = nullptr;

// The lower data frame, where the tables go.
constexpr int kX1 = 3, kY1 = 260, kX2 = 156, kY2 = 468;

TEST_P(AnalysisCommands, EachWindowGoesAndEachTableStaysInItsFrame) {
    ASSERT_EQ(run().status, 0) << run().messages;
    std::string before = "chart";
    for (const Step& step : steps(GetParam())) {
        const Plane& previous = snap(run(), before);
        const Plane& after = snap(run(), std::string(step.name) + "_after");
        if (step.window) {
            const Plane& window = snap(run(), std::string(step.name) + "_window");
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

TEST_P(AnalysisCommands, TitlesNameTheChartKindOrTheRadix) {
    const char* kind = GetParam() ? "Solar Return" : "Radix";
    EXPECT_TRUE(shows_font_text(snap(run(), "o_window"), 16, 102, kind));
    EXPECT_TRUE(shows_font_text(snap(run(), "co_window"), 16, 102, "Radix"));
    EXPECT_TRUE(shows_font_text(snap(run(), "u_window"), 11, 261, kind));
    EXPECT_TRUE(shows_font_text(snap(run(), "cu_window"), 11, 261, "Radix"));
    EXPECT_TRUE(shows_font_text(snap(run(), "y_window"), 9, 51, kind));
    if (GetParam()) {
        EXPECT_TRUE(shows_font_text(snap(run(), "j_after"), 10, 277, "Planets influence"));
        EXPECT_TRUE(shows_font_text(snap(run(), "y_window"), 51, 83, " 2024 to 2025"));
    } else {
        const std::string text = " NOT AVAILABLE FOR RADIX OPTION ";
        const int x = 320 - 8 * static_cast<int>(text.size() + 4 + 4) / 2;
        EXPECT_TRUE(shows_font_text(snap(run(), "j_window"), x + 8, 256, text, kBlue, kLightGrey));
        EXPECT_TRUE(shows_font_text(snap(run(), "y_window"), 51, 83, "     age"));
    }
}

INSTANTIATE_TEST_SUITE_P(Charts, AnalysisCommands, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SolarReturn" : "Radix"; });

}  // namespace
