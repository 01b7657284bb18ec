// The Moon's progression tables of the radix and the solar-return chart.
#include "tables/moon_progression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/chart_fixture.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/houses.h"
#include "engine/position_set.h"
#include "engine/positions.h"
#include "engine/transforms.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "support/headless.h"
#include "support/text_check.h"

namespace {

using namespace chart_test;

// The natal chart of a moment at Greenwich, computed by the engine.
void natal_chart(int month, int day, int year, float hour) {
    reset_state();
    ActiveRecord.Month = static_cast<std::int16_t>(month);
    ActiveRecord.Day = static_cast<std::int16_t>(day);
    ActiveRecord.Year = static_cast<std::int16_t>(year);
    ActiveRecord.Hour = hour;
    compute_positions(ActiveRecord, hour, 10);
    compute_houses(ActiveRecord, hour);
}

TEST(RadixMoonPassages, AMoonFiveDegreesBehindTheSunPassesItOnTheFirstDay) {
    // Some eleven hours before the new moon of 2000 January 6.
    natal_chart(1, 6, 2000, 7.3f);
    const float behind = normalise_degrees(ActivePositions.BodyLongitude[1] - ActivePositions.BodyLongitude[2]);
    ASSERT_GT(behind, 4.0f);
    ASSERT_LT(behind, 6.0f);
    const std::vector<MoonPassage> passages = radix_moon_passages();
    bool sun_first_day = false;
    for (const MoonPassage& p : passages)
        if (p.point == 1 && p.age < 1) sun_first_day = std::nearbyint(p.age) == 0;
    EXPECT_TRUE(sun_first_day);
}

TEST(RadixMoonPassages, EachPointThreeOrFourTimesInAgeOrder) {
    for (int month : {1, 4, 9}) {
        natal_chart(month, 1, 2000, 12);
        const std::vector<MoonPassage> passages = radix_moon_passages();
        std::map<int, int> times;
        for (std::size_t i = 0; i < passages.size(); ++i) {
            ++times[passages[i].point];
            EXPECT_GE(passages[i].age, 0.0f);
            EXPECT_LT(passages[i].age, 101.0f);
            if (i > 0) {
                EXPECT_LE(passages[i - 1].age, passages[i].age) << month << " " << i;
            }
        }
        ASSERT_EQ(times.size(), 23u) << month;
        for (const auto& [point, n] : times) {
            EXPECT_GE(n, 3) << month << " point " << point;
            EXPECT_LE(n, 4) << month << " point " << point;
        }
        EXPECT_LE(passages.size(), 92u) << month;
    }
}

class ProgressionWindow : public ::testing::Test {
protected:
    void SetUp() override {
        natal_chart(1, 1, 2000, 12);
        for (int y = 0; y < 470; ++y)
            for (int x = 0; x < 640; ++x) plane.pixels[y][x] = static_cast<std::uint8_t>(8 + (x + 5 * y) % 6);
    }
    // Runs `command`, answers its wait with Enter; returns the window shown.
    Plane shown_by(void (*command)()) {
        Plane shown, before;
        auto snaps = with_script("snap shown\nEnter\n", [&] {
            before = plane;
            command();
        });
        EXPECT_EQ(0, std::memcmp(before.pixels, plane.pixels, sizeof plane.pixels))
            << "the screen was not put back";
        EXPECT_EQ(snaps.count("shown"), 1u);
        if (snaps.count("shown")) shown = snaps["shown"];
        before_ = before;
        return shown;
    }
    ::testing::AssertionResult has_text(const Plane& shown, int x, int y, const std::string& text) {
        return shows_font_text(shown, x, y, text);
    }
    Plane before_;
};

TEST_F(ProgressionWindow, RadixTableFillsColumnsOfTwentyThreeRows) {
    const std::vector<MoonPassage> passages = radix_moon_passages();
    const Plane shown = shown_by(moon_progression_radix);
    EXPECT_TRUE(has_text(shown, 9, 51, "Radix"));
    EXPECT_TRUE(has_text(shown, 25, 67, "Moon's progression"));
    for (int x : {51, 121, 191, 261}) EXPECT_TRUE(has_text(shown, x, 83, "age")) << x;
    // The first entry in the first column, the 24th at the top of the second.
    ASSERT_GT(passages.size(), 70u);
    for (std::size_t i : {std::size_t{0}, std::size_t{22}, std::size_t{23}, std::size_t{50}, std::size_t{69}}) {
        const int X = 70 * static_cast<int>(i / 23), c = 106 + 16 * static_cast<int>(i % 23);
        // The next column's glyphs reach into the ages of the columns before the last.
        if (X == 210) {
            EXPECT_TRUE(has_text(shown, 1 + X + 54, c - 7, number_text(std::nearbyint(passages[i].age)))) << i;
        }
        const int point = passages[i].point;
        if (point <= 11)
            EXPECT_TRUE(chart_test::shows(shown, pen_pixels(stored_text(point), static_cast<float>(1 + X + 15),
                                                            static_cast<float>(c), 4)))
                << i;
        else
            EXPECT_TRUE(has_text(shown, 1 + X + 8, c - 7, roman_numeral(point - 11))) << i;
    }
    // Inside (1, 50)-(301, 468) only.
    EXPECT_EQ(shown.pixels[300][302], before_.pixels[300][302]);
    EXPECT_EQ(shown.pixels[49][100], before_.pixels[49][100]);
    EXPECT_EQ(shown.pixels[300][301], kBlue);
}

TEST_F(ProgressionWindow, NoMoreThanFourColumnsAreShown) {
    // A natal Moon just ahead of where the Moon stands a day later: the
    // first day sweeps almost a whole turn, past every point once more.
    PersonRecord next = ActiveRecord;
    ++next.Day;
    const PositionSet natal = ActivePositions;
    compute_positions(next, next.Hour, 2);
    const float tomorrow = ActivePositions.BodyLongitude[2];
    ActivePositions = natal;
    ActivePositions.BodyLongitude[2] = normalise_degrees(tomorrow + 1);
    ASSERT_GT(radix_moon_passages().size(), 92u);
    const Plane shown = shown_by(moon_progression_radix);
    // The last row of the fourth column is filled; nothing past the window.
    EXPECT_GT(count_in_rect(shown, 1 + 210 + 5, 458 - 7, 1 + 210 + 80, 458 + 6, kCyan) +
                  count_in_rect(shown, 1 + 210 + 5, 458 - 7, 1 + 210 + 30, 458 + 6, kWhite) +
                  count_in_rect(shown, 1 + 210 + 5, 458 - 7, 1 + 210 + 30, 458 + 6, kYellow),
              0);
    for (int y = 0; y < 470; ++y)
        for (int x = 302; x < 640; ++x) ASSERT_EQ(shown.pixels[y][x], before_.pixels[y][x]) << x << "," << y;
}

TEST(ReturnMoonTable, PointsUpToOneYearsStepGetDatesAndTheNextEndsTheList) {
    reset_state();
    Obliquity = 23.44f;
    // Sun 110, Moon 100, Mercury 150, Venus 230 (exactly one step ahead),
    // Mars 231 (just past it); the rest behind the Moon.
    ActivePositions = equal_houses(0, {110, 100, 150, 230, 231, 60, 61, 62, 63, 64, 65});
    const ReturnMoonTable t = return_moon_table(230);
    EXPECT_FLOAT_EQ(t.step, 130);
    EXPECT_FLOAT_EQ(t.daily, 130 / 365.25f);
    // In order ahead of the Moon: Sun, cusp V (120), cusp VI and Mercury
    // (150), cusp VII (180), cusp VIII (210), Venus, then Mars.
    ASSERT_EQ(t.rows.size(), 8u);
    EXPECT_EQ(t.rows[0].point, 1);
    EXPECT_EQ(t.rows[1].point, 16);
    EXPECT_TRUE((t.rows[2].point == 3 && t.rows[3].point == 17) ||
                (t.rows[2].point == 17 && t.rows[3].point == 3));
    EXPECT_EQ(t.rows[4].point, 18);
    EXPECT_EQ(t.rows[5].point, 19);
    EXPECT_EQ(t.rows[6].point, 4);
    EXPECT_FALSE(t.rows[6].next_year);
    EXPECT_EQ(t.rows[6].month, 12);   // a whole year after 2000 January 1
    EXPECT_EQ(t.rows[6].day, 31);
    EXPECT_EQ(t.rows[6].year, 2000);
    EXPECT_EQ(t.rows[7].point, 5);
    EXPECT_TRUE(t.rows[7].next_year);
    // The Sun, 10 degrees ahead: 10 / 130 of the year.
    std::int16_t m = 0, d = 0, y = 0;
    calendar_date(julian_day(1, 1, 2000) + 10 / t.daily, m, d, y);
    EXPECT_EQ(t.rows[0].month, m);
    EXPECT_EQ(t.rows[0].day, d);
}

TEST(ReturnMoonTable, APointJustBehindTheMoonComesFirstAndTheListGoesOn) {
    reset_state();
    Obliquity = 23.44f;
    // Moon 10, Sun 20, Mercury 60, Venus 140 (one step ahead), Mars 141;
    // Pluto a degree behind the Moon in longitude but ahead of it in right
    // ascension, by its latitude. Pluto comes first, one degree away (the
    // shorter arc), and the list goes on.
    ActivePositions = equal_houses(0, {20, 10, 60, 140, 141, 300, 301, 302, 303, 9, 305});
    float latitude = 0;
    for (float b : {15.0f, -15.0f})
        if (right_ascension_hours(9, b, Obliquity) > right_ascension_hours(10, 0, Obliquity)) latitude = b;
    ASSERT_NE(latitude, 0.0f);
    ActivePositions.BodyLatitude[10] = latitude;
    const ReturnMoonTable t = return_moon_table(140);
    // Pluto, Sun, cusp II, cusp III and Mercury, cusps IV and V, Venus, Mars.
    ASSERT_EQ(t.rows.size(), 9u);
    EXPECT_EQ(t.rows[0].point, 10);
    EXPECT_FALSE(t.rows[0].next_year);
    // One degree at 130/365.25 a day: 2.81 days after 0h of 2000 January 1,
    // 3.81 in the day count, which the calendar rounds to the 4th.
    EXPECT_EQ(t.rows[0].month, 1);
    EXPECT_EQ(t.rows[0].day, 4);
    EXPECT_EQ(t.rows[0].year, 2000);
    EXPECT_EQ(t.rows[1].point, 1);
    EXPECT_EQ(t.rows[2].point, 13);
    EXPECT_EQ(t.rows[5].point, 15);
    EXPECT_EQ(t.rows[6].point, 16);
    EXPECT_EQ(t.rows[7].point, 4);
    EXPECT_FALSE(t.rows[7].next_year);
    EXPECT_EQ(t.rows[7].month, 12);  // a whole year after 2000 January 1
    EXPECT_EQ(t.rows[7].day, 31);
    EXPECT_EQ(t.rows[8].point, 5);
    EXPECT_TRUE(t.rows[8].next_year);
}

TEST(ReturnMoonTable, AZeroStepDividesByNothing) {
    reset_state();
    Obliquity = 23.44f;
    for (float moon_latitude : {5.0f, -5.0f}) {
        // Cusp I at the Moon's longitude: no arc at all, whatever the order.
        ActivePositions = equal_houses(0, {130, 0.001f, 30, 40, 50, 60, 70, 80, 90, 200, 210});
        ActivePositions.BodyLongitude[2] = 0;
        ActivePositions.BodyLatitude[2] = moon_latitude;
        const ReturnMoonTable t = return_moon_table(0);
        EXPECT_EQ(t.step, 0);
        ASSERT_FALSE(t.rows.empty());
        EXPECT_TRUE(t.rows.back().next_year) << moon_latitude;
        for (const ReturnPassage& r : t.rows) {
            if (r.next_year) continue;
            EXPECT_EQ(r.point, 12) << moon_latitude;
            EXPECT_EQ(r.month, 1);
            EXPECT_EQ(r.day, 1);
            EXPECT_EQ(r.year, 2000);
        }
    }
}

TEST_F(ProgressionWindow, SolarReturnTableDrawsFromItsSlotAndLeavesTheSlotsAsTheyWere) {
    // The return of 2000 as the solar-return chart; a different natal chart.
    SolarReturnRecord = ActiveRecord;
    SolarReturnPositions = ActivePositions;
    ActiveRecord.Month = 6;
    ActiveRecord.Day = 15;
    ActiveRecord.Year = 1970;
    compute_positions(ActiveRecord, ActiveRecord.Hour, 10);
    compute_houses(ActiveRecord, ActiveRecord.Hour);
    chart_kind = ChartKind::kSolarReturn;
    const PositionSet natal = ActivePositions, sr = SolarReturnPositions;
    const PersonRecord natal_record = ActiveRecord, sr_record = SolarReturnRecord;
    swap_chart_kind_data();
    swap_chart_kind_data();
    const float sidereal = SiderealTimeHours;
    const Plane shown = shown_by(moon_progression_solar_return);
    EXPECT_TRUE(has_text(shown, 9, 51, "Solar Return"));
    EXPECT_TRUE(has_text(shown, 25, 67, "Moon's progression"));
    EXPECT_EQ(0, std::memcmp(&natal, &ActivePositions, sizeof natal));
    EXPECT_EQ(0, std::memcmp(&sr, &SolarReturnPositions, sizeof sr));
    EXPECT_EQ(0, std::memcmp(&natal_record, &ActiveRecord, sizeof natal_record));
    EXPECT_EQ(0, std::memcmp(&sr_record, &SolarReturnRecord, sizeof sr_record));
    EXPECT_EQ(SiderealTimeHours, sidereal);
    EXPECT_TRUE(has_text(shown, 25, 83, "step "));
    EXPECT_TRUE(has_text(shown, 25 + 8 * 12, 83, " /day"));
    // The window: 201 pixels wide, its last row "next year moon".
    EXPECT_EQ(shown.pixels[300][201], kBlue);
    EXPECT_EQ(shown.pixels[300][202], before_.pixels[300][202]);
    bool next_year_shown = false;
    for (int c = 106; c <= 442; c += 16) next_year_shown |= has_text(shown, 47, c - 7, "next year moon");
    EXPECT_TRUE(next_year_shown);
}

TEST(MoonProgressionCommand, ZOnTheRadixChartShowsTheTableAndAKeyRestores) {
    RunOptions options;
    options.clock = {2000, 1, 1, 12, 0, 0};
    ScriptRun run = run_script("Esc\nsnap chart\ntext \"Z\"\nsnap z\nEnter\nsnap after\n", options);
    ASSERT_EQ(run.status, 0) << run.messages;
    EXPECT_FALSE(same_screen(snap(run, "chart"), snap(run, "z")));
    EXPECT_EQ(colour_at(snap(run, "z"), 301, 300), kBlue);
    EXPECT_TRUE(same_screen(snap(run, "chart"), snap(run, "after")));
}

TEST(MoonProgressionCommand, ZAfterASolarReturnShowsItsTableAndAKeyRestores) {
    RunOptions options;
    options.clock = {2000, 1, 1, 12, 0, 0};
    // R for 2024 at the birth place, the listing, then the chart.
    ScriptRun run = run_script(
        "Esc\ntext \"R\"\ntext \"2\"\ntext \"0\"\ntext \"2\"\ntext \"4\"\nEnter\ntext \"1\"\n"
        "Enter\nEnter\nsnap return\ntext \"Z\"\nsnap z\nEnter\nsnap after\n",
        options);
    ASSERT_EQ(run.status, 0) << run.messages;
    const Plane& z = snap(run, "z");
    auto shows_font = [&](int x, int y, const std::string& text) {
        Plane saved = plane;
        std::memset(plane.pixels, 0, sizeof plane.pixels);
        draw_font_text(x, y, text, kCyan, kBlack);
        int differ = 0;
        for (int py = y; py < y + 14; ++py)
            for (int px = x; px < x + 8 * static_cast<int>(text.size()); ++px)
                differ += (plane.pixels[py][px] == kCyan) != (z.pixels[py][px] == kCyan);
        plane = saved;
        return differ == 0;
    };
    EXPECT_TRUE(shows_font(9, 51, "Solar Return"));
    bool next_year = false;
    for (int c = 106; c <= 442; c += 16) next_year |= shows_font(47, c - 7, "next year moon");
    EXPECT_TRUE(next_year);
    EXPECT_EQ(colour_at(z, 201, 300), kBlue);
    EXPECT_TRUE(same_screen(snap(run, "return"), snap(run, "after")));
}

// The default person's return of 2003 has Pluto just behind the Moon in
// longitude and first in right ascension: nine points within the year's
// step, every one dated in 2003, then "next year moon".
TEST(MoonProgressionCommand, TheReturnOf2003ListsItsNineRows) {
    RunOptions options;
    options.clock = {2000, 1, 1, 12, 0, 0};
    ScriptRun run = run_script(
        "Esc\ntext \"R\"\ntext \"2\"\ntext \"0\"\ntext \"0\"\ntext \"3\"\nEnter\ntext \"1\"\n"
        "Enter\nEnter\ntext \"Z\"\nsnap z\nEnter\n",
        options);
    ASSERT_EQ(run.status, 0) << run.messages;
    const Plane& z = snap(run, "z");
    EXPECT_TRUE(shows_font_text(z, 9, 51, "Solar Return"));
    // The year sits at positions 13 to 17 of the row's 18-character date.
    for (int row = 0; row < 9; ++row)
        EXPECT_TRUE(shows_font_text(z, 47 + 8 * 12, 106 + 16 * row - 7, " 2003")) << "row " << row + 1;
    EXPECT_TRUE(shows_font_text(z, 47, 106 + 16 * 9 - 7, "next year moon"));
}

}  // namespace
