/*
 * Adds up fixed points for a chart's sign places, house places and aspects, and lists the sums per
 * body with a total. The rules are data: small helpers walk the tables and credit matches to one
 * array, in which slot 0 stands for the Ascendant. A transit chart goes through two more tables
 * that set it against the radix. The display function exchanges the chart kind in, asks for the
 * points and prints them.
 */
#include "analyses/fortune.h"

#include <iterator>

#include "analyses/rows.h"
#include "engine/angles.h"
#include "engine/exchange.h"
#include "engine/houses.h"
#include "engine/zodiac.h"
#include "persons/frames.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "tables/ephemeris.h"

namespace {

// Points that are not bodies: the Ascendant and the Midheaven of a set.
constexpr int kAsc = -1, kMidheaven = -10;

// The order matches the columns of the aspect tables. kWindows is both the number of columns and
// the answer for no aspect, so it must stay last.
enum Window { kConjunction, kSextile, kSquare, kTrine, kOpposition, kWindows };

// The middle number is a sign or a house depending on the table that holds the row. House tables
// may name real bodies only, because add_houses uses the body directly as an array index.
struct Placement {
    int body;
    int sign_or_house;
    int points;
};

// Points go to the first point alone; the second only has to be in the right place. The first must
// therefore have a slot of its own in the result, which the Midheaven has not.
struct AspectRule {
    int first, second;          // a body 1..11, or kAsc / kMidheaven
    int points[kWindows];
};

// Signs are numbered from 1, so the first row gives the Sun 6 points in sign 5. This is the one
// placement table that may hold kAsc, since its rows are looked up through point_of.
const Placement kSignPoints[] = {
    {kSun, 5, 6},     {kSun, 7, 4},     {kSun, 8, -4},    {kSun, 9, -4},    {kSun, 10, -4},
    {kSun, 11, -4},   {kMoon, 1, -4},   {kMoon, 3, -4},   {kMoon, 5, -4},   {kMoon, 4, -9},
    {kMoon, 10, 4},   {kMercury, 6, 1}, {kMercury, 9, 1}, {kVenus, 2, 1},   {kVenus, 6, 2},
    {kVenus, 12, -2}, {kMars, 1, -4},   {kMars, 3, -4},   {kMars, 7, -4},   {kMars, 2, -7},
    {kMars, 4, 7},    {kMars, 5, 4},    {kAsc, 1, -7},    {kAsc, 2, -4},    {kAsc, 3, -4},
    {kAsc, 12, -4},   {kAsc, 11, -9},   {kAsc, 6, 9},     {kAsc, 8, 3},
};

// Matched against the chart's own houses.
const Placement kHousePoints[] = {
    {kSun, 1, 3},      {kSun, 2, -4},     {kSun, 5, -7},     {kSun, 7, 6},
    {kSun, 8, -7},     {kSun, 9, -7},     {kSun, 11, 4},     {kSun, 12, -4},
    {kMoon, 3, 3},     {kMoon, 4, 4},     {kMoon, 7, -4},    {kMoon, 8, -4},
    {kMoon, 9, -4},    {kMoon, 12, 4},    {kMars, 2, 3},     {kMars, 3, -7},
    {kMars, 5, -4},    {kMars, 8, -4},    {kMars, 11, 9},    {kMars, 12, -7},
    {kJupiter, 3, -7}, {kJupiter, 4, -4}, {kJupiter, 6, -7}, {kJupiter, 7, 4},
    {kJupiter, 12, 3}, {kSaturn, 2, -4},  {kSaturn, 4, 6},   {kSaturn, 6, -7},
    {kSaturn, 10, 4},  {kUranus, 1, 6},   {kUranus, 3, 3},   {kUranus, 8, -7},
    {kUranus, 9, -4},  {kUranus, 11, -4}, {kUranus, 12, -4}, {kNeptune, 2, -4},
    {kNeptune, 4, -7}, {kNeptune, 5, -7}, {kNeptune, 8, 3},  {kNeptune, 9, 6},
};

//                                   conj  sext  squ  trine  opp
const AspectRule kAspectPoints[] = {
    {kSun, kMoon, {9, 4, -7, -7, 0}},        {kSun, kMars, {14, 4, 4, 0, 0}},
    {kSun, kJupiter, {0, -7, 0, 0, 0}},      {kSun, kSaturn, {0, -7, 0, 4, 0}},
    {kSun, kUranus, {0, 4, -7, 0, 0}},       {kSun, kNeptune, {0, 0, 0, -7, 0}},
    {kMoon, kNode, {24, 0, 0, 0, 0}},        {kMoon, kMars, {0, 6, 4, 0, 0}},
    {kMoon, kSaturn, {0, -12, 0, 4, 0}},     {kMoon, kUranus, {0, -7, 0, 0, 0}},
    {kMercury, kVenus, {0, -10, 0, 0, 0}},   {kMercury, kMidheaven, {0, 0, 0, 0, 2}},
    {kMercury, kMars, {0, 0, 2, 0, 0}},      {kMercury, kJupiter, {2, 0, 0, 0, 0}},
    {kMercury, kNeptune, {0, 0, -2, 0, 0}},  {kVenus, kMoon, {0, 2, -2, 1, 0}},
    {kVenus, kMars, {0, 1, 0, 0, 0}},        {kVenus, kJupiter, {3, 0, 2, 0, 2}},
    {kVenus, kSaturn, {0, 0, 1, 0, 0}},      {kVenus, kUranus, {0, -2, 0, -3, 0}},
    {kVenus, kNeptune, {0, 0, 0, -2, 0}},    {kMars, kJupiter, {0, -7, 0, 0, 9}},
    {kMars, kSaturn, {9, 0, -12, 0, 0}},     {kMars, kUranus, {0, 0, 0, 6, 0}},
    {kJupiter, kAsc, {0, 0, 0, 0, 9}},
};

// Here the houses are those of the radix, with the bodies of the transit chart placed among them.
const Placement kTransitHousePoints[] = {
    {kSun, 1, -2},      {kSun, 7, -2},      {kSun, 3, 5},       {kMars, 5, 5},
    {kMars, 6, -5},     {kMars, 7, 5},      {kMars, 8, 5},      {kMars, 11, -6},
    {kJupiter, 2, 9},   {kJupiter, 4, 12},  {kJupiter, 9, -11}, {kJupiter, 11, -5},
    {kJupiter, 12, -5}, {kSaturn, 2, 15},   {kSaturn, 8, -7},   {kSaturn, 9, -7},
};

// First: a body of the radix set; second: a point of the transit set.
const AspectRule kTransitAspectPoints[] = {
    {kJupiter, kSun, {0, 0, 0, 7, 0}},        {kJupiter, kVenus, {0, -2, -1, 0, 0}},
    {kJupiter, kMoon, {0, 0, -8, 0, 0}},      {kJupiter, kMars, {13, 13, 0, -12, 13}},
    {kJupiter, kJupiter, {0, -12, 0, 0, 0}},  {kSaturn, kSun, {24, 7, 0, -16, 0}},
    {kSaturn, kVenus, {0, 0, -3, 0, 0}},      {kSaturn, kMars, {0, -12, 0, 0, 0}},
    {kSaturn, kJupiter, {0, -8, -8, 0, 0}},   {kUranus, kAsc, {0, -8, -8, 0, -9}},
    {kUranus, kSun, {0, -12, -8, 0, 0}},      {kUranus, kVenus, {0, 0, -3, 0, 0}},
    {kUranus, kMars, {0, -12, 10, 0, 0}},     {kUranus, kJupiter, {0, 0, 0, -12, 0}},
    {kUranus, kSaturn, {0, -8, -12, 7, 0}},   {kNeptune, kSun, {0, 0, 22, 0, 0}},
    {kNeptune, kAsc, {0, -8, 0, 0, 0}},       {kNeptune, kVenus, {2, 0, -6, 0, 0}},
    {kNeptune, kMoon, {0, -12, 0, -8, 0}},    {kNeptune, kMars, {0, 0, 0, -12, 28}},
    {kNeptune, kJupiter, {0, -8, 0, 0, 0}},
};

// The two special points are negative and must be caught before the array access.
float point_of(const PositionSet& set, int point) {
    if (point == kAsc) return set.Ascendant;
    if (point == kMidheaven) return set.Midheaven;
    return set.BodyLongitude[point];
}

// The window a separation falls in, bounds inclusive; kWindows for none.
int aspect_window(float s) {
    // The separation is not rounded, so 5.2 or 54.9 degrees gives no aspect.
    if (s <= 5) return kConjunction;
    if (s >= 55 && s <= 65) return kSextile;
    if (s >= 85 && s <= 95) return kSquare;
    if (s >= 115 && s <= 125) return kTrine;
    if (s >= 175 && s <= 185) return kOpposition;
    return kWindows;
}

// Only kAsc is mapped to a slot. kMidheaven would pass through as index -10, so rules may use it
// only as their second point.
void add(FortunePoints& f, int point, int points) {
    const int i = point == kAsc ? 0 : point;
    f.points[i] = static_cast<std::int16_t>(f.points[i] + points);
}

// The first point is read from one set and the second from the other; passing the same set twice
// finds the aspects inside one chart. With the Sun at 10 and the Moon at 72 degrees, the
// separation of 62 is a sextile, and the kSun, kMoon row gives the Sun 4 points.
void add_aspects(FortunePoints& f, const AspectRule* rules, std::size_t count,
                 const PositionSet& first_set, const PositionSet& second_set) {
    for (std::size_t r = 0; r < count; ++r) {
        const AspectRule& rule = rules[r];
        const int w = aspect_window(angular_distance(point_of(first_set, rule.first),
                                                     point_of(second_set, rule.second)));
        if (w != kWindows) add(f, rule.first, rule.points[w]);
    }
}

void add_houses(FortunePoints& f, const Placement* rules, std::size_t count, const int* house) {
    for (std::size_t r = 0; r < count; ++r)
        if (house[rules[r].body] == rules[r].sign_or_house) add(f, rules[r].body, rules[r].points);
}

}  // namespace

