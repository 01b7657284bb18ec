// The aspect orbs, in whole degrees. The aspect routines read only the radix
// orb; the directed and progressed charts put theirs in while they draw.
#pragma once

#include <cstdint>

extern std::int16_t RadixAspectsOrbit;      // default 10
extern std::int16_t DirectionAspectsOrbit;  // default 2
extern std::int16_t ProgressAspectsOrbit;   // default 2
