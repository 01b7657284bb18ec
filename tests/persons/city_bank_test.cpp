// The city bank browser on small banks: choosing, searching, adding,
// modifying and deleting, and banks that are missing, shipped or damaged.
#include "persons/city_bank.h"
#include "persons/city_browser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "city_fixture.h"
#include "persons/record.h"
#include "support/session.h"
#include "support/case_names.h"
#include "support/script_text.h"
#include "support/text_check.h"

namespace {

// The names stand in upper-case order, which the letter searches and insertions below rely on.
// Longitude counts west as positive, so Lisbon has 9.14 and Berlin -13.4. The bar starts on
// Amsterdam, record 1, and four Downs reach Rome, record 5.
const std::vector<CityRecord> kCities = {
    city("Amsterdam", "Netherlands", 52.37f, -4.9f, -1),
    city("Berlin", "Germany", 52.52f, -13.4f, -1),
    city("Lisbon", "Portugal", 38.72f, 9.14f, 0),
    city("Paris", "France", 48.86f, -2.35f, -1),
    city("Rome", "Italy", 41.9f, -12.5f, -1),
};

// Reads the names straight from the bytes, without the bank code under test. A record is 72 bytes:
// 30 of city, 30 of state and three 4-byte floats. A shorter tail is skipped by the loop
// condition.
std::vector<std::string> cities_in(const std::string& name) {
    const std::string bytes = file_contents(name);
    std::vector<std::string> names;
    for (std::size_t k = 0; k + 72 <= bytes.size(); k += 72) {
        std::string c = bytes.substr(k, 30);
        // For a field of 30 spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // name comes out empty.
        names.push_back(c.substr(0, c.find_last_not_of(' ') + 1));
    }
    return names;
}

class CityBank : public ::testing::Test {
protected:
    // The browser hands over the taken city through the global ActiveRecord, so it is blanked
    // here: a city left by an earlier test could otherwise satisfy a check.
    void SetUp() override {
        put_file("World.Fil", bank_bytes(kCities));
        ActiveRecord = BlankRecord;
    }
    // Runs even when a failed ASSERT has left the test body early, so an injected failure cannot
    // reach the next test.
    void TearDown() override { file_clear_injected_failures(); }
    // Runs the browser on the script; fails the test when it does not return.
    bool browse(const std::string& script) {
        start_script(script);
        bool taken = false;
        EXPECT_TRUE(finishes([&] { taken = browse_city_bank(); }));
        return taken;
    }
    TempWorkdir dir;
};

TEST_F(CityBank, EnterTakesTheCityUnderTheBar) {
    EXPECT_TRUE(browse("Down\nDown\nEnter\n"));
    EXPECT_EQ(field_text(ActiveRecord.City), "Lisbon");
    EXPECT_EQ(field_text(ActiveRecord.State), "Portugal");
    EXPECT_FLOAT_EQ(ActiveRecord.Latitude, 38.72f);
    EXPECT_FLOAT_EQ(ActiveRecord.Longitude, 9.14f);
    EXPECT_FLOAT_EQ(ActiveRecord.TimeZone, 0);
    EXPECT_EQ(file_contents("World.Fil"), bank_bytes(kCities));
}

struct MoveCase {
    const char* name;
    std::string keys;
    const char* taken;   // "" when nothing is taken
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MoveCase.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class CityBankMoves : public CityBank, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CityBankMoves, BarAndSearchLandOnTheRightCity) {
    const MoveCase& c = GetParam();
    // Enter closes every script, so a case lists only its movement. After Esc it comes too late
    // and must not take a city.
    const bool taken = browse(c.keys + "Enter\n");
    EXPECT_EQ(taken, std::string(c.taken) != "");
    if (taken) {
        EXPECT_EQ(field_text(ActiveRecord.City), c.taken);
    }
}

// A prefix lands on the first name not less than it, whatever its case: C gives Lisbon, and Z,
// past Rome, goes back to Amsterdam. After R and Up, B has to search afresh; a kept prefix RB
// would land on Rome. Down and End can leave the last city for a place where Enter takes nothing:
// five Downs from record 1 pass record 5. PgDn stops on Rome instead.
INSTANTIATE_TEST_SUITE_P(
    Keys, CityBankMoves,
    ::testing::Values(MoveCase{"Letters", "text \"p\"\ntext \"A\"\ntext \"r\"\n", "Paris"},
                      MoveCase{"PrefixBetweenCities", "text \"C\"\n", "Lisbon"},
                      MoveCase{"PrefixAfterEveryCity", "text \"Z\"\n", "Amsterdam"},
                      MoveCase{"OtherKeyEmptiesThePrefix", "text \"R\"\nUp\ntext \"B\"\n", "Berlin"},
                      MoveCase{"UpAtTheTop", "Up\n", "Amsterdam"},
                      MoveCase{"DownPastTheLast", "Down\nDown\nDown\nDown\nDown\n", ""},
                      MoveCase{"EndOnAShortBank", "End\n", ""},
                      MoveCase{"EndThenHome", "End\nHome\n", "Amsterdam"},
                      MoveCase{"PgDnStopsAtTheLast", "PgDn\n", "Rome"},
                      MoveCase{"PgUpBack", "PgDn\nPgUp\n", "Amsterdam"},
                      MoveCase{"Esc", "Down\nEsc\n", ""}),
    CaseName{});

TEST_F(CityBank, AddedCitiesGoToTheirSortedPlace) {
    // Madrid in the middle, then a second Paris, which goes before the first.
    browse("F7\n" + typed("Madrid") + "Tab\n" + typed("Spain") + "Tab\n" + typed("40.25") +
           "Tab\n" + typed("3.42") + "Tab\n" + typed("-1") + "Enter\nwait\n" + "F7\n" +
           typed("paris") + "Tab\n" + typed("Texas") + "Enter\nwait\nEsc\n");
    // The order ignores case: paris ties with Paris and goes before it. By plain byte values it
    // would come after Rome.
    EXPECT_EQ(cities_in("World.Fil"),
              (std::vector<std::string>{"Amsterdam", "Berlin", "Lisbon", "Madrid", "paris",
                                        "Paris", "Rome"}));
    const std::string bytes = file_contents("World.Fil");
    CityRecord madrid;
    // Madrid is the fourth record, at byte 216. The paris added later goes behind it and does not
    // move it.
    std::memcpy(&madrid, bytes.data() + 3 * 72, 72);
    // The form reads degrees and minutes: 40.25 is 40 + 25/60 = 40.416667, and 3.42 is 3 + 42/60 =
    // 3.7.
    EXPECT_NEAR(madrid.Latitude, 40.416667f, 1e-4);
    EXPECT_NEAR(madrid.Longitude, 3.7f, 1e-4);
    EXPECT_FLOAT_EQ(madrid.TimeZone, -1);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"World.Fil"});
}

