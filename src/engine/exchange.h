// The chart-kind exchange: the chart on screen is brought into ActiveRecord
// and ActivePositions by swapping it with its own slot, and swapped back after.
#pragma once

#include <string>

#include "engine/position_set.h"
#include "persons/record.h"

// The chart on screen; the data it swaps in and the title it shows.
enum class ChartKind { kRadix, kSolarReturn, kTransit, kProgressed, kDirections };
extern ChartKind chart_kind;

// The system's own title of a chart kind: "Radix", "Solar Return", "Transit",
// "Progressed" or "Directions".
std::string chart_kind_text(ChartKind kind);

// The not-available notice for the chart kind on screen.
void not_available();

// By chart_kind; does nothing for the radix. Twice restores.
void swap_chart_kind_data();

// The chart on screen in the active pair for as long as this lives, or
// until restore(): every way out, a ProgramEnd thrown by a closed window
// included, swaps it back. `wanted` false leaves the pair as it is.
class ChartKindExchange {
public:
    explicit ChartKindExchange(bool wanted = true);
    ~ChartKindExchange();
    ChartKindExchange(const ChartKindExchange&) = delete;
    ChartKindExchange& operator=(const ChartKindExchange&) = delete;
    void restore();

private:
    bool held_;
};
void swap_progressed_data();
void swap_directions_data();
void swap_transit_data();
void swap_solar_return_data();

// The active pair with the sidereal time and obliquity, kept around work
// that recomputes them (rising times, the next solar return) and put back
// after, so a derived chart's own values survive it.
struct ActiveState {
    PersonRecord record;
    PositionSet positions;
    float sidereal_hours, obliquity;
};
ActiveState keep_active_state();
void restore_active_state(const ActiveState& kept);

// A set counts as computed unless its Sun and Moon are both exactly 0.
bool is_computed(const PositionSet& set);
// Back to the never-computed state: longitudes, latitudes and cusps 0, marks empty.
void clear_position_set(PositionSet& set);
