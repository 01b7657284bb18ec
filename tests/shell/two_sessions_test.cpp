// Real kelvoran processes sharing one working directory: two sessions saving
// persons or adding cities at once keep every record, and sessions killed
// with SIGKILL in the middle of their saves leave every file whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "persons/bank_fixture.h"
#include "persons/city_bank.h"
#include "persons/city_fixture.h"
#include "platform/files.h"
#include "support/headless.h"
#include "support/script_text.h"

namespace fs = std::filesystem;

namespace {

// Drives the built program as child processes fed with key scripts, then reads the files they
// leave behind. Each test writes a starting bank and the scripts, starts sessions with
// start_session, and reaps them with finish before it looks at the bank, since a live session
// could still be writing. Test and sessions meet only through files named by relative paths. Two
// tests race a pair of sessions through run_together, which restores the bank for each trial; the
// third kills one session after another over the same growing bank.
const fs::path program = fs::path(KELVORAN_TEST_OUTPUT_DIR).parent_path() / "kelvoran";

// A session that types in no person saves this one, so the kill test counts the records named Kill
// to tell how many saves went through.
const char* const kSettings =
    "Name = Kill\r\nCity = London\r\nState = England\r\nLatitude = 51.30\r\n"
    "Longitude = 0.07\r\nTime Zone = 0\r\n";

// Starts `kelvoran --headless --script SCRIPT` in the current directory,
// its output thrown away.
pid_t start_session(const std::string& script) {
    std::vector<std::string> args = {program.string(), "--headless", "--script", script};
    // argv points into the strings of args, so args must stay alive and unchanged until
    // posix_spawn returns. The list has to end in a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Only stdout goes to /dev/null. Stderr is kept in SCRIPT.err, emptied at each start, so that
    // run_together can quote it when a session fails.
    posix_spawn_file_actions_addopen(&actions, 2, (script + ".err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno, and takes argv[0] as a path
    // without searching PATH.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// The exit status, or -signal.
int finish(pid_t pid) {
    int raw = 0;
    // -1000 cannot be mistaken for an exit status (0 to 255) or a negated signal (SIGKILL gives
    // -9).
    if (::waitpid(pid, &raw, 0) != pid) return -1000;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
}

// The directory is read in no fixed order, so callers should rely on how many names come back, not
// on their sequence.
std::vector<std::string> temporaries_here() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.path().extension() == ".tmp") names.push_back(entry.path().filename().string());
    return names;
}

// Changes a to z alone, whatever the locale.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Sorted as the banks keep them: by the upper-cased 30-character field.
bool in_bank_order(const std::vector<std::string>& names) {
    std::vector<std::string> keys;
    // Taken by copy because resize changes it: a shorter name is padded with spaces, a longer one
    // cut to 30.
    for (std::string n : names) {
        n.resize(30, ' ');
        keys.push_back(upper(n));
    }
    // Equal neighbours count as sorted, which the kill test needs for its repeated Kill records.
    return std::is_sorted(keys.begin(), keys.end());
}

// A session that types in each person by N and saves it into the one bank
// of the directory with S.
std::string saving_script(const std::vector<std::string>& names) {
    std::string s = "Esc\n";
    for (const std::string& name : names)
        s += "text \"N\"\ntext \"Y\"\n" + typed(name) + "Enter\nEnter\ntext \"1\"\nEnter\n" +
             "text \"1\"\ntext \"S\"\nEnter\n";  // the chart, then the save
    return s;
}

// A session that opens the city bank (N, a name, the date, "2") and adds
// each city with F7.
std::string adding_script(const std::vector<std::string>& cities) {
    std::string s =
        "Esc\ntext \"N\"\ntext \"Y\"\n" + typed("Someone") + "Enter\nEnter\ntext \"2\"\n";
    // The bank is opened once for all the adds, so a session keeps adding while the other one
    // changes the same file.
    for (const std::string& c : cities)
        s += "F7\n" + typed(c) + "Tab\n" + typed("Land") + "Enter\nwait\n";
    return s + "Esc\n";
}

std::vector<std::string> numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    // One zero pads 1 to 9, so First09 sorts before First10; text order follows number order up to
    // 99.
    for (int k = 1; k <= count; ++k)
        names.push_back(stem + (k < 10 ? "0" : "") + std::to_string(k));
    return names;
}

std::vector<std::string> city_names(const std::string& path) {
    const std::string bytes = file_contents(path);
    std::vector<std::string> names;
    // A partial record at the end is passed over here, so the caller checks the file size
    // separately.
    for (std::size_t at = 0; at + kCityRecordBytes <= bytes.size(); at += kCityRecordBytes) {
        CityRecord c;
        std::memcpy(&c, bytes.data() + at, sizeof c);
        std::string name(c.City, 30);
        // For an all-blank name find_last_not_of gives npos, and npos + 1 wraps to 0, which yields
        // an empty string.
        names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    return names;
}

class TwoSessions : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without the
        // program.
        ASSERT_TRUE(fs::exists(program)) << program << " is not built; build the kelvoran target";
        put_file("DEFAULT.DTA", kSettings);
    }
    TempDir dir;
};

