// Start-up, the command loop and the ending, run whole on scripted input.
#include "support/chart_kinds.h"
#include "shell/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/exchange.h"
#include "persons/options.h"
#include "persons/record.h"
#include "screen/dialogs.h"
#include "screen/format.h"
#include "support/session.h"

namespace {

// Runs the whole program in-process: ProgramRun lays out a working directory with both start-up
// pictures, queues a script of keys, mouse moves and snapshots, and calls run_kelvoran. The tests
// then judge the run by its exit status, by the pixels of named snapshots, by the settings file
// and by last_dispatched_code, a global that outlives the run. A snapshot that was not taken is
// evidence too, since it shows that the program ended before the script reached that line. The
// Dispatch test skips the start-up and calls the command directly. The two sizes must match what
// the start-up accepts, byte for byte.
constexpr long kTitleSize = 23513, kMapSize = 153600;

// A sound title picture of the exact size: a small image, padded.
std::string title_picture() {
    // The encoded image only has to be decodable and shorter than the target; the zero padding
    // after it brings the file to the exact size. The header takes 7 bytes, so the payload is
    // 23513 - 7 = 23506 bytes, and that length is stored low byte first: 0xD2, then 0x5B.
    Image image;
    image.width = 40;
    image.height = 20;
    image.pixels.assign(40 * 20, 5);
    std::vector<std::uint8_t> payload = encode_image_payload(image);
    payload.resize(kTitleSize - 7, 0);
    const std::size_t length = payload.size();
    // The braces build the string byte by byte, so the zero bytes stay in it; a string literal
    // passed as a C string would stop at the first one.
    std::string file = {
        '\xFD', 0, 0, 0, 0, static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)};
    file.append(payload.begin(), payload.end());
    return file;
}

// A working directory holding the two pictures the start-up checks.
struct ProgramRun {
    // Constructed before the constructor body runs, so the relative names given to put_file land
    // in the temporary directory.
    TempWorkdir dir;
    ProgramRun() {
        put_file("Kelvoran.pic", title_picture());
        put_file("Worldmap.raw", std::string(kMapSize, '\0'));
    }
    int run(const std::string& script) {
        start_script(script);
        // A fatal failure inside a helper only returns from that helper. Without this check the
        // program would start on a script that was not set up; -1 matches neither of the statuses
        // the tests expect.
        if (::testing::Test::HasFatalFailure()) return -1;
        return run_kelvoran();
    }
};

TEST(StartUp, ShowsTheStatusBarAndOpensTheMenuByItself) {
    ProgramRun program;
    EXPECT_EQ(program.run("snap start\nEsc"), 0);
    const std::vector<std::uint8_t> start = snapshot_pixels("start");
    ASSERT_FALSE(start.empty());
    // Text 12 is the footer; at 8 pixels a character its length gives the only columns where
    // yellow is allowed. Ten characters would cover x = 5 to 84.
    const int footer_length = static_cast<int>(stored_text(12).size());
    int yellow = 0;
    for (int y = 470; y <= 479; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const int c = pixel(start, x, y);
            if (y == 470 && x >= 635) continue;  // the menu strip's lower edge
            if (x == 0 || x == kScreenWidth - 1) continue;  // the chart's outline
            if (y < 472 || x < 5 || x >= 5 + 8 * footer_length) {
                ASSERT_EQ(c, kBlue) << "status bar at " << x << "," << y;
            } else {
                ASSERT_TRUE(c == kBlue || c == kYellow) << "status bar at " << x << "," << y;
                // The assertion above also accepts a bar that is blue throughout, so the yellow
                // pixels are counted to prove that the text was drawn.
                yellow += c == kYellow;
            }
        }
    }
    EXPECT_GT(yellow, 0) << "footer text on the status bar";
    // The menu is open without a key: its first button's raised edge.
    EXPECT_EQ(pixel(start, 500, 100), kWhite);
    // The first pass ran the radix chart command.
    EXPECT_EQ(last_dispatched_code, 49);
    // ProgramRun supplies only the two pictures, so this file was made by the run itself.
    EXPECT_TRUE(file_exists("DEFAULT.DTA"));
}

