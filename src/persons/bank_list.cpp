// The record list of a data bank: a page of names with the bar, the details
// of the record under it, the letter search, loading and deleting; and the
// "S" command's save.
#include "persons/bank_list.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/calendar.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "persons/bank_browser.h"
#include "persons/data_bank.h"
#include "persons/entry.h"
#include "persons/frames.h"
#include "persons/list_paging.h"
#include "platform/cp437.h"
#include "screen/dialogs.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace {

constexpr int kPageLines = 27;

void put_text(int row, int column, const std::string& text) {
    locate(row, column);
    print_text(text, false);
}

// Cut to its place, so the figures of a damaged record (a month of -32768, a
// zone of 1e20) cannot spill over the next field or wrap onto the next row.
void put_field(int row, int column, const std::string& text, int width) {
    put_text(row, column, text.substr(0, static_cast<std::size_t>(width)));
}

// A damaged record's values (a month 13, a NaN hour or latitude) are shown as
// question marks, as the city browser shows its own, and the record cannot
// be taken (is_chartable).
bool usable_moment(const PersonRecord& p) {
    return is_valid_date(p.Month, p.Day, p.Year) && std::fabs(p.Hour) < 100000.0f;
}

void show_record_line(File& bank, int line, long record, long count) {
    const int row = 2 * line + 4;
    PersonRecord person;
    if (record > count || !read_bank_record(bank, record, person)) {
        put_text(row, 39, std::string(41, ' '));
        return;
    }
    put_text(row, 39, std::string(person.Name, 18));
    if (!is_chartable(person)) {
        put_field(row, 59, "???" + std::string(18, ' '), 21);
        return;
    }
    const float values[4] = {static_cast<float>(person.Month), static_cast<float>(person.Day),
                             static_cast<float>(person.Year), decimal_to_dmmss(person.Hour)};
    put_field(row, 59, format_numbers("##/##/####    ##.##", values, 4), 21);
}

void show_record_details(File& bank, long record, long count) {
    const std::string blank(34, ' ');
    for (int row : {30, 32, 34, 36, 38, 42}) put_text(row, 3, blank);
    PersonRecord p;
    if (record > count || !read_bank_record(bank, record, p)) return;
    put_field(30, 3, format_number("Record n\xF8 #######", static_cast<float>(record)), 34);
    put_text(32, 3, std::string(p.Name, sizeof p.Name));
    if (usable_moment(p)) {
        put_field(34, 3, date_text(p.Month, p.Day, p.Year), 27);
        put_field(34, 30, format_deg_min(p.Hour, ":"), 7);
    } else {
        put_text(34, 3, "???");
    }
    put_text(36, 3, std::string(p.City, sizeof p.City));
    put_text(38, 3, std::string(p.State, sizeof p.State));
    auto unpadded = [](const std::string& text) {
        const std::size_t first = text.find_first_not_of(' ');
        return first == std::string::npos ? "" : text.substr(first);
    };
    // Each value on its own: a NaN zone beside a real latitude.
    const float latitude = p.Latitude, longitude = p.Longitude, zone_hours = p.TimeZone;
    put_field(42, 3,
              std::fabs(latitude) <= 90 ? unpadded(format_angle_letter(latitude, "N", "S")) : "???",
              10);
    put_field(
        42, 14,
        std::fabs(longitude) <= 180 ? unpadded(format_angle_letter(longitude, "W", "E")) : "???",
        10);
    const float zone = std::fabs(zone_hours) <= 24 ? std::abs(decimal_to_dmmss(zone_hours)) : 0;
    put_field(42, 24,
              std::fabs(zone_hours) <= 24
                  ? format_numbers("###.## ", &zone, 1) + (zone_hours > 0 ? "West" : "East")
                  : "???",
              13);
}

void show_count(long count, const std::string& bank_name) {
    std::string text = number_text(static_cast<double>(count)) + "  Record(s) on " +
                       upper_ascii(bank_name);
    // Room for a count that shrinks by a digit after a deletion.
    if (text.size() < 35) text.resize(35, ' ');
    put_text(4, 2, text);
}
}  // namespace

void save_to_data_bank(const std::string& bank_name) {
    if (bank_name.empty()) return;
    print_at("Saving ...", 47, 2, text_colour());
    if (int code = insert_into_bank(bank_name, ActiveRecord)) {
        report_file_error(code);
        return;
    }
    print_at("Done      ", 47, 2, text_colour());
}

void delete_data_bank_record(long record, const std::string& bank_name, File& bank) {
    // The record as the list showed it: another session may have moved it.
    PersonRecord seen;
    const bool shown = read_bank_record(bank, record, seen);
    file_close(bank);
    print_at("Wait ....     ", 10, 10, kCyan);
    if (int code = remove_from_bank(bank_name, record, shown ? &seen : nullptr))
        report_file_error(code);
    print_at(std::string(27, ' '), 10, 2, kDarkGrey);
    set_text_colour(kCyan);
    open_file(bank, bank_name, FileMode::ReadOnly, kBankRecordLength);
}

