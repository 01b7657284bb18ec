// The record list of a data bank: paging, the letter search, loading,
// deleting, and saving as the S command does it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "persons/bank_fixture.h"
#include "persons/bank_list.h"
#include "persons/data_bank.h"
#include "persons/frames.h"
#include "screen/format.h"
#include "support/session.h"
#include "support/script_text.h"

namespace {

using namespace bank_test;

// The names are in order and numbered from 1, so P028 is the 28th record and an expected name
// states a position in the list.
std::vector<std::string> hundred_names() {
    std::vector<std::string> names;
    for (int k = 1; k <= 100; ++k) {
        char name[8];
        std::snprintf(name, sizeof name, "P%03d", k);
        names.push_back(name);
    }
    return names;
}

class RecordList : public ::testing::Test {
protected:
    // These values are marks. Loading a person has to clear both longitudes and set the radix
    // kind, and leaving the list has to keep them, so each starts different from its cleared
    // state.
    void SetUp() override {
        chart_kind = ChartKind::kTransit;
        ActiveRecord = person("Before");
        TransitPositions.BodyLongitude[1] = 10;
        SolarReturnPositions.BodyLongitude[5] = 20;
    }
    // This runs after a failed assertion too, so the chart kind and a failure still waiting do not
    // reach the next test.
    void TearDown() override {
        chart_kind = ChartKind::kRadix;
        file_clear_injected_failures();
    }
    // Runs the list on the script; the loaded name, or "" when none was.
    std::string load(const std::string& script, const std::string& bank = "x.dat") {
        start_script(script + "\nwait\n");
        bool taken = false;
        EXPECT_TRUE(finishes([&] { taken = load_from_data_bank(bank); })) << script;
        // ActiveRecord keeps its old person when nothing is taken, so its name is read only after
        // a load.
        return taken ? field_text(ActiveRecord.Name) : "";
    }
    TempWorkdir dir;
};

struct KeysCase {
    const char* keys;
    const char* loaded;  // "" when the list is left without a person
};

TEST_F(RecordList, KeysMoveTheBarAndThePage) {
    const KeysCase cases[] = {
        {"Enter", "P001"},
        {"End\nEnter", "P100"},
        {"End\nDown\nEnter", ""},            // the bar below the last record
        {"End\nUp\nEnter", "P099"},          // line 1: scrolls back one record
        {"End\nPgDn\nEnter", "P100"},        // never past the last record
        {"PgDn\nEnter", "P028"},
        {"PgDn\nPgDn\nPgUp\nEnter", "P028"},
        {"PgUp\nEnter", "P001"},
        {"Up\nEnter", "P001"},
        {"PgDn\nPgDn\nHome\nEnter", "P001"},
        {"Esc", ""},
        {"Down\nF1\nEnter\nEnter", "P002"},  // the help box closes on a key
    };
    put_file("x.dat", bank_bytes(people_named(hundred_names())));
    for (const KeysCase& c : cases) EXPECT_EQ(load(c.keys), c.loaded) << c.keys;
    // Line 27 is the last; one more Down scrolls the list on by one record.
    EXPECT_EQ(load(repeated("Down", 26) + "Enter"), "P027");
    EXPECT_EQ(load(repeated("Down", 27) + "Enter"), "P028");
    EXPECT_EQ(load("End\n" + repeated("Up", 30) + "Enter"), "P070");
}

TEST_F(RecordList, EndShowsTheLastRecordAloneOnTheFirstLine) {
    put_file("x.dat", bank_bytes(people_named(hundred_names())));
    load("End\nsnap end\nEsc");
    ASSERT_TRUE(has_snapshot("end"));
    const Plane& p = headless_snapshot_planes().at("end");
    // The name field is 18 cells wide and the blanks prove that its rest is clear.
    EXPECT_EQ(grid_text(p, 6, 39, 18), "P100" + std::string(14, ' '));
    for (int line = 2; line <= 27; ++line)
        EXPECT_EQ(grid_text(p, 2 * line + 4, 39, 41), std::string(41, ' ')) << line;
    // Code F8 is the degree sign of the PC character set. The number is set to the right in eight
    // cells. The heading below it shows the file name in capitals.
    EXPECT_EQ(grid_text(p, 30, 3, 17), "Record n\xF8     100");
    EXPECT_EQ(grid_text(p, 4, 2, 24), " 100  Record(s) on X.DAT");
}

TEST_F(RecordList, TypedLettersJumpToTheFirstNameSoBeginning) {
    // The bank is in order without regard to case, which the search relies on to find the first
    // match.
    put_file("x.dat", bank_bytes(people_named({"ADAMS", "Anne", "Bob", "bobby", "Carl"})));
    // Each letter lengthens the prefix: "bo" stops at Bob, and "bobb" goes on to bobby. A space
    // typed after the whole of "anne" still finds Anne.
    const KeysCase cases[] = {
        {"text \"b\"\ntext \"o\"\nEnter", "Bob"},
        {"text \"B\"\ntext \"O\"\ntext \"B\"\ntext \"B\"\nEnter", "bobby"},
        {"text \"a\"\ntext \"n\"\ntext \"n\"\ntext \"e\"\ntext \" \"\nEnter", "Anne"},
        {"text \"c\"\nEnter", "Carl"},
        {"text \"z\"\nEnter", "ADAMS"},  // past every name: the first page
        // Any other key empties the prefix: "A" then looks from the start.
        {"text \"b\"\nDown\ntext \"a\"\nEnter", "ADAMS"},
        {"text \"b\"\nDown\nEnter", "bobby"},
    };
    for (const KeysCase& c : cases) EXPECT_EQ(load(c.keys), c.loaded) << c.keys;
}

TEST_F(RecordList, EnterMakesTheRecordTheRadixPersonAndEmptiesDerivedCharts) {
    // City and day differ as well as the name, so a mix of the two records would show.
    const std::vector<PersonRecord> people = {person("Ann", "Oslo", 3), person("Bob", "Rome", 4)};
    put_file("x.dat", bank_bytes(people));
    ASSERT_EQ(load("Down\nEnter"), "Bob");
    // Comparing the encoded bytes checks every stored field at once.
    EXPECT_EQ(image(ActiveRecord), image(people[1]));
    EXPECT_EQ(chart_kind, ChartKind::kRadix);
    EXPECT_EQ(TransitPositions.BodyLongitude[1], 0);
    EXPECT_EQ(SolarReturnPositions.BodyLongitude[5], 0);
}

TEST_F(RecordList, LeavingWithoutAPersonKeepsTheCurrentOne) {
    put_file("x.dat", bank_bytes(people_named({"Ann"})));
    const PersonRecord before = ActiveRecord;
    // Esc must leave the person, the chart kind and the derived positions as SetUp made them.
    EXPECT_EQ(load("Esc"), "");
    EXPECT_EQ(image(ActiveRecord), image(before));
    EXPECT_EQ(chart_kind, ChartKind::kTransit);
    EXPECT_EQ(TransitPositions.BodyLongitude[1], 10);
    EXPECT_EQ(load("Esc\nEsc", "missing.dat"), "");  // created empty, then the question
}

// A bank of 100,000 persons counts them in whole numbers.
TEST_F(RecordList, AHundredThousandRecordsAreCountedInFull) {
    std::vector<std::string> names;
    // 100,000 is more than a 16-bit counter can hold, as that ends at 65,535.
    for (int k = 0; k < 100000; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "P%06d", k);
        names.push_back(name);
    }
    put_file("x.dat", bank_bytes(people_named(names)));
    load("snap list\nEsc");
    ASSERT_TRUE(has_snapshot("list"));
    EXPECT_EQ(grid_text(headless_snapshot_planes().at("list"), 4, 2, 27),
              " 100000  Record(s) on X.DAT");
}

