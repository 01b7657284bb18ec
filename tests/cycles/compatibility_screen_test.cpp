// The compatibility form and box, from C and from Ctrl+C.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "cycles/compatibility.h"
#include "cycles/cycles_session.h"
#include "engine/calendar.h"
#include "persons/record.h"
#include "screen/dialogs.h"
#include "screen/format.h"
#include "support/case_names.h"
#include "support/text_check.h"

namespace {

const ClockReading kNoon{2000, 1, 1, 12, 0, 0};

// The active person born on 1 January 2000; both slots given back afterwards.
class CompatibilityScreen : public ::testing::Test {
protected:
    void SetUp() override {
        active_ = ActiveRecord;
        transit_ = TransitRecord;
        ActiveRecord.Month = 1;
        ActiveRecord.Day = 1;
        ActiveRecord.Year = 2000;
    }
    void TearDown() override {
        ActiveRecord = active_;
        TransitRecord = transit_;
    }

    // What `show` leaves on a patterned screen at its first key read.
    template <class Show>
    static std::vector<std::uint8_t> first_picture(Show show) {
        start_at("snap shown\nEnter", kNoon);
        fill_pattern();
        EXPECT_TRUE(finishes(show));
        return snapshot_pixels("shown");
    }

private:
    PersonRecord active_{}, transit_{};
};

// The snapshot of that name as a plane (a blank one if absent).
const Plane& snap(const std::string& name) {
    static const Plane blank{};
    const auto& snaps = headless_snapshot_planes();
    const auto found = snaps.find(name);
    return found == snaps.end() ? blank : found->second;
}

// The lines stand where a text box puts them: centred on the grid, 16
// pixels apart, dark blue on light grey.
::testing::AssertionResult shows_text_box(const Plane& picture,
                                          const std::vector<std::string>& lines) {
    const int n = static_cast<int>(lines.size());
    int longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, static_cast<int>(line.size()));
    const int w = 8 * longest + 28;
    const int x = ((80 - w / 8) / 2) * 8, y = ((60 - 2 * n) / 2) * 8;
    for (int k = 1; k <= n; ++k) {
        const std::string& line = lines[static_cast<std::size_t>(k - 1)];
        // An empty line is checked as blanks as wide as the box.
        const std::string text =
            line.empty() ? std::string(static_cast<std::size_t>(longest), ' ') : line;
        auto shown = text_check::shows_drawn_text(picture, x + 4, y + 16 * (k - 1), text, kBlue, 16,
                                                  !line.empty(), [&] {
                                                      draw_font_text(x + 4, y + 16 * (k - 1), text,
                                                                     kBlue, kLightGrey);
                                                  });
        if (!shown) return shown << " (line " << k << ")";
    }
    return ::testing::AssertionSuccess();
}

// An information box's text, the box centred on x = 320, widened by the
// field length.
::testing::AssertionResult shows_message(const Plane& picture, const std::string& text,
                                         int field = 0) {
    const int w = 8 * (static_cast<int>(text.size()) + field + 4);
    return shows_font_text(picture, 320 - w / 2 + 8, 256, text, kBlue, kLightGrey);
}

// The box for a birth on Saturday 1 January 2000, worked by hand: r = days
// mod P, |100 - 2 r 100/P| rounded.
std::vector<std::string> box(const std::string& second, int physical, int sensitivity,
                             int cognitive, int deep, int average) {
    auto line = [](const char* label, int percent) {
        return std::string("    ") + label + "= " + (percent < 0 ? "" : " ") +
               std::to_string(percent) + "%";
    };
    return {"                 Compatibility",
            "Saturday January 1 2000 / " + second,
            "",
            line("physical    ", physical),
            line("sensitivity ", sensitivity),
            line("cognitive   ", cognitive),
            line("deep        ", deep),
            std::string(30, '-'),
            line("average     ", average)};
}

struct TypedCase {
    const char* what;
    const char* month;
    const char* day;
    const char* year;
    int m, d, y;                     // the date as read
    std::vector<std::string> lines;  // the box, or empty when refused
    const char* refusal;
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.what; }

class CompatibilityForm : public CompatibilityScreen,
                          public ::testing::WithParamInterface<TypedCase> {};

