// G in the running program: the form, the file it writes, and the screen
// left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "screen/screen.h"
#include "support/headless.h"
#include "support/picture_decoder.h"
#include "support/text_check.h"
#include "export/save_screen_dialog.h"
#include "support/session.h"

namespace {

// Types a name into the form and ends it with `key`. Each keyboard poll runs
// one item, so polls with nothing typed let the form take every character
// before the next item.
std::string answer(const std::string& name, const std::string& key = "Enter") {
    std::string items = "text \"" + name + "\"\n" + key + "\n";
    for (std::size_t i = 0; i <= name.size() + 1; ++i) items += "wait\n";
    return items;
}

// After the start the menu is open by itself; Esc leaves it on the wheel.
const std::string kScript = "Esc\nsnap before\ntext \"G\"\nsnap form\n" +
                            answer("mapbmp") +  // no point: .BMP is added
                            "snap after_bmp\ntext \"G\"\n" + answer(" sky.gif") +
                            "snap after_gif\ntext \"G\"\n" + answer("wheel.png") +
                            "snap after_png\ntext \"G\"\n" +
                            answer("notes.txt") +  // neither BMP nor GIF: nothing is written
                            "snap no_picture\nEnter\nsnap after_txt\n"
                            "text \"G\"\n" + answer("left.bmp", "Esc") +  // the form left
                            "snap end\n";

TEST(SaveScreenCommand, GWritesTheScreenThatWasShownAndLeavesItAsItWas) {
    const ScriptRun run = run_script(kScript);
    ASSERT_EQ(run.status, 0) << run.messages;
    const Plane& before = snap(run, "before");
    // The form is on screen while the name is typed, and gone afterwards.
    EXPECT_FALSE(same_screen(before, snap(run, "form")));
    EXPECT_TRUE(area_is(snap(run, "form"), 200, 200, 494, 200, kRed));
    for (const char* after : {"after_bmp", "after_gif", "after_png", "after_txt", "end"})
        EXPECT_TRUE(same_screen(before, snap(run, after))) << after;
    // A name of no format says which names make a picture, in the message box
    // (its text 8 pixels in from a box of the text and 8 more cells, centred).
    const std::string refused = "No picture: name it .BMP, .GIF or .PNG, hit any key";
    const int box_x = 320 - 8 * (static_cast<int>(refused.size()) + 8) / 2;
    EXPECT_TRUE(shows_font_text(snap(run, "no_picture"), box_x + 8, 256, refused, kBlue, kLightGrey));

    const std::vector<std::string> names = {"MAPBMP.BMP", "SKY.GIF", "WHEEL.PNG"};
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(run.workdir + "/" + name);
    std::vector<DecodedPicture> pictures;
    ASSERT_TRUE(decode_pictures(paths, pictures));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_EQ(pictures[i].width * pictures[i].height, 640 * 480);
        int differ = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                differ += pictures[i].indices[static_cast<std::size_t>(y * 640 + x)] != before.pixels[y][x];
        EXPECT_EQ(differ, 0);
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(run.workdir))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"DEFAULT.DTA", "MAPBMP.BMP", "SKY.GIF", "WHEEL.PNG"}));
}

TEST(SaveScreenCommand, AFailedWriteIsReportedAndKeepsTheOlderFile) {
    RunOptions options;
    options.files["CHART.BMP"] = "an older picture";
    options.prepare = [] { file_inject_failure(FileStep::Write, 5, 61); };
    const ScriptRun run = run_script(
        "Esc\nsnap before\ntext \"G\"\n" + answer("chart.bmp") + "snap message\nEnter\nsnap after\n",
        options);
    file_clear_injected_failures();
    ASSERT_EQ(run.status, 0) << run.messages;
    // The message box of the file errors, then the screen as before.
    const Plane& message = snap(run, "message");
    EXPECT_FALSE(same_screen(snap(run, "before"), message));
    EXPECT_EQ(colour_at(message, 320, 250), 7);  // the box's face
    EXPECT_TRUE(same_screen(snap(run, "before"), snap(run, "after")));
    EXPECT_TRUE(file_contents(run.workdir + "/CHART.BMP") == "an older picture");
}

// Every screen the waits of G see, in the backend the session started.
struct WaitWatch {
    static inline std::vector<Plane> seen;
    static inline void (*headless_wait)(int) = nullptr;
    static void wait_ms(int ms) {
        seen.push_back(plane);
        headless_wait(ms);
    }
};

// After a picture is written the status bar names where it went, for a
// moment; then the screen is as it was.
TEST(SaveScreenCommand, TheSavedPathShowsInTheStatusBarForAMoment) {
    struct Case {
        std::string typed, file;
    };
    const Case cases[] = {{"lucia.png", "LUCIA.PNG"}, {"mapbmp", "MAPBMP.BMP"}, {"sky.gif", "SKY.GIF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TempDir dir;
        start_script(answer(c.typed));
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) plane.pixels[y][x] = static_cast<std::uint8_t>((x / 7 + y) % 16);
        const Plane before = plane;
        PlatformBackend watching = *platform;
        WaitWatch::headless_wait = watching.wait_ms;
        WaitWatch::seen.clear();
        watching.wait_ms = WaitWatch::wait_ms;
        const PlatformBackend* headless = platform;
        platform = &watching;
        const bool done = finishes([] { save_screen_dialog(); });
        platform = headless;
        ASSERT_TRUE(done);
        ASSERT_TRUE(std::filesystem::exists(c.file));
        EXPECT_TRUE(same_screen(before, plane));
        const std::string text = "Saved " + dir.path() + "/" + c.file;
        ASSERT_LE(text.size(), 78u) << "the test's directory is too long to show whole";
        bool shown = false;
        for (const Plane& p : WaitWatch::seen) {
            if (colour_at(p, 639, 470) != kBlue || colour_at(p, 639, 479) != kBlue) continue;
            shown = shows_rom_text(p, 5, 472, text, kYellow) &&
                    colour_at(p, 5 + 8 * static_cast<int>(text.size()) + 4, 475) == kBlue;
            if (shown) break;
        }
        EXPECT_TRUE(shown) << WaitWatch::seen.size() << " waits";
    }
}

}  // namespace
