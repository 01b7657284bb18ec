// The paged menu and the button grid.
#include "shell/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/session.h"

namespace {

// Script lines that click button k of the menu (k = 1..14), then let one
// poll pass so the release is seen before anything else happens.
std::string click_button(int k) {
    // Button k has its top row at 100 + 22 * (k - 1) and is 18 rows high, so the extra 9 aims at
    // its middle. Button 14, for one, is clicked at 100 + 286 + 9 = 395.
    const int y = 100 + 22 * (k - 1) + 9;
    return "mouse 500 " + std::to_string(y) + " left\nmouse 500 " + std::to_string(y) +
           " none\nwait\n";
}

// Counts on the menu opening at page 1: page 1 gives an empty script, page 4 three Rights.
std::string go_to_page(int page) {
    std::string script;
    for (int p = 1; p < page; ++p) script += "Right\n";
    return script;
}

// Starts a fresh script for each call, so a case carries no keys over from the one before. The
// result begins at -1 because 0 is a real answer, that of a menu left without a command; a menu
// that never closes thus fails the caller's comparison too.
int menu_result(const std::string& script) {
    start_script(script);
    int result = -1;
    EXPECT_TRUE(finishes([&] { result = run_menu(); })) << "the menu did not close:\n" << script;
    return result;
}

// The command of every button of every page: 0 where the button has none.
const int expected_commands[4][14] = {
    {0, 316, 317, 318, 319, 320, 321, 322, 323, 324, 49, 50, 51, 0},
    {0, 52, 53, 54, 55, 56, 57, 65, 66, 67, 68, 69, 70, 0},
    {0, 71, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 0},
    {0, 84, 85, 86, 87, 88, 89, 90, 339, 19, 72, 27, 0, 0},
};

TEST(Menu, EveryButtonRunsItsOwnCommand) {
    for (int page = 1; page <= 4; ++page) {
        for (int button = 2; button <= 13; ++button) {
            const int code = expected_commands[page - 1][button - 1];
            // Within buttons 2 to 13 only button 13 of page 4 is skipped here. Its click picks no
            // command, and the script would end with the menu still open.
            if (code == 0) continue;
            EXPECT_EQ(menu_result(go_to_page(page) + click_button(button)), code)
                << "page " << page << " button " << button;
        }
    }
}

TEST(Menu, ButtonsWithoutACommandKeepTheMenuOpen) {
    struct Case {
        const char* what;
        std::string script;
        int expected;
    };
    // A click that returns nothing cannot be seen by itself, so a second action follows whose
    // result tells where the menu stands. After "next" on page 1, button 2 gives 52, the first
    // command of page 2; had the page not turned it would give 316. The last two cases close the
    // menu at once.
    const Case cases[] = {
        {"page 1 title, then B", click_button(1) + "text \"B\"\n", 66},
        {"page 4 empty button, then B", go_to_page(4) + click_button(13) + "text \"B\"\n", 66},
        {"next on page 1", click_button(14) + click_button(2), 52},
        {"next on page 3", go_to_page(3) + click_button(14) + click_button(2), 84},
        {"previous on page 2", go_to_page(2) + click_button(1) + click_button(2), 316},
        {"Exit Menu on page 4", go_to_page(4) + click_button(14), 0},
        {"Exit program on page 4", go_to_page(4) + click_button(12), 27},
    };
    for (const Case& c : cases) EXPECT_EQ(menu_result(c.script), c.expected) << c.what;
}

// A typed key need not belong to a button of the page shown: "6" gives 54 on page 1 though its
// button is on page 2, and Ctrl+K gives 11, which no button has. Small letters count as capitals,
// Esc gives 0, and Ctrl+A leaves the menu open for the B that follows.
TEST(Menu, TypedKeysRunTheirOwnCommand) {
    struct Case {
        const char* script;
        int expected;
    };
    // "F" is the key of the fortune index (70), whatever button shares a
    // number with it; "1".."6" and Ctrl letters are keys, not buttons.
    const Case cases[] = {
        {"text \"B\"", 66},
        {"text \"b\"", 66},
        {"text \"F\"", 70},
        {"text \"1\"", 49},
        {"text \"6\"", 54},
        {"Ctrl+B", 2},
        {"Ctrl+S", 19},
        {"Ctrl+K", 11},
        {"F3", 317},
        {"Del", 339},
        {"text \"H\"", 72},
        {"char 142", 142},
        {"Esc", 0},
        {"Ctrl+A\ntext \"B\"", 66},
        {"Right\ntext \"q\"", 81},
    };
    for (const Case& c : cases) EXPECT_EQ(menu_result(c.script), c.expected) << c.script;
}

TEST(Menu, EnterAndRightPageForwardAndLeftBack) {
    struct Case {
        const char* what;
        std::string script;
        int expected;
    };
    // Button 2 tells the pages apart: it gives 316, 52, 71 and 84 on pages 1 to 4. Four Rights and
    // an Enter would pass page 4 by two if paging did not stop there, and would miss 84 if it
    // wrapped round.
    const Case cases[] = {
        {"Right twice", "Right\nRight\n" + click_button(2), 71},
        {"Enter twice", "Enter\nEnter\n" + click_button(2), 71},
        {"Right stops on page 4", "Right\nRight\nRight\nRight\nEnter\n" + click_button(2), 84},
        {"Left stops on page 1", "Right\nLeft\nLeft\n" + click_button(2), 316},
        {"Left from page 4", go_to_page(4) + "Left\n" + click_button(2), 71},
    };
    for (const Case& c : cases) EXPECT_EQ(menu_result(c.script), c.expected) << c.what;
}

// The B at the end of each script is a probe: 66 means the menu was still open to read it, 0 that
// it had already closed. The pointer limit lies between x = 380, which leaves, and x = 390, which
// stays.
TEST(Menu, RightClickOrPointerLeftOfThePanelLeavesWithoutACommand) {
    EXPECT_EQ(menu_result("mouse 500 300 right\nmouse 500 300 none\nwait\ntext \"B\""), 0);
    EXPECT_EQ(menu_result("mouse 380 300 none\nwait\ntext \"B\""), 0);
    EXPECT_EQ(menu_result("mouse 390 300 none\nwait\ntext \"B\""), 66);
}

TEST(Menu, PagesShowAndTheBackgroundComesBack) {
    start_script(
        "snap p1\nRight\nsnap p2\nRight\nsnap p3\nRight\nsnap p4\nRight\nsnap p4again\n"
        "Left\nLeft\nLeft\nsnap p1again\nLeft\nsnap p1stays\nEsc");
    // The pattern is drawn and copied before the menu runs, so that the copy can serve both for
    // the part beside the open panel and for the whole restored area after it closes.
    fill_pattern();
    const std::vector<std::uint8_t> before = plane_pixels();
    ASSERT_TRUE(finishes(run_menu));

    const std::vector<std::uint8_t> p1 = snapshot_pixels("p1");
    ASSERT_FALSE(p1.empty());
    // A raised button has white top and left edges and dark grey bottom and right ones. It spans
    // columns 392 to 632, with the outline one column further left at 391.
    for (int k = 1; k <= 14; ++k) {
        const int top = 100 + 22 * (k - 1), bottom = top + 18;
        EXPECT_EQ(pixel(p1, 500, top), kWhite) << "button " << k;
        EXPECT_EQ(pixel(p1, 392, top + 9), kWhite) << "button " << k;
        EXPECT_EQ(pixel(p1, 500, bottom), kDarkGrey) << "button " << k;
        EXPECT_EQ(pixel(p1, 632, top + 9), kDarkGrey) << "button " << k;
        EXPECT_EQ(pixel(p1, 391, top + 9), kDarkGrey) << "outline of button " << k;
        EXPECT_EQ(pixel(p1, 630, top + 9), kLightGrey) << "face of button " << k;
    }
    // Left of the panel the screen is untouched.
    for (int y = 0; y < kScreenHeight; y += 7)
        for (int x = 0; x < 388; x += 5) ASSERT_EQ(pixel(p1, x, y), pixel(before, x, y));

    const std::vector<std::uint8_t> p2 = snapshot_pixels("p2"), p3 = snapshot_pixels("p3"),
                                    p4 = snapshot_pixels("p4");
    EXPECT_GT(differing_pixels(p1, p2), 0);
    EXPECT_GT(differing_pixels(p2, p3), 0);
    EXPECT_GT(differing_pixels(p3, p4), 0);
    // Paging past either end, or coming back to a page, must give the very same pixels, with no
    // remains of the page shown before.
    EXPECT_EQ(differing_pixels(p4, snapshot_pixels("p4again")), 0);
    EXPECT_EQ(differing_pixels(p1, snapshot_pixels("p1again")), 0);
    EXPECT_EQ(differing_pixels(p1, snapshot_pixels("p1stays")), 0);

    // The panel's pixels are put back; only the three columns right of the
    // saved rectangle are left to the menu strip that the loop redraws.
    const std::vector<std::uint8_t> after = plane_pixels();
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x <= 636; ++x)
            ASSERT_EQ(pixel(after, x, y), pixel(before, x, y)) << "at " << x << "," << y;
}

