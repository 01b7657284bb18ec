// The city bank browser and its editing.
#include "persons/city_bank.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/exchange.h"
#include "persons/bank_browser.h"
#include "persons/entry.h"
#include "persons/frames.h"
#include "persons/list_paging.h"
#include "persons/record.h"
#include "platform/cp437.h"
#include "screen/dialogs.h"
#include "screen/editors.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace {

constexpr int kPageLines = 27;

std::string city_key(const CityRecord& city) {
    return upper_ascii(std::string(city.City, 30));
}

bool read_city(File& bank, long record, CityRecord& city) {
    city = CityRecord{};
    return file_read_record(bank, record, &city);
}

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

std::string zone_text(float zone) {
    if (!usable(zone)) return "???";
    return format_deg_min(std::fabs(zone), ":") + (zone > 0 ? "West" : "East");
}

// A bank read from the shipped data directory is never written; it is only
// read, and its first change is written into the current directory.
bool is_shipped(const File& bank, const std::string& name) {
    return bank.path != resolve_file_name(name);
}

// Opens a bank for reading only, without judging its contents: the current
// directory's copy, else the shipped one. 53 when neither exists.
int open_bank_file(File& bank, const std::string& name) {
    return file_open(bank, name, FileMode::ReadOnly, kCityRecordBytes);
}

// A file is a city bank when it is whole records whose names hold no NUL,
// CR or LF, as no typed name can: text files and pictures are refused.
bool is_city_bank(File& bank) {
    const long length = file_length(bank);
    if (length % kCityRecordBytes != 0) return false;
    CityRecord city;
    for (long k = 1; k <= length / kCityRecordBytes; ++k) {
        if (!read_city(bank, k, city)) return false;
        const std::string names = std::string(city.City, 30) + std::string(city.State, 30);
        if (names.find_first_of(std::string("\0\r\n", 3)) != std::string::npos) return false;
    }
    return true;
}

// A typed bank name: a plain file name of the current directory, a stem of
// the characters of data-bank names and at most a three-character extension.
bool is_bank_name(const std::string& name) {
    const std::size_t dot = name.find('.');
    const std::string stem = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (stem.empty() || stem.size() > 8 || extension.size() > 3) return false;
    if (dot != std::string::npos && (extension.empty() || extension.find('.') != std::string::npos))
        return false;
    return std::all_of(stem.begin(), stem.end(), bank_name_character) &&
           std::all_of(extension.begin(), extension.end(), bank_name_character);
}

// Deletes an empty bank of the current directory, under its lock and only
// while it is still empty: another session may be adding its first city.
void delete_empty_bank_file(const std::string& name) {
    FileLock lock;
    if (file_lock(lock, name) != 0 || !file_exists(name)) return;
    File current;
    const bool empty = file_open(current, name, FileMode::ReadOnly, kCityRecordBytes) == 0 &&
                       file_length(current) == 0;
    file_close(current);
    if (empty) file_delete(name);
}

// Opening at the start of a visit or after Ctrl+C: a missing, empty or
// foreign file is reported; an empty bank of the current directory removed.
bool open_bank(File& bank, const std::string& name) {
    const int code = open_bank_file(bank, name);
    if (code != 0 && code != kFileNotFound) {
        report_file_error(code);
        return false;
    }
    if (code == 0 && !is_city_bank(bank)) {
        file_close(bank);
        show_message(name + " is not a city bank, hit any key ", kMessageBox, 0);
        return false;
    }
    if (code == 0 && file_record_count(bank) > 0) return true;
    show_message(name + " is not in this directory, hit any key ", kMessageBox, 0);
    if (code == 0) {
        const bool local = !is_shipped(bank, name);
        file_close(bank);
        if (local) delete_empty_bank_file(name);
    }
    return false;
}

// After a change: the bank as it now is, whatever it holds.
void reopen_bank(File& bank, const std::string& name) {
    file_close(bank);
    const int code = open_bank_file(bank, name);
    if (code != 0) report_file_error(code);
}