TEST_F(CityBank, AModifiedCityKeepsItsPlace) {
    browse(std::string("Down\nF8\n") +
           "Backspace\nBackspace\nBackspace\nBackspace\nBackspace\nBackspace\n" + typed("Zurich") +
           "Tab\nTab\n" + "Backspace\nBackspace\nBackspace\nBackspace\nBackspace\n" + typed("47.22") +
           "Enter\nwait\nEsc\n");
    // Zurich stays second although it sorts after Rome: a modification writes the record back
    // where it was and does not sort again.
    EXPECT_EQ(cities_in("World.Fil"),
              (std::vector<std::string>{"Amsterdam", "Zurich", "Lisbon", "Paris", "Rome"}));
    const std::string bytes = file_contents("World.Fil");
    CityRecord zurich;
    std::memcpy(&zurich, bytes.data() + 72, 72);
    EXPECT_EQ(std::string(zurich.State, 7), "Germany");   // pre-filled and kept
    EXPECT_NEAR(zurich.Latitude, 47.366667f, 1e-4);
    // The longitude was not typed. The wider tolerance leaves room for its way through the form
    // and back.
    EXPECT_NEAR(zurich.Longitude, -13.4f, 1e-3);
}

TEST_F(CityBank, EscInTheFormChangesNothing) {
    browse("F7\n" + typed("Madrid") + "Esc\nwait\nF8\nEsc\nwait\nEsc\n");
    EXPECT_EQ(file_contents("World.Fil"), bank_bytes(kCities));
}

