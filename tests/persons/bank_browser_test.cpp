// The data-bank directory browser: pages, the wrapping bar, typed names.
#include "persons/bank_browser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "persons/bank_fixture.h"
#include "support/session.h"
#include "support/case_names.h"
#include "support/script_text.h"

namespace {

using bank_test::grid_text;

// Zero-padding to three digits makes name order the same as number order, so bank(22) stands in
// the 22nd cell of the sorted directory and a case can name a cell by its number.
std::string bank(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "B%03d.dat", k);
    return name;
}

// The files are empty, so these cases rest on names alone.
void make_banks(int count) {
    for (int k = 1; k <= count; ++k) put_file(bank(k), "");
}

// The starting text tells a browser that never returned from one left without a choice, which
// gives an empty string. The script is printed on failure because many cases share this helper.
std::string choose(const std::string& title, const std::string& script) {
    start_script(script + "\nwait\n");
    std::string chosen = "(no result)";
    EXPECT_TRUE(finishes([&] { chosen = choose_data_bank(title); })) << script;
    return chosen;
}

// An empty chosen means the browser was left without a name. The title also sets the mode: under
// "To save" letters begin a new name, under "To load" they are ignored.
struct BrowseCase {
    int banks;
    const char* title;
    std::string keys;
    std::string chosen;
};

void PrintTo(const BrowseCase& c, std::ostream* os) {
    *os << c.banks << " banks, " << c.title << ": " << printable(c.keys);
}

class Browser : public ::testing::TestWithParam<BrowseCase> {
protected:
    // GoogleTest builds a new fixture for each case, so the banks of one case never add to the
    // count of the next, which the page limits depend on.
    TempWorkdir dir;
};

TEST_P(Browser, ReturnsTheBankChosen) {
    const BrowseCase& c = GetParam();
    make_banks(c.banks);
    EXPECT_EQ(choose(c.title, c.keys), c.chosen) << c.keys;
}

// A page holds 168 names, 8 columns of 21, so 169 banks are the fewest with a second page. With 3
// banks, Right puts the bar on cell 22, which is empty: Enter takes nothing there and Esc is still
// needed to leave. In the F1 case the first Enter closes the help and the second one chooses.
INSTANTIATE_TEST_SUITE_P(
    Pages, Browser,
    ::testing::Values(
        BrowseCase{169, "To load", "PgDn\nEnter", bank(169)},  // a second page of one name
        BrowseCase{168, "To load", "PgDn\nEnter", bank(1)},    // no second page
        BrowseCase{169, "To load", "PgDn\nPgUp\nEnter", bank(1)},
        BrowseCase{169, "To load", "PgDn\nPgDn\nEnter", bank(169)},
        BrowseCase{169, "To load", "PgDn\nDown\nEnter\nEsc", ""},  // past the end: nothing
        BrowseCase{170, "To load", "PgDn\nDown\nEnter", bank(170)},
        BrowseCase{3, "To load", "Right\nEnter\nEsc", ""},
        BrowseCase{3, "To load", "Esc", ""},
        BrowseCase{3, "To load", "Down\nF1\nEnter\nEnter", bank(2)}),
    CaseName{});

// The bar wraps within its own row or column. From cell 1, Left goes to the top of the eighth
// column, 7 * 21 + 1 = 148, and Up goes to the foot of the first, cell 21. Left and then Up gives
// 147 + 21 = 168. The page is full here, so every cell the bar can reach holds a name.
INSTANTIATE_TEST_SUITE_P(
    Bar, Browser,
    ::testing::Values(
        BrowseCase{168, "To load", "Down\nEnter", bank(2)},
        BrowseCase{168, "To load", "Right\nEnter", bank(22)},  // columns of 21 names
        BrowseCase{168, "To load", "Right\nDown\nLeft\nEnter", bank(2)},
        BrowseCase{168, "To load", "Left\nEnter", bank(148)},  // wraps to the last column
        BrowseCase{168, "To load", repeated("Right", 8) + "Enter", bank(1)},
        BrowseCase{168, "To load", "Up\nEnter", bank(21)},  // wraps to the last row
        BrowseCase{168, "To load", repeated("Down", 21) + "Enter", bank(1)},
        BrowseCase{168, "To load", "Left\nUp\nEnter", bank(168)}),
    CaseName{});

