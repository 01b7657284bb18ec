// The aspect orbs and the form that sets them (Q).
#include "persons/options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/session.h"
#include "support/case_names.h"

namespace {

// Checks how typed text becomes an aspect orb, first through orb_from_text alone and then through
// the whole form. The form test plays a key script into set_aspect_orbs and compares the three
// global orbs and the screen afterwards.
TEST(AspectOrbs, TypedTextSetsTheRoundedOrbOnlyFromZeroToTwenty) {
    struct Case {
        const char* text;
        int expected;   // from an orb of 10
    };
    // Halves go to the even number: 7.5 gives 8, 6.5 gives 6. The range is tested before rounding,
    // so 20.4 keeps the old 10 although it would round to 20. Text without a leading number counts
    // as 0.
    const std::vector<Case> cases = {
        {"25", 10}, {"7.5", 8}, {"6.5", 6}, {"6.4", 6}, {"", 0},  {"x", 0},  {"0", 0},
        {"20", 20}, {"20.4", 10}, {"-1", 10}, {"-0", 0}, {"1e1", 10}, {"3abc", 3},
        {"nan", 10}, {"inf", 10}, {"1e999", 10}, {".5", 0}, {"19.5", 20},
    };
    for (const Case& c : cases) EXPECT_EQ(orb_from_text(c.text, 10), c.expected) << c.text;
}

struct FormCase {
    const char* what;
    const char* script;
    int radix, directions, progressed;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.what; }

class OrbForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(OrbForm, EnterSetsEachOrbFromItsFieldAndEscKeepsThemAll) {
    const FormCase& c = GetParam();
    start_script(c.script);
    // The starting orbs are what the Esc case must still find: 10, 2, 2.
    RadixAspectsOrbit = 10;
    DirectionAspectsOrbit = 2;
    ProgressAspectsOrbit = 2;
    fill_pattern();
    const std::vector<std::uint8_t> before = plane_pixels();
    ASSERT_TRUE(finishes(set_aspect_orbs)) << c.what;
    EXPECT_EQ(RadixAspectsOrbit, c.radix) << c.what;
    EXPECT_EQ(DirectionAspectsOrbit, c.directions) << c.what;
    EXPECT_EQ(ProgressAspectsOrbit, c.progressed) << c.what;
    // The form puts back what it covered.
    EXPECT_EQ(differing_pixels(before, plane_pixels()), 0) << c.what;
}

// A field left empty sets its orb to 0 on Enter, so typing just 7 gives 7, 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Fields, OrbForm,
    ::testing::Values(
        FormCase{"all three", "text \"12\"\nDown\ntext \"3\"\nDown\ntext \"4\"\nEnter", 12, 3, 4},
        FormCase{"25 keeps the radix orb", "text \"25\"\nDown\ntext \"5\"\nDown\ntext \"1\"\nEnter",
                 10, 5, 1},
        FormCase{"only the radix field filled", "text \"7\"\nEnter", 7, 0, 0},
        FormCase{"a third digit is not taken", "text \"123\"\nEnter", 12, 0, 0},
        FormCase{"back up to the radix field", "Down\ntext \"6\"\nUp\ntext \"9\"\nEnter", 9, 6, 0},
        FormCase{"Esc", "text \"7\"\nDown\ntext \"7\"\nEsc", 10, 2, 2}),
    CaseName{});

}  // namespace
