// The browser backend: the plane on the page's canvas, keys and mouse from the
// page's events, the browser's clock. The program keeps its own blocking key
// waits: every empty poll and every wait gives the browser its turn by
// emscripten_sleep (Asyncify unwinds and resumes the stack), and the events
// that came in meanwhile wait in the queues. A test script handed over by
// the page (web/page.js) is typed in as the headless backend types it, and
// each `snap` gives the page the canvas to read back.
//
// It takes the window's place in the web build, so main() opens it as it
// opens the window.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backends.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/input_queue.h"

namespace {

// The page's side of the backend (web/page.js).
EM_JS(void, js_show_frame, (const std::uint8_t* rgba), { Module.kelvoranShowFrame(rgba); });
EM_JS(char*, js_take_text, (const char* name), {
    var text = Module.kelvoranTakeText(UTF8ToString(name));
    if (text === null || text === undefined) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, js_snap, (const char* name), { Module.kelvoranSnap(UTF8ToString(name)); });
EM_JS(void, js_script_used_up, (), { Module.kelvoranScriptUsedUp(); });
EM_JS(void, js_file_changed, (const char* path), { Module.kelvoranFileChanged(UTF8ToString(path)); });
EM_JS(void, js_pointer_shown, (int shown), { Module.kelvoranPointerShown(shown); });
EM_JS(void, js_program_ended, (), { Module.kelvoranProgramEnded(); });

constexpr double kFrameMs = 16;  // at most about 60 frames a second
// An empty poll rests this long: the browser runs its events and paints
// meanwhile, and an idle program costs next to nothing.
constexpr int kIdleMs = 10;
// Work between two turns of the browser, so a loop that only computes or
// only reads the mouse still lets the page breathe and the events in.
constexpr double kTurnMs = 8;

std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4);
Plane shown;
double last_frame = -1e9;  // when the canvas last changed
double last_turn = 0;

InputQueue queue;

// The test script, when the page has one: its items, the next one. A test
// may fix the clock, with or without a script.
bool scripted = false;
std::vector<ScriptItem> script;
std::size_t next_item = 0;
bool clock_fixed = false;
ClockReading fixed_clock{2000, 1, 1, 12, 0, 0};
int mouse_reads_in_a_row = 0;

void draw_frame() {
    if (std::memcmp(&shown, &plane, sizeof plane) == 0) return;
    last_frame = emscripten_get_now();
    std::memcpy(&shown, &plane, sizeof plane);
    std::uint8_t* out = rgba.data();
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::uint8_t* colour = plane.dac[plane.pixels[y][x]];
            *out++ = dac_to_8bit(colour[0]);
            *out++ = dac_to_8bit(colour[1]);
            *out++ = dac_to_8bit(colour[2]);
            *out++ = 255;
        }
    }
    js_show_frame(rgba.data());
}

// The browser's turn: the plane as it is now is shown (as the window shows
// it at every poll, presented or not), events come in.
void give_turn(int ms) {
    draw_frame();
    emscripten_sleep(static_cast<unsigned>(std::max(0, ms)));
    last_turn = emscripten_get_now();
}

void give_turn_when_due() {
    if (emscripten_get_now() - last_turn >= kTurnMs) give_turn(0);
}

// The picture is shown at the browser's next turn; a forced one at once,
// keeping the pace: it waits for its time first, as in the window, so fades
// take theirs (a script does not wait).
void web_present(bool force) {
    if (!force) return;
    const double since = emscripten_get_now() - last_frame;
    if (since < kFrameMs && !scripted) {
        emscripten_sleep(static_cast<unsigned>(std::ceil(kFrameMs - since)));
        last_turn = emscripten_get_now();
    }
    draw_frame();
}

// The next script item, as the headless backend plays it.
void run_next_item() {
    static const ScriptInput input{
        [](const std::string& key) { queue.keys.push_back(key); },
        [](int x, int y, int buttons) { move_and_hold(queue, x, y, buttons); },
        [](const std::string& name) {
            draw_frame();
            js_snap(name.c_str());
        }};
    play_script_items(script, next_item, input);
}

