// A data bank of 10,000 persons: one save into it, one letter search, and
// turning a page of the record list. And kelvoran bank with 100,000 persons:
// an AAF file imported into an empty bank, and the bank exported.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "persons/bank_formats.h"
#include "persons/bank_list.h"
#include "persons/data_bank.h"
#include "persons/record.h"
#include "platform/backends.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "shell/cli.h"

namespace {

// Times operations on bank files kept in one temporary directory, which the process enters on
// first use, so that bare names such as big.dat resolve there. A benchmark asks for its data
// before its timed loop, through directory() or write_hundred_thousand(), and both build it once
// and share it. The save and import loops put their files back with the clock paused, so that
// every pass starts from the same bank. Failures are reported through SkipWithError and do not end
// the program.
constexpr int kPersons = 10000;

// The working directory of the benchmarks, with the bank built once.
struct BankDirectory {
    std::string path, bank_bytes;
    BankDirectory() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kelvoran-bank-bench-XXXXXX";
        path = ::mkdtemp(pattern) ? pattern : "/tmp";
        std::filesystem::current_path(path);
        for (int k = 0; k < kPersons; ++k) {
            PersonRecord p = BlankRecord;
            char name[16];
            // Even numbers only, in rising order: P00000, P00002, up to P19998. The gaps leave
            // room for a new name between two neighbours.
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
        // With an error_code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // Writes the whole bank again from memory. Mode "wb" truncates first, so records added by an
    // earlier save disappear. If the file cannot be opened it returns silently, and the caller's
    // own open or save has to notice.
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
    // P10001 falls between P10000 (k = 5000) and P10002 (k = 5001), and equals no stored name.
    set_text_field(p.Name, "P10001");  // the middle of the bank
    for (auto _ : state) {
        // Restoring the bank is not part of a save, so the clock stops for it. Without the restore
        // the bank would gain a record with each pass.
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
    // Five names begin with P1234: P12340, P12342, P12344, P12346 and P12348. DoNotOptimize keeps
    // the compiler from dropping a search whose result nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(bank_prefix_position(bank, count, "P1234"));
    file_close(bank);
}
BENCHMARK(BM_LetterSearch)->Unit(benchmark::kMicrosecond);

// Pages the record list forward: each PgDn reads and draws 27 records.
void BM_RecordListPage(benchmark::State& state) {
    directory().write_bank();
    // At 27 records a page, 50 pages pass 1,350 of the 10,000 records, so the paging stays well
    // inside the bank.
    constexpr int kPages = 50;
    std::string text;
    for (int k = 0; k < kPages; ++k) text += "PgDn\n";
    text += "Esc\nwait\n";
    std::vector<ScriptItem> items;
    std::string error;
    parse_script(text, items, error);
    for (auto _ : state) {
        state.PauseTiming();
        // A run plays the script through, so each pass starts the backend again with a full copy
        // of it, outside the timing.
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
    // Counts pages, so the reported rate is pages per second while the time shown is for a whole
    // run of 50.
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_RecordListPage)->Unit(benchmark::kMillisecond);

constexpr int kImported = 100000;

// 100,000 persons as the forms make them (whole seconds), with 2,000 cities:
// the bank hundred.dat and its AAF file hundred.aaf.
void write_hundred_thousand() {
    // Both large benchmarks call this; the flag lets the second one reuse the files of the first.
    static bool done = false;
    if (done) return;
    directory();
    std::vector<PersonRecord> people;
    for (int k = 0; k < kImported; ++k) {
        PersonRecord p = BlankRecord;
        char text[32];
        // 7919 shares no factor with 100,000, so each number from 0 to 99,999 comes up once, in
        // scrambled order: k = 1 gives 007919 and k = 13 gives 002947. The names are therefore
        // distinct and the merge has real sorting to do.
        std::snprintf(text, sizeof text, "Person %06d", (k * 7919) % kImported);
        set_text_field(p.Name, text);
        std::snprintf(text, sizeof text, "City %d", k % 2000);
        set_text_field(p.City, text);
        // The parity of k also fixes that of k % 2000, so a city keeps one state. The comma in the
        // first text gives the CSV export a field that holds its own separator.
        set_text_field(p.State, k % 2 ? "Somewhere, Europe" : "Elsewhere");
        // The division by 1000 is an integer one, which leaves a whole number of arc seconds
        // before the step to degrees: k = 0 gives -90 * 61 = -5490 seconds, or -1.525 degrees.
        p.Latitude = static_cast<float>((k % 180000 - 90000) / 1000 * 61 / 3600.0);
        p.Longitude = static_cast<float>((k % 360000 - 180000) / 1000 * 3599 / 3600.0);
        // Whole hours from -14 to 13 plus 0 to 59 seconds: k = 29 gives -13 hours and 29 seconds,
        // about -12.992.
        p.TimeZone = static_cast<float>((k % 28 - 14) * 3600 + k % 60) / 3600.0f;
        p.Month = static_cast<std::int16_t>(k % 12 + 1);
        // Days stop at 28, so the date exists in every month.
        p.Day = static_cast<std::int16_t>(k % 28 + 1);
        p.Year = static_cast<std::int16_t>(1000 + k % 1100);
        p.Hour = static_cast<float>(k % 86400 / 3600.0);
        people.push_back(p);
    }
    std::vector<bool> skipped;
    std::filesystem::remove("hundred.dat");
    if (merge_into_bank("hundred.dat", people, false, skipped) != 0) return;
    std::vector<PersonRecord> sorted;
    // The AAF text is made from the bank as stored, so it follows the bank's order and not the
    // scrambled one of people.
    read_whole_bank("hundred.dat", sorted);
    std::FILE* f = std::fopen("hundred.aaf", "wb");
    if (!f) return;
    const std::string text = bank_text(sorted, BankFormat::kAaf);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    // Set only after both files are written; an early return above leaves it false, and the next
    // caller tries again.
    done = true;
}

// Runs kelvoran bank with args; the start of its stderr is kept in `said`.
int run_bank_command(std::vector<std::string> args, std::string& said) {
    args.insert(args.begin(), {"kelvoran", "bank"});
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change from here until the
    // command returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    const int status = run_command_line(static_cast<int>(args.size()), argv.data(), out, err);
    said = err.str().substr(0, 200);
    return status;
}

// The whole import: reading, converting, one sort and one write.
void BM_ImportHundredThousandAaf(benchmark::State& state) {
    write_hundred_thousand();
    std::string said;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this the second pass would merge into a bank that already holds all the persons.
        std::filesystem::remove("into.dat");
        state.ResumeTiming();
        if (run_bank_command({"import", "hundred.aaf", "--into", "into.dat"}, said) != 0)
            state.SkipWithError(("import failed: " + said).c_str());
    }
    state.SetItemsProcessed(state.iterations() * kImported);
}
BENCHMARK(BM_ImportHundredThousandAaf)->Unit(benchmark::kMillisecond);

// The whole export into a file, in each format (0 AAF, 1 CSV, 2 JSON).
void BM_ExportHundredThousand(benchmark::State& state) {
    write_hundred_thousand();
    // The index is the benchmark's argument, so the order here must agree with DenseRange(0, 2)
    // below.
    const char* const formats[] = {"aaf", "csv", "json"};
    const std::string format = formats[state.range(0)];
    state.SetLabel(format);
    std::string said;
    for (auto _ : state) {
        if (run_bank_command({"export", "hundred.dat", "--format", format, "--out", "out." + format},
                             said) != 0)
            state.SkipWithError(("export failed: " + said).c_str());
    }
    state.SetItemsProcessed(state.iterations() * kImported);
}
BENCHMARK(BM_ExportHundredThousand)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