TEST_F(CityBank, DeleteAsksAndDropsTheRecord) {
    // The refusal comes first and has to leave the bar on Berlin. If n deleted as well, the second
    // Del would remove Lisbon too and three names would be left.
    browse("Down\nDel\n" + typed("n") + "Enter\nwait\nDel\n" + typed("y") + "Enter\nwait\nEsc\n");
    EXPECT_EQ(cities_in("World.Fil"),
              (std::vector<std::string>{"Amsterdam", "Lisbon", "Paris", "Rome"}));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"World.Fil"});
}

TEST_F(CityBank, DeletingTheOnlyCityLeavesAnEmptyBankThatTheNextVisitRemoves) {
    put_file("World.Fil", bank_bytes({kCities[0]}));
    browse("Del\n" + typed("Y") + "Enter\nwait\nEsc\n");
    EXPECT_EQ(file_contents("World.Fil"), "");
    // With no record to show, the browser returns false and Enter takes nothing. The zero-length
    // file goes during this visit, so the directory ends up empty.
    EXPECT_FALSE(browse("Enter\n"));
    EXPECT_TRUE(dir.names().empty());
}

// A failure at any step of the deletion leaves the bank whole, leaves no
// temporary file, and the browser goes on: Enter still takes a city.
struct FailureCase {
    FileStep step;
    // Counted from 1 among the steps of that kind: {Write, 3} makes the third write fail.
    long k;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << step_word(c.step) << " " << c.k; }

class CityBankDeleteFailure : public CityBank, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CityBankDeleteFailure, LeavesTheBankAsItWas) {
    // The snapshot is reached only if the browser still reads keys after the failed deletion. The
    // Enter behind it dismisses the message, and the last one takes the city under the bar.
    start_script("Down\nDel\n" + typed("Y") + "Enter\nwait\nsnap reported\nEnter\nwait\nEnter\n");
    file_inject_failure(GetParam().step, GetParam().k, 61);
    bool taken = false;
    ASSERT_TRUE(finishes([&] { taken = browse_city_bank(); }));
    // Cleared before the checks, so that their own file access cannot meet the failure.
    file_clear_injected_failures();
    EXPECT_EQ(file_contents("World.Fil"), bank_bytes(kCities));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"World.Fil"});
    EXPECT_TRUE(has_snapshot("reported"));
    EXPECT_TRUE(taken);
    EXPECT_EQ(field_text(ActiveRecord.City), "Berlin");
}

// Each k has to be reached: with fewer such steps the deletion would succeed and the comparison
// with the old bank would fail. Rename 1 fails when the copy is complete but not yet in the bank's
// place.
INSTANTIATE_TEST_SUITE_P(Steps, CityBankDeleteFailure,
                         ::testing::Values(FailureCase{FileStep::Write, 1},
                                           FailureCase{FileStep::Write, 3},
                                           FailureCase{FileStep::Write, 4},
                                           // Close 1 is the bank's, only read.
                                           FailureCase{FileStep::Close, 2},
                                           FailureCase{FileStep::Rename, 1}),
                         CaseName{});

TEST_F(CityBank, ABankNamedLikeItsTemporaryFileSurvivesADeletion) {
    put_file("CITIES.TMP", bank_bytes(kCities));
    // The bank already holds the .TMP name, and this file holds the ~1 name, so the working copy
    // can use neither without destroying data.
    put_file("CITIES~1.tmp", "someone else's");
    browse("Ctrl+C\n" + typed("cities.tmp") + "Enter\nwait\nDel\n" + typed("Y") +
           "Enter\nwait\nEsc\n");
    EXPECT_EQ(cities_in("CITIES.TMP"),
              (std::vector<std::string>{"Berlin", "Lisbon", "Paris", "Rome"}));
    EXPECT_EQ(file_contents("CITIES~1.tmp"), "someone else's");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"CITIES.TMP", "CITIES~1.tmp", "World.Fil"}));
}

