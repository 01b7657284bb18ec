/*
 * Runs the program inside the test process under a scripted backend and offers checks on the
 * pictures it leaves. run_script swaps process-wide state (current directory, data directory,
 * stderr, font choice), runs the program, collects status, messages and snapshots, then puts the
 * state back; TempDir does a similar swap for tests that need only a directory. Since that state
 * is shared, runs cannot overlap in one process. Output names derive from the running test's
 * label, under output_root().
 */
#include "support/headless.h"

#include <algorithm>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/files.h"
#include "screen/text.h"
#include "shell/program.h"

namespace fs = std::filesystem;

std::string output_root() {
    const char* moved = std::getenv("KELVORAN_TEST_OUTPUT_DIR");
    // A variable that is set but empty counts as unset.
    const std::string root = moved && *moved ? moved : KELVORAN_TEST_OUTPUT_DIR;
    fs::create_directories(root);
    return root;
}

namespace {

// <suite>.<test> of the running test, safe as a file name.
std::string test_label() {
    // Outside a test (a suite's set-up) several test processes may run the
    // same code at once, so the label carries the process id.
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    // GoogleTest gives null here outside a test body, and a null suite as well outside any suite,
    // hence the three forms of label.
    const ::testing::TestInfo* info = unit->current_test_info();
    const ::testing::TestSuite* suite = unit->current_test_suite();
    std::string label =
        info    ? std::string(info->test_suite_name()) + "." + info->name()
        : suite ? std::string(suite->name()) + ".suite-" + std::to_string(::getpid())
                : "no-test-" + std::to_string(::getpid());
    // Parameterised tests have slashes in their names, which would otherwise create
    // subdirectories: "Wide/Chart.Draws/0" becomes "Wide_Chart.Draws_0".
    for (char& c : label) {
        if (c == '/' || c == ' ') c = '_';
    }
    return label;
}

// A fresh, empty working directory for each run of a test.
std::string fresh_workdir() {
    // Counts the runs per label within this process, so a test that runs two scripts gets
    // "Suite.Test" and then "Suite.Test-2", and the first directory stays available for
    // inspection.
    static std::map<std::string, int> runs;
    const std::string label = test_label();
    const int n = ++runs[label];
    const std::string dir = output_root() + "/" + label + (n > 1 ? "-" + std::to_string(n) : "");
    std::error_code ignored;
    // Clears what an earlier process left under the same name, since the counter starts again at 1
    // in each process.
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    return dir;
}

// Sends stderr into a file for the duration, so the run's messages can be checked.
class StderrCapture {
public:
    explicit StderrCapture(const std::string& path) : path_(path) {
        // Text already buffered belongs to the old stderr, so it is flushed before the descriptor
        // is switched.
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // If the file cannot be opened, stderr simply stays where it was.
        if (fd >= 0) {
            ::dup2(fd, 2);
            ::close(fd);
        }
    }
    // Restores stderr even when an exception leaves the block before finish() is called.
    ~StderrCapture() { finish(); }
    // May be called more than once: saved_ becomes -1 after the first restoration, so later calls
    // only read the file again.
    std::string finish() {
        if (saved_ >= 0) {
            // Flushed while descriptor 2 still points at the file, or the last messages would land
            // on the real stderr.
            std::fflush(stderr);
            ::dup2(saved_, 2);
            ::close(saved_);
            saved_ = -1;
        }
        return file_contents(path_);
    }

private:
    std::string path_;
    int saved_ = -1;
};

void save_png(const Plane& picture, const std::string& path) {
    std::string error;
    if (!write_png(path, picture, error))
        std::fprintf(stderr, "could not save %s: %s\n", path.c_str(), error.c_str());
}

}  // namespace

namespace {
const char* const kHiddenDataDir = "no-shipped-data";
}

TempDir::TempDir(ShippedData shipped) {
    std::string pattern = output_root() + "/tmp-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern holds the real directory name
    // afterwards.
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "mkdtemp failed under " << output_root();
        pattern = output_root();
    }
    path_ = pattern;
    // Both old settings are recorded before anything is changed, because the destructor relies on
    // them.
    previous_ = fs::current_path().string();
    previous_data_ = data_directory();
    if (shipped == ShippedData::kHidden) {
        fs::create_directory(path_ + "/" + kHiddenDataDir);
        set_data_directory(path_ + "/" + kHiddenDataDir);
    }
    fs::current_path(path_);
    reset_font_file();  // the font file is looked for again, here
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The directory is left before it is removed. The error_code forms keep a failed clean-up from
    // throwing out of the destructor.
    fs::current_path(previous_, ignored);
    set_data_directory(previous_data_);
    reset_font_file();
    // A test may have taken the write permission away.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(path_)) {
        std::string name = entry.path().filename().string();
        if (name != kHiddenDataDir) found.push_back(name);
    }
    // Directory iteration has no defined order; sorting lets tests compare against a fixed list.
    std::sort(found.begin(), found.end());
    return found;
}

