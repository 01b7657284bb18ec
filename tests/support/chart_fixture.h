// Shared set-up of the chart tests: a person, hand-made position sets, and
// helpers that read glyphs and colours off the plane.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/exchange.h"
#include "engine/position_set.h"
#include "persons/options.h"
#include "persons/record.h"
#include "platform/backends.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace chart_test {

// Equal houses from the Ascendant, and bodies placed by hand.
inline PositionSet equal_houses(float ascendant, const std::vector<float>& bodies) {
    PositionSet set;
    for (int h = 1; h <= 12; ++h) {
        float cusp = ascendant + 30.0f * static_cast<float>(h - 1);
        set.Cusp[h] = cusp >= 360 ? cusp - 360 : cusp;
    }
    // These houses keep the angles on cusps 1 and 10.
    set.Ascendant = set.Cusp[1];
    set.Midheaven = set.Cusp[10];
    for (int i = 1; i <= 11; ++i) {
        set.BodyLongitude[i] = bodies[static_cast<std::size_t>(i - 1)];
        set.RetroMark[i] = i <= 2 || i == 11 ? 0 : ' ';
    }
    return set;
}

inline void clear_plane() {
    reset_viewport();
    std::memset(plane.pixels, 0, sizeof plane.pixels);
    pen = Pen{};
}

inline void reset_state() {
    clear_plane();
    chart_kind = ChartKind::kRadix;
    RadixAspectsOrbit = 10;
    ActiveRecord = BlankRecord;
    set_text_field(ActiveRecord.Name, "Test");
    set_text_field(ActiveRecord.City, "Greenwich");
    set_text_field(ActiveRecord.State, "England");
    ActiveRecord.Latitude = 51.4833f;
    ActiveRecord.Month = 1;
    ActiveRecord.Day = 1;
    ActiveRecord.Year = 2000;
    ActiveRecord.Hour = 12;
    for (PersonRecord* r : {&ProgressedRecord, &DirectionsRecord, &TransitRecord, &SolarReturnRecord})
        *r = ActiveRecord;
    for (PositionSet* s : {&ActivePositions, &ProgressedPositions, &DirectionsPositions,
                           &TransitPositions, &SolarReturnPositions})
        *s = PositionSet{};
}

struct Pixel {
    int x, y, colour;
};

// The pixels a pen string draws from (x, y) at the given scale, drawn alone.
inline std::vector<Pixel> pen_pixels(const std::string& glyph, float x, float y, float scale) {
    Plane saved = plane;
    Pen saved_pen = pen;
    std::memset(plane.pixels, 0, sizeof plane.pixels);
    pen.x = x;
    pen.y = y;
    pen.angle = 0;
    pen.scale = scale;
    draw_pen_string(glyph);
    std::vector<Pixel> out;
    for (int py = 0; py < kScreenHeight; ++py)
        for (int px = 0; px < kScreenWidth; ++px)
            if (plane.pixels[py][px]) out.push_back({px, py, plane.pixels[py][px]});
    plane = saved;
    pen = saved_pen;
    return out;
}

// Every pixel of the glyph is on the plane in the glyph's colour.
inline ::testing::AssertionResult shows(const Plane& picture, const std::vector<Pixel>& glyph) {
    if (glyph.empty()) return ::testing::AssertionFailure() << "the glyph draws nothing";
    int missing = 0;
    for (const Pixel& p : glyph)
        if (picture.pixels[p.y][p.x] != p.colour) ++missing;
    if (missing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << missing << " of " << glyph.size()
                                         << " glyph pixels missing";
}

inline int count_colour(const Plane& picture, int cx, int cy, int half, int colour) {
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x)
            if (x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight &&
                picture.pixels[y][x] == colour)
                ++n;
    return n;
}

inline int count_in_rect(const Plane& picture, int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (picture.pixels[y][x] == colour) ++n;
    return n;
}

// Runs `action` with the headless backend answering its waits from the
// script; returns the snapshots the script took.
inline std::map<std::string, Plane> with_script(const std::string& script,
                                                const std::function<void()>& action) {
    HeadlessOptions options;
    std::string error;
    EXPECT_TRUE(parse_script(script, options.script, error)) << error;
    options.write_snapshots = false;
    headless_backend_start(options);
    try {
        action();
    } catch (const ProgramEnd&) {
        ADD_FAILURE() << "the action waited for more input than the script gives";
    }
    std::map<std::string, Plane> snaps = headless_snapshot_planes();
    platform_shutdown();
    return snaps;
}

}  // namespace chart_test
