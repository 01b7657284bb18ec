// The city bank browser: a page of cities with the bar, the details of the
// one under it, the letter search, another bank (Ctrl+C), and the form that
// adds and modifies a city.
#include "persons/city_browser.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/exchange.h"
#include "persons/city_bank.h"
#include "persons/entry.h"
#include "persons/frames.h"
#include "persons/list_paging.h"
#include "platform/cp437.h"
#include "screen/dialogs.h"
#include "screen/editors.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace {

// Line i prints on text row 2 * i + 4, so the 27 lines take rows 6 to 58.
constexpr int kPageLines = 27;

// Numbers a chart can use; anything else in a damaged record is shown as
// question marks and cannot be taken.
bool usable(float value) {
    return std::isfinite(value) && std::fabs(value) < 100000;
}

// A city that can be taken: a place of the Earth, so that DEFAULT.DTA can
// hold it.
bool usable(const CityRecord& city) {
    return is_earth_place(city.Latitude, city.Longitude, city.TimeZone);
}

std::string angle_text(float value, const std::string& positive, const std::string& negative) {
    if (!usable(value)) return "???";
    return trim_blanks(format_angle_letter(value, positive, negative));
}

// The sign becomes the word, so the number is formatted without it: 5 ends in "West", -1 in
// "East", and zero in "East" too.
std::string zone_text(float zone) {
    if (!usable(zone)) return "???";
    return format_deg_min(std::fabs(zone), ":") + (zone > 0 ? "West" : "East");
}

// State of one visit. `n` is the record count as of the last show_page, which must run after
// anything that can change or replace `bank`. `page.top` is the record on the first line and
// `page.line` the bar's line, both counted from 1.
struct Browser {
    File bank;
    std::string name = "World.Fil";
    long n = 0;
    ListPage page;
    std::string prefix;
};

long bar_record(const Browser& b) {
    return b.page.top + b.page.line - 1;
}

// Both texts are cut to fit their columns; the full 30 characters appear in the details that
// show_bar prints. A line past the last record is blanked, which wipes what an earlier page left
// there.
void show_list_line(Browser& b, int i) {
    const int row = 2 * i + 4;
    CityRecord city;
    const long record = b.page.top + i - 1;
    if (record >= 1 && record <= b.n && read_city(b.bank, record, city)) {
        print_at(std::string(city.City, 18), row, 39, kCyan);
        print_at(std::string(city.State, 15), row, 65, kCyan);
    } else {
        print_at(std::string(40, ' '), row, 39, kCyan);
    }
}

// The count is taken first because show_list_line uses it to decide which lines are blank. The bar
// is not drawn here; browse_city_bank does that after the key has been handled.
void show_page(Browser& b) {
    b.n = file_record_count(b.bank);
    for (int i = 1; i <= kPageLines; ++i) show_list_line(b, i);
    print_at(number_text(static_cast<double>(b.n)) + " Records   ", 54, 2, kCyan);
}

int bar_y(int line) {
    return 32 + 16 * (line - 1);
}

void show_bar(Browser& b) {
    draw_box(300, bar_y(b.page.line), 639, bar_y(b.page.line) + 16, kCyan);
    CityRecord city;
    const long record = bar_record(b);
    if (record <= b.n && read_city(b.bank, record, city)) {
        print_at(std::string(city.City, 30), 31, 3, kCyan);
        print_at(std::string(city.State, 30), 33, 3, kCyan);
        // The three values vary in length, so the row is blanked before they are printed;
        // otherwise the end of a longer one would remain.
        print_at(std::string(33, ' '), 37, 3, kCyan);
        print_at(angle_text(city.Latitude, "N", "S"), 37, 3, kCyan);
        print_at(angle_text(city.Longitude, "W", "E"), 37, 14, kCyan);
        print_at(zone_text(city.TimeZone), 37, 23, kCyan);
    } else {
        for (int row : {31, 33, 37}) print_at(std::string(33, ' '), row, 3, kCyan);
    }
}