ScriptRun run_script(const std::string& script, const RunOptions& options) {
    ScriptRun run;
    HeadlessOptions headless;
    std::string error;
    // A script that fails to parse returns before any directory or global setting is touched, with
    // status 2 and an empty workdir.
    if (!parse_script(script, headless.script, error)) {
        ADD_FAILURE() << "script does not parse: " << error;
        run.status = 2;
        return run;
    }
    run.workdir = fresh_workdir();
    headless.clock = options.clock;
    headless.mouse = options.mouse;
    headless.write_snapshots = options.write_snapshots;
    headless.snapshot_dir = run.workdir;

    const std::string previous_cwd = fs::current_path().string();
    const std::string previous_data = data_directory();
    // Entered before the files are written, so relative names in options.files land in the working
    // directory. prepare comes after them and can alter or remove them.
    fs::current_path(run.workdir);
    for (const auto& [name, bytes] : options.files) put_file(name, bytes);
    if (options.prepare) options.prepare();
    set_data_directory(options.data_dir);
    reset_font_file();  // the font may come from another data directory this time

    {
        // Kept outside the working directory, so the program never sees it.
        StderrCapture capture(output_root() + "/" + test_label() + ".stderr");
        headless_backend_start(headless);
        try {
            run.status = run_kelvoran();
        } catch (const ProgramEnd& end) {
            run.status = end.status;
        }
        // Shut down before the capture ends, so anything it prints is still part of messages.
        platform_shutdown();
        run.messages = capture.finish();
    }
    run.snaps = headless_snapshot_planes();

    set_data_directory(previous_data);
    reset_font_file();
    fs::current_path(previous_cwd);
    return run;
}

const Plane& snap(const ScriptRun& run, const std::string& name) {
    // Static, so the reference returned for a missing name stays valid. Otherwise the reference
    // points into run.snaps and lasts only as long as the run, so the run should be kept in a
    // variable.
    static const Plane blank{};
    const auto found = run.snaps.find(name);
    if (found != run.snaps.end()) return found->second;
    std::string taken;
    for (const auto& entry : run.snaps) taken += " " + entry.first;
    ADD_FAILURE() << "no snapshot '" << name << "'; taken:" << (taken.empty() ? " none" : taken);
    return blank;
}

int colour_at(const Plane& picture, int x, int y) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return -1;
    return picture.pixels[y][x];
}

std::array<std::uint8_t, 3> rgb_at(const Plane& picture, int x, int y) {
    const int c = colour_at(picture, x, y);
    // Outside the plane the answer is black, which looks the same as a black pixel; colour_at
    // tells the two apart.
    if (c < 0) return {0, 0, 0};
    return {dac_to_8bit(picture.dac[c][0]), dac_to_8bit(picture.dac[c][1]),
            dac_to_8bit(picture.dac[c][2])};
}

::testing::AssertionResult area_is(const Plane& picture, int x1, int y1, int x2, int y2,
                                   int colour) {
    long wrong = 0;
    int fx = 0, fy = 0, found = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            const int c = colour_at(picture, x, y);
            // The counter is reached only on a mismatch, so wrong++ == 0 holds just once, for the
            // first bad pixel in row order. Points outside the plane read as -1 and count as wrong
            // for any real colour.
            if (c != colour && wrong++ == 0) {
                fx = x;
                fy = y;
                found = c;
            }
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") should be colour " << colour
           << ": " << wrong << " pixels are not, the first (" << fx << "," << fy << ") is "
           << found;
}

void save_mismatch(const Plane& expected, const Plane& actual) {
    // The name depends only on the test, so a later mismatch in the same test overwrites the
    // earlier pair.
    const std::string base = output_root() + "/" + test_label();
    save_png(expected, base + "-expected.png");
    save_png(actual, base + "-actual.png");
}

::testing::AssertionResult same_screen(const Plane& expected, const Plane& actual) {
    long wrong = 0;
    int fx = 0, fy = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (expected.pixels[y][x] != actual.pixels[y][x] && wrong++ == 0) {
                fx = x;
                fy = y;
            }
        }
    }
    int first_entry = -1;
    // Counting down leaves the lowest differing entry in first_entry: with 7 and 200 both
    // different, it ends as 7.
    for (int n = 255; n >= 0; --n) {
        for (int c = 0; c < 3; ++c) {
            if (expected.dac[n][c] != actual.dac[n][c]) first_entry = n;
        }
    }
    if (wrong == 0 && first_entry < 0) return ::testing::AssertionSuccess();

    save_mismatch(expected, actual);
    std::ostringstream why;
    if (wrong > 0) {
        why << wrong << " pixels differ, the first at (" << fx << "," << fy << "): expected colour "
            << int{expected.pixels[fy][fx]} << ", got " << int{actual.pixels[fy][fx]} << "; ";
    }
    if (first_entry >= 0) {
        why << "DAC entry " << first_entry << " differs: expected ("
            << int{expected.dac[first_entry][0]} << "," << int{expected.dac[first_entry][1]} << ","
            << int{expected.dac[first_entry][2]} << "), got (" << int{actual.dac[first_entry][0]}
            << "," << int{actual.dac[first_entry][1]} << "," << int{actual.dac[first_entry][2]}
            << "); ";
    }
    why << "pictures saved as " << output_root() << "/" << test_label() << "-expected.png and -actual.png";
    return ::testing::AssertionFailure() << why.str();
}

std::string file_contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields no characters, so a missing file and an empty one give
    // the same result.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void put_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    put_file(path, std::string(bytes.begin(), bytes.end()));
}
