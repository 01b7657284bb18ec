// The coordinate screens F2, F4, F5, F6 and F7.
#include "tables/coordinates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/chart_fixture.h"
#include "engine/angles.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "engine/transforms.h"
#include "screen/format.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "support/headless.h"
#include "support/text_check.h"

namespace {

using namespace chart_test;

// A row's value text: rows are 16 pixels apart from y + 40, text 6 above the centre.
int value_y(int y, int body) { return y + 24 + 16 * body - 6; }

// Fixture for the tables of the lower frame. The screens take no data as arguments beyond a panel
// origin: they read the shared ActivePositions, ActiveRecord, Obliquity and SiderealTimeHours, so
// SetUp gives these known values and a test changes what it needs afterwards. The tests draw at
// origin (1, 260) and compare the plane with texts drawn alone at the expected places.
class CoordinateScreens : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        ActivePositions = equal_houses(40, {0, 90, 270, 120, 150, 180, 210, 240, 300, 330, 60});
        // Shown as -4 degrees 54 minutes, since 0.9 * 60 = 54. The degrees are a single digit,
        // which also tests the padding before the sign.
        ActivePositions.BodyLatitude[2] = -4.9f;
        Obliquity = 23.44f;
        // An hour angle is the sidereal time less alpha, brought into 0 to 24: the Sun gives 8 - 0
        // = 8, and Mercury 8 - 18 = -10, shown as 14.
        SiderealTimeHours = 8;
    }
};

// A column heading. Both x and edge count from the panel origin, so the checks add 1 for a panel
// drawn at x 1; edge is the blue line that closes the column on its right.
struct Heading {
    const char* text;
    int x;
    int edge;
};
// What one screen should look like. The width is the right edge of the title cell and equals the
// edge of the last heading, so nothing blue may stand beyond it.
struct ScreenLayout {
    const char* name;
    std::function<void()> draw;
    int width;
    const char* title;
    int title_x;
    std::vector<Heading> headings;
};

TEST_F(CoordinateScreens, EachScreenHasItsTitleHeadingsAndColumnBoxes) {
    chart_kind = ChartKind::kSolarReturn;
    const std::vector<ScreenLayout> screens = {
        {"F2", [] { latitude_screen(1, 260); }, 89, "Solar Ret", 10, {{"E. Latit.", 9, 89}}},
        {"F4", [] { hour_angle_screen(1, 260); }, 89, "Solar Ret", 10, {{"Hour Angle", 8, 89}}},
        {"F5", [] { alpha_delta_screen(1, 260); }, 154, "Solar Return", 9,
         {{"Alpha", 40, 89}, {"Delta", 104, 154}}},
        {"F6", [] { altitude_azimuth_screen(1, 260); }, 154, "Solar Return", 9,
         {{"Altitude", 16, 89}, {"Azimuth", 93, 154}}},
    };
    for (const ScreenLayout& s : screens) {
        // Each layout starts from fresh state, so nothing left by the screen before can satisfy a
        // check. The chart kind is set after the reset, not before it, so that the reset cannot
        // undo it.
        SetUp();
        chart_kind = ChartKind::kSolarReturn;
        // A solar return chart is drawn from its own slot, so that slot needs the fixture's
        // positions too.
        SolarReturnPositions = ActivePositions;
        // A colour the tables do not use tells the two outcomes apart: black afterwards means
        // cleared, magenta means never touched.
        std::memset(plane.pixels, kMagenta, sizeof plane.pixels);
        s.draw();
        // The whole lower frame was cleared first; the upper one is untouched.
        EXPECT_EQ(plane.pixels[460][150], kBlack) << s.name;
        EXPECT_EQ(plane.pixels[100][100], kMagenta) << s.name;
        EXPECT_TRUE(shows_font_text(plane, 1 + s.title_x, 261, s.title)) << s.name;
        EXPECT_EQ(plane.pixels[268][1 + s.width], kBlue) << s.name << " title cell edge";
        for (const Heading& h : s.headings) {
            EXPECT_TRUE(shows_font_text(plane, 1 + h.x, 277, h.text)) << s.name;
            EXPECT_EQ(plane.pixels[284][1 + h.edge], kBlue) << s.name << " " << h.text;
            // The row of a body is centred on y 284 + 16 * body, from 300 for body 1 to 460 for
            // body 11. The column line must be there at every row, not just beside the heading.
            for (int body = 1; body <= 11; ++body)
                ASSERT_EQ(plane.pixels[284 + 16 * body][1 + h.edge], kBlue) << s.name << " " << body;
        }
        // Nothing right of the widest column.
        EXPECT_EQ(count_in_rect(plane, 3 + s.width, 261, 156, 468, kBlue), 0) << s.name;
        // The glyphs are centred on the same rows as the values: for body 1 the centre is 300 and
        // value_y gives 294, the top of its text.
        for (int body = 1; body <= 11; ++body)
            EXPECT_TRUE(shows(plane, pen_pixels(stored_text(body), 16,
                                                static_cast<float>(284 + 16 * body), 4)))
                << s.name << " glyph " << body;
    }
}

