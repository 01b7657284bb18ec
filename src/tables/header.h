// The moment and place of the chart on screen: the chart header, the data
// block of the entry screen and the listing, and the active window data (I).
#pragma once

#include <string>
#include <vector>

// Drawn by the chart wheels at the top left, with the status-bar footer.
void chart_header();
// Level 1: kind, name, date and hour; 2 adds the place and coordinates;
// 3 adds the Julian day and the sidereal time.
void frame_data_block(int level);
// I: the data of the chart on screen in a text box; waits for a key.
void active_window_data();
// The twelve lines of that box, from ActiveRecord as it stands.
std::vector<std::string> active_window_lines();

// Date text, a blank and the clock time, as every display of a moment shows it.
std::string moment_text();
