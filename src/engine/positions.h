// Geocentric positions of the Sun, Moon, planets and lunar node.
#pragma once

#include "engine/position_set.h"
#include "persons/record.h"

// Fills ActivePositions bodies 1..last_body (the Moon step also fills the
// node) and sets SiderealTimeHours and Obliquity. Cusps are not touched.
void compute_positions(const PersonRecord& record, float universal_hours, int last_body);
// The bodies alone, for lists that show neither sidereal time nor obliquity:
// with the precise engine the two stay the classic theory's (the library's
// cost as much as two bodies).
void compute_body_positions(const PersonRecord& record, float universal_hours, int last_body);

// c(k) + c(k+1) T + c(k+2) T^2 for k = 1, 4, 8, 11, 14.
float element_value(int body, int k, float T);
float element_coefficient(int body, int k);
// Eccentric anomaly in radians.
float solve_kepler(float e, float M);

struct MoonPosition {
    float longitude = 0;  // floored to 0.01, 0..360
    float latitude = 0;
    float node_longitude = 0;
};
MoonPosition moon_position(float T);