// The status is 0 whether the program stops on the answer or is still running when the script runs
// out. Only the snapshot after the answer tells the two apart.
TEST(StopQuestionInTheLoop, YEndsTheProgramAndNKeepsItRunning) {
    struct Case {
        const char* answer;
        bool keeps_running;
    };
    const Case cases[] = {{"text \"Y\"", false},
                          {"text \"y\"", false},
                          {"text \"N\"", true},
                          {"Enter", true},
                          {"Esc", true}};
    for (const Case& c : cases) {
        // Built anew for each case, so no case sees files that an earlier one left.
        ProgramRun program;
        // The first Esc closes the menu that opened by itself.
        const std::string script =
            std::string("Esc\nEsc\n") + c.answer + "\nwait\nwait\nsnap after\nwait";
        EXPECT_EQ(program.run(script), 0) << c.answer;
        EXPECT_EQ(has_snapshot("after"), c.keeps_running) << c.answer;
    }
}

// Each start dispatches 49 for the first chart, so a 49 at the end means that no later key became
// a command. Letters arrive in upper case ('b', 98, becomes 66, and 'x' becomes 'X'), while Ctrl+B
// keeps its own code, 2.
TEST(MenuInTheLoop, AKeyTypedInTheMenuIsDispatched) {
    struct Case {
        const char* script;
        int dispatched;
    };
    const Case cases[] = {
        {"Esc\nF1\ntext \"B\"", 66},
        {"Esc\nF1\ntext \"b\"", 66},
        {"Esc\nF1\nCtrl+B", 2},
        {"Esc\nF1\nEsc", 49},  // nothing ran after the first chart
        {"Esc", 49},
        {"Esc\ntext \"x\"", 'X'},
    };
    for (const Case& c : cases) {
        ProgramRun program;
        EXPECT_EQ(program.run(c.script), 0) << c.script;
        EXPECT_EQ(last_dispatched_code, c.dispatched) << c.script;
    }
}

TEST(MenuInTheLoop, ThePointerAtTheRightEdgeOpensTheMenu) {
    ProgramRun program;
    // No button is pressed: moving to x = 637 is enough. The snapshot taken before the move shows
    // that the menu really was closed, and the B after it that the opened menu takes keys.
    EXPECT_EQ(program.run("Esc\nsnap closed\nmouse 637 200 none\nwait\nsnap open\ntext \"B\""), 0);
    const std::vector<std::uint8_t> closed = snapshot_pixels("closed"),
                                    open = snapshot_pixels("open");
    ASSERT_FALSE(closed.empty());
    ASSERT_FALSE(open.empty());
    EXPECT_NE(pixel(closed, 500, 100), kWhite);
    EXPECT_EQ(pixel(open, 500, 100), kWhite);
    EXPECT_EQ(last_dispatched_code, 66);
}

TEST(MenuInTheLoop, F1TypedInTheMenuOpensItAgainOnItsFirstPage) {
    ProgramRun program;
    // Right leaves the first page before F1 is typed again, so a menu that merely ignored F1 would
    // still show page 2 and differ from the first snapshot.
    EXPECT_EQ(program.run("Esc\nF1\nsnap first\nRight\nF1\nsnap again\ntext \"B\""), 0);
    const std::vector<std::uint8_t> first = snapshot_pixels("first"),
                                    again = snapshot_pixels("again");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(pixel(again, 500, 100), kWhite) << "the menu is open";
    EXPECT_EQ(differing_pixels(first, again), 0) << "page 1 of a freshly opened menu";
    EXPECT_EQ(last_dispatched_code, 66);
}

