// The headless backend: the plane in memory, input from a script, a fixed
// clock and snapshots. Every keyboard poll first executes the next script
// item, so a script reads as the sequence of things a user would do, and a
// snapshot shows the screen as it is when the program next asks for a key.
#include <cstdio>
#include <cstring>

#include "platform/backends.h"
#include "platform/cp437.h"
#include "platform/input_queue.h"

namespace {

// Polls that may come after the script is used up before the run is ended
// anyway, so a loop that watches only the mouse cannot hang a scripted run.
constexpr long kIdlePollLimit = 10000;

HeadlessOptions options;
std::size_t next_item = 0;
InputQueue queue;
long idle_polls = 0;
long waits_in_a_row = 0;

int mouse_reads_in_a_row = 0;

std::map<std::string, Plane> snapshots_plane;

bool script_used_up() {
    return next_item >= options.script.size();
}

void count_idle_poll() {
    if (++idle_polls > kIdlePollLimit) platform_end_program(0);
}

void take_snapshot(const std::string& name) {
    snapshots_plane[name] = plane;
    if (!options.write_snapshots) return;
    const std::string path =
        (options.snapshot_dir.empty() ? std::string() : options.snapshot_dir + "/") + name + ".png";
    std::string error;
    if (!write_plane_png(path, error)) {
        std::fprintf(stderr, "kelvoran: cannot write snapshot %s: %s\n", path.c_str(),
                     error.c_str());
        platform_end_program(2);
    }
}

void run_next_item() {
    static const ScriptInput input{
        [](const std::string& key) { queue.keys.push_back(key); },
        [](int x, int y, int buttons) { move_and_hold(queue, x, y, buttons); },
        take_snapshot};
    play_script_items(options.script, next_item, input);
}

void headless_present(bool) {}

std::string headless_poll_key() {
    waits_in_a_row = 0;
    mouse_reads_in_a_row = 0;
    if (script_used_up() && queue.keys.empty()) platform_end_program(0);
    run_next_item();
    if (queue.keys.empty()) return "";
    idle_polls = 0;
    return take_key(queue);
}

void headless_flush_keys() {
    queue.keys.clear();
}

bool headless_mouse_reset() {
    reset_pointer_ranges(queue);
    place_pointer(queue, kScreenWidth / 2, kScreenHeight / 2);
    return options.mouse;
}

void headless_mouse_visible(bool) {}

// Mouse readings run no items. A loop that reads only the mouse is waiting
// for the buttons to be released, so the second reading in a row lets go.
void headless_mouse_state(int& buttons, int& x, int& y) {
    waits_in_a_row = 0;
    if (++mouse_reads_in_a_row >= 2) queue.buttons_down = 0;
    if (mouse_reads_in_a_row > kIdlePollLimit) platform_end_program(0);
    if (script_used_up()) {
        queue.buttons_down = 0;
        count_idle_poll();
    }
    read_mouse(queue, buttons, x, y);
}

void headless_mouse_set_position(int x, int y) {
    place_pointer(queue, x, y);
}

void headless_mouse_set_x_range(int min, int max) {
    set_pointer_x_range(queue, min, max);
}

void headless_mouse_set_y_range(int min, int max) {
    set_pointer_y_range(queue, min, max);
}

ClockReading headless_clock() {
    return options.clock;
}

// Waits read no input, so a loop of nothing but waits would never reach the
// end of the script: too many in a row end the run as well.
void headless_wait_ms(int) {
    if (++waits_in_a_row > kIdlePollLimit) platform_end_program(0);
}

void headless_text_mode_message(int, int, const std::string& text) {
    std::fprintf(stderr, "%s\n", cp437_to_utf8(text).c_str());
}

void headless_shutdown() {}

const PlatformBackend headless_backend = {
    "headless",
    headless_present,
    headless_poll_key,
    headless_flush_keys,
    headless_mouse_reset,
    headless_mouse_visible,
    headless_mouse_state,
    headless_mouse_set_position,
    headless_mouse_set_x_range,
    headless_mouse_set_y_range,
    headless_clock,
    headless_wait_ms,
    headless_text_mode_message,
    headless_shutdown,
};

}  // namespace

void headless_backend_start(const HeadlessOptions& start_options) {
    options = start_options;
    next_item = 0;
    queue = InputQueue{};
    idle_polls = 0;
    waits_in_a_row = 0;
    mouse_reads_in_a_row = 0;
    snapshots_plane.clear();
    std::memset(&plane, 0, sizeof plane);
    platform = &headless_backend;
}

const std::map<std::string, Plane>& headless_snapshot_planes() {
    return snapshots_plane;
}
