// The small modal dialogs and the file-error reporter.
#include "screen/dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/buttons.h"
#include "screen/editors.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace {

// Draws modal boxes over whatever is on screen, waits for an answer and puts the old pixels back.
// The boxes share one order, save the area, draw, wait, restore, so the saved rectangle has to
// cover everything drawn. File failures go from a numeric code through error_text to show_message,
// and the last code stays behind in a global. Help reads fixed-length records into lines, closes
// the file and hands the lines to show_text_box.
struct ErrorEntry {
    int code;
    const char* text;
};

// Searched from the top, so the first entry wins if two share a code; the order has no other
// effect.
const ErrorEntry error_table[] = {
    {4, "Out of Data"},
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {11, "Divide overflow"},
    {17, "Cannot continue"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {27, "out of paper"},
    {37, "Argument - count mismatch"},
    {50, "Field Overflow"},
    {51, "internal error"},
    {52, "Bad file name"},
    {53, "file not found"},
    {54, "bad file mode"},
    {55, "file already open"},
    {57, "device I/O error"},
    {58, "file already exist"},
    {59, "bad record length"},
    {60, "remote adapter incompatible"},
    {61, "disk full"},
    {64, "bad file name"},
    {65, "access denied"},
    {68, "device unavailable"},
    {69, "comunication-buffer overflow"},   // the system's own spelling
    {70, "permission denied"},
    {71, "disk not ready"},
    {72, "disk media error"},
    {73, "feature unavailable"},
    {74, "rename across disk"},
    {75, "path / file access error"},
    {76, "path not found"},
    {82, "cannot make directory"},
    {83, "fail on int 24H (critical error)"},
    {86, "invalid password"},
    {87, "invalid parameter"},
    {88, "net write fault"},
    {kFileInUse, "in use by another session, try again"},
    {kFileTooLarge, "file too large"},
    {100, "Not enough data"},
    {101, ":File corrupt"},
};

const char* const help_file_name = "Kelvoran.hlp";
constexpr int help_record_length = 60;
// A topic owns its whole block, filled or not: topic 3 starts at record 2 * 15 + 1 = 31.
constexpr int help_records_per_topic = 15;

// The pixels under a dialog. The rectangle is cut to the plane first, so a
// box that reaches past an edge still comes back at the right place.
struct SavedArea {
    int x = 0, y = 0;
    Image image;
};

// Takes the corners in either order. A box starting at x = -20 is saved from 0, and that 0 is
// where the restore puts it.
SavedArea save_area(int x1, int y1, int x2, int y2) {
    SavedArea area;
    area.x = std::clamp(std::min(x1, x2), 0, kScreenWidth - 1);
    area.y = std::clamp(std::min(y1, y2), 0, kScreenHeight - 1);
    int right = std::clamp(std::max(x1, x2), 0, kScreenWidth - 1);
    int bottom = std::clamp(std::max(y1, y2), 0, kScreenHeight - 1);
    area.image = save_rect(area.x, area.y, right, bottom);
    return area;
}

void restore_area(const SavedArea& area) {
    put_image(area.x, area.y, area.image, PutMode::Copy);
}

}  // namespace

// A code outside the table still gives a prompt, but no reason: 61 gives "disk full, hit any key",
// 9 gives just ", hit any key".
std::string error_text(int code) {
    for (const ErrorEntry& entry : error_table)
        if (entry.code == code) return std::string(entry.text) + ", hit any key";
    return ", hit any key";
}

// Set before the box opens and not cleared by a later success, so it tells what failed last, not
// whether the latest open worked.
int last_reported_file_error = 0;

void report_file_error(int code) {
    last_reported_file_error = code;
    show_message(error_text(code), kMessageBox, 4);
}

void report_file_error(int code, const std::string& name, const std::string& advice) {
    last_reported_file_error = code;
    std::string reason = error_text(code);
    // Cuts the prompt off so that the advice can follow the reason. This relies on error_text
    // ending in exactly these words; if they differed, rfind would find nothing and erase would
    // throw.
    reason.erase(reason.rfind(", hit any key"));
    show_message(name + ": " + reason + "; " + advice + ", hit any key", kMessageBox, 4);
}

bool open_file(File& file, const std::string& name, FileMode mode, int record_length) {
    int code = file_open(file, name, mode, record_length);
    if (code == 0) return true;
    // The box has no room for where the file was looked for; stderr has.
    if (code == kFileNotFound)
        std::fprintf(stderr, "kelvoran: %s not found; looked for %s\n", cp437_to_utf8(name).c_str(),
                     cp437_to_utf8(file_places_searched(name, mode)).c_str());
    report_file_error(code);
    return false;
}

// In a message box field_length is only extra width. A text of 20 with a field of 4 gives n = 28,
// a box 224 pixels wide from x = 208, and input text from column 29, which is pixel 224.
std::string show_message(const std::string& text, int mode, int field_length) {
    int length = static_cast<int>(text.size());
    int n = length + field_length + 4;
    int w = 8 * n;
    int x = 320 - w / 2;
    int column = 43 - n / 2;
    // The input line (text, field, cursor and the blank after it) can reach
    // a few pixels past the box when n is odd; those are saved as well.
    int left = x, right = x + w;
    // With 21 characters and a field of 4, n is 29: the box ends at 436 but the blank after the
    // cursor ends at 439.
    if (mode != kMessageBox) {
        left = std::min(left, (column - 1) * 8);
        right = std::max(right, (column - 1 + length + field_length + 2) * 8 - 1);
    }
    SavedArea under = save_area(left, 240, right, 282);
    std::string result;
    if (mode == kMessageBox) {
        draw_frame(x, 240, w, 42);
        draw_font_text(x + 8, 256, text, kBlue, kLightGrey);
        wait_key_or_click();
    } else {
        fill_box(x, 240, x + w, 282, kBlack);
        draw_box(x, 240, x + w, 282, kRed);
        print_at(text, 33, column, kCyan);
        LineEdit edit = edit_line(33, column + length, "", field_length, field_length);
        // Esc drops what was typed and returns the Esc key itself. An empty field returns its
        // ending key, so Enter on nothing gives the Enter character, not an empty string.
        if (edit.key != "\x1b" && !edit.text.empty())
            result = edit.text;
        else
            result = edit.key;
    }
    // The black box xor the saved pixels gives the saved pixels back exactly.
    fill_box(under.x, under.y, under.x + under.image.width - 1, under.y + under.image.height - 1,
             kBlack);
    put_image(under.x, under.y, under.image, PutMode::Xor);
    return result;
}

