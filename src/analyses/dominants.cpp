/*
 * Scores the ten bodies and the four elements of a chart, and shows each score as a panel list
 * followed by a bar chart. The scoring functions only read the position set they are given and
 * return arrays whose index 0 stays 0. The two window functions exchange the chart kind in, score
 * ActivePositions, draw the panel and then pass the same array to show_bar_chart.
 */
#include "analyses/dominants.h"

#include <cmath>
#include <string>

#include "analyses/bar_chart.h"
#include "analyses/rows.h"
#include "engine/angles.h"
#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/zodiac.h"
#include "persons/frames.h"
#include "persons/record.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "tables/ephemeris.h"

namespace {

// Indexed by body number, so entry 0 is only a filler; the element table below works the same way.
constexpr int kPlanetColour[11] = {0, kYellow, kWhite, kLightBlue, kGreen, kRed, kMagenta,
                                   kDarkGrey, kLightCyan, kBlue, kRed};
constexpr int kElementColour[5] = {0, kYellow, kBrown, kLightCyan, kBlue};

// The false asks for the rulers that are not the traditional ones.
int ruler_at(float longitude) { return ruler_of_sign(sign_of(longitude), false); }

// Distance rounded to an integer, halves to even.
int rounded_distance(float a, float b) {
    // A distance of 8.5 becomes 8 and still falls in the first aspect window, while 54.5 becomes
    // 54 and misses the second.
    return static_cast<int>(std::nearbyint(angular_distance(a, b)));
}

bool in_aspect_window(int k) {
    return (k >= 0 && k <= 8) || (k >= 55 && k <= 65) || (k >= 85 && k <= 95) ||
           (k >= 115 && k <= 125) || (k >= 175 && k <= 185);
}

std::string points_text(float points) { return right_aligned(shortest_text(points), 3); }

std::string person_name() { return field_text(ActiveRecord.Name); }

}  // namespace

const char* element_name(int element) {
    static const char* const names[5] = {"", "Fire", "Earth", "Air", "Water"};
    return element >= 1 && element <= 4 ? names[element] : "";
}

// Houses, rulers and dispositors are found once, before the loop, because each body is tested
// against them. The rules add up freely unless a condition excludes an earlier one.
std::array<float, 11> planet_points(const PositionSet& set) {
    std::array<float, 11> p{};
    const float* lon = set.BodyLongitude;
    const float* cusp = set.Cusp;
    int house[11] = {};
    house_positions(lon, cusp, house, 10);
    const int asc_ruler = ruler_at(cusp[1]);
    const int mc_ruler = ruler_at(cusp[10]);
    const int sun_ruler = ruler_at(lon[kSun]);
    const int moon_ruler = ruler_at(lon[kMoon]);
    // The dispositor is the ruler of the sign where the Sun's ruler stands: with the Sun at 10 and
    // Mars at 40 degrees, the ruler is Mars and the dispositor Venus. The check keeps a missing
    // ruler from being used as an index.
    const int sun_dispositor = sun_ruler >= 1 ? ruler_at(lon[sun_ruler]) : 0;
    const int moon_dispositor = moon_ruler >= 1 ? ruler_at(lon[moon_ruler]) : 0;

    for (int b = 1; b <= 10; ++b) {
        const float l = lon[b];
        const int h = house[b];
        auto d = [&](float to) { return angular_distance(l, to); };
        float s = 0;
        // A body within 5 degrees of the Ascendant gets 12 from either side of it. The house 1
        // rule below asks for more than 5, so no body gets both; house 9 and the tenth cusp pair
        // up in the same way.
        if (h == 12 || d(cusp[1]) <= 5) s += 12;
        if (h == 9 || d(cusp[10]) <= 5) s += 10;
        // This orb is 10, so it overlaps the house 4 rule: a body in house 4 and 7 degrees from
        // its cusp gets 6 + 4. The seventh cusp behaves alike.
        if (d(cusp[4]) <= 10) s += 6;
        if (d(cusp[7]) <= 10) s += 6;
        if (h == 10 && d(cusp[10]) > 5) s += 5;
        if (h == 1 && d(cusp[1]) > 5) s += 5;
        if (h == 3 && d(cusp[3]) > 5) s += 4;
        if (h == 4 && d(cusp[4]) > 5) s += 4;
        if (h == 7 && d(cusp[7]) > 5) s += 4;
        if (h >= 1 && h < 7) s += 1;
        if (b == ruler_at(l) || b == exalted_in_sign(l, false)) s += 2;
        // The Sun and Moon always pass here, being at distance 0 from themselves.
        if (rounded_distance(l, lon[kSun]) <= 7 || rounded_distance(l, lon[kMoon]) <= 7 ||
            rounded_distance(l, cusp[1]) <= 7 || rounded_distance(l, cusp[10]) <= 7)
            s += 3;
        // A body ruling both angles still gets the 3 points once.
        if (b == asc_ruler || b == mc_ruler) s += 3;
        if (b == sun_ruler || b == moon_ruler || b == sun_dispositor || b == moon_dispositor)
            s += 2;
        // j also takes the value b, and distance 0 lies in the first window. Each body thus gets 2
        // points from itself, and 3 more if it rules the Ascendant; skipping that case would
        // change all the totals.
        for (int j = 1; j <= 10; ++j) {
            if (!in_aspect_window(rounded_distance(l, lon[j]))) continue;
            s += 2;
            if (j == asc_ruler) s += 3;
        }
        if (b == kMercury && l > 180) s += 2;
        if (b == kMoon && l < 180) s += 2;
        if (b == kMoon && sign_of(l) == 10) s += 2;
        if (b == kJupiter && (sign_of(l) == 7 || sign_of(l) == 11)) s += 2;
        if (b == detriment_in_sign(l, false)) s += 1;
        // One point for each body standing in a sign that b rules, b itself included.
        for (int j = 1; j <= 10; ++j)
            if (b == ruler_at(lon[j])) s += 1;
        p[static_cast<std::size_t>(b)] = s;
    }
    return p;
}

