// kelvoran: the command-line modes, or the workstation in a window or headless.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/backends.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "shell/cli.h"
#include "shell/cli_args.h"
#include "shell/program.h"

namespace {

// Turns the command line into a one-shot command, a headless run driven by a script, or a window.
// run() offers the arguments to the command-line commands first, and only when none of them takes
// over does it parse the options, read the script, enter the working directory, start one backend
// and hand control to run_kelvoran. Paths are read or made absolute before the directory changes,
// so that order matters. Bad usage travels as UsageError from the parser to run(), and set-up
// failures before the backend starts end with kUsageStatus.
constexpr int kUsageStatus = 2;

struct Options {
    bool headless = false;
    std::string script;
    std::string workdir;
    std::string clock;
    std::string snapshot_dir;
    bool no_mouse = false;
    bool user_dir = false;
    bool verbose = false;
    int scale = 2;
};

// A script of a million items is some 20 MB; /dev/zero is refused, not read for ever.
constexpr long kScriptCap = 64L << 20;

Options parse_arguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // Help is looked for among all arguments before the options are checked, so "--headless
        // --help" prints the help instead of complaining that --script is missing.
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            // run_command_line takes a char**, so the replacement arguments are writable arrays,
            // closed by a null pointer as a real argv is.
            char name[] = "kelvoran", flag[] = "--help";
            char* help_argv[] = {name, flag, nullptr};
            std::exit(run_command_line(2, help_argv, std::cout, std::cerr));
        }
    }
    const OptionValues o =
        parse_options(argc, argv, {"--script", "--workdir", "--clock", "--snapshot-dir", "--scale"},
                      {"--headless", "--user-dir", "--verbose", "--no-mouse"}, {}, 1);
    auto text = [&](const char* name) {
        const auto it = o.find(name);
        return it == o.end() ? std::string() : it->second;
    };
    Options options;
    options.headless = o.count("--headless") != 0;
    options.script = text("--script");
    options.workdir = text("--workdir");
    options.clock = text("--clock");
    options.snapshot_dir = text("--snapshot-dir");
    options.no_mouse = o.count("--no-mouse") != 0;
    options.user_dir = o.count("--user-dir") != 0;
    options.verbose = o.count("--verbose") != 0;
    if (o.count("--scale")) {
        const std::string scale = text("--scale");
        char* end = nullptr;
        // strtol stops at the first character that is not part of the number, so "2x" leaves end
        // on the x and is refused. An empty value gives 0 and a huge one LONG_MAX, and both fail
        // the range test.
        const long n = std::strtol(scale.c_str(), &end, 10);
        if (*end != '\0' || n < 1 || n > 16)
            throw UsageError{"--scale needs a whole number 1..16, not '" + scale + "'"};
        options.scale = static_cast<int>(n);
    }
    // The test is on the option being present and not on its value, so an empty --clock is refused
    // here as well.
    if (!options.headless) {
        for (const char* name : {"--script", "--clock", "--snapshot-dir", "--no-mouse"})
            if (o.count(name)) throw UsageError{std::string(name) + " needs --headless"};
    }
    if (options.headless && options.script.empty())
        throw UsageError{"--headless needs --script FILE"};
    if (options.user_dir && !options.workdir.empty())
        throw UsageError{"--user-dir and --workdir exclude each other"};
    return options;
}

// The user's own directory of the program's files: $XDG_DATA_HOME/kelvoran,
// by default ~/.local/share/kelvoran; made (with its parents) when missing.
bool make_user_directory(std::string& path, std::string& reason) {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    std::string base;
    // Only an absolute XDG_DATA_HOME counts; a relative one is treated as if it were not set, and
    // HOME is tried instead.
    if (data_home && data_home[0] == '/') {
        base = data_home;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            reason = "neither XDG_DATA_HOME nor HOME names a directory";
            return false;
        }
        base = std::string(home) + "/.local/share";
    }
    path = base + "/kelvoran";
    // Makes each parent in turn: for /home/u/.local/share/kelvoran it tries /home, /home/u,
    // /home/u/.local and so on. The search starts at index 2, past the leading slash, and the last
    // pass has at == npos, so substr yields the whole path.
    for (std::size_t at = 1; at != std::string::npos;) {
        at = path.find('/', at + 1);
        const std::string part = path.substr(0, at);
        // EEXIST is the normal answer for parents that are already there. New directories are open
        // to their owner only.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = part + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

// Paths given on the command line are taken from where kelvoran was started,
// before --workdir moves into the working directory.
std::string from_start_directory(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        // ERANGE means that the buffer was too short, so it is doubled and tried again; on any
        // other failure the path is returned as given, still relative.
        if (errno != ERANGE) return path;
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data()) + "/" + path;
}

int run(int argc, char** argv) {
    // The command-line commands read shipped data too (fonts, city bank).
    choose_data_directory(argc > 0 ? argv[0] : nullptr);
    const int command_line = run_command_line(argc, argv, std::cout, std::cerr);
    // A negative result means that no command-line command took the arguments; 0 and above is the
    // exit status of one that did.
    if (command_line >= 0) return command_line;

    Options options;
    try {
        options = parse_arguments(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "kelvoran: " << e.message << "\n";
        return kUsageStatus;
    }

    HeadlessOptions headless;
    if (options.headless) {
        std::string text, reason;
        // The script is read before the chdir below, so a relative name is taken from the starting
        // directory.
        if (file_read_capped(options.script, kScriptCap, text, reason) != 0) {
            std::cerr << "kelvoran: cannot read script " << options.script << ": " << reason
                      << "\n";
            return kUsageStatus;
        }
        std::string error;
        if (!parse_script(text, headless.script, error)) {
            std::cerr << "kelvoran: " << options.script << " " << error << "\n";
            return kUsageStatus;
        }
        if (!options.clock.empty() && !parse_clock(options.clock, headless.clock)) {
            std::cerr << "kelvoran: --clock needs a valid YYYY-MM-DDTHH:MM:SS, not '"
                      << options.clock << "'\n";
            return kUsageStatus;
        }
        // Made absolute now because the chdir below would change its meaning; without the option,
        // snapshots go to the starting directory.
        headless.snapshot_dir =
            from_start_directory(options.snapshot_dir.empty() ? "." : options.snapshot_dir);
        headless.mouse = !options.no_mouse;
    }
    if (options.user_dir) {
        std::string reason;
        // parse_arguments refuses --user-dir together with --workdir, so workdir is empty here and
        // can carry the new path to the chdir below.
        if (!make_user_directory(options.workdir, reason)) {
            std::cerr << "kelvoran: cannot make the user directory: " << reason << "\n";
            return kUsageStatus;
        }
    }
    if (!options.workdir.empty() && ::chdir(options.workdir.c_str()) != 0) {
        std::cerr << "kelvoran: cannot enter --workdir " << options.workdir << ": "
                  << std::strerror(errno) << "\n";
        return kUsageStatus;
    }

    if (options.headless) {
        headless_backend_start(headless);
    } else {
        std::string error;
        // A window that cannot be opened ends with status 1, which keeps it apart from the usage
        // status 2.
        if (!window_backend_start(options.scale, options.verbose, error)) {
            std::cerr << "kelvoran: " << error << "\n";
            return 1;
        }
    }
    int status = 0;
    try {
        status = run_kelvoran();
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    platform_shutdown();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    return run(argc, argv);
}
