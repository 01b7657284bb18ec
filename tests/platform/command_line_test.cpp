// The kelvoran executable's own options, messages and exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "support/case_names.h"
#include "support/headless.h"

namespace fs = std::filesystem;

namespace {

// Starts the built program as a child process and checks what its caller can see: the exit status,
// the text on stdout and stderr, and the files left behind. The fixture puts two key scripts in
// the current directory, and run_program works in that same directory, so its relative paths reach
// them. One table pairs refused command lines with their exact message, while separate tests cover
// runs that get further. Status 2 is expected for bad options, scripts and snapshot paths, and 1
// when a picture or display is missing.
const fs::path program = fs::path(KELVORAN_TEST_OUTPUT_DIR).parent_path() / "kelvoran";

// The status starts at -1, outside the 0 to 255 an exit status can have, so a run without a normal
// exit cannot pass for any expected value.
struct Outcome {
    int status = -1;
    std::string err;
    std::string out;
};

// Runs the program in the current directory with `environment` prefixed
// (env(1) syntax) and no display.
Outcome run_program(const std::string& arguments, const std::string& environment = "") {
    // env(1) handles its -u options first and the assignments after them, so a KELVORAN_DATA_DIR
    // in `environment` survives while one inherited from the caller is dropped. The program's path
    // is quoted against blanks; the arguments are not, so that the shell splits them into words.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u KELVORAN_DATA_DIR " + environment +
        " '" + program.string() + "' " + arguments + " >stdout.txt 2>stderr.txt";
    // system() gives a wait status, not the exit code itself: on Linux an exit with 2 arrives here
    // as 512, which WEXITSTATUS turns back into 2.
    const int raw = std::system(command.c_str());
    Outcome out;
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // The shell empties both files at the start of each run, so a test that runs the program twice
    // reads only the latest output.
    out.err = file_contents("stderr.txt");
    out.out = file_contents("stdout.txt");
    return out;
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a program that was not
        // built gives this one message and not a wrong status in every test.
        ASSERT_TRUE(fs::exists(program)) << program << " is not built; build the kelvoran target";
        // The "snap start" line is what makes start.png, the file the snapshot tests look for.
        put_file("quit.txt", "snap start\nEsc\nEsc\ntext \"Y\"\n");
        put_file("bad.txt", "Esc\n# fine so far\nBogus item\n");
    }
    TempDir dir_;
};

struct Refusal {
    const char* arguments;
    int status;
    const char* message;  // the whole of stderr
};

// The refusal without the program's name before it and the line end after it.
void PrintTo(const Refusal& c, std::ostream* os) {
    // Both cuts need a message that begins with the program's name and ends in a newline; cutting
    // more than a string_view holds is undefined, so a new row must keep that form.
    std::string_view m = c.message;
    m.remove_prefix(std::string_view("kelvoran: ").size());
    m.remove_suffix(1);
    *os << m;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one CommandLine already has.
class Refused : public CommandLine, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refused, WithOneLineAndItsStatus) {
    const Outcome out = run_program(GetParam().arguments);
    EXPECT_EQ(out.status, GetParam().status);
    // The whole of stderr is compared, so an extra warning or a second line fails as surely as a
    // wrong word.
    EXPECT_EQ(out.err, GetParam().message);
}

// Some rows guard a close miss: "2x" starts with a good number, 2023 has no 29 February, "." can
// be named but not read as a script, and in "--workdir --headless" the next option must not be
// taken as the value.
const Refusal refusals[] = {
    {"--headless --script missing.txt", 2,
     "kelvoran: cannot read script missing.txt: No such file or directory\n"},
    {"--headless --script .", 2, "kelvoran: cannot read script .: Is a directory\n"},
    {"--headless --script bad.txt", 2, "kelvoran: bad.txt line 3: unknown item 'Bogus item'\n"},
    {"--headless", 2, "kelvoran: --headless needs --script FILE\n"},
    {"--headless --script", 2, "kelvoran: --script needs a value\n"},
    {"--script quit.txt", 2, "kelvoran: --script needs --headless\n"},
    {"--no-mouse", 2, "kelvoran: --no-mouse needs --headless\n"},
    {"--frobnicate", 2, "kelvoran: unknown option '--frobnicate' (see kelvoran --help)\n"},
    {"--scale 0", 2, "kelvoran: --scale needs a whole number 1..16, not '0'\n"},
    {"--scale 2x", 2, "kelvoran: --scale needs a whole number 1..16, not '2x'\n"},
    {"--headless --script quit.txt --clock 2023-02-29T00:00:00", 2,
     "kelvoran: --clock needs a valid YYYY-MM-DDTHH:MM:SS, not '2023-02-29T00:00:00'\n"},
    {"--headless --script quit.txt --workdir nowhere", 2,
     "kelvoran: cannot enter --workdir nowhere: No such file or directory\n"},
    // The options are read as every command's are.
    {"--headless --script quit.txt --script bad.txt", 2, "kelvoran: --script is given twice\n"},
    {"--workdir --headless --script quit.txt", 2, "kelvoran: --workdir needs a value\n"},
    {"--headless=yes --script quit.txt", 2, "kelvoran: --headless takes no value\n"},
    {"--headless --script quit.txt stray", 2, "kelvoran: unexpected argument 'stray'\n"},
    {"--headless --script quit.txt --engine exact", 2,
     "kelvoran: --engine: 'exact' is not an engine (classic or precise)\n"},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, Refused, ::testing::ValuesIn(refusals), CaseName{});

