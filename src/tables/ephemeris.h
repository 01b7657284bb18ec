// The positions and houses tables in the data frames, the function-key
// ephemerides and the full-screen text listing.
#pragma once

// (x, y) is the panel origin: (1, 50) upper frame, (1, 260) lower frame.
void ephemeris_table(int x, int y);       // bodies of ActivePositions
void houses_table(int x, int y);          // cusps of the chart kind on screen
void radix_ephemeris(int x, int y);       // F8
void transit_ephemeris(int x, int y);     // F9
void solar_return_ephemeris(int x, int y);  // F10
// The commands F3, F8, F9 and F10, drawing into the lower frame (1, 260).
void houses_command();
void radix_ephemeris_command();
void transit_ephemeris_command();
void solar_return_ephemeris_command();
// Text listing of bodies and houses with the data block, after new data.
void positions_listing();
// y 50 clears the upper frame, y 260 the lower one; any other y nothing.
void clear_data_panel(int y);
