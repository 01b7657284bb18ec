// The coordinate screens of the chart on screen: F2 ecliptic latitude, F4
// hour angle, F5 right ascension and declination, F6 altitude and azimuth,
// F7 rising, transit and setting.
#pragma once

// (x, y) is the panel origin; the commands pass the lower frame (1, 260).
void latitude_screen(int x, int y);          // F2
void hour_angle_screen(int x, int y);        // F4
void alpha_delta_screen(int x, int y);       // F5
void altitude_azimuth_screen(int x, int y);  // F6, also the sky chart's upper frame
// F7: drawn over (x, y)-(220, 469), which is saved; waits for a key or a
// click and puts the pixels back.
void rise_set_screen(int x, int y);

void latitude_command();
void hour_angle_command();
void alpha_delta_command();
void altitude_azimuth_command();
void rise_set_command();

// Local clock times of one body of the active pair; 0 where it does not
// rise or set. Every computation starts from the pair as it stands, and the
// pair, SiderealTimeHours and Obliquity are as before afterwards.
struct RiseTransitSet {
    float rise, transit, set;
};
RiseTransitSet rise_transit_set(int body);