// The first letter is made a capital, characters outside the accepted set are skipped, and the
// name is cut to eight before ".dat" is added: "k" and "abcdefghij" give "Kabcdefg.dat". With no
// banks at all, Enter ends a load without a name, while a save still goes on to take a typed one.
INSTANTIATE_TEST_SUITE_P(
    TypedNames, Browser,
    ::testing::Values(
        BrowseCase{3, "To save", "text \"s\"\ntext \"mith\"\nEnter", "Smith.dat"},
        BrowseCase{3, "To save", "text \"k\"\ntext \"abcdefghij\"\nEnter", "Kabcdefg.dat"},
        // Letters, digits, "_", "-" and ".": never a path; the name ends at its
        // first ".", so a typed extension never doubles.
        BrowseCase{3, "To save", "text \"x\"\ntext \"/y-1_z\"\nEnter", "Xy-1_z.dat"},
        BrowseCase{3, "To save", "text \"a\"\ntext \" \\\\b\"\nEnter", "Ab.dat"},
        BrowseCase{3, "To save", "text \"m\"\ntext \"ybank.dat\"\nEnter", "Mybank.dat"},
        BrowseCase{3, "To save", "text \"x\"\ntext \"./y\"\nEnter", "X.dat"},
        BrowseCase{3, "To save", "text \"r\"\ntext \"e.port.x\"\nEnter", "Re.dat"},
        // A name left with another key is dropped; browsing goes on.
        BrowseCase{3, "To save", "text \"q\"\nEsc\nDown\nEnter", bank(2)},
        BrowseCase{3, "To save", "text \"q\"\nTab\nEsc", ""},
        // Emptied and confirmed: the empty name is the answer, nothing is chosen.
        BrowseCase{3, "To save", "text \"q\"\nBackspace\nEnter\nEnter", ""},
        BrowseCase{3, "To load", "text \"s\"\nEnter", bank(1)},  // letters do nothing
        BrowseCase{0, "To save", "Enter\ntext \"n\"\ntext \"ew\"\nEnter", "New.dat"},
        BrowseCase{0, "To load", "Enter", ""}),
    CaseName{});

class BrowserScreen : public ::testing::Test {
protected:
    // The picture is returned by value, so it outlives a later call that takes another snapshot
    // called "grid". When the snapshot is missing the test fails and goes on with a blank picture,
    // instead of at() throwing.
    Plane shown(const std::string& title) {
        choose(title, "snap grid\nEsc");
        EXPECT_TRUE(has_snapshot("grid"));
        return has_snapshot("grid") ? headless_snapshot_planes().at("grid") : Plane{};
    }
    TempWorkdir dir;
};

// The order ignores case: by byte values "Jones.DAT" would stand before "a.b.dat". The hidden
// file, the other extension and the folder are there to be left out.
TEST_F(BrowserScreen, ListsTheBanksAsTheDirectorySpellsThem) {
    put_file("smith.dat", "");
    put_file("Jones.DAT", "");
    put_file("a.b.dat", "");
    put_file(".hidden.dat", "");
    put_file("notes.txt", "");
    std::filesystem::create_directory("folder.dat");
    const std::vector<std::string> expected = {"a.b.dat", "Jones.DAT", "smith.dat"};
    EXPECT_EQ(list_files("*.dat"), expected);
    const Plane p = shown("To load");
    // The screen shows a name only up to its first dot, in eight cells, and names stand two grid
    // rows apart.
    EXPECT_EQ(grid_text(p, 6, 2, 8), "a       ");
    EXPECT_EQ(grid_text(p, 8, 2, 8), "Jones   ");
    EXPECT_EQ(grid_text(p, 10, 2, 8), "smith   ");
    EXPECT_EQ(grid_text(p, 12, 2, 8), "        ");
    EXPECT_EQ(grid_text(p, 48, 34, 8), "a       ");  // the name under the bar
    // What is returned is the full file name, not the shortened text on the screen.
    EXPECT_EQ(choose("To load", "Down\nDown\nEnter"), "smith.dat");
}

