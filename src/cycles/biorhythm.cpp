// The biorhythm screen.
#include "cycles/biorhythm.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cycles/month.h"
#include "engine/calendar.h"
#include "persons/record.h"
#include "platform/platform.h"
#include "screen/dialogs.h"
#include "screen/editors.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"

// Computes a month of sine values counted from a birth date and runs the modal screen that plots
// them. show_biorhythm settles the starting month, saves the screen beneath, then loops:
// biorhythm_month builds the table, draw_month paints it, and a key moves the month through step.
// Month and year are the caller's own variables, changed in place. draw_month repaints only the
// inner panel, so the name and legend are drawn once before the loop.
const BiorhythmCycle kBiorhythmCycles[4] = {
    {23, "EARTH", kBrown},
    {28, "FIRE", kYellow},
    {33, "AIR", kLightCyan},
    {42, "WATER", kBlue},
};

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// The plot area in pixels, and the box around it that holds the titles.
constexpr int kPlotLeft = 100, kPlotTop = 170, kPlotRight = 540, kPlotBottom = 310;

void put_text(const std::string& text, int row, int column, int colour) {
    set_text_colour(colour);
    locate(row, column);
    print_text(text, false);
}

// Column that centres a text on the 80-column grid.
int centred_column(const std::string& text) {
    const float column = 41.0f - static_cast<float>(text.size()) / 2.0f;
    return static_cast<int>(std::nearbyint(column));
}

int view_x(float world_x) { return static_cast<int>(std::lround(world_to_view_x(world_x))); }
int view_y(float world_y) { return static_cast<int>(std::lround(world_to_view_y(world_y))); }

void draw_moon_phase(int t, int age) {
    const float x = world_to_view_x(static_cast<float>(t));
    const float y = world_to_view_y(0.0f);
    const float radius = world_to_view_length(0.5f);
    // The age rises by one a day and wraps after 29, so matching four exact values marks each
    // phase on a single day of a lunation. The other ages draw nothing.
    switch (age) {
        case 0:
            draw_circle(x, y, radius, kDarkGrey);
            flood_fill(view_x(static_cast<float>(t)), view_y(0.0f), kDarkGrey, kDarkGrey);
            break;
        case 7:
            draw_circle(x, y, radius, kWhite, 1.57f, 4.71f);
            draw_circle(world_to_view_x(static_cast<float>(t) + 0.1f), y, radius, kWhite, 1.57f,
                        4.71f, 1.57f);
            break;
        case 15:
            draw_circle(x, y, radius, kWhite);
            flood_fill(view_x(static_cast<float>(t)), view_y(0.0f), kWhite, kWhite);
            break;
        case 22:
            draw_circle(x, y, radius, kWhite, 4.71f, 1.57f);
            draw_circle(world_to_view_x(static_cast<float>(t) - 0.2f), y, radius, kWhite, 4.71f,
                        1.57f);
            break;
        default:
            break;
    }
}

void draw_month(const BiorhythmMonth& table, int month, int year) {
    // Wipes the month shown before, title included. The box is in screen pixels, so each call ends
    // by resetting the viewport and world window.
    fill_box(100, 150, 540, 330, kBlack);
    draw_box(100, 150, 540, 330, kRed);
    const std::string title = month_name(month) + " " + number_text(year);
    put_text(title, 21, centred_column(title), kYellow);

    draw_box(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom, kRed);
    set_viewport(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom);
    const int days = table.days;
    // Day 1 and the last day fall on the side edges whatever the month's length. The 1.1 leaves a
    // margin beyond the sine's -1..1, and the day ticks use the lower one.
    set_world_window(1.0f, -1.1f, static_cast<float>(days), 1.1f);
    set_text_colour(kYellow);

    for (int half = 2; half <= 2 * days; ++half)
        plot(view_x(static_cast<float>(half) / 2.0f), view_y(0.0f), kYellow);

    for (int t = 1; t <= days; ++t) {
        const float x = static_cast<float>(t);
        // Blacks out the whole-day dot laid by the loop above, so the zero line keeps only the
        // half-day dots, such as 1.5 and 2.5.
        plot(view_x(x), view_y(0.0f), kBlack);
        draw_moon_phase(t, moon_age(month, t, year));
        if (t % 5 == 0) {
            draw_line(view_x(x), view_y(-1.02f), view_x(x), view_y(-1.1f), kYellow);
            // The 12 adds the plot's left edge, pixel 100, in 8-pixel text columns. Day 15 of 30
            // lies near pixel 212 of the plot's 440, which gives 26 + 12 = column 38.
            if (t < 30) put_text(number_text(t), 41, view_x(x) / 8 + 12, kYellow);
        }
        draw_line(view_x(x), view_y(-1.07f), view_x(x), view_y(-1.1f), kYellow);
    }

    for (int k = 1; k <= 4; ++k) {
        const int colour = kBiorhythmCycles[k - 1].colour;
        // A segment joins day t to t + 1, so the loop stops a day early; the table has no row
        // after 31. Curves come last so the moon discs do not cover them.
        for (int t = 1; t < days; ++t) {
            const float x = static_cast<float>(t);
            draw_line(view_x(x), view_y(table.value[t][k]), view_x(x + 1.0f),
                      view_y(table.value[t + 1][k]), colour);
        }
    }
    reset_world_window();
    reset_viewport();
}