TEST(MenuInTheLoop, ExitProgramAsksTheStopQuestion) {
    ProgramRun program;
    // Exit program is button 12 of page 4, at y = 100 + 22 * 11.
    const std::string script =
        "Esc\nF1\nRight\nRight\nRight\nmouse 500 351 left\nmouse 500 351 none\nwait\n"
        "snap question\ntext \"Y\"\nwait\nwait\nsnap after";
    EXPECT_EQ(program.run(script), 0);
    // The code of Esc: the button and the key lead to the same stop question.
    EXPECT_EQ(last_dispatched_code, 27);
    const std::vector<std::uint8_t> question = snapshot_pixels("question");
    ASSERT_FALSE(question.empty());
    // The question's button (240,230)-(432,250), raised, with its outline.
    EXPECT_EQ(pixel(question, 300, 230), kWhite);
    EXPECT_EQ(pixel(question, 300, 250), kDarkGrey);
    EXPECT_EQ(pixel(question, 239, 240), kDarkGrey);
    EXPECT_FALSE(has_snapshot("after"));
}

TEST(MenuInTheLoop, ARightClickClosesTheMenuAndRestoresTheScreen) {
    ProgramRun program;
    EXPECT_EQ(
        program.run(
            "Esc\nsnap before\nF1\nmouse 500 300 right\nmouse 500 300 none\nwait\nsnap after"),
        0);
    ASSERT_TRUE(has_snapshot("before"));
    ASSERT_TRUE(has_snapshot("after"));
    EXPECT_EQ(differing_pixels(snapshot_pixels("before"), snapshot_pixels("after")), 0);
    // Still the first chart's code, so the click closed the menu without choosing a command.
    EXPECT_EQ(last_dispatched_code, 49);
}

TEST(HiddenCredits, Character142TogglesTheFooterAnd200ShowsTheBoxOnlyRightAfter) {
    ProgramRun program;
    // The 142s alternate: shown, hidden, shown again ("armed"), and the 200 right after that opens
    // the box. The fourth 142 hides the footer once more, and the "!" between it and the last 200
    // is what keeps the box away.
    const std::string script =
        "Esc\nsnap plain\nchar 142\nsnap shown\nchar 142\nsnap hidden\n"
        "char 142\nsnap armed\nchar 200\nsnap credits\nEnter\n"
        "char 142\ntext \"!\"\nchar 200\nsnap none";
    EXPECT_EQ(program.run(script), 0);
    const std::vector<std::uint8_t> plain = snapshot_pixels("plain");
    ASSERT_FALSE(plain.empty());
    // Footer text 2 at (360,472) in yellow, then blue, which vanishes on the bar.
    Changed shown = changed_area(plain, snapshot_pixels("shown"));
    EXPECT_GE(shown.x1, 360);
    EXPECT_GE(shown.y1, 472);
    EXPECT_LE(shown.y2, 479);
    EXPECT_EQ(differing_pixels(plain, snapshot_pixels("hidden")), 0);
    // The credit box: the three footer texts in a text box.
    std::size_t longest = 0;
    for (int n = 12; n <= 14; ++n) longest = std::max(longest, stored_text(n).size());
    // The integer divisions are part of the expected layout, since they put the box on a multiple
    // of 8 pixels. With a longest text of 30 characters, w = 268, w / 8 = 33 and x = (47 / 2) * 8
    // = 184; y is (54 / 2) * 8 = 216.
    const int w = 8 * static_cast<int>(longest) + 28, x = ((80 - w / 8) / 2) * 8,
              y = ((60 - 6) / 2) * 8;
    // Compared with "armed", not "plain": the footer is visible in both pictures, so the changed
    // area is the box alone.
    Changed credits = changed_area(snapshot_pixels("armed"), snapshot_pixels("credits"));
    EXPECT_EQ(credits.x1, x - 20);
    EXPECT_EQ(credits.y1, y - 20);
    EXPECT_EQ(credits.x2, x + w);
    EXPECT_EQ(credits.y2, y + 16 * 3 + 16);
    // 142, another key, 200: no box; the footer was last drawn invisible.
    EXPECT_EQ(differing_pixels(plain, snapshot_pixels("none")), 0);
}

