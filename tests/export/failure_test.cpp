// A picture that cannot be written completely leaves no half of itself
// behind and keeps an older file of that name whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "export/export_fixture.h"
#include "export/save_screen.h"
#include "platform/files.h"

namespace {

using export_test::random_screen;

// One row per format, so that each test below runs the same steps on all of them. The write
// function hides the extra arguments the GIF writer needs.
struct Writer {
    const char* label;
    // The stem must be three characters long: ANewNameGetsNoFileAtAll skips them to reach the
    // extension.
    const char* name;
    bool in_pieces;  // more than one write: a failure can come half-way
    std::function<int(const std::string&)> write;
};

const Writer kWriters[] = {
    {"bmp", "OLD.BMP", true, [](const std::string& n) { return save_screen_bmp(n); }},
    {"gif", "OLD.GIF", true,
     [](const std::string& n) { return save_screen_gif(n, 640, 480, 0, 0, 639, 479, 16, 2); }},
    {"png", "OLD.PNG", false, [](const std::string& n) { return save_screen_png(n); }},
};

// The k-th time the step is reached it fails with this code, and the writer must hand the same
// code back to its caller.
struct Failure {
    FileStep step;
    long k;
    int code;
};

// The first write, one in the middle (bitmap and GIF write in pieces), the
// close with its flush, and the rename over the old file.
const Failure kFailures[] = {
    {FileStep::Write, 1, 61}, {FileStep::Write, 3, 57}, {FileStep::Close, 1, 61},
    {FileStep::Rename, 1, 70},
};

class InjectedFailures : public ::testing::Test {
protected:
    // The injected failure outlives the test that set it. Clearing it here works even when a test
    // stops early, so it can't strike a later one.
    void TearDown() override { file_clear_injected_failures(); }
};

TEST_F(InjectedFailures, TheOldFileStaysWholeAndNoTemporaryFileIsLeft) {
    for (const Writer& w : kWriters) {
        for (const Failure& f : kFailures) {
            // A writer with a single write never reaches the third one: it would succeed and
            // replace the old file. This leaves eleven of the twelve pairs.
            if (f.step == FileStep::Write && f.k > 1 && !w.in_pieces) continue;
            SCOPED_TRACE(testing::Message() << w.label << " step " << static_cast<int>(f.step)
                                            << " k " << f.k);
            TempDir dir;
            random_screen(11);
            const Plane before = plane;
            put_file(w.name, std::string("an older picture"));
            file_inject_failure(f.step, f.k, f.code);
            EXPECT_EQ(w.write(w.name), f.code);
            file_clear_injected_failures();
            EXPECT_TRUE(file_contents(w.name) == "an older picture");
            // The listing must hold the old name alone, so a temporary file left behind shows up
            // as a second entry.
            EXPECT_EQ(dir.names(), std::vector<std::string>{w.name});
            // The screen has to be restored on the failing path too, not only after a complete
            // write.
            EXPECT_TRUE(same_screen(before, plane));
        }
    }
}

TEST_F(InjectedFailures, ANewNameGetsNoFileAtAll) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.label);
        TempDir dir;
        random_screen(12);
        file_inject_failure(FileStep::Write, 1, 61);
        // Adding 3 to the name skips "OLD", so "OLD.BMP" gives "NEW.BMP" and the extension still
        // fits the writer.
        EXPECT_EQ(w.write(std::string("NEW") + (w.name + 3)), 61);
        file_clear_injected_failures();
        EXPECT_TRUE(dir.names().empty());
    }
}

TEST(PictureFiles, AnExistingPictureIsReplacedWhole) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.label);
        TempDir dir;
        random_screen(13);
        // Writing over the old bytes without cutting the file would keep its size at 400000 and
        // leave a tail of x, which the two checks on the bytes would catch. The fixed seed gives
        // the same pixels on every run, so a chance "xxxx" in the picture data can't come and go.
        put_file(w.name, std::string(400000, 'x'));  // longer than any new picture
        ASSERT_EQ(w.write(w.name), 0);
        const std::string bytes = file_contents(w.name);
        EXPECT_LT(bytes.size(), 400000u);
        EXPECT_EQ(bytes.find("xxxx"), std::string::npos);
        EXPECT_EQ(dir.names(), std::vector<std::string>{w.name});
    }
}

TEST(PictureFiles, AFolderThatIsMissingIsReportedAndNothingIsWritten) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.label);
        TempDir dir;
        random_screen(14);
        const Plane before = plane;
        // Any nonzero code will do here, unlike the injected failures, whose exact code must come
        // back.
        EXPECT_NE(w.write(std::string("NOFOLDER/") + w.name), 0);
        EXPECT_TRUE(dir.names().empty());
        EXPECT_TRUE(same_screen(before, plane));
    }
}

}  // namespace
