// The program itself: start-up, the command loop and the ending.
#pragma once

#include <cstdint>
#include <string>

// Runs KELVORAN on the active platform backend; returns the exit status.
int run_kelvoran();

// State of the command loop for the whole run.
extern std::int16_t command_code;     // next command (key code), 0 = none
extern bool quit_requested;           // the stop question's answer
extern bool menu_pending;             // open the menu once after the first chart
extern bool credits_armed;            // character 142 was the last command
extern std::int16_t footer_colour;    // colour of footer text 2: 0, then 14 or 1
extern std::int16_t progression_age;  // last age of the progressed chart
extern std::int16_t direction_age;    // last age of the primary directions

// Runs the command of a key code; codes without a command do nothing.
void dispatch_command(int code);
// The last non-zero code handed to dispatch_command (tests observe it).
extern int last_dispatched_code;

// The blue status bar with footer text 1, and the menu strip at the right
// edge that the loop redraws after every command.
void draw_status_bar();
void draw_menu_strip();

// Start-up check of a shipped picture: ends the program with a message in
// text mode when the file is missing, empty or not exactly `size` bytes.
void check_data_file(const std::string& name, long size);

// The title screen: the picture put by exclusive-or on colour 11 between two
// fades; saved_palette receives the palette to fade back from.
struct Palette;
void title_screen(Palette& saved_palette);
