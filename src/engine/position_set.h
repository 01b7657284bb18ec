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
    // The angles themselves: Cusp[1] and Cusp[10] in the quadrant systems,
    // not in the Equal (Midheaven) and Whole Sign (both) houses.
    float Ascendant = 0;
    float Midheaven = 0;
    float Ayanamsa = 0;             // subtracted from every longitude above; 0 tropical
};

extern PositionSet ActivePositions;
extern PositionSet ProgressedPositions;
extern PositionSet DirectionsPositions;
extern PositionSet TransitPositions;
extern PositionSet SolarReturnPositions;

extern float SiderealTimeHours;   // of the last moment computed, 0..24
extern float Obliquity;           // degrees
