/*
 * Answers platform calls from one shared machine record that a test scripts beforehand and
 * inspects afterwards. Constructing a FakePlatform wipes the record and the empty-poll count
 * before switching the global backend pointer, so keys must be queued after construction.
 * Destruction only puts the earlier backend back.
 */
#include "fake_platform.h"

namespace {

FakeMachine machine;
int empty_polls = 0;

void fake_present(bool) {
    ++machine.presents;
    if (machine.on_present) machine.on_present();
}

std::string fake_poll_key() {
    if (machine.keys.empty()) {
        // The count runs over the fake's whole lifetime, not per wait: with 10000 allowed, the
        // 10001st ends the run. Scripted "" entries are popped below and don't count.
        if (++empty_polls > machine.empty_polls_allowed) platform_end_program(kFakeStarved);
        return "";
    }
    std::string key = machine.keys.front();
    machine.keys.pop_front();
    return key;
}

void fake_flush_keys() {
    ++machine.flushes;
    machine.keys.clear();
}

bool fake_mouse_reset() { return machine.mouse_driver; }
void fake_mouse_visible(bool shown) { machine.visibility_calls.push_back(shown); }
void fake_mouse_state(int& buttons, int& x, int& y) {
    buttons = machine.buttons;
    x = machine.x;
    y = machine.y;
}
void fake_mouse_set_position(int x, int y) { machine.positions_set.push_back({x, y}); }
void fake_text_mode_message(int, int, const std::string& text) { machine.text_messages.push_back(text); }

const PlatformBackend fake_backend = {
    "fake",
    fake_present,
    fake_poll_key,
    fake_flush_keys,
    fake_mouse_reset,
    fake_mouse_visible,
    fake_mouse_state,
    fake_mouse_set_position,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    fake_text_mode_message,
    nullptr,
};

}  // namespace

FakeMachine& fake_machine() { return machine; }

FakePlatform::FakePlatform() : previous_(platform) {
    machine = FakeMachine{};
    empty_polls = 0;
    platform = &fake_backend;
}

FakePlatform::~FakePlatform() { platform = previous_; }
