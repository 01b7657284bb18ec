// The fortune index (F): points of the Ascendant and the ten planets from
// sign, house and aspect tables, with the transit rules for a transit chart.
#pragma once

#include <cstdint>
#include <string>

#include "engine/position_set.h"

struct FortunePoints {
    std::int16_t points[11] = {};  // 0 the Ascendant, 1..10 Sun .. Pluto
    std::int16_t total = 0;
};

// radix is the natal set for a transit chart, null for every other kind.
FortunePoints fortune_points(const PositionSet& chart, const PositionSet* radix);
// Seven characters: "=" at the left, the number right-aligned with its sign.
std::string fortune_value_text(int value);

void fortune_index(int x, int y);
void fortune_index_command();