// Each step only adds to the sums, so a body can collect points from several tables. A null radix
// leaves out the transit rules.
FortunePoints fortune_points(const PositionSet& chart, const PositionSet* radix) {
    FortunePoints f;
    for (const Placement& rule : kSignPoints)
        if (sign_of(point_of(chart, rule.body)) == rule.sign_or_house)
            add(f, rule.body, rule.points);

    // Eleven bodies are placed, one more than are scored, and index 0 is unused, hence twelve
    // entries.
    int house[12] = {};
    house_positions(chart.BodyLongitude, chart.Cusp, house, 11);
    add_houses(f, kHousePoints, std::size(kHousePoints), house);

    // This comes on top of the 3 points the house table gives the Sun in house 1, making 17 close
    // to the Ascendant.
    if (house[kSun] == 1 && angular_distance(chart.BodyLongitude[kSun], chart.Ascendant) <= 5)
        add(f, kSun, 14);

    add_aspects(f, kAspectPoints, std::size(kAspectPoints), chart, chart);

    if (radix) {
        int among_radix[12] = {};
        // The chart's bodies are placed by the radix cusps, separately from the houses found
        // above, which stay tied to the chart's own cusps.
        house_positions(chart.BodyLongitude, radix->Cusp, among_radix, 11);
        add_houses(f, kTransitHousePoints, std::size(kTransitHousePoints), among_radix);
        // The argument order matters, as the points go to the radix body. A transiting Sun
        // conjunct the radix Saturn adds 24 to Saturn's slot, where it joins the points Saturn
        // earned in the transit chart.
        add_aspects(f, kTransitAspectPoints, std::size(kTransitAspectPoints), *radix, chart);
    }

    int total = 0;
    // Slot 0 is included, so the total covers the Ascendant and the ten bodies.
    for (int i = 0; i <= 10; ++i) total += f.points[i];
    f.total = static_cast<std::int16_t>(total);
    return f;
}

