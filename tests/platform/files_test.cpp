// File services: names in any case, the shipped-data fallback, byte, record
// and line access, and failures as error codes.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/headless.h"

namespace fs = std::filesystem;

namespace {

// A working directory with its own (empty) shipped-data directory.
class Files : public ::testing::Test {
protected:
    // The data directory is a setting of the whole process, so the old one is kept for TearDown.
    // Pointing it at an empty directory means that a fallback can find only what a test has put
    // there.
    void SetUp() override {
        previous_data_ = data_directory();
        fs::create_directory("shipped");
        set_data_directory(dir_.path() + "/shipped");
    }
    // Injected failures outlast the File they were meant for; one left unused would strike a write
    // in the next test.
    void TearDown() override {
        file_clear_injected_failures();
        set_data_directory(previous_data_);
    }
    // Gives the whole content of the working directory but for "shipped", so that one comparison
    // also catches a stray temporary file or a second file differing in case. It is sorted because
    // directory_iterator promises no order.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(".")) {
            const std::string name = entry.path().filename().string();
            if (name != "shipped") found.push_back(name);
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    TempDir dir_;
    std::string previous_data_;
};

// With no default label the compiler can warn when a mode is added and not named here; the return
// at the end serves values outside the enumeration.
const char* mode_word(FileMode mode) {
    switch (mode) {
        case FileMode::Input: return "Input";
        case FileMode::ReadOnly: return "ReadOnly";
        case FileMode::Output: return "Output";
        case FileMode::Append: return "Append";
        case FileMode::Update: return "Update";
    }
    return "unknown mode";
}

// An open that fails gives a marker text and not an empty string, so a missing file cannot be
// taken for an empty one. The string is cut to the bytes really read.
std::string read_all(const std::string& name) {
    File f;
    if (file_open(f, name, FileMode::ReadOnly) != 0) return "<cannot open>";
    std::string bytes(static_cast<std::size_t>(file_length(f)), '\0');
    bytes.resize(file_read_at(f, 0, bytes.data(), bytes.size()));
    file_close(f);
    return bytes;
}

struct ResolveCase {
    const char* asked;
    const char* found;
};

void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.asked; }

class Resolve : public Files, public ::testing::WithParamInterface<ResolveCase> {};

// The two twins need a file system that tells case apart. "Twin" matches neither exactly, and TWIN
// wins because capitals sort before small letters.
TEST_P(Resolve, FindsTheNameWhateverItsCase) {
    put_file("DEFAULT.DTA", "x");
    put_file("World.Fil", "x");
    put_file("twin", "lower");
    put_file("TWIN", "upper");
    fs::create_directory("Banks");
    put_file("Banks/Family.dat", "x");
    EXPECT_EQ(resolve_file_name(GetParam().asked), GetParam().found);
}

// A name without a match comes back as it was asked, which is what lets a new file be created
// under the caller's spelling. The same holds for "banks/...", whose directory part does not match
// by case.
const ResolveCase resolve_cases[] = {
    {"default.dta", "DEFAULT.DTA"},
    {"Default.dta", "DEFAULT.DTA"},
    {"DEFAULT.DTA", "DEFAULT.DTA"},
    {"WORLD.FIL", "World.Fil"},
    {"missing.txt", "missing.txt"},
    {"twin", "twin"},
    {"Twin", "TWIN"},  // no exact match: the first in sorted order
    {"Banks/FAMILY.DAT", "Banks/Family.dat"},
    {"banks/FAMILY.DAT", "banks/FAMILY.DAT"},  // only the last part
    {"", ""},
};

INSTANTIATE_TEST_SUITE_P(Files, Resolve, ::testing::ValuesIn(resolve_cases), CaseName{});