// One value to look up: draw fills the panel, and body and value_x say which row and column hold
// the text.
struct ValueCase {
    const char* what;
    std::function<void()> draw;
    int body;
    int value_x;  // from the panel origin
    const char* text;
};

// In the expected texts \xF8 is the degree sign of code page 437. The literal is split after it
// because a hex escape takes in every hex digit that follows, so "\xF854" would be read as one
// character. The leading blanks count as well: each text fills a cell of seven characters.
TEST_F(CoordinateScreens, ValuesAreFormattedInTheirColumns) {
    // Sun at 0 (alpha 0h, delta 0), Moon at 90 latitude -4.9 (alpha 6h),
    // sidereal time 8h; Mercury at 270 (alpha 18h, delta -23.44).
    const std::vector<ValueCase> cases = {
        {"Moon's latitude", [] { latitude_screen(1, 260); }, 2, 28, " -4\xF8" "54'"},
        {"Sun's latitude", [] { latitude_screen(1, 260); }, 1, 28, "  0\xF8" "00'"},
        {"Sun's hour angle", [] { hour_angle_screen(1, 260); }, 1, 28, "  8:00'"},
        {"Mercury's hour angle", [] { hour_angle_screen(1, 260); }, 3, 28, " 14:00'"},
        {"Mercury's alpha", [] { alpha_delta_screen(1, 260); }, 3, 30, " 18:00'"},
        {"Mercury's delta", [] { alpha_delta_screen(1, 260); }, 3, 96, "-23\xF8" "26'"},
        {"Sun's alpha", [] { alpha_delta_screen(1, 260); }, 1, 30, "  0:00'"},
    };
    for (const ValueCase& c : cases) {
        SetUp();
        c.draw();
        EXPECT_TRUE(shows_font_text(plane, 1 + c.value_x, value_y(260, c.body), c.text)) << c.what;
    }
}

TEST_F(CoordinateScreens, AltitudeAndAzimuthOfABodySettingDueWest) {
    // Hour angle 6h on the equator's circle: on the horizon, due west.
    ActiveRecord.Latitude = 45;
    // With alpha 0 the hour angle is 6 - 0 = 6h, or 90 degrees. Its cosine and the sine of
    // declination 0 both vanish, so the altitude is 0. Azimuth runs from north through east, which
    // puts west at 270.
    SiderealTimeHours = 6;
    altitude_azimuth_screen(1, 260);
    EXPECT_TRUE(shows_font_text(plane, 1 + 32, value_y(260, 1), "  0\xF8" "00'"));
    EXPECT_TRUE(shows_font_text(plane, 1 + 95, value_y(260, 1), "270\xF8" "00'"));
}

TEST_F(CoordinateScreens, DerivedChartIsShownAndTheSlotsComeBackUnchanged) {
    // A transit set whose Sun stands at 90: alpha 6h whatever the obliquity.
    TransitPositions = equal_houses(10, {90, 200, 210, 220, 230, 240, 250, 260, 270, 280, 290});
    // A year of its own makes the transit moment differ from the natal one, so records left in the
    // wrong slots would fail the comparisons below.
    TransitRecord.Year = 2010;
    chart_kind = ChartKind::kTransit;
    const PositionSet radix = ActivePositions, transit = TransitPositions;
    const PersonRecord natal = ActiveRecord, moment = TransitRecord;
    // Exchanged there and back, the slots hold what they held, but SiderealTimeHours has been
    // through the exchange and need not be the 8 set by hand. The value the screen must leave
    // behind is therefore read after this pair of calls.
    swap_chart_kind_data();
    swap_chart_kind_data();
    const float sidereal = SiderealTimeHours;   // of the natal moment
    alpha_delta_screen(1, 260);
    EXPECT_TRUE(shows_font_text(plane, 10, 261, "Transit"));
    EXPECT_TRUE(shows_font_text(plane, 1 + 30, value_y(260, 1), "  6:00'"));
    // At longitude 90 and latitude 0 the declination equals the obliquity: 23.44 degrees, and 0.44
    // * 60 gives 26 minutes.
    EXPECT_TRUE(shows_font_text(plane, 1 + 96, value_y(260, 1), " 23\xF8" "26'"));
    // Compared byte for byte, so even a last-digit change from recomputing a position would fail.
    EXPECT_EQ(0, std::memcmp(&radix, &ActivePositions, sizeof radix));
    EXPECT_EQ(0, std::memcmp(&transit, &TransitPositions, sizeof transit));
    EXPECT_EQ(0, std::memcmp(&natal, &ActiveRecord, sizeof natal));
    EXPECT_EQ(0, std::memcmp(&moment, &TransitRecord, sizeof moment));
    EXPECT_EQ(SiderealTimeHours, sidereal);
}