namespace {

void draw_list_texts() {
    fill_box(0, 0, 639, 470, kBlack);
    draw_entry_screen();
    print_at(chart_kind_text(chart_kind), 28, 2, kCyan);
    set_text_colour(kCyan);
    put_text(2, 42, "Name");
    put_text(2, 62, "Date");
    put_text(2, 73, "Hour");
    put_text(51, 3, "Esc to exit");
    put_text(53, 3, "F1 Help");
    put_text(40, 3, "Latitude   Longitude   Time-zone");
}

// An empty bank: true when the user had it deleted (the bank is then closed).
bool delete_empty_on_request(File& bank, const std::string& bank_name) {
    const std::string answer =
        show_message(" No more data on file, delete it ? [Y/N] ", kInputBox, 2);
    if (upper_ascii(trim_blanks(answer)) != "Y") return false;
    file_close(bank);
    if (int code = delete_empty_bank(bank_name)) report_file_error(code);
    return true;
}

enum class Deletion { NotAsked, Asked, BankLost };

// Ctrl+D on the record under the bar: asked and, when confirmed, deleted.
Deletion delete_on_request(File& bank, const std::string& bank_name, long record,
                           ListPage& page) {
    PersonRecord person;
    if (!read_bank_record(bank, record, person)) return Deletion::NotAsked;
    const std::string answer = show_message(
        " Confirm to delete: " + field_text(person.Name) + " ? (Y/N) ", kInputBox, 1);
    if (answer == "Y" || answer == "y") {
        delete_data_bank_record(record, bank_name, bank);
        if (!bank.fp) return Deletion::BankLost;  // reported; there is no list to show
        page.top = std::min(page.top, std::max(1L, bank_record_count(bank)));
    }
    return Deletion::Asked;
}

// Enter: false, and nothing done, for a record shown with ???; else the
// list ends, with the record (if any) in ActiveRecord.
bool take_on_request(File& bank, long record, bool on_record, bool& taken) {
    PersonRecord person;
    const bool read = on_record && read_bank_record(bank, record, person);
    if (read && !is_chartable(person)) return false;  // nothing to chart
    if (read) {
        chart_kind = ChartKind::kRadix;
        ActiveRecord = person;
        taken = true;
    }
    // Their charts ask for their options again.
    std::fill(std::begin(TransitPositions.BodyLongitude), std::end(TransitPositions.BodyLongitude),
              0.0f);
    std::fill(std::begin(SolarReturnPositions.BodyLongitude),
              std::end(SolarReturnPositions.BodyLongitude), 0.0f);
    return true;
}

}  // namespace

bool load_from_data_bank(const std::string& bank_name) {
    if (bank_name.empty()) return false;
    File bank;
    if (!open_file(bank, bank_name, FileMode::ReadOnly, kBankRecordLength)) return false;
    draw_list_texts();

    ListPage page;
    long count = 0;
    std::string prefix;
    bool taken = false, new_page = true;
    for (;;) {
        if (new_page) {
            new_page = false;
            count = bank_record_count(bank);
            if (count == 0 && delete_empty_on_request(bank, bank_name)) return false;
            show_count(count, bank_name);
            for (int i = 1; i <= kPageLines; ++i) show_record_line(bank, i, page.top + i - 1, count);
        }
        const int y = 32 + 16 * (page.line - 1);
        draw_box(300, y, 639, y + 16, kCyan);
        const long record = page.top + page.line - 1;
        const bool on_record = record <= count;
        show_record_details(bank, record, count);

        const int key = wait_key();
        draw_box(300, y, 639, y + 16, kBlue);
        const bool letter = (key >= 'A' && key <= 'Z') || key == ' ';
        if (!letter) prefix.clear();
        const ListMove move = move_in_list(page, key, count, kPageLines);
        if (move != ListMove::None) {
            new_page = move == ListMove::Page;
        } else if (key == kKeyEnd) {
            page = ListPage{std::max(1L, count), 1};
            new_page = true;
        } else if (key == kKeyF1) {
            show_help(kHelpStoredPersons);
        } else if (key == 4 && on_record) {  // Ctrl+D
            const Deletion deletion = delete_on_request(bank, bank_name, record, page);
            if (deletion == Deletion::BankLost) break;
            if (deletion == Deletion::Asked) new_page = true;
        } else if (letter) {
            prefix += static_cast<char>(key);
            page = ListPage{bank_prefix_position(bank, count, prefix), 1};
            new_page = true;
        } else if (key == kKeyEnter) {
            if (take_on_request(bank, record, on_record, taken)) break;
        } else if (key == kKeyEsc) {
            break;
        }
    }
    fill_box(2, 1, 293, 189, kBlack);
    draw_entry_screen();
    file_close(bank);
    return taken;
}

bool load_person_from_bank() {
    const std::string bank_name = choose_data_bank("To load");
    if (bank_name.empty()) return false;
    return load_from_data_bank(bank_name);
}

