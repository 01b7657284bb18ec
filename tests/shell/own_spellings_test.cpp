// The system's own texts keep its own spellings ("Biorithms", "movememt",
// "comunication", "Sikness"): they are what its users see and what their
// notes quote, not slips to correct. "wich", "directons" and "Sideral" are
// pinned where their screens are tested (derived_charts_test, header_test).
#include <gtest/gtest.h>

#include <string>

#include "analyses/arabian_parts.h"
#include "cycles/biorhythm.h"
#include "engine/calendar.h"
#include "platform/backends.h"
#include "screen/dialogs.h"
#include "shell/menu.h"
#include "support/session.h"
#include "support/text_check.h"

namespace {

TEST(OwnSpellings, TheErrorTextAndThePartName) {
    EXPECT_EQ(error_text(69), "comunication-buffer overflow, hit any key");
    EXPECT_STREQ(kArabianParts[15].name, "Sikness");
}

TEST(OwnSpellings, TheBiorhythmFormTitle) {
    start_script("snap form\nEsc");
    std::int16_t month = 0, year = 0;
    ASSERT_TRUE(finishes([&] { show_biorhythm("Ann", julian_day(1, 1, 2000), month, year); }));
    EXPECT_TRUE(shows_rom_text(headless_snapshot_planes().at("form"), 208, 208, "Biorithms"));
}

TEST(OwnSpellings, TheMenuButtonOfTheAscendantsMovement) {
    // Page 4, button 7: the panel at (392, 232), its label 5 and 2 pixels in.
    start_script("Right\nRight\nRight\nsnap page4\nEsc");
    ASSERT_TRUE(finishes(run_menu));
    EXPECT_TRUE(shows_font_text(headless_snapshot_planes().at("page4"), 397, 234,
                                "Y  Asc's movememt", kBlue, kLightGrey));
}

}  // namespace
