// The window backend's keyboard and mouse: SDL events in, PC key texts and
// driver-style mouse readings out. Runs on SDL's display-less video driver,
// fed with synthetic events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backends.h"
#include "platform/platform.h"
#include "screen/keys.h"

namespace {

// Builds the two-character text of an extended key: a NUL, then the scan code. The count
// constructor is needed because a string made from the literal "\0" would stop at the NUL and be
// empty. extended(59) is the text for F1, which key_code reads as 256 + 59 = 315.
std::string extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// Starts the window backend afresh for each test and shuts it down afterwards. The static helpers
// only push events onto SDL's queue; nothing is checked until a platform call takes them in, so a
// test pushes first and then polls or reads.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("SDL_VIDEODRIVER");
        // Kept apart from the text, so that a variable set to an empty value is put back as empty
        // and not removed.
        had_driver_ = old != nullptr;
        // Copied now, because the pointer from getenv may no longer be valid after setenv.
        if (old) old_driver_ = old;
        // SDL chooses its video driver when video is initialised, so the variable has to be set
        // before the backend starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        started_ = window_backend_start(1, false, error);
        // The skip returns from SetUp and the test body is not run, but TearDown still is; that is
        // why it looks at started_ before shutting down.
        if (!started_) GTEST_SKIP() << "no SDL video driver to test on: " << error;
        // Removes key texts left from the start, so the counts in the tests cover only their own
        // events.
        drain();
    }
    void TearDown() override {
        if (started_) platform_shutdown();
        if (had_driver_) setenv("SDL_VIDEODRIVER", old_driver_.c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }

    // Clearing the whole event first leaves the fields not set here at zero. A failed ASSERT in
    // this helper returns from the helper only; the calling test is marked as failed but runs on.
    static void key_event(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
        SDL_Event event;
        std::memset(&event, 0, sizeof event);
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Sends no SDL_TEXTINPUT. With a real keyboard SDL reports a typed letter both as a key and as
    // text; here the text half has to come from type_text.
    static void press(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
        key_event(SDL_KEYDOWN, sym, scancode, mod);
        key_event(SDL_KEYUP, sym, scancode, mod);
    }
    // The whole string travels in one event. The copy leaves out the last byte of the buffer,
    // which the memset made zero, so a string too long for it is cut but still terminated.
    static void type_text(const char* utf8) {
        SDL_Event event;
        std::memset(&event, 0, sizeof event);
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void mouse_button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event event;
        std::memset(&event, 0, sizeof event);
        event.type = type;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Only the absolute position is filled in; the relative movement stays zero, so the expected
    // readings must come from x and y.
    static void mouse_motion(int x, int y) {
        SDL_Event event;
        std::memset(&event, 0, sizeof event);
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Every key text waiting, in order.
    static std::vector<std::string> drain() {
        std::vector<std::string> texts;
        // The limit ends the loop even if polling never runs dry. An extended key does not stop it
        // early: its text starts with a NUL but has length 2, so empty() is false.
        for (int i = 0; i < 64; ++i) {
            std::string text = platform_poll_key();
            if (text.empty()) break;
            texts.push_back(text);
        }
        return texts;
    }

    bool started_ = false;
    bool had_driver_ = false;
    std::string old_driver_;
};

// Codes from 256 up stand for extended keys: 256 plus the scan code in the second character.
// Shift+Tab, 271, is thus a NUL followed by 15.
TEST_F(WindowInput, ExtendedKeysGiveThePcScanCodes) {
    struct Case { SDL_Keycode sym; SDL_Scancode scancode; Uint16 mod; int code; const char* what; };
    const Case cases[] = {
        {SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, 315, "F1"},
        {SDLK_F2, SDL_SCANCODE_F2, KMOD_NONE, 316, "F2"},
        {SDLK_F5, SDL_SCANCODE_F5, KMOD_NONE, 319, "F5"},
        {SDLK_F9, SDL_SCANCODE_F9, KMOD_NONE, 323, "F9"},
        {SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, 324, "F10"},
        {SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, 327, "Home"},
        {SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, 328, "Up"},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, 329, "PgUp"},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, 331, "Left"},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, 333, "Right"},
        {SDLK_END, SDL_SCANCODE_END, KMOD_NONE, 335, "End"},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, 336, "Down"},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, 337, "PgDn"},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, 338, "Ins"},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, 339, "Del"},
        {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, 271, "Shift+Tab"},
        // The keypad without Num Lock is the cursor block.
        {SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, 327, "keypad Home"},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, 328, "keypad Up"},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_NONE, 329, "keypad PgUp"},
        {SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NONE, 331, "keypad Left"},
        {SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_NONE, 333, "keypad Right"},
        {SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_NONE, 335, "keypad End"},
        {SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NONE, 336, "keypad Down"},
        {SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NONE, 337, "keypad PgDn"},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NONE, 338, "keypad Ins"},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, 339, "keypad Del"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        press(k.sym, k.scancode, k.mod);
        const std::vector<std::string> texts = drain();
        // Exactly one text for a press and its release: the release must add nothing.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], extended(k.code - 256));
        EXPECT_EQ(key_code(texts[0]), k.code);
    }
}