TEST_F(Files, WritingUnderAnotherCaseReusesTheFile) {
    put_file("DEFAULT.DTA", "old");
    File f;
    // Output empties the file it opens, but the name is looked up first; without that, a second
    // file, default.dta, would appear beside the old one.
    ASSERT_EQ(file_open(f, "default.dta", FileMode::Output), 0);
    EXPECT_EQ(file_write_text(f, "new"), 0);
    EXPECT_EQ(file_close(f), 0);
    EXPECT_EQ(names(), std::vector<std::string>{"DEFAULT.DTA"});
    EXPECT_EQ(file_contents("DEFAULT.DTA"), "new");
    EXPECT_TRUE(file_exists("Default.Dta"));
    EXPECT_FALSE(file_exists("shipped")) << "a directory is not a file";
}

struct FallbackCase {
    FileMode mode;
    bool from_shipped;
};

void PrintTo(const FallbackCase& c, std::ostream* os) { *os << mode_word(c.mode); }

class Fallback : public Files, public ::testing::WithParamInterface<FallbackCase> {};

// The name is asked in capitals, so the path shows where the file came from: a shipped file has
// its spelling on disk, a newly made one the spelling asked for.
TEST_P(Fallback, OnlyReadingFallsBackToTheShippedData) {
    put_file("shipped/Kelvoran.pic", "shipped");
    File f;
    const int code = file_open(f, "KELVORAN.PIC", GetParam().mode);
    ASSERT_EQ(code, 0);
    if (GetParam().from_shipped) {
        EXPECT_EQ(f.path, dir_.path() + "/shipped/Kelvoran.pic");
        std::string line;
        EXPECT_TRUE(file_read_line(f, line));
        EXPECT_EQ(line, "shipped");
    } else {
        EXPECT_EQ(f.path, "KELVORAN.PIC") << "written files stay in the working directory";
    }
    // Closing comes before the last check, so that anything still buffered would have reached the
    // shipped file by then.
    file_close(f);
    EXPECT_EQ(file_contents("shipped/Kelvoran.pic"), "shipped")
        << "the shipped file is never changed";
}

const FallbackCase fallback_cases[] = {
    {FileMode::Input, true},   {FileMode::ReadOnly, true}, {FileMode::Output, false},
    {FileMode::Append, false}, {FileMode::Update, false},
};

INSTANTIATE_TEST_SUITE_P(Files, Fallback, ::testing::ValuesIn(fallback_cases), CaseName{});

// The shipped file matches the asked name exactly and the local one only without regard to case;
// the local one must win all the same.
TEST_F(Files, TheWorkingDirectoryComesBeforeTheShippedData) {
    put_file("shipped/Kelvoran.hlp", "shipped");
    put_file("kelvoran.HLP", "local");
    EXPECT_EQ(read_all("Kelvoran.hlp"), "local");
    File f;
    EXPECT_EQ(file_open(f, "./Kelvoran.pic", FileMode::ReadOnly), 53)
        << "a path is not looked for elsewhere";
}

// The name is a std::string because one row builds 300 characters at run time.
struct OpenFailure {
    const char* what;
    std::string name;
    FileMode mode;
    int code;
};

void PrintTo(const OpenFailure& c, std::ostream* os) { *os << c.what; }

class OpenFails : public Files, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFails, WithTheCodeOfTheTable) {
    put_file("plain", "x");
    fs::create_directory("folder");
    File f;
    EXPECT_EQ(file_open(f, GetParam().name, GetParam().mode), GetParam().code) << GetParam().what;
    // A failed open must leave no stream behind, so the same File can be used for another try.
    EXPECT_EQ(f.fp, nullptr);
}

// A missing file and a missing directory share 53, while a plain file in the place of a directory
// gives 76. The 300 letters go past the 255 bytes usual for a name on Linux, and the empty name
// shares that code, 64, and not the 53 of a missing file.
const OpenFailure open_failures[] = {
    {"missing, read", "nothing.dat", FileMode::ReadOnly, 53},
    {"missing, lines", "nothing.txt", FileMode::Input, 53},
    {"missing directory", "nowhere/x.dat", FileMode::Output, 53},
    {"a directory", "folder", FileMode::ReadOnly, 75},
    {"a directory, written", "folder", FileMode::Output, 75},
    {"a file used as directory", "plain/x", FileMode::Output, 76},
    {"name too long", std::string(300, 'n'), FileMode::Output, 64},
    {"empty name", "", FileMode::ReadOnly, 64},
};