bool same_city(const CityRecord& a, const CityRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Where `seen` stands in the bank now: at `hint` when it is still there, else
// the first record equal to it; 0 when another session has removed it.
long find_city(File& bank, long hint, const CityRecord& seen) {
    CityRecord city;
    if (hint >= 1 && read_city(bank, hint, city) && same_city(city, seen)) return hint;
    const long n = file_record_count(bank);
    for (long k = 1; k <= n; ++k)
        if (read_city(bank, k, city) && same_city(city, seen)) return k;
    return 0;
}

// Where a new city goes: before the first one not less than it, so a name
// already there is inserted before its twin.
long insertion_position(File& bank, const std::string& key) {
    long lo = 1, hi = file_record_count(bank);
    while (lo <= hi) {
        const long mid = (lo + hi) / 2;
        CityRecord city;
        read_city(bank, mid, city);
        const std::string here = city_key(city);
        if (here < key) {
            lo = mid + 1;
        } else if (here == key) {
            return mid;
        } else {
            hi = mid - 1;
        }
    }
    return hi + 1;
}

// The first record whose upper-cased city is not less than the prefix, or 0.
long first_at_or_after(File& bank, const std::string& prefix) {
    long lo = 1, hi = file_record_count(bank), found = 0;
    while (lo <= hi) {
        const long mid = (lo + hi) / 2;
        CityRecord city;
        read_city(bank, mid, city);
        if (city_key(city) < prefix) {
            lo = mid + 1;
        } else {
            found = mid;
            hi = mid - 1;
        }
    }
    return found;
}

// The change asked for, made under the bank's lock to the bank as it is on
// disk then (another session may have changed it since it was shown): with
// `seen` (read from `record`), the record equal to it is replaced by `added`
// where it stands (modify) or dropped (delete); without, `added` goes to its
// sorted place. Written into a temporary file renamed over the bank; then
// `bank` is opened again. Returns the error code (reported) or 0.
int rewrite_bank(File& bank, const std::string& name, long record, const CityRecord* seen,
                 const CityRecord* added) {
    FileLock lock;
    int code = file_lock(lock, name);
    File current;
    // A bank that was only shipped is locked as an empty file made here: the
    // shipped copy is what is changed.
    if (code == 0)
        code = lock.created ? file_open(current, data_directory() + "/" + name, FileMode::ReadOnly,
                                        kCityRecordBytes)
                            : open_bank_file(current, name);
    // Messages wait for a key: the lock is let go first, so that another
    // session is not kept waiting on this one's user.
    if (code != 0) {
        file_unlock(lock);
        report_file_error(code);
        return code;
    }
    const long n = file_record_count(current);
    long skip = 0, position = n + 1;
    if (seen) {
        skip = position = find_city(current, record, *seen);
        if (skip == 0) {
            file_close(current);
            file_unlock(lock);
            if (added)
                show_message(trim_blanks(std::string(seen->City, 30)) +
                                 " was changed in another session, hit any key ", kMessageBox, 0);
            reopen_bank(bank, name);
            return 0;
        }
    } else if (added) {
        position = insertion_position(current, city_key(*added));
    }
    File temp;
    code = file_replace_open(temp, name, kCityRecordBytes);
    long written = 0;
    for (long k = 1; k <= n + 1 && code == 0; ++k) {
        if (added && k == std::min(position, n + 1))
            code = file_write_record(temp, ++written, added);
        if (k > n || k == skip || code != 0) continue;
        print_at("Wait ....     ", 10, 10, kCyan);
        CityRecord city;
        read_city(current, k, city);
        code = file_write_record(temp, ++written, &city);
    }
    file_close(current);
    if (code == 0)
        code = file_replace_commit(temp, name);
    else if (temp.fp)
        file_replace_abandon(temp);
    file_unlock(lock);
    print_at(std::string(27, ' '), 10, 2, kDarkGrey);
    set_text_colour(kCyan);
    if (code != 0) {
        report_file_error(code);
        return code;
    }
    reopen_bank(bank, name);
    return 0;
}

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
        print_at(std::string(33, ' '), 37, 3, kCyan);
        print_at(angle_text(city.Latitude, "N", "S"), 37, 3, kCyan);
        print_at(angle_text(city.Longitude, "W", "E"), 37, 14, kCyan);
        print_at(zone_text(city.TimeZone), 37, 23, kCyan);
    } else {
        for (int row : {31, 33, 37}) print_at(std::string(33, ' '), row, 3, kCyan);
    }
}

void hide_bar(Browser& b) {
    draw_box(300, bar_y(b.page.line), 639, bar_y(b.page.line) + 16, kBlue);
    show_list_line(b, b.page.line);
}