// Must run while `page.line` still names the line the bar is on, hence before the key is acted on.
// The line's texts are printed again after its box is redrawn.
void hide_bar(Browser& b) {
    draw_box(300, bar_y(b.page.line), 639, bar_y(b.page.line) + 16, kBlue);
    show_list_line(b, b.page.line);
}

// Drawn once per visit. The page and bar functions print only what changes and rely on these
// headings staying in place.
void draw_fixed_texts() {
    draw_entry_screen();
    print_at("City", 2, 40, kCyan);
    print_at("State", 2, 65, kCyan);
    print_at(chart_kind_text(chart_kind) + " place", 28, 2, kCyan);
    print_at("Latitude   Longitude  Time-zone", 35, 3, kCyan);
    print_at("F1 HELP", 50, 2, kCyan);
}

// Ctrl+C: another bank for the rest of the visit. False when the browser ends.
bool change_bank(Browser& b) {
    const std::string answer = trim_blanks(show_message("Coordinate Data Bank ?", kInputBox, 13));
    // An empty or one-character answer keeps the present bank.
    if (answer.size() <= 1) return true;
    if (!is_city_bank_name(answer)) {
        show_message(answer + " is not a bank name in this directory, hit any key ", kMessageBox, 0);
        return true;
    }
    // From here the old bank is gone: if the new one cannot be opened, there is nothing left to
    // show and the false result ends the browser.
    file_close(b.bank);
    b.name = answer;
    return open_city_bank(b.bank, b.name);
}

// Acts on one key; false when the browser ends, with `taken` set when a city
// went into ActiveRecord.
bool browse_key(Browser& b, int code, bool& taken) {
    // A space counts as a letter so that names of several words can be searched. Any other key,
    // movements included, clears the prefix, and the next letter starts a new search.
    const bool letter = (code >= 'A' && code <= 'Z') || code == ' ';
    if (!letter) b.prefix.clear();
    const long record = bar_record(b);
    const bool on_record = record <= b.n;
    // List movements are tried before the commands below. Only a changed page needs a full redraw;
    // for a move within the page, the caller's hide_bar and show_bar are enough.
    const ListMove move = move_in_list(b.page, code, b.n, kPageLines);
    if (move == ListMove::Page) show_page(b);
    if (move != ListMove::None) return true;
    switch (code) {
    case kKeyF7:
        // Record 0 asks for an addition. The page is shown again even if the form was cancelled,
        // as it is after F8 and Del.
        edit_city(0, b.bank, b.name);
        show_page(b);
        break;
    case kKeyF8:
        if (on_record) edit_city(record, b.bank, b.name);
        show_page(b);
        break;
    case kKeyDel:
        if (on_record) delete_city(record, b.bank, b.name);
        show_page(b);
        break;
    case kKeyEnd:
        // The last page with the bar on its bottom line: for 100 records the top is 74, and 74 +
        // 27 - 1 = 100. The lower limit keeps the top at 1 when the bank is shorter than a page.
        b.page = ListPage{std::max(b.n - (kPageLines - 1), 1L), kPageLines};
        show_page(b);
        break;
    case 3:  // Ctrl+C
        if (!change_bank(b)) return false;
        // Positions in the old bank mean nothing in the new one, so the list restarts from the
        // default page.
        b.page = ListPage{};
        show_page(b);
        break;
    case kKeyF1:
        show_help(kHelpCityBank);
        break;
    case kKeyEnter: {
        CityRecord city;
        // Enter on a blank line ends the browser with nothing taken, while an unusable city only
        // leaves the bar where it is. ActiveRecord is not touched before both checks have passed.
        if (!on_record || !read_city(b.bank, record, city)) return false;
        if (!usable(city)) break;
        std::copy(city.City, city.City + 30, ActiveRecord.City);
        std::copy(city.State, city.State + 30, ActiveRecord.State);
        ActiveRecord.Latitude = city.Latitude;
        ActiveRecord.Longitude = city.Longitude;
        ActiveRecord.TimeZone = city.TimeZone;
        taken = true;
        return false;
    }
    case kKeyEsc:
        return false;
    default:
        if (letter) {
            b.prefix.push_back(static_cast<char>(code));
            // The prefix grows with each letter: "P" then "A" looks for the first city not less
            // than "PA" and puts it on the top line. When no city follows the prefix the search
            // gives 0, which becomes record 1.
            b.page = ListPage{std::max(first_city_at_or_after(b.bank, b.prefix), 1L), 1};
            show_page(b);
        }
        break;
    }
    return true;
}

}  // namespace