INSTANTIATE_TEST_SUITE_P(Files, OpenFails, ::testing::ValuesIn(open_failures), CaseName{});

TEST_F(Files, OpeningAnOpenFileIsRefused) {
    File f;
    ASSERT_EQ(file_open(f, "a", FileMode::Output), 0);
    // The refusal must not disturb the file already open, as the clean close after it shows.
    EXPECT_EQ(file_open(f, "b", FileMode::Output), 55);
    EXPECT_EQ(file_close(f), 0);
    EXPECT_EQ(file_close(f), 0) << "closing twice is harmless";
}

TEST_F(Files, PermissionDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may open any file";
    put_file("locked", "x");
    ::chmod("locked", 0);
    File f;
    EXPECT_EQ(file_open(f, "locked", FileMode::ReadOnly), 70);
}

struct ErrnoCase {
    int err;
    int code;
};

// strerrorname_np is a GNU extension that gives the symbol, such as ENOENT, and not the message
// text, which keeps the case names short.
void PrintTo(const ErrnoCase& c, std::ostream* os) {
    *os << (c.err == 0 ? "no error" : strerrorname_np(c.err));
}

class ErrnoCodes : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoCodes, MapToTheTable) {
    EXPECT_EQ(error_code_from_errno(GetParam().err), GetParam().code);
}

// Several causes share a code: EACCES, EPERM and EROFS give 70, a full disk and a used-up quota
// both 61. EPIPE stands for the errors without an entry of their own, which end as 75.
const ErrnoCase errno_cases[] = {
    {0, 0},       {ENOENT, 53}, {EACCES, 70},       {EPERM, 70},  {EROFS, 70},
    {ENOSPC, 61}, {EDQUOT, 61}, {EEXIST, 58},       {EISDIR, 75}, {ENOTDIR, 76},
    {EIO, 57},    {EXDEV, 74},  {ENAMETOOLONG, 64}, {EMFILE, 67}, {EBADF, 52},
    {EPIPE, 75},  // anything else is still a failure, never 0
};

INSTANTIATE_TEST_SUITE_P(Files, ErrnoCodes, ::testing::ValuesIn(errno_cases), CaseName{});

TEST_F(Files, DiskFullIsReportedNotSwallowed) {
    // /dev/full accepts the open and fails every write with ENOSPC; the
    // stream's buffer hides that until the close.
    File f;
    ASSERT_EQ(file_open(f, "/dev/full", FileMode::Output), 0);
    const int write_code = file_write_text(f, "data that will not fit\r\n");
    const int close_code = file_close(f);
    // Whether the write itself sees the error depends on buffering, so either call may tell it
    // here; the next check insists that the close does in any case.
    EXPECT_TRUE(write_code == 61 || close_code == 61)
        << "write " << write_code << ", close " << close_code;
    EXPECT_EQ(close_code, 61);
}

TEST_F(Files, InjectedWriteFailureReachesWriteAndClose) {
    put_file("bank.dat", "");
    File f;
    ASSERT_EQ(file_open(f, "bank.dat", FileMode::Update, 4), 0);
    // The arguments are the code to give and the number of writes to fail. Record and text writes
    // draw on the same count, so the two calls below use it up and the third gets through.
    file_inject_write_failure(61, 2);
    EXPECT_EQ(file_write_record(f, 1, "AAAA"), 61);
    EXPECT_EQ(file_write_text(f, "BBBB"), 61);
    EXPECT_EQ(file_write_record(f, 2, "CCCC"), 0) << "only two writes fail";
    // The last write worked, but an earlier loss is remembered until the close; a caller who
    // checks only the close still learns of it.
    EXPECT_EQ(file_close(f), 61) << "the close still tells that data was lost";

    // The same File opens again after a close that reported an error, so that close must have
    // released it.
    ASSERT_EQ(file_open(f, "bank.dat", FileMode::Output), 0);
    file_inject_write_failure(70);
    file_inject_write_failure(0);  // cleared again
    EXPECT_EQ(file_write_text(f, "ok"), 0);
    EXPECT_EQ(file_close(f), 0);
    EXPECT_EQ(file_contents("bank.dat"), "ok");
}

