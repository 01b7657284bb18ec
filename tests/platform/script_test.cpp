// The script language of the headless mode.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/backends.h"
#include "support/case_names.h"

namespace {

// The result is always two bytes, the first of them zero, so it has to stay a std::string and
// cannot pass through a const char*.
std::string extended(int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}

// key_text is a std::string because the extended keys begin with a zero byte, at which a C string
// would end. item is plain text and can be a pointer.
struct KeyCase {
    const char* item;
    std::string key_text;
};

// Items go through printable before they are shown, as the other script tables here do for texts
// that may hold control or non-ASCII bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << printable(c.item); }

// The PC keyboard: extended keys are a zero then the scan code.
const KeyCase key_cases[] = {
    {"F1", extended(59)},   {"F2", extended(60)},
    {"F5", extended(63)},   {"F9", extended(67)},
    {"F10", extended(68)},  {"Home", extended(71)},
    {"Up", extended(72)},   {"PgUp", extended(73)},
    {"Left", extended(75)}, {"Right", extended(77)},
    {"End", extended(79)},  {"Down", extended(80)},
    {"PgDn", extended(81)}, {"Ins", extended(82)},
    {"Del", extended(83)},  {"Shift+Tab", extended(15)},
    {"Esc", "\x1B"},        {"Enter", "\r"},
    {"Tab", "\t"},          {"Backspace", "\b"},
    {"Ctrl+A", "\x01"},     {"Ctrl+Q", "\x11"},
    {"Ctrl+Z", "\x1A"},     {"char 1", "\x01"},
    {"char 142", "\x8E"},   {"char 200", "\xC8"},
    {"char 255", "\xFF"},   {"  Esc  # blanks and a comment", "\x1B"},
};

class KeyItem : public ::testing::TestWithParam<KeyCase> {};

// Ctrl with a letter gives the letter's place in the alphabet: A is 1, Q is 17 (11 hex), Z is 26
// (1A hex). char N gives the byte N itself. Blanks around an item and a comment after it must not
// change the key.
TEST_P(KeyItem, GivesThePcKeyText) {
    std::vector<ScriptItem> items;
    std::string error;
    ASSERT_TRUE(parse_script(GetParam().item, items, error)) << error;
    // Checked with ASSERT because the lines below read items[0].
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, ScriptItem::Key);
    EXPECT_EQ(items[0].text, GetParam().key_text);
    EXPECT_EQ(items[0].line, 1);
}

// The suites of this file share the prefix Script. Their full names still differ by fixture, as in
// Script/KeyItem and Script/TextItem.
INSTANTIATE_TEST_SUITE_P(Script, KeyItem, ::testing::ValuesIn(key_cases), CaseName{});

// item is the script line in UTF-8 and typed is what the program should receive, one byte a
// character.
struct TextCase {
    const char* item;
    std::string typed;  // code page 437
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << printable(c.item); }

// The degree sign is two bytes in UTF-8 but the single byte F8 in code page 437. That expected
// literal is split in two because a hex escape takes in every hex digit after it, so \xF8 directly
// before 29 would be read as one number.
const TextCase text_cases[] = {
    {R"(text "Ab c")", "Ab c"},
    {R"(text "")", ""},
    {R"(text "say \"hi\" \\ ok")", "say \"hi\" \\ ok"},
    {R"(text "51°29'")",
     "51\xF8"
     "29'"},  // the degree sign is 248
    {R"(text "Ä╚ß")", "\x8E\xC8\xE1"},
    {R"(text "a # b")", "a # b"},  // '#' inside the quotes is text
    {R"(text "x"   # typed x)", "x"},
};