// The list must hold at least one code or the wait never ends. It must not hold 0, since the
// search starts with 0 and would return it before a key is pressed.
int ask_key(const std::string& text, const std::vector<int>& keys) {
    const int n = static_cast<int>(text.size()) + 4;
    const int w = 8 * n;
    const int x = 320 - w / 2;
    SavedArea under = save_area(x, 240, x + w, 282);
    fill_box(x, 240, x + w, 282, kBlack);
    draw_box(x, 240, x + w, 282, kRed);
    print_at(text, 33, 43 - n / 2, kCyan);
    int code = 0;
    while (std::find(keys.begin(), keys.end(), code) == keys.end()) code = wait_key();
    restore_area(under);
    return code;
}

void show_text_box(const std::vector<std::string>& lines) {
    int n = static_cast<int>(lines.size());
    int longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, static_cast<int>(line.size()));
    int w = 8 * longest + 28;
    // Dividing before multiplying by 8 puts the corner on a character cell: a longest line of 60
    // gives w = 508, 63 whole cells, and x = 8 * 8 = 64. Ten lines give y = 160.
    int x = ((80 - w / 8) / 2) * 8;
    int y = ((60 - 2 * n) / 2) * 8;
    SavedArea under = save_area(x - 20, y - 20, x + w + 20, y + 16 * n + 20);
    draw_frame(x - 20, y - 20, w + 20, 16 * n + 36);
    for (int k = 0; k < n; ++k) draw_font_text(x + 4, y + 16 * k, lines[k], kBlue, kLightGrey);
    wait_key_or_click();
    restore_area(under);
}

bool ask_stop() {
    const std::string question = " Stop program ? (Y/N) ";
    const int size = static_cast<int>(question.size());
    ButtonGrid layout{};
    layout.x = static_cast<std::int16_t>(328 - 8 * (size / 2));
    layout.y = 230;
    layout.width = static_cast<std::int16_t>(8 * size + 16);
    layout.height = 20;
    layout.face_colour = kLightGrey;
    layout.relief = 1;
    layout.border_width = 1;
    layout.outline = 1;
    layout.rows = 1;
    layout.columns = 1;
    layout.x_gap = 4;
    layout.y_gap = 4;

    // Fixed numbers that fit this question: its 22 characters put the button at x 240 to 432 and y
    // 230 to 250, leaving 4 pixels on each side. A longer question needs a larger area.
    SavedArea under = save_area(236, 226, 436, 254);
    std::vector<Rect> rects;
    int count = make_button_grid(layout, {question}, rects);
    mouse_show();
    bool stop = false;
    for (;;) {
        // An empty text means no key is waiting, so the loop goes on to poll the mouse.
        std::string key = read_key_text();
        if (!key.empty()) {
            stop = key_code(key) == 'Y';
            break;
        }
        if (mouse_present) {
            if (hit_button(rects, count) == 1) {
                stop = true;
                break;
            }
            if (mouse_buttons == 2) break;
        }
    }
    mouse_hide();
    restore_area(under);
    return stop;
}

void not_available_for(const std::string& kind) {
    show_message(" NOT AVAILABLE FOR " + upper_ascii(kind) + " OPTION ", kMessageBox, 4);
}

void show_help(int topic) {
    if (topic < 1) topic = 1;
    const std::string missing =
        std::string(" No help: File ") + help_file_name + " not found , hit any key ";
    File file;
    // Read-only: a missing help file must not be created by looking for it.
    int code = file_open(file, help_file_name, FileMode::ReadOnly, help_record_length);
    if (code == kFileNotFound) {
        show_message(missing, kMessageBox, 4);
        return;
    }
    if (code != 0) {
        report_file_error(code);
        return;
    }
    // Counts whole records: 150 bytes give 2. A file too short for one record is reported as
    // missing.
    long records = file_length(file) / help_record_length;
    if (records < 1) {
        file_close(file);
        show_message(missing, kMessageBox, 4);
        return;
    }
    // A record of 60 blanks ends a topic before its 15 are used, so one placed inside the help
    // text would hide the lines after it.
    const std::string blank(help_record_length, ' ');
    std::vector<std::string> lines;
    // A topic past the end of the file reads nothing and shows just the closing prompt.
    long first = static_cast<long>(topic - 1) * help_records_per_topic + 1;
    // Bounded by the topic's block and by the file, whatever the file holds.
    for (long record = first; record < first + help_records_per_topic && record <= records;
         ++record) {
        char buffer[help_record_length];
        if (!file_read_record(file, record, buffer)) break;
        std::string line(buffer, help_record_length);
        if (line == blank) break;
        lines.push_back(line);
    }
    file_close(file);
    lines.push_back(" ---- hit any key ------");
    show_text_box(lines);
}

void show_about_box() {
    show_text_box({stored_text(kFooterText), std::string(10, ' ') + stored_text(kFooterText2),
                   std::string(9, ' ') + std::string(25, '\xC4')});
}
