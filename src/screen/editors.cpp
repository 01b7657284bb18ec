// The line and form editors.
#include "screen/editors.h"

#include <algorithm>
#include <string>
#include <vector>

#include "screen/dialogs.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"

// Edits text on the character grid, one key at a time. edit_line keeps the text in a string,
// redraws the field after each key and returns the text with the key that ended it. edit_form runs
// edit_line on one field after another and lets that key choose the next field, help, the calendar
// or the end. Typing is printed in the current text colour, so the form sets cyan again after help
// or the calendar has drawn.
void (*calendar_hook)(int column, int row) = nullptr;

namespace {

void put_text(int row, int column, const std::string& text) {
    locate(row, column);
    print_text(text, false);
}

// A width of 5 shows "ABCDEFG" as "CDEFG_ ". The blank after the cursor wipes the old cursor when
// a full field loses a character.
void show_field(int row, int column, const std::string& text, int visible_width, char cursor) {
    int length = static_cast<int>(text.size());
    std::string tail = std::string(1, cursor) + " ";
    if (length > visible_width) {
        put_text(row, column, text.substr(length - visible_width) + tail);
    } else {
        put_text(row, column, text + std::string(visible_width - length, ' '));
        put_text(row, column + length, tail);
    }
}

}  // namespace

LineEdit edit_line(int row, int column, const std::string& initial, int visible_width,
                   int max_length, bool (*accept)(char)) {
    visible_width = std::max(visible_width, 0);
    std::string text = trim_blanks(initial);
    if (text == "\b") text.clear();
    // A text already wider than the field shows its tail from the start, so
    // nothing is written past the field.
    if (static_cast<int>(text.size()) > visible_width)
        show_field(row, column, text, visible_width, '_');
    else
        put_text(row, column, text + "_ ");
    for (;;) {
        std::string key;
        while (key.empty()) key = read_key_text();
        // Two or more characters mean an extended key such as an arrow or F1, which ends the edit
        // just as Enter, Esc and Tab do.
        bool ended = key.size() >= 2;
        if (!ended) {
            unsigned char c = static_cast<unsigned char>(key[0]);
            if (c == kKeyEnter || c == kKeyEsc || c == kKeyTab) {
                ended = true;
            } else if (c == kKeyBackspace) {
                if (!text.empty()) text.pop_back();
            } else if (c >= 32 && c <= 125 && (!accept || accept(key[0]))) {
                // An initial text longer than max_length is not cut; it just takes no more
                // characters until enough are deleted.
                if (static_cast<int>(text.size()) < max_length) text.push_back(key[0]);
            }
        }
        show_field(row, column, text, visible_width, '_');
        if (ended) {
            // The cursor becomes a blank so no underscore is left behind.
            show_field(row, column, text, visible_width, ' ');
            return {text, key};
        }
    }
}

bool edit_form(int x, const std::string& title, const std::string& footer,
               const std::vector<std::string>& labels, std::vector<std::string>& values,
               int line_colour, int help_topic) {
    int n = static_cast<int>(std::min(labels.size(), values.size()));
    Image under;
    if (x > 0) under = save_rect(x, 200, x + 294, 360);
    for (int y = 200; y <= 344; y += 16) {
        fill_box(x, y, x + 294, y + 16, kBlack);
        draw_box(x, y, x + 294, y + 16, line_colour);
    }
    draw_rom_text(x + 8, 208, title, kCyan, 8);
    draw_rom_text(x + 8, 348, footer, kCyan, 8);
    std::vector<int> widths(n);
    const int label_column = x / 8 + 2;
    for (int i = 0; i < n; ++i) {
        // Taken before editing starts, because edit_line returns trimmed text: a field of 6 blanks
        // comes back empty and would lose its width.
        widths[i] = static_cast<int>(values[i].size());
        // Row 31 is pixel 240. The seventh field lands on 336, in the last strip above the footer,
        // so an eighth would print over the footer.
        int row = 31 + 2 * i;
        print_at(labels[i], row, label_column, kCyan);
        print_at(values[i], row, label_column + static_cast<int>(labels[i].size()), kCyan);
    }
    set_text_colour(kCyan);
    bool accepted = false;
    // With no fields the loop is skipped and the form returns false.
    for (int current = 0; n > 0;) {
        int row = 31 + 2 * current;
        int column = label_column + static_cast<int>(labels[current].size());
        LineEdit edit = edit_line(row, column, values[current], widths[current], widths[current]);
        values[current] = edit.text;
        int code = key_code(edit.key);
        if (code == kKeyF1) {
            if (help_topic > 0) show_help(help_topic);
            set_text_colour(kCyan);
        } else if (code == kKeyF2) {
            if (calendar_hook) calendar_hook(36, 12);
            set_text_colour(kCyan);
        } else if (code == kKeyDown || code == kKeyTab) {
            // The ends do not wrap: Down or Tab on the last field edits that field again.
            current = std::min(current + 1, n - 1);
        } else if (code == kKeyUp || code == kKeyShiftTab) {
            current = std::max(current - 1, 0);
        } else if (code == kKeyEnter) {
            accepted = true;
            break;
        } else if (code == kKeyEsc) {
            break;
        }
    }
    if (x > 0) put_image(x, 200, under, PutMode::Copy);
    return accepted;
}
