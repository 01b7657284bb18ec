/*
 * Draws a modal window of bars with a slanted side and top, scaled so that the largest value
 * nearly fills the height. The caller's values give the axis maximum, the bar count gives the
 * widths, and one loop then draws the bars from left to right.
 */
#include "analyses/bar_chart.h"

#include <cmath>

#include "analyses/rows.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace {

// Screen row of value zero; the axis maximum lies 96 pixels above it, in four steps of 24.
constexpr int kBaseline = 162;

}  // namespace

// Climbs to the first scale step not below m, then drops back one step if m is under the lowest
// fifth of that step. For 37 the climb ends at 40 and stays, as 32 is not above 37; for 31 it
// falls back to 30, so that bar rises slightly past the axis.
float bar_chart_axis_maximum(float m) {
    if (!std::isfinite(m)) return 1.0f;
    float top = 1, step = 1;
    float power = 10;  // 10^k
    while (m / top > 1) {
        top = top + step;
        if (top >= power) {
            step = power;
            power = power * 10;
        }
    }
    const float least = static_cast<float>(top - 0.8 * static_cast<double>(step));
    const float axis = least > m ? top - step : top;
    // Below 0.2 the rule gives 0, and the bars would divide by it.
    return axis > 0 ? axis : 1.0f;
}

// Integer division is intended, with the unit cut to a multiple of 5. Ten bars give 16 slots, 470
// / 16 = 29, unit 25, gap 12, depth 8 and front 20, so each bar advances x by 40.
BarLayout bar_layout(int count) {
    const int slots = count + count / 2 + 1;
    BarLayout b{};
    b.unit = 470 / slots / 5 * 5;
    b.gap = b.unit / 2;
    b.depth = b.unit / 3;
    b.front = 4 * b.unit / 5;
    return b;
}

// labels may be null when label_mode is -1, as it is not read then.
void show_bar_chart(const std::string& title, int count, const std::string* labels,
                    const float* values, int label_mode) {
    const Image under = save_rect(30, 20, 550, 200);
    fill_box(30, 20, 550, 200, kBlack);
    draw_font_text(4 * (70 - static_cast<int>(title.size())), 32, title, kCyan, kBlack);

    float m = values[0];
    for (int i = 1; i <= count; ++i) m = std::fmax(m, values[i]);
    const float axis = bar_chart_axis_maximum(m);
    const BarLayout b = bar_layout(count);
    const int B = kBaseline;

    draw_box(30, 20, 550, 200, kBlue);
    for (int v = 0; v <= 4; ++v) {
        draw_line(90, B - 24 * v, 102, B - 24 * v, kCyan);
        const float label = static_cast<float>(axis * v / 4.0);
        draw_font_text(48, B - 26 * v, shortest_text(label), kCyan, kBlack);
    }

    int x = 100;
    for (int i = 1; i <= count; ++i) {
        x += b.gap;
        const int x2 = x + b.front;
        const int d = b.depth;
        // A value of 30 on an axis of 40 becomes 72 pixels.
        const int h = static_cast<int>(std::floor(values[i] * 96.0 / axis));
        draw_box(x, B, x2, B - h, kCyan);
        draw_line(x2, B, x2 + d, B - d, kCyan);
        draw_line(x2 + d, B - d, x2 + d, B - h - d, kCyan);
        draw_line(x + d, B - h - d, x2 + d, B - h - d, kCyan);
        for (int v = 1; v <= 5; ++v) {
            const int level = B - 24 * v;
            if (level <= B - h) continue;
            draw_line(x, level, x2, level, kCyan);
            draw_line(x2, level, x2 + d, level - d, kCyan);
        }
        for (int j = x; j <= x2; j += 4) draw_line(j, B - h, j + d, B - h - d, kCyan);
        // The pen is shared state, so its scale is set to 4 again after the larger glyph.
        if (label_mode == -1) {
            pen.angle = 0;
            pen.scale = 6;
            pen.x = static_cast<float>(x + 8);
            pen.y = 176;
            draw_pen_string(stored_text(i));
            pen.scale = 4;
        } else {
            draw_font_text(x, 170, labels[i], kCyan, kBlack);
        }
        x = x2 + d;
    }

    wait_key_or_click();
    put_image(30, 20, under, PutMode::Copy);
}
