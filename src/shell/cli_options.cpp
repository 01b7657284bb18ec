/*
 * Reads a command line into a map from option name to value, refusing unknown, repeated or
 * incomplete options with a UsageError. The engine, house system and zodiac options are accepted
 * for all callers and applied here to the shared settings, so parsing has to come before any
 * computation that uses them. Commands then take their own options from the map, and
 * year_list_options does this for those that list one year.
 */
#include "shell/cli_options.h"

#include <map>
#include <string>
#include <vector>

#include "engine/houses.h"
#include "engine/precise.h"
#include "engine/sidereal.h"
#include "shell/cli_choices.h"
#include "shell/cli_numbers.h"

OptionValues parse_options(int argc, char** argv, const std::vector<std::string>& with_value,
                           const std::vector<std::string>& flags,
                           const std::vector<std::string>& with_two_values, int first) {
    auto known = [](const std::vector<std::string>& list, const std::string& name) {
        for (const std::string& s : list)
            if (s == name) return true;
        return false;
    };
    OptionValues values;
    // The settings are shared by the whole program, so they return to the defaults first;
    // otherwise a choice from an earlier parse would last into this one.
    position_engine = PositionEngine::kClassic;
    house_system = HouseSystem::kPlacidus;
    chart_zodiac = Zodiac::kTropical;
    for (int i = first; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        bool inline_value = false;
        if (name.rfind("--", 0) != 0) throw UsageError{"unexpected argument '" + name + "'"};
        // The split is at the first equals sign, so a value may contain more of them.
        if (const std::size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inline_value = true;
        }
        // Two dashes mark the next option, but a single dash is accepted, so a negative number can
        // be a value.
        auto is_value = [&](int k) {
            return k < argc && std::string(argv[k]).rfind("--", 0) != 0 && argv[k][0] != '\0';
        };
        if (known(flags, name)) {
            if (inline_value) throw UsageError{name + " takes no value"};
        } else if (known(with_two_values, name)) {
            if (!inline_value) {
                if (!is_value(i + 1) || !is_value(i + 2)) throw UsageError{name + " needs two values"};
                // Joined with a space, the two arguments have the same form as a quoted
                // --transit="1990-05-01 12.30", and one check serves both.
                value = std::string(argv[i + 1]) + " " + argv[i + 2];
                i += 2;
            }
            // Exactly one space, with text on both sides, is required, so neither value can
            // contain a space itself.
            const std::size_t space = value.find(' ');
            if (space == std::string::npos || space == 0 || space + 1 == value.size() ||
                value.find(' ', space + 1) != std::string::npos)
                throw UsageError{name + " needs two values"};
        } else if (known(with_value, name) || name == "--engine" || name == "--houses" ||
                   name == "--zodiac") {
            if (!inline_value) {
                // Stopping at two dashes keeps an option without its value from swallowing the
                // next option. A value that does begin so can be given after an equals sign.
                if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0)
                    throw UsageError{name + " needs a value"};
                value = argv[++i];
            }
            // Catches both "--name=" and an empty argument after the name.
            if (value.empty()) throw UsageError{name + " needs a value"};
        } else {
            // A first above 1 means argv[1] holds the command's name, so the hint points to that
            // command's help.
            const std::string help =
                first > 1 ? std::string("kelvoran ") + argv[1] + " --help" : "kelvoran --help";
            throw UsageError{"unknown option '" + name + "' (see " + help + ")"};
        }
        // Flags are stored with an empty value, so callers test for their presence, not their
        // text.
        if (values.count(name)) throw UsageError{name + " is given twice"};
        values[name] = value;
    }
    // The choices are applied once the whole line has been read, so a mistake in the form of any
    // option is reported before an unknown engine name.
    if (const auto it = values.find("--engine"); it != values.end()) {
        std::string problem;
        if (!choose_engine(it->second, problem)) throw UsageError{problem};
    }
    if (const auto it = values.find("--houses"); it != values.end()) {
        std::string problem;
        if (!choose_house_system(it->second, problem)) throw UsageError{problem};
    }
    if (const auto it = values.find("--zodiac"); it != values.end()) {
        std::string problem;
        if (!choose_zodiac(it->second, problem)) throw UsageError{problem};
    }
    return values;
}

// The result refers into the map, so values must outlive it.
const std::string& required(const OptionValues& values, const std::string& name) {
    const auto it = values.find(name);
    if (it == values.end()) throw UsageError{"missing " + name};
    return it->second;
}

YearListOptions year_list_options(int argc, char** argv) {
    const OptionValues o = parse_options(argc, argv, {"--year", "--zone"}, {"--csv", "--json"});
    YearListOptions options;
    const std::string& text = required(o, "--year");
    // The sign is dropped only to test the digits, so -5 is reported as out of range rather than
    // as not a number.
    std::string digits = text;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits = digits.substr(1);
    if (!all_digits(digits)) throw UsageError{"--year: '" + text + "' is not a whole number"};
    const bool negative = text[0] == '-';
    // The length test comes before std::stoi, so a long run of digits cannot overflow it.
    if (negative || digits.size() > 4 || std::stoi(digits) < 1)
        throw UsageError{"--year: " + text + " is out of range (1 to 9999)"};
    options.year = std::stoi(digits);
    if (const auto it = o.find("--zone"); it != o.end())
        options.zone = parse_in_range("--zone", it->second, "", -14, 14, true, "-14.00 to 14.00");
    if (o.count("--csv") && o.count("--json")) throw UsageError{"--csv and --json exclude each other"};
    options.format = o.count("--csv")    ? ListFormat::kCsv
                     : o.count("--json") ? ListFormat::kJson
                                         : ListFormat::kText;
    return options;
}
