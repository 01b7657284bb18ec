// The biorhythm screen: its month form, the stepping keys, the plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "cycles/biorhythm.h"
#include "cycles/cycles_session.h"
#include "engine/calendar.h"
#include "screen/dialogs.h"
#include "screen/format.h"
#include "support/case_names.h"

namespace {

const ClockReading kNoon{2000, 1, 1, 12, 0, 0};
// The curves worked out in this test count their days from the same birth date that is passed to
// the screen.
const double kBirth = julian_day(1, 1, 2000);

// The month title as the screen prints it on row 21.
::testing::AssertionResult shows_month(const std::vector<std::uint8_t>& picture, int month,
                                       int year) {
    const std::string title = month_name(month) + " " + number_text(year);
    // The title is centred on column 41. An odd length leaves a half, which nearbyint rounds to
    // the even column in the default rounding mode: "July 2000" has 9 characters, 41 - 4.5 = 36.5,
    // so column 36.
    const int column = static_cast<int>(std::nearbyint(41.0f - title.size() / 2.0f));
    return shows_at(picture, 21, column, title, kYellow);
}

struct StepCase {
    const char* what;
    int month, year;
    const char* keys;
    int end_month, end_year;
};

// GoogleTest finds this overload through the argument's type and prints the description instead of
// the bytes of the struct.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }

class BiorhythmSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(BiorhythmSteps, MoveTheMonthAndTheScreenComesBackAsItWas) {
    const StepCase& c = GetParam();
    // Script steps are separated by line breaks. The snapshot comes after the stepping keys and
    // before Esc, because the plot is gone once the call returns.
    start_at(std::string(c.keys) + "\nsnap shown\nEsc", kNoon);
    fill_pattern();
    const std::vector<std::uint8_t> before = plane_pixels();
    // The call changes these variables in place, so they hold the last month shown when it
    // returns. A real month going in leads straight to the plot; the form tests further down pass
    // 0 and 0 to get the form first.
    std::int16_t month = static_cast<std::int16_t>(c.month);
    std::int16_t year = static_cast<std::int16_t>(c.year);
    ASSERT_TRUE(finishes([&] { show_biorhythm("Ann", kBirth, month, year); })) << c.what;
    EXPECT_EQ(month, c.end_month) << c.what;
    EXPECT_EQ(year, c.end_year) << c.what;
    EXPECT_TRUE(shows_month(snapshot_pixels("shown"), c.end_month, c.end_year)) << c.what;
    EXPECT_TRUE(shows_at(snapshot_pixels("shown"), 18, 34, "Ann's Biorhythm", kCyan)) << c.what;
    // The pixels must be exactly those taken before the call, so whatever the screen covered has
    // to be put back.
    EXPECT_EQ(differing_pixels(before, plane_pixels()), 0) << c.what;
    EXPECT_EQ(text_colour(), kCyan) << c.what;
}

// At either end of the year field a step must leave both values alone: if Right at 12/32767 turned
// the month to 1 while the year could not follow, the screen would jump back eleven months. The
// 2200 row shows that the form's upper limit does not apply to the keys.
INSTANTIATE_TEST_SUITE_P(
    Keys, BiorhythmSteps,
    ::testing::Values(
        StepCase{"Right at December", 12, 2000, "Right", 1, 2001},
        StepCase{"Left at January", 1, 2000, "Left", 12, 1999},
        StepCase{"PgUp on March", 3, 2000, "PgUp", 3, 1999},
        StepCase{"PgDn on March", 3, 2000, "PgDn", 3, 2001},
        StepCase{"two Rights and a Left", 6, 2000, "Right\nRight\nLeft", 7, 2000},
        StepCase{"another key draws the same month", 5, 2000, "text \"x\"", 5, 2000},
        StepCase{"no range check while stepping", 1, 2200, "PgDn", 1, 2201},
        StepCase{"Right stops at the year field's end", 12, 32767, "Right", 12, 32767},
        StepCase{"Left stops at its start", 1, -32767, "Left", 1, -32767},
        StepCase{"PgDn stops at the end", 6, 32767, "PgDn", 6, 32767},
        StepCase{"PgUp stops at the start", 6, -32767, "PgUp", 6, -32767}),
    CaseName{});

// Each day has its short tick under the plot; every fifth day a label up to 25.
TEST(BiorhythmPlot, TicksForEveryDayAndLabelsBelowThirty) {
    struct Case {
        int month, year, days;
    };
    const Case cases[] = {{2, 2000, 29}, {2, 1900, 28}, {1, 2000, 31}, {4, 2000, 30}};
    for (const Case& c : cases) {
        start_at("snap shown\nEsc", kNoon);
        std::int16_t month = static_cast<std::int16_t>(c.month);
        std::int16_t year = static_cast<std::int16_t>(c.year);
        ASSERT_TRUE(finishes([&] { show_biorhythm("Ann", kBirth, month, year); }));
        const std::vector<std::uint8_t> shown = snapshot_pixels("shown");
        // One pixel row near the plot's lower edge is counted, where each tick contributes one
        // yellow pixel. The yellow curve cannot add to the count, since its lowest point is about
        // y 304.
        EXPECT_EQ(count_colour(shown, 100, 309, 540, 309, kYellow), c.days)
            << c.month << "/" << c.year;
        for (int t = 5; t <= c.days; t += 5) {
            // Day 1 lies at offset 0 and the last day at 440, whatever the month's length. In a
            // 31-day month day 5 gets 4 * 440 / 30 = 58.7, rounded to 59, and its label column is
            // 59 / 8 + 12 = 19.
            const long px = std::lround((t - 1) * 440.0 / (c.days - 1));
            const int column = static_cast<int>(px / 8 + 12);
            // Text cells are 8 by 8 pixels and counted from 1, so row 41 covers y 320 to 327. For
            // day 30 the three cells from the label's column on must hold no yellow; the shorter
            // February cases end at 25 and do not get here.
            if (t < 30)
                EXPECT_TRUE(shows_at(shown, 41, column, number_text(t), kYellow)) << t;
            else
                EXPECT_EQ(count_colour(shown, 8 * (column - 1), 320, 8 * (column + 2) - 1, 327,
                                       kYellow),
                          0)
                    << "no label for 30";
        }
    }
}

// January 2000: new Moon on the 6th, first quarter the 13th, full the 21st,
// last quarter the 28th (ages 0, 7, 15, 22).
TEST(BiorhythmPlot, MoonPhasesSitOnTheirDays) {
    start_at("snap shown\nEsc", kNoon);
    std::int16_t month = 1, year = 2000;
    ASSERT_TRUE(finishes([&] { show_biorhythm("Ann", kBirth, month, year); }));
    const std::vector<std::uint8_t> p = snapshot_pixels("shown");
    // January has 31 days, hence 30 gaps across the 440 pixels: the 6th is centred at 100 + 73 =
    // 173.
    auto centre = [](int t) { return 100 + static_cast<int>(std::lround((t - 1) * 440.0 / 30)); };
    // This is the zero line, halfway between the plot's edges at 170 and 310, and the symbols are
    // centred on it.
    const int y = 240;
    // The box is 17 by 17, 289 pixels in all, so a count above 100 calls for a filled disc; a thin
    // outline would not reach it.
    EXPECT_GT(count_colour(p, centre(6) - 8, y - 8, centre(6) + 8, y + 8, kDarkGrey), 100);
    EXPECT_GT(count_colour(p, centre(21) - 8, y - 8, centre(21) + 8, y + 8, kWhite), 100);
    // The quarters are open on one side.
    EXPECT_GT(count_colour(p, centre(13) - 8, y - 8, centre(13) - 1, y + 8, kWhite), 0);
    // The first quarter is white on the left and the last quarter on the right. The counted strips
    // leave out a few columns around the centre, so the exact place of the dividing edge does not
    // matter.
    EXPECT_EQ(count_colour(p, centre(13) + 2, y - 8, centre(13) + 8, y + 8, kWhite), 0);
    EXPECT_GT(count_colour(p, centre(28) + 1, y - 8, centre(28) + 8, y + 8, kWhite), 0);
    EXPECT_EQ(count_colour(p, centre(28) - 8, y - 8, centre(28) - 4, y + 8, kWhite), 0);
    // No other day carries a symbol.
    EXPECT_EQ(count_colour(p, 100, 170, 540, 310, kDarkGrey),
              count_colour(p, centre(6) - 8, y - 8, centre(6) + 8, y + 8, kDarkGrey));
}

// The four curves worked again: day t of the month lies |jd - birth| days
// from the birth, its value sin(2 pi d / period); the plot maps days 1..n
// onto x 100..540 and -1.1..1.1 onto y 310..170.
struct Curve {
    int period, colour;
    const char* legend;
    int column;
};
const Curve kCurves[4] = {{23, kBrown, "EARTH", 24}, {28, kYellow, "FIRE", 34},
                          {33, kLightCyan, "AIR", 44}, {42, kBlue, "WATER", 54}};

struct Point {
    double x, y;
};

// Needs a month of at least two days, because days - 1 is the divisor for x. The points come in
// order of x, one for each day, which distance_to relies on to join neighbours.
std::vector<Point> curve_points(const Curve& c, double first_day, int days) {
    std::vector<Point> points;
    for (int t = 1; t <= days; ++t) {
        // The absolute value mirrors the curve around the birth, so months before it can be worked
        // out in the same way.
        const double d = std::fabs(first_day + (t - 1) - kBirth);
        const double value = std::sin(2 * 3.14159265358979 * d / c.period);
        // Screen y grows downwards, so the value is subtracted from the zero line at 240. A peak
        // of 1 lies 70 / 1.1 = 63.6 pixels up, at about y 176, which keeps the curve clear of the
        // frame.
        points.push_back({100 + (t - 1) * 440.0 / (days - 1), 240 - value * 70 / 1.1});
    }
    return points;
}

// Gives the shortest distance from a point to the joined line by trying each segment. Fewer than
// two points leave the result at 1e9. Neighbouring points must not coincide, as their squared
// distance is a divisor; the points from curve_points are at least 14 pixels apart in x.
double distance_to(const std::vector<Point>& line, double x, double y) {
    double best = 1e9;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Point a = line[i], b = line[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double along = ((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy);
        // The fraction tells where the foot of the perpendicular falls, 0 at a and 1 at b. Without
        // the clamp, a value such as 1.3 would measure to the segment's extension, and a stray
        // pixel beyond a bend could count as close.
        const double u = std::clamp(along, 0.0, 1.0);
        best = std::min(best, std::hypot(x - a.x - u * dx, y - a.y - u * dy));
    }
    return best;
}

TEST(BiorhythmPlot, CurvesAndLegendsFollowTheFourCycles) {
    // The months are that of the birth, the one after it, the one before it and one more than
    // twelve years earlier, so both directions of counting are drawn.
    const struct {
        int month, year, days;
    } cases[] = {{1, 2000, 31}, {2, 2000, 29}, {12, 1999, 31}, {7, 1987, 31}};
    for (const auto& c : cases) {
        start_at("snap shown\nEsc", kNoon);
        std::int16_t month = static_cast<std::int16_t>(c.month);
        std::int16_t year = static_cast<std::int16_t>(c.year);
        ASSERT_TRUE(finishes([&] { show_biorhythm("Ann", kBirth, month, year); }));
        const std::vector<std::uint8_t> shown = snapshot_pixels("shown");
        const double first = julian_day(c.month, 1, c.year);
        for (const Curve& curve : kCurves) {
            EXPECT_TRUE(shows_at(shown, 43, curve.column, curve.legend, curve.colour))
                << curve.legend;
            const std::vector<Point> line = curve_points(curve, first, c.days);
            // Each day's point is drawn (a later curve may cross a few).
            int drawn = 0;
            for (const Point& p : line) {
                const int x = static_cast<int>(std::lround(p.x));
                const int y = static_cast<int>(std::lround(p.y));
                // A 3 by 3 box absorbs rounding differences of one pixel, and a day counts once
                // however many pixels match.
                drawn += count_colour(shown, x - 1, y - 1, x + 1, y + 1, curve.colour) > 0;
            }
            EXPECT_GE(drawn, c.days - 3) << curve.legend << " " << c.month << "/" << c.year;
            // And nothing of its colour strays from the line: the zero line's
            // dots and the ticks below it share the yellow.
            int stray = 0;
            // The loops stay one pixel inside the plot's edges, so the frame is not taken for part
            // of a curve.
            for (int y = 171; y <= 309; ++y)
                for (int x = 101; x <= 539; ++x) {
                    if (pixel(shown, x, y) != curve.colour) continue;
                    if (curve.colour == kYellow && (y == 240 || y >= 302)) continue;
                    // The margin of 1.5 pixels leaves room for a line drawn between points that
                    // were rounded to whole pixels.
                    stray += distance_to(line, x, y) > 1.5;
                }
            EXPECT_EQ(stray, 0) << curve.legend << " " << c.month << "/" << c.year;
        }
    }
}

struct FormCase {
    const char* what;
    const char* month;
    const char* year;
    bool accepted;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.what; }

class BiorhythmForm : public ::testing::TestWithParam<FormCase> {};

// The typed month and year; a refused pair shows the one message and draws nothing.
TEST_P(BiorhythmForm, TakesAMonthFrom1582To2200) {
    const FormCase& c = GetParam();
    // The month is typed first, Down moves to the year and Enter submits both. The snapshot then
    // holds either the plot, which Esc leaves, or the message, which the last Enter dismisses.
    std::string script = std::string("text \"") + c.month + "\"\nwait\nDown\ntext \"" + c.year +
                         "\"\nwait\nwait\nwait\nEnter\nsnap after_form\n" +
                         (c.accepted ? "Esc" : "Enter");
    start_at(script, kNoon);
    fill_pattern();
    const std::vector<std::uint8_t> before = plane_pixels();
    std::int16_t month = 0, year = 0;
    ASSERT_TRUE(finishes([&] { show_biorhythm("Ann", kBirth, month, year); })) << c.what;
    const std::vector<std::uint8_t> after_form = snapshot_pixels("after_form");
    // The screen must be restored on both paths, whether the plot or just the message was shown.
    EXPECT_EQ(differing_pixels(before, plane_pixels()), 0) << c.what;
    if (c.accepted) {
        EXPECT_EQ(month, std::atoi(c.month)) << c.what;
        EXPECT_EQ(year, std::atoi(c.year)) << c.what;
        EXPECT_TRUE(shows_month(after_form, month, year)) << c.what;
        return;
    }
    // A refused pair must not reach the caller: the variables keep the 0 they went in with.
    EXPECT_EQ(month, 0) << c.what;
    EXPECT_EQ(year, 0) << c.what;
    // The expected picture is made by showing the message alone over the same pattern. Comparing
    // all pixels therefore also proves that the form has been taken off the screen before the
    // message appears.
    start_at("snap message\nEnter", kNoon);
    fill_pattern();
    ASSERT_TRUE(finishes([] { show_message("1582 =< Year <= 2200  Hit any key", 0, 0); }));
    EXPECT_EQ(differing_pixels(after_form, snapshot_pixels("message")), 0) << c.what;
}

// The limits are tested from both sides: 1582 and 2200 pass while 1581 and 2201 are refused.
// Months 0 and 13 come with a valid year, so the month alone causes the refusal.
INSTANTIATE_TEST_SUITE_P(
    Typed, BiorhythmForm,
    ::testing::Values(FormCase{"December 2000", "12", "2000", true},
                      FormCase{"the first year", "1", "1582", true},
                      FormCase{"the last year", "12", "2200", true},
                      FormCase{"month 13 gets the year's message", "13", "2000", false},
                      FormCase{"month 0", "0", "2000", false},
                      FormCase{"a year before 1582", "6", "1581", false},
                      FormCase{"a year after 2200", "6", "2201", false},
                      FormCase{"nothing typed", " ", " ", false}),
    CaseName{});

// The instances of the parameterised tests carry the prefix Typed/, so this plain test can share
// their suite name. The 5 is typed before Esc, and the month staying 0 shows that typed text is
// not passed on when the form is left.
TEST(BiorhythmForm, EscLeavesTheScreenAndTheMonthAlone) {
    start_at("text \"5\"\nEsc\nsnap after", kNoon);
    fill_pattern();
    const std::vector<std::uint8_t> before = plane_pixels();
    std::int16_t month = 0, year = 0;
    // The script ends at the next key read: nothing may wait for one.
    EXPECT_TRUE(finishes([&] { show_biorhythm("Ann", kBirth, month, year); }));
    EXPECT_EQ(month, 0);
    EXPECT_EQ(year, 0);
    EXPECT_EQ(differing_pixels(before, plane_pixels()), 0);
}

}  // namespace
