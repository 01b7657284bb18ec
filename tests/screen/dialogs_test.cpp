// The message and input box, the text box, the stop question, the help
// viewer, the file-error reporter and waiting for a key or click.
#include "support/chart_kinds.h"
#include "screen/dialogs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/exchange.h"
#include "screen/format.h"
#include "support/session.h"
#include "support/case_names.h"

namespace {

// ---- error_text ------------------------------------------------------------

TEST(ErrorText, KnownCodesGiveTheirTextAndUnknownOnesTheBareSuffix) {
    struct Case {
        int code;
        const char* expected;
    };
    // Each text is compared character for character, so spelling, case and the leading colon of
    // 101 count. The last four rows have no text of their own: 0, 56 and 999 give just the suffix,
    // and -53 shows that the sign is not dropped, since 53 does have a text.
    const Case cases[] = {
        {53, "file not found, hit any key"},
        {61, "disk full, hit any key"},
        {70, "permission denied, hit any key"},
        {4, "Out of Data, hit any key"},
        {69, "comunication-buffer overflow, hit any key"},
        {83, "fail on int 24H (critical error), hit any key"},
        {100, "Not enough data, hit any key"},
        {101, ":File corrupt, hit any key"},
        {999, ", hit any key"},
        {0, ", hit any key"},
        {56, ", hit any key"},
        {-53, ", hit any key"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_text(c.code), c.expected) << "code " << c.code;
}

// ---- the stop question -------------------------------------------------------

struct StopCase {
    const char* what;
    // Input steps separated by line breaks. A click takes two of them, the press and then the
    // release with "none".
    const char* script;
    bool mouse;
    bool expected;
};

// GoogleTest finds this overload by the argument's type and prints the label in place of the raw
// bytes of the struct. It must stay in the same namespace as StopCase to be found.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }

class StopQuestion : public ::testing::TestWithParam<StopCase> {};

// The two clicks that must not count are followed by "n", so their expected false has a meaning:
// had the click at x = 240 or at (100,100) been taken as the button, the answer would be true
// before the key was read.
TEST_P(StopQuestion, AnswersAndRestoresThePixels) {
    const StopCase& c = GetParam();
    start_script(c.script, c.mouse);
    // A varied picture is needed under the question. On an empty screen, a question that merely
    // cleared its area on leaving would pass as having restored it.
    fill_pattern();
    const std::vector<std::uint8_t> before = plane_pixels();
    bool answer = false;
    // The fatal check ends the test here if the question hangs, because neither the answer nor the
    // pixels would mean anything then.
    ASSERT_TRUE(finishes([&] { answer = ask_stop(); })) << c.what << ": the question never ended";
    EXPECT_EQ(answer, c.expected) << c.what;
    EXPECT_EQ(differing_pixels(before, plane_pixels()), 0) << c.what;
}

// The button spans (240,230)-(432,250); a click counts only strictly inside.
INSTANTIATE_TEST_SUITE_P(
    Answers, StopQuestion,
    ::testing::Values(
        StopCase{"lower y", "text \"y\"", true, true},
        StopCase{"upper Y", "text \"Y\"", true, true},
        StopCase{"Y without a mouse", "text \"Y\"", false, true},
        StopCase{"click on the button", "mouse 300 240 left\nmouse 300 240 none", true, true},
        StopCase{"N", "text \"N\"", true, false}, StopCase{"Enter", "Enter", true, false},
        StopCase{"Esc", "Esc", true, false}, StopCase{"F1", "F1", true, false},
        StopCase{"right click", "mouse 300 240 right\nmouse 300 240 none", true, false},
        StopCase{"click beside the button, then n",
                 "mouse 100 100 left\nmouse 100 100 none\ntext \"n\"", true, false},
        StopCase{"click on its left edge, then n",
                 "mouse 240 240 left\nmouse 240 240 none\ntext \"n\"", true, false}),
    CaseName{});

// ---- show_message -------------------------------------------------------------

struct BoxCase {
    int text_length;
    // Mode 1 is the form with an input field, which InputBox tests below. The mode does not affect
    // the width: text 20 with field 4 gives 208 to 432 in both modes.
    int mode;
    // Counts towards the width in mode 0 too, although nothing is typed there. For text 21 and
    // field 4 that makes 29 characters or 232 pixels, so the edges are 320 - 116 = 204 and 204 +
    // 232 = 436.
    int field_length;
    int x1, x2;  // expected left and right edge of the box
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << "text " << c.text_length << " mode " << c.mode << " field " << c.field_length;
}

class MessageBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBox, CoversItsBoxOnlyAndRestoresThePixels) {
    const BoxCase& c = GetParam();
    // The picture has to be taken before Enter, because Enter closes the box and the old pixels
    // come back.
    start_script("snap box\nEnter");
    // One flat colour that the box edges do not use. A pixel counts as changed only if its colour
    // differs, so over a mixed pattern an edge pixel could match by chance and make the box look
    // smaller.
    fill_box(0, 0, 639, 479, kGreen);
    const std::vector<std::uint8_t> before = plane_pixels();
    ASSERT_TRUE(
        finishes([&] { show_message(std::string(c.text_length, 'W'), c.mode, c.field_length); }));
    Changed box = changed_area(before, snapshot_pixels("box"));
    EXPECT_EQ(box.x1, c.x1);
    EXPECT_EQ(box.x2, c.x2);
    // Top and bottom are the same for every case: neither text length, mode nor field length moves
    // the box vertically.
    EXPECT_EQ(box.y1, 240);
    EXPECT_EQ(box.y2, 282);
    EXPECT_EQ(differing_pixels(before, plane_pixels()), 0);
}

// n = text + field + 4 characters, w = 8n, from x = 320 - w/2 to x + w.
INSTANTIATE_TEST_SUITE_P(Geometry, MessageBox,
                         ::testing::Values(BoxCase{20, 0, 4, 208, 432}, BoxCase{20, 1, 4, 208, 432},
                                           BoxCase{10, 0, 4, 248, 392}, BoxCase{21, 0, 4, 204, 436},
                                           BoxCase{6, 1, 10, 240, 400}),
                         CaseName{});

struct InputCase {
    const char* what;
    const char* script;
    // The most characters the field takes. With 4, typing "abcdef" and Enter returns "abcd": the
    // surplus keys are dropped and do not end the input.
    int field_length;
    // What the caller gets back is either the text or, when there is none, the key that ended the
    // input: "\r" for Enter and "\t" for Tab. Esc gives "\x1b" even after typing, so typed text is
    // lost on Esc. Text that was typed and then erased counts as none.
    std::string expected;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.what; }

class InputBox : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputBox, ReturnsTheTextOrTheEndingKey) {
    const InputCase& c = GetParam();
    start_script(c.script);
    fill_pattern();
    const std::vector<std::uint8_t> before = plane_pixels();
    std::string result;
    // Mode 1 makes the return value meaningful, which MessageBox above ignores.
    ASSERT_TRUE(finishes([&] { result = show_message("Name of the file ", 1, c.field_length); }));
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_EQ(differing_pixels(before, plane_pixels()), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Results, InputBox,
    ::testing::Values(InputCase{"typed and Enter", "text \"ab\"\nEnter", 8, "ab"},
                      InputCase{"Enter on an empty field", "Enter", 8, "\r"},
                      InputCase{"Esc after typing", "text \"ab\"\nEsc", 8, "\x1b"},
                      InputCase{"Esc alone", "Esc", 8, "\x1b"},
                      InputCase{"longer than the field", "text \"abcdef\"\nEnter", 4, "abcd"},
                      InputCase{"typed and Tab", "text \"ab\"\nTab", 8, "ab"},
                      InputCase{"Tab on an empty field", "Tab", 8, "\t"},
                      InputCase{"typed then erased", "text \"x\"\nBackspace\nEnter", 8, "\r"}),
    CaseName{});

// ---- show_text_box ------------------------------------------------------------

TEST(TextBox, FrameIsPlacedFromTheLongestLineAndTheLineCount) {
    // n = 2, L = 5: w = 68, x = 288, y = 224; frame (268,204) 88 wide, 68 high.
    start_script("snap box\nEnter");
    fill_box(0, 0, 639, 479, kGreen);
    const std::vector<std::uint8_t> before = plane_pixels();
    ASSERT_TRUE(finishes([] { show_text_box({"abc", "defgh"}); }));
    Changed box = changed_area(before, snapshot_pixels("box"));
    EXPECT_EQ(box.x1, 268);
    EXPECT_EQ(box.y1, 204);
    // The far edges are the near ones plus the size: 268 + 88 = 356 and 204 + 68 = 272.
    EXPECT_EQ(box.x2, 356);
    EXPECT_EQ(box.y2, 272);
    EXPECT_EQ(differing_pixels(before, plane_pixels()), 0);
}

// ---- wait_key_or_click ----------------------------------------------------------

TEST(WaitKeyOrClick, ConsumesTheKeyThatEndsIt) {
    // Two keys are queued so that the one left over tells what happened: "b" means exactly one was
    // taken, "a" would mean that the ending key was left for the next reader.
    start_script("text \"ab\"");
    ASSERT_TRUE(finishes(wait_key_or_click));
    EXPECT_EQ(read_key_text(), "b");
}

TEST(WaitKeyOrClick, AClickWaitsForTheButtonToComeUpAndLeavesKeysAlone) {
    start_script("mouse 10 10 left\ntext \"c\"");
    ASSERT_TRUE(finishes(wait_key_or_click));
    // With the button already up on return, a dialog opened next does not take the same press as
    // its own click.
    EXPECT_EQ(mouse_buttons, 0);
    EXPECT_EQ(read_key_text(), "c");
}

// ---- open_file ----------------------------------------------------------------

TEST(OpenFile, AFailureIsReportedOnceInAMessageBox) {
    // The directory starts out empty, which is what makes Missing.dat missing. It has to outlive
    // the calls below, so it is declared first.
    TempWorkdir dir;
    start_script("snap box\nEnter\ntext \"x\"");
    fill_box(0, 0, 639, 479, kGreen);
    const std::vector<std::uint8_t> before = plane_pixels();
    File file;
    // Starts as true so that the check for false passes only if open_file really returned false.
    bool opened = true;
    ASSERT_TRUE(finishes([&] { opened = open_file(file, "Missing.dat", FileMode::Input); }));
    EXPECT_FALSE(opened);
    // "file not found, hit any key": 27 + 4 + 4 characters from x = 180.
    Changed box = changed_area(before, snapshot_pixels("box"));
    // That is 35 characters or 280 pixels, centred on 320: 320 - 140 = 180 and 180 + 280 = 460.
    // The text is the one error_text gives for code 53.
    EXPECT_EQ(box.x1, 180);
    EXPECT_EQ(box.x2, 460);
    // One box took one key: the next one is still there.
    EXPECT_EQ(read_key_text(), "x");
    EXPECT_EQ(differing_pixels(before, plane_pixels()), 0);
}

TEST(OpenFile, ASuccessShowsNothing) {
    TempWorkdir dir;
    put_file("Present.dat", "abc");
    start_script("text \"x\"");
    File file;
    // Called without the finishes wrapper, since no dialog is expected to wait here. The queued
    // "x" is the proof: a box would have used it up.
    ASSERT_TRUE(open_file(file, "Present.dat", FileMode::Input));
    file_close(file);
    EXPECT_EQ(read_key_text(), "x");
}

// ---- show_help ------------------------------------------------------------------

std::string record(const std::string& text) {
    std::string r = text;
    // Pads short text with blanks and would cut longer text. Records have a fixed 60 bytes and no
    // line ends, so record n starts at byte 60 * (n - 1), record 16 for example at byte 900.
    r.resize(60, ' ');
    return r;
}

// Topic 1: records 1-3, then blanks. Topic 2: 16-18, a blank at 19, then text
// that must not be shown. Topic 3: fifteen records and no blank. Topic 4:
// five records, then the end of the file.
std::string help_file() {
    std::string file;
    for (int n = 1; n <= 50; ++n) {
        bool blank = (n >= 4 && n <= 15) || n == 19;
        file += blank ? record("") : record("Line of record " + std::to_string(n));
    }
    return file;
}

std::vector<std::string> records_shown(int first, int last) {
    std::vector<std::string> lines;
    // The padding is kept on purpose: a text box takes its width from the longest line, so trimmed
    // lines would give a narrower frame than the help viewer's. If last is below first, the loop
    // adds nothing and only the closing prompt remains.
    for (int n = first; n <= last; ++n)
        lines.push_back(record("Line of record " + std::to_string(n)));
    lines.push_back(" ---- hit any key ------");
    return lines;
}

// The screen while a dialog waits, for comparison with another dialog's.
template <class Dialog>
std::vector<std::uint8_t> screen_of(Dialog dialog) {
    start_script("snap s\nEnter");
    // Both screens of a comparison start from the same pattern, so any difference comes from the
    // dialogs.
    fill_pattern();
    // ASSERT_TRUE cannot be used here, because it returns without a value and this function has a
    // result.
    EXPECT_TRUE(finishes(dialog));
    return snapshot_pixels("s");
}

TEST(Help, EachTopicShowsItsOwnRecordsUpToABlankOrTheEndOfItsBlock) {
    TempWorkdir dir;
    put_file("Kelvoran.hlp", help_file());
    struct Case {
        int topic;
        int first, last;  // records expected on screen; last < first: none
    };
    // A topic owns 15 records and starts at 15 * (topic - 1) + 1, so topic 3 covers 31 to 45 and
    // topic 4 starts at 46 but ends with the file at 50. Topic 5 would start at 61, past the end,
    // and shows just the prompt. Topics 0 and -4 are treated as topic 1.
    const Case cases[] = {
        {1, 1, 3}, {0, 1, 3}, {-4, 1, 3}, {2, 16, 18}, {3, 31, 45}, {4, 46, 50}, {5, 1, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> help = screen_of([&] { show_help(c.topic); });
        std::vector<std::uint8_t> expected =
            screen_of([&] { show_text_box(records_shown(c.first, c.last)); });
        EXPECT_EQ(differing_pixels(help, expected), 0) << "topic " << c.topic;
    }
}

TEST(Help, AMissingOrEmptyFileShowsTheNotFoundMessageAndCreatesNothing) {
    const std::string message = " No help: File Kelvoran.hlp not found , hit any key ";
    struct Case {
        const char* what;
        bool present;
        std::string contents;
    };
    const Case cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"shorter than one record", true, std::string(30, 'x')},
    };
    for (const Case& c : cases) {
        // A new directory for each case, so that a file put there by one case cannot be found by
        // the next.
        TempWorkdir dir;
        if (c.present) put_file("Kelvoran.hlp", c.contents);
        std::vector<std::uint8_t> help = screen_of([] { show_help(2); });
        std::vector<std::uint8_t> expected = screen_of([&] { show_message(message, 0, 4); });
        EXPECT_EQ(differing_pixels(help, expected), 0) << c.what;
        if (c.present) {
            EXPECT_EQ(file_contents("Kelvoran.hlp"), c.contents) << c.what;
        } else {
            // Looking for help must not leave an empty Kelvoran.hlp behind, as opening a file in a
            // mode that creates it would.
            EXPECT_TRUE(dir.names().empty()) << c.what;
        }
    }
}

