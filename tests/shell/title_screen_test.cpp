// The title screen and the world map as the program shows them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/backends.h"
#include "platform/files.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "shell/program.h"
#include "support/headless.h"

namespace {

class ShippedScreens : public ::testing::Test {
protected:
    void SetUp() override {
        set_data_directory(KELVORAN_SOURCE_DATA_DIR);
        headless_backend_start(HeadlessOptions{});
        set_graphics_mode();
    }
    // Kept beside the other test output to look at.
    void keep(const std::string& name) {
        std::string error;
        EXPECT_TRUE(write_plane_png(output_root() + "/" + name, error))
            << error;
    }
    TempDir dir_;
};

TEST_F(ShippedScreens, TitleScreenPutsThePictureByExclusiveOrOnColour11) {
    Palette saved;
    title_screen(saved);
    keep("title-screen.png");
    // Faded back in with colour 11 olive and colour 8 black.
    EXPECT_EQ(plane.dac[11][0], 32);
    EXPECT_EQ(plane.dac[11][1], 32);
    EXPECT_EQ(plane.dac[11][2], 0);
    EXPECT_EQ(plane.dac[8][0] + plane.dac[8][1] + plane.dac[8][2], 0);
    // Outside the picture the background; inside it stored ^ 11, as loaded.
    Image picture;
    ASSERT_TRUE(load_image_file(stored_text(15), picture));
    EXPECT_EQ(point(10, 10), 11);
    EXPECT_EQ(point(129, 200), 11);
    int drawn = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int stored = picture.pixels[y * picture.width + x];
            ASSERT_EQ(point(130 + x, 150 + y), stored ^ 11) << x << "," << y;
            drawn += stored != 0;
        }
    }
    EXPECT_GT(drawn, 1000) << "the picture is more than a blank";
    // The footer line in colour 8 inside the cleared box, centred at 328.
    int footer = 0;
    for (int y = 262; y < 270; ++y)
        for (int x = 200; x <= 400; ++x) footer += point(x, y) == 8;
    EXPECT_GT(footer, 50);
}

TEST_F(ShippedScreens, WorldMapFillsTheMapAreaAndLeavesTheStatusLine) {
    fill_box(0, 0, 639, 479, 0);
    ASSERT_TRUE(draw_raw_picture(stored_text(16), false));
    keep("world-map.png");
    int blank = 0;
    for (int y = 0; y <= 450; ++y)
        for (int x = 0; x <= 638; ++x) blank += point(x, y) == 0;
    EXPECT_EQ(blank, 0) << "sea and land cover the whole map area";
    for (int y = 451; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(point(x, y), 0) << x << "," << y;
}

}  // namespace
