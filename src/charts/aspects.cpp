// Aspects by their orbs: the lines in the European wheel and the aspectarium.
#include "charts/aspects.h"

#include <cmath>
#include <string>

#include "engine/angles.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "persons/options.h"
#include "screen/dialogs.h"
#include "screen/format.h"
#include "screen/screen.h"

namespace {

// One row of the aspect table: the exact angle in degrees, and the pen string that draws the
// aspect's sign in a grid cell.
struct AspectDefinition {
    Aspect kind;
    int angle;
    const char* stroke;
};

// In the order they are tested.
constexpr AspectDefinition kAspects[] = {
    {Aspect::Conjunction, 0, "bu2ne3g3d2f2r2e2u2h2"},
    {Aspect::Sextile, 60, "ne4ng4nu4nd4nh4nf4nl4nr4"},
    {Aspect::Square, 90, "be3d6l6u6r6"},
    {Aspect::Trine, 120, "bd3r6h6g6r6"},
    {Aspect::Opposition, 180, "e5u1h1l1g1d1f1r1g7d1f1r1e1u1h1l1"},
};

// Green for the easy aspects, red for the hard ones, none for conjunctions.
int line_colour(Aspect aspect) {
    switch (aspect) {
    case Aspect::Sextile:
    case Aspect::Trine: return kGreen;
    case Aspect::Square:
    case Aspect::Opposition: return kRed;
    // -1 means no line. Callers test for colour >= 0 before drawing, so conjunctions and pairs
    // without an aspect drop out the same way.
    default: return -1;
    }
}

void aspect_line(const AspectAnchors& anchors, int from, int to, int colour) {
    pen.colour = colour;
    draw_line(anchors.x[from], anchors.y[from], anchors.x[to], anchors.y[to], colour);
}

// During the exchange the chart kind's own set holds the radix bodies.
const PositionSet& chart_kind_own_set() {
    if (chart_kind == ChartKind::kTransit) return TransitPositions;
    if (chart_kind == ChartKind::kDirections) return DirectionsPositions;
    if (chart_kind == ChartKind::kProgressed) return ProgressedPositions;
    return SolarReturnPositions;
}

void draw_glyph_in_cell(float x, float y, const std::string& text) {
    pen.angle = 0;
    pen.scale = 4;
    pen.x = x;
    pen.y = y;
    draw_pen_string(text);
}

}  // namespace

int half_orb(int orb) { return static_cast<int>(std::nearbyint(orb / 2.0)); }

// The result is a whole number from 0 to 180, so orbs are compared in whole degrees: with half an
// orb of 6, a distance of 66.4 still counts as a sextile and 66.6, rounded to 67, does not.
int aspect_separation(float a, float b) {
    return static_cast<int>(std::nearbyint(angular_distance(a, b)));
}

// Both bounds are inclusive, and the table's order settles overlaps. With half an orb of 15, a
// separation of 75 fits the sextile (45 to 75) and the square (75 to 105), and the sextile is
// returned.
Aspect aspect_kind(int separation, int half) {
    for (const AspectDefinition& a : kAspects) {
        int low = a.kind == Aspect::Conjunction ? 0 : a.angle - half;
        if (low <= separation && separation <= a.angle + half) return a.kind;
    }
    return Aspect::None;
}

const char* aspect_stroke(Aspect aspect) {
    for (const AspectDefinition& a : kAspects)
        if (a.kind == aspect) return a.stroke;
    return "";
}

