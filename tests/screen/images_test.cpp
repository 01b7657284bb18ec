// Saving and putting rectangles, the saved-image file and raw pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "support/plane_check.h"
#include "support/headless.h"
#include "screen/screen.h"

namespace {

// The plane is global, so the mode is set again on both sides of each test to keep one test's
// drawing out of the next.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { set_graphics_mode(); }
    void TearDown() override { set_graphics_mode(); }
};

TEST_F(ImageTest, SaveThenPutCopyRestoresExactly) {
    fill_plane_pattern();
    const Canvas before = snapshot();
    // Both corners belong to the rectangle, so the width is 59 - 10 + 1 = 50 and the height 49 -
    // 20 + 1 = 30.
    const Image saved = save_rect(59, 49, 10, 20);      // corners in either order
    EXPECT_EQ(saved.width, 50);
    EXPECT_EQ(saved.height, 30);
    // The third and fourth arguments are distances to the far corner: 10 + 49 = 59 and 20 + 29 =
    // 49, which makes the panel cover exactly the saved rectangle.
    draw_panel(10, 20, 49, 29, 7, 1, 2, true, "");      // a dialog over it
    put_image(10, 20, saved, PutMode::Copy);
    // The outline lies one pixel outside the saved rectangle.
    Canvas expected = before;
    // Columns 9 and 60 and rows 19 and 50 are not in the saved image, so the put can't restore
    // them and they keep the outline's colour 8.
    for (int x = 9; x <= 60; ++x) { expected.at(x, 19) = 8; expected.at(x, 50) = 8; }
    for (int y = 19; y <= 50; ++y) { expected.at(9, y) = 8; expected.at(60, y) = 8; }
    EXPECT_TRUE(plane_matches(expected));
}

TEST_F(ImageTest, XorPutTwiceRestores) {
    fill_plane_pattern();
    const Canvas before = snapshot();
    Image image;
    image.width = 7;
    image.height = 5;
    // 5 and 16 share no factor, so any 16 consecutive k give all 16 colours. The 35 pixels
    // therefore try every value, 0 included.
    for (int k = 0; k < 35; ++k) image.pixels.push_back(static_cast<std::uint8_t>((k * 5 + 1) % 16));
    put_image(100, 200, image, PutMode::Xor);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(plane.pixels[200 + y][100 + x], before.at(100 + x, 200 + y) ^ image.pixels[y * 7 + x]);
    // v ^ p ^ p gives v again, so the second put needs no saved background.
    put_image(100, 200, image, PutMode::Xor);
    EXPECT_TRUE(plane_matches(before));
}

TEST_F(ImageTest, PutClippedAtEveryEdge) {
    Image image;
    image.width = 20;
    image.height = 10;
    // Colours run from 1 to 15 and skip 0, so in Xor mode every visible pixel must differ from the
    // background of 6.
    for (int k = 0; k < 200; ++k) image.pixels.push_back(static_cast<std::uint8_t>(1 + k % 15));
    struct Case { const char* name; int x, y; };
    // "top left" leaves one pixel on the plane, the image's last, at (0, 0); "bottom right" leaves
    // only its first, at (639, 479). "far away" must draw nothing.
    const Case cases[] = {
        {"left", -5, 100}, {"right", 630, 100}, {"top", 300, -7}, {"bottom", 300, 475},
        {"top left", -19, -9}, {"bottom right", 639, 479}, {"far away", -100000, 100000},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (PutMode mode : {PutMode::Copy, PutMode::Xor}) {
            fill_plane_with(6);
            put_image(k.x, k.y, image, mode);
            Canvas expected;
            for (auto& p : expected.pixels) p = 6;
            // The reference offers all 200 pixels one by one and lets Canvas::set drop those off
            // the plane, so it shares no clipping arithmetic with put_image.
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 20; ++x) {
                    const std::uint8_t v = image.pixels[y * 20 + x];
                    expected.set(static_cast<long long>(k.x) + x, static_cast<long long>(k.y) + y,
                                 mode == PutMode::Copy ? v : static_cast<std::uint8_t>(v ^ 6));
                }
            EXPECT_TRUE(plane_matches(expected));
        }
    }
}

TEST_F(ImageTest, SaveOverTheEdgeRoundTrips) {
    fill_plane_pattern();
    const Canvas before = snapshot();
    // The size counts the part off the plane too: 660 - 620 + 1 = 41 by 15 + 10 + 1 = 26. This
    // keeps the image aligned when it is put back at the same corner.
    const Image saved = save_rect(620, -10, 660, 15);
    EXPECT_EQ(saved.width, 41);
    EXPECT_EQ(saved.height, 26);
    EXPECT_EQ(saved.pixels[0], 0);                               // off the plane
    // Row 10 of the image is y = -10 + 10 = 0 and column 5 is x = 620 + 5 = 625.
    EXPECT_EQ(saved.pixels[10 * 41 + 5], before.at(625, 0));
    fill_box(600, 0, 639, 30, 0);
    put_image(620, -10, saved, PutMode::Copy);
    Canvas expected = before;
    // The box blanked x 600..639, y 0..30, but the image brings back only x 620..639, y 0..15.
    // What stays blank is the full width below row 15 and the strip left of x = 620.
    for (int y = 16; y <= 30; ++y)
        for (int x = 600; x < 640; ++x) expected.at(x, y) = 0;
    for (int y = 0; y <= 15; ++y)
        for (int x = 600; x < 620; ++x) expected.at(x, y) = 0;
    EXPECT_TRUE(plane_matches(expected));
}

