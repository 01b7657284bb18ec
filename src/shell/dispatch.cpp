// The dispatch table: one command per key code.
#include <string>

#include "charts/aspects.h"
#include "charts/wheel.h"
#include "persons/frames.h"
#include "persons/settings.h"
#include "screen/format.h"
#include "screen/text.h"
#include "shell/dialogs.h"
#include "shell/program.h"
#include "tables/ephemeris.h"
#include "tables/header.h"

int last_dispatched_code = 0;

namespace {

void stop_question() {
    quit_requested = ask_stop();
}

void write_settings() {
    write_default_file(true);
}

// Character 142: shows or hides footer text 2 (colour 1 vanishes on the blue
// bar) and arms the credit box for the next command.
void toggle_footer() {
    credits_armed = true;
    footer_colour = footer_colour != 14 ? 14 : 1;
    draw_rom_text(360, 472, stored_text(13), footer_colour, 8);
}

// Character 200 right after character 142.
void credit_box() {
    if (credits_armed) show_text_box({stored_text(12), stored_text(13), stored_text(14)});
}

struct Command {
    int code;
    void (*run)();
};

const Command commands[] = {
    {27, stop_question},  {72, show_about_box}, {19, write_settings},
    {142, toggle_footer}, {200, credit_box},
    // 315 (F1) never arrives here: the loop runs the menu and dispatches its
    // choice in the same pass.
    {49, radix_chart_european},
    {50, radix_chart_western},
    {317, houses_command},
    {322, radix_ephemeris_command},
    {323, transit_ephemeris_command},
    {324, solar_return_ephemeris_command},
    {65, show_aspectarium},
    {73, active_window_data},
    {88, swap_data_frames},
    {339, clear_data_frames},
};

}  // namespace

void dispatch_command(int code) {
    if (code == 0) return;
    last_dispatched_code = code;
    for (const Command& command : commands) {
        if (command.code == code) {
            command.run();
            return;
        }
    }
}
