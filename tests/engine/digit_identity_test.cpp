// Every value of 100,000 charts recomputed and required bit for bit as the
// engine gave them when the table was made (tools/make_digit_table.cpp): a
// change made for speed must not move a shown digit, and the command line
// shows the cusps, sidereal time and obliquity to the last bit.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/digit_table.h"

namespace {

const char* const kTablePath = KELVORAN_SOURCE_DATA_DIR "/../tests/data/engine_digits.bin.gz";

std::vector<std::uint8_t> read_gzip(const char* path) {
    std::vector<std::uint8_t> bytes;
    gzFile in = gzopen(path, "rb");
    if (!in) return bytes;
    std::uint8_t chunk[1 << 16];
    int n = 0;
    while ((n = gzread(in, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    gzclose(in);
    return bytes;
}

// The table is checked in quarters, which the test runner can run at once.
struct Quarter {
    const char* what;
    int index;
};
void PrintTo(const Quarter& q, std::ostream* os) {
    *os << q.what;
}

class DigitIdentity : public ::testing::TestWithParam<Quarter> {};

TEST_P(DigitIdentity, EveryValueOfTheTableIsRecomputedExactly) {
    std::vector<DigitRow> rows;
    ASSERT_TRUE(digit_table_rows(read_gzip(kTablePath), rows)) << kTablePath;
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kDigitTableCharts));
    const std::size_t quarter = rows.size() / 4;
    const std::size_t first = GetParam().index * quarter;
    const std::size_t end = GetParam().index == 3 ? rows.size() : first + quarter;
    int differing = 0;
    for (std::size_t i = first; i < end; ++i) {
        const DigitRow& expected = rows[i];
        const PersonRecord r = digit_record(expected);
        const DigitRow actual = digit_row_of(r);
        for (int k = kDigitInputs; k < kDigitFields; ++k) {
            if (actual.field[k] == expected.field[k]) continue;
            // A few examples tell what moved; the count tells how much.
            if (++differing <= 10)
                ADD_FAILURE() << r.Year << "-" << r.Month << "-" << r.Day << " " << r.Hour
                              << " h, latitude " << r.Latitude << ", longitude " << r.Longitude
                              << ": " << digit_field_name(k) << " is 0x" << std::hex
                              << actual.field[k] << ", was 0x" << expected.field[k];
        }
    }
    EXPECT_EQ(differing, 0) << "values that moved";
}

INSTANTIATE_TEST_SUITE_P(Charts, DigitIdentity,
                         ::testing::Values(Quarter{"first quarter", 0},
                                           Quarter{"second quarter", 1},
                                           Quarter{"third quarter", 2},
                                           Quarter{"fourth quarter", 3}),
                         CaseName{});

}  // namespace
