// The lock a bank is changed under: what it makes, what it removes, how it
// waits for another session, and what a session sees when it waits too long.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "persons/bank_fixture.h"
#include "persons/bank_list.h"
#include "persons/data_bank.h"
#include "platform/files.h"
#include "screen/dialogs.h"
#include "support/session.h"
#include "support/text_check.h"

namespace {

using namespace bank_test;

// Another session: a child process holding flock on `path` for `hold`,
// after first renaming `replacement` over it when one is given. Returns
// once the child holds the lock.
pid_t hold_lock(const std::string& path, std::chrono::milliseconds hold,
                const std::string& replacement = "") {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        ::flock(fd, LOCK_EX);
        if (::write(ready[1], "x", 1) != 1) ::_exit(1);
        std::this_thread::sleep_for(hold / 2);
        if (!replacement.empty()) ::rename(replacement.c_str(), path.c_str());
        std::this_thread::sleep_for(hold / 2);
        ::_exit(0);
    }
    char c;
    if (::read(ready[0], &c, 1) != 1) return -1;
    ::close(ready[0]);
    ::close(ready[1]);
    return pid;
}

void reap(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

class BankLock : public ::testing::Test {
protected:
    TempWorkdir dir;
};

TEST_F(BankLock, AMissingFileIsMadeToBeLockedAndGoesWhenNothingIsWritten) {
    {
        FileLock lock;
        ASSERT_EQ(file_lock(lock, "new.dat"), 0);
        EXPECT_TRUE(lock.created);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"new.dat"});
    }
    EXPECT_TRUE(dir.names().empty());
    // A failed first save leaves no bank either.
    file_inject_failure(FileStep::Rename, 1, 61);
    EXPECT_EQ(insert_into_bank("new.dat", person("Ann")), 61);
    file_clear_injected_failures();
    EXPECT_TRUE(dir.names().empty());
    EXPECT_EQ(insert_into_bank("new.dat", person("Ann")), 0);
    EXPECT_EQ(names_in(read_bank("new.dat")), std::vector<std::string>{"Ann"});
}

TEST_F(BankLock, StaleTemporariesOfTheBankAreRemovedAndNoOtherFile) {
    put_file("x.dat", bank_bytes(people_named({"Bob"})));
    const std::vector<std::string> stale = {"x.dat.Ab3xZ9.tmp", "X.DAT.000000.TMP"};
    const std::vector<std::string> kept = {
        "x.tmp", "x.dat.tmp", "x~1.tmp", "y.dat.Ab3xZ9.tmp", "x.dat.Ab3x.tmp", "x.fil.Ab3xZ9.tmp"};
    for (const std::string& name : stale) put_file(name, "left by a killed session");
    for (const std::string& name : kept) put_file(name, "someone's file");
    ASSERT_EQ(insert_into_bank("x.dat", person("Ann")), 0);
    std::vector<std::string> expected = kept;
    expected.push_back("x.dat");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.names(), expected);
    EXPECT_EQ(names_in(read_bank("x.dat")), (std::vector<std::string>{"Ann", "Bob"}));
}

// A save waits for the other session, then works on the bank it left: here
// one that session renamed over the old one while holding the lock.
TEST_F(BankLock, ASaveWaitsForTheOtherSessionAndKeepsItsChange) {
    put_file("x.dat", bank_bytes(people_named({"Bob"})));
    put_file("theirs.dat", bank_bytes(people_named({"Bob", "Cid"})));
    const pid_t other = hold_lock("x.dat", std::chrono::milliseconds(600), "theirs.dat");
    ASSERT_GT(other, 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(insert_into_bank("x.dat", person("Ann")), 0);
    const auto waited = std::chrono::steady_clock::now() - start;
    reap(other);
    EXPECT_GE(waited, std::chrono::milliseconds(500));
    EXPECT_EQ(names_in(read_bank("x.dat")), (std::vector<std::string>{"Ann", "Bob", "Cid"}));
}

// Past the wait a box says the bank is in use, and nothing changes.
TEST_F(BankLock, ALockHeldTooLongIsSaidAndChangesNothing) {
    const std::string bank = bank_bytes(people_named({"Bob"}));
    put_file("x.dat", bank);
    const pid_t other = hold_lock("x.dat", std::chrono::seconds(3 * kFileLockSeconds));
    ASSERT_GT(other, 0);
    start_script("snap busy\nEnter\n");
    ActiveRecord = person("Ann");
    const auto start = std::chrono::steady_clock::now();
    finishes([] { save_to_data_bank("x.dat"); });
    const auto waited = std::chrono::steady_clock::now() - start;
    reap(other);
    EXPECT_EQ(last_reported_file_error, kFileInUse);
    EXPECT_GE(waited, std::chrono::seconds(kFileLockSeconds));
    EXPECT_LT(waited, std::chrono::seconds(kFileLockSeconds + 3));
    ASSERT_TRUE(has_snapshot("busy"));
    EXPECT_TRUE(shows_message_box(headless_snapshot_planes().at("busy"),
                                  "in use by another session, try again, hit any key", 4));
    EXPECT_EQ(file_contents("x.dat"), bank);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"x.dat"});
}

}  // namespace
