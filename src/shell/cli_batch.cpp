// kelvoran batch: a chart for every birth record of a file, computed on
// every core and written in the records' order.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/chart.h"
#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/precise.h"
#include "persons/bank_formats.h"
#include "persons/record.h"
#include "platform/files.h"
#include "shell/chart_json.h"
#include "shell/cli_args.h"
#include "shell/import_places.h"

namespace {

enum class InputFormat { kCsv, kJsonLines, kAaf };
enum class OutputFormat { kJsonLines, kCsv };

// Records read together and handed to one worker; a few blocks per worker
// are in flight at most, so memory does not grow with the input.
constexpr int kBlockRecords = 64;
constexpr int kBlocksPerWorker = 2;

// Lines of the input as read, parsed by the worker that charts them.
struct RawBlock {
    std::string text;
    int first_line = 0;  // of text in the input
};

std::vector<ImportedPerson> parse_block(const RawBlock& raw, InputFormat format,
                                        const std::string& header) {
    std::string problem;
    int problem_line = 0;
    if (format != InputFormat::kJsonLines) {
        std::vector<ImportedPerson> people = read_bank_text(
            header + raw.text, format == InputFormat::kAaf ? BankFormat::kAaf : BankFormat::kCsv,
            problem, problem_line);
        const int shift = raw.first_line - 1 - (header.empty() ? 0 : 1);
        for (ImportedPerson& p : people) p.line += shift;
        return people;
    }
    // One person object per line; a line that is not one is refused alone.
    std::vector<ImportedPerson> people;
    int line = raw.first_line;
    for (std::size_t start = 0; start < raw.text.size(); ++line) {
        const std::size_t end = raw.text.find('\n', start);
        const std::string text = raw.text.substr(start, end - start);
        start = end + 1;
        if (text.find_first_not_of(" \t") == std::string::npos) continue;
        std::vector<ImportedPerson> one =
            read_bank_text(text, BankFormat::kJson, problem, problem_line);
        ImportedPerson p = one.empty() ? ImportedPerson{} : std::move(one.front());
        if (one.empty()) p.refused = problem.empty() ? "no person on the line" : problem;
        p.line = line;
        people.push_back(std::move(p));
    }
    return people;
}

struct BatchRecord {
    ImportedPerson person;
    std::string reason;  // why it cannot be charted, or ""
    CityZoneNote note;
};

struct Block {
    long number = 0;
    RawBlock raw;
    std::string output;    // the charts, one line each
    std::string messages;  // the lines for stderr
    long count = 0;        // records in the block
    long refused = 0;
};

struct BatchSettings {
    InputFormat input = InputFormat::kCsv;
    const std::string* header = nullptr;  // the CSV header for every block
    OutputFormat output = OutputFormat::kJsonLines;
    ChartOptions chart;
    const OptionValues* derived = nullptr;  // the derived-chart options, when one is named
    std::string source;                     // the input's name in messages
    unsigned threads = 1;                   // workers
};

// The pipeline's shared state: blocks to chart, blocks charted waiting for
// their turn to be written.
struct Pipeline {
    std::mutex lock;
    std::condition_variable to_chart;  // workers wait for a block
    std::condition_variable charted;   // the writer waits for the next one
    std::condition_variable room;      // the reader waits for room in flight
    std::deque<std::unique_ptr<Block>> waiting;
    std::map<long, std::unique_ptr<Block>> done;
    // Blocks written, kept for the reader with the room their text took:
    // a block's text allocated anew each time costs page faults.
    std::vector<std::unique_ptr<Block>> spare;
    long in_flight = 0;
    bool input_done = false;
    // The city bank's answers, found once for all workers.
    std::mutex places_lock;
    BankPlaces known_places;
};

// Derived charts are computed by the routines the screens use, through the
// program's slots: one at a time.
std::mutex derived_lock;

ShownChart derived_chart(const OptionValues& o, const BatchRecord& r) {
    const std::lock_guard<std::mutex> guard(derived_lock);
    city_zone_note = r.note;
    compute_chart_of_record(o, r.person.record);
    const bool converged = houses_converged;
    ChartKindExchange exchange;
    ShownChart shown{ActiveRecord, ActivePositions, SiderealTimeHours, Obliquity, converged,
                     chart_kind,   house_system,    chart_zodiac,      nullptr};
    return shown;
}

void chart_block(Block& block, const BatchSettings& settings, Pipeline& pipeline) {
    std::vector<ImportedPerson> people = parse_block(block.raw, settings.input, *settings.header);
    block.raw = RawBlock{};
    block.count = static_cast<long>(people.size());
    // About the length of a chart's line, so the text grows once or twice.
    block.output.reserve(people.size() * 1900);
    for (ImportedPerson& person : people) {
        BatchRecord r;
        r.person = std::move(person);
        r.reason = r.person.refused;
        if (r.reason.empty() && !(r.person.has_place && r.person.has_zone)) {
            const std::lock_guard<std::mutex> guard(pipeline.places_lock);
            if (!complete_person(r.person, pipeline.known_places, r.reason, &r.note) &&
                r.reason.empty())
                r.reason = "it cannot be charted";
        }
        const int line = r.person.line;
        for (const std::string& w : r.person.warnings)
            block.messages +=
                settings.source + ":" + std::to_string(line) + ": warning: " + w + "\n";
        std::string reason = r.reason;
        ShownChart shown;
        if (reason.empty()) {
            if (settings.derived) {
                try {
                    shown = derived_chart(*settings.derived, r);
                } catch (const UsageError& e) {
                    reason = e.message;
                }
            } else {
                const ChartValue value = compute_chart(r.person.record, settings.chart);
                shown =
                    ShownChart{r.person.record,       value.positions,        value.sidereal_hours,
                               value.obliquity,       value.houses_converged, ChartKind::kRadix,
                               settings.chart.houses, settings.chart.zodiac,  nullptr};
            }
        }
        if (!reason.empty()) {
            block.messages += settings.source + ":" + std::to_string(line) + ": " + reason + "\n";
            append_chart_error(block.output, settings.output == OutputFormat::kCsv, line, reason);
            ++block.refused;
            continue;
        }
        shown.city = &r.note;
        if (settings.output == OutputFormat::kCsv)
            append_chart_csv(block.output, shown);
        else
            append_chart_json(block.output, shown, true);
    }
}

void work(Pipeline& pipeline, const BatchSettings& settings) {
    for (;;) {
        std::unique_ptr<Block> block;
        {
            std::unique_lock<std::mutex> hold(pipeline.lock);
            pipeline.to_chart.wait(hold,
                                   [&] { return !pipeline.waiting.empty() || pipeline.input_done; });
            if (pipeline.waiting.empty()) break;
            block = std::move(pipeline.waiting.front());
            pipeline.waiting.pop_front();
        }
        chart_block(*block, settings, pipeline);
        {
            const std::lock_guard<std::mutex> hold(pipeline.lock);
            const long number = block->number;
            pipeline.done.emplace(number, std::move(block));
        }
        pipeline.charted.notify_one();
    }
    precise_release_thread();
}

// Reads the input a block at a time in the bank's import formats.
class RecordReader {
public:
    RecordReader(File& file, InputFormat format) : file_(file), format_(format) {}