TEST_F(ImageTest, SaveAndPutUseViewportCoordinates) {
    fill_plane_pattern();
    const Canvas before = snapshot();
    set_viewport(200, 100, 299, 199);
    const Image saved = save_rect(0, 0, 9, 9);
    EXPECT_EQ(saved.pixels[0], before.at(200, 100));
    // The viewport is 100 pixels wide and high, so from 95 only offsets 95..99 fit; on the plane
    // that is x 295..299, y 195..199.
    put_image(95, 95, saved, PutMode::Copy);                    // only 5 x 5 inside
    reset_viewport();
    Canvas expected = before;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) expected.at(295 + x, 195 + y) = before.at(200 + x, 100 + y);
    EXPECT_TRUE(plane_matches(expected));
}

TEST(ImagePayload, PacksTwoPixelsPerByteLeftHigh) {
    Image image;
    image.width = 3;
    image.height = 2;
    image.pixels = {1, 2, 3, 4, 5, 15};
    // Width and height come first, 16 bits each with the low byte leading. Each row starts on a
    // new byte: 1, 2, 3 becomes 0x12 0x30, the spare low half being zero.
    const std::vector<std::uint8_t> want = {3, 0, 2, 0, 0x12, 0x30, 0x45, 0xF0};
    EXPECT_EQ(encode_image_payload(image), want);
    Image back;
    ASSERT_TRUE(decode_image_payload(want.data(), want.size(), back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);
}

// A refused payload must leave the caller's image as it was, so each case decodes over a copy of a
// known 1 x 1 image.
TEST(ImagePayload, RejectsPayloadsThatDoNotFit) {
    Image untouched;
    untouched.width = 1;
    untouched.height = 1;
    untouched.pixels = {9};
    struct Case { const char* name; std::vector<std::uint8_t> bytes; };
    // A 3 x 2 image needs 4 size bytes and 2 bytes per row, 8 in all; the second case has 7. The
    // last case claims 4294836225 pixels, more than a signed 32-bit int holds, so a size check
    // done in int would overflow.
    const Case cases[] = {
        {"no size", {3, 0}},
        {"one row short", {3, 0, 2, 0, 0x12, 0x30, 0x45}},
        {"zero width", {0, 0, 2, 0}},
        {"claims 65535 x 65535", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Image image = untouched;
        EXPECT_FALSE(decode_image_payload(k.bytes.data(), k.bytes.size(), image));
        EXPECT_EQ(image.width, 1);
        EXPECT_EQ(image.pixels, untouched.pixels);
    }
}

// Builds a 7-byte header followed by the payload. The claimed length is passed apart from the
// payload so that a case can make the two disagree; it is stored low byte first in 16 bits.
std::vector<std::uint8_t> saved_image_file(const std::vector<std::uint8_t>& payload, std::size_t claimed,
                                           std::uint8_t first = 253) {
    std::vector<std::uint8_t> file(7 + payload.size(), 0);
    file[0] = first;
    file[2] = 0xA0;                                        // segment A000, offset 0
    file[5] = static_cast<std::uint8_t>(claimed & 0xFF);
    file[6] = static_cast<std::uint8_t>(claimed >> 8);
    for (std::size_t k = 0; k < payload.size(); ++k) file[7 + k] = payload[k];
    return file;
}

TEST(LoadImageFile, LoadsOnlySoundFiles) {
    TempDir dir{TempDir::ShippedData::kHidden};
    Image picture;
    picture.width = 5;
    picture.height = 3;
    for (int k = 0; k < 15; ++k) picture.pixels.push_back(static_cast<std::uint8_t>(k));
    const std::vector<std::uint8_t> payload = encode_image_payload(picture);   // 4 + 3 * 3 bytes
    std::vector<std::uint8_t> padded = payload;
    padded.resize(payload.size() + 10, 0);

    struct Case { const char* name; std::vector<std::uint8_t> file; bool loads; };
    // The payload is 13 bytes. "shorter than its header says" claims 14, so the length check must
    // catch it; "payload does not fit the size" claims 12 and has 12, so only decoding the 5 x 3
    // size can refuse it. Padding after the pixels is accepted.
    const Case cases[] = {
        {"exact", saved_image_file(payload, payload.size()), true},
        {"padded payload", saved_image_file(padded, padded.size()), true},
        {"bad first byte", saved_image_file(payload, payload.size(), 252), false},
        {"shorter than its header says", saved_image_file(payload, payload.size() + 1), false},
        {"payload does not fit the size", saved_image_file(std::vector<std::uint8_t>(payload.begin(), payload.end() - 1),
                                                           payload.size() - 1), false},
        {"header only", saved_image_file({}, 0), false},
        {"less than a header", {253, 0, 0}, false},
        {"empty", {}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        put_file("picture.pic", k.file);
        Image image;
        image.width = 1;
        image.height = 1;
        image.pixels = {7};
        EXPECT_EQ(load_image_file("picture.pic", image), k.loads);
        if (k.loads) {
            EXPECT_EQ(image.width, 5);
            EXPECT_EQ(image.height, 3);
            EXPECT_EQ(image.pixels, picture.pixels);
        } else {
            EXPECT_EQ(image.width, 1) << "nothing may be loaded";
            EXPECT_EQ(image.pixels, std::vector<std::uint8_t>{7});
        }
    }
    Image image;
    EXPECT_FALSE(load_image_file("missing.pic", image));
    // Found whatever the case of the name on disk.
    put_file("Title.PIC", saved_image_file(payload, payload.size()));
    EXPECT_TRUE(load_image_file("title.pic", image));
}

class RawPictureTest : public ImageTest {
protected:
    // Every test gets a new fixture object and with it its own directory, so files put by one test
    // are not found by another.
    TempDir dir{TempDir::ShippedData::kHidden};
};

TEST_F(RawPictureTest, ZeroBytesAreTransparent) {
    // A row is 320 bytes for 640 pixels, so byte n lands at x = 2 * (n % 320), y = n / 320. The
    // 643 bytes make two full rows and the first 6 pixels of a third.
    std::vector<std::uint8_t> bytes(320 * 2 + 3, 0);
    bytes[1] = 0x12;      // pixels 2, 3 of row 0
    bytes[2] = 0x0F;      // only the high half black: both are drawn
    bytes[3] = 0xF0;
    bytes[320] = 0x9A;    // row 1
    bytes[640] = 0x34;    // a partial third row
    put_file("map.raw", bytes);
    fill_plane_with(7);
    EXPECT_TRUE(draw_raw_picture("map.raw", true));
    Canvas expected;
    for (auto& p : expected.pixels) p = 7;
    expected.at(2, 0) = 1; expected.at(3, 0) = 2;
    expected.at(4, 0) = 0; expected.at(5, 0) = 15;
    expected.at(6, 0) = 15; expected.at(7, 0) = 0;
    expected.at(0, 1) = 9; expected.at(1, 1) = 10;
    expected.at(0, 2) = 3; expected.at(1, 2) = 4;
    EXPECT_TRUE(plane_matches(expected));
}

TEST_F(RawPictureTest, MoreThanAScreenfulIsCut) {
    // 320 * 480 bytes fill the plane; the other 20 rows must be dropped rather than written past
    // its end.
    put_file("big.raw", std::vector<std::uint8_t>(320 * 500, 0x55));
    EXPECT_TRUE(draw_raw_picture("big.raw", false));
    EXPECT_EQ(count_colour(5), kScreenWidth * kScreenHeight);
}

TEST_F(RawPictureTest, MissingOrEmptyEndsTheProgramWhenFatal) {
    put_file("empty.raw", std::string());
    for (const char* name : {"missing.raw", "empty.raw"}) {
        SCOPED_TRACE(name);
        // A new fake for each name clears the record, so the message count below covers one call
        // only.
        FakePlatform fake;
        fake_machine().keys = {"", "x", "y"};     // the message waits for one key
        try {
            draw_raw_picture(name, true);
            ADD_FAILURE() << "the program did not end";
        } catch (const ProgramEnd& end) {
            // A wait that starved would also throw ProgramEnd, but with status kFakeStarved (99),
            // so checking for 1 tells the two apart.
            EXPECT_EQ(end.status, 1);
        }
        ASSERT_EQ(fake_machine().text_messages.size(), 1u);
        EXPECT_NE(fake_machine().text_messages[0].find(name), std::string::npos);
        // "y" must be left over: the wait skips the empty poll, takes "x" and neither reads on nor
        // flushes.
        EXPECT_EQ(fake_machine().keys.size(), 1u);
    }
}

TEST_F(RawPictureTest, MissingOrEmptyIsReportedWhenNotFatal) {
    put_file("empty.raw", std::string());
    for (const char* name : {"missing.raw", "empty.raw"}) {
        SCOPED_TRACE(name);
        FakePlatform fake;
        fill_plane_pattern();
        const Canvas before = snapshot();
        // An empty queue afterwards shows that a message did wait, since otherwise both entries
        // would still be there.
        fake_machine().keys = {"", "x"};       // the key that closes the message
        EXPECT_FALSE(draw_raw_picture(name, false));
        EXPECT_TRUE(fake_machine().keys.empty()) << "no message waited for a key";
        EXPECT_TRUE(plane_matches(before)) << "the message box must leave the screen as it was";
    }
}

}  // namespace