class TextItem : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextItem, TypesCodePage437) {
    std::vector<ScriptItem> items;
    std::string error;
    ASSERT_TRUE(parse_script(GetParam().item, items, error)) << error;
    // Even text "" must give one item, with an empty text, and not vanish from the script.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, ScriptItem::Text);
    EXPECT_EQ(items[0].text, GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(Script, TextItem, ::testing::ValuesIn(text_cases), CaseName{});

// xyb is a flat list of threes, so its length also says how many items the line must produce: 3
// numbers for a mouse line, 6 for a click.
struct MouseCase {
    const char* item;
    std::vector<int> xyb;  // x, y, buttons of each item produced
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.item; }

// Buttons are bits: left is 1, right is 2, both is 3, and none or no word is 0. A click becomes
// two items at the same place, the second with buttons 0.
const MouseCase mouse_cases[] = {
    {"mouse 10 20", {10, 20, 0}},
    {"mouse 639 0 left", {639, 0, 1}},
    {"mouse 1 2 right", {1, 2, 2}},
    {"mouse 1 2 both", {1, 2, 3}},
    {"mouse 1 2 none", {1, 2, 0}},
    {"mouse -5 700", {-5, 700, 0}},           // kept; the backend clamps to the ranges
    {"click 30 40", {30, 40, 1, 30, 40, 0}},  // press, then release on the next poll
    {"click 30 40 right", {30, 40, 2, 30, 40, 0}},
};

class MouseItem : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseItem, SetsPositionAndButtons) {
    std::vector<ScriptItem> items;
    std::string error;
    ASSERT_TRUE(parse_script(GetParam().item, items, error)) << error;
    const std::vector<int>& want = GetParam().xyb;
    // Comparing the lengths first keeps the indexing by i * 3 inside want, and catches a click
    // that gives only one item.
    ASSERT_EQ(items.size() * 3, want.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].kind, ScriptItem::Mouse);
        EXPECT_EQ(items[i].x, want[i * 3]);
        EXPECT_EQ(items[i].y, want[i * 3 + 1]);
        EXPECT_EQ(items[i].buttons, want[i * 3 + 2]) << "item " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Script, MouseItem, ::testing::ValuesIn(mouse_cases), CaseName{});

TEST(Script, WaitSnapCommentsAndLineNumbers) {
    const std::string script =
        "# a whole-line comment\r\n"
        "\r\n"
        "wait\r\n"
        "   \t\n"
        "snap start   # first picture\n"
        "Esc";  // no final line end
    std::vector<ScriptItem> items;
    std::string error;
    ASSERT_TRUE(parse_script(script, items, error)) << error;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, ScriptItem::Wait);
    EXPECT_EQ(items[0].line, 3);
    EXPECT_EQ(items[1].kind, ScriptItem::Snap);
    EXPECT_EQ(items[1].text, "start");
    EXPECT_EQ(items[1].line, 5);
    EXPECT_EQ(items[2].kind, ScriptItem::Key);
    EXPECT_EQ(items[2].line, 6);
}

// Without the skip, the three mark bytes would stick to the first word and make it an unknown
// item. Only one mark is taken off: the table of bad items has a script with two, and the second
// is reported as part of the item.
TEST(Script, AByteOrderMarkAtTheStartIsSkipped) {
    std::vector<ScriptItem> items;
    std::string error;
    ASSERT_TRUE(parse_script("\xEF\xBB\xBFsnap start\nEsc\n", items, error)) << error;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, ScriptItem::Snap);
    EXPECT_EQ(items[0].text, "start");
}

TEST(Script, EmptyScriptHasNoItems) {
    // The list starts with a leftover item, so the test fails if parse_script adds to the caller's
    // list instead of replacing what was in it.
    std::vector<ScriptItem> items{ScriptItem{ScriptItem::Wait, "", 0, 0, 0, 1}};
    std::string error;
    EXPECT_TRUE(parse_script("", items, error));
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(parse_script("# only a comment\n\n", items, error));
    EXPECT_TRUE(items.empty());
}

// Only the start of the message is fixed, so the explanation after it can be reworded without
// touching the table.
struct BadCase {
    const char* script;
    const char* error_start;  // the error begins with this
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << printable(c.script); }