TEST_P(CompatibilityForm, ShowsTheBoxOrRefusesTheDate) {
    const TypedCase& c = GetParam();
    const bool valid = !c.lines.empty();
    const std::string script = std::string("text \"") + c.month + "\"\nwait\nDown\ntext \"" +
                               c.day + "\"\nwait\nDown\ntext \"" + c.year +
                               "\"\nwait\nwait\nwait\nEnter\nsnap shown\nEnter";
    start_at(script, kNoon);
    fill_pattern();
    const std::vector<std::uint8_t> before = plane_pixels();
    std::int16_t month = 0, day = 0, year = 0;
    ASSERT_TRUE(finishes([&] { show_compatibility(month, day, year); })) << c.what;
    EXPECT_EQ(differing_pixels(before, plane_pixels()), 0) << c.what;
    EXPECT_EQ(month, valid ? c.m : 0) << c.what;
    EXPECT_EQ(day, valid ? c.d : 0) << c.what;
    EXPECT_EQ(year, valid ? c.y : 0) << c.what;
    if (valid)
        EXPECT_TRUE(shows_text_box(snap("shown"), c.lines)) << c.what;
    else
        EXPECT_TRUE(shows_message(snap("shown"), c.refusal)) << c.what;
}

// The weekdays of the refused dates come from their Julian days: month 13
// of 2000 is 1 January 2001, 0 0 0 falls on a Sunday.
// 14 days: 14 of 23, 28, 33 and 42 (the figures 22, 0, 15, 33 and 18);
// 365 days: r = 20, 1, 2 and 29 give 74, 93, 88, 38 and 73.25.
INSTANTIATE_TEST_SUITE_P(
    Typed, CompatibilityForm,
    ::testing::Values(
        TypedCase{"fourteen days after", "1", "15", "2000", 1, 15, 2000,
                  box("Saturday January 15 2000", 22, 0, 15, 33, 18), ""},
        TypedCase{"fourteen days before", "12", "18", "1999", 12, 18, 1999,
                  box("Saturday December 18 1999", 22, 0, 15, 33, 18), ""},
        TypedCase{"a year before", "1", "1", "1999", 1, 1, 1999,
                  box("Friday January 1 1999", 74, 93, 88, 38, 73), ""},
        TypedCase{"a year after", "12", "31", "2000", 12, 31, 2000,
                  box("Sunday December 31 2000", 74, 93, 88, 38, 73), ""},
        TypedCase{"the birth date itself", "1", "1", "2000", 1, 1, 2000,
                  box("Saturday January 1 2000", 100, 100, 100, 100, 100), ""},
        TypedCase{"30 February", "2", "30", "2000", 2, 30, 2000, {},
                  "Wednesday February 30 2000 not valid"},
        TypedCase{"month 13", "13", "1", "2000", 13, 1, 2000, {}, "Monday  1 2000 not valid"},
        TypedCase{"before the reform", "1", "1", "1581", 1, 1, 1581, {},
                  "Sunday January 1 1581 not valid"},
        TypedCase{"nothing typed", " ", " ", " ", 0, 0, 0, {}, "Sunday  0 0 not valid"}),
    CaseName{});

TEST_F(CompatibilityScreen, ThirtyFebruaryNamesItsCarriedWeekday) {
    EXPECT_EQ(date_text(2, 30, 2000) + " not valid", "Wednesday February 30 2000 not valid");
}

TEST_F(CompatibilityScreen, EscInTheFormComputesNothing) {
    start_at("text \"3\"\nEsc\nsnap after", kNoon);
    fill_pattern();
    const std::vector<std::uint8_t> before = plane_pixels();
    std::int16_t month = 0, day = 0, year = 0;
    EXPECT_TRUE(finishes([&] { show_compatibility(month, day, year); }));
    EXPECT_EQ(month, 0);
    EXPECT_EQ(differing_pixels(before, plane_pixels()), 0);
}

TEST_F(CompatibilityScreen, TransitDateIsUsedOnceATransitExists) {
    TransitRecord = BlankRecord;
    first_picture([] { transit_compatibility_command(); });
    EXPECT_TRUE(shows_message(snap("shown"), "INPUT TRANSIT OPTION FIRST ", 4));

    TransitRecord.Month = 1;
    TransitRecord.Day = 15;
    TransitRecord.Year = 2000;
    first_picture([] { transit_compatibility_command(); });
    EXPECT_TRUE(shows_text_box(snap("shown"), box("Saturday January 15 2000", 22, 0, 15, 33, 18)));
    EXPECT_EQ(TransitRecord.Day, 15);
}

}  // namespace
