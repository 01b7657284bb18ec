// kelvoran bank: a data bank listed, exported as AAF, CSV or JSON, and
// persons imported into it from such files.
#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "persons/bank_formats.h"
#include "persons/city_zones.h"
#include "persons/data_bank.h"
#include "persons/frames.h"
#include "persons/record.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/timezones.h"
#include "screen/format.h"
#include "shell/cli_args.h"
#include "shell/import_places.h"

namespace {

// The options after "bank ACTION NAME", for parse_options.
struct ActionArguments {
    // Taken from argv[3] and kept out of args, so parse_options sees nothing but options after the
    // first two words.
    std::string name;  // the bank or file named after the action
    std::vector<std::string> args;
    // Points into the strings of args, so the struct may be moved, which leaves those strings
    // where they are, but a copy would still point into the original.
    std::vector<char*> argv;
};

// Rebuilds the command line without the action and the name: "kelvoran bank export my --format
// csv" gives name "my" and args "kelvoran", "bank", "--format", "csv". The caller must have
// checked that argv[2] exists, since the error message reads it.
ActionArguments action_arguments(int argc, char** argv, const char* what) {
    ActionArguments a;
    // The count is tested first because argv[3] is read right after it. A word starting with "--"
    // counts as a missing name, so an option is not taken for one.
    if (argc < 4 || std::string(argv[3]).rfind("--", 0) == 0 || argv[3][0] == '\0')
        throw UsageError{std::string(argv[2]) + ": missing " + what};
    a.name = argv[3];
    a.args = {argv[0], argv[1]};
    for (int k = 4; k < argc; ++k) a.args.push_back(argv[k]);
    // The pointers are taken once args is complete; a later push_back could move the strings and
    // leave them dangling.
    for (std::string& s : a.args) a.argv.push_back(s.data());
    // Ends the array as main's argv ends; callers pass args.size() as the count, which leaves this
    // null out.
    a.argv.push_back(nullptr);
    return a;
}

BankFormat format_option(const std::string& text) {
    BankFormat format = BankFormat::kAaf;
    if (!bank_format_named(text, format))
        throw UsageError{"--format: '" + text + "' is not a format (aaf, csv or json)"};
    return format;
}

// Returns true only when the whole file was read; on false, code holds the number for
// file_error_reason.
bool read_file(const std::string& name, std::string& bytes, int& code) {
    File file;
    code = file_open(file, name, FileMode::ReadOnly);
    if (code != 0) return false;
    const long length = file_length(file);
    // A negative length becomes 0 before the cast, which would otherwise turn it into an enormous
    // size.
    bytes.assign(static_cast<std::size_t>(std::max(length, 0L)), '\0');
    const bool whole = file_read_at(file, 0, bytes.data(), bytes.size()) == bytes.size();
    file_close(file);
    // The open succeeded, so code is still 0 here; a short read needs a nonzero one for the caller
    // to report.
    if (!whole) code = 57;
    return whole;
}

// D.MM with a minus sign for negative values, as kelvoran chart writes it.
std::string dmm_shown(float value) {
    // The sign is written apart from the magnitude, so a value between -1 and 0, whose whole part
    // is 0, still shows its minus.
    return (value < 0 ? "-" : "") + trim_blanks(format_deg_min(std::fabs(value), "."));
}

int list_bank(int argc, char** argv, std::ostream& out, std::ostream& err) {
    ActionArguments a = action_arguments(argc, argv, "BANK");
    const OptionValues o =
        parse_options(static_cast<int>(a.args.size()), a.argv.data(), {}, {"--json"});
    std::vector<PersonRecord> records;
    // The bank is read in full before any output, so a failed read leaves out empty.
    if (int code = read_whole_bank(a.name, records)) {
        err << "kelvoran bank: cannot read " << a.name << ": " << file_error_reason(code) << "\n";
        return 1;
    }
    if (o.count("--json")) {
        out << bank_text(records, BankFormat::kJson);
        return written(out, err, "bank") ? 0 : 1;
    }
    // These widths must match those of the rows below: 31 + 12 + 7 + 7 + 10 + 10 = 77, so the city
    // starts in column 78.
    out << padded("Name", 31) << padded("Date", 12) << padded("Time", 7) << padded("Zone", 7)
        << padded("Latitude", 10) << padded("Longitude", 10) << "City, State\n";
    for (const PersonRecord& r : records) {
        out << padded(cp437_to_utf8(field_text(r.Name)), 31)
            << padded(date_iso(r.Month, r.Day, r.Year), 12) << padded(dmm_shown(r.Hour), 7)
            << padded(dmm_shown(r.TimeZone), 7)
            << padded(trim_blanks(cp437_to_utf8(format_angle_letter(r.Latitude, "N", "S"))), 10)
            << padded(trim_blanks(cp437_to_utf8(format_angle_letter(r.Longitude, "W", "E"))), 10)
            << cp437_to_utf8(field_text(r.City));
        if (!field_text(r.State).empty()) out << ", " << cp437_to_utf8(field_text(r.State));
        out << "\n";
    }
    return written(out, err, "bank") ? 0 : 1;
}

int export_bank(int argc, char** argv, std::ostream& out, std::ostream& err) {
    ActionArguments a = action_arguments(argc, argv, "BANK");
    const OptionValues o =
        parse_options(static_cast<int>(a.args.size()), a.argv.data(), {"--format", "--out"}, {});
    // Checked before the bank is read, so a missing or unknown format ends the command early.
    const BankFormat format = format_option(required(o, "--format"));
    std::vector<PersonRecord> records;
    if (int code = read_whole_bank(a.name, records)) {
        err << "kelvoran bank: cannot read " << a.name << ": " << file_error_reason(code) << "\n";
        return 1;
    }
    const std::string text = bank_text(records, format);
    const auto to = o.find("--out");
    if (to == o.end()) {
        out << text;
        return written(out, err, "bank") ? 0 : 1;
    }
    FileLock lock;
    File temp;
    // Each step runs only while code is 0, so the first failure is the one reported, and the lock
    // is taken before the replacement is opened.
    int code = file_lock(lock, to->second);
    if (code == 0) code = file_replace_open(temp, to->second);
    if (code == 0) {
        code = file_write_text(temp, text);
        // The replacement is committed only after a complete write; otherwise it is abandoned and
        // code keeps the write's error.
        if (code == 0)
            code = file_replace_commit(temp, to->second);
        else
            file_replace_abandon(temp);
    }
    if (code != 0) {
        err << "kelvoran bank: cannot write " << to->second << ": " << file_error_reason(code)
            << "\n";
        return 1;
    }
    return 0;
}

int import_into_bank(int argc, char** argv, std::ostream& out, std::ostream& err) {
    ActionArguments a = action_arguments(argc, argv, "FILE");
    const OptionValues o = parse_options(static_cast<int>(a.args.size()), a.argv.data(),
                                         {"--into", "--format"}, {"--dry-run"});
    const std::string& bank = required(o, "--into");
    const bool dry_run = o.count("--dry-run") != 0;
    std::string bytes;
    int code = 0;
    if (!read_file(a.name, bytes, code)) {
        err << "kelvoran bank: cannot read " << a.name << ": " << file_error_reason(code) << "\n";
        return 1;
    }
    const auto given = o.find("--format");
    // A given --format wins over the guess from the name and content.
    const BankFormat format =
        given != o.end() ? format_option(given->second) : guess_bank_format(a.name, bytes);

    std::string problem;
    int problem_line = 0;
    std::vector<ImportedPerson> people = read_bank_text(bytes, format, problem, problem_line);
    // A problem with the text as a whole counts as one refusal, but the persons read despite it
    // still go on to the import.
    long refused = problem.empty() ? 0 : 1;
    if (!problem.empty()) err << a.name << ":" << problem_line << ": " << problem << "\n";

    // Shared by all the calls of complete_person below, so a place found for one person can serve
    // the next.
    std::map<std::string, BankPlace> known;
    std::vector<PersonRecord> added;
    added.reserve(people.size());
    for (ImportedPerson& p : people) {
        std::string reason = p.refused;
        // A person the reader refused is not completed. The last test runs after complete_person,
        // so the general text is used only when that call failed without giving a reason.
        if (reason.empty() && !complete_person(p, known, reason) && reason.empty())
            reason = "it cannot be imported";
        for (const std::string& w : p.warnings)
            err << a.name << ":" << p.line << ": warning: " << w << "\n";
        if (!reason.empty()) {
            err << a.name << ":" << p.line << ": " << reason << "\n";
            ++refused;
            continue;
        }
        added.push_back(p.record);
    }

    std::vector<bool> skipped;
    // A dry run goes through the same call, so its counts are made the same way as a real
    // import's.
    if (int write_code = merge_into_bank(bank, added, dry_run, skipped)) {
        err << "kelvoran bank: cannot write " << bank << ": " << file_error_reason(write_code)
            << "\n";
        return 1;
    }
    long duplicates = 0;
    for (bool s : skipped) duplicates += s ? 1 : 0;
    // With 10 persons read, 2 of them refused and 3 of the other 8 flagged as skipped, this gives
    // 5 imported.
    const long imported = static_cast<long>(added.size()) - duplicates;
    out << a.name << ": " << imported << " imported, " << duplicates << " skipped as duplicate, "
        << refused << " refused\n";
    if (dry_run) out << "dry run: " << bank << " is not changed\n";
    if (!written(out, err, "bank")) return 1;
    // One refusal makes the status 1 even when the other persons were imported; duplicates do not
    // affect it.
    return refused > 0 ? 1 : 0;
}

}  // namespace

int run_bank(int argc, char** argv, std::ostream& out, std::ostream& err) {
    // A missing action becomes "", which matches no branch below, so the helpers run only when
    // argv[2] exists.
    const std::string action = argc > 2 ? argv[2] : "";
    if (action == "list") return list_bank(argc, argv, out, err);
    if (action == "export") return export_bank(argc, argv, out, err);
    if (action == "import") return import_into_bank(argc, argv, out, err);
    if (action.empty()) throw UsageError{"missing the action: list, export or import"};
    throw UsageError{"'" + action + "' is not an action (list, export or import)"};
}