const BadCase bad_cases[] = {
    {"Esc\nBogus\n", "line 2: unknown item 'Bogus'"},
    {"esc", "line 1: unknown item 'esc'"},  // key names are case-sensitive
    {"F11", "line 1: unknown item 'F11'"},
    {"ctrl+a", "line 1: unknown item 'ctrl+a'"},
    {"Ctrl+a", "line 1: unknown item 'Ctrl+a'"},
    {"Ctrl+1", "line 1: unknown item 'Ctrl+1'"},
    {"Text \"a\"", "line 1: unknown item 'Text \"a\"'"},
    {"# c\n\nchar 0", "line 3: char needs"},
    {"char 256", "line 1: char needs"},
    {"char x", "line 1: char needs"},
    {"char", "line 1: char needs"},
    {"mouse 1", "line 1: mouse needs"},
    {"mouse 1 2 middle", "line 1: mouse needs"},
    {"mouse a b", "line 1: mouse needs"},
    {"mouse 1 2 left 4", "line 1: mouse needs"},
    {"click 1 2 both", "line 1: click needs"},
    {"text hello", "line 1: text needs a quoted string"},
    {"text \"open", "line 1: text has no closing quote"},
    {"text \"a\\nb\"", "line 1: text allows only the escapes"},
    {"text \"a\" b", "line 1: text has more after its closing quote"},
    {"text \"\xE2\x82\xAC\"",
     "line 1: text has a character with no code page 437 form"},  // the euro sign
    {"snap", "line 1: snap needs one NAME"},
    {"snap a b", "line 1: snap needs one NAME"},
    {"wait 3", "line 1: wait takes nothing"},
    {"Esc now", "line 1: a key takes nothing"},
    // Quoted items: control bytes and bytes that are not UTF-8 escaped,
    // at most 60 characters shown.
    {"Bo\x01gus\xFF", "line 1: unknown item 'Bo\\x01gus\\xFF'"},
    {"caf\xC3\xA9", "line 1: unknown item 'caf\xC3\xA9'"},
    {"\xEF\xBB\xBF\xEF\xBB\xBF" "Esc", "line 1: unknown item '\xEF\xBB\xBF" "Esc'"},
    {"x123456789x123456789x123456789x123456789x123456789x123456789TAIL",
     "line 1: unknown item 'x123456789x123456789x123456789x123456789x123456789x123456789...'"},
};

class BadItem : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadItem, IsReportedWithItsLine) {
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_FALSE(parse_script(GetParam().script, items, error));
    // rfind with position 0 can only match at the very start, so this is a starts-with check. A
    // match further along would not count.
    EXPECT_EQ(error.rfind(GetParam().error_start, 0), 0u) << "error was: " << error;
}

INSTANTIATE_TEST_SUITE_P(Script, BadItem, ::testing::ValuesIn(bad_cases), CaseName{});

// reading matters only where valid is true. The refused rows leave it empty, and the test then
// compares with its own starting values.
struct ClockCase {
    const char* text;
    bool valid;
    ClockReading reading;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.text; }

// The form is strict: two digits for the month, a T between date and time, and nothing after the
// seconds, not even a Z. Hour 24, minute 60 and second 60 are refused, as are days the month does
// not have.
const ClockCase clock_cases[] = {
    {"2024-02-29T23:59:59", true, {2024, 2, 29, 23, 59, 59}},
    {"2000-01-01T00:00:00", true, {2000, 1, 1, 0, 0, 0}},
    {"1999-12-31T12:30:05", true, {1999, 12, 31, 12, 30, 5}},
    {"2023-02-29T00:00:00", false, {}},  // not a leap year
    {"1900-02-29T00:00:00", false, {}},  // century, not a leap year
    {"2024-13-01T00:00:00", false, {}},
    {"2024-00-10T00:00:00", false, {}},
    {"2024-04-31T00:00:00", false, {}},
    {"2024-01-00T00:00:00", false, {}},
    {"2024-01-01T24:00:00", false, {}},
    {"2024-01-01T00:60:00", false, {}},
    {"2024-01-01T00:00:60", false, {}},
    {"2024-01-01 12:00:00", false, {}},
    {"2024-1-01T00:00:00", false, {}},
    {"2024-01-01T00:00:00Z", false, {}},
    {"", false, {}},
};

class Clock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(Clock, ParsesOnlyWholeValidMoments) {
    const ClockCase& c = GetParam();
    // Six different starting values, so that a parser which stores some fields before it finds the
    // error is caught by at least one of the checks below.
    ClockReading reading{1, 2, 3, 4, 5, 6};
    // An ASSERT, because after a wrong verdict the field checks would only repeat the same failure
    // six times.
    ASSERT_EQ(parse_clock(c.text, reading), c.valid);
    const ClockReading want =
        c.valid ? c.reading : ClockReading{1, 2, 3, 4, 5, 6};  // unchanged on failure
    EXPECT_EQ(reading.year, want.year);
    EXPECT_EQ(reading.month, want.month);
    EXPECT_EQ(reading.day, want.day);
    EXPECT_EQ(reading.hour, want.hour);
    EXPECT_EQ(reading.minute, want.minute);
    EXPECT_EQ(reading.second, want.second);
}

INSTANTIATE_TEST_SUITE_P(Script, Clock, ::testing::ValuesIn(clock_cases), CaseName{});

}  // namespace
