/*
 * Draws grids of raised buttons and turns a left click into a button number. The rectangles
 * recorded while drawing are the ones later tested against the mouse, so the list must match what
 * is on screen. Without a hit the test returns at once; a hit holds the caller until release.
 */
#include "screen/buttons.h"

#include <algorithm>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "screen/screen.h"

namespace {

// The light lines come last and so own the two corners they share with the shadow; swapping the
// colours makes the button look pressed.
void draw_raised_edges(const Rect& r, int light, int shadow) {
    draw_line(r.x1, r.y2, r.x2, r.y2, shadow);
    draw_line(r.x2, r.y1, r.x2, r.y2, shadow);
    draw_line(r.x1, r.y1, r.x1, r.y2, light);
    draw_line(r.x1, r.y1, r.x2, r.y1, light);
}

}  // namespace

int make_button_grid(const ButtonGrid& layout, const std::vector<std::string>& labels,
                     std::vector<Rect>& rects) {
    rects.clear();
    int y = layout.y;
    for (int row = 0; row < layout.rows; ++row) {
        int x = layout.x;
        for (int column = 0; column < layout.columns; ++column) {
            std::size_t index = rects.size();
            std::string label = index < labels.size() ? labels[index] : "";
            draw_panel(x, y, layout.width, layout.height, layout.face_colour, 1,
                       layout.border_width, layout.outline != 0, label);
            rects.push_back({x, y, x + layout.width, y + layout.height});
            x += layout.width + layout.x_gap;
        }
        y += layout.height + layout.y_gap;
    }
    return static_cast<int>(rects.size());
}

int hit_button(const std::vector<Rect>& rects, int count) {
    mouse_read();
    if ((mouse_buttons & 1) == 0) return 0;
    int limit = std::min(count, static_cast<int>(rects.size()));
    int button = 0;
    for (int k = 0; k < limit; ++k) {
        const Rect& r = rects[k];
        // Borders don't count: with x 10, width 50 and no gap, x = 60 hits neither neighbour.
        if (r.x1 < mouse_x && mouse_x < r.x2 && r.y1 < mouse_y && mouse_y < r.y2) {
            button = k + 1;
            break;
        }
    }
    if (button == 0) return 0;
    const Rect& r = rects[button - 1];
    mouse_hide();
    if (button >= 400)
        fill_box(r.x1, r.y1, r.x2, r.y2, kBlack);
    else
        draw_raised_edges(r, kDarkGrey, kWhite);
    mouse_show();
    // Waiting here keeps one click from being reported twice; sliding off the button doesn't
    // cancel it.
    do {
        mouse_read();
    } while (mouse_buttons & 1);
    mouse_hide();
    draw_raised_edges(r, kWhite, kDarkGrey);
    mouse_show();
    return button;
}