TEST_F(CityBank, AnotherBankByName) {
    // The name is typed as EUROPE.FIL, so case does not matter in finding the file. Its only city
    // is Rome, which tells it from World.Fil, where Enter would take Amsterdam.
    put_file("Europe.fil", bank_bytes({kCities[4]}));
    // Short answers change nothing; a real name opens that bank.
    EXPECT_TRUE(browse("Ctrl+C\nEsc\nCtrl+C\n" + typed("x") + "Enter\nCtrl+C\n" + typed("EUROPE.FIL") +
                       "Enter\nwait\nEnter\n"));
    EXPECT_EQ(field_text(ActiveRecord.City), "Rome");
    // Asking for a missing bank ends with nothing taken, and the search for the name must not
    // create a file.
    EXPECT_FALSE(browse("Ctrl+C\n" + typed("nowhere.fil") + "Enter\nwait\nEnter\nwait\n"));
    EXPECT_FALSE(file_exists("nowhere.fil"));
}

TEST_F(CityBank, MissingOrEmptyBankEndsTheBrowser) {
    std::filesystem::remove("World.Fil");
    EXPECT_FALSE(browse("Enter\n"));
    EXPECT_TRUE(dir.names().empty());
    // A zero-length bank counts as none and is removed. The lower-case name shows that it is found
    // in another case too.
    put_file("world.fil", "");
    EXPECT_FALSE(browse("Enter\n"));
    EXPECT_TRUE(dir.names().empty());
}

// Garbage in a record: shown, searched and browsed without harm, never
// taken; the file is only read.
TEST_F(CityBank, DamagedRecordsAreShownButNeverTaken) {
    std::string bytes = bank_bytes({kCities[0], kCities[1]});
    std::string garbage(72, '\0');
    // A fixed pattern: 200, 237, then 274 - 256 = 18, so the text fields mix control characters
    // with bytes above 127, the same in every run.
    for (std::size_t k = 0; k < garbage.size(); ++k) garbage[k] = static_cast<char>(k * 37 + 200);
    const float nan = std::numeric_limits<float>::quiet_NaN(),
                inf = std::numeric_limits<float>::infinity(), huge = 3e38f;
    // Bytes 60, 64 and 68 hold latitude, longitude and time zone. huge is finite, just below the
    // float maximum of about 3.4e38, unlike the other two.
    std::memcpy(&garbage[60], &nan, 4);
    std::memcpy(&garbage[64], &inf, 4);
    std::memcpy(&garbage[68], &huge, 4);
    CityRecord beyond = city("Zagreb", "Croatia", 99999, -16, -1);  // no place on Earth
    bytes += garbage + bank_bytes({beyond});
    put_file("World.Fil", bytes);
    // The bar on the garbage record, then a search past all of them.
    EXPECT_FALSE(browse("Down\nDown\nEnter\nF8\nEsc\nwait\ntext \"\xC3\xBF\"\nEnd\nEnter\n"));
    // Three Downs reach Zagreb, record 4. Its numbers are all finite, so it takes a range check to
    // refuse it.
    EXPECT_FALSE(browse("Down\nDown\nDown\nEnter\nEsc\n"));
    EXPECT_EQ(file_contents("World.Fil"), bytes);
    // Damage is judged record by record: Berlin, in the same file, can still be taken.
    EXPECT_TRUE(browse("Down\nEnter\n"));
    EXPECT_EQ(field_text(ActiveRecord.City), "Berlin");
}

