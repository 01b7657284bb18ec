// The place menu and the coordinates form.
#include "persons/places.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/exchange.h"
#include "persons/editors.h"
#include "persons/entry.h"
#include "persons/record.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "shell/dialogs.h"

namespace {

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void draw_place_menu() {
    draw_entry_screen();
    fill_box(1, 201, 293, 359, kBlack);
    draw_box(0, 200, 294, 360, kBlue);
    fill_box(1, 379, 293, 463, kBlack);
    draw_font_text(16, 224, chart_kind + " place", kCyan, kBlack);
    draw_font_text(24, 248, "1 = COORDINATES" + std::string(18, ' '), kCyan, kBlack);
    draw_font_text(24, 264, "2 = CITY NAME " + std::string(18, ' '), kCyan, kBlack);
    draw_font_text(24, 280, "3 = WORLD MAP " + std::string(18, ' '), kCyan, kBlack);
    draw_font_text(24, 304, "select 1, 2  or  3 ? " + std::string(12, ' '), kCyan, kBlack);
    draw_font_text(8, 392, "F1 HELP", kCyan, kBlack);
}

}  // namespace

bool enter_coordinates(const std::string& title) {
    PersonRecord& r = ActiveRecord;
    draw_box(0, 361, 294, 360, kBlack);
    draw_font_text(8, 398, "F1 HELP", kCyan, kBlack);
    draw_font_text(8, 414, "F2 Calendar", kCyan, kBlack);
    const std::vector<std::string> labels = {"City  ", "State ", "Latitude  ", "Longitude ",
                                             "Time Zone "};
    auto shown = [&](float value) {
        return r.Latitude != 0 ? trimmed(format_deg_min(value, ".")) : std::string();
    };
    std::vector<std::string> values = {
        field_value("", 28), field_value("", 28), field_value(shown(r.Latitude), 6),
        field_value(shown(r.Longitude), 7), field_value(shown(r.TimeZone), 6)};
    if (!edit_form(0, title, "", labels, values, kBlue, 5)) return false;
    set_text_field(r.City, values[0]);
    set_text_field(r.State, values[1]);
    // A number no float32 holds keeps the field's old value instead of
    // turning into infinity.
    for (auto [text, field] : {std::pair{&values[2], &r.Latitude}, std::pair{&values[3], &r.Longitude},
                               std::pair{&values[4], &r.TimeZone}}) {
        float typed = 0;
        if (form_float(*text, typed) && std::isfinite(dmm_to_decimal(typed)))
            *field = dmm_to_decimal(typed);
    }
    fill_box(2, 379, 293, 463, kBlack);
    return true;
}

bool choose_place() {
    draw_place_menu();
    bool stored = false;
    for (bool done = false; !done;) {
        switch (wait_key()) {
        case '1':
            draw_entry_screen();
            if (enter_coordinates(chart_kind)) {
                stored = done = true;
            } else {
                draw_place_menu();
            }
            break;
        case kKeyF1:
            show_help(2);
            break;
        case kKeyEsc:
            done = true;
            break;
        default:
            break;
        }
    }
    draw_entry_screen();
    return stored;
}
