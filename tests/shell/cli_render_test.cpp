// kelvoran render: the chart screen as the program shows it, in a picture file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"
#include "shell/cli_run.h"
#include "support/headless.h"
#include "support/picture_decoder.h"

namespace {

// Puts the command name in front of the options; run_cli then adds the program's name, so
// `render({"--out", "a.png"})` arrives as `kelvoran render --out a.png`.
CliRun render(std::vector<std::string> args) {
    args.insert(args.begin(), "render");
    return run_cli(std::move(args));
}

// The program's first person, "Now" at Greenwich, at the harness's clock.
const std::vector<std::string> kNow = {"--name", "Now",  "--date", "2000-01-01", "--time", "12.00",
                                       "--zone", "0.00", "--lat",  "51.29",      "--lon",  "0.00"};

// The list is taken by value, so kNow itself stays unchanged and calls can be nested:
// `with(with(kNow, chart), out)` adds the chart's options first and the output's after them.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(RenderCommand, DrawsTheScreenTheProgramShowsForTheSamePerson) {
    // One session takes all five pictures, so each snap depends on the keys before it. Typing "3",
    // "0" and Enter after "P" or "D" enters the 30 that the command line gets as `--progressed 30`
    // and `--directed 30`.
    const ScriptRun program = run_script(
        "Esc\nsnap european\ntext \"2\"\nsnap western\n"
        "text \"P\"\ntext \"3\"\ntext \"0\"\nEnter\nsnap progressed\n"
        "text \"D\"\ntext \"3\"\ntext \"0\"\nEnter\nsnap directed\n"
        // Last: the sky's clear takes the status bar's top row, which the
        // wheels leave as they find it.
        "text \"3\"\nsnap sky\n");
    ASSERT_EQ(program.status, 0) << program.messages;
    // The directory also becomes the working directory, which is why the bare name now.png is
    // enough for --out.
    TempDir dir;
    struct Case {
        const char* snap;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"european", {}},
        {"western", {"--style", "western"}},
        {"sky", {"--style", "sky"}},
        {"progressed", {"--progressed", "30"}},
        {"directed", {"--directed", "30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snap);
        // A copy that can be changed: the rectangle of the place line is overwritten from the
        // rendered screen below, so that the comparison covers the rest. The snap's name must be
        // one that the script above uses.
        Plane shown = snap(program, c.snap);
        const CliRun r = render(with(with(kNow, c.options), {"--out", "now.png"}));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // The place line is the one difference: the program's person comes
        // with a city, the command line's with coordinates only.
        for (int y = 32; y < 40; ++y)
            for (int x = 0; x < 300; ++x) shown.pixels[y][x] = plane.pixels[y][x];
        EXPECT_TRUE(same_screen(shown, plane));
    }
}

TEST(RenderCommand, TheSolarReturnAndTheTransitInEachStyle) {
    TempDir dir;
    // Collects the derived screens across the styles, three styles with two charts each, so that
    // each new one is compared with those before it and not just with its own radix.
    std::vector<Plane> screens;
    for (const char* style : {"european", "western", "sky"}) {
        ASSERT_EQ(render(with(kNow, {"--style", style, "--out", "radix.png"})).status, 0);
        // This has to be a copy, because every render draws into the same global plane and the
        // next call replaces the radix.
        const Plane radix = plane;
        for (const std::vector<std::string>& chart :
             {std::vector<std::string>{"--solar-return", "2001"},
              std::vector<std::string>{"--transit", "2010-06-01", "18.00"}}) {
            SCOPED_TRACE(testing::Message() << style << " " << chart[0]);
            const CliRun r = render(with(with(kNow, chart), {"--style", style, "--out", "d.gif"}));
            ASSERT_EQ(r.status, 0) << r.err;
            // A non-zero memcmp means at least one pixel differs. An option that was accepted but
            // had no effect would leave the radix on the screen and fail here.
            EXPECT_NE(std::memcmp(radix.pixels, plane.pixels, sizeof plane.pixels), 0);
            for (const Plane& other : screens)
                EXPECT_NE(std::memcmp(other.pixels, plane.pixels, sizeof plane.pixels), 0);
            screens.push_back(plane);
        }
    }
}

TEST(RenderCommand, EveryFormatHoldsTheSameScreenAndScaleEnlargesThePng) {
    TempDir dir;
    std::vector<std::string> paths;
    // The capitals in c.BMP check that the format is recognised whatever the case of the file
    // name's ending.
    for (const char* out : {"c.png", "c.BMP", "c.gif"}) {
        const CliRun r = render(with(kNow, {"--out", out}));
        ASSERT_EQ(r.status, 0) << r.err;
        paths.push_back(dir.path() + "/" + out);
    }
    ASSERT_EQ(render(with(kNow, {"--out", "big.png", "--scale", "2"})).status, 0);
    // The enlarged picture must stay last in the list, since the loop below tells it from the
    // others by its position alone.
    paths.push_back(dir.path() + "/big.png");
    // The plane of the enlarged render serves as the reference for the others too: --scale changes
    // the file, while the screen stays 640 by 480.
    const Plane screen = plane;
    std::vector<DecodedPicture> pictures;
    ASSERT_TRUE(decode_pictures(paths, pictures));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const DecodedPicture& p = pictures[i];
        const int scale = i + 1 == pictures.size() ? 2 : 1;
        ASSERT_EQ(p.width, 640 * scale) << paths[i];
        ASSERT_EQ(p.height, 480 * scale) << paths[i];
        // Differences are counted and checked once per picture, since a check per pixel could
        // print over a million messages for the 1280 by 960 one. Dividing by the scale finds the
        // source pixel: (5, 3) in the doubled picture is (2, 1) on the screen.
        int differ = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                differ += p.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                                    static_cast<std::size_t>(x)] != screen.pixels[y / scale][x / scale];
        EXPECT_EQ(differ, 0) << paths[i];
    }
}