// Ctrl with a letter gives the letter's place in the alphabet, Q being the 17th. Shift makes no
// difference: Ctrl+Shift+Z is 26.
TEST_F(WindowInput, ControlKeysGiveTheirCharacterCodes) {
    struct Case { SDL_Keycode sym; SDL_Scancode scancode; Uint16 mod; int code; const char* what; };
    const Case cases[] = {
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 13, "Enter"},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, 13, "keypad Enter"},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 27, "Esc"},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, 8, "Backspace"},
        {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, 9, "Tab"},
        {SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, 1, "Ctrl+A"},
        {SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL, 17, "Ctrl+Q"},
        {SDLK_s, SDL_SCANCODE_S, KMOD_RCTRL, 19, "Ctrl+S"},
        {SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT, 26, "Ctrl+Shift+Z"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        press(k.sym, k.scancode, k.mod);
        const std::vector<std::string> texts = drain();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(key_code(texts[0]), k.code);
    }
    // A letter without Ctrl comes as typed text, not from the key itself.
    press(SDLK_q, SDL_SCANCODE_Q);
    // If the key gave a text as well, a typed letter would arrive twice, once from the key and
    // once from the text event.
    EXPECT_TRUE(drain().empty());
}

TEST_F(WindowInput, TypedTextArrivesInCodePage437) {
    type_text("q");
    type_text("Q");
    type_text("\xC3\x84");   // A with diaeresis: code 142
    type_text("\xC2\xB0");   // degree sign: code 248
    type_text("7");          // the keypad with Num Lock types its digits
    const std::vector<std::string> texts = drain();
    // Five events give five texts, although two of them carry two UTF-8 bytes: the count is by
    // character, not by byte.
    ASSERT_EQ(texts.size(), 5u);
    // The small and the capital letter both end up as 81, the code of "Q", so the difference in
    // case is gone once key_code has answered.
    EXPECT_EQ(key_code(texts[0]), 81);
    EXPECT_EQ(key_code(texts[1]), 81);
    EXPECT_EQ(key_code(texts[2]), 142);
    EXPECT_EQ(key_code(texts[3]), 248);
    EXPECT_EQ(key_code(texts[4]), 55);
}

TEST_F(WindowInput, AltAndKeypadDigitsTypeACharacterCode) {
    // The digits stand in the order typed, the most significant first.
    struct Case { std::vector<std::pair<SDL_Keycode, SDL_Scancode>> digits; int code; };
    const Case cases[] = {
        {{{SDLK_KP_1, SDL_SCANCODE_KP_1}, {SDLK_KP_4, SDL_SCANCODE_KP_4}, {SDLK_KP_2, SDL_SCANCODE_KP_2}}, 142},
        {{{SDLK_KP_2, SDL_SCANCODE_KP_2}, {SDLK_KP_0, SDL_SCANCODE_KP_0}, {SDLK_KP_0, SDL_SCANCODE_KP_0}}, 200},
        {{{SDLK_KP_6, SDL_SCANCODE_KP_6}, {SDLK_KP_5, SDL_SCANCODE_KP_5}}, 65},
        // Above 255 the code wraps as on a PC: 398 - 256 = 142.
        {{{SDLK_KP_3, SDL_SCANCODE_KP_3}, {SDLK_KP_9, SDL_SCANCODE_KP_9}, {SDLK_KP_8, SDL_SCANCODE_KP_8}}, 142},
    };
    // The cases share one running backend, so each code must start again from zero. If 142 were
    // still there when 200 is typed, the result would be 142200 mod 256 = 120.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        key_event(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
        // The same keypad keys give cursor codes when Alt is up, 331 for the 4; the Alt modifier
        // turns them into digits.
        for (const auto& [sym, scancode] : k.digits) press(sym, scancode, KMOD_LALT);
        EXPECT_TRUE(drain().empty()) << "nothing before Alt is let go";
        // Letting go of Alt is what completes the code. The modifier is already clear in this
        // event, so the key itself has to be recognised.
        key_event(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE);
        const std::vector<std::string> texts = drain();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(key_code(texts[0]), k.code);
    }
    // Alt alone types nothing.
    key_event(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
    key_event(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE);
    // Also shows that nothing is left over from the codes typed before.
    EXPECT_TRUE(drain().empty());
}

