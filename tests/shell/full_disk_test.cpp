// The write paths on a real file system that has no room left: a 1 MB
// tmpfs, filled, in a mount namespace of the test's own. Each path reports
// the full disk, keeps the old file whole and leaves no temporary file.
// Where no such mount may be made the test says so and is skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/session.h"
#include "shell/write_paths.h"

namespace {

using write_paths::attempt;
using write_paths::Outcome;
using write_paths::WritePath;

bool write_proc(const char* name, const std::string& text) {
    std::FILE* fp = std::fopen(name, "w");
    if (!fp) return false;
    const bool written = std::fputs(text.c_str(), fp) >= 0;
    return std::fclose(fp) == 0 && written;
}

// Moves this process into mount namespaces of its own: its mounts are seen
// by nobody else and go with the process however it ends. Root needs only
// the mount namespace; anyone else a user namespace too, where the system
// allows one. "" when done, else why not.
std::string enter_own_mount_namespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const std::string as_is = std::strerror(errno);
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return "no mount namespace (" + as_is + "), no user namespace (" + std::strerror(errno) + ")";
        if (!write_proc("/proc/self/setgroups", "deny") ||
            !write_proc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !write_proc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return std::string("the user namespace's ids cannot be mapped (") + std::strerror(errno) + ")";
    }
    // Shared mounts would carry the new one back to the rest of the system.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts cannot be made private (") + std::strerror(errno) + ")";
    return "";
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = enter_own_mount_namespace();
        if (!why.empty()) GTEST_SKIP() << "cannot mount a file system here: " << why;
        disk_ = dir_.path() + "/disk";
        std::filesystem::create_directory(disk_);
        if (::mount("kelvoran-full-disk", disk_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700") != 0)
            GTEST_SKIP() << "cannot mount a 1 MB tmpfs here: " << std::strerror(errno);
        mounted_ = true;
        std::filesystem::create_directory(disk_ + "/work");
        std::filesystem::current_path(disk_ + "/work");
    }

    void TearDown() override {
        if (!mounted_) return;
        std::filesystem::current_path(dir_.path());
        EXPECT_EQ(::umount2(disk_.c_str(), MNT_DETACH), 0) << std::strerror(errno);
    }

    // One file beside the working directory takes every block left.
    void fill() {
        const std::string filler = disk_ + "/filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        static const char zeros[65536] = {};
        for (std::size_t piece = sizeof zeros; piece >= 1; piece /= 2)
            while (::write(fd, zeros, piece) > 0) {
            }
        ::close(fd);
        struct statvfs room;
        ASSERT_EQ(::statvfs(disk_.c_str(), &room), 0);
        ASSERT_EQ(room.f_bavail, 0u) << "the disk is not full";
    }

    void empty() { std::filesystem::remove(disk_ + "/filler"); }

    TempWorkdir dir_;
    std::string disk_;
    bool mounted_ = false;
};

TEST_F(FullDisk, EveryWritePathReportsItKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const int code = error_code_from_errno(ENOSPC);
    for (const WritePath& path : write_paths::all()) {
        // With room, the path writes: the disk itself is no obstacle.
        const Outcome roomy = attempt(path, 0);
        ASSERT_NE(roomy.contents, path.before) << path.what << ": nothing was written";
        const Outcome full = attempt(path, code, [this] { fill(); });
        empty();
        write_paths::expect_failed_safely(path, full, std::string(path.what) + " on a full disk");
    }
}

}  // namespace