// F7 waits for a key, unlike the other tables, so it has to run under a script. The fixture's
// state is the same; run_f7 yields the picture before the screen and the one during its wait,
// while the plane itself holds what is left after the key.
class RiseAndSet : public CoordinateScreens {
protected:
    // Runs F7 and answers its wait with Enter; `shown` is the screen before the key.
    void run_f7(Plane& shown, Plane& before) {
        // The copy is taken inside the callback, directly before the drawing, so it includes
        // anything that starting the script did to the plane.
        auto snaps = with_script("snap f7\nEnter\n", [&] {
            before = plane;
            rise_set_screen(1, 260);
        });
        // Checked first because the lookup below would quietly create an empty picture for a
        // missing name. A failure here leaves only this helper; the calling test goes on.
        ASSERT_EQ(snaps.count("f7"), 1u);
        shown = snaps["f7"];
    }
};

TEST_F(RiseAndSet, CircumpolarAndNeverRisingBodiesShowZeroForRiseAndSet) {
    // At latitude 70 a body is circumpolar beyond declination 90 - 70 = 20. Body 3 has 23.44 +
    // 6.56 = 30, body 4 has -23.44, so they fall on opposite sides of that limit.
    ActiveRecord.Latitude = 70;
    ActivePositions.BodyLongitude[3] = 90;    // declination 30: never sets
    ActivePositions.BodyLatitude[3] = 6.56f;
    ActivePositions.BodyLongitude[4] = 270;   // declination -23.44: never rises
    ActivePositions.BodyLongitude[5] = 0;     // on the equator: rises and sets
    Plane shown, before;
    run_f7(shown, before);
    for (int body : {3, 4}) {
        EXPECT_TRUE(shows_font_text(shown, 1 + 30, value_y(260, body), "  0:00'")) << body;
        EXPECT_TRUE(shows_font_text(shown, 1 + 150, value_y(260, body), "  0:00'")) << body;
        // The transit column keeps a real time, as a body crosses the meridian whether or not it
        // meets the horizon.
        EXPECT_FALSE(shows_font_text(shown, 1 + 94, value_y(260, body), "  0:00'")) << body;
    }
    // The counter-example: a body that does rise and set must not show the zeros.
    EXPECT_FALSE(shows_font_text(shown, 1 + 30, value_y(260, 5), "  0:00'"));
    EXPECT_FALSE(shows_font_text(shown, 1 + 150, value_y(260, 5), "  0:00'"));
    // The layout: three columns with their headings, boxes to x 211.
    for (const Heading& h : std::vector<Heading>{{"Rise", 48, 89}, {"Trans", 106, 154}, {"Set", 165, 210}}) {
        EXPECT_TRUE(shows_font_text(shown, 1 + h.x, 277, h.text)) << h.text;
        EXPECT_EQ(shown.pixels[300][1 + h.edge], kBlue) << h.text;
    }
    EXPECT_TRUE(shows_font_text(shown, 11, 261, "Radix"));
}

TEST_F(RiseAndSet, AKeyPutsTheScreenBackExactly) {
    // The colours run from 8 to 14 and include no black, so black found inside the panel was put
    // there by the screen.
    for (int y = 0; y < 470; ++y)
        for (int x = 0; x < 640; ++x) plane.pixels[y][x] = static_cast<std::uint8_t>(8 + (x * 7 + y) % 7);
    Plane shown, before;
    run_f7(shown, before);
    // Without this, a screen that drew nothing would pass the restoring check at the end.
    EXPECT_FALSE(same_screen(before, shown));
    // Drawn over (1, 260)-(210, 469) only.
    EXPECT_TRUE(area_is(shown, 1, 440, 4, 469, kBlack));
    EXPECT_TRUE(area_is(shown, 1, 469, 210, 469, kBlack));
    EXPECT_NE(shown.pixels[300][211], kBlack);
    EXPECT_TRUE(same_screen(before, plane));
}

