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

namespace {

// The options after "bank ACTION NAME", for parse_options.
struct ActionArguments {
    std::string name;  // the bank or file named after the action
    std::vector<std::string> args;
    std::vector<char*> argv;
};

ActionArguments action_arguments(int argc, char** argv, const char* what) {
    ActionArguments a;
    if (argc < 4 || std::string(argv[3]).rfind("--", 0) == 0 || argv[3][0] == '\0')
        throw UsageError{std::string(argv[2]) + ": missing " + what};
    a.name = argv[3];
    a.args = {argv[0], argv[1]};
    for (int k = 4; k < argc; ++k) a.args.push_back(argv[k]);
    for (std::string& s : a.args) a.argv.push_back(s.data());
    a.argv.push_back(nullptr);
    return a;
}

BankFormat format_option(const std::string& text) {
    BankFormat format = BankFormat::kAaf;
    if (!bank_format_named(text, format))
        throw UsageError{"--format: '" + text + "' is not a format (aaf, csv or json)"};
    return format;
}

bool read_file(const std::string& name, std::string& bytes, int& code) {
    File file;
    code = file_open(file, name, FileMode::ReadOnly);
    if (code != 0) return false;
    const long length = file_length(file);
    bytes.assign(static_cast<std::size_t>(std::max(length, 0L)), '\0');
    const bool whole = file_read_at(file, 0, bytes.data(), bytes.size()) == bytes.size();
    file_close(file);
    if (!whole) code = 57;
    return whole;
}

// D.MM with a minus sign for negative values, as kelvoran chart writes it.
std::string dmm_shown(float value) {
    return (value < 0 ? "-" : "") + trimmed(format_deg_min(std::fabs(value), "."));
}

int list_bank(int argc, char** argv, std::ostream& out, std::ostream& err) {
    ActionArguments a = action_arguments(argc, argv, "BANK");
    const OptionValues o =
        parse_options(static_cast<int>(a.args.size()), a.argv.data(), {}, {"--json"});
    std::vector<PersonRecord> records;
    if (int code = read_whole_bank(a.name, records)) {
        err << "kelvoran bank: cannot read " << a.name << ": " << file_error_reason(code) << "\n";
        return 1;
    }
    if (o.count("--json")) {
        out << bank_text(records, BankFormat::kJson);
        return written(out, err, "bank") ? 0 : 1;
    }
    out << padded("Name", 31) << padded("Date", 12) << padded("Time", 7) << padded("Zone", 7)
        << padded("Latitude", 10) << padded("Longitude", 10) << "City, State\n";
    for (const PersonRecord& r : records) {
        out << padded(cp437_to_utf8(field_text(r.Name)), 31)
            << padded(date_iso(r.Month, r.Day, r.Year), 12) << padded(dmm_shown(r.Hour), 7)
            << padded(dmm_shown(r.TimeZone), 7)
            << padded(trimmed(cp437_to_utf8(format_angle_letter(r.Latitude, "N", "S"))), 10)
            << padded(trimmed(cp437_to_utf8(format_angle_letter(r.Longitude, "W", "E"))), 10)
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
    int code = file_lock(lock, to->second);
    if (code == 0) code = file_replace_open(temp, to->second);
    if (code == 0) {
        code = file_write_text(temp, text);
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

// A city of the city bank as the import looks it up: the answer for each
// city and state once, however many records name it.
struct BankPlace {
    bool found = false;
    PersonRecord place = BlankRecord;  // City, State, Latitude, Longitude, bank TimeZone
    std::string problem;               // why none was found
    std::string warning;               // the state was not the bank's
    std::string tz_name;               // "" when the city has no zone name
};

const BankPlace& bank_place(std::map<std::string, BankPlace>& known, const std::string& city,
                            const std::string& state) {
    const std::string key = city + '\n' + state;
    if (const auto it = known.find(key); it != known.end()) return it->second;
    BankPlace answer;
    const std::string city_utf8 = cp437_to_utf8(city);
    const std::string wanted = state.empty() ? city_utf8 : city_utf8 + "," + cp437_to_utf8(state);
    // The location is put in front when the answer is reported.
    auto without_where = [](const std::string& message) {
        return message.rfind(": ", 0) == 0 ? message.substr(2) : message;
    };
    if (city.empty()) {
        answer.problem = "no place: no coordinates and no city";
    } else {
        // The city and state as given; then a country given as a code ("GB",
        // "D", "CA (US)") by its name; then the city alone, which may still be
        // only one.
        std::vector<std::string> tries = {wanted};
        if (const std::string named = aaf_country_name(state); !named.empty())
            tries.push_back(city_utf8 + "," + named);
        if (!state.empty()) tries.push_back(city_utf8);
        for (std::size_t k = 0; k < tries.size() && !answer.found; ++k) {
            try {
                take_city_of_bank("", tries[k], answer.place);
                answer.found = true;
                if (k + 1 == tries.size() && k > 0)
                    answer.warning = "'" + cp437_to_utf8(state) +
                                     "' names no state of the city bank's " + city_utf8 +
                                     "; took " + cp437_to_utf8(field_text(answer.place.City)) +
                                     ", " + cp437_to_utf8(field_text(answer.place.State));
            } catch (const UsageError& e) {
                if (k == 0) answer.problem = without_where(e.message);
            }
        }
    }
    if (answer.found)
        answer.tz_name =
            city_zone_name(field_text(answer.place.City), field_text(answer.place.State));
    return known.emplace(key, answer).first->second;
}

// Fills the place and the zone the file does not give, as --city finds them;
// false with the reason when it cannot.
bool complete_person(ImportedPerson& p, std::map<std::string, BankPlace>& known,
                     std::string& reason) {
    if (p.has_place && p.has_zone) return true;
    PersonRecord& r = p.record;
    const BankPlace& city = bank_place(known, field_text(r.City), field_text(r.State));
    if (!city.found) {
        reason = p.has_place ? "no zone, and " + city.problem : city.problem;
        return false;
    }
    if (!city.warning.empty()) p.warnings.push_back(city.warning);
    if (!p.has_place) {
        std::copy(std::begin(city.place.City), std::end(city.place.City), r.City);
        std::copy(std::begin(city.place.State), std::end(city.place.State), r.State);
        r.Latitude = city.place.Latitude;
        r.Longitude = city.place.Longitude;
    }
    if (p.has_zone) return true;
    r.TimeZone = city.place.TimeZone;
    if (city.tz_name.empty()) return true;
    // Local mean time before the zone's first rule, as --city finds it.
    const ZoneOffset z = zone_in_force(city.tz_name, r);
    if (z.kind == LocalTime::Skipped || z.kind == LocalTime::Repeated) {
        const bool skipped = z.kind == LocalTime::Skipped;
        reason = trimmed(hours_text(r.Hour)) + " on " + date_iso(r.Month, r.Day, r.Year) +
                 (skipped ? " does not exist in " : " happened twice in ") + city.tz_name +
                 (skipped ? " (the clocks went forward)" : " (the clocks went back)") +
                 "; give the zone";
        return false;
    }
    if (z.kind == LocalTime::Unique || z.kind == LocalTime::BeforeRecords)
        r.TimeZone = z.hours_west;
    else if (z.kind == LocalTime::Missing || z.kind == LocalTime::Damaged)
        p.warnings.push_back("the zone file of " + city.tz_name + " is " +
                             (z.kind == LocalTime::Missing ? "missing" : "damaged") +
                             "; took the city bank's zone");
    return true;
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
    const BankFormat format =
        given != o.end() ? format_option(given->second) : guess_bank_format(a.name, bytes);

    std::string problem;
    int problem_line = 0;
    std::vector<ImportedPerson> people = read_bank_text(bytes, format, problem, problem_line);
    long refused = problem.empty() ? 0 : 1;
    if (!problem.empty()) err << a.name << ":" << problem_line << ": " << problem << "\n";

    std::map<std::string, BankPlace> known;
    std::vector<PersonRecord> added;
    added.reserve(people.size());
    for (ImportedPerson& p : people) {
        std::string reason = p.refused;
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
    if (int write_code = merge_into_bank(bank, added, dry_run, skipped)) {
        err << "kelvoran bank: cannot write " << bank << ": " << file_error_reason(write_code)
            << "\n";
        return 1;
    }
    long duplicates = 0;
    for (bool s : skipped) duplicates += s ? 1 : 0;
    const long imported = static_cast<long>(added.size()) - duplicates;
    out << a.name << ": " << imported << " imported, " << duplicates << " skipped as duplicate, "
        << refused << " refused\n";
    if (dry_run) out << "dry run: " << bank << " is not changed\n";
    if (!written(out, err, "bank")) return 1;
    return refused > 0 ? 1 : 0;
}

}  // namespace

int run_bank(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const std::string action = argc > 2 ? argv[2] : "";
    if (action == "list") return list_bank(argc, argv, out, err);
    if (action == "export") return export_bank(argc, argv, out, err);
    if (action == "import") return import_into_bank(argc, argv, out, err);
    if (action.empty()) throw UsageError{"missing the action: list, export or import"};
    throw UsageError{"'" + action + "' is not an action (list, export or import)"};
}
