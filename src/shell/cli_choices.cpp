/*
 * Turns the engine, house system and zodiac names of the command line into the shared settings
 * position_engine, house_system and chart_zodiac, and prints the warnings that depend on the
 * engine. A chooser does not throw on a name it cannot use: it returns false with the message in
 * problem, and parse_options makes that a UsageError. The warnings read position_engine, so they
 * belong after the options are parsed.
 */
#include "shell/cli_choices.h"

#include <ostream>
#include <string>

#include "engine/houses.h"
#include "engine/precise.h"
#include "engine/sidereal.h"

bool choose_house_system(const std::string& name, std::string& problem) {
    if (house_system_from_name(name, house_system)) return true;
    problem = "--houses: '" + name +
              "' is not a house system (placidus, koch, regiomontanus, campanus, equal, "
              "whole-sign or porphyry)";
    return false;
}

bool choose_zodiac(const std::string& name, std::string& problem) {
    if (zodiac_from_name(name, chart_zodiac)) return true;
    problem = "--zodiac: '" + name + "' is not a zodiac (tropical, lahiri or fagan-bradley)";
    return false;
}

bool choose_engine(const std::string& name, std::string& problem) {
    if (name == "classic") {
        position_engine = PositionEngine::kClassic;
        return true;
    }
    if (name != "precise") {
        problem = "--engine: '" + name + "' is not an engine (classic or precise)";
        return false;
    }
    // The spelling is checked first, so a mistyped name and a build without the engine get
    // different messages. On either failure position_engine keeps its earlier value.
    if (!precise_engine_available()) {
        problem =
            "--engine precise: the precise engine is not available in this build (it needs "
            "the Swiss Ephemeris, Debian package libswe-dev)";
        return false;
    }
    position_engine = PositionEngine::kPrecise;
    return true;
}

void warn_incomplete_precise(std::ostream& err, const std::string& command) {
    if (position_engine != PositionEngine::kPrecise || precise_positions_complete) return;
    err << "kelvoran " << command
        << ": warning: the Swiss Ephemeris has no positions for some bodies on this date; "
           "those are the classic theory's\n";
}

void warn_classic_years(std::ostream& err, const std::string& command, int first_year,
                        int last_year) {
    if (position_engine != PositionEngine::kClassic) return;
    // Both bounds count as inside: 1800 to 2100 stays silent, while 1799 to 1850 warns.
    if (first_year >= kClassicFirstYear && last_year <= kClassicLastYear) return;
    err << "kelvoran " << command << ": warning: the classic theory holds from "
        << kClassicFirstYear << " to " << kClassicLastYear
        << " only; see docs/accuracy.md, or use --engine precise\n";
}
