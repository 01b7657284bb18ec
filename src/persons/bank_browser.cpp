// The data-bank directory browser.
#include "persons/bank_browser.h"

#include <algorithm>
#include <string>
#include <vector>

#include "persons/list_paging.h"
#include "platform/files.h"
#include "screen/dialogs.h"
#include "screen/editors.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace {

// Shows the *.dat files in a paged grid and returns the chosen file name, or "" when the user
// leaves without one. choose_data_bank reads the list once, then loops: it wraps the cell
// position, works out which bank lies under it, draws the white frame and acts on one key. Bank
// numbers start at 1 throughout, so the vector is indexed with the number less 1. The cell sizes
// give 8 columns of 21 rows, which kBankGridRows and kBanksPerPage have to match.
constexpr int kCellWidth = 79, kCellHeight = 16;
constexpr int kGridTop = 32, kGridBottom = 368, kGridRight = 632;

// For display only: "CLIENTS2024.dat" shows as "CLIENTS2". Two banks may look alike in the grid,
// but Enter returns the full name from the list.
std::string shown_name(const std::string& file_name) {
    return file_name.substr(0, file_name.find('.')).substr(0, 8);
}

void put_text(int row, int column, const std::string& text) {
    locate(row, column);
    print_text(text, false);
}

void show_page(const std::vector<std::string>& banks, int first) {
    set_text_colour(kCyan);
    const int count = static_cast<int>(banks.size());
    // Visits each cell of the page, also those past the last bank, and pads the text to 8
    // characters, so that blanks wipe out the names of the page shown before.
    for (int k = first; k < first + kBanksPerPage; ++k) {
        const int column = 2 + 10 * ((k - first) / kBankGridRows);
        const int row = 6 + 2 * ((k - first) % kBankGridRows);
        std::string text = k <= count ? shown_name(banks[static_cast<std::size_t>(k - 1)]) : "";
        text.resize(8, ' ');
        put_text(row, column, text);
    }
}

}  // namespace

// A bank name is a file of the current directory, never a path; a "." is
// let through because the name is cut there.
bool bank_name_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-' || c == '.';
}

std::vector<std::string> list_files(const std::string& pattern) {
    std::vector<std::string> names;
    for (const std::string& name : file_search(pattern))
        if (!name.empty() && name[0] != '.') names.push_back(name);
    return names;
}

void show_notice(int row, const std::string& text) {
    const int length = static_cast<int>(text.size());
    // Centres the text on an 80-column line of 8-pixel characters: 19 characters give c = 32, text
    // from column 33 and a box from x 216 to 448.
    const int c = 41 - length / 2;
    draw_box(8 * c - 40, 8 * row - 16, 8 * (c + length) + 40, 8 * row + 8, kRed);
    print_at(text, row, c + 1, kCyan);
}

namespace {

// The empty grid of bank names with its frame and footer.
void draw_bank_grid() {
    fill_box(0, 0, 639, 470, kBlack);
    draw_box(0, 0, kGridRight, 426, kBlue);
    fill_box(0, 471, 639, 480, kBlue);
    draw_rom_text(5, 472, stored_text(kFooterText), kYellow, 8);
    for (int y = kGridTop; y <= kGridBottom - kCellHeight; y += kCellHeight)
        draw_box(0, y, kGridRight, y + kCellHeight, kBlue);
    for (int x = 0; x <= kGridRight - kCellWidth; x += kCellWidth)
        draw_box(x, kGridTop, x + kCellWidth, kGridBottom, kBlue);
}

void put_instructions(bool pages, bool saving) {
    set_text_colour(kCyan);
    put_text(53, 2,
             std::string("use \x1b\x18\x19\x1a to move the bar,") +
                 (pages ? " Pgup or Pgdn to change page," : "") + " Esc to Exit, F1 HELP");
    put_text(48, 12, "press enter to select");
    if (saving) put_text(48, 45, "or digit a new data bank");
}

}  // namespace