// What is not a city bank is refused by name and left alone: a partial
// record, text, a settings file, a name that is a path.
TEST_F(CityBank, AFileThatIsNoCityBankIsRefusedAndKept) {
    // 72 + 6 + 34 = 112 bytes: one good record and 40 bytes of a second, so a good start is not
    // enough to be accepted.
    const std::string partial = bank_bytes({kCities[0]}) + "Zagreb" + std::string(34, ' ');
    const std::string notes = "shopping: bread\n";  // under half a record
    std::string text;
    while (text.size() < 72 * 3) text += "a line of notes\r\n";
    // 216 bytes are exactly three records, so the length gives nothing away and the contents have
    // to decide.
    text.resize(72 * 3);
    put_file("partial.fil", partial);
    put_file("notes.txt", notes);
    put_file("text.fil", text);
    put_file("DEFAULT.DTA", "Name = Ann\r\nCity = Rome\r\n" + std::string(72 * 2 - 26, ' '));
    std::filesystem::create_directory("sub");
    // A good bank, so the path in its name is the only ground for refusing it.
    put_file("sub/World.Fil", bank_bytes(kCities));
    struct Case {
        const char* typed;
        const char* shown;  // the message after the name
    };
    const char* const no_bank = " is not a city bank, hit any key ";
    const char* const no_name = " is not a bank name in this directory, hit any key ";
    for (const Case c : {Case{"partial.fil", no_bank}, Case{"notes.txt", no_bank},
                         Case{"text.fil", no_bank}, Case{"DEFAULT.DTA", no_bank},
                         Case{"../notes.txt", no_name}, Case{"sub/World.Fil", no_name}}) {
        // A refused path keeps the browser on World.Fil: Enter takes Amsterdam.
        const bool path = std::string(c.typed).find('/') != std::string::npos;
        start_script("Ctrl+C\n" + typed(c.typed) +
                     "Enter\nwait\nsnap refused\nEnter\nwait\nEnter\n");
        ActiveRecord = BlankRecord;
        bool taken = false;
        ASSERT_TRUE(finishes([&] { taken = browse_city_bank(); })) << c.typed;
        // After a refused file there is no bank to take from, so the same last Enter that takes a
        // city after a refused path must give false.
        EXPECT_EQ(taken, path) << c.typed;
        ASSERT_TRUE(has_snapshot("refused")) << c.typed;
        EXPECT_TRUE(shows_message_box(headless_snapshot_planes().at("refused"),
                                      std::string(c.typed) + c.shown))
            << c.typed;
    }
    EXPECT_EQ(file_contents("partial.fil"), partial);
    EXPECT_EQ(file_contents("notes.txt"), notes);
    EXPECT_EQ(file_contents("text.fil"), text);
    EXPECT_EQ(file_contents("sub/World.Fil"), bank_bytes(kCities));
    EXPECT_EQ(file_contents("World.Fil"), bank_bytes(kCities));
}

// Does without the CityBank fixture, whose SetUp would put a World.Fil into the current directory,
// where this test needs none.
TEST(ShippedCityBank, IsCopiedBeforeTheFirstChangeAndNeverWritten) {
    TempWorkdir dir;
    const std::string shipped = data_directory() + "/World.Fil";
    put_file(shipped, bank_bytes(kCities));
    ActiveRecord = BlankRecord;
    // Browsing alone leaves the current directory as it was.
    start_script("Down\nEnter\n");
    bool taken = false;
    ASSERT_TRUE(finishes([&] { taken = browse_city_bank(); }));
    EXPECT_TRUE(taken);
    EXPECT_EQ(field_text(ActiveRecord.City), "Berlin");
    EXPECT_TRUE(dir.names().empty());
    // Amsterdam goes from the copy alone: the shipped bank keeps five records and the new
    // World.Fil has four.
    start_script("Del\n" + typed("Y") + "Enter\nwait\nEsc\n");
    ASSERT_TRUE(finishes([&] { browse_city_bank(); }));
    EXPECT_EQ(file_contents(shipped), bank_bytes(kCities));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"World.Fil"});
    EXPECT_EQ(cities_in("World.Fil"), (std::vector<std::string>{"Berlin", "Lisbon", "Paris", "Rome"}));
}

}  // namespace
