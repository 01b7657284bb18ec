/*
 * Works out one longitude per table row from the Ascendant and two bodies, then shows all rows in
 * a window that stays until a key or click. The day or night choice is made once per window and
 * handed to each row's calculation, so the formula printed and the value beside it agree.
 * Positions come from the shared ActivePositions, which the exchange guard sets up first.
 */
#include "analyses/arabian_parts.h"

#include <string>

#include "analyses/rows.h"
#include "engine/angles.h"
#include "engine/exchange.h"
#include "engine/sidereal.h"
#include "engine/transforms.h"
#include "engine/zodiac.h"
#include "persons/record.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"

// "Sikness" is the system's own name for the part, spelt as it spells it.
const ArabianPart kArabianParts[kArabianPartCount] = {
    {"Fortune", kSun, kMoon},       {"Commerce", kSun, kMercury},   {"Love", kSun, kVenus},
    {"Increase", kSun, kJupiter},   {"Fatality", kSun, kSaturn},    {"Spirit", kMoon, kSun},
    {"Faith", kMoon, kMercury},     {"Understand", kMercury, kMars}, {"Mother", kVenus, kMoon},
    {"Father", kSaturn, kSun},      {"Brothers", kSaturn, kJupiter}, {"Sons", kMoon, kJupiter},
    {"Plays", kMars, kVenus},       {"Discord", kMars, kJupiter},   {"Possessions", kSaturn, kMoon},
    {"Sikness", kSaturn, kMars},    {"Daughters", kMoon, kVenus},   {"Passions", kSun, kMars},
};

// Night only swaps which body is added and which is subtracted. With the Ascendant at 350, a at
// 100 and b at 130, day gives 350 + 130 - 100 = 380, normalised to 20, and night gives 350 + 100 -
// 130 = 320.
float arabian_part_longitude(const ArabianPart& part, const PositionSet& set, bool night) {
    const float a = set.BodyLongitude[part.a];
    const float b = set.BodyLongitude[part.b];
    const float asc = set.Ascendant;
    const float sum = night ? asc + a : asc + b;
    return normalise_degrees(sum - (night ? b : a));
}

// The Sun's longitude is turned back to tropical first, because a horizon test works from the
// equinox and a sidereal longitude would shift the result.
bool is_night_chart() {
    return is_below_horizon(
        tropical_longitude(ActivePositions, ActivePositions.BodyLongitude[kSun]), 0.0f,
        ActiveRecord.Latitude);
}

// The guard must be built before is_night_chart and the row loop, since both read ActivePositions.
void arabian_parts(int use_chart_kind) {
    ChartKindExchange exchange(use_chart_kind == 1);
    const std::string title = chart_kind_text(use_chart_kind == 1 ? chart_kind : ChartKind::kRadix);
    const bool night = is_night_chart();

    const Image under = save_rect(5, 100, 320, 452);
    fill_box(5, 100, 320, 452, kBlack);
    draw_box(5, 100, 320, 452, kBlue);
    draw_font_text(16, 102, title, kCyan, kBlack);
    draw_box(5, 100, 320, 116, kBlue);
    draw_font_text(112, 118, "Arabian parts ", kCyan, kBlack);
    draw_box(5, 116, 320, 132, kBlue);
    draw_rom_text(126, 136, night ? "Night time" : "Day time", kCyan, 8);

    for (int k = 1; k <= kArabianPartCount; ++k) {
        const ArabianPart& part = kArabianParts[k - 1];
        const int y = 132 + 16 * k;
        const int g = y + 8;
        const float p = arabian_part_longitude(part, ActivePositions, night);
        draw_font_text(16, y + 1, part.name, kCyan, kBlack);
        // The two signs printed mirror the formula: by day Asc. - a + b, by night Asc. + a - b.
        draw_font_text(110, y + 1, night ? "Asc.+" : "Asc.-", kCyan, kBlack);
        glyph_at(160, g, stored_text(part.a));
        draw_font_text(175, y + 1, night ? "-" : "+", kCyan, kBlack);
        glyph_at(193, g, stored_text(part.b));
        draw_font_text(208, y + 1, "= " + format_deg_min(degree_in_sign(p), "\xF8"), kCyan,
                       kBlack);
        glyph_at(296, g, stored_text_2(sign_of(p)));
        draw_box(5, y - 1, 320, y + 15, kBlue);
    }

    wait_key_or_click();
    put_image(5, 100, under, PutMode::Copy);
}

void arabian_parts_command() { arabian_parts(1); }
void radix_arabian_parts_command() { arabian_parts(0); }