// Each point adds its weight to the element of its sign. A sign without an element is dropped,
// which keeps index 0 at zero.
std::array<float, 5> element_points(const PositionSet& set) {
    std::array<float, 5> e{};
    auto add = [&](float longitude, float points) {
        const int element = element_of_sign(sign_of(longitude));
        if (element >= 1) e[static_cast<std::size_t>(element)] += points;
    };
    const float* lon = set.BodyLongitude;
    add(set.Ascendant, 3);
    add(lon[kSun], 3);
    add(lon[kMoon], 3);
    for (int b = kMercury; b <= kSaturn; ++b) add(lon[b], 2);
    for (int b = kUranus; b <= kPluto; ++b) add(lon[b], 1);
    const int mc_ruler = ruler_at(set.Midheaven);
    const int asc_ruler = ruler_at(set.Ascendant);
    // The ruler counts through the sign it stands in, not through the sign it rules.
    if (mc_ruler >= 1) add(lon[mc_ruler], 1);
    if (asc_ruler >= 1) add(lon[asc_ruler], 1);
    // The start of the Midheaven's sign has the same element as the Midheaven itself; sign 10
    // gives 270.
    add(30.0f * static_cast<float>(sign_of(set.Midheaven) - 1), 1);
    return e;
}

void dominant_planets(int x, int y) {
    ChartKindExchange exchange;
    clear_data_panel(y);
    draw_font_text(16, 384, "Wait.....", kCyan, kBlack);
    const std::array<float, 11> points = planet_points(ActivePositions);
    clear_data_panel(y);

    for (int k = 1; k <= 13; ++k) row_box(x, row_centre(y, k));
    draw_font_text(x + 8, y + 1, chart_kind_text(chart_kind), kCyan, kBlack);
    row_text(x + 8, row_centre(y, 2), "Dominant planet");
    row_text(x + 104, row_centre(y, 3), "points");
    for (int b = 1; b <= 10; ++b) {
        const int c = row_centre(y, b + 3);
        const float value = points[static_cast<std::size_t>(b)];
        glyph_at(x + 16, c, stored_text(b));
        // One pixel per point, with fractions cut off.
        fill_box(x + 32, c - 7, x + 32 + static_cast<int>(value), c + 7, kPlanetColour[b]);
        row_text(x + 120, c, points_text(value));
    }

    show_bar_chart(person_name() + " 's " + chart_kind_text(chart_kind) + " dominant planets", 10, nullptr,
                   points.data(), -1);
}

void dominant_elements(int x, int y) {
    ChartKindExchange exchange;
    clear_data_panel(y);
    const std::array<float, 5> points = element_points(ActivePositions);

    for (int k = 1; k <= 7; ++k) row_box(x, row_centre(y, k));
    draw_font_text(x + 8, y + 1, chart_kind_text(chart_kind), kCyan, kBlack);
    row_text(x + 8, row_centre(y, 2), "Dominant element");
    row_text(x + 96, row_centre(y, 3), "points");
    std::string labels[5];
    for (int e = 1; e <= 4; ++e) {
        const int c = row_centre(y, e + 3);
        const float value = points[static_cast<std::size_t>(e)];
        // The bar chart reads labels 1 to 4 later, so they are filled along with the rows.
        labels[e] = element_name(e);
        row_text(x + 8, c, labels[e]);
        fill_box(x + 52, c - 7, x + 52 + static_cast<int>(std::nearbyint(value)), c + 7,
                 kElementColour[e]);
        row_text(x + 112, c, points_text(value));
    }

    show_bar_chart(person_name() + " 's " + chart_kind_text(chart_kind) + " " + " dominant elements ", 4, labels,
                   points.data(), 0);
}

void dominant_planets_command() { dominant_planets(1, LowerDataFrame.y1); }
void dominant_elements_command() { dominant_elements(1, LowerDataFrame.y1); }
