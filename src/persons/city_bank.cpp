// City banks: the file of places, its checks, its sorted search and the
// rewrite under its lock that every change goes through (the browser that
// shows them is city_browser.cpp).
#include "persons/city_bank.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "persons/bank_browser.h"
#include "platform/cp437.h"
#include "screen/dialogs.h"
#include "screen/format.h"
#include "screen/screen.h"

namespace {

std::string city_key(const CityRecord& city) {
    return upper_ascii(std::string(city.City, 30));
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

}  // namespace

bool read_city(File& bank, long record, CityRecord& city) {
    city = CityRecord{};
    return file_read_record(bank, record, &city);
}

// A typed bank name: a plain file name of the current directory, a stem of
// the characters of data-bank names and at most a three-character extension.
bool is_city_bank_name(const std::string& name) {
    const std::size_t dot = name.find('.');
    const std::string stem = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (stem.empty() || stem.size() > 8 || extension.size() > 3) return false;
    if (dot != std::string::npos && (extension.empty() || extension.find('.') != std::string::npos))
        return false;
    return std::all_of(stem.begin(), stem.end(), bank_name_character) &&
           std::all_of(extension.begin(), extension.end(), bank_name_character);
}

// Opening at the start of a visit or after Ctrl+C: a missing, empty or
// foreign file is reported; an empty bank of the current directory removed.
bool open_city_bank(File& bank, const std::string& name) {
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

// The first record whose upper-cased city is not less than the prefix, or 0.
long first_city_at_or_after(File& bank, const std::string& prefix) {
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
int rewrite_city_bank(File& bank, const std::string& name, long record, const CityRecord* seen,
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
