// The data-entry screen layout shared by the entry, place and bank screens.
#include "persons/entry_screen.h"

#include <string>

#include "screen/format.h"
#include "screen/screen.h"
#include "screen/text.h"

void draw_entry_screen() {
    set_text_colour(kCyan);
    draw_box(0, 0, 294, 190, kBlue);  // the summary box keeps what is written in it
    fill_box(1, 201, 293, 359, kBlack);
    draw_box(0, 200, 294, 360, kBlue);
    fill_box(1, 379, 293, 463, kBlack);
    draw_box(0, 378, 294, 464, kBlue);
    const std::string blank(41, ' ');
    for (int row = 2; row <= 58; row += 2) {
        locate(row, 39);
        print_text(blank, false);
    }
    for (int y = 0; y <= 464; y += 16) draw_box(300, 0, 639, y, kBlue);
    fill_box(0, 470, 639, 480, kBlue);
    draw_rom_text(5, 472, stored_text(12), kYellow, 8);
    set_text_colour(kCyan);
}
