// One command of the command line (KELVORAN_FUZZ_COMMAND) with any
// arguments, one per line of the input.
#include <sstream>

#include "fuzz_support.h"
#include "shell/cli.h"
#include "shell/cli_args.h"

namespace {

// Long ranges print a row a day: right, but too slow to fuzz with.
bool too_long(int argc, char** argv) {
    try {
        const OptionValues o = parse_options(argc, argv, {"--from", "--to", "--step-days", "--time", "--zone"},
                                             {"--csv", "--json"});
        const CivilDate a = parse_date("--from", required(o, "--from"));
        const CivilDate b = parse_date("--to", required(o, "--to"));
        return std::abs((b.year - a.year) * 12 + (b.month - a.month)) > 24;
    } catch (const UsageError&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::enter_workdir();
    std::vector<std::string> args = {"kelvoran", KELVORAN_FUZZ_COMMAND};
    std::string arg;
    for (std::size_t k = 0; k < size; ++k) {
        if (data[k] == '\n') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[k]);
        }
    }
    if (!arg.empty()) args.push_back(arg);
    // Each argument ends at its first NUL, as a real one would.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(args.size());
    if (std::string(KELVORAN_FUZZ_COMMAND) == "ephemeris" && too_long(argc, argv.data())) return 0;
    // Pictures are written into the scratch directory only.
    if (std::string(KELVORAN_FUZZ_COMMAND) == "render")
        for (const std::string& a : args)
            if (std::string(a.c_str()).find('/') != std::string::npos) return 0;
    std::ostringstream out, err;
    const int status = run_command_line(argc, argv.data(), out, err);
    fuzz::check(status == 0 || !err.str().empty(), "a failing command says why on stderr");
    return 0;
}
