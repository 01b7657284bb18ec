/*
 * Input is gathered here until the program reads it: move_and_hold records pointer and buttons,
 * take_key and read_mouse hand them out, and every pointer change passes through place_pointer.
 */
#include "platform/input_queue.h"

#include <algorithm>

void place_pointer(InputQueue& input, int x, int y) {
    // std::clamp needs min <= max, which the range setters below guarantee.
    input.x = std::clamp(x, input.x_min, input.x_max);
    input.y = std::clamp(y, input.y_min, input.y_max);
}

void move_and_hold(InputQueue& input, int x, int y, int buttons) {
    place_pointer(input, x, y);
    input.buttons_down = buttons;
    // Presses accumulate: button 1 pressed and released between readings still reads as 1 once,
    // then 0.
    input.buttons_pressed |= buttons;
}

void reset_pointer_ranges(InputQueue& input) {
    input.x_min = 0;
    input.x_max = kScreenWidth - 1;
    input.y_min = 0;
    input.y_max = kScreenHeight - 1;
    place_pointer(input, input.x, input.y);
}

void set_pointer_x_range(InputQueue& input, int min, int max) {
    // Arguments (10, -5) give 0..10; a pointer at 30 is then pulled to 10.
    input.x_min = std::clamp(std::min(min, max), 0, kScreenWidth - 1);
    input.x_max = std::clamp(std::max(min, max), 0, kScreenWidth - 1);
    place_pointer(input, input.x, input.y);
}

void set_pointer_y_range(InputQueue& input, int min, int max) {
    input.y_min = std::clamp(std::min(min, max), 0, kScreenHeight - 1);
    input.y_max = std::clamp(std::max(min, max), 0, kScreenHeight - 1);
    place_pointer(input, input.x, input.y);
}

std::string take_key(InputQueue& input) {
    if (input.keys.empty()) return "";
    std::string key = std::move(input.keys.front());
    input.keys.pop_front();
    return key;
}

void read_mouse(InputQueue& input, int& buttons, int& x, int& y) {
    buttons = input.buttons_down | input.buttons_pressed;
    // Only the presses are consumed; held buttons keep being reported.
    input.buttons_pressed = 0;
    x = input.x;
    y = input.y;
}