    // The next block's lines; false at the end of the input.
    bool next(RawBlock& block) {
        block.text.clear();
        block.first_line = 0;
        int count = 0;
        bool quoted = false;
        if (format_ == InputFormat::kCsv && !header_read_) {
            header_read_ = true;
            if (!read_line()) return false;
            // A first row without a "date" column is data in the exporter's order.
            std::string problem;
            int problem_line = 0;
            if (read_bank_text(line_ + "\n", BankFormat::kCsv, problem, problem_line).empty())
                header_ = line_ + "\n";
            else
                pending_ = true;
        }
        for (;;) {
            if (!pending_ && !read_line()) break;
            pending_ = false;
            const bool starts_record = format_ == InputFormat::kAaf ? line_.rfind("#A93", 0) == 0
                                       : format_ == InputFormat::kCsv
                                           ? !quoted
                                           : line_.find_first_not_of(" \t") != std::string::npos;
            if (starts_record && count >= kBlockRecords) {
                pending_ = true;
                break;
            }
            if (block.first_line == 0) block.first_line = line_number_;
            if (starts_record) ++count;
            if (format_ == InputFormat::kCsv)
                for (char c : line_) quoted = c == '"' ? !quoted : quoted;
            block.text += line_;
            block.text += '\n';
        }
        return !block.text.empty();
    }

    // The CSV header given to every block, or "".
    const std::string& header() const { return header_; }

    long bytes_read() const { return bytes_.load(std::memory_order_relaxed); }

private:
    bool read_line() {
        if (!file_read_line(file_, buffer_, line_)) return false;
        ++line_number_;
        bytes_.fetch_add(static_cast<long>(line_.size()) + 1, std::memory_order_relaxed);
        return true;
    }

