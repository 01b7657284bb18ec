// The line and form editors.
#include "screen/editors.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/session.h"
#include "support/case_names.h"

namespace {

// Keys without a character of their own arrive as two characters, a zero and then a code. The
// length must be given: without it the string would end at the zero and be empty.
const std::string kUp("\0H", 2);
const std::string kF2Key("\0<", 2);

struct LineCase {
    const char* what;
    std::string initial;
    // The width is how many characters are visible, the maximum how many can be typed. Text longer
    // than the width scrolls.
    int width, max;
    const char* script;
    std::string text, key;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

class LineEditor : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEditor, EditsAndReportsTheEndingKey) {
    const LineCase& c = GetParam();
    start_script(c.script);
    LineEdit result;
    ASSERT_TRUE(finishes([&] { result = edit_line(10, 5, c.initial, c.width, c.max); })) << c.what;
    EXPECT_EQ(result.text, c.text) << c.what;
    // Text and key are reported separately. Esc after adding "c" to "ab" still gives "abc", so it
    // is for the caller to look at the key and discard the text.
    EXPECT_EQ(result.key, c.key) << c.what;
}

// Character 126 is the tilde and is refused, while the closing brace, 125, is still taken. A
// refused or surplus character is skipped without ending the edit: with maximum 2, "abc" and Enter
// give "ab" and "\r". Blanks are trimmed around the initial text but kept between characters.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditor,
    ::testing::Values(
        LineCase{"a third character past maximum 2", "", 8, 2, "text \"abc\"\nEnter", "ab", "\r"},
        LineCase{"tilde refused, brace taken", "", 8, 8, "text \"a~}\"\nEnter", "a}", "\r"},
        LineCase{"control and high codes refused", "", 8, 8,
                 "Ctrl+A\nchar 130\nchar 126\ntext \"q\"\nEnter", "q", "\r"},
        LineCase{"blanks inside are kept", "", 8, 8, "text \"a b\"\nEnter", "a b", "\r"},
        LineCase{"backspace on empty text", "", 8, 8, "Backspace\ntext \"x\"\nEnter", "x", "\r"},
        LineCase{"backspace past the start", "abc", 8, 8,
                 "Backspace\nBackspace\nBackspace\nBackspace\nEnter", "", "\r"},
        LineCase{"initial text trimmed", "  ab  ", 8, 8, "Enter", "ab", "\r"},
        LineCase{"initial backspace counts as empty", "\b", 8, 8, "text \"c\"\nEnter", "c", "\r"},
        LineCase{"Esc keeps the text", "ab", 8, 8, "text \"c\"\nEsc", "abc", "\x1b"},
        LineCase{"Tab ends", "ab", 8, 8, "Tab", "ab", "\t"},
        LineCase{"an arrow ends", "ab", 8, 8, "Up", "ab", kUp},
        LineCase{"a function key ends", "ab", 8, 8, "F2", "ab", kF2Key}),
    CaseName{});

// The cells of text row 10 from column 5 on, as colour numbers.
std::vector<std::uint8_t> row_cells(const std::vector<std::uint8_t>& picture, int columns) {
    std::vector<std::uint8_t> cells;
    // Rows and columns count from 1 and a cell is 8 by 8 pixels, so row 10 starts at y = 9 * 8 =
    // 72 and column 5 at x = 4 * 8 = 32.
    for (int y = 72; y < 80; ++y)
        for (int x = 32; x < 32 + 8 * columns; ++x)
            cells.push_back(static_cast<std::uint8_t>(pixel(picture, x, y)));
    return cells;
}

// Row 10, column 5 as plain grid output of `text` would show it.
std::vector<std::uint8_t> printed(const std::string& text, int colour) {
    start_script("");
    set_text_colour(colour);
    // This writes over the very cells the editor used, so a caller has to copy its own cells
    // before asking for the expected ones.
    locate(10, 5);
    print_text(text, false);
    return row_cells(plane_pixels(), static_cast<int>(text.size()));
}