// ---- the button grid -----------------------------------------------------------

TEST(ButtonGrid, LaysButtonsOutRowByRow) {
    start_script("");
    // Two rows of three buttons, each 100 by 30, with gaps of 6 across and 4 down, so the steps
    // are 106 and 34.
    ButtonGrid layout{10, 20, 100, 30, kLightGrey, 1, 1, 1, 2, 3, 6, 4};
    std::vector<Rect> rects;
    // The count comes from rows times columns, not from the labels: four labels still give six
    // buttons.
    EXPECT_EQ(make_button_grid(layout, {"a", "b", "c", "d"}, rects), 6);
    ASSERT_EQ(rects.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        const int row = k / 3, column = k % 3;
        const int x = 10 + column * 106, y = 20 + row * 34;
        EXPECT_EQ(rects[k].x1, x) << k;
        EXPECT_EQ(rects[k].y1, y) << k;
        EXPECT_EQ(rects[k].x2, x + 100) << k;
        EXPECT_EQ(rects[k].y2, y + 30) << k;
    }
}

// The headless backend with one change: the screen is copied at the mouse
// reading that waits for the release, when the button is drawn pressed.
PlatformBackend watching_backend;
// The backend that the watching one passes its mouse readings on to. The replacement is a free
// function, so what it needs between calls is kept in these globals.
const PlatformBackend* scripted_backend = nullptr;
std::vector<std::uint8_t> pressed_screen;
int mouse_readings = 0;

