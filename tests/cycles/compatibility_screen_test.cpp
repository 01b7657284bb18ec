// The compatibility form and box, from C and from Ctrl+C.
#include <gtest/gtest.h>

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

struct TypedCase {
    const char* what;
    const char* month;
    const char* day;
    const char* year;
    int m, d, y;     // the date as read
    bool valid;
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.what; }

class CompatibilityForm : public CompatibilityScreen,
                          public ::testing::WithParamInterface<TypedCase> {};

TEST_P(CompatibilityForm, ShowsTheBoxOrRefusesTheDate) {
    const TypedCase& c = GetParam();
    const std::string script = std::string("text \"") + c.month + "\"\nwait\nDown\ntext \"" +
                               c.day + "\"\nwait\nDown\ntext \"" + c.year +
                               "\"\nwait\nwait\nwait\nEnter\nsnap shown\nEnter";
    start_at(script, kNoon);
    fill_pattern();
    const std::vector<std::uint8_t> before = plane_pixels();
    std::int16_t month = 0, day = 0, year = 0;
    ASSERT_TRUE(finishes([&] { show_compatibility(month, day, year); })) << c.what;
    const std::vector<std::uint8_t> shown = snapshot_pixels("shown");
    EXPECT_EQ(differing_pixels(before, plane_pixels()), 0) << c.what;
    EXPECT_EQ(month, c.valid ? c.m : 0) << c.what;
    EXPECT_EQ(day, c.valid ? c.d : 0) << c.what;
    EXPECT_EQ(year, c.valid ? c.y : 0) << c.what;
    const std::vector<std::uint8_t> expected =
        c.valid ? first_picture([&] {
            show_text_box(compatibility_lines(1, 1, 2000, c.m, c.d, c.y));
        })
                : first_picture([&] { show_message(date_text(c.m, c.d, c.y) + " not valid", 0, 0); });
    EXPECT_EQ(differing_pixels(shown, expected), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Typed, CompatibilityForm,
    ::testing::Values(TypedCase{"fourteen days after", "1", "15", "2000", 1, 15, 2000, true},
                      TypedCase{"before the birth", "12", "18", "1999", 12, 18, 1999, true},
                      TypedCase{"30 February", "2", "30", "2000", 2, 30, 2000, false},
                      TypedCase{"month 13", "13", "1", "2000", 13, 1, 2000, false},
                      TypedCase{"before the reform", "1", "1", "1581", 1, 1, 1581, false},
                      TypedCase{"nothing typed", " ", " ", " ", 0, 0, 0, false}),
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
    const std::vector<std::uint8_t> without = first_picture([] { transit_compatibility_command(); });
    EXPECT_EQ(differing_pixels(without, first_picture([] {
                  show_message("INPUT TRANSIT OPTION FIRST ", 0, 4);
              })),
              0);

    TransitRecord.Month = 1;
    TransitRecord.Day = 15;
    TransitRecord.Year = 2000;
    const std::vector<std::uint8_t> with = first_picture([] { transit_compatibility_command(); });
    EXPECT_EQ(differing_pixels(with, first_picture([] {
                  show_text_box(compatibility_lines(1, 1, 2000, 1, 15, 2000));
              })),
              0);
    EXPECT_EQ(TransitRecord.Day, 15);
}

}  // namespace