// Runs both scripts at once `trials` times, `check` after each.
template <class Prepare, class Check>
void run_together(const std::string& first, const std::string& second, int trials, Prepare prepare,
                  Check check) {
    put_file("first.txt", first);
    put_file("second.txt", second);
    for (int trial = 1; trial <= trials; ++trial) {
        prepare();
        // Both are started before either is waited for; waiting for the first here would run them
        // one after the other and test nothing.
        const pid_t a = start_session("first.txt"), b = start_session("second.txt");
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        EXPECT_EQ(finish(a), 0) << "trial " << trial << ": " << file_contents("first.txt.err");
        EXPECT_EQ(finish(b), 0) << "trial " << trial << ": " << file_contents("second.txt.err");
        check(trial);
        EXPECT_EQ(temporaries_here(), std::vector<std::string>{}) << "trial " << trial;
        // Stops at the first failing trial, leaving its files as they were for the message and not
        // repeating the same failure.
        if (::testing::Test::HasFailure()) return;
    }
}

TEST_F(TwoSessions, SavingPersonsIntoOneBankKeepsEveryOne) {
    const std::vector<std::string> first = numbered("First", 20), second = numbered("Second", 20);
    // 3 names already there and 20 from each session make 43. Comparing the whole list shows a
    // lost, doubled or misplaced name alike.
    std::vector<std::string> expected = {"AARON", "BOB", "ZED"};
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(), second.begin(), second.end());
    std::sort(expected.begin(), expected.end(),
              [](const std::string& x, const std::string& y) { return upper(x) < upper(y); });
    run_together(
        saving_script(first), saving_script(second), 20,
        [] {
            // Put back for each trial, or the second one would start with the 40 names of the
            // first.
            put_file("PEOPLE.dat",
                     bank_test::bank_bytes(bank_test::people_named({"AARON", "BOB", "ZED"})));
        },
        [&](int trial) {
            const std::string bytes = file_contents("PEOPLE.dat");
            EXPECT_EQ(bytes.size() % kBankRecordLength, 0u) << "trial " << trial;
            const std::vector<std::string> names =
                bank_test::names_in(bank_test::read_bank("PEOPLE.dat"));
            EXPECT_TRUE(in_bank_order(names)) << "trial " << trial;
            EXPECT_EQ(names, expected) << "trial " << trial;
        });
}

