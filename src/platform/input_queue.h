// The input a backend has taken in and the program has not read yet, the
// same in the window, headless and in the browser.
#pragma once

#include <deque>
#include <string>

#include "platform/platform.h"

// Keys in the order they came; the buttons held, and those pressed since
// the last reading, so a click is never missed; the pointer, kept within
// the ranges the program set.
struct InputQueue {
    std::deque<std::string> keys;
    int buttons_down = 0;
    int buttons_pressed = 0;
    int x = kScreenWidth / 2, y = kScreenHeight / 2;
    int x_min = 0, x_max = kScreenWidth - 1, y_min = 0, y_max = kScreenHeight - 1;
};

void place_pointer(InputQueue& input, int x, int y);
// A script's mouse item: the pointer there, exactly these buttons held.
void move_and_hold(InputQueue& input, int x, int y, int buttons);
// The whole screen again, the pointer kept where it is.
void reset_pointer_ranges(InputQueue& input);
// Either order; kept on the screen.
void set_pointer_x_range(InputQueue& input, int min, int max);
void set_pointer_y_range(InputQueue& input, int min, int max);
// The next key, "" when none waits.
std::string take_key(InputQueue& input);
// The buttons held or pressed since the last reading, and the pointer.
void read_mouse(InputQueue& input, int& buttons, int& x, int& y);
