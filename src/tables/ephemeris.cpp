// Ephemeris and houses tables, F3/F8/F9/F10, and the positions listing.
#include "tables/ephemeris.h"

#include <string>

#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/zodiac.h"
#include "persons/frames.h"
#include "screen/dialogs.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "tables/header.h"

namespace {

std::string degree_text(float longitude) {
    return format_deg_min(degree_in_sign(longitude), "\xF8");
}

// Line of 33 blanks with name, degrees, mark and sign written over it.
std::string listing_line(const std::string& name, float longitude, const std::string& mark) {
    // Positions count from 1, so 22 is index 21 and leaves 12 characters for the sign name;
    // anything longer is cut. Later texts overwrite earlier ones: a name of more than 11
    // characters loses its tail to the degrees at 12.
    std::string line(33, ' ');
    auto put = [&](std::size_t position, const std::string& text) {
        std::size_t at = position - 1;
        line.replace(at, std::min(text.size(), line.size() - at), text, 0,
                     std::min(text.size(), line.size() - at));
    };
    put(1, name);
    put(12, degree_text(longitude));
    put(20, mark);
    put(22, sign_name(sign_of(longitude)));
    return line;
}

}  // namespace

void clear_data_panel(int y) {
    // Only y selects the frame, and the whole frame is cleared whatever x the table is drawn at.
    if (y == UpperDataFrame.y1) {
        fill_box(UpperDataFrame.x1, UpperDataFrame.y1, UpperDataFrame.x2, UpperDataFrame.y2, kBlack);
    } else if (y == LowerDataFrame.y1) {
        fill_box(LowerDataFrame.x1, LowerDataFrame.y1, LowerDataFrame.x2, LowerDataFrame.y2, kBlack);
    }
}

// Reads the active pair and chart_kind as they stand. A caller that wants another chart must
// arrange both before the call, as derived_ephemeris does.
void ephemeris_table(int x, int y) {
    const PositionSet& set = ActivePositions;
    clear_data_panel(y);
    draw_box(x + 4, y, x + 154, y + 16, kBlue);
    draw_font_text(x + 8, y + 1, chart_kind_text(chart_kind), kCyan, kBlack);
    draw_box(x + 4, y + 16, x + 154, y + 32, kBlue);
    draw_font_text(x + 8, y + 17, "Ephemeris", kCyan, kBlack);
    // Indexed by body from 1 to 11 like BodyLongitude; element 0 is unused.
    int house[12] = {};
    house_positions(set.BodyLongitude, set.Cusp, house, 11);
    for (int i = 1; i <= 11; ++i) {
        // c is the middle of a 16-pixel row. With y = 260 the first row is centred on 300 and
        // spans 292 to 308, directly under the two headings; the eleventh ends at 468.
        int c = y + 24 + 16 * i;
        float longitude = set.BodyLongitude[i];
        draw_glyph_at(static_cast<float>(x + 15), static_cast<float>(c), stored_text(i));
        draw_font_text(x + 24, c - 7, degree_text(longitude), kCyan, kBlack);
        draw_glyph_at(static_cast<float>(x + 94), static_cast<float>(c),
                      stored_text_2(sign_of(longitude)));
        draw_font_text(x + 120, c - 7, roman_numeral(house[i]), kCyan, kBlack);
        // Both boxes share their left edge, so the narrower one adds the divider in front of the
        // house column.
        draw_box(x + 4, c - 8, x + 110, c + 8, kBlue);
        draw_box(x + 4, c - 8, x + 154, c + 8, kBlue);
    }
}

void houses_table(int x, int y) {
    // Held until the function returns, so that the cusps read through set belong to the chart kind
    // on screen.
    ChartKindExchange exchange;
    const PositionSet& set = ActivePositions;
    clear_data_panel(y);
    draw_box(x + 4, y, x + 154, y + 16, kBlue);
    draw_font_text(x + 10, y + 1, chart_kind_text(chart_kind).substr(0, 9) + " Houses", kCyan, kBlack);
    for (int h = 1; h <= 12; ++h) {
        // One heading instead of two puts the rows 16 pixels higher than in the ephemeris, so
        // twelve rows from y = 260 also end at 468.
        int c = y + 8 + 16 * h;
        draw_font_text(x + 10, c - 6, roman_numeral(h), kCyan, kBlack);
        draw_font_text(x + 50, c - 6, degree_text(set.Cusp[h]), kCyan, kBlack);
        draw_box(x + 4, c - 8, x + 154, c + 8, kBlue);
        draw_glyph_at(static_cast<float>(x + 138), static_cast<float>(c),
                      stored_text_2(sign_of(set.Cusp[h])));
    }
}

void radix_ephemeris(int x, int y) {
    // There is no exchange here: the bodies are those the active pair already holds, and the
    // temporary kind supplies the heading.
    const ChartKind kind = chart_kind;
    chart_kind = ChartKind::kRadix;
    ephemeris_table(x, y);
    chart_kind = kind;
}

namespace {

// The ephemeris of a derived chart in the active pair, whatever chart is on
// screen; `missing` when it has not been computed.
void derived_ephemeris(int x, int y, ChartKind derived, const PositionSet& set,
                       const char* missing) {
    // Tested before anything changes, so a missing chart leaves the panel and chart_kind
    // untouched.
    if (!is_computed(set)) {
        show_message(missing, kMessageBox, 4);
        return;
    }
    const ChartKind kind = chart_kind;
    // Set before the exchange is constructed, because the exchange goes by the current kind. The
    // inner block then ends the exchange while chart_kind still names the derived chart, and only
    // afterwards is the old kind restored.
    chart_kind = derived;
    {
        ChartKindExchange exchange;
        ephemeris_table(x, y);
    }
    chart_kind = kind;
}

}  // namespace

void transit_ephemeris(int x, int y) {
    derived_ephemeris(x, y, ChartKind::kTransit, TransitPositions, "INPUT TRANSIT OPTION FIRST ");
}

void solar_return_ephemeris(int x, int y) {
    derived_ephemeris(x, y, ChartKind::kSolarReturn, SolarReturnPositions,
                      "INPUT SOLAR RETURN OPTION FIRST ");
}

void houses_command() { houses_table(1, LowerDataFrame.y1); }
void radix_ephemeris_command() { radix_ephemeris(1, LowerDataFrame.y1); }
void transit_ephemeris_command() { transit_ephemeris(1, LowerDataFrame.y1); }
void solar_return_ephemeris_command() { solar_return_ephemeris(1, LowerDataFrame.y1); }

void positions_listing() {
    const PositionSet& set = ActivePositions;
    print_at(" E P H E M E R I S ", 4, 49, kCyan);
    for (int i = 1; i <= 11; ++i) {
        // A zero mark becomes an empty text, which leaves column 20 blank instead of putting a
        // null character in the line.
        std::string mark = set.RetroMark[i] ? std::string(1, set.RetroMark[i]) : "";
        print_at(listing_line(body_name(i), set.BodyLongitude[i], mark), 2 * i + 6, 44, kCyan);
    }
    print_at("*** HOUSES ***", 32, 52, kCyan);
    // Cusps take every second text row from 34 to 56, below the bodies on 8 to 28 and the heading
    // on 32.
    for (int h = 1; h <= 12; ++h)
        print_at(listing_line(roman_numeral(h), set.Cusp[h], ""), 2 * h + 32, 44, kCyan);
    frame_data_block(3);
    if (chart_kind == ChartKind::kRadix) {
        print_at("Press 1,2, or 3 to select", 51, 3, kCyan);
        print_at("a different chart style ", 53, 3, kCyan);
    }
}