TEST(Dispatch, ZNamesTheChartKindsWithoutAMoonsProgression) {
    const ChartKind kept = chart_kind;
    for (const char* kind : {"Transit", "Progressed", "Directions"}) {
        chart_kind = chart_kind_named(kind);
        // One script serves both calls below: the first snapshot and Enter are for the box that Z
        // opens, the second pair for the notice opened directly as the reference.
        start_script("snap z\nEnter\nsnap notice\nEnter");
        fill_pattern();
        ASSERT_TRUE(finishes([] { dispatch_command('Z'); })) << kind;
        ASSERT_TRUE(finishes(not_available)) << kind;
        const std::vector<std::uint8_t> z = snapshot_pixels("z"), notice = snapshot_pixels("notice");
        ASSERT_FALSE(z.empty()) << kind << ": Z showed nothing";
        ASSERT_FALSE(notice.empty()) << kind;
        EXPECT_EQ(differing_pixels(z, notice), 0) << kind;
    }
    chart_kind = kept;
}

TEST(SettingsInTheLoop, CtrlSWritesThePlaceAndARestartReadsItBack) {
    ProgramRun program;
    // Written by hand, loosely: Ctrl+S must rewrite it in full from memory.
    put_file("default.dta",
               "name=Santiago\nlatitude = -33.3\nLONGITUDE=70.40\nRadix_Aspects_Orbit = 8");
    EXPECT_EQ(program.run("Esc\nCtrl+S\nsnap shown\nEnter"), 0);
    EXPECT_EQ(last_dispatched_code, 19);
    EXPECT_TRUE(has_snapshot("shown"));
    EXPECT_EQ(
        file_contents("default.dta"),
        "Name = Santiago\r\nCity = Greenwich\r\nState = England\r\nLatitude = -33.30\r\n"
        "Longitude = 70.40\r\nTime Zone = 0.00\r\nMonth = 0\r\nDay = 0\r\nYear = 0\r\nHour = 0\r\n"
        "Radix_Aspects_Orbit = 8\r\nDirection_Aspects_Orbit = 2\r\nProgress_Aspects_Orbit = 2\r\n");
    // Clears what the first run left in memory, so that the name and coordinates checked below
    // have to come from the file.
    ActiveRecord = BlankRecord;
    EXPECT_EQ(program.run("Esc"), 0);
    EXPECT_EQ(field_text(ActiveRecord.Name), "Santiago");
    // The file holds degrees and minutes, the record decimal degrees: -33.30 is 33 degrees 30
    // minutes, so -33.5, and 70.40 is 70 + 40/60 = 70.666667.
    EXPECT_NEAR(ActiveRecord.Latitude, -33.5f, 1e-4);
    EXPECT_NEAR(ActiveRecord.Longitude, 70.666667f, 1e-4);
    EXPECT_EQ(RadixAspectsOrbit, 8);
}

// The two wrong lengths miss by a single byte, one below and one above, so a check for a minimum
// or a maximum alone would not do for both files.
TEST(StartUpChecks, APictureMissingEmptyOrOfTheWrongSizeEndsWithStatus1) {
    struct Case {
        const char* what;
        const char* name;
        bool present;
        long size;
    };
    const Case cases[] = {
        {"title picture missing", "Kelvoran.pic", false, 0},
        {"title picture empty", "Kelvoran.pic", true, 0},
        {"title picture too short", "Kelvoran.pic", true, kTitleSize - 1},
        {"world map missing", "Worldmap.raw", false, 0},
        {"world map too long", "Worldmap.raw", true, kMapSize + 1},
    };
    for (const Case& c : cases) {
        ProgramRun program;
        // ProgramRun has just written two sound pictures. Only the named one is taken away or
        // replaced, so the other cannot be the cause of the refusal.
        std::filesystem::remove(c.name);
        if (c.present) put_file(c.name, std::string(c.size, 'x'));
        // No key at all: the message cannot be acknowledged, the status stays 1.
        EXPECT_EQ(program.run(""), 1) << c.what;
        EXPECT_FALSE(file_exists("DEFAULT.DTA")) << c.what << ": start-up went on";
        // The same directory again, now with a key to acknowledge the message: the key must not
        // turn the failure into a normal ending.
        EXPECT_EQ(program.run("Enter"), 1) << c.what;
    }
}

}  // namespace
