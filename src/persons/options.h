// The aspect orbs, in whole degrees. The aspect routines read only the radix
// orb; the directed and progressed charts put theirs in while they draw.
#pragma once

#include <cstdint>
#include <string>

extern std::int16_t RadixAspectsOrbit;      // default 10
extern std::int16_t DirectionAspectsOrbit;  // default 2
extern std::int16_t ProgressAspectsOrbit;   // default 2

// Q: the three orbs in a form; Esc changes nothing.
void set_aspect_orbs();
// The orb a typed field gives: its number rounded (halves to even) when it
// is 0 to 20, else the orb as it was. A blank field reads 0.
std::int16_t orb_from_text(const std::string& text, std::int16_t orb);
