// Hostile files the program meets and must survive: each gives its message
// and its exit status, and nothing crashes or hangs. Here: files far larger
// than their use (caps checked before reading), damaged records in a data
// bank, and read-only banks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/position_set.h"
#include "persons/bank_fixture.h"
#include "persons/record.h"
#include "shell/cli_run.h"
#include "support/case_names.h"
#include "support/headless.h"
#include "support/script_text.h"
#include "support/text_check.h"

namespace fs = std::filesystem;

namespace {

const fs::path program = fs::path(KELVORAN_TEST_OUTPUT_DIR).parent_path() / "kelvoran";

// Three gigabytes that take no room: the length is what the caps look at.
void put_huge_file(const std::string& name) {
    put_file(name, "");
    fs::resize_file(name, 3ull << 30);
}

struct HostileRun {
    const char* what;
    const char* huge;       // the file made 3 GB long ("" for none)
    const char* arguments;  // of kelvoran, run in the directory
    int status;
    const char* message;  // a line stderr holds
};

void PrintTo(const HostileRun& c, std::ostream* os) {
    *os << c.what;
}

class HostileFileRuns : public ::testing::TestWithParam<HostileRun> {
protected:
    TempDir dir;
};

// The real program, so that the exit status is the one a shell sees.
TEST_P(HostileFileRuns, AreRefusedBeforeReadingWithTheirCap) {
    const HostileRun& c = GetParam();
    ASSERT_TRUE(fs::exists(program)) << program << " is not built; build the kelvoran target";
    if (*c.huge) put_huge_file(c.huge);
    put_file("quit.txt", "Enter\nEsc\ntext \"Y\"\n");
    const std::string command = "env -u DISPLAY -u KELVORAN_DATA_DIR timeout 60 '" +
                                program.string() + "' " + c.arguments + " >/dev/null 2>stderr.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << c.what;
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.what;
    const std::string err = file_contents("stderr.txt");
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(err.find("bad_alloc"), std::string::npos) << err;
}

const HostileRun hostile_runs[] = {
    {"a script of endless zeros", "", "--headless --script /dev/zero", 2,
     "kelvoran: cannot read script /dev/zero: larger than 64 MB\n"},
    {"a script of 3 GB", "huge.txt", "--headless --script huge.txt", 2,
     "kelvoran: cannot read script huge.txt: larger than 64 MB\n"},
    {"a settings file of 3 GB", "DEFAULT.DTA", "--headless --script quit.txt", 0,
     "kelvoran: DEFAULT.DTA is larger than 64 KB; not read\n"},
    {"a zone list of 3 GB", "World.tz", "chart --city Rome --date 1990-07-14 --time 12.00", 0,
     "kelvoran: World.tz is larger than 8 MB; not read\n"},
};
INSTANTIATE_TEST_SUITE_P(HostileFiles, HostileFileRuns, ::testing::ValuesIn(hostile_runs),
                         CaseName{});

// The settings file's cap in the window: a box names it, the built-in
// place stands, and the file is left as it was.
TEST(HostileFiles, ASettingsFilePastItsCapIsSaidInABox) {
    RunOptions options;
    options.prepare = [] { put_huge_file("DEFAULT.DTA"); };
    const ScriptRun run = run_script("snap box\nEnter\nEsc\ntext \"Y\"\n", options);
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_TRUE(
        shows_message_box(snap(run, "box"), "DEFAULT.DTA is larger than 64 KB, hit any key"));
    EXPECT_EQ(field_text(ActiveRecord.City), "Greenwich");
    EXPECT_EQ(fs::file_size(run.workdir + "/DEFAULT.DTA"), 3ull << 30);
}

// Damaged records in a bank: loading walks past them to a sound one, and
// none of their values reaches a chart or DEFAULT.DTA.
TEST(HostileFiles, DamagedRecordsInABankAreNeverCharted) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PersonRecord a = bank_test::person("Aaa nan"), b = bank_test::person("Bbb month 13");
    a.Latitude = nan;
    b.Month = 13;
    RunOptions options;
    options.files["x.dat"] = bank_test::bank_bytes({a, b, bank_test::person("Ccc sound")});
    // N, N, the bank; Enter on each damaged record does nothing, the third loads.
    const ScriptRun run = run_script(
        "Esc\ntext \"N\"\ntext \"N\"\nEnter\nEnter\nDown\nEnter\nDown\nEnter\ntext \"1\"\n"
        "Ctrl+S\nEnter\nEsc\ntext \"Y\"\n",
        options);
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_EQ(field_text(ActiveRecord.Name), "Ccc sound");
    const std::string settings = file_contents(run.workdir + "/DEFAULT.DTA");
    EXPECT_NE(settings.find("Name = Ccc sound\r\nCity = Town\r\n"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("nan"), std::string::npos) << settings;
    EXPECT_EQ(settings.find('%'), std::string::npos) << settings;
}

// Files that are no city bank, named at Ctrl+C in the city browser: each is
// refused by name and left as it was, and the browser goes on.
TEST(HostileFiles, AFileThatIsNoCityBankAtCtrlCIsRefused) {
    const std::string settings = "Name = Ann\r\nCity = Rome\r\nLatitude = 41.54\r\n";
    const std::string notes = "a short note\n";
    struct Case {
        const char *typed, *message;
    };
    for (const Case c : {Case{"DEFAULT.DTA", "DEFAULT.DTA is not a city bank, hit any key "},
                         Case{"notes.txt", "notes.txt is not a city bank, hit any key "},
                         Case{"../notes.txt",
                              "../notes.txt is not a bank name in this directory, hit any key "}}) {
        RunOptions options;
        options.files["DEFAULT.DTA"] = settings;
        options.files["notes.txt"] = notes;
        const ScriptRun run = run_script("Esc\ntext \"N\"\ntext \"Y\"\n" + typed("Eve") +
                                             "Enter\nEnter\ntext \"2\"\nCtrl+C\n" + typed(c.typed) +
                                             "Enter\nwait\nsnap refused\nEnter\nEsc\nEsc\n",
                                         options);
        EXPECT_EQ(run.status, 0) << c.typed << ": " << run.messages;
        EXPECT_TRUE(shows_message_box(snap(run, "refused"), c.message)) << c.typed;
        EXPECT_EQ(file_contents(run.workdir + "/DEFAULT.DTA"), settings) << c.typed;
        EXPECT_EQ(file_contents(run.workdir + "/notes.txt"), notes) << c.typed;
    }
}

// A bank nobody may write is browsed and loaded as any other; a save into
// it says so and leaves it as it was.
TEST(HostileFiles, AReadOnlyBankIsLoadedAndASaveIntoItRefused) {
    RunOptions options;
    const std::string bank = bank_test::bank_bytes(bank_test::people_named({"Ann", "Bob"}));
    options.files["locked.dat"] = bank;
    options.prepare = [] { ASSERT_EQ(::chmod("locked.dat", 0444), 0); };
    const ScriptRun run = run_script(
        "Esc\ntext \"N\"\ntext \"N\"\nEnter\nDown\nEnter\ntext \"1\"\ntext \"S\"\nEnter\n"
        "snap refused\nEnter\nEsc\ntext \"Y\"\n",
        options);
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_EQ(field_text(ActiveRecord.Name), "Bob");
    EXPECT_TRUE(shows_message_box(snap(run, "refused"), "permission denied, hit any key", 4));
    EXPECT_EQ(file_contents(run.workdir + "/locked.dat"), bank);
}

// The same bank owned by another user and not writable for this one: the
// program opens it for reading only, so the record list shows and a person
// loads (Ctrl+S then writes that person's place); a save into it is refused.
// As root the run drops to nobody, for whom the file's mode holds.
TEST(HostileFiles, ABankOfAnotherUserIsLoadedForReadingOnly) {
    ASSERT_TRUE(fs::exists(program)) << program << " is not built; build the kelvoran target";
    TempDir dir;
    const bool root = ::geteuid() == 0;
    if (root && std::system("command -v setpriv >/dev/null") != 0)
        GTEST_SKIP() << "running as root without setpriv to run as another user";
    const std::string bank = bank_test::bank_bytes(bank_test::people_named({"Ann", "Bob"}));
    put_file("locked.dat", bank);
    put_file("DEFAULT.DTA", "Name = Kill\r\nCity = London\r\n");
    ASSERT_EQ(::chmod("locked.dat", 0444), 0);
    ASSERT_EQ(::chmod(".", 0777), 0);                // new files may be made here
    ASSERT_EQ(::chmod("DEFAULT.DTA", 0666), 0);
    put_file("load.txt",
             "Esc\ntext \"N\"\ntext \"N\"\nEnter\nDown\nEnter\ntext \"1\"\nCtrl+S\nEnter\n"
             "text \"S\"\nEnter\nEnter\nEsc\ntext \"Y\"\n");
    const std::string as_other = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string command = "env -u DISPLAY -u KELVORAN_DATA_DIR " + as_other + "timeout 60 '" +
                                program.string() + "' --headless --script load.txt >/dev/null 2>stderr.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << file_contents("stderr.txt");
    const std::string settings = file_contents("DEFAULT.DTA");
    EXPECT_NE(settings.find("Name = Bob\r\nCity = Town\r\n"), std::string::npos) << settings;
    EXPECT_EQ(file_contents("locked.dat"), bank);
    ::chmod(".", 0755);
}

}  // namespace
