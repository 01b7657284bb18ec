// The derived charts drawn from their slots: which set lies on which ring,
// the legends and headers, the orbs in effect, and the slots left as found.
#include "charts/derived.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "support/chart_fixture.h"
#include "charts/wheel.h"
#include "engine/derived.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "engine/zodiac.h"
#include "persons/options.h"
#include "persons/record.h"
#include "screen/format.h"
#include "screen/text.h"
#include "support/case_names.h"
#include "support/headless.h"
#include "support/text_check.h"

namespace {

using namespace chart_test;

// The text drawn alone matches the plane's pixels of its colour over its cells.
::testing::AssertionResult shows_text(int x, int y, const std::string& text, bool font_file) {
    // The plane is copied first, so the check runs against the picture as it stood on entry even
    // if a helper draws on the global plane.
    const Plane picture = plane;
    return font_file ? shows_font_text(picture, x, y, text) : shows_rom_text(picture, x, y, text);
}

// Expected table text is formatted from the very float the chart was drawn from, so a test
// compares drawing and rounding without fixed numbers of its own.
std::string degree_text(float longitude) {
    return format_deg_min(degree_in_sign(longitude), "\xF8");
}

// The Sun's glyph (a yellow circle) where the wheel puts it for a set on a ring.
bool sun_glyph_at(const PositionSet& set, float ascendant, float radius) {
    // A crowded glyph is drawn at its spread longitude, not at the body's own, so the lookup runs
    // the same spreading over the same set before it asks for an angle.
    const GlyphSpread spread = spread_glyph_angles(set.BodyLongitude);
    for (int k = 1; k <= 11; ++k) {
        // The entries run in order of longitude, not of body number, so the Sun has to be searched
        // for.
        if (spread.body[k] != kSun) continue;
        const WheelPoint at = wheel_point(kWheelX, kWheelY, radius,
                                          wheel_angle(spread.longitude[k], ascendant));
        // Counting yellow around the point instead of matching the glyph pixel by pixel leaves
        // room for truncated coordinates and for lines that cross the circle.
        return count_colour(plane, static_cast<int>(at.x), static_cast<int>(at.y), 9, kYellow) >= 20;
    }
    return false;
}

// Records and sets keep the same slot order in both arrays: active, progressed, directions,
// transit, solar return. slots() fills them by position, so a new slot must be added in both
// places.
struct Snapshot {
    PersonRecord records[5];
    PositionSet sets[5];
};

Snapshot slots() {
    return {{ActiveRecord, ProgressedRecord, DirectionsRecord, TransitRecord, SolarReturnRecord},
            {ActivePositions, ProgressedPositions, DirectionsPositions, TransitPositions,
             SolarReturnPositions}};
}

// A byte comparison covers all five records and sets at once, including fields added later, and is
// stricter than comparing floats: 0 and -0 would count as different.
bool same_slots(const Snapshot& a, const Snapshot& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Each test starts with a natal chart computed into the active slot. natal_ keeps a copy of its
// positions, because the helper below recomputes the active slot on its way to the other charts.
class DerivedCharts : public ::testing::Test {
protected:
    void SetUp() override {
        // The slots and options are globals shared by all tests, so they are reset before the
        // person is entered.
        reset_state();
        set_text_field(ActiveRecord.Name, "Ada");
        ActiveRecord.Month = 12;
        ActiveRecord.Day = 10;
        ActiveRecord.Year = 1815;
        ActiveRecord.Hour = 13.5f;
        compute_chart_positions();
        natal_ = ActivePositions;
    }
    // The transit of a moment and the return of a year, as their options leave them.
    void compute_transit_and_return() {
        // The natal data is parked in the transit slot while the active slot is recomputed for
        // March 1840; the swap then brings the natal data back and leaves the transit in its own
        // slot.
        TransitRecord = ActiveRecord;
        TransitPositions = ActivePositions;
        ActiveRecord.Year = 1840;
        ActiveRecord.Month = 3;
        compute_chart_positions();
        swap_transit_data();
        SolarReturnRecord = ActiveRecord;
        SolarReturnPositions = ActivePositions;
        // The same parking is used for the return: only the year changes to 1836, and the natal
        // Sun's longitude is handed over as the point the Sun has to come back to.
        ActiveRecord.Year = 1836;
        compute_solar_return_positions(SolarReturnRecord, natal_.BodyLongitude[kSun]);
        swap_solar_return_data();
    }
    PositionSet natal_;
};

TEST_F(DerivedCharts, SolarReturnEuropeanHasTheReturnInsideAndTheNatalBodiesOutside) {
    compute_transit_and_return();
    const Snapshot before = slots();
    // The flag starts at the opposite of the expected value, so the 1 checked below can only come
    // from the drawing.
    TwoRingFlag = 0;
    draw_solar_return_chart(1);
    EXPECT_TRUE(same_slots(before, slots()));
    EXPECT_EQ(chart_kind, ChartKind::kSolarReturn);
    EXPECT_EQ(TwoRingFlag, 1);
    EXPECT_TRUE(shows_text(8, 8, "Ada's Solar Return", false));
    EXPECT_TRUE(shows_text(456, 456, "Radix planets outside", false));
    // Two rings: the house lines end at 110 inside the outer set's circle.
    EXPECT_EQ(colour_at(plane, kWheelX + 145, kWheelY), kBlue);
    EXPECT_EQ(colour_at(plane, kWheelX + 110, kWheelY), kBlue);
    // The upper table lists the return's bodies; the lower frame stays empty.
    EXPECT_TRUE(shows_text(25, 50 + 24 + 16 * kMoon - 7,
                           degree_text(SolarReturnPositions.BodyLongitude[kMoon]), true));
    EXPECT_EQ(count_in_rect(plane, 3, 261, 156, 468, kBlue), 0);
    // Both rings are turned by the return's Ascendant, the natal bodies included. A return's Sun
    // stands at the natal longitude, so the two Suns lie at about the same angle and it is the
    // Moon's table row that tells the sets apart.
    const float ascendant = SolarReturnPositions.Cusp[1];
    EXPECT_TRUE(sun_glyph_at(SolarReturnPositions, ascendant, 128));
    EXPECT_TRUE(sun_glyph_at(natal_, ascendant, 163));
}

TEST_F(DerivedCharts, TransitComparativeHasTheNatalHousesInsideAndTheRadixTableBelow) {
    compute_transit_and_return();
    const Snapshot before = slots();
    draw_transit_chart(1);
    EXPECT_TRUE(same_slots(before, slots()));
    EXPECT_EQ(chart_kind, ChartKind::kTransit);
    EXPECT_EQ(TwoRingFlag, 1);
    EXPECT_TRUE(shows_text(8, 8, "Ada's Transit", false));
    EXPECT_TRUE(shows_text(456, 456, "Transit planets outside", false));
    EXPECT_TRUE(shows_text(9, 51, "Transit", true));
    EXPECT_TRUE(shows_text(9, 261, "Radix", true));
    // The row is 260 + 24 + 16 * 2 - 7 = 309, which is 210 pixels below the same row of the upper
    // table that starts at 50.
    EXPECT_TRUE(shows_text(25, 260 + 24 + 16 * kMoon - 7,
                           degree_text(natal_.BodyLongitude[kMoon]), true));
    EXPECT_TRUE(sun_glyph_at(natal_, natal_.Cusp[1], 128));
    EXPECT_TRUE(sun_glyph_at(TransitPositions, natal_.Cusp[1], 163));
    // The March Sun is about a quarter circle from the December one, so this fails if the two sets
    // change rings.
    EXPECT_FALSE(sun_glyph_at(TransitPositions, natal_.Cusp[1], 128));
}

TEST_F(DerivedCharts, WesternStylesShowTheDerivedSetAloneWithOneRingFlagOff) {
    compute_transit_and_return();
    const Snapshot before = slots();
    TwoRingFlag = 1;
    draw_solar_return_chart(2);
    EXPECT_TRUE(same_slots(before, slots()));
    EXPECT_EQ(TwoRingFlag, 0);
    EXPECT_TRUE(shows_text(8, 8, "Ada's Solar Return", false));
    EXPECT_TRUE(shows_text(11, 261, "Solar Ret Houses", true));
    EXPECT_EQ(colour_at(plane, 385 + 170, 240), kBlue);

    // The previous drawing left the flag at 0, so it is raised again to show that the transit
    // chart clears it too.
    TwoRingFlag = 1;
    draw_transit_chart(2);
    EXPECT_TRUE(same_slots(before, slots()));
    EXPECT_EQ(TwoRingFlag, 0);
    // The name line is blanked over 34 cells from the second column.
    EXPECT_TRUE(area_is(plane, 8, 8, 8 + 34 * 8 - 1, 15, kBlack));
    EXPECT_TRUE(shows_text(11, 261, "Transit Houses", true));
}

// One row describes a chart that is computed and drawn for an age. The orb member points at the
// global option itself, so the test can change what the next drawing reads.
struct AgeChart {
    const char* kind;
    void (*compute)(int);
    void (*draw)(int);
    std::int16_t* orb;
    int age;
    int words_x;        // 8 x (name + separator + kind + 2), then the leading blanks
    const char* words;
};

// GoogleTest finds this by argument-dependent lookup and prints it in failure messages in place of
// the struct's raw bytes.
void PrintTo(const AgeChart& c, std::ostream* os) { *os << c.kind << " at " << c.age; }

// The natal set-up comes from DerivedCharts and GetParam() from the interface, so each row runs on
// a freshly computed natal chart.
class AgeCharts : public DerivedCharts, public ::testing::WithParamInterface<AgeChart> {};

TEST_P(AgeCharts, DrawnWithTheirOwnOrbWhichIsPutBack) {
    const AgeChart& c = GetParam();
    // Computing fills the chart's slot and so must come before the snapshot; only the drawing has
    // to leave the slots alone.
    c.compute(c.age);
    const Snapshot before = slots();
    RadixAspectsOrbit = 10;
    *c.orb = 0;
    c.draw(c.age);
    // This picture, drawn with the chart's own orb at 0 and the radix orb at 10, is the reference
    // for both redraws below.
    const Plane own_orb_0 = plane;
    EXPECT_EQ(RadixAspectsOrbit, 10);
    EXPECT_TRUE(same_slots(before, slots()));
    EXPECT_EQ(chart_kind_text(chart_kind), c.kind);
    EXPECT_EQ(TwoRingFlag, 1);
    // The blanks before "for" are transparent: the header's last letter shows through.
    EXPECT_TRUE(shows_text(8, 8, std::string("Ada's ") + c.kind, false));
    EXPECT_TRUE(shows_text(c.words_x, 8, c.words, false));
    EXPECT_TRUE(shows_text(456, 456, "Radix planets outside", false));
    // The radix orb does not matter; the chart's own orb does.
    RadixAspectsOrbit = 0;
    c.draw(c.age);
    EXPECT_TRUE(same_screen(own_orb_0, plane));
    *c.orb = 20;
    // Widening the chart's own orb to 20 has to change the picture, which shows that the equality
    // above does not come from an orb that is ignored.
    c.draw(c.age);
    EXPECT_FALSE(same_screen(own_orb_0, plane));
    EXPECT_EQ(RadixAspectsOrbit, 0);
}

// The words start at 8 * 18 = 144 for the progressed chart and at 8 * 19 = 152 for the directed
// one. The age -7 checks that the sign takes the place of the blank after "for".
INSTANTIATE_TEST_SUITE_P(
    Kinds, AgeCharts,
    ::testing::Values(
        AgeChart{"Progressed", compute_progressed_chart, draw_progressed_chart,
                 &ProgressAspectsOrbit, 30, 8 * (3 + 1 + 10 + 2 + 2), "for 30 year old"},
        AgeChart{"Progressed", compute_progressed_chart, draw_progressed_chart,
                 &ProgressAspectsOrbit, -7, 8 * (3 + 1 + 10 + 2 + 2), "for-7 year old"},
        AgeChart{"Directions", compute_directed_chart, draw_directed_chart,
                 &DirectionAspectsOrbit, 30, 8 * (3 + 3 + 10 + 2 + 1), "for 30 years old"}),
    CaseName{});

TEST_F(DerivedCharts, TheDirectedChartShowsItsSiderealTimeAndItsHouses) {
    compute_directed_chart(45);
    draw_directed_chart(45);
    EXPECT_TRUE(shows_text(8, 8, "Ada's Directions", false));
    EXPECT_TRUE(shows_text(8, 24, "Sideral Time  ", false));
    EXPECT_TRUE(shows_text(11, 261, "Direction Houses", true));
    // Cusps 1 and 10 stand in rows 260 + 8 + 16 - 6 = 278 and 260 + 8 + 160 - 6 = 422.
    for (int h : {1, 10})
        EXPECT_TRUE(shows_text(51, 260 + 8 + 16 * h - 6,
                               degree_text(DirectionsPositions.Cusp[h]), true)) << h;
    // If the directed Ascendant equalled the natal one, the table check for cusp 1 could not tell
    // which set had been listed.
    EXPECT_NE(DirectionsPositions.Cusp[1], natal_.Cusp[1]);
}

}  // namespace
