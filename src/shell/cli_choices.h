// The engine, house system and zodiac the options choose, and the warnings
// about what the chosen engine cannot give.
#pragma once

#include <ostream>
#include <string>

// Sets position_engine from "classic" or "precise"; false with the reason
// when the name is unknown or the precise engine is not built in.
bool choose_engine(const std::string& name, std::string& problem);
// Set house_system from "placidus", "koch", "regiomontanus", "campanus",
// "equal", "whole-sign" or "porphyry", and chart_zodiac from "tropical",
// "lahiri" or "fagan-bradley"; false with the reason for any other name.
bool choose_house_system(const std::string& name, std::string& problem);
bool choose_zodiac(const std::string& name, std::string& problem);
// The years in which the classic theory holds (see docs/accuracy.md).
inline constexpr int kClassicFirstYear = 1800;
inline constexpr int kClassicLastYear = 2100;
// One warning line on err when the classic engine is asked for years
// outside those; the output itself is not changed.
void warn_classic_years(std::ostream& err, const std::string& command, int first_year,
                        int last_year);
// One warning line on err when the last precise computation had to keep
// classic values for some bodies.
void warn_incomplete_precise(std::ostream& err, const std::string& command);