std::string choose_data_bank(const std::string& title) {
    const bool saving = title == "To save";
    draw_bank_grid();

    show_notice(50, " Reading Directory ");
    const std::vector<std::string> banks = list_files("*.dat");
    const int count = static_cast<int>(banks.size());
    // Wipes the reading notice, whose box at row 50 spans y 384 to 408, before the instructions go
    // into the same area.
    fill_box(1, 369, 631, 425, kBlack);

    const std::string heading = number_text(count) + " DATA BANK(s) ON DISK";
    draw_rom_text(320 - 4 * static_cast<int>(heading.size()), 8, heading, kCyan, 16);

    // With no banks, loading has nothing to offer and ends here. Saving goes on to the empty grid,
    // because a new name can still be typed there.
    if (count == 0) {
        fill_box(1, 369, 631, 425, kBlack);
        draw_box(0, 368, kGridRight, 426, kBlue);
        if (!saving) {
            show_message("No data bank on disk, hit any key", kMessageBox, 4);
            return "";
        }
        show_help(kHelpDataBanks);
    }

    int first = 1;
    show_page(banks, first);
    put_instructions(count > kBanksPerPage, saving);

    int bx = 0, by = kGridTop;
    for (;;) {
        // The bar wraps within its row or column and never turns the page: right from x 553 gives
        // 632 and so 0, up from y 32 gives 16 and so 352.
        if (bx >= kGridRight) bx = 0;
        if (bx < 0) bx = kGridRight - kCellWidth;
        if (by < kGridTop) by = kGridBottom - kCellHeight;
        if (by >= kGridBottom) by = kGridTop;
        // Counts down the columns, as show_page fills them. bx is a multiple of the cell width, so
        // the division is exact: bx 158 and by 64 give first + 2 + 2 * kBankGridRows.
        const int under = first + (by - kGridTop) / kCellHeight + kBankGridRows * bx / kCellWidth;
        const bool on_name = under <= count;
        draw_box(bx, by, bx + kCellWidth, by + kCellHeight, kWhite);
        draw_box(262, 372, 337, 385, kBlue);
        set_text_colour(kCyan);
        put_text(48, 34, std::string(8, ' '));
        if (on_name) put_text(48, 34, shown_name(banks[static_cast<std::size_t>(under - 1)]));

        const int key = wait_key();
        // Kept because the key may move bx and by outside the grid before the wrap at the top of
        // the loop.
        const int old_bx = bx, old_by = by;
        if (key == kKeyF1) {
            show_help(kHelpDataBanks);
        } else if (key == kKeyRight) {
            bx += kCellWidth;
        } else if (key == kKeyLeft) {
            bx -= kCellWidth;
        } else if (key == kKeyUp) {
            by -= kCellHeight;
        } else if (key == kKeyDown) {
            by += kCellHeight;
        } else if (key == kKeyPgDn) {
            // Only to a page that has a name on it: the grid shows no page past the last.
            if (first + kBanksPerPage <= count) {
                first = static_cast<int>(next_page_top(first, count, kBanksPerPage));
                show_page(banks, first);
            }
        } else if (key == kKeyPgUp) {
            if (first > 1) {
                first = static_cast<int>(previous_page_top(first, kBanksPerPage));
                show_page(banks, first);
            }
        } else if (key == kKeyEnter) {
            if (on_name) return banks[static_cast<std::size_t>(under - 1)];
        } else if (saving && key >= 'A' && key <= 'Z') {
            put_text(48, 34, std::string(8, ' '));
            // The letter pressed becomes the first character of the field. Only Enter accepts the
            // name; any other ending key drops the text and returns to the grid.
            const LineEdit typed = edit_line(48, 34, std::string(1, static_cast<char>(key)), 8, 8,
                                             bank_name_character);
            std::string name = typed.text;
            // Cut at the first "." so that the extension is always .dat: "AB.X" returns "AB.dat".
            // An empty rest returns "", the same as Esc.
            name = name.substr(0, name.find('.'));
            if (typed.key == "\r") return name.empty() ? "" : name + ".dat";
        } else if (key == kKeyEsc) {
            return "";
        }
        // Neighbouring cells share an edge, so the old frame turns blue before the loop draws the
        // new white one; the other way round would overwrite one side of it.
        draw_box(old_bx, old_by, old_bx + kCellWidth, old_by + kCellHeight, kBlue);
    }
}