TEST_F(RiseAndSet, DerivedChartTimesComeFromItsOwnPositionsWhichStayUntouched) {
    // A directed set is not the plain set of its moment: its node in
    // particular stands where no position computation would put it.
    chart_kind = ChartKind::kDirections;
    DirectionsRecord.Year = 1990;
    DirectionsRecord.Hour = 6.5f;
    DirectionsPositions = equal_houses(100, {10, 50, 270, 120, 150, 180, 210, 240, 300, 330, 0});
    const PositionSet radix = ActivePositions, directed = DirectionsPositions;
    // The expected node row, from the directed node on the directed moment.
    swap_chart_kind_data();
    // Worked out between the two exchanges, while the directed record is the active one: the local
    // times depend on the active moment. The second exchange then gives the screen its usual
    // starting state.
    const float alpha = right_ascension_hours(0, 0, Obliquity);
    const float rise = rising_time(alpha, 0, ActiveRecord.Latitude);
    const float transit = sidereal_to_local_time(alpha);
    const float set = setting_time(alpha, 0, ActiveRecord.Latitude);
    swap_chart_kind_data();
    // Zero is also what the table shows for a body that does not rise, so a zero here would prove
    // nothing.
    ASSERT_NE(rise, 0.0f);

    Plane shown, before;
    run_f7(shown, before);
    EXPECT_TRUE(shows_font_text(shown, 1 + 30, value_y(260, 11), format_deg_min(rise, ":")));
    EXPECT_TRUE(shows_font_text(shown, 1 + 94, value_y(260, 11), format_deg_min(transit, ":")));
    EXPECT_TRUE(shows_font_text(shown, 1 + 150, value_y(260, 11), format_deg_min(set, ":")));
    EXPECT_TRUE(shows_font_text(shown, 11, 261, "Directions"));
    EXPECT_EQ(0, std::memcmp(&radix, &ActivePositions, sizeof radix));
    EXPECT_EQ(0, std::memcmp(&directed, &DirectionsPositions, sizeof directed));
}

TEST_F(RiseAndSet, EachBodysTimesLeaveTheActivePairAsTheyFoundIt) {
    // Fractional longitudes would show a set that was recomputed or rounded instead of put back.
    ActivePositions.BodyLongitude[1] = 280.37f;   // a solar return keeps the natal Sun
    ActivePositions.BodyLongitude[2] = 123.45f;
    const PositionSet kept = ActivePositions;
    const PersonRecord record = ActiveRecord;
    for (int body = 1; body <= 11; ++body) {
        RiseTransitSet t = rise_transit_set(body);
        EXPECT_GE(t.transit, 0.0f) << body;
        EXPECT_LE(t.transit, 24.0f) << body;
        ASSERT_EQ(0, std::memcmp(&kept, &ActivePositions, sizeof kept)) << body;
        ASSERT_EQ(0, std::memcmp(&record, &ActiveRecord, sizeof record)) << body;
        // Exact equality is meant: the values SetUp stored must return, not ones close to them.
        EXPECT_EQ(SiderealTimeHours, 8.0f) << body;
        EXPECT_EQ(Obliquity, 23.44f) << body;
    }
}

// The screens through the whole program at the default place and a fixed clock.
TEST(CoordinateCommands, FunctionKeysDrawTheirTablesAndF7RestoresOnAKey) {
    RunOptions options;
    options.clock = {2000, 1, 1, 12, 0, 0};
    const char* script =
        "Esc\n"
        "snap start\n"
        "F2\nsnap f2\n"
        "F4\nsnap f4\n"
        "F5\nsnap f5\n"
        "F6\nsnap f6\n"
        "F7\nsnap f7\n"
        "Enter\nsnap after_f7\n";
    ScriptRun run = run_script(script, options);
    ASSERT_EQ(run.status, 0) << run.messages;
    // Here x is a plane position: the heading's offset in the panel plus the origin 1, as in 9 + 1
    // = 10 for F2.
    struct Shown {
        const char* snap;
        const char* heading;
        int x;
    };
    for (const Shown& s : std::vector<Shown>{{"f2", "E. Latit.", 10},
                                             {"f4", "Hour Angle", 9},
                                             {"f5", "Alpha", 41},
                                             {"f6", "Altitude", 17},
                                             {"f7", "Rise", 49}})
        EXPECT_TRUE(shows_font_text(snap(run, s.snap), s.x, 277, s.heading)) << s.snap;
    // The upper frame and the wheel are not touched by the tables.
    const Plane& start = snap(run, "start");
    for (const char* name : {"f2", "f4", "f5", "f6"}) {
        // Takes the start picture and copies in only the panel's inside, so any pixel changed
        // elsewhere fails. F7 is left out because its panel is wider.
        Plane expected = start;
        const Plane& p = snap(run, name);
        for (int y = 260; y <= 468; ++y)
            for (int x = 3; x <= 156; ++x) expected.pixels[y][x] = p.pixels[y][x];
        EXPECT_TRUE(same_screen(expected, p)) << name;
    }
    // F7 was opened over the F6 table, so that table is what the key must bring back.
    EXPECT_TRUE(same_screen(snap(run, "f6"), snap(run, "after_f7")));
}

}  // namespace
