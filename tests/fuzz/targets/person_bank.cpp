// A data bank handed over from anywhere: every record read, the name
// searches, the record list browsed, and a save and a deletion done on it.
#include "fuzz_support.h"
#include "persons/bank_list.h"
#include "persons/data_bank.h"
#include "persons/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::enter_workdir();
    fuzz::put_file("x.dat", data, size);
    fuzz::start("");
    File bank;
    if (file_open(bank, "x.dat", FileMode::ReadOnly, kBankRecordLength) == 0) {
        const long count = bank_record_count(bank);
        // Only whole records may count: a file one byte short of two records may report one at
        // most.
        fuzz::check(count >= 0 && count * kBankRecordLength <= static_cast<long>(size),
                    "record count within the file");
        // Zeroed because an empty bank skips the loop, yet the insert search below still takes
        // this record.
        PersonRecord person{};
        for (long record = 1; record <= count; ++record)
            fuzz::check(read_bank_record(bank, record, person), "a counted record reads");
        fuzz::check(!read_bank_record(bank, count + 1, person), "no record past the end");
        const long prefix = bank_prefix_position(bank, count, "M");
        // Positions start at 1, and count + 1 means after the last record, so an empty bank allows
        // only 1.
        fuzz::check(prefix >= 1 && prefix <= count + 1, "prefix position in range");
        const long insert = bank_insert_position(bank, count, person);
        fuzz::check(insert >= 1 && insert <= count + 1, "insert position in range");
        // fuzz::run takes descriptors already open as its baseline, so it would not notice this
        // one left open.
        file_close(bank);
    }
    // One script serves all three runs: the insertion and deletion get only the input that
    // browsing left.
    fuzz::start("Down\nPgDn\nEnd\nUp\nHome\ntext \"m\"\nEnter\n");
    fuzz::run([] { load_from_data_bank("x.dat"); });
    PersonRecord added = BlankRecord;
    added.Name[0] = 'M';
    fuzz::run([&] { insert_into_bank("x.dat", added); });
    fuzz::run([] { remove_from_bank("x.dat", 1); });
    return 0;
}
