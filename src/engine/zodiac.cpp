/*
 * Derives signs, dignities, subdivisions and lunar phase from longitudes, and judges from them
 * whether a body is weak. Most functions are plain arithmetic on a longitude in 0..360, with
 * sign_of as the common first step and kDignities as the lookup behind rulers, exaltations and
 * detriments. is_afflicted and planet_is_weak read ActivePositions instead, so its longitudes, and
 * for the latter its cusps, must be filled first. The sort at the end is a separate helper.
 */
#include "engine/zodiac.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/houses.h"
#include "engine/position_set.h"

namespace {

// The entries are body numbers, 1 for the Sun and 2 for the Moon up to 10 for Pluto, with 0 for
// none. The traditional columns use no body beyond 7, Saturn: Scorpius has ruler 10 but
// traditional ruler 5.
struct SignDignities {
    int ruler, ruler_traditional;
    int exalted, exalted_traditional;
    int detriment, detriment_traditional;
};

// Sign 1..12; index 0 unused.
const SignDignities kDignities[13] = {
    {0, 0, 0, 0, 0, 0},  {5, 5, 1, 1, 4, 4},  // Aries
    {4, 4, 2, 2, 5, 5},                       // Taurus
    {3, 3, 0, 0, 6, 6},                       // Gemini
    {2, 2, 6, 6, 7, 7},                       // Cancer
    {1, 1, 0, 0, 8, 7},                       // Leo
    {3, 3, 3, 3, 9, 6},                       // Virgo
    {4, 4, 7, 7, 5, 5},                       // Libra
    {10, 5, 8, 0, 4, 4},                      // Scorpius
    {6, 6, 0, 0, 3, 3},                       // Sagittarius
    {7, 7, 5, 5, 2, 2},                       // Capricorn
    {8, 7, 0, 0, 1, 1},                       // Aquarius
    {9, 6, 4, 4, 3, 3},                       // Pisces
};

const char* const kSignNames[13] = {"",          "Aries",    "Taurus", "Gemini",   "Cancer",
                                    "Leo",       "Virgo",    "Libra",  "Scorpius", "Sagittarius",
                                    "Capricorn", "Aquarius", "Pisces"};

bool valid_sign(int sign) {
    return sign >= 1 && sign <= 12;
}

double frac(double x) {
    return x - std::trunc(x);
}

}  // namespace

// Expects 0 up to but not including 360: 45 gives 2, while 360 gives 13, which valid_sign then
// rejects in the lookups.
int sign_of(float longitude) {
    return static_cast<int>(std::trunc(longitude / 30.0)) + 1;
}

std::string sign_name(int sign) {
    return valid_sign(sign) ? kSignNames[sign] : "";
}

float degree_in_sign(float longitude) {
    // The whole degrees come from the longitude's own whole degrees:
    // frac(longitude / 30) * 30 falls a hair short at exact degrees (40 gave 9).
    const double whole = std::fmod(std::trunc(static_cast<double>(longitude)), 30.0);
    return static_cast<float>(whole + (longitude - std::trunc(static_cast<double>(longitude))));
}

int element_of_sign(int sign) {
    if (!valid_sign(sign)) return 0;
    // The elements repeat every four signs, so Aries, Leo and Sagittarius all give 1.
    return (sign - 1) % 4 + 1;
}

int ruler_of_sign(int sign, bool traditional) {
    if (!valid_sign(sign)) return 0;
    return traditional ? kDignities[sign].ruler_traditional : kDignities[sign].ruler;
}

int exalted_in_sign(float longitude, bool traditional) {
    const int sign = sign_of(longitude);
    if (!valid_sign(sign)) return 0;
    return traditional ? kDignities[sign].exalted_traditional : kDignities[sign].exalted;
}

int detriment_in_sign(float longitude, bool traditional) {
    const int sign = sign_of(longitude);
    if (!valid_sign(sign)) return 0;
    return traditional ? kDignities[sign].detriment_traditional : kDignities[sign].detriment;
}

int decanate_sign(float longitude) {
    const double decan = std::trunc(degree_in_sign(longitude) / 10.0);
    // Each further ten degrees of a sign moves on four signs, to the next one of the same element.
    // At 45, 15 degrees into Taurus, decan is 1 and 165 falls in Virgo, sign 6.
    return sign_of(float_modulo(static_cast<float>(longitude + 120.0 * decan), 360.0f));
}