// GoogleTest lists the parameterized cases above as Keys/LineEditor, so this plain test forms a
// separate suite named LineEditor, and a name filter has to cover both.
TEST(LineEditor, ShowsTheTailOfALongTextAndTheCursorWhileEditing) {
    struct Case {
        const char* what;
        int width, max;
        const char* typed;
        // Both pictures are two cells longer than the width, which also checks the cursor cell and
        // the one behind it. With width 3, "abcdef" shows its last three characters and the
        // cursor, "def_ "; once ended, the cursor cell is blank again.
        const char* while_editing;  // the cells just before Enter
        const char* after;          // the cells once ended
    };
    const Case cases[] = {
        {"fits", 6, 6, "ab", "ab_     ", "ab      "},
        {"scrolls", 3, 10, "abcdef", "def_ ", "def  "},
        {"exactly full", 3, 3, "abc", "abc_ ", "abc  "},
    };
    for (const Case& c : cases) {
        std::string script = std::string("text \"") + c.typed + "\"\n";
        // One wait for each character after the first, five for "abcdef", ahead of the snapshot,
        // which is expected to show the text fully typed.
        for (std::size_t k = 1; k < std::string(c.typed).size(); ++k) script += "wait\n";
        script += "snap editing\nEnter";
        start_script(script);
        set_text_colour(kCyan);
        ASSERT_TRUE(finishes([&] { edit_line(10, 5, "", c.width, c.max); })) << c.what;
        const int columns = static_cast<int>(std::string(c.while_editing).size());
        std::vector<std::uint8_t> editing = row_cells(snapshot_pixels("editing"), columns);
        std::vector<std::uint8_t> after = row_cells(plane_pixels(), columns);
        EXPECT_EQ(editing, printed(c.while_editing, kCyan)) << c.what;
        EXPECT_EQ(after, printed(c.after, kCyan)) << c.what;
    }
}

// ---- edit_form ------------------------------------------------------------------

const std::vector<std::string> kLabels = {"Radix ", "Directions ", "Progressed "};

struct FormCase {
    const char* what;
    const char* script;
    bool accepted;
    // The values after the form has closed, whether it was accepted or not.
    std::vector<std::string> values;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.what; }

class FormEditor : public ::testing::TestWithParam<FormCase> {};

// A field never visited keeps its value as passed, blanks included.
TEST_P(FormEditor, MovesBetweenFieldsAndKeepsWhatWasTyped) {
    const FormCase& c = GetParam();
    TempWorkdir dir;
    start_script(c.script);
    // No field width is passed to the form. With values of two blanks, typing "123" leaves "12".
    std::vector<std::string> values = {"  ", "  ", "  "};
    // Starts as the opposite of the expected answer, so the check cannot pass on a value the form
    // never set.
    bool accepted = !c.accepted;
    ASSERT_TRUE(finishes([&] {
        accepted =
            edit_form(200, "Orbit of the aspects [ 0 to 20 ]", "footer", kLabels, values, kRed, 0);
    })) << c.what;
    EXPECT_EQ(accepted, c.accepted) << c.what;
    EXPECT_EQ(values, c.values) << c.what;
}

// A visited field is trimmed, an unvisited one is not: in "Down then Up" the first and third end
// as "" while elsewhere untouched fields stay "  ". Down on the last field stays there and typing
// goes on behind the text, so "9", Down, "1" gives "91". Esc returns false but still writes "6"
// and "2" back, so callers must test the result before using the values.
INSTANTIATE_TEST_SUITE_P(
    Moves, FormEditor,
    ::testing::Values(
        FormCase{"first field and Enter", "text \"12\"\nEnter", true, {"12", "  ", "  "}},
        FormCase{"width is the maximum", "text \"123\"\nEnter", true, {"12", "  ", "  "}},
        FormCase{"Down through all, staying on the last",
                 "text \"5\"\nDown\ntext \"7\"\nDown\ntext \"9\"\nDown\ntext \"1\"\nEnter",
                 true,
                 {"5", "7", "91"}},
        FormCase{"Up on the first stays", "Up\ntext \"4\"\nEnter", true, {"4", "  ", "  "}},
        FormCase{"Tab and Shift+Tab",
                 "Tab\ntext \"3\"\nShift+Tab\ntext \"8\"\nEnter",
                 true,
                 {"8", "3", "  "}},
        FormCase{"Down then Up", "Down\nDown\nUp\ntext \"6\"\nEnter", true, {"", "6", ""}},
        FormCase{"Esc keeps the typed values",
                 "text \"6\"\nDown\ntext \"2\"\nEsc",
                 false,
                 {"6", "2", "  "}},
        FormCase{
            "F1 without a topic opens nothing", "F1\ntext \"a\"\nEnter", true, {"a", "  ", "  "}},
        FormCase{
            "F2 without a calendar does nothing", "F2\ntext \"b\"\nEnter", true, {"b", "  ", "  "}},
        FormCase{
            "another key stays on the field", "Left\ntext \"c\"\nEnter", true, {"c", "  ", "  "}}),
    CaseName{});

