// The bar-chart window the dominant planets and elements end with.
#pragma once

#include <string>

// The axis maximum for the largest value m: the scale's steps run 1, 2, ..
// 10, 20, .. 100, 200, ..; never 0 (a largest value of 0.2 or less gets 1).
float bar_chart_axis_maximum(float m);

struct BarLayout {
    int unit, gap, depth, front;
};
BarLayout bar_layout(int count);

// values[0..count] (index 0 takes part in the scale only); label mode -1
// labels bar i with the glyph of body i, any other mode with labels[i].
// Saves the window's pixels, waits for a key or click, puts them back.
void show_bar_chart(const std::string& title, int count, const std::string* labels,
                    const float* values, int label_mode);