TEST_F(TwoSessions, AddingCitiesToOneBankKeepsEveryOne) {
    const std::vector<std::string> first = numbered("Firstcity", 20),
                                   second = numbered("Secondcity", 20);
    // East is negative: Aachen, 6.08 degrees East, has longitude -6.08 and zone -1.
    const std::vector<CityRecord> start = {city("Aachen", "Germany", 50.77f, -6.08f, -1),
                                           city("Bern", "Switzerland", 46.95f, -7.45f, -1),
                                           city("Zurich", "Switzerland", 47.37f, -8.54f, -1)};
    std::vector<std::string> expected = {"Aachen", "Bern", "Zurich"};
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(), second.begin(), second.end());
    std::sort(expected.begin(), expected.end(),
              [](const std::string& x, const std::string& y) { return upper(x) < upper(y); });
    run_together(
        adding_script(first), adding_script(second), 20,
        [&] { put_file("World.Fil", bank_bytes(start)); },
        [&](int trial) {
            EXPECT_EQ(file_contents("World.Fil").size() % kCityRecordBytes, 0u)
                << "trial " << trial;
            const std::vector<std::string> names = city_names("World.Fil");
            EXPECT_TRUE(in_bank_order(names)) << "trial " << trial;
            EXPECT_EQ(names, expected) << "trial " << trial;
        });
}

// Sessions saving into a bank of 5,000 persons, killed at a random moment
// in turn: the bank is always whole, sorted and holds at least what it held;
// a killed save leaves at most its one temporary, and the next save removes it.
TEST_F(TwoSessions, KilledInTheMiddleOfSavesEveryFileStaysWhole) {
    std::vector<std::string> names;
    // The product is taken modulo 90000 before 100000 is added: k = 12 gives 95028, then 5028,
    // then P105028. 7919 shares no factor with 90000, so all 5000 names differ, and each has six
    // digits.
    for (int k = 0; k < 5000; ++k) names.push_back("P" + std::to_string(100000 + 7919 * k % 90000));
    // The names come out scattered, and the bank must start in order for the checks below to mean
    // anything.
    std::sort(names.begin(), names.end());
    put_file("PEOPLE.dat", bank_test::bank_bytes(bank_test::people_named(names)));
    put_file("saves.txt", "Esc\n" + repeated("text \"S\"\nEnter", 200));
    // The fixed seed repeats the same delays from run to run, though where in a save each kill
    // lands still depends on the machine.
    std::mt19937 random(25);
    std::uniform_int_distribution<int> delay_ms(30, 400);
    std::size_t records = names.size();
    int left_a_temporary = 0;
    // The loop variable hides the function kill, hence ::kill below.
    for (int kill = 1; kill <= 30; ++kill) {
        const pid_t pid = start_session("saves.txt");
        // Must stop the test on failure: start_session then returns -1, and kill with pid -1
        // signals every process the user may signal.
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random)));
        ::kill(pid, SIGKILL);
        // Waits until the process is gone, so the files no longer change. The status is ignored
        // because the session may have ended before the signal.
        finish(pid);
        const std::string bytes = file_contents("PEOPLE.dat");
        ASSERT_EQ(bytes.size() % kBankRecordLength, 0u) << "kill " << kill;
        const std::vector<std::string> now =
            bank_test::names_in(bank_test::read_bank("PEOPLE.dat"));
        ASSERT_GE(now.size(), records) << "kill " << kill << ": records were lost";
        ASSERT_TRUE(in_bank_order(now)) << "kill " << kill;
        // No starting name is Kill, so a bank of 5003 must hold exactly 3 of them. The size check
        // above keeps this unsigned subtraction from wrapping.
        ASSERT_EQ(std::count(now.begin(), now.end(), "Kill"),
                  static_cast<long>(now.size() - names.size()))
            << "kill " << kill << ": a record that was never saved";
        // Raises the floor: records seen after one kill must survive the next.
        records = now.size();
        const std::vector<std::string> temporaries = temporaries_here();
        ASSERT_LE(temporaries.size(), 1u) << "kill " << kill;
        left_a_temporary += temporaries.size() == 1;
    }
    // Printed but not checked, since it depends on timing.
    std::cout << "kills that left a temporary: " << left_a_temporary << " of 30\n";
    put_file("one.txt", "Esc\ntext \"S\"\nEnter\n");
    const pid_t pid = start_session("one.txt");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(finish(pid), 0);
    EXPECT_EQ(temporaries_here(), std::vector<std::string>{});
    // After all the kills the bank still takes a save, and it grows by exactly one.
    EXPECT_EQ(bank_test::read_bank("PEOPLE.dat").size(), records + 1);
}

}  // namespace
