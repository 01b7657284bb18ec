// The perpetual calendar window: paging keys, the day grid, today in white,
// the clock, and F2 in a form.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "cycles/cycles_session.h"
#include "cycles/month.h"
#include "cycles/perpetual_calendar.h"
#include "screen/editors.h"
#include "support/case_names.h"

namespace {

// Drives the calendar window with scripted keys at a fixed clock and judges it by its pixels. Most
// tests go through calendar_after, which sends the keys, keeps a picture of the window, closes it
// with Esc and checks that the patterned screen underneath came back untouched. The expected texts
// are then looked for in that picture at cells worked out by place_of from the same opening
// corner. Colour carries meaning: ordinary text is cyan and today is white, so the clock's day
// decides which colour a test may expect.
constexpr int kColumn = 15, kRow = 25;  // where W opens it

// Row and column of a day's number in the window at (kColumn, kRow).
struct Place {
    int row, column;
};
// Weeks are counted from 1 and take two rows each; weekdays are counted from 0 for Sunday and take
// four columns each. Saturday 1 January 2000 (week 1, weekday 6) gives row 25 + 6 + 0 = 31 and
// column 15 + 2 + 24 = 41.
Place place_of(int day, int month, int year) {
    const CalendarCell cell = calendar_cell(month, day, year);
    return {kRow + 6 + 2 * (cell.week - 1), kColumn + 2 + 4 * cell.weekday};
}

// Pads to the full width of a day's number, so that the comparison also covers the blank cell
// before a single digit.
std::string two_wide(int day) {
    return day < 10 ? " " + std::to_string(day) : std::to_string(day);
}

// The window as it waits for its first key; the screen comes back afterwards.
std::vector<std::uint8_t> calendar_after(const std::string& keys, ClockReading now) {
    // The picture is taken after the keys have been handled and before Esc closes the window,
    // since the pixels under it are restored by then.
    start_at(keys + "\nsnap shown\nEsc", now);
    fill_pattern();
    const std::vector<std::uint8_t> before = plane_pixels();
    EXPECT_TRUE(finishes([] { show_calendar(kColumn, kRow); }));
    EXPECT_EQ(differing_pixels(before, plane_pixels()), 0) << keys;
    return snapshot_pixels("shown");
}

struct PageCase {
    const char* what;
    int year, month;  // today
    const char* keys;
    // Month before year here, the reverse of the pair for today; the cases are filled in by
    // position.
    int shown_month, shown_year;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.what; }

class CalendarPaging : public ::testing::TestWithParam<PageCase> {};

TEST_P(CalendarPaging, KeysChangeTheMonthShown) {
    const PageCase& c = GetParam();
    // Today is the 1st, so the last day of a month is never the white one and can be looked for in
    // cyan.
    const std::vector<std::uint8_t> shown = calendar_after(c.keys, {c.year, c.month, 1, 9, 0, 0});
    EXPECT_TRUE(shows_at(shown, kRow + 1, kColumn + 2, calendar_title(c.shown_month, c.shown_year),
                         kCyan))
        << c.what;
    // The last day of the month shown sits in its cell.
    const int last = days_in_month(c.shown_month, c.shown_year);
    const Place p = place_of(last, c.shown_month, c.shown_year);
    EXPECT_TRUE(shows_at(shown, p.row, p.column, two_wide(last), kCyan)) << c.what;
}

// The cases on both sides of each limit pin where a step is refused. A century from 32666 reaches
// 32766, but from 32667 it is refused, although 32767 itself can be shown. In the first year Up
// does nothing even in March.
INSTANTIATE_TEST_SUITE_P(
    Keys, CalendarPaging,
    ::testing::Values(
        PageCase{"Home: a century on", 1995, 1, "Home", 1, 2095},
        PageCase{"End: a century back", 1995, 1, "End", 1, 1895},
        PageCase{"PgUp: a year back", 2000, 6, "PgUp", 6, 1999},
        PageCase{"PgDn: a year on", 2000, 6, "PgDn", 6, 2001},
        PageCase{"Up: the month before", 2000, 3, "Up", 2, 2000},
        PageCase{"Up in January", 2000, 1, "Up", 12, 1999},
        PageCase{"Down in December", 2000, 12, "Down", 1, 2001},
        PageCase{"another key redraws", 2000, 5, "text \"q\"", 5, 2000},
        PageCase{"PgDn stops at 32767", 32767, 5, "PgDn", 5, 32767},
        PageCase{"Down stops in the last year", 32767, 12, "Down", 12, 32767},
        PageCase{"PgUp stops at -32767", -32767, 5, "PgUp", 5, -32767},
        PageCase{"Up stops in the first year", -32767, 3, "Up", 3, -32767},
        PageCase{"Home below 32667", 32666, 5, "Home", 5, 32766},
        PageCase{"Home at 32667 stays", 32667, 5, "Home", 5, 32667},
        PageCase{"End above -32667", -32666, 5, "End", 5, -32766},
        PageCase{"End at -32667 stays", -32667, 5, "End", 5, -32667},
        PageCase{"February 2000 has a 29th", 2000, 2, "wait", 2, 2000},
        PageCase{"a century back: February 1900", 2000, 2, "End", 2, 1900}),
    CaseName{});

TEST(CalendarWindow, February1900EndsOnThe28th) {
    const std::vector<std::uint8_t> shown = calendar_after("End", {2000, 2, 1, 9, 0, 0});
    // The 28th is a Wednesday in week 5, at row 39 and column 29, so a 29th would stand on the
    // same row in columns 33 and 34, pixels 256 to 271.
    const Place last = place_of(28, 2, 1900);
    // The cell after the 28th (the same week, one column on) is empty.
    EXPECT_EQ(count_colour(shown, 8 * (last.column + 3), 8 * (last.row - 1),
                           8 * (last.column + 5) - 1, 8 * last.row - 1, kCyan),
              0);
    EXPECT_TRUE(shows_at(shown, last.row, last.column, "28", kCyan));
}

TEST(CalendarWindow, January2000FillsSixWeeksFromSaturday) {
    // The 20th is today, which keeps the four days checked below in cyan.
    const std::vector<std::uint8_t> shown = calendar_after("wait", {2000, 1, 20, 9, 0, 0});
    struct Case {
        int day, row, column;
    };
    // Week 1 holds the 1st in the Saturday column; week 6 the 30th and 31st.
    const Case cases[] = {{1, kRow + 6, kColumn + 26}, {2, kRow + 8, kColumn + 2},
                          {30, kRow + 16, kColumn + 2}, {31, kRow + 16, kColumn + 6}};
    for (const Case& c : cases)
        EXPECT_TRUE(shows_at(shown, c.row, c.column, two_wide(c.day), kCyan)) << c.day;
    EXPECT_TRUE(shows_at(shown, kRow + 4, kColumn + 2, "Sun Mon Tue Wed Thu Fri Sat", kCyan));
    EXPECT_TRUE(shows_at(shown, kRow + 21, kColumn + 3, " Use \x18\x19 PgUp/PgDwn, Esc ", kCyan));
    EXPECT_TRUE(shows_at(shown, kRow + 18, kColumn + 12, "09:00:00", kCyan));
}

// The day grid: x from column 17 to 44, rows 31 to 42.
int white_in_grid(const std::vector<std::uint8_t>& picture) {
    // Cells count from 1 and are 8 pixels wide and high, so cell n covers pixels 8 * (n - 1) to 8
    // * n - 1; both corners are included in the count.
    return count_colour(picture, 8 * (kColumn + 1), 8 * (kRow + 5), 8 * (kColumn + 29) - 1,
                        8 * (kRow + 17) - 1, kWhite);
}

TEST(CalendarWindow, TodayIsWhiteOnlyInTheCurrentMonth) {
    const ClockReading now{2000, 1, 15, 9, 30, 5};
    const Place today = place_of(15, 1, 2000);
    struct Case {
        const char* keys;
        bool current;
    };
    // The last two cases leave the month and return, so the white must come back as well as go
    // away.
    const Case cases[] = {{"wait", true}, {"PgDn", false}, {"Down", false},
                          {"PgDn\nPgUp", true}, {"Down\nUp", true}};
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> shown = calendar_after(c.keys, now);
        if (c.current) {
            EXPECT_TRUE(shows_at(shown, today.row, today.column, "15", kWhite)) << c.keys;
            // White pixels in the two cells of the 15th are compared with those of the whole grid;
            // equal counts leave none for another day.
            const int white = count_colour(shown, 8 * (today.column - 1), 8 * (today.row - 1),
                                           8 * (today.column + 1) - 1, 8 * today.row - 1, kWhite);
            EXPECT_EQ(white_in_grid(shown), white) << "only the 15th is white";
        } else {
            EXPECT_EQ(white_in_grid(shown), 0) << c.keys;
        }
    }
    EXPECT_TRUE(shows_at(calendar_after("wait", now), kRow + 18, kColumn + 12, "09:30:05", kCyan));
}

