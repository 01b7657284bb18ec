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
#include "persons/record.h"
#include "screen/format.h"
#include "shell/dialogs.h"
#include "shell/program.h"

namespace {

// Four characters hold at most 9999 days or years; an exponent could name
// more than the calendar carries.
constexpr double kLargestAge = 9999;

}  // namespace

bool typed_age(const std::string& answer, int& age) {
    if (answer == "\x1b") return false;
    double value = 0;
    if (!leading_number(answer, value) || value == 0 || std::fabs(value) > kLargestAge)
        return false;
    age = static_cast<int>(std::nearbyint(value));
    return true;
}

void solar_return_chart(int style) {
    TwoRingFlag = 0;
    if (!is_computed(SolarReturnPositions)) {
        show_message("INPUT SOLAR RETURN OPTION FIRST ", 0, 4);
        return;
    }
    draw_solar_return_chart(style);
}

void transit_chart(int style) {
    TwoRingFlag = 0;
    if (!is_computed(TransitPositions)) {
        show_message("INPUT TRANSIT OPTION FIRST ", 0, 4);
        return;
    }
    draw_transit_chart(style);
}

void progressed_chart() {
    int age = 0;
    if (!typed_age(show_message(" Progressed for wich age ? ", 1, 4), age)) return;
    progression_age = static_cast<std::int16_t>(age);
    compute_progressed_chart(age);
    draw_progressed_chart(age);
}

void directed_chart() {
    int age = 0;
    if (!typed_age(show_message("Primary directons: for wich age ? ", 1, 4), age)) return;
    direction_age = static_cast<std::int16_t>(age);
    compute_directed_chart(age);
    draw_directed_chart(age);
}

void moon_phase_transit_chart(double julian_day, float universal_hour) {
    swap_chart_kind_data();
    PersonRecord place = ActiveRecord;
    swap_chart_kind_data();
    TransitRecord = ActiveRecord;
    TransitPositions = ActivePositions;
    ActiveRecord = place;
    PersonRecord& r = ActiveRecord;
    calendar_date(julian_day, r.Month, r.Day, r.Year);
    r.Hour = universal_hour - r.TimeZone;
    normalise_date_hour(r.Month, r.Day, r.Year, r.Hour);
    compute_chart_positions();
    chart_kind = "Transit";
    swap_transit_data();
    transit_chart(1);
}