TEST_F(WindowInput, EveryPollAndFlushSeesAllThatCameIn) {
    // Each case starts right after a poll that found nothing (SetUp or the
    // case before), the state an idle waiting loop leaves behind.
    press(SDLK_F1, SDL_SCANCODE_F1);
    // One event with two characters, so the flush has to drop both as well as the F1 before them.
    type_text("ab");
    platform_flush_keys();
    EXPECT_TRUE(drain().empty()) << "typed-ahead keys survived the flush";

    press(SDLK_F1, SDL_SCANCODE_F1);
    EXPECT_EQ(platform_poll_key(), extended(59)) << "the first poll after the key missed it";

    // Takes up the release of F1 and brings back the idle state. The motion comes after this poll,
    // so the mouse reading has to fetch new events itself.
    EXPECT_EQ(platform_poll_key(), "");
    mouse_motion(123, 45);
    int buttons = 0, x = -1, y = -1;
    platform_mouse_state(buttons, x, y);
    EXPECT_EQ(x, 123) << "the reading lags behind the pointer";
    EXPECT_EQ(y, 45);
}

TEST_F(WindowInput, MouseReadingsInPlanePixels) {
    ASSERT_TRUE(platform_mouse_reset());
    // Starting values that no correct reading returns here, so a call that left them untouched
    // would fail the checks.
    int buttons = -1, x = -1, y = -1;

    mouse_motion(100, 200);
    platform_mouse_state(buttons, x, y);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);

    // A click pressed and released between two readings is still seen once.
    mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 50);
    mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 50);
    platform_mouse_state(buttons, x, y);
    // The button is already up, so the press must be remembered until a reading has reported it;
    // that reading clears it, and the next gives 0.
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 50);
    platform_mouse_state(buttons, x, y);
    EXPECT_EQ(buttons, 0);

    // Held buttons: bit 0 left, bit 1 right; the middle one is not reported.
    mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);
    platform_mouse_state(buttons, x, y);
    EXPECT_EQ(buttons, 2);
    mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 10);
    platform_mouse_state(buttons, x, y);
    // The right button is still held from before: 2 + 1 = 3, with nothing added for the middle
    // one.
    EXPECT_EQ(buttons, 3);
    mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10);
    mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 10);
    platform_mouse_state(buttons, x, y);
    // The middle button is never released, yet the reading is 0. The left press was reported by
    // the reading before, so it does not show up again.
    EXPECT_EQ(buttons, 0);
}

TEST_F(WindowInput, PointerStaysOnTheScreenAndInItsRanges) {
    ASSERT_TRUE(platform_mouse_reset());
    int buttons = 0, x = -1, y = -1;
    // Beyond the right edge the pointer stops at x 639, which opens the menu.
    mouse_motion(900, 700);
    platform_mouse_state(buttons, x, y);
    // The plane is 640 by 480 and counts from 0, so the last pixel is 639, 479.
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
    mouse_motion(-20, -5);
    platform_mouse_state(buttons, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    platform_mouse_set_x_range(100, 200);
    platform_mouse_set_y_range(300, 250);   // given the wrong way round
    // No motion since the pointer stood at 0, 0: setting a range must itself pull the pointer in,
    // to 100 and to 250, the smaller of the two y limits.
    platform_mouse_state(buttons, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 250);
    mouse_motion(500, 20);
    platform_mouse_state(buttons, x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 250);

    // Placing the pointer inside its ranges reads back exactly; outside
    // them it is held at their edge.
    platform_mouse_set_position(150, 260);
    platform_mouse_state(buttons, x, y);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 260);
    platform_mouse_set_position(600, 400);
    platform_mouse_state(buttons, x, y);
    EXPECT_EQ(x, 200);
    // The lower edge is 300, so the swapped limits act as 250 to 300 at both ends.
    EXPECT_EQ(y, 300);

    // A reset gives the whole screen back.
    ASSERT_TRUE(platform_mouse_reset());
    mouse_motion(639, 479);
    platform_mouse_state(buttons, x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
    // No event is pushed here; the new place must show in the next reading by itself. With the old
    // x range still in force it would read 200.
    platform_mouse_set_position(637, 3);
    platform_mouse_state(buttons, x, y);
    EXPECT_EQ(x, 637);
    EXPECT_EQ(y, 3);
}

}  // namespace
