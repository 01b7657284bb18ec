// The derived charts' commands.
#include "shell/derived_charts.h"

#include <cmath>
#include <string>

#include "charts/derived.h"
#include "charts/wheel.h"
#include "engine/calendar.h"
#include "engine/derived.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "persons/entry.h"
#include "persons/places.h"
#include "persons/record.h"
#include "screen/dialogs.h"
#include "screen/editors.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "shell/program.h"
#include "tables/ephemeris.h"

namespace {

// Four characters hold at most 9999 days or years; an exponent could name
// more than the calendar carries.
constexpr double kLargestAge = 9999;

// The computed option's listing, then a key for its chart (the key is used up).
void list_and_wait() {
    // Passed as before_exchange, so it runs while the active pair still holds the derived moment;
    // after the exchange the listing would show the natal chart.
    positions_listing();
    draw_font_text(8, 392, "Hit any key for the chart", kCyan, kBlack);
    wait_any_key();
}

// An abandoned option: the natal record back, the radix chart, the set not computed.
void abandon_option(const PersonRecord& natal, PositionSet& set) {
    // The record is restored before the radix chart is drawn from it. Clearing the set makes
    // is_computed false, so the chart keys ask for the option again.
    ActiveRecord = natal;
    chart_kind = ChartKind::kRadix;
    radix_chart_european();
    clear_position_set(set);
}

}  // namespace

// Rounding comes before the range test, so 1799.5 becomes 1800 and passes while 1799.4 is refused.
// The negated comparison also refuses a NaN, and year is left alone on failure.
bool typed_year(const std::string& text, int& year) {
    double value = 0;
    if (!leading_number(text, value)) return false;
    const double rounded = std::nearbyint(value);
    if (!(rounded >= 1800 && rounded <= 2100)) return false;
    year = static_cast<int>(rounded);
    return true;
}

// The natal pair must be copied into the slot before the active pair is overwritten; the saved
// natal Sun is the longitude the return is computed for. Do not pass SolarReturnRecord itself as
// moment: the first line overwrites it.
void compute_solar_return_of(const PersonRecord& moment, void (*before_exchange)()) {
    SolarReturnRecord = ActiveRecord;
    SolarReturnPositions = ActivePositions;
    ActiveRecord = moment;
    compute_solar_return_positions(SolarReturnRecord, SolarReturnPositions.BodyLongitude[kSun]);
    if (before_exchange) before_exchange();
    swap_solar_return_data();
    chart_kind = ChartKind::kSolarReturn;
}

// Works in the same order as the solar return, but computes the positions for the moment as given,
// with no natal longitude to match. Here too, moment must not be the slot's own record.
void compute_transit_of(const PersonRecord& moment, void (*before_exchange)()) {
    TransitRecord = ActiveRecord;
    TransitPositions = ActivePositions;
    ActiveRecord = moment;
    compute_chart_positions();
    if (before_exchange) before_exchange();
    swap_transit_data();
    chart_kind = ChartKind::kTransit;
}

void solar_return_option() {
    // The forms below write into ActiveRecord, so the natal pair is saved first, both for
    // abandoning and for the computation.
    SolarReturnRecord = ActiveRecord;
    SolarReturnPositions = ActivePositions;
    // A year out of range or a place not chosen starts the round again with a fresh screen; only
    // Esc at the year leaves without a chart.
    for (;;) {
        chart_kind = ChartKind::kSolarReturn;
        fill_box(0, 0, 639, 470, kBlack);
        draw_entry_screen();
        draw_rom_text(8, 216, chart_kind_text(chart_kind) + " data", kCyan, 8);
        draw_rom_text(16, 248, "Year: ?", kCyan, 8);
        draw_rom_text(16, 392, "Year of Anniversary then Enter", kCyan, 8);
        draw_rom_text(16, 408, "Esc to abort", kCyan, 8);
        const LineEdit edit = edit_line(32, 11, "", 4, 4);
        int year = 0;
        bool valid = typed_year(edit.text, year);
        // Esc is tested before the year is used, so it abandons the option even when a valid year
        // has been typed.
        if (key_code(edit.key) == kKeyEsc) {
            abandon_option(SolarReturnRecord, SolarReturnPositions);
            return;
        }
        if (valid) {
            ActiveRecord.Year = static_cast<std::int16_t>(year);
            valid = choose_place();
        }
        if (valid) break;
    }
    // The forms filled in the moment over the natal record; the natal pair goes back first.
    const PersonRecord moment = ActiveRecord;
    ActiveRecord = SolarReturnRecord;
    ActivePositions = SolarReturnPositions;
    compute_solar_return_of(moment, list_and_wait);
    solar_return_chart(1);
}

