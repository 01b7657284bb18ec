// Data banks of persons: the stored record, the sorted insertion, the
// deletion and the merge (the record list that shows them is bank_list.cpp).
#include "persons/data_bank.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/calendar.h"
#include "platform/cp437.h"
#include "screen/format.h"

namespace {

// Unchanged runs of records are copied this many at a time.
constexpr long kCopyRecords = 256;
constexpr int kShortRead = 57;  // device I/O error: the bank ended early

void put_u16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}
void put_u32(std::uint8_t* at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) at[k] = static_cast<std::uint8_t>(v >> (8 * k));
}
std::uint16_t get_u16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
std::uint32_t get_u32(const std::uint8_t* at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | at[k];
    return v;
}

std::string upper_name(const PersonRecord& person) {
    return upper_ascii(std::string(person.Name, sizeof person.Name));
}

// Appends records first..last of `from` to `to` from its record `next` on.
int copy_records(File& from, long first, long last, File& to, long& next) {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kCopyRecords) * kBankRecordLength);
    for (long k = first; k <= last; k += kCopyRecords) {
        const long records = std::min(kCopyRecords, last - k + 1);
        const std::size_t bytes = static_cast<std::size_t>(records) * kBankRecordLength;
        if (file_read_at(from, (k - 1) * kBankRecordLength, buffer.data(), bytes) != bytes)
            return kShortRead;
        if (int code = file_write_at(to, (next - 1) * kBankRecordLength, buffer.data(), bytes))
            return code;
        next += records;
    }
    return 0;
}

// Writes the temporary file through `fill` and renames it over the bank; the
// bank is closed before the rename either way.
template <class Fill>
int replace_bank(const std::string& bank_name, File& bank, Fill fill) {
    File temp;
    int code = file_replace_open(temp, bank_name, kBankRecordLength);
    if (code == 0) code = fill(temp);
    // Only read: a failure to close it changes nothing that was written.
    file_close(bank);
    if (code != 0) {
        file_replace_abandon(temp);
        return code;
    }
    return file_replace_commit(temp, bank_name);
}

// By value: a reference to a field of the packed record would be misaligned.
std::uint32_t float_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

}  // namespace

void encode_person_record(const PersonRecord& r, std::uint8_t (&bytes)[kBankRecordLength]) {
    std::memcpy(bytes, r.Name, 30);
    std::memcpy(bytes + 30, r.City, 30);
    std::memcpy(bytes + 60, r.State, 30);
    put_u32(bytes + 90, float_bits(r.Latitude));
    put_u32(bytes + 94, float_bits(r.Longitude));
    put_u32(bytes + 98, float_bits(r.TimeZone));
    put_u16(bytes + 102, static_cast<std::uint16_t>(r.Month));
    put_u16(bytes + 104, static_cast<std::uint16_t>(r.Day));
    put_u16(bytes + 106, static_cast<std::uint16_t>(r.Year));
    put_u32(bytes + 108, float_bits(r.Hour));
}

PersonRecord decode_person_record(const std::uint8_t (&bytes)[kBankRecordLength]) {
    PersonRecord r;
    std::memcpy(r.Name, bytes, 30);
    std::memcpy(r.City, bytes + 30, 30);
    std::memcpy(r.State, bytes + 60, 30);
    r.Latitude = std::bit_cast<float>(get_u32(bytes + 90));
    r.Longitude = std::bit_cast<float>(get_u32(bytes + 94));
    r.TimeZone = std::bit_cast<float>(get_u32(bytes + 98));
    r.Month = static_cast<std::int16_t>(get_u16(bytes + 102));
    r.Day = static_cast<std::int16_t>(get_u16(bytes + 104));
    r.Year = static_cast<std::int16_t>(get_u16(bytes + 106));
    r.Hour = std::bit_cast<float>(get_u32(bytes + 108));
    return r;
}

long bank_record_count(const File& bank) {
    return file_length(bank) / kBankRecordLength;
}

bool read_bank_record(File& bank, long record, PersonRecord& person) {
    if (record < 1) return false;
    std::uint8_t bytes[kBankRecordLength];
    if (file_read_at(bank, (record - 1) * kBankRecordLength, bytes, sizeof bytes) != sizeof bytes)
        return false;
    person = decode_person_record(bytes);
    return true;
}