std::string web_poll_key() {
    mouse_reads_in_a_row = 0;
    if (scripted) {
        if (next_item < script.size()) {
            run_next_item();
            if (next_item >= script.size()) js_script_used_up();
        }
        give_turn_when_due();
    }
    if (queue.keys.empty()) {
        give_turn(kIdleMs);
        return "";
    }
    return take_key(queue);
}

void web_flush_keys() {
    queue.keys.clear();
}

bool web_mouse_reset() {
    reset_pointer_ranges(queue);
    // A script starts from the middle, as headless; a visitor's pointer stays where it is.
    if (scripted) place_pointer(queue, kScreenWidth / 2, kScreenHeight / 2);
    js_pointer_shown(0);
    return true;
}

void web_mouse_visible(bool visible) {
    js_pointer_shown(visible ? 1 : 0);
}

// In a script, as headless: a loop that reads only the mouse is waiting for
// the buttons to be released, so the second reading in a row lets go.
void web_mouse_state(int& buttons, int& x, int& y) {
    if (scripted && ++mouse_reads_in_a_row >= 2) queue.buttons_down = 0;
    give_turn_when_due();
    read_mouse(queue, buttons, x, y);
}

// A page cannot move the visitor's pointer; the program's idea of it moves.
void web_mouse_set_position(int x, int y) {
    place_pointer(queue, x, y);
}

void web_mouse_set_x_range(int min, int max) {
    set_pointer_x_range(queue, min, max);
}

void web_mouse_set_y_range(int min, int max) {
    set_pointer_y_range(queue, min, max);
}

ClockReading web_clock() {
    return clock_fixed || scripted ? fixed_clock : platform_system_clock();
}

// Returns early when a key is waiting; in a script waits return at once, as headless.
void web_wait_ms(int ms) {
    const double start = emscripten_get_now();
    for (;;) {
        if (!queue.keys.empty() || scripted) {
            give_turn_when_due();
            return;
        }
        const double left = ms - (emscripten_get_now() - start);
        if (left <= 0) return;
        give_turn(static_cast<int>(std::ceil(std::min(left, kFrameMs))));
    }
}

void web_text_mode_message(int, int, const std::string& text) {
    std::fprintf(stderr, "%s\n", cp437_to_utf8(text).c_str());
}

void web_shutdown() {
    draw_frame();
    file_set_change_listener(nullptr);
    js_program_ended();
}

const PlatformBackend web_backend = {
    "web",
    web_present,
    web_poll_key,
    web_flush_keys,
    web_mouse_reset,
    web_mouse_visible,
    web_mouse_state,
    web_mouse_set_position,
    web_mouse_set_x_range,
    web_mouse_set_y_range,
    web_clock,
    web_wait_ms,
    web_text_mode_message,
    web_shutdown,
};

void push_extended(int scan) {
    queue.keys.push_back(std::string(1, '\0') + static_cast<char>(scan));
}

struct NamedKey {
    const char* name;  // KeyboardEvent.key
    int scan;          // PC scan code of an extended key, 0 for a plain one
    char plain;
};

const NamedKey named_keys[] = {
    {"F1", 59, 0},      {"F2", 60, 0},         {"F3", 61, 0},        {"F4", 62, 0},
    {"F5", 63, 0},      {"F6", 64, 0},         {"F7", 65, 0},        {"F8", 66, 0},
    {"F9", 67, 0},      {"F10", 68, 0},        {"Home", 71, 0},      {"ArrowUp", 72, 0},
    {"PageUp", 73, 0},  {"ArrowLeft", 75, 0},  {"ArrowRight", 77, 0}, {"End", 79, 0},
    {"ArrowDown", 80, 0}, {"PageDown", 81, 0}, {"Insert", 82, 0},    {"Delete", 83, 0},
    {"Enter", 0, '\r'}, {"Escape", 0, '\x1B'}, {"Backspace", 0, '\b'},
};

int alt_code = 0;  // digits typed on the keypad while Alt is held
bool alt_code_active = false;

int keypad_digit(const EmscriptenKeyboardEvent* event) {
    const std::string code = event->code;
    if (code.size() == 7 && code.compare(0, 6, "Numpad") == 0 && std::isdigit(static_cast<unsigned char>(code[6])))
        return code[6] - '0';
    return -1;
}