TEST_F(Files, WritingAReadOnlyFileIsABadMode) {
    put_file("r.txt", "keep");
    File f;
    ASSERT_EQ(file_open(f, "r.txt", FileMode::ReadOnly), 0);
    // The mode is refused at the write, with 54, and not left for the close to find; a File that
    // was never opened gives 52 instead.
    EXPECT_EQ(file_write_text(f, "x"), 54);
    EXPECT_EQ(file_write_at(f, 0, "x", 1), 54);
    file_close(f);
    EXPECT_EQ(file_contents("r.txt"), "keep");
    File closed;
    EXPECT_EQ(file_write_text(closed, "x"), 52) << "a file that is not open";
}

TEST_F(Files, RecordsByPosition) {
    File f;
    ASSERT_EQ(file_open(f, "people.dat", FileMode::Update, 8), 0) << "created when missing";
    EXPECT_EQ(file_record_count(f), 0);
    for (long r = 1; r <= 3; ++r) {
        // Each text is exactly the eight bytes of a record, "record1!" for the first. Record r
        // starts at byte (r - 1) x 8, so the three fill bytes 0 to 23.
        const std::string rec = "record" + std::to_string(r) + "!";
        ASSERT_EQ(file_write_record(f, r, rec.data()), 0);
    }
    EXPECT_EQ(file_length(f), 24) << "buffered writes are counted";
    EXPECT_EQ(file_record_count(f), 3);
    ASSERT_EQ(file_write_record(f, 2, "SECOND!!"), 0);
    // The ninth byte stays zero and ends the string for EXPECT_STREQ, since a record carries no
    // terminator.
    char buffer[9] = {};
    ASSERT_TRUE(file_read_record(f, 2, buffer));
    EXPECT_STREQ(buffer, "SECOND!!");
    ASSERT_TRUE(file_read_record(f, 3, buffer));
    EXPECT_STREQ(buffer, "record3!");
    EXPECT_FALSE(file_read_record(f, 4, buffer)) << "past the end";
    EXPECT_FALSE(file_read_record(f, 0, buffer)) << "records count from 1";
    EXPECT_EQ(file_write_record(f, 0, buffer), 5);

    // Record 5 starts at byte 32 while the file ends at 24; the eight bytes skipped are record 4
    // and must read as zeros.
    ASSERT_EQ(file_write_record(f, 5, "fifth..."), 0);  // leaves record 4 as zeros
    EXPECT_EQ(file_record_count(f), 5);
    ASSERT_TRUE(file_read_record(f, 4, buffer));
    EXPECT_EQ(std::string(buffer, 8), std::string(8, '\0'));
    EXPECT_EQ(file_close(f), 0);

    // Opening again shows that the records reached the disk and that Update, unlike Output, does
    // not empty the file.
    ASSERT_EQ(file_open(f, "people.dat", FileMode::Update, 8), 0);
    EXPECT_EQ(file_record_count(f), 5) << "Update keeps what is there";
    file_close(f);
}

struct CountCase {
    long bytes;
    long records;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.bytes << " bytes"; }

class RecordCount : public Files, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RecordCount, RoundsToTheNearestRecord) {
    put_file("bank.dat", std::string(static_cast<std::size_t>(GetParam().bytes), 'x'));
    File f;
    ASSERT_EQ(file_open(f, "bank.dat", FileMode::ReadOnly, 112), 0);
    EXPECT_EQ(file_record_count(f), GetParam().records);
    file_close(f);
}

