// The D.MM display form, the hemisphere-letter texts, the data frames and
// the clearing of the slots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/position_set.h"
#include "persons/frames.h"
#include "persons/record.h"
#include "platform/platform.h"
#include "screen/format.h"
#include "screen/screen.h"

namespace {

std::string two_decimals(float x) { return format_number("###.##", x); }

// D.MM keeps the minutes as two decimals: 51.29 is 51 + 29/60 = 51.483333. With a minus sign both
// parts are negative, so -0.30 is -0.5.
TEST(DmmConversion, FiguresOfTheRecordConventions) {
    EXPECT_NEAR(dmm_to_decimal(51.29f), 51.483333f, 1e-5f);
    EXPECT_NEAR(dmm_to_decimal(-0.30f), -0.5f, 1e-6f);
    EXPECT_NEAR(dmm_to_decimal(12.30f), 12.5f, 1e-6f);

    EXPECT_EQ(two_decimals(decimal_to_dmmss(51.483333f)), "51.29");
    // All parts negative, the half second still added positively.
    EXPECT_NEAR(decimal_to_dmmss(-0.5f), -0.29995f, 1e-6f);
    // -0.29995 is -0.30 plus half a second, 0.00005 in this form, and still prints as -0.30.
    EXPECT_EQ(two_decimals(decimal_to_dmmss(-0.5f)), "-0.30");
}

struct CarryCase {
    float decimal;
    const char* printed;
};

TEST(DmmConversion, SixtyMinutesCarryIntoTheDegrees) {
    // Minutes and seconds follow the point as MMSS, so rounding to two decimals could carry
    // 51.5950 up to 51.60, which is no angle. From 59' 49.5" on, the added half second brings the
    // seconds to 50 and the next whole degree has to be shown; 59' 49" gives .59495 and stays .59.
    const std::vector<CarryCase> cases = {
        {13.0f + 59.0f / 60 + 55.0f / 3600, "14.00"},    // 13 deg 59' 55"
        {-(13.0f + 59.0f / 60 + 55.0f / 3600), "-14.00"},
        {51.0f + 59.0f / 60 + 50.0f / 3600, "52.00"},    // never 51.60
        {23.0f + 59.0f / 60 + 59.9f / 3600, "24.00"},
        {59.0f / 60 + 58.0f / 3600, "1.00"},
        {-(59.0f / 60 + 58.0f / 3600), "-1.00"},
        {359.0f + 59.0f / 60 + 50.0f / 3600, "360.00"},
        // 59' 49" stays 59' (the half-second rule rounds from 49.5" on).
        {13.0f + 59.0f / 60 + 49.0f / 3600, "13.59"},
    };
    for (const auto& c : cases) {
        float dmm = decimal_to_dmmss(c.decimal);
        EXPECT_EQ(two_decimals(dmm), c.printed) << c.decimal;
        // Read back, the carried value is the same moment to the minute.
        EXPECT_NEAR(dmm_to_decimal(dmm), c.decimal, 1.0f / 60) << c.decimal;
    }
}

TEST(DmmConversion, EveryWholeMinuteReadsBackAsTyped) {
    int mismatches = 0;
    for (int degrees = 0; degrees < 360; ++degrees) {
        for (int minutes = 0; minutes < 60; ++minutes) {
            char typed[16];
            // The zero in minutes below ten has to be kept: 7 degrees 5 minutes is 7.05, since 7.5
            // would read as 50 minutes.
            std::snprintf(typed, sizeof typed, "%d.%02d", degrees, minutes);
            float decimal = dmm_to_decimal(std::stof(typed));
            std::string shown = two_decimals(decimal_to_dmmss(decimal));
            // The count goes up for mismatches alone, and the first four are named; the total is
            // checked after the loops.
            if (shown != typed && ++mismatches < 5) ADD_FAILURE() << typed << " shows " << shown;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(DmmConversion, NoSecondOfADegreeEverShowsSixtyMinutes) {
    // Small and large degree values are both tried, because a float has fewer digits left for the
    // seconds as the degrees grow.
    for (float degrees : {0.0f, 13.0f, 51.0f, 179.0f, 359.0f}) {
        for (int second = 0; second < 3600; ++second) {
            float decimal = degrees + second / 3600.0f;
            float dmm = decimal_to_dmmss(decimal);
            std::string shown = two_decimals(dmm);
            ASSERT_NE(shown.substr(shown.size() - 2), "60") << degrees << " + " << second << "\"";
            // What the display shows is never more than a minute off.
            ASSERT_LT(std::fabs(dmm_to_decimal(std::stof(shown)) - decimal), 1.0f / 60 + 1e-4f)
                << degrees << " + " << second << "\"";
        }
    }
}

struct LetterCase {
    float value;
    const char* positive;
    const char* negative;
    const char* expected;
};

TEST(FormatAngleLetter, HemisphereLetterInPlaceOfThePoint) {
    // The padding depends on the letters. With N and S, degrees below ten get two digits and
    // larger ones a leading blank; with W and E there are three digits, filled with zeros. It is
    // applied after the carry: 9 deg 59' 55" becomes 10 and so takes the blank, not a zero.
    const std::vector<LetterCase> cases = {
        {51.483333f, "N", "S", " 51N29'"},
        {-5.5f, "N", "S", "05S30'"},
        {0.0f, "N", "S", "00N00'"},            // zero counts as North
        {0.0f, "W", "E", "000W00'"},           // and as West
        {-(2.0f + 20.0f / 60), "W", "E", "002E20'"},
        {-(122.0f + 25.0f / 60), "W", "E", "122E25'"},
        {74.0f, "W", "E", "074W00'"},
        // A carried minute raises the degrees; the padding follows what is shown.
        {9.0f + 59.0f / 60 + 55.0f / 3600, "N", "S", " 10N00'"},
        {99.0f + 59.0f / 60 + 55.0f / 3600, "W", "E", "100W00'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_angle_letter(c.value, c.positive, c.negative), c.expected) << c.value;
}

// Each panel row gets its own colour so that a misplaced copy shows.
void paint_panels() {
    std::memset(plane.pixels, kMagenta, sizeof plane.pixels);
    // The upper panel uses colours 1 to 7 and the lower one 8 to 15, so a pixel left in the wrong
    // panel cannot match by chance.
    for (int y = UpperDataFrame.y1; y <= UpperDataFrame.y2; ++y)
        for (int x = UpperDataFrame.x1; x <= UpperDataFrame.x2; ++x)
            plane.pixels[y][x] = static_cast<std::uint8_t>(1 + (x + y) % 7);
    for (int y = LowerDataFrame.y1; y <= LowerDataFrame.y2; ++y)
        for (int x = LowerDataFrame.x1; x <= LowerDataFrame.x2; ++x)
            plane.pixels[y][x] = static_cast<std::uint8_t>(8 + (x * 3 + y) % 8);
}

TEST(DataFrames, SwapExchangesThePanelsAndTwiceRestores) {
    reset_viewport();
    paint_panels();
    std::vector<std::uint8_t> before(&plane.pixels[0][0], &plane.pixels[0][0] + sizeof plane.pixels);
    // This is the offset of the last row, not a row count, hence dy <= height below. It is taken
    // from the upper frame and used for both, so the two frames must be equally high.
    int height = UpperDataFrame.y2 - UpperDataFrame.y1;

    swap_data_frames();
    for (int dy = 0; dy <= height; ++dy) {
        for (int x = UpperDataFrame.x1; x <= UpperDataFrame.x2; ++x) {
            ASSERT_EQ(plane.pixels[UpperDataFrame.y1 + dy][x],
                      before[(LowerDataFrame.y1 + dy) * kScreenWidth + x]);
            ASSERT_EQ(plane.pixels[LowerDataFrame.y1 + dy][x],
                      before[(UpperDataFrame.y1 + dy) * kScreenWidth + x]);
        }
    }
    EXPECT_EQ(plane.pixels[259][80], kMagenta);   // the strip between stays
    EXPECT_EQ(plane.pixels[100][157], kMagenta);

    // The comparison after this second swap spans the whole plane, so it also catches a stray
    // change outside the two panels.
    swap_data_frames();
    EXPECT_EQ(0, std::memcmp(before.data(), plane.pixels, before.size()));
}

TEST(DataFrames, ClearBlanksTheLeftColumnOnly) {
    reset_viewport();
    std::memset(plane.pixels, kMagenta, sizeof plane.pixels);
    clear_data_frames();
    struct Probe { int x, y, colour; };
    // The cleared area reaches from (3, 50) to (156, 468). Two of its corners must be black, and a
    // point one pixel beyond each of its four sides must keep its colour.
    const std::vector<Probe> probes = {
        {3, 50, kBlack},   {156, 468, kBlack},  {80, 259, kBlack},   // corners and the strip
        {2, 100, kMagenta}, {157, 100, kMagenta}, {80, 49, kMagenta}, {80, 469, kMagenta},
    };
    for (const auto& p : probes) EXPECT_EQ(plane.pixels[p.y][p.x], p.colour) << p.x << "," << p.y;
}

TEST(ClearSlots, BlanksTheRecordsAndTheLongitudes) {
    PersonRecord someone = BlankRecord;
    set_text_field(someone.Name, "Somebody");
    someone.Year = 1990;
    for (PersonRecord* slot : {&ActiveRecord, &ProgressedRecord, &DirectionsRecord,
                               &TransitRecord, &SolarReturnRecord})
        *slot = someone;
    for (PositionSet* set : {&ActivePositions, &TransitPositions, &SolarReturnPositions,
                             &ProgressedPositions}) {
        // The values run from 10 to 21, so none is 0 beforehand and a longitude that was not
        // cleared shows.
        for (int i = 0; i < 12; ++i) set->BodyLongitude[i] = 10.0f + i;
        set->Cusp[1] = 123;
    }
    SiderealTimeHours = 5;

    clear_slots();

    // The records are compared byte for byte, so fields without a check of their own are covered
    // too.
    for (const PersonRecord* slot : {&ActiveRecord, &ProgressedRecord, &DirectionsRecord,
                                     &TransitRecord, &SolarReturnRecord})
        EXPECT_EQ(0, std::memcmp(slot, &BlankRecord, sizeof(PersonRecord)));
    for (const PositionSet* set : {&ActivePositions, &TransitPositions, &SolarReturnPositions}) {
        for (int i = 0; i < 12; ++i) EXPECT_EQ(set->BodyLongitude[i], 0.0f);
        EXPECT_EQ(set->Cusp[1], 123.0f);   // only the longitudes are cleared
    }
    // The progressed set is left out of the loop above because its longitudes are kept: 10 + 1 is
    // still there.
    EXPECT_EQ(ProgressedPositions.BodyLongitude[1], 11.0f);
    EXPECT_EQ(SiderealTimeHours, 0.0f);
}

}  // namespace
