// The plane, the active backend and the forwarders the rest of the program
// calls. Every forwarder is harmless when no backend is active, so library
// code can run in tests that never start one.
#include "platform/platform.h"

#include <ctime>

#include "platform/backends.h"

// Holds the shared plane and the platform pointer, and passes calls on to the backend that pointer
// names. The forwarders read the pointer afresh at each call and test both it and the entry they
// need, so a backend may leave entries null. Those with a result have a neutral fallback, such as
// an empty key or the system time. The plane starts zeroed: colour 0 everywhere and a black DAC.
Plane plane{};
const PlatformBackend* platform = nullptr;

void platform_end_program(int status) {
    throw ProgramEnd{status};
}

void platform_present(bool force) {
    if (platform && platform->present) platform->present(force);
}

std::string platform_poll_key() {
    if (platform && platform->poll_key) return platform->poll_key();
    return "";
}

void platform_flush_keys() {
    if (platform && platform->flush_keys) platform->flush_keys();
}

bool platform_mouse_reset() {
    if (platform && platform->mouse_reset) return platform->mouse_reset();
    return false;
}

void platform_mouse_visible(bool shown) {
    if (platform && platform->mouse_visible) platform->mouse_visible(shown);
}

void platform_mouse_state(int& buttons, int& x, int& y) {
    if (platform && platform->mouse_state) {
        platform->mouse_state(buttons, x, y);
        return;
    }
    // Only buttons gets a value here; x and y keep whatever the caller put in them.
    buttons = 0;
}

void platform_mouse_set_position(int x, int y) {
    if (platform && platform->mouse_set_position) platform->mouse_set_position(x, y);
}

void platform_mouse_set_x_range(int min, int max) {
    if (platform && platform->mouse_set_x_range) platform->mouse_set_x_range(min, max);
}

void platform_mouse_set_y_range(int min, int max) {
    if (platform && platform->mouse_set_y_range) platform->mouse_set_y_range(min, max);
}

ClockReading platform_system_clock() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return ClockReading{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour,        local.tm_min,     local.tm_sec};
}

ClockReading platform_clock() {
    if (platform && platform->clock) return platform->clock();
    return platform_system_clock();
}

void platform_wait_ms(int ms) {
    if (platform && platform->wait_ms) platform->wait_ms(ms);
}

void platform_text_mode_message(int row, int column, const std::string& text) {
    if (platform && platform->text_mode_message) platform->text_mode_message(row, column, text);
}

void platform_shutdown() {
    const PlatformBackend* ending = platform;
    // Cleared before the backend's own shutdown runs, so a second call, or a forwarder called
    // meanwhile, finds no backend.
    platform = nullptr;
    if (ending && ending->shutdown) ending->shutdown();
}

int platform_display_type() {
    // Tests only that some backend is active, whichever it is.
    return platform ? 8 : 0;
}
