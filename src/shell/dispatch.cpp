// The dispatch table: one command per key code.
#include <string>

#include "analyses/arabian_parts.h"
#include "analyses/dominants.h"
#include "analyses/energies.h"
#include "analyses/fortune.h"
#include "analyses/solstice.h"
#include "charts/alto_azimuth.h"
#include "charts/aspects.h"
#include "charts/wheel.h"
#include "cycles/biorhythm.h"
#include "cycles/compatibility.h"
#include "cycles/perpetual_calendar.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "export/save_screen_dialog.h"
#include "persons/bank_browser.h"
#include "persons/bank_list.h"
#include "persons/data_bank.h"
#include "persons/frames.h"
#include "persons/options.h"
#include "persons/settings.h"
#include "screen/dialogs.h"
#include "screen/format.h"
#include "screen/text.h"
#include "shell/derived_charts.h"
#include "shell/new_person.h"
#include "shell/program.h"
#include "tables/coordinates.h"
#include "tables/ephemeris.h"
#include "tables/header.h"
#include "tables/moon_phases.h"
#include "tables/moon_progression.h"

int last_dispatched_code = 0;

namespace {

void stop_question() {
    quit_requested = ask_stop();
}

void write_settings() {
    write_default_file(true);
}

// Character 142: shows or hides footer text 2 (colour 1 vanishes on the blue
// bar) and arms the credit box for the next command.
void toggle_footer() {
    credits_armed = true;
    footer_colour = footer_colour != 14 ? 14 : 1;
    draw_rom_text(360, 472, stored_text(kFooterText2), footer_colour, 8);
}

// Character 200 right after character 142.
void credit_box() {
    if (credits_armed) show_text_box({stored_text(kFooterText), stored_text(kFooterText2), stored_text(kFooterText3)});
}

// Y: the ages of a progressed or directed chart go along.
void ascendant_movement_command() {
    int years = 0;
    if (chart_kind == ChartKind::kProgressed) years = progression_age;
    if (chart_kind == ChartKind::kDirections) years = direction_age;
    if (!ascendant_movement(years)) not_available();
}

// J: the periods exist only for the year after a solar return.
void planets_influence_command() {
    if (!planets_influence()) not_available();
}

// S: the chart on screen comes back afterwards with one ring, of whatever
// kind it was.
void save_person() {
    save_to_data_bank(choose_data_bank("To save"));
    TwoRingFlag = 0;
    draw_chart_wheel(ActivePositions.BodyLongitude, nullptr, ActivePositions);
}

// Z: the Moon's progression exists for the radix and solar-return charts.
void moon_progression() {
    if (chart_kind == ChartKind::kRadix)
        moon_progression_radix();
    else if (chart_kind == ChartKind::kSolarReturn)
        moon_progression_solar_return();
    else
        not_available();
}

// K and Ctrl+K: a phase picked in the list gets the transit chart of its moment.
void moon_phases_of(int year) {
    const PhaseChoice choice = moon_phase_screen(year);
    if (choice.selected) moon_phase_transit_chart(choice.julian_day, choice.universal_hour);
}
void moon_phases() { moon_phases_of(chart_year()); }
void moon_phases_asked() { moon_phases_of(0); }

struct Command {
    int code;
    void (*run)();
};

// Every command key and its routine; a code not listed does nothing.
const Command commands[] = {
    {27, stop_question},           // Esc: the stop question
    // 315 (F1) never arrives here: the loop runs the menu (again, when F1 is
    // typed inside it) and dispatches its choice in the same pass.
    {316, latitude_command},       // F2: ecliptic latitude table
    {317, houses_command},         // F3: houses table
    {318, hour_angle_command},     // F4: hour angle table
    {319, alpha_delta_command},    // F5: right ascension and declination
    {320, altitude_azimuth_command},  // F6: altitude and azimuth
    {321, rise_set_command},       // F7: rising and setting
    {322, radix_ephemeris_command},
    {323, transit_ephemeris_command},
    {324, solar_return_ephemeris_command},
    {49, radix_chart_european},    // 1
    {50, radix_chart_western},     // 2
    {51, radix_chart_alto_azimuth},  // 3: alto-azimuth chart
    {52, [] { solar_return_chart(1); }},  // 4, 5, 6: solar-return chart styles
    {53, [] { solar_return_chart(2); }},
    {54, [] { solar_return_chart(3); }},
    {55, [] { transit_chart(1); }},  // 7, 8, 9: transit chart styles
    {56, [] { transit_chart(2); }},
    {57, [] { transit_chart(3); }},
    {65, show_aspectarium},        // A
    {66, biorhythm_command},       // B, Ctrl+B: biorhythm
    {2, biorhythm_ask_command},
    {67, compatibility_command},   // C, Ctrl+C: compatibility
    {3, transit_compatibility_command},
    {68, directed_chart},          // D: primary directions
    {69, dominant_elements_command},  // E
    {70, fortune_index_command},   // F
    {71, save_screen_dialog},      // G: save the screen
    {72, show_about_box},          // H
    {73, active_window_data},      // I
    {74, planets_influence_command},  // J
    {75, moon_phases},             // K, Ctrl+K: moon phases
    {11, moon_phases_asked},
    {76, eclipses_command},        // L, Ctrl+L: eclipses
    {12, eclipses_ask_command},
    {77, dominant_planets_command},  // M
    {78, new_person_command},      // N: new birth data
    {79, arabian_parts_command},   // O, Ctrl+O: Arabian parts
    {15, radix_arabian_parts_command},
    {80, progressed_chart},        // P: progressed chart
    {81, set_aspect_orbs},         // Q: aspect orbs
    {82, solar_return_option},     // R: solar-return option
    {83, save_person},             // S: save into a data bank
    {19, write_settings},          // Ctrl+S: write DEFAULT.DTA
    {84, transit_option},          // T: transit option
    {85, solstice_points_command},  // U, Ctrl+U: solstice points
    {21, radix_solstice_points_command},
    {86, planet_energies_command},  // V, Ctrl+V: energies
    {22, classical_energies_command},
    {87, calendar_command},        // W: perpetual calendar
    {88, swap_data_frames},        // X
    {89, ascendant_movement_command},  // Y
    {90, moon_progression},        // Z: the Moon's progression
    {339, clear_data_frames},      // Del
    {142, toggle_footer},          // hidden: footer text 2, arms the credits
    {200, credit_box},             // hidden: the credit box
};

}  // namespace

void dispatch_command(int code) {
    if (code == 0) return;
    last_dispatched_code = code;
    for (const Command& command : commands) {
        if (command.code == code) {
            command.run();
            return;
        }
    }
}
