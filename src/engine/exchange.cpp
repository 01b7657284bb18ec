/*
 * Trades the active record and positions with one of four derived-chart slots, so code that reads
 * only the active pair can work on any chart. The kind on screen picks the slot, and the guard
 * class pairs each swap with its reversal. A swap is its own inverse, so the kind must not change
 * between the two: the second would trade with another slot and leave both charts misplaced.
 */
#include "engine/exchange.h"

#include <utility>

#include "engine/calendar.h"
#include "engine/position_set.h"
#include "persons/record.h"
#include "screen/dialogs.h"

ChartKind chart_kind = ChartKind::kRadix;

namespace {

void exchange_with_active(PersonRecord& record, PositionSet& set) {
    std::swap(ActiveRecord, record);
    PositionSet& active = ActivePositions;
    for (int i = 1; i <= 11; ++i) {
        std::swap(active.BodyLongitude[i], set.BodyLongitude[i]);
        std::swap(active.BodyLatitude[i], set.BodyLatitude[i]);
        std::swap(active.RetroMark[i], set.RetroMark[i]);
    }
    for (int h = 1; h <= 12; ++h) std::swap(active.Cusp[h], set.Cusp[h]);
    std::swap(active.Ascendant, set.Ascendant);
    std::swap(active.Midheaven, set.Midheaven);
    std::swap(active.Ayanamsa, set.Ayanamsa);
    const PersonRecord& now = ActiveRecord;
    // The slot has no sidereal time, so it is worked out from the record just brought in; this
    // must follow the record swap.
    SiderealTimeHours =
        compute_sidereal_time(now.Month, now.Day, now.Year, now.Hour + now.TimeZone, now.Longitude)
            .sidereal_hours;
}

}  // namespace

void swap_progressed_data() {
    exchange_with_active(ProgressedRecord, ProgressedPositions);
}
void swap_directions_data() {
    exchange_with_active(DirectionsRecord, DirectionsPositions);
}
void swap_transit_data() {
    exchange_with_active(TransitRecord, TransitPositions);
}
void swap_solar_return_data() {
    exchange_with_active(SolarReturnRecord, SolarReturnPositions);
}

std::string chart_kind_text(ChartKind kind) {
    switch (kind) {
        case ChartKind::kRadix: return "Radix";
        case ChartKind::kSolarReturn: return "Solar Return";
        case ChartKind::kTransit: return "Transit";
        case ChartKind::kProgressed: return "Progressed";
        case ChartKind::kDirections: return "Directions";
    }
    return "Radix";
}

void swap_chart_kind_data() {
    switch (chart_kind) {
        case ChartKind::kRadix: return;
        case ChartKind::kProgressed: swap_progressed_data(); return;
        case ChartKind::kDirections: swap_directions_data(); return;
        case ChartKind::kTransit: swap_transit_data(); return;
        case ChartKind::kSolarReturn: swap_solar_return_data(); return;
    }
}

ChartKindExchange::ChartKindExchange(bool wanted) : held_(wanted) {
    if (held_) swap_chart_kind_data();
}

ChartKindExchange::~ChartKindExchange() {
    restore();
}

void ChartKindExchange::restore() {
    if (!held_) return;
    // Cleared before the swap, so the destructor after an explicit restore() does nothing instead
    // of bringing the derived chart back.
    held_ = false;
    swap_chart_kind_data();
}

bool is_computed(const PositionSet& set) {
    // A Sun at exactly 0 with the Moon at 95 still counts as computed.
    return set.BodyLongitude[kSun] != 0 || set.BodyLongitude[kMoon] != 0;
}

void clear_position_set(PositionSet& set) {
    set = PositionSet{};
}

void not_available() {
    not_available_for(chart_kind_text(chart_kind));
}

ActiveState keep_active_state() {
    // Full copies, so unlike a swap this leaves the slots alone and can be restored more than
    // once.
    return {ActiveRecord, ActivePositions, SiderealTimeHours, Obliquity};
}

void restore_active_state(const ActiveState& kept) {
    ActiveRecord = kept.record;
    ActivePositions = kept.positions;
    SiderealTimeHours = kept.sidereal_hours;
    Obliquity = kept.obliquity;
}