TEST_F(RecordList, ThePageAndTheDetailsOfTheRecordUnderTheBar) {
    // The values come from person(): latitude 45.5 reads 45N30', longitude -7.25 reads 007E15' and
    // zone -1 reads 1.00 East, since east is negative. Hour 12.5 is 12.30 in the list and 12:30'
    // in the details.
    const PersonRecord p = person("Ann", "Oslo", 3);
    put_file("x.dat", bank_bytes({p}));
    load("snap list\nEsc");
    ASSERT_TRUE(has_snapshot("list"));
    const Plane& s = headless_snapshot_planes().at("list");
    // The number of cells read is the length of the text, so trailing blanks in a text check that
    // nothing is left behind it.
    struct Line {
        int row, column;
        std::string text;
    };
    // "Transit" on row 28 is the chart kind set in SetUp, which the list does not change until a
    // person is loaded.
    for (const Line& l : {
             Line{2, 42, "Name"},
             Line{2, 62, "Date"},
             Line{2, 73, "Hour"},
             Line{4, 2, " 1  Record(s) on X.DAT"},
             Line{6, 39, "Ann" + std::string(15, ' ')},
             Line{6, 59, " 6/ 3/1970    12.30"},
             Line{8, 39, std::string(41, ' ')},
             Line{28, 2, "Transit"},
             Line{30, 3, "Record n\xF8       1"},
             Line{32, 3, "Ann" + std::string(27, ' ')},
             Line{34, 3, date_text(6, 3, 1970)},
             Line{34, 30, " 12:30'"},
             Line{36, 3, "Oslo" + std::string(26, ' ')},
             Line{38, 3, "State" + std::string(25, ' ')},
             Line{40, 3, "Latitude   Longitude   Time-zone"},
             Line{42, 3, "45N30'"},
             Line{42, 14, "007E15'"},
             Line{42, 24, "  1.00 East"},
             Line{51, 3, "Esc to exit"},
             Line{53, 3, "F1 Help"},
         })
        EXPECT_EQ(grid_text(s, l.row, l.column, static_cast<int>(l.text.size())), l.text)
            << "row " << l.row << " column " << l.column;
    // The bar is the first line of the ruled area.
    EXPECT_EQ(colour_at(s, 300, 40), kCyan);
    EXPECT_EQ(colour_at(s, 300, 56), kBlue);
}