// The anchors must already hold the points of these same bodies in 1 to 11 and the two angles in
// 12 and 13; the longitudes decide whether a line is drawn, the anchors where.
void draw_aspect_lines(const AspectAnchors& anchors, const float* inner, float ascendant,
                       float midheaven) {
    int h = half_orb(RadixAspectsOrbit);
    for (int i = 1; i <= 11; ++i) {
        for (int j = 1; j <= 11; ++j) {
            // A body paired with itself has separation 0, a conjunction without a line, so i == j
            // needs no test. Other pairs come up in both orders, and the second line falls on the
            // first.
            int colour = line_colour(aspect_kind(aspect_separation(inner[i], inner[j]), h));
            if (colour >= 0) aspect_line(anchors, i, j, colour);
        }
    }
    for (int i = 1; i <= 11; ++i) {
        int colour = line_colour(aspect_kind(aspect_separation(inner[i], ascendant), h));
        if (colour >= 0) aspect_line(anchors, i, 12, colour);
    }
    for (int i = 1; i <= 11; ++i) {
        Aspect a = aspect_kind(aspect_separation(inner[i], midheaven), h);
        if (a == Aspect::Opposition) continue;   // it would lie along the Midheaven axis
        int colour = line_colour(a);
        if (colour >= 0) aspect_line(anchors, i, 13, colour);
    }
}

void show_aspectarium() {
    // The radix charts do not reset TwoRingFlag, so a value left by an earlier derived chart can
    // still be 1 here. The test of the chart kind keeps a radix grid from being crossed with
    // itself.
    const bool cross = TwoRingFlag >= 1 && chart_kind != ChartKind::kRadix;

    ChartKindExchange exchange;
    // The saved area reaches 197, the width of the crossed grid, and is taken before either fill.
    Image under = save_rect(3, 260, 197, 468);
    if (cross) fill_box(14, 268, 197, 460, kBlack);
    fill_box(3, 260, 156, 468, kBlack);

    for (int u = 1; u <= 11; ++u) {
        // One set needs a triangle, row u having u cells; two sets need the full square. The 11 by
        // 11 cells serve 10 bodies, because the first column and the last row hold the glyphs.
        int columns = cross ? 11 : u;
        for (int k = 1; k <= columns; ++k)
            draw_box(16 * (k - 1) + 21, 16 * u + 252, 16 * k + 21, 16 * u + 268, kBlue);
    }
    if (cross) {
        const std::string radix = "Radix";
        for (std::size_t i = 0; i < radix.size(); ++i)
            print_at(std::string(1, radix[i]), 40 + 2 * static_cast<int>(i), 2, kCyan);
        const std::string kind = chart_kind_text(chart_kind);
        // Names of up to 10 characters are spread over every second text column; longer ones are
        // set without gaps to fit below the grid.
        int step = kind.size() <= 10 ? 2 : 1;
        for (std::size_t k = 1; k <= kind.size(); ++k)
            print_at(std::string(1, kind[k - 1]), 57, 4 + step * static_cast<int>(k), kCyan);
    }

    // In a crossed grid the columns are the derived chart's bodies, now in the active set, and the
    // rows the natal ones.
    const PositionSet& rows_set = cross ? chart_kind_own_set() : ActivePositions;
    int h = half_orb(RadixAspectsOrbit);
    for (int v = 1; v <= 10; ++v) {
        float y = static_cast<float>(16 * v + 260);
        draw_glyph_in_cell(29, y, stored_text(v));
        // With one set, c stays below v, so a pair appears once. Crossed, c against v and v
        // against c are different pairs and both are shown.
        int last = cross ? 10 : v - 1;
        for (int c = 1; c <= last; ++c) {
            if (cross && c == v) continue;
            Aspect a = aspect_kind(
                aspect_separation(ActivePositions.BodyLongitude[c], rows_set.BodyLongitude[v]), h);
            // Column c is one cell to the right of its number, past the row glyphs: c = 3 gives x
            // = 77, the middle of the cell from 69 to 85.
            if (a != Aspect::None) draw_glyph_in_cell(static_cast<float>(29 + 16 * c), y,
                                                      aspect_stroke(a));
        }
        // 436 is the centre of the eleventh row, and the x matches that of the aspects above, so
        // the glyph heads its column from below.
        draw_glyph_in_cell(static_cast<float>(16 * v + 29), 436, stored_text(v));
    }

    wait_key_or_click();
    put_image(3, 260, under, PutMode::Copy);
}
