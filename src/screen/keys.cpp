// Keyboard codes, the mouse and waiting. Every wait is a polling loop; the
// platform's poll presents the screen and sleeps briefly while idle.
#include "screen/keys.h"

#include <string>

#include "platform/platform.h"

// Turns polled key texts into int16 codes and keeps the last mouse state in globals. The waits
// spin on read_key_text until it returns something. Until mouse_reset finds a mouse, the other
// mouse calls do nothing and wait_key_or_click ends only on a key.
bool mouse_present = false;
bool pointer_shown = false;
int mouse_buttons = 0;
int mouse_x = 0, mouse_y = 0;

std::int16_t key_code(const std::string& key_text) {
    if (key_text.empty()) return 0;
    const unsigned char first = static_cast<unsigned char>(key_text[0]);
    // Zero plus ';' (59) gives 256 + 59 = 315, which is kKeyF1. A lone zero character falls
    // through and gives 0, the same as no key.
    if (first == 0 && key_text.size() > 1) {
        return static_cast<std::int16_t>(256 + static_cast<unsigned char>(key_text[1]));
    }
    // Letters fold to upper case, 'q' (113) to 81, so callers need to test one case only.
    if (first >= 'a' && first <= 'z') return static_cast<std::int16_t>(first - 32);
    return static_cast<std::int16_t>(first);
}

std::string read_key_text() { return platform_poll_key(); }

std::int16_t read_key_code() { return key_code(read_key_text()); }

namespace {

std::string wait_key_text() {
    for (;;) {
        std::string text = read_key_text();
        if (!text.empty()) return text;
    }
}

}  // namespace

std::int16_t wait_key() {
    const std::int16_t code = key_code(wait_key_text());
    flush_keyboard();
    return code;
}

void wait_any_key() { wait_key_text(); }

void flush_keyboard() { platform_flush_keys(); }

void wait_key_or_click() {
    mouse_show();
    for (;;) {
        if (!read_key_text().empty()) break;
        mouse_read();
        // A button already down on entry counts as the click.
        if (mouse_buttons != 0) break;
    }
    while (mouse_present && mouse_buttons != 0) mouse_read();
    mouse_hide();
}

void mouse_reset() {
    mouse_present = platform_mouse_reset();
    // The pointer counts as hidden after a reset, so mouse_hide does nothing until mouse_show has
    // run.
    pointer_shown = false;
    mouse_buttons = 0;
}

void mouse_show() {
    if (!mouse_present) return;
    platform_mouse_visible(true);
    pointer_shown = true;
}

void mouse_hide() {
    if (!mouse_present || !pointer_shown) return;
    platform_mouse_visible(false);
    pointer_shown = false;
}

void mouse_read() {
    if (!mouse_present) return;
    platform_mouse_state(mouse_buttons, mouse_x, mouse_y);
}

void mouse_set_position(int x, int y) {
    // mouse_x and mouse_y keep the last position read until the next mouse_read.
    if (mouse_present) platform_mouse_set_position(x, y);
}

void mouse_set_x_range(int min, int max) {
    if (mouse_present) platform_mouse_set_x_range(min, max);
}

void mouse_set_y_range(int min, int max) {
    if (mouse_present) platform_mouse_set_y_range(min, max);
}

