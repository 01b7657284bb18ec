// The headless backend: what a script does to the keyboard, the mouse and
// the snapshots, poll by poll.
#include "support/headless.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/backends.h"
#include "platform/platform.h"
#include "support/case_names.h"

namespace {

// A script that does not parse fails here with the parser's own message, before the backend is
// started. ASSERT_TRUE may be used because the function returns void. options is a copy, so
// filling in its script leaves the caller's options as they were.
void start(const std::string& script, HeadlessOptions options = {}) {
    std::string error;
    ASSERT_TRUE(parse_script(script, options.script, error)) << error;
    headless_backend_start(options);
}

// Snapshots are then not written as files but can still be read through
// headless_snapshot_planes(), so these tests need no directory.
HeadlessOptions in_memory() {
    HeadlessOptions options;
    options.write_snapshots = false;
    return options;
}

// The status the program would end with, or -1 if `polls` calls of `poll` never end it.
template <class Poll>
int end_status(Poll poll, int polls) {
    // The backend ends a run by throwing ProgramEnd, so a test can catch the end and look at its
    // status instead of losing the whole test process.
    try {
        for (int i = 0; i < polls; ++i) poll();
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    // -1 lies apart from the statuses expected here, 0 and 2, so a run that goes on past the bound
    // fails its check instead of hanging the test.
    return -1;
}

// The zero byte is added by count, since a string made from a literal that starts with a zero
// would come out empty. extended(59) is the two bytes 0 and 59.
std::string extended(int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}

class Headless : public ::testing::Test {
protected:
    // This runs after a failed assertion too, so one test's backend is shut down before the next
    // test starts its own.
    void TearDown() override { platform_shutdown(); }
};

TEST_F(Headless, KeysArriveInScriptOrderOnePerPoll) {
    start("F1\ntext \"aB\"\nchar 200\nCtrl+Q\nDel\nShift+Tab\n", in_memory());
    // Six script lines give seven keys, because text "aB" is read as two polls. char 200 is the
    // byte C8, and Ctrl+Q is 11 hex, Q being the 17th letter.
    const std::vector<std::string> want = {extended(59), "a",          "B",         "\xC8",
                                           "\x11",       extended(83), extended(15)};
    for (const std::string& key : want) EXPECT_EQ(platform_poll_key(), key);
    EXPECT_EQ(end_status(platform_poll_key, 1), 0)
        << "the used-up script ends the run as a quit does";
}

TEST_F(Headless, WaitGivesOneEmptyPoll) {
    start("wait\nwait\nEsc\n", in_memory());
    EXPECT_EQ(platform_poll_key(), "");
    EXPECT_EQ(platform_poll_key(), "");
    EXPECT_EQ(platform_poll_key(), "\x1B");
}

TEST_F(Headless, TypedAheadKeysOutliveTheScriptUntilRead) {
    // One item gives three keys here. The end may come only after the last of them is read, so it
    // is the fourth poll that ends the run, not the second.
    start("text \"xyz\"\n", in_memory());
    EXPECT_EQ(platform_poll_key(), "x");
    EXPECT_EQ(platform_poll_key(), "y");
    EXPECT_EQ(platform_poll_key(), "z");
    EXPECT_EQ(end_status(platform_poll_key, 1), 0);
}

TEST_F(Headless, FlushDropsTypedAheadKeys) {
    start("text \"abc\"\nEnter\n", in_memory());
    EXPECT_EQ(platform_poll_key(), "a");
    // The flush takes the waiting "b" and "c" but leaves the items not yet run, so Enter is still
    // the next key.
    platform_flush_keys();
    EXPECT_EQ(platform_poll_key(), "\r");
    EXPECT_EQ(end_status(platform_poll_key, 1), 0);
}

TEST_F(Headless, OnlyKeyboardPollsRunTheScript) {
    start("mouse 100 200 left\nF2\nmouse 101 201\n", in_memory());
    // -1 is no expected reading, so the checks below pass only if the call really writes its
    // results.
    int b = -1, x = -1, y = -1;
    platform_mouse_state(b, x, y);
    EXPECT_EQ(b, 0) << "a mouse reading runs no item";
    EXPECT_EQ(x, kScreenWidth / 2);
    EXPECT_EQ(platform_poll_key(), "") << "the poll runs the mouse item";
    platform_mouse_state(b, x, y);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    // A second reading in a row is a loop waiting for the release: it comes.
    platform_mouse_state(b, x, y);
    EXPECT_EQ(b, 0);
    // The mouse readings in between used up no key item, so F2 is still the next one.
    EXPECT_EQ(platform_poll_key(), extended(60));
    EXPECT_EQ(platform_poll_key(), "");
    platform_mouse_state(b, x, y);
    EXPECT_EQ(x, 101);
    EXPECT_EQ(y, 201);
}

TEST_F(Headless, AClickIsSeenEvenWhenTheReleaseRunsFirst) {
    // The usual waiting loop: a key poll, then a mouse reading. The key poll
    // runs the press and the mouse reading the release; the click must show.
    start("click 30 40\n", in_memory());
    int b = 0, x = 0, y = 0;
    EXPECT_EQ(platform_poll_key(), "");
    // No second key poll is made. The press has to show in this reading with its position, and the
    // next reading has to give 0 without help from the keyboard.
    platform_mouse_state(b, x, y);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    platform_mouse_state(b, x, y);
    EXPECT_EQ(b, 0) << "released once reported";
}

TEST_F(Headless, UsedUpScriptReleasesTheButtons) {
    // both is left and right together, 1 + 2 = 3. The script has no release item, so the buttons
    // can only come up by the backend's own rule.
    start("mouse 5 5 both\nwait\n", in_memory());
    int b = 0, x = 0, y = 0;
    EXPECT_EQ(platform_poll_key(), "");
    platform_mouse_state(b, x, y);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(platform_poll_key(), "");  // the last item
    // The key poll just before keeps this from being a second reading in a row, so the 0 is due to
    // the used-up script and not to the waiting-loop release.
    platform_mouse_state(b, x, y);
    EXPECT_EQ(b, 0);
}

TEST_F(Headless, ALoopWatchingOnlyTheMouseStillEnds) {
    start("wait\n", in_memory());
    int b = 0, x = 0, y = 0;
    // No key is polled, so the end has to come from the mouse readings themselves. The 20000 calls
    // are only an upper bound.
    EXPECT_EQ(end_status([&] { platform_mouse_state(b, x, y); }, 20000), 0);
    start("wait\n", in_memory());
    // If each wait really slept, 20000 of them could take over five hours. The test counts on the
    // headless wait returning at once.
    EXPECT_EQ(end_status([] { platform_wait_ms(1000); }, 20000), 0);
}

TEST_F(Headless, RangesAndSetPositionClampThePointer) {
    start("mouse 10 300\nmouse 700 -3\nwait\n", in_memory());
    // The reset comes before the ranges because it puts the full ranges back, as the end of this
    // test shows. In the other order the limits set below would be lost.
    EXPECT_TRUE(platform_mouse_reset());
    platform_mouse_set_x_range(200, 100);  // given either way round
    platform_mouse_set_y_range(0, 250);
    int b = 0, x = 0, y = 0;
    // The item asks for 10, 300. With x held to 100..200 and y to 0..250, the pointer lands on
    // 100, 250. The second item, 700, -3, lands on 200, 0.
    platform_poll_key();
    platform_mouse_state(b, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 250);
    platform_poll_key();
    platform_mouse_state(b, x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 0);
    platform_mouse_set_position(150, 500);
    platform_mouse_state(b, x, y);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 250);
    platform_mouse_reset();  // full ranges again
    // 639, 479 is the last pixel of the 640 by 480 screen. Had the old ranges stayed, the pointer
    // would stop at 200, 250.
    platform_mouse_set_position(639, 479);
    platform_mouse_state(b, x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
}

TEST_F(Headless, MouseDriverPresenceFollowsTheOption) {
    for (bool mouse : {true, false}) {
        HeadlessOptions options = in_memory();
        options.mouse = mouse;
        // The empty script is valid. It would end the run at the first key poll, but this test
        // makes none.
        start("", options);
        EXPECT_EQ(platform_mouse_reset(), mouse);
    }
}

TEST_F(Headless, ClockIsFixedAndDisplayIsColourVga) {
    HeadlessOptions options = in_memory();
    // Six different numbers, so that two fields exchanged by mistake would show.
    options.clock = ClockReading{1987, 6, 5, 4, 3, 2};
    start("wait\nwait\n", options);
    EXPECT_EQ(platform_display_type(), 8);
    for (int i = 0; i < 2; ++i) {
        const ClockReading now = platform_clock();
        EXPECT_EQ(now.year, 1987);
        EXPECT_EQ(now.month, 6);
        EXPECT_EQ(now.day, 5);
        EXPECT_EQ(now.hour, 4);
        EXPECT_EQ(now.minute, 3);
        EXPECT_EQ(now.second, 2);
        // The poll moves the script on between the two readings, and the clock must still give the
        // same moment. There are two waits so that neither poll meets the end of the script.
        platform_poll_key();
    }
    // TearDown shuts down once more after this, so platform_shutdown has to bear being called
    // twice.
    platform_shutdown();
    EXPECT_EQ(platform_display_type(), 0);
}

TEST_F(Headless, SnapTakesThePlaneWithoutTakingAPoll) {
    start("wait\nsnap one\nsnap two\nEsc\n", in_memory());
    // The pixel changes before each poll and once after: 4, 9, 12. The value found in a snapshot
    // therefore tells when it was taken. 9 means during the second poll, and as a copy, since the
    // later 12 does not show.
    plane.pixels[10][20] = 4;
    EXPECT_EQ(platform_poll_key(), "");
    plane.pixels[10][20] = 9;
    EXPECT_EQ(platform_poll_key(), "\x1B") << "both snapshots and the key in one poll";
    plane.pixels[10][20] = 12;
    const auto& planes = headless_snapshot_planes();
    ASSERT_EQ(planes.size(), 2u);
    EXPECT_EQ(planes.at("one").pixels[10][20], 9);
    EXPECT_EQ(planes.at("two").pixels[10][20], 9);
}

// A picture that uses every colour number, with a palette of distinct colours.
void paint_test_card(int colours) {
    // Colours run in strips three pixels wide, moved on by 7 in each row. With 256 colours, row 0
    // gets only as far as 639 / 3 = 213. Row 6 adds 42 and reaches 255, so every number occurs.
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x)
            plane.pixels[y][x] = static_cast<std::uint8_t>((x / 3 + y * 7) % colours);
    }
    for (int n = 0; n < 256; ++n) {
        // DAC components have 6 bits, so each is kept within 0..63. Entry 10 gets 10, 50, 53:
        // three different values, which would show red, green and blue in the wrong order.
        plane.dac[n][0] = static_cast<std::uint8_t>(n % 64);
        plane.dac[n][1] = static_cast<std::uint8_t>((n * 5) % 64);
        plane.dac[n][2] = static_cast<std::uint8_t>(63 - n % 64);
    }
}

