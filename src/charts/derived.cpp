// The solar-return, transit, progressed and directed charts.
#include "charts/derived.h"

#include <cstdint>
#include <string>

#include "charts/alto_azimuth.h"
#include "charts/wheel.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "persons/options.h"
#include "persons/record.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "tables/ephemeris.h"

namespace {

void legend(const char* text) {
    draw_rom_text(456, 456, text, kCyan, 8);
}

// The age after the header "<name>'s <kind>", from the cell counted with
// `separator` in place of "'s " (the progressed chart counts one blank, so its
// leading blanks fall on the kind's last letter; they are transparent).
void age_header(const std::string& separator, const std::string& words, int age,
                const std::string& years) {
    const std::size_t cells = field_text(ActiveRecord.Name).size() + separator.size() +
                              chart_kind_text(chart_kind).size() + 2;
    draw_rom_text(8 * static_cast<int>(cells), 8, words + number_text(age) + years, kCyan, 8);
}

// The wheel of the chart kind's set, with its houses, against the natal
// bodies held by `slot` during the exchange, drawn with `orb` in place of the
// radix orb. Two rings: the aspectarium after it compares the two sets.
void draw_against_natal(const PositionSet& slot, std::int16_t orb) {
    const std::int16_t radix_orb = RadixAspectsOrbit;
    RadixAspectsOrbit = orb;
    TwoRingFlag = 1;
    draw_chart_wheel(ActivePositions.BodyLongitude, slot.BodyLongitude, ActivePositions);
    RadixAspectsOrbit = radix_orb;
}

}  // namespace

void draw_solar_return_chart(int style) {
    TwoRingFlag = 0;
    chart_kind = ChartKind::kSolarReturn;
    if (style == 1) {
        TwoRingFlag = 1;
        // After the wheel's exchange: the return inside with its houses, the natal bodies outside.
        draw_chart_wheel(ActivePositions.BodyLongitude, SolarReturnPositions.BodyLongitude,
                         ActivePositions);
        legend("Radix planets outside");
    } else if (style == 2) {
        draw_western_wheel(170);
    } else if (style == 3) {
        draw_alto_azimuth_chart();
    }
}

void draw_transit_chart(int style) {
    TwoRingFlag = 0;
    chart_kind = ChartKind::kTransit;
    if (style == 1) {
        TwoRingFlag = 1;
        // After the wheel's exchange: the natal bodies and houses inside, the transits outside.
        draw_chart_wheel(TransitPositions.BodyLongitude, ActivePositions.BodyLongitude,
                         TransitPositions);
        radix_ephemeris(1, 260);
        legend("Transit planets outside");
    } else if (style == 2) {
        draw_western_wheel(170);
        print_at(std::string(34, ' '), 2, 2, kCyan);
    } else if (style == 3) {
        draw_alto_azimuth_chart();
    }
}

void draw_progressed_chart(int age) {
    chart_kind = ChartKind::kProgressed;
    draw_against_natal(ProgressedPositions, ProgressAspectsOrbit);
    age_header(" ", "  for", age, " year old");
    legend("Radix planets outside");
}

void draw_directed_chart(int age) {
    chart_kind = ChartKind::kDirections;
    draw_against_natal(DirectionsPositions, DirectionAspectsOrbit);
    age_header("'s ", " for", age, " years old");
    legend("Radix planets outside");
    houses_table(1, 260);
}
