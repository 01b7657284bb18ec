// The paged menu: four pages of fourteen buttons in a panel that slides in
// from the right edge.
#include "shell/menu.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace {

constexpr int kPages = 4;
constexpr int kButtons = 14;
// A pointer left of this x has left the menu.
constexpr int kMenuLeftEdge = 388;

const ButtonGrid menu_layout = {392, 100, 240, 18, kLightGrey, 1, 1, 1, kButtons, 1, 4, 4};

const std::array<std::array<const char*, kButtons>, kPages> page_labels = {{
    {"          M E N U", "F2  Ell Latitude", "F3  Houses", "F4  Hour Angle", "F5  Alpha & Delta",
     "F6  Altitude & Azimuth", "F7  Rise & Set", "F8  Radix Ephemeris", "F9  Transit Ephemeris",
     "F10 Solar Return Ephemeris", "1   Radix chart (European)", "2   Radix chart (Western)",
     "3   Radix chart (Alto-Azim)", "next     ----> "},
    {"<----   previous  ", "4  Solar Ret. (European)", "5  Solar Ret. (Western)",
     "6  Solar Ret. (Alto-Azim)", "7  Transit    (Comparative)", "8  Transit    (Actual)",
     "9  Transit    (Alto-Azim)", "A  Aspectarium", "B  Biorhythm      (ctrl)",
     "C  Compatibility  (ctrl)", "D  Directions (Primary)", "E  Elements (Dominant)",
     "F  Fortune index", "next     ----> "},
    {"<----   previous  ", "G  Save screen on file", "I  Active window data",
     "J  Planets influence", "K  Moon phases   (ctrl)", "L  Eclipses      (ctrl)",
     "M  Masters (Dominant)", "N  New", "O  Arabian parts (ctrl)", "P  Progressed",
     "Q  Set aspect's orbit", "R  Solar Return Option", "S  Save Data on disk", "next     ----> "},
    {"<----   previous  ", "T  Transit option", "U  Solstice points (ctrl)",
     "V  Energies        (ctrl)", "W  Calendar (Perpetual)", "X  Swap data frames position",
     // "movememt" is the system's own text, spelt as it spells it.
     "Y  Asc's movememt", "Z  Moon's progression", "DEL  clear data frames",
     "Ctrl S  set 'DEFAULT.DTA'", "   about", "Exit program", "", "Exit Menu"},
}};

// Command of each button; 0 where the button runs no command of its own.
const std::array<std::array<int, kButtons>, kPages> page_commands = {{
    {0, 316, 317, 318, 319, 320, 321, 322, 323, 324, 49, 50, 51, 0},
    {0, 52, 53, 54, 55, 56, 57, 65, 66, 67, 68, 69, 70, 0},
    {0, 71, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 0},
    {0, 84, 85, 86, 87, 88, 89, 90, 339, 19, 72, 27, 0, 0},
}};

// What a page hands back. A button's command and a typed key's code are kept
// apart, so neither can be mistaken for the other.
enum class Pick { Command, Next, Previous, Leave };
struct PageResult {
    Pick pick;
    int code;  // for Command: the code to dispatch
};

// The keyboard is read before the mouse in every pass: a key is taken in
// the poll that delivers it, and the mouse is read only while no key waits.
PageResult run_page(int page) {
    std::vector<std::string> labels(page_labels[page - 1].begin(), page_labels[page - 1].end());
    std::vector<Rect> rects;
    int count = make_button_grid(menu_layout, labels, rects);
    PageResult result{Pick::Leave, 0};
    for (bool chosen = false; !chosen;) {
        mouse_show();
        chosen = true;
        int key = read_key_code();
        if (key == 0) {
            int button = hit_button(rects, count);
            if (button == 1 && page > 1) {
                result = {Pick::Previous, 0};
            } else if (button == kButtons) {
                result = {page < kPages ? Pick::Next : Pick::Leave, 0};
            } else if (button > 1 && page_commands[page - 1][button - 1] != 0) {
                result = {Pick::Command, page_commands[page - 1][button - 1]};
            } else if (mouse_buttons == 2 || (mouse_present && mouse_x < kMenuLeftEdge)) {
                result = {Pick::Leave, 0};
            } else {
                chosen = false;
            }
        } else if (key == kKeyEsc || (mouse_present && mouse_x < kMenuLeftEdge)) {
            result = {Pick::Leave, 0};
        } else if (key == kKeyEnter || key == kKeyRight) {
            if (page < kPages)
                result = {Pick::Next, 0};
            else
                chosen = false;
        } else if (key == kKeyLeft) {
            result = {Pick::Previous, 0};
        } else if (key > 1) {
            result = {Pick::Command, key};
        } else {
            // Ctrl+A has no command and stays ignored inside the menu.
            chosen = false;
        }
    }
    mouse_hide();
    return result;
}
}  // namespace

int run_menu() {
    flush_keyboard();
    mouse_hide();
    Image under = save_rect(388, 96, 636, 408);
    for (int x = 640; x >= 390; x -= 10) {
        fill_box(x, 96, 639, 408, kLightGrey);
        draw_line(x, 96, 639, 96, kDarkGrey);
        draw_line(x, 96, x, 408, kDarkGrey);
        platform_present(true);  // one frame a step, so the slide is seen
    }
    // The pointer as the loop last read it: reading it again here would take
    // input that the flush below then throws away.
    if (mouse_present && (mouse_x < 635 || mouse_y < 96 || mouse_y > 408)) {
        mouse_set_position(512, 252);
        mouse_x = 512;
        mouse_y = 252;
    }
    flush_keyboard();
    int page = 1;
    int result = 0;
    for (bool open = true; open;) {
        PageResult value = run_page(page);
        if (mouse_present && mouse_x < kMenuLeftEdge) value = {Pick::Leave, 0};
        switch (value.pick) {
            case Pick::Leave:
                open = false;
                break;
            case Pick::Next:
                page = std::min(page + 1, kPages);
                break;
            case Pick::Previous:
                page = std::max(page - 1, 1);
                break;
            case Pick::Command:
                result = value.code;
                open = false;
                break;
        }
    }
    put_image(388, 96, under, PutMode::Copy);
    return result;
}