// Figures no entry could give stay in their fields: nothing reaches the next
// list line or the rows between the details.
TEST_F(RecordList, ADamagedRecordStaysInsideItsFields) {
    // The values cover a finite number far too large, an infinity, a NaN and both ends of the
    // 16-bit range, whose texts are the ones most likely to overrun a field.
    PersonRecord p = person("Zed");
    p.Latitude = 1e30f;
    p.Longitude = -std::numeric_limits<float>::infinity();
    p.TimeZone = std::numeric_limits<float>::quiet_NaN();
    p.Month = -32768;
    p.Day = 32767;
    p.Year = -1;
    p.Hour = 3e38f;
    put_file("x.dat", bank_bytes({p}));
    // Enter is refused on this record, so Esc is needed to leave the list.
    EXPECT_EQ(load("snap damaged\nEnter\nEsc"), "") << "a damaged record is not taken";
    ASSERT_TRUE(has_snapshot("damaged"));
    const Plane& s = headless_snapshot_planes().at("damaged");
    // Pixel rectangles, corners inclusive.
    auto no_text = [&](int x1, int y1, int x2, int y2) {
        // Text is drawn in cyan, so one cyan pixel in the rectangle means that a field has run
        // over. The first one found is reported.
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (s.pixels[y][x] == kCyan)
                    return ::testing::AssertionFailure() << "text at (" << x << "," << y << ")";
        return ::testing::AssertionSuccess();
    };
    // x 304 is column 39, where the list text starts.
    EXPECT_TRUE(no_text(304, 49, 639, 71));  // under the bar, to the third line
    // The details stand on even rows, so the odd rows between them must be empty. Row 29, for
    // example, is y 224 to 231.
    for (int row = 29; row <= 43; row += 2)  // between the detail rows
        EXPECT_TRUE(no_text(8, 8 * row - 8, 287, 8 * row - 1)) << row;
    // These rows, 30 to 43, hold the details, and a text too long for its field would run out here
    // first.
    EXPECT_TRUE(no_text(288, 232, 293, 343));  // right of the details, inside the box
}

