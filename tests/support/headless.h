// End-to-end runs of the whole program in-process: a script drives the
// headless backend, run_kelvoran() runs in a fresh working directory, and the
// snapshots come back as planes with their exact colour numbers.
//
//     ScriptRun run = run_script("snap start\nEsc\ntext \"Y\"\n");
//     EXPECT_EQ(run.status, 0);
//     EXPECT_TRUE(area_is(snap(run, "start"), 0, 470, 639, 479, 1));
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/backends.h"

// Where tests leave their files: $KELVORAN_TEST_OUTPUT_DIR when set (a run as
// another user who may not write in the build), else the build's
// test-output directory; made when missing.
std::string output_root();

// A directory made for the helper's lifetime (under the build's test output
// directory), entered at once; the previous directory is restored and the
// directory removed at the end. With kHidden the shipped-data fallback points
// at an empty directory meanwhile, so a missing file really is missing.
class TempDir {
public:
    enum class ShippedData { kVisible, kHidden };
    explicit TempDir(ShippedData shipped = ShippedData::kVisible);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Names of the files made in it, sorted (the empty data directory left out).
    std::vector<std::string> names() const;

private:
    std::string path_, previous_, previous_data_;
};

struct RunOptions {
    ClockReading clock{2000, 1, 1, 12, 0, 0};
    bool mouse = true;                         // whether a mouse driver is found
    std::map<std::string, std::string> files;  // written into the working directory first
    std::function<void()> prepare;             // runs in the working directory before the program
    std::string data_dir = KELVORAN_SOURCE_DATA_DIR;  // where shipped data is found
    bool write_snapshots = false;  // also write NAME.png into the working directory
};

struct ScriptRun {
    int status = -1;
    std::map<std::string, Plane> snaps;  // colour numbers and DAC at each `snap NAME`
    std::string workdir;                 // kept after the run, for inspection
    std::string messages;                // everything the run wrote on stderr
};

// Runs KELVORAN on the script. The working directory is
// <test output>/<suite>.<test>[-n], emptied first; the current directory is
// restored afterwards. A script that does not parse fails the test.
ScriptRun run_script(const std::string& script, const RunOptions& options = {});

// The snapshot NAME of a run; a missing one fails the test (a black plane is returned).
const Plane& snap(const ScriptRun& run, const std::string& name);

// Colour number at (x, y), -1 outside the plane.
int colour_at(const Plane& picture, int x, int y);
// What the pixel looks like: its DAC entry in 8-bit red, green, blue.
std::array<std::uint8_t, 3> rgb_at(const Plane& picture, int x, int y);

// Every pixel of the rectangle (corners inclusive) has `colour`; otherwise
// names the first that does not and how many do not.
::testing::AssertionResult area_is(const Plane& picture, int x1, int y1, int x2, int y2,
                                   int colour);

// Same colour numbers everywhere and the same DAC. On a mismatch it names
// the first differing pixel, counts them, and saves both pictures as PNG
// files in the test output directory.
::testing::AssertionResult same_screen(const Plane& expected, const Plane& actual);

// Saves both pictures of a failed comparison as <test>-expected.png and
// <test>-actual.png in the test output directory.
void save_mismatch(const Plane& expected, const Plane& actual);

// Whole contents of a file ("" when it cannot be read) and writing one.
std::string file_contents(const std::string& path);
void put_file(const std::string& path, const std::string& bytes);
void put_file(const std::string& path, const std::vector<std::uint8_t>& bytes);