TEST(CalendarWindow, EnterClosesItToo) {
    // The script holds no Esc, so the closing cannot be owed to that key.
    start_at("Enter\nsnap after", {2000, 1, 1, 9, 0, 0});
    fill_pattern();
    const std::vector<std::uint8_t> before = plane_pixels();
    EXPECT_TRUE(finishes([] { show_calendar(kColumn, kRow); }));
    EXPECT_EQ(differing_pixels(before, plane_pixels()), 0);
}

// F2 in a form opens the calendar at column 36, row 12; closing it gives the
// form back as it was, with what was typed.
TEST(CalendarWindow, OpensFromAFormAndGivesItBack) {
    calendar_hook = show_calendar;
    start_at("text \"7\"\nsnap before\nF2\nsnap calendar\nEsc\nsnap back\nEnter",
             {2000, 1, 1, 9, 0, 0});
    fill_pattern();
    std::vector<std::string> values = {"  "};
    const bool finished = finishes([&] { edit_form(200, "t", "f", {"Day "}, values, kRed, 0); });
    // Cleared before the assertion, which would leave the test at once on failure and let the hook
    // reach later tests.
    calendar_hook = nullptr;
    ASSERT_TRUE(finished);
    EXPECT_EQ(values[0], "7");
    // The title stands one row down and two columns in from the corner, as in the other tests: 12
    // + 1 and 36 + 2.
    EXPECT_TRUE(shows_at(snapshot_pixels("calendar"), 13, 38, calendar_title(1, 2000), kCyan));
    EXPECT_EQ(differing_pixels(snapshot_pixels("before"), snapshot_pixels("back")), 0);
}

}  // namespace
