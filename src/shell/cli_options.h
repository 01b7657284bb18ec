// The options of a command-line command, read one way for every command.
#pragma once

#include <map>
#include <string>
#include <vector>

// A bad argument: the message names it; the command prints nothing else and
// exits with status 2.
struct UsageError {
    std::string message;
};

// The options of one command: name -> value ("" for flags).
using OptionValues = std::map<std::string, std::string>;

// Reads argv[first..] (after the command's name, or after the program's name
// for the window and headless options) as "--name value", "--name=value" or
// "--flag"; an option of with_two_values takes the next two arguments, kept
// as "first second". An option given twice is refused.
// Every command also takes "--engine classic|precise", which sets
// position_engine (classic when it is not given), "--houses SYSTEM" and
// "--zodiac ZODIAC", which set house_system and chart_zodiac (Placidus and
// tropical when they are not given).
OptionValues parse_options(int argc, char** argv, const std::vector<std::string>& with_value,
                           const std::vector<std::string>& flags,
                           const std::vector<std::string>& with_two_values = {},
                           int first = 2);
const std::string& required(const OptionValues& values, const std::string& name);

// --year Y (1 to 9999), --zone H.MM (default 0) and --json | --csv of the
// phases and eclipses commands.
enum class ListFormat { kText, kCsv, kJson };
struct YearListOptions {
    int year = 0;
    float zone = 0;
    ListFormat format = ListFormat::kText;
};
YearListOptions year_list_options(int argc, char** argv);
