// A data bank of 10,000 persons: one save into it, one letter search, and
// turning a page of the record list.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "persons/data_bank.h"
#include "persons/record.h"
#include "platform/backends.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace {

constexpr int kPersons = 10000;

// The working directory of the benchmarks, with the bank built once.
struct BankDirectory {
    std::string path, bank_bytes;
    BankDirectory() {
        char pattern[] = "/tmp/kelvoran-bank-bench-XXXXXX";
        path = ::mkdtemp(pattern) ? pattern : "/tmp";
        std::filesystem::current_path(path);
        for (int k = 0; k < kPersons; ++k) {
            PersonRecord p = BlankRecord;
            char name[16];
            std::snprintf(name, sizeof name, "P%05d", 2 * k);
            set_text_field(p.Name, name);
            set_text_field(p.City, "Town");
            p.Month = 1;
            p.Day = 1;
            p.Year = 1970;
            std::uint8_t bytes[kBankRecordLength];
            encode_person_record(p, bytes);
            bank_bytes.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
        }
        write_bank();
    }
    ~BankDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    void write_bank() const {
        std::FILE* f = std::fopen("big.dat", "wb");
        if (!f) return;
        std::fwrite(bank_bytes.data(), 1, bank_bytes.size(), f);
        std::fclose(f);
    }
};

BankDirectory& directory() {
    static BankDirectory d;
    return d;
}

void BM_SaveIntoTenThousand(benchmark::State& state) {
    BankDirectory& d = directory();
    PersonRecord p = BlankRecord;
    set_text_field(p.Name, "P10001");  // the middle of the bank
    for (auto _ : state) {
        state.PauseTiming();
        d.write_bank();
        state.ResumeTiming();
        if (insert_into_bank("big.dat", p) != 0) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveIntoTenThousand)->Unit(benchmark::kMillisecond);

void BM_LetterSearch(benchmark::State& state) {
    directory().write_bank();
    File bank;
    if (file_open(bank, "big.dat", FileMode::Update, kBankRecordLength) != 0) {
        state.SkipWithError("cannot open the bank");
        return;
    }
    const long count = bank_record_count(bank);
    for (auto _ : state) benchmark::DoNotOptimize(bank_prefix_position(bank, count, "P1234"));
    file_close(bank);
}
BENCHMARK(BM_LetterSearch)->Unit(benchmark::kMicrosecond);

// Pages the record list forward: each PgDn reads and draws 27 records.
void BM_RecordListPage(benchmark::State& state) {
    directory().write_bank();
    constexpr int kPages = 50;
    std::string text;
    for (int k = 0; k < kPages; ++k) text += "PgDn\n";
    text += "Esc\nwait\n";
    std::vector<ScriptItem> items;
    std::string error;
    parse_script(text, items, error);
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessOptions options;
        options.script = items;
        options.write_snapshots = false;
        headless_backend_start(options);
        set_text_grid(80, 60);
        state.ResumeTiming();
        try {
            load_from_data_bank("big.dat");
        } catch (const ProgramEnd&) {
            state.SkipWithError("the script ran out");
        }
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_RecordListPage)->Unit(benchmark::kMillisecond);

}  // namespace