// ---- not_available ----------------------------------------------------------------

TEST(NotAvailable, NamesTheChartKindInUpperCase) {
    // The chart kind is global and other tests read it too, so it is put back at the end. The
    // checks in between are non-fatal, so a failed comparison does not skip that step.
    const ChartKind kept = chart_kind;
    struct Case {
        const char* kind;
        const char* shown;
    };
    const Case cases[] = {
        {"Transit", "TRANSIT"}, {"Solar Return", "SOLAR RETURN"}, {"Progressed", "PROGRESSED"}};
    for (const Case& c : cases) {
        chart_kind = chart_kind_named(c.kind);
        std::vector<std::uint8_t> notice = screen_of(not_available);
        std::vector<std::uint8_t> expected = screen_of(
            [&] { show_message(std::string(" NOT AVAILABLE FOR ") + c.shown + " OPTION ", 0, 4); });
        EXPECT_EQ(differing_pixels(notice, expected), 0) << c.kind;
    }
    chart_kind = kept;
}

// ---- the about box ------------------------------------------------------------------

TEST(AboutBox, ShowsFooterOneFooterTwoAndARule) {
    std::vector<std::uint8_t> about = screen_of(show_about_box);
    // The expected box is built from the stored texts themselves, so the test pins their order,
    // their indents and the rule of 25 line characters, but not their wording.
    std::vector<std::uint8_t> expected = screen_of([] {
        show_text_box({stored_text(12), "          " + stored_text(13),
                       "         " + std::string(25, '\xC4')});
    });
    EXPECT_EQ(differing_pixels(about, expected), 0);
}

}  // namespace
