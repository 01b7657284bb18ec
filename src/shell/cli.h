// The command line for charts and ephemerides (no window is opened).
#pragma once

#include <ostream>

// When argv names a command-line mode ("chart", "ephemeris", --help,
// --version), runs it and returns its exit status; otherwise returns -1.
int run_command_line(int argc, char** argv, std::ostream& out, std::ostream& err);