TEST(FormEditor, F1ShowsTheTopicsHelpWhichTakesAKeyOfItsOwn) {
    TempWorkdir dir;
    std::string help;
    for (int n = 1; n <= 30; ++n) {
        // Topic 2 starts at record 16, and the blank record 17 ends it after one line. The
        // condition is evaluated as a whole before the choice, so both 2 and 17 become blank.
        std::string record = n == 2 || n == 17 ? "" : "Help line " + std::to_string(n);
        record.resize(60, ' ');
        help += record;
    }
    put_file("Kelvoran.hlp", help);
    // The help takes "a" as its closing key and only "b" reaches the field. If F1 had opened
    // nothing, the field would hold "ab".
    start_script("F1\ntext \"a\"\ntext \"b\"\nEnter");
    std::vector<std::string> values = {"   "};
    ASSERT_TRUE(finishes([&] { edit_form(200, "t", "f", {"Year "}, values, kRed, 2); }));
    EXPECT_EQ(values[0], "b");
}

// Kept outside the test because the hook is a lambda without captures and can reach only variables
// like these.
int calendar_calls = 0, calendar_column = 0, calendar_row = 0;

TEST(FormEditor, F2OpensTheCalendarAtColumn36Row12) {
    calendar_calls = 0;
    calendar_hook = [](int column, int row) {
        ++calendar_calls;
        calendar_column = column;
        calendar_row = row;
    };
    start_script("F2\ntext \"7\"\nEnter");
    std::vector<std::string> values = {"  "};
    // The outcome is stored and asserted only after the hook is cleared. A fatal check at this
    // point would return early and leave the hook set for later tests.
    bool finished = finishes([&] { edit_form(200, "t", "f", {"Day "}, values, kRed, 0); });
    calendar_hook = nullptr;
    ASSERT_TRUE(finished);
    EXPECT_EQ(calendar_calls, 1);
    EXPECT_EQ(calendar_column, 36);
    EXPECT_EQ(calendar_row, 12);
    // Editing goes on in the same field once the calendar returns, and F2 itself leaves no
    // character there.
    EXPECT_EQ(values[0], "7");
}

TEST(FormEditor, ABoxAtXAbove0IsRestoredAndAtX0ItStays) {
    for (int x : {200, 0}) {
        start_script("snap open\ntext \"1\"\nEnter");
        fill_pattern();
        const std::vector<std::uint8_t> before = plane_pixels();
        std::vector<std::string> values = {"  ", "  "};
        ASSERT_TRUE(finishes([&] {
            edit_form(x, "Title", "Footer", {"A ", "B "}, values, kRed, 0);
        }));
        const std::vector<std::uint8_t> open = snapshot_pixels("open");
        // Ten ruled lines of 16 pixels from y = 200 to 360 in the line colour.
        for (int y = 200; y <= 360; y += 16)
            EXPECT_EQ(pixel(open, x + 150, y), kRed) << "x " << x << " y " << y;
        // The sides are at x and x + 294. Height 250 lies between the ruled lines at 248 and 264,
        // so red here can only come from a side.
        EXPECT_EQ(pixel(open, x, 250), kRed);
        EXPECT_EQ(pixel(open, x + 294, 250), kRed);
        if (x > 0) {
            EXPECT_EQ(differing_pixels(before, plane_pixels()), 0);
        } else {
            const std::vector<std::uint8_t> after = plane_pixels();
            // With x = 0 the pixel at 150 is the one checked while the form was open, now read
            // after it has ended.
            for (int y = 200; y <= 360; y += 16)
                EXPECT_EQ(pixel(after, 150, y), kRed) << "the form stays, y " << y;
        }
    }
}

}  // namespace