TEST_F(CommandLine, ScriptedRunWritesItsSnapshotAndExits0) {
    fs::create_directory("work");
    fs::create_directory("pictures");
    // The script and the snapshot directory are named relative to the starting directory although
    // --workdir moves the program into work; the checks below tell the two places apart.
    const Outcome out = run_program(
        "--headless --script quit.txt --workdir work --snapshot-dir pictures --clock "
        "2024-03-20T12:00:00");
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_TRUE(fs::is_regular_file("pictures/start.png"))
        << "relative to where kelvoran was started";
    EXPECT_FALSE(fs::exists("work/start.png"));
    EXPECT_TRUE(fs::is_regular_file("work/DEFAULT.DTA"))
        << "the program's own files go to the working directory";
}

TEST_F(CommandLine, TakesNameEqualsValueAndHelpAnywhere) {
    fs::create_directory("pictures");
    const Outcome out = run_program("--headless --script=quit.txt --snapshot-dir=pictures");
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_TRUE(fs::is_regular_file("pictures/start.png"));
    // --headless without a script is refused with status 2 in the table above, yet with -h it must
    // exit 0: help comes before the check for missing options.
    for (const char* arguments : {"--headless -h", "--scale 3 --help"}) {
        const Outcome help = run_program(arguments);
        EXPECT_EQ(help.status, 0) << arguments << ": " << help.err;
        EXPECT_EQ(help.err, "") << arguments;
        // rfind with position 0 can match only at the very start, so this asks whether the output
        // begins with "Usage".
        EXPECT_EQ(help.out.rfind("Usage", 0), 0u) << arguments << ": " << help.out;
    }
}

TEST_F(CommandLine, UnwritableSnapshotDirectoryExits2) {
    const Outcome out = run_program("--headless --script quit.txt --snapshot-dir missing");
    EXPECT_EQ(out.status, 2);
    // The option was relative, but the message is expected to name the full path.
    EXPECT_EQ(out.err, "kelvoran: cannot write snapshot " + dir_.path() +
                           "/missing/start.png: No such file or directory\n");
}

TEST_F(CommandLine, MissingTitlePictureExits1) {
    fs::create_directory("empty");
    // The directory exists but holds nothing, so the data setting itself is good and only the
    // picture is missing.
    const Outcome out =
        run_program("--headless --script quit.txt", "KELVORAN_DATA_DIR=" + dir_.path() + "/empty");
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.err.find("Kelvoran.pic :file not found"), std::string::npos) << out.err;
}

// A relative data directory names the one beside where kelvoran started,
// whatever --workdir moves into; the shipped copy is not used.
TEST_F(CommandLine, ARelativeDataDirectoryIsTakenFromTheStart) {
    fs::create_directory("mydata");
    fs::create_directory("work");
    for (const char* name : {"Kelvoran.pic", "Worldmap.raw", "kelvoran.fnt", "Kelvoran.hlp"})
        fs::copy_file(fs::path(KELVORAN_SOURCE_DATA_DIR) / name, fs::path("mydata") / name);
    const Outcome found =
        run_program("--headless --script quit.txt --workdir work", "KELVORAN_DATA_DIR=mydata");
    EXPECT_EQ(found.status, 0) << found.err;
    // With the picture gone, a program that fell back to the shipped copy would still exit 0; the
    // second run shows that it does not.
    fs::remove("mydata/Kelvoran.pic");
    const Outcome missing =
        run_program("--headless --script quit.txt --workdir work", "KELVORAN_DATA_DIR=mydata");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(dir_.path() + "/mydata/Kelvoran.pic"), std::string::npos)
        << missing.err;
}

TEST_F(CommandLine, NoDisplayExits1AndPointsToHeadless) {
    // run_program has already taken the display variables away, so leaving out --headless is
    // enough to bring about this failure.
    const Outcome out = run_program("");
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.err.find("kelvoran: no display:"), std::string::npos) << out.err;
    EXPECT_NE(out.err.find("--headless"), std::string::npos) << out.err;
}

}  // namespace
