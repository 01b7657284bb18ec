// The command-line commands, and what they share: option parsing, the engine
// choice, the number and date forms, the chart from the options and the
// output helpers, each in its own header.
#pragma once

#include <ostream>
#include <string>

#include "persons/record.h"
#include "screen/format.h"
#include "shell/cli_chart_input.h"
#include "shell/cli_choices.h"
#include "shell/cli_numbers.h"
#include "shell/cli_options.h"
#include "shell/cli_output.h"

// The commands; each returns its exit status and throws UsageError.
int run_chart(int argc, char** argv, std::ostream& out, std::ostream& err);
int run_ephemeris(int argc, char** argv, std::ostream& out, std::ostream& err);
int run_analyses(int argc, char** argv, std::ostream& out, std::ostream& err);

int run_biorhythm(int argc, char** argv, std::ostream& out, std::ostream& err);
int run_calendar(int argc, char** argv, std::ostream& out, std::ostream& err);

int run_phases(int argc, char** argv, std::ostream& out, std::ostream& err);
int run_eclipses(int argc, char** argv, std::ostream& out, std::ostream& err);
int run_render(int argc, char** argv, std::ostream& out, std::ostream& err);
// kelvoran bank list|export|import.
int run_bank(int argc, char** argv, std::ostream& out, std::ostream& err);
// kelvoran batch: a chart for every record of a file, on every core.
int run_batch(int argc, char** argv, std::ostream& out, std::ostream& err);

// One ephemeris CSV row (date, then each body's longitude and "r" or
// nothing), appended to line with its newline; no allocation once line has
// grown to a row's length.
struct PositionSet;
void append_ephemeris_csv_row(std::string& line, const std::string& date, const PositionSet& p);
// The same row as the object of the JSON list, without separator or newline.
void append_ephemeris_json_row(std::string& line, const std::string& date, const PositionSet& p);
// The shortest text of a finite v that reads back to it (as shortest() gives),
// written at out; returns the end.
char* shortest_longitude(char* out, char* limit, float v);
