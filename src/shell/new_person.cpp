// The new-person command: name, date, hour and place of a new record.
#include "shell/new_person.h"

#include <string>

#include "charts/wheel.h"
#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/positions.h"
#include "persons/bank_list.h"
#include "persons/data_bank.h"
#include "persons/entry.h"
#include "persons/frames.h"
#include "persons/places.h"
#include "persons/record.h"
#include "screen/dialogs.h"
#include "screen/editors.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "shell/program.h"
#include "tables/ephemeris.h"
#include "tables/header.h"

namespace {

// Replaces the active record with a new person and shows the positions and a chart of it.
// new_person_command keeps a copy of ActiveRecord, ask_new_name lets the user type a record or
// load one from the bank, and compute_active_chart derives the results from whatever record is
// then active. The entry steps write straight into ActiveRecord, so a cancelled entry is undone
// only by the copy in new_person_command.
void compute_active_chart() {
    const float universal = ActiveRecord.Hour + ActiveRecord.TimeZone;
    compute_positions_and_houses(ActiveRecord, universal);
}

void draw_prompt() {
    fill_box(0, 0, 639, 470, kBlack);
    draw_entry_screen();
    draw_font_text(16, 216, chart_kind_text(chart_kind), kCyan, kBlack);
    draw_font_text(16, 250, "New Name (Y/N) ?", kCyan, kBlack);
    draw_font_text(8, 400, "F1 HELP", kCyan, kBlack);
}

}  // namespace

bool enter_name_date_place() {
    draw_entry_screen();
    print_at(chart_kind_text(chart_kind), 28, 2, kCyan);
    draw_font_text(8, 392, "F1 HELP", kCyan, kBlack);
    print_at("Name", 32, 3, kCyan);
    print_at("?", 34, 2, kCyan);
    // Each pass starts with an empty line, so text typed before F1 is not carried over. Enter
    // accepts the line even when it is empty.
    for (;;) {
        const LineEdit edit = edit_line(34, 3, "", 28, 28);
        const int code = key_code(edit.key);
        if (code == kKeyEnter) {
            set_text_field(ActiveRecord.Name, edit.text);
            break;
        }
        if (code == kKeyEsc) {
            draw_entry_screen();
            return false;
        }
        if (code == kKeyF1) show_help(kHelpName);
    }
    draw_rom_text(16, 16, chart_kind_text(chart_kind), kCyan, 8);
    draw_rom_text(16, 32, std::string(ActiveRecord.Name, 30), kCyan, 8);
    draw_entry_screen();
    // By now the new name is already in ActiveRecord, and leaving at the date or the place does
    // not take it back.
    if (!enter_date_hour(chart_kind_text(chart_kind))) return false;
    frame_data_block(1);
    const bool placed = choose_place();
    draw_entry_screen();
    return placed;
}

bool ask_new_name() {
    clear_slots();
    draw_prompt();
    for (;;) {
        switch (wait_key()) {
        case kKeyF1:
            show_help(kHelpNewPerson);
            break;
        case 'Y':
            // A cancelled entry or bank choice comes back to the prompt; only Esc at the prompt
            // itself gives up.
            if (enter_name_date_place()) return true;
            draw_prompt();
            break;
        case 'N':
            if (load_person_from_bank()) return true;
            draw_prompt();
            break;
        case kKeyEsc:
            return false;
        default:
            break;
        }
    }
}

void new_person_command() {
    const PersonRecord previous = ActiveRecord;
    chart_kind = ChartKind::kRadix;
    if (ask_new_name()) {
        compute_active_chart();
        positions_listing();
        // Zero lies outside '1' to '3', so at least one key is read; other keys are ignored, and
        // '2' is dispatched as its code, 50.
        int style = 0;
        while (style < '1' || style > '3') style = wait_key();
        chart_kind = ChartKind::kRadix;
        // The styles are the chart commands 1, 2 and 3 of the dispatch table.
        dispatch_command(style);
        return;
    }
    // The results still have to match the record on screen, so they are computed again from the
    // restored one before the wheel is drawn.
    ActiveRecord = previous;
    compute_active_chart();
    radix_chart_european();
}