// Builds seven characters and overwrites the first with the equals sign. A 16-bit value needs at
// most six, so no digit or minus is lost: 12 gives "=    12" and -5 gives "=    -5".
std::string fortune_value_text(int value) {
    std::string text = std::to_string(value);
    if (value >= 0) text = " " + text;
    text = right_aligned(text, 7);
    text[0] = '=';
    return text;
}

void fortune_index(int x, int y) {
    ChartKindExchange exchange;
    const bool transit = chart_kind == ChartKind::kTransit;
    // TransitPositions serves as the radix only while the exchange is in force, so the points must
    // be computed within the guard's lifetime. Other chart kinds pass null and are scored on their
    // own.
    const FortunePoints f = fortune_points(ActivePositions, transit ? &TransitPositions : nullptr);

    clear_data_panel(y);
    for (int k = 1; k <= 13; ++k) row_box(x, row_centre(y, k));
    // The chart kind's name is cut to nine characters to leave room for the word after it.
    row_text(x + 8, row_centre(y, 1), chart_kind_text(chart_kind).substr(0, 9) + " Fortune");
    // Bodies fill rows 2 to 11; the Ascendant from slot 0 and the total follow in rows 12 and 13.
    for (int b = 1; b <= 10; ++b) {
        const int c = row_centre(y, b + 1);
        glyph_at(x + 16, c, stored_text(b));
        row_text(x + 65, c, fortune_value_text(f.points[b]));
    }
    row_text(x + 9, row_centre(y, 12), "Asc");
    row_text(x + 65, row_centre(y, 12), fortune_value_text(f.points[0]));
    row_text(x + 9, row_centre(y, 13), "Tot");
    row_text(x + 65, row_centre(y, 13), fortune_value_text(f.total));
}

void fortune_index_command() { fortune_index(1, LowerDataFrame.y1); }
