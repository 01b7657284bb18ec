// Runs the command line in-process, as `kelvoran ARGS...` would from a shell.
#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/cli.h"

struct CliRun {
    int status = 0;
    std::string out, err;
};

// The output goes to `out_stream` when one is given (CliRun::out stays empty).
inline CliRun run_cli(std::vector<std::string> args, std::ostream* out_stream = nullptr) {
    args.insert(args.begin(), "kelvoran");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    CliRun r;
    r.status = run_command_line(static_cast<int>(args.size()), argv.data(),
                                out_stream ? *out_stream : out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// The lines of an output, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