TEST(RenderCommand, BadArgumentsExitTwoAndWriteNothing) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each row has one fault. The scales 0 and 17 lie just outside the range, 2x has a valid
    // number with something after it, and .png is an ending with no name before it.
    const Case cases[] = {
        {kNow, "missing --out"},
        {with(kNow, {"--out", "chart.jpg"}), "--out needs a file name ending in .png, .bmp or .gif"},
        {with(kNow, {"--out", ".png"}), "--out needs a file name ending in"},
        {with(kNow, {"--out", "c.png", "--scale", "0"}), "--scale needs a whole number 1..16"},
        {with(kNow, {"--out", "c.png", "--scale", "17"}), "--scale needs a whole number 1..16"},
        {with(kNow, {"--out", "c.png", "--scale", "2x"}), "--scale needs a whole number 1..16"},
        {with(kNow, {"--out", "c.bmp", "--scale", "2"}), "--scale enlarges PNG pictures only"},
        {with(kNow, {"--out", "c.png", "--style", "sky-blue"}), "--style needs"},
        {{"--date", "2000-02-30", "--time", "12.00", "--zone", "0", "--lat", "51.29", "--lon", "0",
          "--out", "c.png"},
         "--date"},
        {with(kNow, {"--out", "c.png", "--colour", "red"}),
         "unknown option '--colour' (see kelvoran render --help)"},
        {with(kNow, {"--out", "c.png", "--progressed", "30", "--style", "sky"}),
         "--progressed has the European wheel only"},
        {with(kNow, {"--out", "c.png", "--directed", "30", "--style", "western"}),
         "--directed has the European wheel only"},
        {with(kNow, {"--out", "c.png", "--transit", "2010-06-01"}), "--transit"},
    };
    for (const Case& c : cases) {
        const CliRun r = render(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.rfind("kelvoran render: ", 0), 0u) << r.err;
    }
    // Checked once after the loop, because the refused runs share the directory and any file left
    // by one of them would still be here.
    EXPECT_TRUE(dir.names().empty());
}

TEST(RenderCommand, AFileThatCannotBeWrittenExitsOneWithItsReason) {
    TempDir dir;
    put_file("old.gif", std::string("older"));
    std::filesystem::create_directory("sub");
    struct Case {
        const char* out;
        FileStep step;
        int code;
        const char* reason;
    };
    // The steps Write, Close and Rename are each made to fail over an existing file. The two rows
    // with code 0 name a directory that is not there, and their reason must name that directory,
    // not the file.
    const Case cases[] = {
        {"old.gif", FileStep::Rename, 70, "permission denied"},
        {"old.gif", FileStep::Write, 61, "disk full"},
        {"missing/dir.png", FileStep::Write, 0, "the directory missing does not exist"},
        {"sub/deeper/x.bmp", FileStep::Write, 0, "the directory sub/deeper does not exist"},
        {"old.gif", FileStep::Close, 999, "error 999"},  // a code without a text
    };
    for (const Case& c : cases) {
        file_inject_failure(c.step, 1, c.code);
        const CliRun r = render(with(kNow, {"--out", c.out}));
        // Cleared in every round, before the checks, so that a failure still armed cannot carry
        // over into the next case.
        file_clear_injected_failures();
        EXPECT_EQ(r.status, 1) << c.out;
        EXPECT_EQ(r.err, std::string("kelvoran render: cannot write ") + c.out + ": " + c.reason + "\n");
    }
    // After three failed attempts to replace it, the old picture still has its first contents. The
    // exact list of names that follows also shows that no partly written file stays behind.
    EXPECT_EQ(file_contents("old.gif"), "older");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"old.gif", "sub"}));
}

}  // namespace
