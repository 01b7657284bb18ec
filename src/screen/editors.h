// The two input editors on the 80x60 text grid: one line with an underscore
// cursor, and a box of labelled fields edited one at a time.
#pragma once

#include <string>
#include <vector>

struct LineEdit {
    std::string text;  // the edited text
    std::string key;   // ending key: Enter, Esc or Tab, or "\0" + scan code
};

// Edits a text at (row, column). Characters 32..125 are accepted up to
// max_length; a text wider than visible_width shows only its tail. With
// `accept`, only the characters it takes are typed.
LineEdit edit_line(int row, int column, const std::string& initial, int visible_width,
                   int max_length, bool (*accept)(char) = nullptr);

// A form at pixel x (x > 0 restores the area under it). Each value's length
// on entry is its field's width and maximum. True when left with Enter, false
// with Esc; the values keep what was typed either way. F1 shows help_topic
// when it is above 0; F2 opens the calendar through calendar_hook.
bool edit_form(int x, const std::string& title, const std::string& footer,
               const std::vector<std::string>& labels, std::vector<std::string>& values,
               int line_colour, int help_topic);

// The perpetual calendar at a text cell (column, row); null until it exists,
// and F2 in a form does nothing while it is null.
extern void (*calendar_hook)(int column, int row);