void watching_mouse_state(int& buttons, int& x, int& y) {
    // The copy is made before the reading is passed on, so it holds the screen as drawn while the
    // button still counts as held.
    if (++mouse_readings == 2) pressed_screen = plane_pixels();
    scripted_backend->mouse_state(buttons, x, y);
}

TEST(ButtonGrid, AHitIsStrictlyInsideAndDrawsThePressedThenRaisedButton) {
    struct Case {
        int x, y, buttons;
        int expected;
    };
    // Button 1 spans x 10 to 110, so 10 and 110 miss and 11 hits; 116 is the left edge of button 2
    // and misses too. Point 170,69 lies in button 5, which spans 116 to 216 by 54 to 84. The left
    // button must be down, alone or with the right.
    const Case cases[] = {
        {60, 35, 1, 1}, {60, 35, 3, 1},  {60, 35, 2, 0},  {60, 35, 0, 0},  {10, 35, 1, 0},
        {11, 35, 1, 1}, {110, 35, 1, 0}, {170, 69, 1, 5}, {116, 35, 1, 0},
    };
    ButtonGrid layout{10, 20, 100, 30, kLightGrey, 1, 1, 1, 2, 3, 6, 4};
    for (const Case& c : cases) {
        start_script("mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                     (c.buttons == 1   ? "left"
                      : c.buttons == 2 ? "right"
                      : c.buttons == 3 ? "both"
                                       : "none"));
        scripted_backend = platform;
        // A copy of the whole backend, so everything but the mouse reading stays as it was.
        watching_backend = *platform;
        watching_backend.mouse_state = watching_mouse_state;
        platform = &watching_backend;
        mouse_readings = 0;
        // Cleared for each case, or the check for a missing copy could pass on the screen of an
        // earlier hit.
        pressed_screen.clear();
        std::vector<Rect> rects;
        int count = make_button_grid(layout, {}, rects);
        const std::vector<std::uint8_t> drawn = plane_pixels();
        read_key_text();  // the pointer moves and the button goes down
        int hit = -1;
        ASSERT_TRUE(finishes([&] { hit = hit_button(rects, count); }));
        // The wrapper comes off before the next case: saved as scripted_backend, it would pass
        // each mouse reading on to itself without end.
        platform = scripted_backend;
        EXPECT_EQ(hit, c.expected) << c.x << "," << c.y;
        // Hits count from 1 and 0 means none, hence the index hit - 1.
        if (hit > 0) {
            const Rect& r = rects[hit - 1];
            ASSERT_FALSE(pressed_screen.empty());
            // Pressed, the edge colours are swapped: dark grey at the left and top, white at the
            // right and bottom.
            EXPECT_EQ(pixel(pressed_screen, r.x1, r.y1 + 5), kDarkGrey);
            EXPECT_EQ(pixel(pressed_screen, r.x1 + 5, r.y1), kDarkGrey);
            EXPECT_EQ(pixel(pressed_screen, r.x2, r.y1 + 5), kWhite);
            EXPECT_EQ(pixel(pressed_screen, r.x1 + 5, r.y2), kWhite);
            EXPECT_EQ(differing_pixels(plane_pixels(), drawn), 0) << "raised again";
        }
    }
}

}  // namespace
