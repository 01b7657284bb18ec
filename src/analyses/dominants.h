// Dominant planets (M) and elements (E) of the chart kind on screen.
#pragma once

#include <array>

#include "engine/position_set.h"

// Points of bodies 1..10 (index 0 stays 0) by the twenty-one rules.
std::array<float, 11> planet_points(const PositionSet& set);
// Points of the elements 1 Fire, 2 Earth, 3 Air, 4 Water (index 0 stays 0).
std::array<float, 5> element_points(const PositionSet& set);
// "Fire", "Earth", "Air", "Water"; "" otherwise.
const char* element_name(int element);

// The commands; (x, y) is the lower data frame's origin (1, 260).
void dominant_planets(int x, int y);
void dominant_elements(int x, int y);
void dominant_planets_command();
void dominant_elements_command();
