// The eighteen Arabian parts of a chart (O for the chart kind on screen,
// Ctrl+O for the natal chart).
#pragma once

#include "engine/position_set.h"

struct ArabianPart {
    const char* name;
    int a, b;  // the two planets, BodyIndex 1..7
};
constexpr int kArabianPartCount = 18;
extern const ArabianPart kArabianParts[kArabianPartCount];

// By day Asc + B - A, by night Asc + A - B, in 0..360.
float arabian_part_longitude(const ArabianPart& part, const PositionSet& set, bool night);
// The Sun below the horizon for ActiveRecord's place at the sidereal time
// in effect; the Sun exactly on the horizon makes a day chart.
bool is_night_chart();

// use_chart_kind 1: the chart kind on screen; 0: the natal chart.
void arabian_parts(int use_chart_kind);
void arabian_parts_command();
void radix_arabian_parts_command();
