// The compatibility box.
#include "cycles/compatibility.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cycles/month.h"
#include "engine/calendar.h"
#include "persons/record.h"
#include "screen/dialogs.h"
#include "screen/editors.h"
#include "screen/format.h"
#include "screen/screen.h"

namespace {

// Turns the number of days between two dates into percentages of closeness in phase and shows them
// in a text box. show_compatibility takes the second date from its arguments or from a form, and
// compatibility_lines measures the distance and formats what compatibility_of returns. The period,
// factor and label tables share one index, so a cycle must keep the same place in each.
constexpr int kPeriods[4] = {23, 28, 33, 42};
// 100 / period, held as the float constants the percentages are made from.
constexpr float kPercentPerDay[4] = {4.347826f, 3.5714285f, 3.030303f, 2.3809523f};
const char* const kLabels[4] = {"    physical    = ", "    sensitivity = ",
                                "    cognitive   = ", "    deep        = "};

std::string percent(int value) {
    return number_text(value) + "%";
}

}  // namespace

Compatibility compatibility_of(long days_apart) {
    const long days = std::labs(days_apart);
    Compatibility result{};
    int sum = 0;
    for (int k = 0; k < 4; ++k) {
        // Closeness falls from 100 at day 0 to 0 at half the period and climbs back, the fabs
        // folding the second half. Dates 100 days apart leave 8, 16, 1 and 16 days in the four
        // cycles, which give 30, 14, 94 and 24.
        const float day_in_cycle = static_cast<float>(days % kPeriods[k]);
        const float closeness = std::fabs(100.0f - 2.0f * day_in_cycle * kPercentPerDay[k]);
        result.cycle[k] = static_cast<int>(std::nearbyint(closeness));
        sum += result.cycle[k];
    }
    // Averages the rounded figures, the ones displayed: 30, 14, 94 and 24 give 40.5, and nearbyint
    // by default rounds the tie to the even 40.
    const float average = static_cast<float>(sum) / 4.0f;
    result.average = static_cast<int>(std::nearbyint(average));
    return result;
}

std::vector<std::string> compatibility_lines(int birth_month, int birth_day, int birth_year,
                                             int month, int day, int year) {
    const double apart = std::fabs(julian_day(month, day, year) -
                                   julian_day(birth_month, birth_day, birth_year));
    const Compatibility c = compatibility_of(std::lround(apart));
    std::vector<std::string> lines = {
        "                 Compatibility",
        date_text(birth_month, birth_day, birth_year) + " / " + date_text(month, day, year),
        "",
    };
    for (int k = 0; k < 4; ++k) lines.push_back(kLabels[k] + percent(c.cycle[k]));
    lines.push_back(std::string(30, '-'));
    lines.push_back("    average     = " + percent(c.average));
    return lines;
}

void show_compatibility(std::int16_t& month, std::int16_t& day, std::int16_t& year) {
    if (month == 0 && day == 0 && year == 0) {
        std::vector<std::string> values = {"  ", "  ", "    "};
        const std::string hint = "Use \x19\x18 then Enter when done";
        if (!edit_form(200, "Compatibility (2nd date)", hint, {"Month ", "Day   ", "Year  "},
                       values, kRed, kNoHelp))
            return;
        const int m = field_number(values[0]);
        const int d = field_number(values[1]);
        const int y = field_number(values[2]);
        // The caller's date is written only after the typed one has passed this test, so an
        // abandoned or refused form leaves it at 0.
        if (!is_valid_date(m, d, y)) {
            show_message(date_text(m, d, y) + " not valid", kMessageBox, 0);
            return;
        }
        month = static_cast<std::int16_t>(m);
        day = static_cast<std::int16_t>(d);
        year = static_cast<std::int16_t>(y);
    }
    show_text_box(compatibility_lines(ActiveRecord.Month, ActiveRecord.Day, ActiveRecord.Year,
                                      month, day, year));
}

void compatibility_command() {
    std::int16_t month = 0, day = 0, year = 0;
    show_compatibility(month, day, year);
}

void transit_compatibility_command() {
    // The transit date stays 0/0/0 until a transit has been computed, which
    // would otherwise open the form as if C had been typed.
    if (TransitRecord.Month == 0 && TransitRecord.Day == 0 && TransitRecord.Year == 0) {
        show_message("INPUT TRANSIT OPTION FIRST ", kMessageBox, 4);
        return;
    }
    // At least one part is nonzero here, so show_compatibility goes straight to the result. It
    // gets local copies, and the record itself stays untouched.
    std::int16_t month = TransitRecord.Month, day = TransitRecord.Day, year = TransitRecord.Year;
    show_compatibility(month, day, year);
}
