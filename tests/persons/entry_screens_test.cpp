// The screens of N read off their snapshots: the name prompt on the entry
// screen, the place menu and the city browser, each text and line at the
// place its layout gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city_fixture.h"
#include "screen/screen.h"
#include "support/headless.h"
#include "support/script_text.h"
#include "support/text_check.h"

namespace {

// Grid text at (row, column): the 8 by 8 cells from pixel (8 (column - 1), 8 (row - 1)).
::testing::AssertionResult grid_text(const Plane& p, int row, int column, const std::string& text) {
    return shows_rom_text(p, 8 * (column - 1), 8 * (row - 1), text);
}

// The entry screen under every step of N: the summary, form and help boxes
// on the left, the ruled list area on the right and the status bar.
// The bar, when given, covers the ruled lines at its top and bottom.
void expect_entry_screen(const Plane& p, int bar_top = -100) {
    for (int x : {0, 150, 294}) {
        EXPECT_EQ(p.pixels[0][x], kBlue) << "summary box top " << x;
        EXPECT_EQ(p.pixels[190][x], kBlue) << "summary box bottom " << x;
        EXPECT_EQ(p.pixels[200][x], kBlue) << "form box top " << x;
        EXPECT_EQ(p.pixels[360][x], kBlue) << "form box bottom " << x;
        EXPECT_EQ(p.pixels[378][x], kBlue) << "help box top " << x;
        EXPECT_EQ(p.pixels[464][x], kBlue) << "help box bottom " << x;
    }
    for (int y : {100, 280, 420}) {
        EXPECT_EQ(p.pixels[y][0], kBlue) << y;
        EXPECT_EQ(p.pixels[y][294], kBlue) << y;
    }
    EXPECT_EQ(p.pixels[195][100], kBlack) << "between the summary and form boxes";
    // Ruled lines every 16 pixels from (300, 0) to (639, 464).
    for (int y = 0; y <= 464; y += 16) {
        if (y == bar_top || y == bar_top + 16) continue;
        EXPECT_EQ(p.pixels[y][300], kBlue) << y;
        EXPECT_EQ(p.pixels[y][639], kBlue) << y;
    }
    EXPECT_EQ(p.pixels[8][300], kBlue);
    EXPECT_EQ(p.pixels[465][470], kBlack) << "nothing ruled below 464";
    // The status bar, footer text 1 in yellow from (5, 472).
    EXPECT_TRUE(area_is(p, 0, 470, 4, 479, kBlue));
    EXPECT_TRUE(area_is(p, 0, 470, 639, 471, kBlue));
    int yellow = 0;
    for (int y = 472; y < 480; ++y)
        for (int x = 5; x < 300; ++x) yellow += p.pixels[y][x] == kYellow;
    EXPECT_GT(yellow, 0);
}

std::string to_prompt() { return "Esc\n" + typed("N", 2); }

// The menu opens by itself at the start; Esc closes it. Then N, Y, a name
// and a date and hour.
std::string to_place_menu() {
    return to_prompt() + typed("Y", 2) + typed("Ada", 2) + "Enter\n" + field("12", 6) + "Tab\n" +
           field("10", 6) + "Tab\n" + field("1815", 6) + "Tab\n" + field("13.30", 6) + "Enter\n" +
           repeated("wait", 4);
}

TEST(EntryScreens, TheNamePromptOnTheEntryScreen) {
    const ScriptRun run = run_script(to_prompt() + "snap prompt\nEsc\nwait\nEsc\ntext \"Y\"\n");
    const Plane& p = snap(run, "prompt");
    expect_entry_screen(p);
    EXPECT_TRUE(shows_font_text(p, 16, 216, "Radix"));
    EXPECT_TRUE(shows_font_text(p, 16, 250, "New Name (Y/N) ?"));
    EXPECT_TRUE(shows_font_text(p, 8, 400, "F1 HELP"));
    // The whole screen was cleared first: nothing of the wheel is left.
    EXPECT_TRUE(area_is(p, 295, 0, 299, 469, kBlack));
    EXPECT_TRUE(area_is(p, 301, 1, 638, 15, kBlack));
}

TEST(EntryScreens, ThePlaceMenu) {
    const ScriptRun run =
        run_script(to_place_menu() + "snap menu\nEsc\nwait\nEsc\nwait\nEsc\ntext \"Y\"\n");
    const Plane& p = snap(run, "menu");
    expect_entry_screen(p);
    EXPECT_TRUE(shows_font_text(p, 16, 224, "Radix place"));
    EXPECT_TRUE(shows_font_text(p, 24, 248, "1 = COORDINATES" + std::string(18, ' ')));
    EXPECT_TRUE(shows_font_text(p, 24, 264, "2 = CITY NAME " + std::string(18, ' ')));
    EXPECT_TRUE(shows_font_text(p, 24, 280, "3 = WORLD MAP " + std::string(18, ' ')));
    EXPECT_TRUE(shows_font_text(p, 24, 304, "select 1, 2  or  3 ? " + std::string(12, ' ')));
    EXPECT_TRUE(shows_font_text(p, 8, 392, "F1 HELP"));
    // The form box is cleared of the date form's ruled lines.
    EXPECT_TRUE(area_is(p, 1, 201, 15, 359, kBlack));
    EXPECT_TRUE(area_is(p, 1, 379, 7, 463, kBlack));
}

// "1" opens the coordinates form over the form box: blank fields (the
// record's latitude is 0), the key hints lower than on the date form.
TEST(EntryScreens, TheCoordinatesForm) {
    const ScriptRun run = run_script(to_place_menu() + typed("1", 2) + "snap form\n" +
                                     repeated("Esc\nwait", 3) + "Esc\ntext \"Y\"\n");
    const Plane& p = snap(run, "form");
    EXPECT_TRUE(shows_font_text(p, 8, 398, "F1 HELP"));
    EXPECT_TRUE(shows_font_text(p, 8, 414, "F2 Calendar"));
    EXPECT_TRUE(shows_rom_text(p, 8, 208, "Radix"));
    EXPECT_TRUE(grid_text(p, 31, 2, "City  _" + std::string(28, ' ')));
    EXPECT_TRUE(grid_text(p, 33, 2, "State " + std::string(28, ' ')));
    EXPECT_TRUE(grid_text(p, 35, 2, "Latitude  " + std::string(6, ' ')));
    EXPECT_TRUE(grid_text(p, 37, 2, "Longitude " + std::string(7, ' ')));
    EXPECT_TRUE(grid_text(p, 39, 2, "Time Zone " + std::string(6, ' ')));
    for (int y = 200; y <= 360; y += 16) EXPECT_EQ(p.pixels[y][150], kBlue) << y;
    EXPECT_EQ(p.pixels[361][150], kBlack) << "the row under the form box is erased";
}

// Long names show their first 18 (city) and 15 (state) characters; the
// details under the bar are those of the first city.
TEST(EntryScreens, TheCityBrowsersRowsAndColumns) {
    RunOptions options;
    options.files["World.Fil"] = bank_bytes({
        city("Amsterdam-Centraal-Station", "The-Netherlands-Kingdom", 52.37f, -4.9f, -1),
        city("Berlin", "Germany", 52.52f, -13.4f, -1),
        city("Lisbon", "Portugal", 38.72f, 9.14f, 0),
        city("New York", "USA", 40.7167f, 74.0f, 5),
    });
    const ScriptRun run =
        run_script(to_place_menu() + typed("2", 2) + "snap cities\n" + repeated("Down", 3) +
                       "snap fourth\nEsc\nwait\nEsc\nwait\nEsc\nwait\nEsc\ntext \"Y\"\n",
                   options);
    const Plane& p = snap(run, "cities");
    expect_entry_screen(p, 32);
    EXPECT_TRUE(grid_text(p, 2, 40, "City"));
    EXPECT_TRUE(grid_text(p, 2, 65, "State"));
    const char* cities[4] = {"Amsterdam-Centraal", "Berlin", "Lisbon", "New York"};
    const char* states[4] = {"The-Netherlands", "Germany", "Portugal", "USA"};
    // Up to the last column; the bar's right edge runs through it, so each
    // line is read while the bar stands on another.
    const Plane& q = snap(run, "fourth");
    for (int i = 1; i <= 4; ++i) {
        const Plane& off_bar = i == 1 ? q : p;
        const std::string city_cells = std::string(cities[i - 1]) + std::string(26, ' ');
        EXPECT_TRUE(grid_text(off_bar, 2 * i + 4, 39, city_cells.substr(0, 26))) << i;
        const std::string state_cells = std::string(states[i - 1]) + std::string(16, ' ');
        EXPECT_TRUE(grid_text(off_bar, 2 * i + 4, 65, state_cells.substr(0, 16))) << i;
    }
    EXPECT_TRUE(grid_text(p, 14, 39, std::string(40, ' '))) << "line 5 has no record";
    // The bar on line 1: (300, 32)-(639, 48) in colour 3; line 2's box stays blue.
    for (int x : {300, 470, 639}) {
        EXPECT_EQ(p.pixels[32][x], kCyan) << x;
        EXPECT_EQ(p.pixels[48][x], kCyan) << x;
        EXPECT_EQ(p.pixels[64][x], kBlue) << x;
    }
    EXPECT_EQ(p.pixels[40][300], kCyan);
    EXPECT_TRUE(grid_text(p, 28, 2, "Radix place"));
    EXPECT_TRUE(grid_text(p, 31, 3, "Amsterdam-Centraal-Station    "));
    EXPECT_TRUE(grid_text(p, 33, 3, "The-Netherlands-Kingdom       "));
    EXPECT_TRUE(grid_text(p, 35, 3, "Latitude   Longitude  Time-zone"));
    // 52.37 is 52 deg 22' North; 4.9 East is 4 deg 54', with three degree
    // digits as longitudes have; zone 1 East.
    EXPECT_TRUE(grid_text(p, 37, 3, "52N22'"));
    EXPECT_TRUE(grid_text(p, 37, 14, "004E54'"));
    EXPECT_TRUE(grid_text(p, 37, 23, "  1:00'East"));
    EXPECT_TRUE(grid_text(p, 50, 2, "F1 HELP"));
    EXPECT_TRUE(grid_text(p, 54, 2, " 4 Records"));

    // Line 4: New York, 40 deg 43' North, 74 West, zone 5 West.
    EXPECT_EQ(q.pixels[80][470], kCyan);
    EXPECT_EQ(q.pixels[32][470], kBlue) << "the first line's box back in colour 1";
    EXPECT_TRUE(grid_text(q, 31, 3, "New York" + std::string(22, ' ')));
    EXPECT_TRUE(grid_text(q, 37, 3, "40N43'"));
    EXPECT_TRUE(grid_text(q, 37, 14, "074W00'"));
    EXPECT_TRUE(grid_text(q, 37, 23, "  5:00'West"));
}

}  // namespace