    File& file_;
    InputFormat format_;
    LineBuffer buffer_;
    std::string line_;
    std::string header_;
    int line_number_ = 0;
    std::atomic<long> bytes_{0};  // read by the progress line
    bool header_read_ = false;
    bool pending_ = false;  // line_ is read and not yet taken
};

// The format --format names; false when none is given.
bool named_format(const OptionValues& o, InputFormat& format) {
    const auto it = o.find("--format");
    if (it == o.end()) return false;
    if (it->second == "csv")
        format = InputFormat::kCsv;
    else if (it->second == "jsonl")
        format = InputFormat::kJsonLines;
    else if (it->second == "aaf")
        format = InputFormat::kAaf;
    else
        throw UsageError{"--format: '" + it->second + "' is not a format (csv, jsonl or aaf)"};
    return true;
}

InputFormat input_format(const OptionValues& o, const std::string& name, File& file) {
    InputFormat format = InputFormat::kCsv;
    if (named_format(o, format)) return format;
    auto ends_with = [&](const char* end) {
        const std::string e = end;
        return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    if (ends_with(".csv")) return InputFormat::kCsv;
    if (ends_with(".jsonl") || ends_with(".json")) return InputFormat::kJsonLines;
    if (ends_with(".aaf")) return InputFormat::kAaf;
    // Else by the first byte, put back for the reader.
    const int c = std::getc(file.fp);
    if (c != EOF) std::ungetc(c, file.fp);
    if (c == '{') return InputFormat::kJsonLines;
    if (c == '#') return InputFormat::kAaf;
    return InputFormat::kCsv;
}

std::string progress_text(long records, double seconds, long bytes, long total_bytes) {
    const double rate = seconds > 0 ? records / seconds : 0;
    char text[160];
    if (total_bytes > 0 && bytes > 0 && bytes < total_bytes) {
        const double left = seconds * static_cast<double>(total_bytes - bytes) / bytes;
        std::snprintf(text, sizeof text, "\r%ld records, %.0f records/s, about %.0f s left   ",
                      records, rate, left);
    } else {
        std::snprintf(text, sizeof text, "\r%ld records, %.0f records/s   ", records, rate);
    }
    return text;
}

}  // namespace

namespace {

// The options of a run, checked before any record is read.
BatchSettings batch_settings(const OptionValues& o) {
    BatchSettings settings;
    settings.chart = current_chart_options();
    if (const auto it = o.find("--output"); it != o.end()) {
        if (it->second == "csv")
            settings.output = OutputFormat::kCsv;
        else if (it->second != "jsonl")
            throw UsageError{"--output: '" + it->second + "' is not a format (jsonl or csv)"};
    }
    InputFormat checked_format;
    named_format(o, checked_format);
    settings.threads = std::max(1u, std::thread::hardware_concurrency());
    if (const auto it = o.find("--threads"); it != o.end()) {
        if (!all_digits(it->second) || it->second.empty() || it->second.size() > 4 ||
            std::stoi(it->second) < 1)
            throw UsageError{"--threads: '" + it->second +
                             "' is not a number of threads (1 or more)"};
        settings.threads = static_cast<unsigned>(std::stoi(it->second));
    }
    bool derived = false;
    for (const std::string& option : kDerivedChartOptions) derived = derived || o.count(option);
    for (const std::string& option : kDerivedChartTwoValueOptions)
        derived = derived || o.count(option);
    if (derived) {
        // The options are checked once, on a chart of their own, before any record.
        PersonRecord probe = BlankRecord;
        probe.Month = 1;
        probe.Day = 1;
        probe.Year = 2000;
        probe.Hour = 12;
        city_zone_note = CityZoneNote{};
        compute_chart_of_record(o, probe);
        settings.derived = &o;
    }
    return settings;
}

// Standard output or the --out file; the first failed write is kept.
struct BatchOutput {
    std::ostream* out = nullptr;
    bool to_file = false;
    File file;
    int code = 0;
    void emit(const std::string& text) {
        if (!to_file)
            *out << text;
        else if (code == 0)
            code = file_write_text(file, text);
    }
};

// What the writer counted.
struct WriterTally {
    long records = 0;
    long refused = 0;
};

// The writer: each block in its turn, with its messages, and the progress
// line when `progress`.
void write_blocks(Pipeline& pipeline, BatchOutput& output, std::ostream& err, bool progress,
                  const RecordReader& reader, long total_bytes, WriterTally& tally) {
    const auto started = std::chrono::steady_clock::now();
    auto shown_at = started;
    for (long next = 0;; ++next) {
        std::unique_ptr<Block> block;
        {
            std::unique_lock<std::mutex> hold(pipeline.lock);
            pipeline.charted.wait(hold, [&] {
                return pipeline.done.count(next) || (pipeline.input_done && pipeline.in_flight == 0);
            });
            const auto it = pipeline.done.find(next);
            if (it == pipeline.done.end()) break;
            block = std::move(it->second);
            pipeline.done.erase(it);
        }
        output.emit(block->output);
        tally.records += block->count;
        tally.refused += block->refused;
        err << block->messages;
        if (progress) {
            const auto now = std::chrono::steady_clock::now();
            if (now - shown_at > std::chrono::milliseconds(250)) {
                shown_at = now;
                const std::chrono::duration<double> seconds = now - started;
                err << progress_text(tally.records, seconds.count(), reader.bytes_read(), total_bytes)
                    << std::flush;
            }
        }
        block->output.clear();
        block->messages.clear();
        {
            const std::lock_guard<std::mutex> hold(pipeline.lock);
            --pipeline.in_flight;
            pipeline.spare.push_back(std::move(block));
        }
        pipeline.room.notify_one();
    }
}

// The reader: the input in blocks, as many in flight as the workers can take.
void read_blocks(Pipeline& pipeline, RecordReader& reader, unsigned threads) {
    // Four at least: with one worker, two would leave it waiting whenever the
    // writer or the reader is slow to wake.
    const long most_in_flight = std::max(4L, static_cast<long>(threads) * kBlocksPerWorker);
    for (long number = 0;; ++number) {
        RawBlock raw;
        if (!reader.next(raw)) break;
        std::unique_lock<std::mutex> hold(pipeline.lock);
        pipeline.room.wait(hold, [&] { return pipeline.in_flight < most_in_flight; });
        std::unique_ptr<Block> block;
        if (pipeline.spare.empty()) {
            block = std::make_unique<Block>();
        } else {
            block = std::move(pipeline.spare.back());
            pipeline.spare.pop_back();
        }
        block->number = number;
        block->raw = std::move(raw);
        block->count = 0;
        block->refused = 0;
        ++pipeline.in_flight;
        pipeline.waiting.push_back(std::move(block));
        hold.unlock();
        pipeline.to_chart.notify_one();
    }
    {
        const std::lock_guard<std::mutex> hold(pipeline.lock);
        pipeline.input_done = true;
    }
    pipeline.to_chart.notify_all();
    pipeline.charted.notify_one();
}

}  // namespace

int run_batch(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> with_value = {"--in", "--out", "--format", "--output", "--threads"};
    with_value.insert(with_value.end(), kDerivedChartOptions.begin(), kDerivedChartOptions.end());
    const OptionValues o = parse_options(argc, argv, with_value, {}, kDerivedChartTwoValueOptions);
    BatchSettings settings = batch_settings(o);

    const auto in = o.find("--in");
    const std::string in_name = in == o.end() ? "-" : in->second;
    settings.source = in_name == "-" ? "<stdin>" : in_name;
    File input;
    if (in_name == "-") {
        input.fp = stdin;
        input.mode = FileMode::Input;
    } else if (const int code = file_open(input, in_name, FileMode::Input)) {
        err << "kelvoran batch: cannot read " << in_name << ": " << file_error_reason(code) << "\n";
        return 1;
    }
    const long total_bytes = in_name == "-" ? 0 : file_length(input);
    const InputFormat format = input_format(o, in_name, input);

    const auto to = o.find("--out");
    BatchOutput output;
    output.out = &out;
    output.to_file = to != o.end() && to->second != "-";
    if (output.to_file) {
        if (const int code = file_open(output.file, to->second, FileMode::Output)) {
            err << "kelvoran batch: cannot write " << to->second << ": " << file_error_reason(code)
                << "\n";
            if (in_name != "-") file_close(input);
            return 1;
        }
    }
    if (settings.output == OutputFormat::kCsv) output.emit(chart_csv_header());

    RecordReader reader(input, format);
    settings.input = format;
    settings.header = &reader.header();
    Pipeline pipeline;
    std::vector<std::thread> workers;
    for (unsigned k = 0; k < settings.threads; ++k)
        workers.emplace_back(work, std::ref(pipeline), std::cref(settings));
    const bool progress = standard_error_is_terminal();
    WriterTally tally;
    std::thread writer(write_blocks, std::ref(pipeline), std::ref(output), std::ref(err), progress,
                       std::cref(reader), total_bytes, std::ref(tally));
    read_blocks(pipeline, reader, settings.threads);
    for (std::thread& t : workers) t.join();
    writer.join();
    if (progress && tally.records > 0) err << "\n";
    if (in_name != "-") file_close(input);

    if (output.to_file) {
        const int close_code = file_close(output.file);
        if (output.code == 0) output.code = close_code;
        if (output.code != 0) {
            err << "kelvoran batch: cannot write " << to->second << ": "
                << file_error_reason(output.code) << "\n";
            return 1;
        }
    } else if (!written(out, err, "batch")) {
        return 1;
    }
    return tally.refused > 0 ? 1 : 0;
}
