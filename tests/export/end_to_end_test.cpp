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
                            "text \"G\"\n" + answer("left.bmp", "Esc") +  // the form left
                            "snap end\n";

TEST(SaveScreenCommand, GWritesTheScreenThatWasShownAndLeavesItAsItWas) {
    const ScriptRun run = run_script(kScript);
    ASSERT_EQ(run.status, 0) << run.messages;
    const Plane& before = snap(run, "before");
    // The form is on screen while the name is typed, and gone afterwards.
    EXPECT_FALSE(same_screen(before, snap(run, "form")));
    EXPECT_TRUE(area_is(snap(run, "form"), 200, 200, 494, 200, kRed));
    for (const char* after : {"after_bmp", "after_gif", "after_png", "end"})
        EXPECT_TRUE(same_screen(before, snap(run, after))) << after;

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

}  // namespace