// With records of 112 bytes the turning point is half a record, 56: 55 bytes count as none and 56
// as one. Likewise 336 + 55 stays at three, and 336 + 56 = 392, or 3.5 records, goes up to four.
const CountCase count_cases[] = {{0, 0},   {55, 0},       {56, 1},      {112, 1},
                                 {336, 3}, {336 + 55, 3}, {336 + 56, 4}};

INSTANTIATE_TEST_SUITE_P(Files, RecordCount, ::testing::ValuesIn(count_cases), CaseName{});

// The file has 11 bytes, so record 2 finds only the three from offset 8. The buffer is left unset
// on purpose of the check: the five zeros after "xyz" can come only from the read.
TEST_F(Files, ARecordCutShortReadsPaddedWithZeros) {
    put_file("short.dat", "ABCDEFGHxyz");
    File f;
    ASSERT_EQ(file_open(f, "short.dat", FileMode::ReadOnly, 8), 0);
    char buffer[8];
    ASSERT_TRUE(file_read_record(f, 2, buffer));
    // The length is given because a string built from the bare literal would stop at the first
    // zero.
    EXPECT_EQ(std::string(buffer, 8), std::string("xyz\0\0\0\0\0", 8));
    file_close(f);
}

TEST_F(Files, BytesAtOffsets) {
    put_file("b.bin", "0123456789");
    File f;
    ASSERT_EQ(file_open(f, "b.bin", FileMode::Update), 0);
    char buffer[16] = {};
    EXPECT_EQ(file_read_at(f, 3, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "3456");
    // Reads and writes alternate on one open file with no call between them; the read from 7 must
    // already see the new bytes, "7" from before and "AB" just written.
    EXPECT_EQ(file_write_at(f, 8, "AB", 2), 0);
    EXPECT_EQ(file_read_at(f, 7, buffer, 16), 3u) << "a read past the end is short";
    EXPECT_EQ(std::string(buffer, 3), "7AB");
    EXPECT_EQ(file_read_at(f, 50, buffer, 4), 0u);
    // An offset past the end or below zero reads nothing and gives 0, so a caller sees a short
    // count and no separate error.
    EXPECT_EQ(file_read_at(f, -1, buffer, 4), 0u);
    file_close(f);

    ASSERT_EQ(file_open(f, "b.bin", FileMode::Append), 0);
    EXPECT_EQ(file_write_text(f, "!"), 0);
    file_close(f);
    EXPECT_EQ(file_contents("b.bin"), "01234567AB!");
}

struct LineCase {
    const char* what;
    std::string content;
    std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

class Lines : public Files, public ::testing::WithParamInterface<LineCase> {};

// The limit of ten lines ends the loop if the reader never reports the end of the file; the
// longest case here has four.
TEST_P(Lines, AnyLineEndAndAnyByte) {
    put_file("t.txt", GetParam().content);
    File f;
    ASSERT_EQ(file_open(f, "t.txt", FileMode::Input), 0);
    std::vector<std::string> got;
    std::string line;
    while (file_read_line(f, line) && got.size() < 10) got.push_back(line);
    file_close(f);
    EXPECT_EQ(got, GetParam().lines) << GetParam().what;
}

// In "a\r\r\nb" the first CR ends a line by itself and CR LF ends an empty one, hence three lines.
// A line end closes a line and does not open another, so "one\ntwo\n" gives two. The NUL case
// passes its length, 6, or it would be cut after "a".
const LineCase line_cases[] = {
    {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
    {"LF", "one\ntwo\n", {"one", "two"}},
    {"CR", "one\rtwo\r", {"one", "two"}},
    {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
    {"no final line end", "last", {"last"}},
    {"empty file", "", {}},
    {"empty lines", "\n\r\n\r", {"", "", ""}},
    {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
    {"NUL bytes", std::string("a\0b\n\0\n", 6), {std::string("a\0b", 3), std::string(1, '\0')}},
    {"high bytes",
     "51\xF8"
     "29'\n\xFF\n",
     {"51\xF8"
      "29'",
      "\xFF"}},
    {"a very long line", std::string(1000000, 'L') + "\nend", {std::string(1000000, 'L'), "end"}},
};

// A buffer at a time, the buffer as small as one byte so that every line
// end falls on its edge somewhere, gives the same lines.
TEST_P(Lines, ABufferAtATimeGivesTheSameLines) {
    put_file("t.txt", GetParam().content);
    // With one byte at a time the CR and LF of a pair arrive in separate fills, and the reader
    // must still count them as one line end. The 65536 bytes are fewer than the million of the
    // long line, so that line needs several fills at every size.
    for (std::size_t size : {1, 2, 3, 7, 65536}) {
        File f;
        ASSERT_EQ(file_open(f, "t.txt", FileMode::Input), 0);
        // File and buffer are both made anew for each size, so no position or bytes carry over
        // from the run before.
        LineBuffer buffer(size);
        std::vector<std::string> got;
        std::string line;
        while (file_read_line(f, buffer, line) && got.size() < 10) got.push_back(line);
        file_close(f);
        EXPECT_EQ(got, GetParam().lines) << GetParam().what << " with " << size << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Lines, ::testing::ValuesIn(line_cases), CaseName{});

TEST_F(Files, RenameReplacesAnExistingFile) {
    put_file("BANK.DAT", "old");
    put_file("bank.tmp", "new");
    // Both names are looked up without regard to case: the source is found as bank.tmp, and the
    // target keeps its spelling on disk, BANK.DAT.
    EXPECT_EQ(file_rename("BANK.TMP", "bank.dat"), 0);
    EXPECT_EQ(names(), std::vector<std::string>{"BANK.DAT"})
        << "no second file differing only in case";
    EXPECT_EQ(file_contents("BANK.DAT"), "new");
    // Nothing matches the new name here, so it is taken as written.
    EXPECT_EQ(file_rename("BANK.DAT", "Fresh.dat"), 0);
    EXPECT_EQ(names(), std::vector<std::string>{"Fresh.dat"});
    EXPECT_EQ(file_rename("gone.dat", "x.dat"), 53);
    EXPECT_EQ(file_rename("Fresh.dat", "nowhere/x.dat"), 53);
}

// The file itself ends in .TMP, so the ending alone cannot mark a temporary; the full name of the
// owner in front of it has to match as well.
TEST_F(Files, TemporaryNamesAreFreshAndBelongToTheirFile) {
    put_file("X.TMP", "bank");
    File a, b;
    ASSERT_EQ(file_replace_open(a, "x.tmp"), 0);
    ASSERT_EQ(file_replace_open(b, "x.tmp"), 0);
    EXPECT_NE(a.path, b.path) << "two writers of one file never share a temporary";
    for (const File* f : {&a, &b}) {
        // The name is the owner's name on disk, a dot, six varying characters and ".tmp"; 123456
        // only holds their place for the length.
        EXPECT_EQ(f->path.size(), std::string("X.TMP.123456.tmp").size()) << f->path;
        EXPECT_EQ(f->path.compare(0, 6, "X.TMP."), 0) << f->path;
        EXPECT_TRUE(is_temporary_of(f->path, "x.tmp")) << f->path;
        EXPECT_FALSE(is_temporary_of(f->path, "x.dat")) << f->path;
    }
    // Abandoning must remove both temporaries and leave the file they were meant to replace.
    file_replace_abandon(a);
    file_replace_abandon(b);
    EXPECT_EQ(names(), std::vector<std::string>{"X.TMP"});
    struct Case {
        const char* entry;
        bool temporary;
    };
    // Exactly six letters or digits are wanted between "Bank.dat." and ".tmp", in any case. Five,
    // seven or a dash among them fail, and "Bankxdat" shows that the dot in the owner's name
    // stands for itself.
    for (const Case c : {Case{"Bank.dat.Ab3xZ9.tmp", true}, Case{"BANK.DAT.ab3xz9.TMP", true},
                         Case{"Bank.dat.tmp", false}, Case{"Bank.tmp", false},
                         Case{"Bank.dat.Ab3xZ.tmp", false}, Case{"Bank.dat.Ab3x-9.tmp", false},
                         Case{"Bank.dat.Ab3xZ99.tmp", false}, Case{"Bankxdat.Ab3xZ9.tmp", false}})
        EXPECT_EQ(is_temporary_of(c.entry, "Bank.dat"), c.temporary) << c.entry;
}

// Each step of a replacement failing in turn leaves the old file whole and no
// temporary file; with nothing failing the new contents are in place.
struct ReplaceFailure {
    FileStep step;
    long k;
};

void PrintTo(const ReplaceFailure& c, std::ostream* os) { *os << step_word(c.step) << " " << c.k; }

class Replace : public Files, public ::testing::WithParamInterface<ReplaceFailure> {};

// A write that fails leaves the caller to abandon the temporary. A failed close or rename happens
// inside file_replace_commit, which must then clean up by itself, since no abandon follows it
// here.
TEST_P(Replace, AFailureAtAnyStepKeepsTheOldFile) {
    put_file("BANK.DAT", "old contents");
    // The failure is set before the open, yet the open must succeed: only the k-th step of the
    // chosen kind fails, with 61.
    file_inject_failure(GetParam().step, GetParam().k, 61);
    File temp;
    ASSERT_EQ(file_replace_open(temp, "bank.dat", 4), 0);
    int code = 0;
    for (const char* record : {"AAAA", "BBBB"})
        if (code == 0) code = file_write_text(temp, record);
    if (code == 0) {
        code = file_replace_commit(temp, "bank.dat");
    } else {
        file_replace_abandon(temp);
    }
    EXPECT_EQ(code, 61);
    EXPECT_EQ(names(), std::vector<std::string>{"BANK.DAT"});
    EXPECT_EQ(file_contents("BANK.DAT"), "old contents");
}

// Write 2 fails once the first record has been accepted, so a half-written temporary must be
// thrown away too.
const ReplaceFailure replace_failures[] = {
    {FileStep::Write, 1}, {FileStep::Write, 2}, {FileStep::Close, 1}, {FileStep::Rename, 1}};
INSTANTIATE_TEST_SUITE_P(Files, Replace, ::testing::ValuesIn(replace_failures), CaseName{});

TEST_F(Files, ReplaceWithoutFailurePutsTheNewFileUnderItsOwnName) {
    put_file("BANK.DAT", "old contents");
    File temp;
    // The replacement is asked for in small letters; the list below shows that the old spelling,
    // BANK.DAT, is kept.
    ASSERT_EQ(file_replace_open(temp, "bank.dat"), 0);
    ASSERT_EQ(file_write_text(temp, "new"), 0);
    ASSERT_EQ(file_replace_commit(temp, "bank.dat"), 0);
    EXPECT_EQ(names(), std::vector<std::string>{"BANK.DAT"});
    EXPECT_EQ(file_contents("BANK.DAT"), "new");
}

TEST_F(Files, DeleteWhateverTheCase) {
    put_file("Old.Tmp", "x");
    EXPECT_EQ(file_delete("OLD.TMP"), 0);
    EXPECT_TRUE(names().empty());
    // The second try finds nothing and says so with 53, so deleting a missing file is not passed
    // over as a success.
    EXPECT_EQ(file_delete("OLD.TMP"), 53);
    EXPECT_EQ(file_delete("shipped"), 75) << "a directory is not deleted as a file";
}

struct SearchCase {
    const char* pattern;
    std::vector<std::string> found;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.pattern << " finds " << c.found.size();
}

class Search : public Files, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(Search, MatchesAnyCaseSorted) {
    for (const char* name : {"c.Dat", "A.DAT", "b.dat", "notes.txt", "README", "ab.dat"})
        put_file(name, "x");
    // This directory fits several of the patterns, so it would show up if the search did not check
    // for plain files.
    fs::create_directory("dir.dat");
    EXPECT_EQ(file_search(GetParam().pattern), GetParam().found);
}

// The order ignores case too: notes.txt comes before README, which plain byte order would turn
// round. As in DOS, "*.*" and "readme.*" also take a name without a dot. "*e*t*" needs an e with a
// t somewhere after it, which only notes.txt has.
const SearchCase search_cases[] = {
    {"*.dat", {"A.DAT", "ab.dat", "b.dat", "c.Dat"}},  // the directory is not listed
    {"*.DAT", {"A.DAT", "ab.dat", "b.dat", "c.Dat"}},
    {"?.dat", {"A.DAT", "b.dat", "c.Dat"}},
    {"a*", {"A.DAT", "ab.dat"}},
    {"*.*", {"A.DAT", "ab.dat", "b.dat", "c.Dat", "notes.txt", "README"}},
    {"readme.*", {"README"}},
    {"*e*t*", {"notes.txt"}},
    {"nothing*", {}},
};

INSTANTIATE_TEST_SUITE_P(Files, Search, ::testing::ValuesIn(search_cases), CaseName{});

TEST(DataDirectory, EnvironmentChoosesIt) {
    // This test does not use the Files fixture, so it has to keep and put back the process-wide
    // data directory itself.
    const std::string previous = data_directory();
    ::setenv("KELVORAN_DATA_DIR", "/some/where", 1);
    choose_data_directory("kelvoran");
    EXPECT_EQ(data_directory(), "/some/where");
    ::unsetenv("KELVORAN_DATA_DIR");
    choose_data_directory("kelvoran");
    // The test program has no ../share/kelvoran beside it: the source tree's data.
    EXPECT_EQ(data_directory(), KELVORAN_SOURCE_DATA_DIR);
    set_data_directory(previous);
}

}  // namespace

namespace {

// It lives outside the test because the listener is a plain function that gets nothing but the
// path.
std::vector<std::string> changes_heard;

void hear_change(const std::string& path) {
    changes_heard.push_back(path);
}

// The listener (the browser's storage) hears every change that lasts, with
// the name as it is on disk, and nothing for reading or for a failure.
TEST_F(Files, EveryLastingChangeIsHeardByTheListener) {
    // Emptied here since the list outlives a test, and a repeated run in the same process would
    // start with old names.
    changes_heard.clear();
    file_set_change_listener(hear_change);
    File f;
    ASSERT_EQ(file_open(f, "Bank.dat", FileMode::Output), 0);
    ASSERT_EQ(file_write_text(f, "one"), 0);
    ASSERT_EQ(file_close(f), 0);
    // Opening and closing for reading must add nothing to the list.
    ASSERT_EQ(file_open(f, "BANK.DAT", FileMode::Input), 0);
    ASSERT_EQ(file_close(f), 0);
    File temp;
    ASSERT_EQ(file_replace_open(temp, "bank.dat"), 0);
    // The varying part of the name cannot be written into the expected list, so it is taken from
    // the open temporary.
    const std::string temp_name = fs::path(temp.path).filename().string();
    ASSERT_EQ(file_write_text(temp, "two"), 0);
    ASSERT_EQ(file_replace_commit(temp, "bank.dat"), 0);
    ASSERT_EQ(file_rename("Bank.dat", "Other.dat"), 0);
    EXPECT_NE(file_rename("Missing.dat", "Other.dat"), 0);
    ASSERT_EQ(file_delete("other.DAT"), 0);
    EXPECT_NE(file_delete("Other.dat"), 0);
    // Removed before the checks, so that file changes in later tests no longer reach hear_change.
    file_set_change_listener(nullptr);

    std::vector<std::string> names;
    for (const std::string& path : changes_heard) names.push_back(fs::path(path).filename().string());
    // In order: the close of Bank.dat, the temporary when it is written out, Bank.dat when the
    // temporary takes its place, Other.dat for the rename and again for the delete. A rename is
    // heard once, under the new name, and the two failed calls are absent.
    EXPECT_EQ(names, (std::vector<std::string>{"Bank.dat", temp_name, "Bank.dat", "Other.dat", "Other.dat"}));
}

}  // namespace