// A record with a value no chart can use shows it as ??? (each value on its
// own) and cannot be taken; Enter on a sound one beside it still loads it.
TEST_F(RecordList, DamagedValuesShowAsQuestionMarksAndAreNotTaken) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Damage {
        const char* what;
        float latitude, longitude, zone, hour;
        int month;
        int row, column;  // where "???" stands in the details or the list line
    };
    // Each case spoils one value and keeps the others usable. 99999 is finite and fails only by
    // its range. An infinite hour is seen in the date on row 34, and month 13 in the date of the
    // list line.
    const Damage cases[] = {
        {"NaN latitude", nan, 10, -1, 12, 5, 42, 3},
        {"infinite longitude", 45, inf, -1, 12, 5, 42, 14},
        {"NaN zone", 45, 10, nan, 12, 5, 42, 24},
        {"latitude past the pole", 99999, 10, -1, 12, 5, 42, 3},
        {"infinite hour", 45, 10, -1, inf, 5, 34, 3},
        {"month 13", 45, 10, -1, 12, 13, 6, 59},
    };
    for (const Damage& d : cases) {
        PersonRecord p = person("Damaged");
        p.Latitude = d.latitude;
        p.Longitude = d.longitude;
        p.TimeZone = d.zone;
        p.Hour = d.hour;
        p.Month = static_cast<std::int16_t>(d.month);
        // The sound record comes second, so the script has to pass over the refused one to reach
        // it.
        put_file("x.dat", bank_bytes({p, person("Sound")}));
        ActiveRecord = person("Before");
        EXPECT_EQ(load("snap damaged\nEnter\nDown\nEnter"), "Sound") << d.what;
        ASSERT_TRUE(has_snapshot("damaged")) << d.what;
        const Plane& s = headless_snapshot_planes().at("damaged");
        EXPECT_EQ(grid_text(s, d.row, d.column, 3), "???") << d.what;
        // One NaN or infinite term makes the whole sum non-finite, so a single test covers
        // latitude, longitude and zone. The date in the list line is replaced when any of these
        // values is unusable, even if the date itself is sound.
        EXPECT_EQ(grid_text(s, 6, 59, 3) == "???",
                  d.month == 13 || !std::isfinite(d.hour) ||
                      !std::isfinite(d.latitude + d.longitude + d.zone) || d.latitude > 90)
            << d.what << ": the list line";
    }
}

TEST_F(RecordList, CtrlDDeletesTheRecordUnderTheBarWhenConfirmed) {
    const std::vector<PersonRecord> people = people_named({"Ann", "Bob", "Carl"});
    put_file("x.dat", bank_bytes(people));
    // The first Enter confirms the "n", and the second takes Bob, who is still under the bar.
    EXPECT_EQ(load("Down\nCtrl+D\ntext \"n\"\nEnter\nEnter"), "Bob");
    EXPECT_EQ(file_contents("x.dat"), bank_bytes(people));
    EXPECT_EQ(load("Down\nCtrl+D\ntext \"y\"\nEnter\nEnter"), "Carl");
    EXPECT_EQ(file_contents("x.dat"), bank_bytes({people[0], people[2]}));
    // The new contents must not leave a temporary file beside the bank.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"x.dat"});
    // On an empty line there is nothing to delete.
    EXPECT_EQ(load("Down\nDown\nCtrl+D\nEnter"), "");
    EXPECT_EQ(file_contents("x.dat"), bank_bytes({people[0], people[2]}));
}

