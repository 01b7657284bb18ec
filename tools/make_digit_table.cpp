// Writes the digit-identity table: 100,000 random charts over 1800-2100 and
// latitudes -66..66 with every value the classic engine gives for them, so
// that a faster engine can be held to the same figures bit for bit.
//
//   make_digit_table tests/data/engine_digits.bin.gz
//
// The file's layout is in tests/support/digit_table.h.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "persons/record.h"
#include "support/digit_table.h"

namespace {

// splitmix64: the same sequence on every machine and library.
std::uint64_t next_random(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int month_length(int month, int year) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_digit_table OUTPUT.bin.gz\n");
        return 2;
    }
    std::uint64_t state = 20261224;
    std::vector<DigitRow> rows(kDigitTableCharts);
    for (DigitRow& row : rows) {
        PersonRecord r = BlankRecord;
        r.Year = static_cast<std::int16_t>(1800 + next_random(state) % 301);
        r.Month = static_cast<std::int16_t>(1 + next_random(state) % 12);
        r.Day = static_cast<std::int16_t>(1 + next_random(state) % month_length(r.Month, r.Year));
        // Whole minutes of time and of arc, as birth data are entered.
        r.Hour = static_cast<float>((next_random(state) % 1440) / 60.0);
        r.Latitude = static_cast<float>((static_cast<int>(next_random(state) % 7921) - 3960) / 60.0);
        r.Longitude =
            static_cast<float>((static_cast<int>(next_random(state) % 21600) - 10800) / 60.0);
        row = digit_row_of(r);
    }
    // In time order neighbouring charts share most of their planets' digits.
    std::sort(rows.begin(), rows.end(), [](const DigitRow& a, const DigitRow& b) {
        const PersonRecord x = digit_record(a), y = digit_record(b);
        if (x.Year != y.Year) return x.Year < y.Year;
        if (x.Month != y.Month) return x.Month < y.Month;
        if (x.Day != y.Day) return x.Day < y.Day;
        return x.Hour < y.Hour;
    });
    const std::vector<std::uint8_t> bytes = digit_table_bytes(rows);
    gzFile out = gzopen(argv[1], "wb9");
    if (!out) {
        std::fprintf(stderr, "make_digit_table: cannot write %s\n", argv[1]);
        return 1;
    }
    const auto size = static_cast<unsigned>(bytes.size());
    const bool written = gzwrite(out, bytes.data(), size) == static_cast<int>(size);
    if (gzclose(out) != Z_OK || !written) {
        std::fprintf(stderr, "make_digit_table: writing %s failed\n", argv[1]);
        return 1;
    }
    std::printf("%zu charts, %u bytes before compression\n", rows.size(), size);
    return 0;
}