long bank_insert_position(File& bank, long count, const PersonRecord& person) {
    const std::string key = upper_name(person);
    long lo = 1, hi = count;
    while (hi >= lo) {
        const long mid = (lo + hi) / 2;
        PersonRecord stored;
        if (!read_bank_record(bank, mid, stored)) break;
        const int order = upper_name(stored).compare(key);
        if (order < 0) {
            lo = mid + 1;
        } else if (order == 0) {
            return mid;
        } else {
            hi = mid - 1;
        }
    }
    return hi + 1;
}

long bank_prefix_position(File& bank, long count, const std::string& prefix) {
    long lo = 1, hi = count + 1;  // the answer lies in lo..hi; hi = none
    while (lo < hi) {
        const long mid = (lo + hi) / 2;
        PersonRecord stored;
        if (!read_bank_record(bank, mid, stored)) break;
        if (upper_name(stored).compare(prefix) < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo > count ? 1 : lo;
}

namespace {

bool same_record(const PersonRecord& a, const PersonRecord& b) {
    std::uint8_t x[kBankRecordLength], y[kBankRecordLength];
    encode_person_record(a, x);
    encode_person_record(b, y);
    return std::memcmp(x, y, sizeof x) == 0;
}

// Where `seen` stands in the bank now: at `hint` when it is still there, else
// among the records of its name; 0 when another session has removed it.
long find_record(File& bank, long count, long hint, const PersonRecord& seen) {
    PersonRecord stored;
    if (hint >= 1 && hint <= count && read_bank_record(bank, hint, stored) &&
        same_record(stored, seen))
        return hint;
    const std::string key = upper_name(seen);
    for (long k = bank_prefix_position(bank, count, key); k <= count; ++k) {
        if (!read_bank_record(bank, k, stored) || upper_name(stored) != key) break;
        if (same_record(stored, seen)) return k;
    }
    return 0;
}

// Opens the bank as it is now for reading; a missing bank is an empty one.
int open_current_bank(File& bank, const std::string& bank_name, long& count) {
    count = 0;
    if (!file_exists(bank_name)) return 0;
    if (int code = file_open(bank, bank_name, FileMode::ReadOnly, kBankRecordLength)) return code;
    count = bank_record_count(bank);
    return 0;
}

}  // namespace

int insert_into_bank(const std::string& bank_name, const PersonRecord& person) {
    // Under the lock the bank is read as it is now, so a save by another
    // session since this one last looked is kept.
    FileLock lock;
    if (int code = file_lock(lock, bank_name)) return code;
    File bank;
    long count = 0;
    if (int code = open_current_bank(bank, bank_name, count)) return code;
    // A new bank is the empty file the lock made, removed again unless the
    // rename puts the saved one there: a failed first save leaves no file.
    const long position = count > 0 ? bank_insert_position(bank, count, person) : 1;
    return replace_bank(bank_name, bank, [&](File& temp) {
        long next = 1;
        if (int code = copy_records(bank, 1, position - 1, temp, next)) return code;
        std::uint8_t bytes[kBankRecordLength];
        encode_person_record(person, bytes);
        if (int code = file_write_record(temp, next++, bytes)) return code;
        return copy_records(bank, position, count, temp, next);
    });
}

int remove_from_bank(const std::string& bank_name, long record, const PersonRecord* seen) {
    FileLock lock;
    if (int code = file_lock(lock, bank_name)) return code;
    File bank;
    if (int code = file_open(bank, bank_name, FileMode::ReadOnly, kBankRecordLength)) return code;
    const long count = bank_record_count(bank);
    if (seen) record = find_record(bank, count, record, *seen);
    if (record < 1 || record > count) {
        file_close(bank);
        return 0;
    }
    return replace_bank(bank_name, bank, [&](File& temp) {
        long next = 1;
        if (int code = copy_records(bank, 1, record - 1, temp, next)) return code;
        return copy_records(bank, record + 1, count, temp, next);
    });
}

int delete_empty_bank(const std::string& bank_name) {
    FileLock lock;
    if (int code = file_lock(lock, bank_name)) return code;
    File bank;
    long count = 0;
    if (int code = open_current_bank(bank, bank_name, count)) return code;
    file_close(bank);
    // Another session may have saved into it meanwhile.
    return count == 0 && file_exists(bank_name) ? file_delete(bank_name) : 0;
}

int read_whole_bank(const std::string& bank_name, std::vector<PersonRecord>& records) {
    records.clear();
    File bank;
    if (!file_exists(bank_name)) return kFileNotFound;
    if (int code = file_open(bank, bank_name, FileMode::ReadOnly, kBankRecordLength)) return code;
    const long count = bank_record_count(bank);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * kBankRecordLength);
    const bool whole = file_read_at(bank, 0, bytes.data(), bytes.size()) == bytes.size();
    file_close(bank);
    if (!whole) return kShortRead;
    records.reserve(static_cast<std::size_t>(count));
    for (long k = 0; k < count; ++k) {
        std::uint8_t one[kBankRecordLength];
        std::memcpy(one, bytes.data() + k * kBankRecordLength, kBankRecordLength);
        records.push_back(decode_person_record(one));
    }
    return 0;
}

namespace {

// Name, place and the universal moment to the second: what makes two
// records the same person.
std::string identity_of(const PersonRecord& p) {
    std::string key(p.Name, sizeof p.Name);
    // Copied out first: the packed record's floats are not aligned.
    const float hour = p.Hour, zone = p.TimeZone, latitude = p.Latitude, longitude = p.Longitude;
    const double moment = julian_day(p.Month, p.Day, p.Year) * 86400.0 +
                          (static_cast<double>(hour) + static_cast<double>(zone)) * 3600.0;
    const long long seconds = std::isfinite(moment) && std::fabs(moment) < 9e18
                                  ? std::llround(moment)
                                  : static_cast<long long>(std::bit_cast<std::uint32_t>(hour));
    const std::uint32_t place[2] = {std::bit_cast<std::uint32_t>(latitude),
                                    std::bit_cast<std::uint32_t>(longitude)};
    key.append(reinterpret_cast<const char*>(place), sizeof place);
    key.append(reinterpret_cast<const char*>(&seconds), sizeof seconds);
    return key;
}

}  // namespace

int merge_into_bank(const std::string& bank_name, const std::vector<PersonRecord>& added,
                    bool dry_run, std::vector<bool>& skipped) {
    // Under the lock the bank is read as it is now and written once, so a
    // session saving meanwhile keeps its person. A dry run changes nothing
    // and takes none.
    FileLock lock;
    if (!dry_run)
        if (int code = file_lock(lock, bank_name)) return code;
    std::vector<PersonRecord> old;
    if (file_exists(bank_name))
        if (int code = read_whole_bank(bank_name, old)) return code;
    std::unordered_set<std::string> known;
    known.reserve(old.size() + added.size());
    for (const PersonRecord& p : old) known.insert(identity_of(p));
    skipped.assign(added.size(), false);
    // Added ones first: a stable sort then puts them before the equal names
    // already there, as saving them one by one would.
    std::vector<PersonRecord> all;
    all.reserve(old.size() + added.size());
    for (std::size_t k = 0; k < added.size(); ++k) {
        skipped[k] = !known.insert(identity_of(added[k])).second;
        if (!skipped[k]) all.push_back(added[k]);
    }
    if (dry_run || all.empty()) return 0;
    all.insert(all.end(), old.begin(), old.end());
    std::vector<std::pair<std::string, std::size_t>> order(all.size());
    for (std::size_t k = 0; k < all.size(); ++k) order[k] = {upper_name(all[k]), k};
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::uint8_t> bytes(all.size() * kBankRecordLength);
    for (std::size_t k = 0; k < order.size(); ++k) {
        std::uint8_t one[kBankRecordLength];
        encode_person_record(all[order[k].second], one);
        std::memcpy(bytes.data() + k * kBankRecordLength, one, kBankRecordLength);
    }
    File temp;
    if (int code = file_replace_open(temp, bank_name, kBankRecordLength)) return code;
    if (int code = file_write_at(temp, 0, bytes.data(), bytes.size())) {
        file_replace_abandon(temp);
        return code;
    }
    return file_replace_commit(temp, bank_name);
}