void transit_option() {
    fill_box(0, 0, 639, 470, kBlack);
    TransitRecord = ActiveRecord;
    TransitPositions = ActivePositions;
    chart_kind = ChartKind::kTransit;
    draw_entry_screen();
    // The place is asked for only once the date and hour are accepted; giving up either one takes
    // the same way out.
    if (!enter_date_hour(chart_kind_text(chart_kind)) || !choose_place()) {
        abandon_option(TransitRecord, TransitPositions);
        return;
    }
    // The typed moment needs a copy of its own, since the next line puts the natal record back
    // over it and compute_transit_of expects the natal pair to be active.
    const PersonRecord moment = ActiveRecord;
    ActiveRecord = TransitRecord;
    ActivePositions = TransitPositions;
    compute_transit_of(moment, list_and_wait);
    transit_chart(1);
}

// Negative ages are allowed, and the limit is applied before rounding: 9999.4 is refused. Halves
// go to the even number, so 12.5 gives 12. The age is written only on success.
bool typed_age(const std::string& answer, int& age) {
    if (answer == "\x1b") return false;
    double value = 0;
    if (!leading_number(answer, value) || value == 0 || std::fabs(value) > kLargestAge)
        return false;
    age = static_cast<int>(std::nearbyint(value));
    return true;
}

void solar_return_chart(int style) {
    // The ring flag is cleared even when only the message follows.
    TwoRingFlag = 0;
    if (!is_computed(SolarReturnPositions)) {
        show_message("INPUT SOLAR RETURN OPTION FIRST ", kMessageBox, 4);
        return;
    }
    draw_solar_return_chart(style);
}

void transit_chart(int style) {
    TwoRingFlag = 0;
    if (!is_computed(TransitPositions)) {
        show_message("INPUT TRANSIT OPTION FIRST ", kMessageBox, 4);
        return;
    }
    draw_transit_chart(style);
}

void progressed_chart() {
    int age = 0;
    // "wich" and "directons" are the system's own texts, spelt as it spells them.
    if (!typed_age(show_message(" Progressed for wich age ? ", kInputBox, 4), age)) return;
    // The age is kept for later commands, such as the ascendant movement, which reads it while
    // this chart is showing. The limit of 9999 in typed_age makes the 16-bit cast lossless.
    progression_age = static_cast<std::int16_t>(age);
    compute_progressed_chart(age);
    draw_progressed_chart(age);
}

void directed_chart() {
    int age = 0;
    if (!typed_age(show_message("Primary directons: for wich age ? ", kInputBox, 4), age)) return;
    // Directions keep their age in a variable separate from the progressed chart's, so neither
    // command disturbs the other's.
    direction_age = static_cast<std::int16_t>(age);
    compute_directed_chart(age);
    draw_directed_chart(age);
}

void moon_phase_transit_chart(double julian_day, float universal_hour) {
    ChartKindExchange exchange;
    // Copied before restore is called, so the place and zone are those of the chart on screen.
    PersonRecord place = ActiveRecord;
    exchange.restore();
    PersonRecord& r = place;
    calendar_date(julian_day, r.Month, r.Day, r.Year);
    // Zones count hours west, so local time is universal time minus the zone: 3h in zone 5 gives
    // -2, which is 22h of the day before. The normalising call after it brings such hours and
    // their date back into range.
    r.Hour = universal_hour - r.TimeZone;
    normalise_date_hour(r.Month, r.Day, r.Year, r.Hour);
    compute_transit_of(place);
    transit_chart(1);
}