// A file that cannot be read is recorded as a failure and gives an empty vector. The caller must
// check the sizes before it indexes the result.
std::vector<unsigned char> decode_png_rgb(const std::string& path, unsigned& width,
                                          unsigned& height) {
    png_image image;
    // libpng's simplified interface wants the structure zeroed and the version set before the
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return {};
    }
    // The format has to be set before PNG_IMAGE_SIZE, which works from it. Asking for RGB makes
    // libpng expand a palette file too, to three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    width = image.width;
    height = image.height;
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
        return {};
    }
    return rgb;
}

// 6-bit DAC components shown as 8-bit: 0 -> 0, 63 -> 255, in between v*255/63.
unsigned char eight_bit(int v) {
    // The division drops the remainder: 32 gives 8160 / 63 = 129. The snapshot writer must round
    // the same way for the comparison to hold.
    return static_cast<unsigned char>(v * 255 / 63);
}

// The parameter is the number of colours painted. Headless adds the shutdown after each case.
class SnapshotFile : public Headless, public ::testing::WithParamInterface<int> {};

TEST_P(SnapshotFile, PngShowsThePlaneThroughTheDac) {
    TempDir dir;
    HeadlessOptions options;
    options.snapshot_dir = dir.path();
    start("snap card\nEsc\n", options);
    // The picture must be ready before the poll, because the snap item reads the plane when it
    // runs and not when the script is parsed.
    paint_test_card(GetParam());
    EXPECT_EQ(platform_poll_key(), "\x1B");

    unsigned width = 0, height = 0;
    const std::vector<unsigned char> rgb = decode_png_rgb(dir.path() + "/card.png", width, height);
    ASSERT_EQ(width, 640u);
    ASSERT_EQ(height, 480u);
    // These are ASSERTs because the loop below indexes rgb by the full screen size. A missing or
    // short picture must stop the test here.
    ASSERT_EQ(rgb.size(), 640u * 480u * 3u);
    const Plane& kept = headless_snapshot_planes().at("card");
    // Wrong components are counted and reported once. A check for each would mean up to 921600
    // messages.
    long wrong = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const int colour = plane.pixels[y][x];
            for (int c = 0; c < 3; ++c) {
                // Rows follow each other without padding, three bytes a pixel. The green of x = 2,
                // y = 1 is at (640 + 2) * 3 + 1 = 1927.
                const std::size_t at = (static_cast<std::size_t>(y) * kScreenWidth + x) * 3 + c;
                const unsigned char want = eight_bit(plane.dac[colour][c]);
                const unsigned char kept_shows = eight_bit(kept.dac[kept.pixels[y][x]][c]);
                if (rgb[at] != want || kept_shows != want) ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "components differing from the DAC colour";
}

// 16: the usual screen (a 4-bit palette file); 256: any colour number.
INSTANTIATE_TEST_SUITE_P(Headless, SnapshotFile, ::testing::Values(16, 256), CaseName{});

TEST_F(Headless, UnwritableSnapshotDirectoryEndsWithStatus2) {
    TempDir dir;
    HeadlessOptions options;
    // The directory is deliberately not created, so opening the file fails and the message ends
    // with the system's text for a missing path.
    options.snapshot_dir = dir.path() + "/missing";
    start("snap start\nEsc\n", options);
    ::testing::internal::CaptureStderr();
    // The first poll runs the snap item and fails there, so the run ends before Esc is delivered.
    // Status 2 tells this from the 0 of a used-up script.
    const int status = end_status(platform_poll_key, 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_EQ(said, "kelvoran: cannot write snapshot " + dir.path() +
                        "/missing/start.png: No such file or directory\n");
}

}  // namespace
