// Key codes, waiting for keys, and the mouse with and without a driver.
#include <gtest/gtest.h>

#include <string>

#include "fake_platform.h"
#include "screen/keys.h"

namespace {

// The length is given explicitly because a plain "\0" literal would convert to an empty string.
std::string extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(KeyCode, Table) {
    struct Case { std::string text; int code; const char* what; };
    // One-character texts give the character's code with only a..z folded to capitals, while a NUL
    // and a scan code give 256 + scan: F1 is 256 + 59 = 315. Scan code 200 catches a signed char,
    // which would give 256 - 56 = 200 instead of 456.
    const Case cases[] = {
        {"", 0, "nothing"},
        {"q", 81, "q folds to Q"},
        {"Q", 81, "Q"},
        {"a", 65, "a"},
        {"z", 90, "z"},
        {"`", 96, "just below a"},
        {"{", 123, "just above z"},
        {"1", 49, "digit"},
        {"\x11", 17, "Ctrl+Q"},
        {"\x01", 1, "Ctrl+A"},
        {"\x1A", 26, "Ctrl+Z"},
        {"\x08", 8, "Backspace"},
        {"\x09", 9, "Tab"},
        {"\r", 13, "Enter"},
        {"\x1B", 27, "Esc"},
        {"\x8E", 142, "character 142 from the keypad"},
        {"\xC8", 200, "character 200"},
        {"\xFF", 255, "character 255"},
        {"\x84", 132, "a-umlaut is not folded"},
        {extended(59), 315, "F1"},
        {extended(68), 324, "F10"},
        {extended(71), 327, "Home"},
        {extended(72), 328, "Up"},
        {extended(73), 329, "PgUp"},
        {extended(75), 331, "Left"},
        {extended(77), 333, "Right"},
        {extended(79), 335, "End"},
        {extended(80), 336, "Down"},
        {extended(81), 337, "PgDn"},
        {extended(82), 338, "Ins"},
        {extended(83), 339, "Del"},
        {extended(15), 271, "Shift+Tab"},
        {extended(200), 456, "a scan code above 127"},
    };
    for (const auto& k : cases) EXPECT_EQ(key_code(k.text), k.code) << k.what;
    EXPECT_EQ(kKeyF1, 315);
    EXPECT_EQ(kKeyDel, 339);
    EXPECT_EQ(kKeyShiftTab, 271);
}

TEST(Keyboard, ReadDoesNotWait) {
    FakePlatform fake;
    // Each read makes one poll, so the "" entry gives 0 and "m" folds to 77. The third read finds
    // the queue itself empty.
    fake_machine().keys = {"", "m"};
    EXPECT_EQ(read_key_code(), 0);
    EXPECT_EQ(read_key_code(), 77);
    EXPECT_EQ(read_key_text(), "");
}

TEST(Keyboard, WaitKeyReturnsTheFirstAndDropsTypedAhead) {
    FakePlatform fake;
    fake_machine().keys = {"", "", "b", "c", extended(59)};
    // The flush has to come after the key arrives: done before the wait, it would discard "b" as
    // well and the loop would starve.
    EXPECT_EQ(wait_key(), 66);
    EXPECT_EQ(fake_machine().flushes, 1);
    EXPECT_EQ(read_key_code(), 0) << "typed-ahead keys must be gone";
}

TEST(Keyboard, WaitAnyKeyConsumesExactlyOne) {
    FakePlatform fake;
    fake_machine().keys = {"", "a", "b"};
    wait_any_key();
    // Unlike wait_key, this wait doesn't flush, so "b" is still there and reads as 66.
    EXPECT_EQ(read_key_code(), 66);
    EXPECT_EQ(fake_machine().flushes, 0);
}

TEST(Keyboard, FlushEmptiesTheBuffer) {
    FakePlatform fake;
    fake_machine().keys = {"a", "b"};
    flush_keyboard();
    EXPECT_EQ(read_key_code(), 0);
}

class MouseTest : public ::testing::Test {
protected:
    // The mouse state is global, so it is cleared before the first use as well as after. The fake
    // member outlives both calls, as the fixture is built before SetUp and destroyed after
    // TearDown.
    void SetUp() override { TearDown(); }
    void TearDown() override {
        mouse_present = false;
        pointer_shown = false;
        mouse_buttons = 0;
        mouse_x = mouse_y = 0;
    }
    FakePlatform fake;
};

TEST_F(MouseTest, WithoutADriverNothingHappens) {
    fake_machine().mouse_driver = false;
    // The fake reports buttons and a position even without a driver, so zeros after mouse_read
    // prove that it didn't take the values over.
    fake_machine().buttons = 3;
    fake_machine().x = 639;
    mouse_reset();
    EXPECT_FALSE(mouse_present);
    mouse_read();
    EXPECT_EQ(mouse_buttons, 0) << "no click may ever be seen";
    EXPECT_EQ(mouse_x, 0) << "the right edge must not be reached";
    mouse_show();
    EXPECT_FALSE(pointer_shown);
    mouse_hide();
    mouse_set_position(10, 10);
    EXPECT_TRUE(fake_machine().visibility_calls.empty());
    EXPECT_TRUE(fake_machine().positions_set.empty());
}

TEST_F(MouseTest, WithADriver) {
    fake_machine().mouse_driver = true;
    mouse_reset();
    EXPECT_TRUE(mouse_present);
    fake_machine().buttons = 2;
    fake_machine().x = 400;
    fake_machine().y = 33;
    mouse_read();
    EXPECT_EQ(mouse_buttons, 2);
    EXPECT_EQ(mouse_x, 400);
    EXPECT_EQ(mouse_y, 33);

    mouse_hide();                                   // not shown: nothing to hide
    EXPECT_TRUE(fake_machine().visibility_calls.empty());
    mouse_show();
    EXPECT_TRUE(pointer_shown);
    mouse_hide();
    EXPECT_FALSE(pointer_shown);
    mouse_hide();
    // Three hides and one show reach the backend as just two calls, true then false, because a
    // hide is passed on only while the pointer is shown.
    ASSERT_EQ(fake_machine().visibility_calls.size(), 2u);
    EXPECT_TRUE(fake_machine().visibility_calls[0]);
    EXPECT_FALSE(fake_machine().visibility_calls[1]);

    mouse_set_position(320, 240);
    ASSERT_EQ(fake_machine().positions_set.size(), 1u);
    EXPECT_EQ(fake_machine().positions_set[0], std::make_pair(320, 240));
}

}  // namespace