// Keys become PC key texts as in the window: extended keys as a zero and
// the scan code, Ctrl+letter as its control code, typed characters in code
// page 437. Handled keys are kept from the browser (F5 is not a reload).
EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void*) {
    const std::string key = event->key;
    if (event->altKey && !event->ctrlKey && keypad_digit(event) >= 0) {
        if (!event->repeat) {
            alt_code = (alt_code * 10 + keypad_digit(event)) % 1000;
            alt_code_active = true;
        }
        return EM_TRUE;
    }
    if (key == "Tab") {
        if (event->shiftKey)
            push_extended(15);
        else
            queue.keys.emplace_back("\t");
        return EM_TRUE;
    }
    for (const NamedKey& named : named_keys) {
        if (key != named.name) continue;
        if (named.scan != 0)
            push_extended(named.scan);
        else
            queue.keys.emplace_back(1, named.plain);
        return EM_TRUE;
    }
    if (event->ctrlKey && !event->altKey && key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) {
        queue.keys.emplace_back(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])) - 'A' + 1));
        return EM_TRUE;
    }
    // A printable key names its character in UTF-8; longer names ("Shift",
    // "CapsLock") are no characters. AltGr arrives as Ctrl+Alt and types.
    if ((event->ctrlKey || event->altKey) && !(event->ctrlKey && event->altKey)) return EM_FALSE;
    std::string typed;
    if (!utf8_to_cp437(key, typed) || typed.size() != 1) return EM_FALSE;
    if (static_cast<unsigned char>(typed[0]) < 32) return EM_FALSE;
    queue.keys.push_back(typed);
    return EM_TRUE;
}

// As on a PC: Alt let go after keypad digits types that character code.
EM_BOOL on_key_up(int, const EmscriptenKeyboardEvent* event, void*) {
    if (std::string(event->key) != "Alt") return EM_FALSE;
    const bool typed = alt_code_active && alt_code % 256 != 0;
    if (typed) queue.keys.emplace_back(1, static_cast<char>(alt_code % 256));
    alt_code = 0;
    alt_code_active = false;
    return typed ? EM_TRUE : EM_FALSE;
}

// The canvas may be shown at any size: its CSS box maps onto the 640x480 plane.
void pointer_from_event(const EmscriptenMouseEvent* event) {
    double width = 0, height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    if (width <= 0 || height <= 0) return;
    place_pointer(queue, static_cast<int>(std::floor(event->targetX * kScreenWidth / width)),
                  static_cast<int>(std::floor(event->targetY * kScreenHeight / height)));
}

int button_bit(unsigned short button) {
    if (button == 0) return 1;
    if (button == 2) return 2;
    return 0;
}

// Presses and moves on the canvas; a release anywhere on the page (its
// position is the page's, not the canvas's, so the pointer stays).
EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (type != EMSCRIPTEN_EVENT_MOUSEUP) pointer_from_event(event);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        queue.buttons_down |= button_bit(event->button);
        queue.buttons_pressed |= button_bit(event->button);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        queue.buttons_down &= ~button_bit(event->button);
    }
    return EM_TRUE;
}

// Every change of the work directory goes to the browser's storage.
void on_file_changed(const std::string& path) {
    js_file_changed(path.c_str());
}

// What the page hands over for a test run: the script and its clock.
std::string taken_text(const char* name) {
    char* text = js_take_text(name);
    if (!text) return "";
    std::string result = text;
    std::free(text);
    return result;
}

}  // namespace

bool window_backend_start(int, bool, std::string& error) {
    const std::string script_text = taken_text("script");
    if (!script_text.empty()) {
        if (!parse_script(script_text, script, error)) {
            error = "test script " + error;
            return false;
        }
        scripted = true;
        next_item = 0;
    }
    const std::string clock = taken_text("clock");
    if (!clock.empty()) {
        if (!parse_clock(clock, fixed_clock)) {
            error = "test clock '" + clock + "' is no YYYY-MM-DDTHH:MM:SS";
            return false;
        }
        clock_fixed = true;
    }
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, on_key_down);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, on_key_up);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_FALSE, on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, on_mouse);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_FALSE, on_mouse);
    file_set_change_listener(on_file_changed);
    std::memset(&shown, 0xFF, sizeof shown);
    last_turn = emscripten_get_now();
    platform = &web_backend;
    return true;
}
