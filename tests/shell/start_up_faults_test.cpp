// Files that once stopped, hung or broke the start: a settings file with no
// moment in it, a zone that is no zone, a font too tall, FIFOs and
// directories where files should be.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/houses.h"
#include "engine/position_set.h"
#include "persons/record.h"
#include "platform/files.h"
#include "screen/text.h"
#include "support/case_names.h"
#include "support/headless.h"
#include "support/text_check.h"

namespace {

::testing::AssertionResult all_finite() {
    const PositionSet& p = ActivePositions;
    for (int i = 1; i <= 11; ++i)
        if (!std::isfinite(p.BodyLongitude[i]) || !std::isfinite(p.BodyLatitude[i]))
            return ::testing::AssertionFailure() << "body " << i << " is not finite";
    for (int h = 1; h <= 12; ++h)
        if (!std::isfinite(p.Cusp[h])) return ::testing::AssertionFailure() << "cusp " << h;
    if (!std::isfinite(SiderealTimeHours) || !std::isfinite(Obliquity))
        return ::testing::AssertionFailure() << "sidereal time or obliquity";
    return ::testing::AssertionSuccess();
}

struct SettingsCase {
    const char* what;
    const char* settings;
    float zone;          // the record's zone after the start
    int month, year;     // its date: the clock's when the file's is no moment
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.what; }

class StartUpSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(StartUpSettings, NoValueInTheFileLosesThePositions) {
    RunOptions options;
    options.clock = {1999, 7, 14, 10, 30, 0};
    options.files["DEFAULT.DTA"] = GetParam().settings;
    const ScriptRun run = run_script("snap start\nEsc\ntext \"Y\"\n", options);
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_EQ(float{ActiveRecord.TimeZone}, GetParam().zone);
    EXPECT_EQ(ActiveRecord.Month, GetParam().month);
    EXPECT_EQ(ActiveRecord.Year, GetParam().year);
    EXPECT_TRUE(all_finite());
}

const SettingsCase settings_cases[] = {
    {"a date that is no date", "Month = 24\r\nDay = 90\r\nYear = 32767\r\n", 0.0f, 7, 1999},
    {"a day past the month's end", "Month = 2\r\nDay = 30\r\nYear = 1990\r\n", 0.0f, 7, 1999},
    {"an hour past midnight", "Month = 3\r\nDay = 1\r\nYear = 1990\r\nHour = 25\r\n", 0.0f, 7, 1999},
    {"a zone beyond float", "Time Zone = 3.4e38\r\n", 0.0f, 7, 1999},
    {"a zone of days", "Time Zone = 100\r\n", 0.0f, 7, 1999},
    {"a real moment is kept", "Month = 3\r\nDay = 1\r\nYear = 1990\r\nHour = 6.30\r\nTime Zone = 5.00\r\n",
     5.0f, 3, 1990},
};
INSTANTIATE_TEST_SUITE_P(Reliability, StartUpSettings, ::testing::ValuesIn(settings_cases),
                         CaseName{});

TEST(Reliability, AFontTallerThan64RowsIsNotUsed) {
    TempDir dir;
    struct Case {
        long rows;
        int height;  // the font's height once loaded; 0: the 8x16 set
    };
    // A 50 MB file once gave glyphs of 204,800 rows, drawn for every character.
    for (const Case c : {Case{65, 0}, Case{4096, 0}, Case{64, 64}, Case{16, 16}}) {
        put_file("kelvoran.fnt", std::string(static_cast<std::size_t>(c.rows) * 256, '\x18'));
        reset_font_file();
        draw_font_text(0, 0, "A", 15, 0);
        EXPECT_EQ(font_file_height(), c.height) << c.rows << " rows";
    }
    reset_font_file();
}

// A directory where DEFAULT.DTA cannot be written (a checkout, a system
// folder): the message names the file, the reason and the way out, and so
// does the line on stderr, with the whole path; the start goes on.
TEST(Reliability, AStartWhereDefaultDtaCannotBeWrittenSaysWhatToDo) {
    RunOptions options;
    options.prepare = [] { file_inject_failure(FileStep::Write, 1, 70); };
    const ScriptRun run = run_script("snap message\nEnter\nEsc\ntext \"Y\"\n", options);
    file_clear_injected_failures();
    EXPECT_EQ(run.status, 0) << run.messages;
    const std::string text = "DEFAULT.DTA: permission denied; start with --user-dir, hit any key";
    // The message box: the text 8 pixels in from a box 8 characters wider, centred.
    const int box_x = 320 - 8 * (static_cast<int>(text.size()) + 8) / 2;
    EXPECT_TRUE(shows_font_text(snap(run, "message"), box_x + 8, 256, text, kBlue, kLightGrey));
    EXPECT_NE(run.messages.find("kelvoran: cannot write " + run.workdir + "/DEFAULT.DTA: " +
                                file_error_reason(70) + "; start with --user-dir\n"),
              std::string::npos)
        << run.messages;
}

TEST(Reliability, AFifoWhereADataFileShouldBeDoesNotBlockTheStart) {
    // The settings FIFO is reported as unreadable (a key acknowledges it) and
    // the built-in settings are used.
    RunOptions options;
    options.prepare = [] { ASSERT_EQ(::mkfifo("DEFAULT.DTA", 0600), 0); };
    const ScriptRun run = run_script("Enter\nEsc\ntext \"Y\"\n", options);
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_EQ(field_text(ActiveRecord.City), "Greenwich");
    // The start-up files end the program, as unreadable ones do, naming themselves.
    for (const char* name : {"kelvoran.fnt", "Kelvoran.pic", "Worldmap.raw"}) {
        options.prepare = [name] { ASSERT_EQ(::mkfifo(name, 0600), 0); };
        reset_font_file();
        const ScriptRun fifo = run_script("Enter\n", options);
        EXPECT_EQ(fifo.status, 1) << name;
        EXPECT_NE(fifo.messages.find(name), std::string::npos) << fifo.messages;
    }
    reset_font_file();
}

struct ShippedFault {
    const char* what;
    const char* name;
    bool directory;       // else empty
    const char* message;  // on stderr
};

void PrintTo(const ShippedFault& c, std::ostream* os) { *os << c.what; }

class ShippedFaults : public ::testing::TestWithParam<ShippedFault> {};

TEST_P(ShippedFaults, EndWithStatus1AndALineNamingTheFile) {
    const ShippedFault& f = GetParam();
    RunOptions options;
    options.prepare = [&f] {
        if (f.directory) {
            std::filesystem::create_directory(f.name);
        } else {
            put_file(f.name, "");
        }
    };
    for (const char* script : {"", "Enter\n"}) {
        const ScriptRun run = run_script(script, options);
        EXPECT_EQ(run.status, 1) << f.what << ", script '" << script << "'";
        EXPECT_NE(run.messages.find(f.name), std::string::npos) << run.messages;
        EXPECT_NE(run.messages.find(f.message), std::string::npos) << run.messages;
    }
}

const ShippedFault shipped_faults[] = {
    {"title picture a directory", "Kelvoran.pic", true, "path / file access error"},
    {"world map a directory", "Worldmap.raw", true, "path / file access error"},
    {"title picture empty", "Kelvoran.pic", false, "empty file"},
    {"world map empty", "Worldmap.raw", false, "empty file"},
};
INSTANTIATE_TEST_SUITE_P(Reliability, ShippedFaults, ::testing::ValuesIn(shipped_faults),
                         CaseName{});

}  // namespace

namespace {

TEST(Reliability, AMissingShippedFileNamesEveryPlaceSearched) {
    RunOptions options;
    options.data_dir = "/nonexistent/kelvoran-data";
    const ScriptRun run = run_script("Enter\n", options);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.messages.find("Kelvoran.pic not found; looked for " + run.workdir +
                                "/Kelvoran.pic, /nonexistent/kelvoran-data/Kelvoran.pic"),
              std::string::npos)
        << run.messages;
}

}  // namespace