void draw_fixed_texts() {
    draw_entry_screen();
    print_at("City", 2, 40, kCyan);
    print_at("State", 2, 65, kCyan);
    print_at(chart_kind + " place", 28, 2, kCyan);
    print_at("Latitude   Longitude  Time-zone", 35, 3, kCyan);
    print_at("F1 HELP", 50, 2, kCyan);
}

// Ctrl+C: another bank for the rest of the visit. False when the browser ends.
bool change_bank(Browser& b) {
    const std::string answer = trim_blanks(show_message("Coordinate Data Bank ?", kInputBox, 13));
    if (answer.size() <= 1) return true;
    if (!is_bank_name(answer)) {
        show_message(answer + " is not a bank name in this directory, hit any key ", kMessageBox, 0);
        return true;
    }
    file_close(b.bank);
    b.name = answer;
    return open_bank(b.bank, b.name);
}

// Acts on one key; false when the browser ends, with `taken` set when a city
// went into ActiveRecord.
bool browse_key(Browser& b, int code, bool& taken) {
    const bool letter = (code >= 'A' && code <= 'Z') || code == ' ';
    if (!letter) b.prefix.clear();
    const long record = bar_record(b);
    const bool on_record = record <= b.n;
    const ListMove move = move_in_list(b.page, code, b.n, kPageLines);
    if (move == ListMove::Page) show_page(b);
    if (move != ListMove::None) return true;
    switch (code) {
    case kKeyF7:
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
        b.page = ListPage{std::max(b.n - (kPageLines - 1), 1L), kPageLines};
        show_page(b);
        break;
    case 3:  // Ctrl+C
        if (!change_bank(b)) return false;
        b.page = ListPage{};
        show_page(b);
        break;
    case kKeyF1:
        show_help(kHelpCityBank);
        break;
    case kKeyEnter: {
        CityRecord city;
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
            b.page = ListPage{std::max(first_at_or_after(b.bank, b.prefix), 1L), 1};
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
    if (!open_bank(b.bank, b.name)) return false;
    show_page(b);
    show_bar(b);
    bool taken = false;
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
    CityRecord city{}, seen{};
    std::string title = "ADD NEW IN " + bank_name;
    std::vector<std::string> values = {field_value("", 28), field_value("", 28), field_value("", 6),
                                       field_value("", 7), field_value("", 6)};
    if (record != 0) {
        if (!read_city(bank, record, city)) return;
        seen = city;
        title = "MODIFY " + trim_blanks(std::string(city.City, 30));
        auto dmm = [](float v) { return usable(v) ? trim_blanks(format_deg_min(v, ".")) : ""; };
        values = {field_value(trim_blanks(std::string(city.City, 30)), 28),
                  field_value(trim_blanks(std::string(city.State, 30)), 28),
                  field_value(dmm(city.Latitude), 6), field_value(dmm(city.Longitude), 7),
                  field_value(dmm(city.TimeZone), 6)};
    }
    const std::vector<std::string> labels = {"City  ", "State ", "Latitude  ", "Longitude ",
                                             "Time Zone "};
    if (!edit_form(200, title, "              F1 HELP", labels, values, kRed, kHelpCityForm)) return;
    set_text_field(city.City, values[0]);
    set_text_field(city.State, values[1]);
    // A number no float32 holds keeps the value the record had.
    float* numbers[3] = {&city.Latitude, &city.Longitude, &city.TimeZone};
    for (int i = 0; i < 3; ++i) {
        float typed = 0;
        if (form_float(values[static_cast<std::size_t>(i) + 2], typed) &&
            std::isfinite(dmm_to_decimal(typed)))
            *numbers[i] = dmm_to_decimal(typed);
    }
    // A city is a place of the Earth, as the coordinates form asks.
    if (!is_earth_place(city.Latitude, city.Longitude, city.TimeZone)) {
        show_message(place_refusal(values, city.Latitude, city.Longitude), kMessageBox, 0);
        return;
    }
    // A modified city stays where it was, even when its new name breaks the order.
    rewrite_bank(bank, bank_name, record, record != 0 ? &seen : nullptr, &city);
}

void delete_city(long record, File& bank, const std::string& bank_name) {
    CityRecord city;
    if (!read_city(bank, record, city)) return;
    const std::string answer = show_message(
        " Confirm to delete: " + trim_blanks(std::string(city.City, 30)) + " ? (Y/N) ", kInputBox, 2);
    if (upper_ascii(trim_blanks(answer)) != "Y") return;
    rewrite_bank(bank, bank_name, record, &city, nullptr);
}
