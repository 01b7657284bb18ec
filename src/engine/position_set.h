// Computed positions of one chart: eleven bodies and twelve house cusps.
#pragma once

enum BodyIndex : int {
    kSun = 1, kMoon, kMercury, kVenus, kMars, kJupiter, kSaturn, kUranus,
    kNeptune, kPluto, kNode
};

struct PositionSet {
    float BodyLongitude[12] = {};   // 1..11, degrees 0 <= v < 360, floored to 0.01
    float BodyLatitude[12] = {};    // 1..11, degrees, negative south
    float Cusp[13] = {};            // 1..12: 1 Ascendant, 4 IC, 7 Descendant, 10 MC
    char RetroMark[12] = {};        // ' ' direct, 'r' retrograde, 0 (empty) Moon and node
};

extern PositionSet ActivePositions;
extern PositionSet ProgressedPositions;
extern PositionSet DirectionsPositions;
extern PositionSet TransitPositions;
extern PositionSet SolarReturnPositions;

extern float SiderealTimeHours;   // of the last moment computed, 0..24
extern float Obliquity;           // degrees