int navamsa_sign(float longitude) {
    // 3.2 is degrees and minutes, 3°20', a ninth of a sign. The 108 parts of the circle run
    // through the signs in turn: 45 lies in part 13, and 13 % 12 + 1 gives 2.
    const float width = dmm_to_decimal(3.2f);
    const int n = static_cast<int>(std::trunc(longitude / static_cast<double>(width)));
    return n % 12 + 1;
}

float forty_degree_phase(float longitude) {
    // Position within the current 40-degree stretch, scaled to 0..12: 50 is a quarter of the way
    // through the second one and gives 3.
    return static_cast<float>(frac(longitude / 40.0) * 12.0);
}

float illuminated_fraction(float sun_longitude, float moon_longitude) {
    // 0 at new moon, 0.5 at the quarters and 1 at full moon. The cosine is the same on both sides
    // of the Sun, so this alone cannot tell waxing from waning.
    return static_cast<float>((1.0 - cos_degrees(sun_longitude - moon_longitude)) * 0.5);
}

std::string moon_trend(float sun_longitude, float moon_longitude) {
    // Compares with the Moon one degree further back, where it stood shortly before. Less light
    // there means it is waxing: 90 degrees ahead of the Sun gives Up, 270 gives Down.
    return illuminated_fraction(sun_longitude, moon_longitude - 1.0f) <
                   illuminated_fraction(sun_longitude, moon_longitude)
               ? "Up"
               : "Down";
}

bool is_afflicted(int body, int n) {
    const float* lon = ActivePositions.BodyLongitude;
    bool afflicted = false;
    for (int a = 1; a <= n; ++a) {
        if (a == body) continue;
        const float d = angular_distance(lon[body], lon[a]);
        if (d <= 5.0f) {
            afflicted = a == 1 || a == 5 || (a >= 7 && a <= 11);
            continue;
        }
        // Within two degrees of a square or an opposition, whichever body makes it, the answer is
        // settled and the loop ends.
        if ((d >= 88.0f && d <= 92.0f) || (d >= 178.0f && d <= 182.0f)) return true;
    }
    return afflicted;
}

bool planet_is_weak(int body, int n) {
    // Slot 0 is unused, so bodies 1..10 index the array directly.
    int houses[11] = {};
    house_positions(ActivePositions.BodyLongitude, ActivePositions.Cusp, houses, 10);
    // A body outside 1..10, such as the node, has no entry and gets house 0, which passes the
    // house test below.
    const int house = body >= 1 && body <= 10 ? houses[body] : 0;
    if (house == 6 || house == 8 || house == 12) return true;
    const int sign = sign_of(ActivePositions.BodyLongitude[body]);
    if (sign == 1 || sign == 7 || sign == 8 || sign == 10 || sign == 11) return true;
    if (body == 2 &&
        moon_trend(ActivePositions.BodyLongitude[1], ActivePositions.BodyLongitude[2]) == "Down")
        return true;
    if (is_afflicted(body, n)) return true;
    return body == 1;
}

// Shell sort, ascending, over elements 1..upper_index inclusive; element 0 is not touched. Each
// exchange is made in both arrays, so a companion stays with its value.
void sort_with_companion(float* values, int* companions, int upper_index) {
    for (int gap = upper_index / 2; gap >= 1; gap /= 2) {
        int limit = upper_index - gap;
        int last = 0;
        do {
            last = 0;
            for (int i = 1; i <= limit; ++i) {
                // Strictly less: exchanging equal values would keep the loop from ending.
                if (values[i + gap] < values[i]) {
                    const float v = values[i];
                    values[i] = values[i + gap];
                    values[i + gap] = v;
                    const int c = companions[i];
                    companions[i] = companions[i + gap];
                    companions[i + gap] = c;
                    last = i;
                }
            }
            // Pairs beyond the last exchange are already in order, so the next pass can stop a gap
            // short of it. For 3, 1, 2 with gap 1 the first pass exchanges at 1 and 2, and the
            // second checks only the first pair.
            limit = last - gap;
        } while (last != 0);
    }
}
