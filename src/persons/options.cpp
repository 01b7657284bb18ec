// The aspect orbs and their built-in defaults.
#include "persons/options.h"

std::int16_t RadixAspectsOrbit = 10;
std::int16_t DirectionAspectsOrbit = 2;
std::int16_t ProgressAspectsOrbit = 2;