bool browse_city_bank() {
    draw_fixed_texts();
    Browser b;
    if (!open_city_bank(b.bank, b.name)) return false;
    show_page(b);
    show_bar(b);
    bool taken = false;
    // The bar is removed before each key is handled and drawn again afterwards, because the key
    // may move it or replace the page.
    for (;;) {
        const int code = wait_key();
        hide_bar(b);
        if (!browse_key(b, code, taken)) break;
        show_bar(b);
    }
    file_close(b.bank);
    return taken;
}

void edit_city(long record, File& bank, const std::string& bank_name) {
    // `seen` keeps the record exactly as read, while `city` takes the edits. rewrite_city_bank
    // finds the record by comparing all its bytes with `seen`, so it must be copied before any
    // field changes.
    CityRecord city{}, seen{};
    std::string title = "ADD NEW IN " + bank_name;
    std::vector<std::string> values = {field_value("", 28), field_value("", 28), field_value("", 6),
                                       field_value("", 7), field_value("", 6)};
    if (record != 0) {
        if (!read_city(bank, record, city)) return;
        seen = city;
        title = "MODIFY " + trim_blanks(std::string(city.City, 30));
        // A damaged number is offered as an empty field instead of a meaningless figure.
        auto dmm = [](float v) { return usable(v) ? trim_blanks(format_deg_min(v, ".")) : ""; };
        values = {field_value(trim_blanks(std::string(city.City, 30)), 28),
                  field_value(trim_blanks(std::string(city.State, 30)), 28),
                  field_value(dmm(city.Latitude), 6), field_value(dmm(city.Longitude), 7),
                  field_value(dmm(city.TimeZone), 6)};
    }
    const std::vector<std::string> labels = {"City  ", "State ", "Latitude  ", "Longitude ",
                                             "Time Zone "};
    // Leaving the form without accepting it returns before anything is written.
    if (!edit_form(200, title, "              F1 HELP", labels, values, kRed, kHelpCityForm)) return;
    set_text_field(city.City, values[0]);
    set_text_field(city.State, values[1]);
    // A number no float32 holds keeps the value the record had.
    float* numbers[3] = {&city.Latitude, &city.Longitude, &city.TimeZone};
    // Fields 2, 3 and 4 of the form pair with latitude, longitude and time zone. For a new city,
    // the value kept when a field gives no number is the zero that `city` started with.
    for (int i = 0; i < 3; ++i) {
        float typed = 0;
        if (form_float(values[static_cast<std::size_t>(i) + 2], typed) &&
            std::isfinite(dmm_to_decimal(typed)))
            *numbers[i] = dmm_to_decimal(typed);
    }
    // A city is a place of the Earth, as the coordinates form asks.
    if (!is_earth_place(city.Latitude, city.Longitude, city.TimeZone)) {
        // A refused place ends the edit: the bank is unchanged and the form is not shown again.
        show_message(place_refusal(values, city.Latitude, city.Longitude), kMessageBox, 0);
        return;
    }
    // A modified city stays where it was, even when its new name breaks the order.
    rewrite_city_bank(bank, bank_name, record, record != 0 ? &seen : nullptr, &city);
}

void delete_city(long record, File& bank, const std::string& bank_name) {
    CityRecord city;
    if (!read_city(bank, record, city)) return;
    const std::string answer = show_message(
        " Confirm to delete: " + trim_blanks(std::string(city.City, 30)) + " ? (Y/N) ", kInputBox, 2);
    // Either case of Y confirms; any other answer, an empty one included, keeps the city.
    if (upper_ascii(trim_blanks(answer)) != "Y") return;
    // Passing the record as read lets the rewrite find this city even if another session has
    // shifted its position. The null last argument means nothing replaces it.
    rewrite_city_bank(bank, bank_name, record, &city, nullptr);
}
