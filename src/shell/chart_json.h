// A chart as the JSON object of `kelvoran chart --json` (indented, or on one
// line for `kelvoran batch`) and as a CSV row of the same fields.
#pragma once

#include <string>

#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/sidereal.h"
#include "persons/record.h"
#include "shell/cli_args.h"

struct ShownChart {
    PersonRecord record;  // the chart's own moment and place
    PositionSet positions;
    float sidereal_hours = 0;
    float obliquity = 0;
    bool houses_converged = true;
    ChartKind kind = ChartKind::kRadix;
    HouseSystem houses = HouseSystem::kPlacidus;
    Zodiac zodiac = Zodiac::kTropical;
    const CityZoneNote* city = nullptr;  // how --city found the zone, or none
};

void append_chart_json(std::string& out, const ShownChart& chart, bool one_line);
// The header line of the CSV rows, newline included.
const std::string& chart_csv_header();
void append_chart_csv(std::string& out, const ShownChart& chart);
// In a chart's place: the line of the input and why it has no chart, as a
// JSON object or a CSV row starting "error".
void append_chart_error(std::string& out, bool csv, int line, const std::string& reason);
