// One chart as a value: what the engine computes for a record, with no
// global read or written, so charts can be computed on several threads.
#pragma once

#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/precise.h"
#include "engine/sidereal.h"
#include "persons/record.h"

struct ChartOptions {
    PositionEngine engine = PositionEngine::kClassic;
    HouseSystem houses = HouseSystem::kPlacidus;
    Zodiac zodiac = Zodiac::kTropical;
};
// The options the program's globals hold now.
ChartOptions current_chart_options();

struct ChartValue {
    PositionSet positions;
    bool houses_converged = true;
    bool precise_complete = true;  // false when some body kept its classic value
    float sidereal_hours = 0;
    float obliquity = 0;
};

// Every body and the houses of the record's moment (Hour + TimeZone).
ChartValue compute_chart(const PersonRecord& record, const ChartOptions& options);

// The parts, into a value: bodies 1..last_body (the Moon step also gives
// the node) and its sidereal time and obliquity; then the cusps and angles.
void chart_bodies(ChartValue& value, const PersonRecord& record, float universal_hours,
                  int last_body, const ChartOptions& options);
void chart_houses(ChartValue& value, const PersonRecord& record, float universal_hours,
                  const ChartOptions& options);
