// What the three importers' targets share: the input as a file of one
// format imported into an empty bank by kelvoran bank, then the bank checked
// and sent round once more: exported and imported again it is taken whole
// (and comes back byte for byte from CSV and JSON).
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "persons/data_bank.h"
#include "persons/record.h"
#include "shell/cli.h"

namespace fuzz {

inline int bank_command(std::vector<std::string> args, std::string& err_text) {
    args.insert(args.begin(), {"kelvoran", "bank"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    const int status = run_command_line(static_cast<int>(args.size()), argv.data(), out, err);
    err_text = err.str();
    return status;
}

inline std::string bank_bytes(const std::string& name) {
    std::string bytes;
    if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

inline void import_target(const std::uint8_t* data, std::size_t size, const std::string& format) {
    enter_workdir();
    std::remove("in.dat");
    std::remove("again.dat");
    put_file("in." + format, data, size);
    std::string err;
    const int status =
        bank_command({"import", "in." + format, "--into", "in.dat", "--format", format}, err);
    check(status == 0 || status == 1, "an import ends with 0 or 1");
    check(status == 0 || !err.empty(), "a refusal says why");
    std::vector<PersonRecord> people;
    if (read_whole_bank("in.dat", people) != 0) return;  // nothing imported
    for (std::size_t k = 0; k < people.size(); ++k) {
        const PersonRecord& p = people[k];
        check(std::fabs(p.Latitude) <= 90 && std::fabs(p.Longitude) <= 180, "place in range");
        check(std::fabs(p.TimeZone) <= 14 && p.Hour >= 0 && p.Hour < 24, "zone and hour in range");
        check(p.Month >= 1 && p.Month <= 12 && p.Day >= 1 && p.Day <= 31, "a real date");
        if (k > 0) {
            std::string a(people[k - 1].Name, 30), b(p.Name, 30);
            for (char& c : a) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
            for (char& c : b) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
            check(a <= b, "the bank is sorted by upper-cased name");
        }
    }
    check(
        bank_command({"export", "in.dat", "--format", format, "--out", "out." + format}, err) == 0,
        "an imported bank exports");
    check(bank_command({"import", "out." + format, "--into", "again.dat"}, err) == 0,
          "an exported bank imports again");
    // AAF keeps whole seconds: persons a fraction of a second apart may meet.
    if (format != "aaf")
        check(bank_bytes("again.dat") == bank_bytes("in.dat"), "the round trip is byte for byte");
}

}  // namespace fuzz