TEST_F(RecordList, DeletingTheLastRecordLeavesAnEmptyBankAndTheQuestion) {
    put_file("x.dat", bank_bytes(people_named({"Ann"})));
    // A capital Y is accepted too. Removing the only record leads straight to the question about
    // the file, which is answered with "n" here.
    EXPECT_EQ(load("Ctrl+D\ntext \"Y\"\nEnter\nsnap question\ntext \"n\"\nEnter\nEsc"), "");
    ASSERT_TRUE(has_snapshot("question"));
    const std::string question = " No more data on file, delete it ? [Y/N] ";
    EXPECT_EQ(grid_text(headless_snapshot_planes().at("question"), 33, 20, 41), question);
    EXPECT_TRUE(file_exists("x.dat"));  // declined: the empty bank stays
    EXPECT_EQ(file_contents("x.dat"), "");
    // Opening an empty bank asks the question again without any key before it, and "y" now removes
    // the file.
    EXPECT_EQ(load("text \"y\"\nEnter"), "");
    EXPECT_FALSE(file_exists("x.dat"));
    EXPECT_TRUE(dir.names().empty());
}

TEST_F(RecordList, AFailedDeletionIsReportedAndLeavesTheBank) {
    const std::vector<PersonRecord> people = people_named({"Ann", "Bob"});
    put_file("x.dat", bank_bytes(people));
    // The deletion ends by renaming the new contents over the bank, so a failure at this step must
    // leave the old file whole. 61 is the error code the failed step gives.
    file_inject_failure(FileStep::Rename, 1, 61);
    // The Enter after the snapshot closes the error box. The last one loads Ann, which shows that
    // the list still holds her.
    EXPECT_EQ(load("Ctrl+D\ntext \"y\"\nEnter\nsnap reported\nEnter\nEnter"), "Ann");
    EXPECT_TRUE(has_snapshot("reported"));  // the error box waited for its key
    EXPECT_EQ(file_contents("x.dat"), bank_bytes(people));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"x.dat"});
}

class SaveCommand : public ::testing::Test {
protected:
    // A failure set by one test must not meet the next one's save.
    void TearDown() override { file_clear_injected_failures(); }
    TempWorkdir dir;
};

TEST_F(SaveCommand, SavesTheActivePersonAndSaysSo) {
    start_script("");
    ActiveRecord = person("Ann");
    // An empty name, as the browser gives when nothing is chosen, must not make a file.
    save_to_data_bank("");
    EXPECT_TRUE(dir.names().empty());
    ASSERT_TRUE(finishes([] { save_to_data_bank("new.dat"); }));
    // A bank is only its records one after another, so a new bank with one person is exactly that
    // record's bytes.
    EXPECT_EQ(file_contents("new.dat"), image(ActiveRecord));
    // The blanks matter: "Done" is written over the ten cells of "Saving ..." and has to wipe the
    // rest of it.
    EXPECT_EQ(grid_text(plane, 47, 2, 10), "Done      ");
}

TEST_F(SaveCommand, AFailedSaveIsReportedAndLeavesTheBank) {
    put_file("x.dat", bank_bytes(people_named({"Bob"})));
    ActiveRecord = person("Ann");
    start_script("snap reported\nEnter\nwait\n");
    file_inject_failure(FileStep::Write, 1, 61);
    ASSERT_TRUE(finishes([] { save_to_data_bank("x.dat"); }));
    EXPECT_TRUE(has_snapshot("reported"));
    // The message stays at "Saving ..." because "Done" may appear only after a save that worked.
    EXPECT_EQ(grid_text(plane, 47, 2, 10), "Saving ...");
    EXPECT_EQ(file_contents("x.dat"), bank_bytes(people_named({"Bob"})));
    // The half-written temporary file has to be gone as well.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"x.dat"});
}

}  // namespace
