// Zodiac signs, dignities and planetary condition tests.
#pragma once

#include <string>

int sign_of(float longitude);     // 1 Aries .. 12 Pisces
std::string sign_name(int sign);  // "Aries" .. "Pisces", else ""
float degree_in_sign(float longitude);
int element_of_sign(int sign);  // 1 Fire, 2 Earth, 3 Air, 4 Water
int ruler_of_sign(int sign, bool traditional);
int exalted_in_sign(float longitude, bool traditional);
int detriment_in_sign(float longitude, bool traditional);
int decanate_sign(float longitude);
int navamsa_sign(float longitude);
float forty_degree_phase(float longitude);
float illuminated_fraction(float sun_longitude, float moon_longitude);
std::string moon_trend(float sun_longitude, float moon_longitude);  // "Up" or "Down"
// Against bodies 1..n of ActivePositions.
bool is_afflicted(int body, int n);
bool planet_is_weak(int body, int n);
// Ascending sort of values[1..upper_index], companions moved along.
void sort_with_companion(float* values, int* companions, int upper_index);