// Moves by whole months or years; a step past the year field's reach stays put.
void step(std::int16_t& month, std::int16_t& year, int months, int years) {
    // Counts months from January of year 0 so that one sum carries over year ends: January 2024
    // less one month is 24287, which gives 2023 and month 12. Negative totals need their own form
    // because C++ division truncates toward zero: -1 must give December of year -1.
    const int total = (year + years) * 12 + (month - 1) + months;
    const int new_year = total >= 0 ? total / 12 : -((-total + 11) / 12);
    if (new_year < kFirstYear || new_year > kLastYear) return;
    year = static_cast<std::int16_t>(new_year);
    month = static_cast<std::int16_t>(total - new_year * 12 + 1);
}

}  // namespace

float cycle_value(float days, int period) {
    const float angle = kTwoPi * days / static_cast<float>(period);
    return std::sin(angle);
}

BiorhythmMonth biorhythm_month(double birth_jd, int month, int year) {
    BiorhythmMonth table;
    table.days = days_in_month(month, year);
    double jd = julian_day(month, 1, year);
    for (int t = 1; t <= table.days; ++t) {
        // The distance has no sign, so days before the birth mirror those after it: 7 days on
        // either side give sin(pi / 2) = 1 in the 28-day cycle.
        const float d = static_cast<float>(std::fabs(jd - birth_jd));
        table.value[t][5] = d;
        for (int k = 1; k <= 4; ++k) table.value[t][k] = cycle_value(d, kBiorhythmCycles[k - 1].period);
        jd += 1;
    }
    return table;
}

void show_biorhythm(const std::string& name, double birth_jd, std::int16_t& month,
                    std::int16_t& year) {
    if (month == 0 && year == 0) {
        std::vector<std::string> values = {"  ", "    "};
        const std::string hint = "Use \x19\x18 then Enter when done";
        // "Biorithms" is the system's own title, spelt as it spells it.
        if (!edit_form(200, "Biorithms", hint, {"Month ", "Year  "}, values, kRed, kNoHelp)) return;
        // A blank field reads as 0, so an unfilled month or year fails the range test. The range
        // binds typed values only; the keys can step past it.
        const int typed_month = field_number(values[0]);
        const int typed_year = field_number(values[1]);
        if (typed_month < 1 || typed_month > 12 || typed_year < 1582 || typed_year > 2200) {
            show_message("1582 =< Year <= 2200  Hit any key", kMessageBox, 0);
            return;
        }
        month = static_cast<std::int16_t>(typed_month);
        year = static_cast<std::int16_t>(typed_year);
    }

    // Saved before anything is painted and put back at the end; the returns above come earlier and
    // have nothing to restore.
    const Image under = save_rect(80, 130, 560, 350);
    fill_box(80, 130, 560, 350, kBlack);
    draw_box(80, 130, 560, 350, kRed);
    draw_box(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom, kRed);
    draw_box(100, 150, 540, 330, kRed);
    const std::string title = name + "'s Biorhythm";
    put_text(title, 18, centred_column(title), kCyan);
    const int legend_columns[4] = {24, 34, 44, 54};
    for (int k = 0; k < 4; ++k)
        put_text(kBiorhythmCycles[k].legend, 43, legend_columns[k], kBiorhythmCycles[k].colour);

    for (;;) {
        draw_month(biorhythm_month(birth_jd, month, year), month, year);
        const int key = wait_key();
        if (key == kKeyEsc) break;
        if (key == kKeyRight) step(month, year, 1, 0);
        else if (key == kKeyLeft) step(month, year, -1, 0);
        else if (key == kKeyPgDn) step(month, year, 0, 1);
        else if (key == kKeyPgUp) step(month, year, 0, -1);
    }

    reset_viewport();
    reset_world_window();
    put_image(80, 130, under, PutMode::Copy);
    set_text_colour(kCyan);
}

void biorhythm_command() {
    const ClockReading today = platform_clock();
    std::int16_t month = static_cast<std::int16_t>(today.month);
    std::int16_t year = static_cast<std::int16_t>(today.year);
    show_biorhythm(field_text(ActiveRecord.Name),
                   julian_day(ActiveRecord.Month, ActiveRecord.Day, ActiveRecord.Year), month, year);
}

void biorhythm_ask_command() {
    std::int16_t month = 0, year = 0;
    show_biorhythm(field_text(ActiveRecord.Name),
                   julian_day(ActiveRecord.Month, ActiveRecord.Day, ActiveRecord.Year), month, year);
}
