// Start-up, the command loop and the ending.
#include "shell/program.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "charts/wheel.h"
#include "cycles/perpetual_calendar.h"
#include "engine/exchange.h"
#include "persons/frames.h"
#include "persons/settings.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/dialogs.h"
#include "screen/editors.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "shell/menu.h"

// Runs one session from the title screen to the return to text mode. start_up resets the shared
// state, checks the shipped pictures and queues the first chart; command_loop then turns keys, the
// pointer and menu choices into codes for dispatch_command until quit_requested is set. A
// ProgramEnd thrown on the way unwinds to run_kelvoran, which keeps its status and still runs the
// ending.
std::int16_t command_code = 0;
bool quit_requested = false;
bool menu_pending = true;
bool credits_armed = false;
std::int16_t footer_colour = 0;
std::int16_t progression_age = 0;
std::int16_t direction_age = 0;

namespace {

constexpr long kTitlePictureSize = 23513;
constexpr long kWorldMapSize = 153600;

// A fatal message waits for a key, but the program ends with a failure even
// when the input runs out while it waits.
void wait_for_acknowledgement() {
    try {
        wait_any_key();
    } catch (const ProgramEnd&) {
    }
}

[[noreturn]] void fatal_text_message(const std::string& message) {
    // Text mode comes first because the picture checks call this with graphics mode already set.
    set_text_mode();
    // Centres on 80 columns: 20 characters start at 41 - 10 = 31 and end at 50. Very long messages
    // would start below column 1, hence the max.
    int column = std::max(1, 41 - static_cast<int>(message.size()) / 2);
    print_text_mode(message, 12, column);
    wait_for_acknowledgement();
    clear_screen();
    platform_end_program(1);
}

// A footer shown on the title screen: from one character before its first
// "C" (after the first character), at most 23 characters, centred.
void draw_title_line(const std::string& text, int y) {
    // Starting the search at index 1 keeps c - 1 from going below zero; without a further "C" the
    // whole text is shown. A line of 23 characters starts at x = 328 - 92 = 236.
    std::size_t c = text.find('C', 1);
    std::string shown = c == std::string::npos ? text : text.substr(c - 1, 23);
    int x = 328 - 4 * static_cast<int>(shown.size());
    draw_rom_text(x, y, shown, kDarkGrey, 8);
}

}  // namespace

void title_screen(Palette& saved_palette) {
    check_data_file(stored_text(kTitlePictureFile), kTitlePictureSize);
    // Both entries are changed before read_palette, so the saved palette used by the fades
    // contains the new colours.
    set_palette_entry(kDarkGrey, 0, 0, 0);
    set_palette_entry(kLightCyan, 32, 32, 0);
    saved_palette = read_palette();
    fade_out(saved_palette);
    fill_box(0, 0, 639, 479, kLightCyan);
    Image picture;
    // When the picture does not load, the title goes on with the plain background.
    if (load_image_file(stored_text(kTitlePictureFile), picture)) put_image(130, 150, picture, PutMode::Xor);
    fill_box(200, 250, 400, 280, kLightCyan);
    draw_title_line(stored_text(kFooterText), 262);
    draw_title_line(stored_text(kTitleSubLine), 280);
    fade_in(saved_palette);
}

namespace {

void start_up() {
    // Everything is set again here, not only in the definitions, so a second run in the same
    // process starts from the same state.
    command_code = 0;
    quit_requested = false;
    menu_pending = true;
    credits_armed = false;
    footer_colour = 0;
    progression_age = 0;
    direction_age = 0;
    last_dispatched_code = 0;
    chart_kind = ChartKind::kRadix;
    TwoRingFlag = 0;
    clear_slots();
    calendar_hook = show_calendar;

    clear_screen();
    if (display_type() != 8) {
        const std::string message = "Sorry, KELVORAN requires video Color VGA";
        print_text_mode(message, 12, 41 - static_cast<int>(message.size()) / 2);
        wait_for_acknowledgement();
        platform_end_program(1);
    }
    set_graphics_mode();
    Palette saved_palette;
    title_screen(saved_palette);
    check_data_file(stored_text(kWorldMapFile), kWorldMapSize);
    mouse_reset();
    load_defaults();
    platform_wait_ms(1000);
    fade_out(saved_palette);
    set_text_grid(80, 60);
    draw_status_bar();
    // 49 is the key '1', the European radix chart. The loop runs it without waiting for input, and
    // menu_pending opens the menu after it.
    command_code = 49;
    menu_pending = true;
}

void command_loop() {
    for (;;) {
        mouse_show();
        while (command_code == 0) {
            command_code = read_key_code();
            // A typed key is never traded for the pointer at the edge; the
            // pointer is looked at only while no key is waiting.
            if (command_code == 0 && mouse_present) {
                mouse_read();
                // The pointer on the strip drawn by draw_menu_strip, which starts at x = 635,
                // counts as F1.
                if (mouse_x >= 635) command_code = kKeyF1;
            }
        }
        // The armed state lasts for one command: anything but code 200 clears it before being
        // dispatched.
        if (credits_armed && command_code != 200) credits_armed = false;
        mouse_hide();
        // F1 chosen inside the menu is the menu command itself: it opens again.
        while (command_code == kKeyF1) command_code = static_cast<std::int16_t>(run_menu());
        dispatch_command(command_code);
        // Cleared after the dispatch so that the next pass waits for input, unless the pending
        // menu puts F1 in its place.
        command_code = 0;
        if (menu_pending) {
            command_code = kKeyF1;
            menu_pending = false;
        }
        draw_menu_strip();
        if (quit_requested) break;
    }
}

void ending() {
    set_text_mode();
    clear_screen();
}

}  // namespace

void draw_status_bar() {
    fill_box(0, 470, 639, 480, kBlue);
    draw_rom_text(5, 472, stored_text(kFooterText), kYellow, 8);
}

void draw_menu_strip() {
    draw_frame(635, 0, 5, 470);
}

void check_data_file(const std::string& name, long size) {
    File file;
    int code = file_open(file, name, FileMode::ReadOnly);
    if (code == kFileNotFound) {
        std::fprintf(stderr, "kelvoran: %s not found; looked for %s\n", cp437_to_utf8(name).c_str(),
                     cp437_to_utf8(file_places_searched(name, FileMode::ReadOnly)).c_str());
        fatal_text_message(name + " :" + error_text(kFileNotFound));
    }
    if (code != 0) {
        // The box has no room for the name; the line on stderr says which file.
        std::string reason = error_text(code);
        // If the suffix is absent, rfind gives npos and substr keeps the whole text.
        reason = reason.substr(0, reason.rfind(", hit any key"));
        std::fprintf(stderr, "kelvoran: %s: %s\n", cp437_to_utf8(name).c_str(),
                     cp437_to_utf8(reason).c_str());
        // Input that runs out while the box waits throws ProgramEnd; it is swallowed so that the
        // status is 1 in every case.
        try {
            report_file_error(code);
        } catch (const ProgramEnd&) {
        }
        platform_end_program(1);
    }
    long length = file_length(file);
    file_close(file);
    // Tested before the size, so an empty file gets its own message instead of the wrong-size one.
    if (length <= 0) fatal_text_message(name + " :empty file, hit any key");
    if (length != size) fatal_text_message(name + error_text(101));
}

int run_kelvoran() {
    int status = 0;
    try {
        start_up();
        command_loop();
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    // The ending runs after a normal quit and after a ProgramEnd alike; one thrown by the ending
    // itself does not replace the status already kept.
    try {
        ending();
    } catch (const ProgramEnd&) {
    }
    return status;
}