TEST_F(BrowserScreen, HelpLinesFollowTheModeAndTheNumberOfBanks) {
    // These four codes are the arrow glyphs of the PC character set, left, up, down and right, and
    // grid_text gives back glyph codes unchanged.
    const std::string arrows = "use \x1b\x18\x19\x1a to move the bar,";
    make_banks(168);
    const Plane one_page = shown("To load");
    // The 21 is the length of the text after the arrows. The blanks fill the 60 cells, so a
    // page-key hint shown for a single page would fail here.
    EXPECT_EQ(grid_text(one_page, 53, 2, 60), arrows + " Esc to Exit, F1 HELP" +
                                                  std::string(60 - arrows.size() - 21, ' '));
    EXPECT_EQ(grid_text(one_page, 48, 12, 21), "press enter to select");
    EXPECT_EQ(grid_text(one_page, 48, 45, 24), std::string(24, ' '));
    // One bank more than a full page brings in the page keys, and the change to "To save" brings
    // in the hint on a new bank.
    put_file(bank(169), "");
    const Plane two_pages = shown("To save");
    EXPECT_EQ(grid_text(two_pages, 53, 2, 78),
              arrows + " Pgup or Pgdn to change page, Esc to Exit, F1 HELP" +
                  std::string(78 - arrows.size() - 50, ' '));
    EXPECT_EQ(grid_text(two_pages, 48, 45, 24), "or digit a new data bank");
    // The bar: the first cell outlined in white.
    EXPECT_EQ(colour_at(two_pages, 0, 40), kWhite);
    EXPECT_EQ(colour_at(two_pages, 79, 40), kWhite);
    // A cell is 80 pixels wide, so x 158 lies in the second one, which the bar has not reached.
    EXPECT_EQ(colour_at(two_pages, 158, 40), kBlue);
}

// The bar stays white while a key's work runs (a typed name, the help
// page) and its cell turns blue only afterwards, as the bar moves on.
TEST_F(BrowserScreen, TheBarIsPutBackAfterTheKeyIsHandled) {
    make_banks(3);
    // The first snapshot is taken while the name is still being typed. Esc drops the name, and
    // only then can Down move the bar.
    choose("To save", "text \"q\"\nsnap typing\nEsc\nDown\nsnap moved\nEsc");
    ASSERT_TRUE(has_snapshot("typing"));
    ASSERT_TRUE(has_snapshot("moved"));
    const Plane typing = headless_snapshot_planes().at("typing");
    EXPECT_EQ(colour_at(typing, 0, 40), kWhite);
    EXPECT_EQ(colour_at(typing, 79, 40), kWhite);
    EXPECT_EQ(colour_at(typing, 40, 32), kWhite);
    const Plane moved = headless_snapshot_planes().at("moved");
    // Cells are 16 pixels high: y 32 is the top edge of the first and y 64 the bottom edge of the
    // second. The edge they share at y 48 is not tested, as it would be white in both pictures.
    EXPECT_EQ(colour_at(moved, 40, 32), kBlue);
    EXPECT_EQ(colour_at(moved, 40, 64), kWhite);
}

TEST(Notice, IsFramedAroundItsCentredText) {
    TempWorkdir dir;
    start_script("");
    show_notice(50, " Reading Directory ");
    // 19 characters: c = 32, text from column 33, frame 5 cells wider each side.
    EXPECT_EQ(grid_text(plane, 50, 33, 19), " Reading Directory ");
    // The text starts at x 256 and ends at 256 + 19 * 8 = 408, so the frame's corners lie 40
    // pixels outside, at x 216 and 448. The text row covers y 392 to 399, between the frame's
    // edges at 384 and 408.
    EXPECT_EQ(colour_at(plane, 8 * 32 - 40, 8 * 50 - 16), kRed);
    EXPECT_EQ(colour_at(plane, 8 * (32 + 19) + 40, 8 * 50 + 8), kRed);
}

}  // namespace
