// Every picture the writers make, read back by an independent decoder, is
// the screen it was made from: each pixel's colour number and its colour.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "export/export_fixture.h"
#include "export/save_screen.h"
#include "support/picture_decoder.h"

namespace {

// The screens: a wheel and the aspectarium as the program shows them, the
// world map, a single colour, and random pixels in a palette of random colours.
std::map<std::string, Plane> real_screens() {
    // Each entry is a copy of the whole plane, pixels and palette, so drawing the next screen into
    // the shared plane leaves the stored ones alone.
    std::map<std::string, Plane> screens;
    const ScriptRun run = run_script("Esc\nsnap wheel\ntext \"A\"\nsnap aspectarium\nEnter\n");
    EXPECT_EQ(run.status, 0) << run.messages;
    screens["wheel"] = snap(run, "wheel");
    screens["aspectarium"] = snap(run, "aspectarium");

    set_standard_palette();
    fill_box(0, 0, 639, 479, kBlack);
    EXPECT_TRUE(draw_raw_picture("Worldmap.raw", false));
    screens["worldmap"] = plane;

    fill_box(0, 0, 639, 479, kLightMagenta);
    screens["one_colour"] = plane;

    // random_screen() also sets the standard palette, so the random colours must come after it or
    // they would be overwritten.
    export_test::random_screen(21);
    std::mt19937 random(22);
    for (int n = 0; n < 16; ++n)
        set_palette_entry(n, static_cast<int>(random() % 64), static_cast<int>(random() % 64),
                          static_cast<int>(random() % 64));
    screens["random"] = plane;
    return screens;
}

// Palette components run from 0 to 63. BMP files hold them times 4, so 63 becomes 252 and 42
// becomes 168. The other formats stretch them to the full range with the fraction cut off: 63
// becomes 255, 42 becomes 170, and 32 becomes 129 (8160 / 63 = 129.5).
std::array<std::uint8_t, 3> expected_colour(const std::string& format, const Plane& screen, int n) {
    std::array<std::uint8_t, 3> rgb{};
    for (int c = 0; c < 3; ++c) {
        const int v = screen.dac[n][c];
        rgb[static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(format == "BMP" ? v * 4 : v * 255 / 63);
    }
    return rgb;
}

TEST(IndependentDecoder, EveryPictureIsTheScreenItWasMadeFrom) {
    const std::map<std::string, Plane> screens = real_screens();
    TempDir dir;
    std::vector<std::string> paths;
    // Runs in step with paths: sources[i] is the screen behind paths[i]. The pointers stay good
    // because the map is const and outlives them.
    std::vector<const Plane*> sources;
    for (const auto& [name, screen] : screens) {
        // The writers take their picture from the global plane, so it is loaded once per screen
        // and serves all three formats.
        plane = screen;
        for (const char* extension : {".BMP", ".GIF", ".PNG"}) {
            const std::string path = name + extension;
            const std::string ext = extension;
            const int code = ext == ".BMP"   ? save_screen_bmp(path)
                             : ext == ".GIF" ? save_screen_gif(path, 640, 480, 0, 0, 639, 479, 16, 2)
                                             : save_screen_png(path);
            ASSERT_EQ(code, 0) << path;
            // A writer must put back whatever it drew on the screen; otherwise the next format
            // would also save a changed picture.
            EXPECT_TRUE(same_screen(screen, plane)) << path;
            paths.push_back(dir.path() + "/" + path);
            sources.push_back(&screen);
        }
    }
    std::vector<DecodedPicture> pictures;
    ASSERT_TRUE(decode_pictures(paths, pictures));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        const DecodedPicture& p = pictures[i];
        const Plane& screen = *sources[i];
        EXPECT_EQ(paths[i].substr(paths[i].size() - 3), p.format);
        ASSERT_EQ(p.width, 640);
        ASSERT_EQ(p.height, 480);
        // A longer palette is allowed, but fewer than 16 entries would make the loop below read
        // past its end.
        ASSERT_GE(p.palette.size(), 16u);
        for (int n = 0; n < 16; ++n)
            EXPECT_EQ(p.palette[static_cast<std::size_t>(n)], expected_colour(p.format, screen, n)) << n;
        // Differences are counted and only the first is kept, so a bad picture gives one message,
        // not up to 307200. Position 1290, for example, is reported as (10, 2).
        int differ = 0, first = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (p.indices[static_cast<std::size_t>(y * 640 + x)] != screen.pixels[y][x]) {
                    if (differ++ == 0) first = y * 640 + x;
                }
        EXPECT_EQ(differ, 0) << "first at (" << first % 640 << ", " << first / 640 << ")";
    }
}

}  // namespace
