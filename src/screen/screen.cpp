// The screen model and drawing primitives on the 640x480 plane.
//
// Every primitive takes viewport coordinates (relative to the viewport's
// corner) and clips to the viewport, which itself never extends past the
// plane. Loops are bounded by the clip rectangle, not by the coordinates, so
// a line or circle given a billion pixels away costs no more than one that
// crosses the screen. The pen language is in pen.cpp, the saved-image format
// in image_file.cpp and the raw picture loader in picture.cpp.
//
// Index of this file:
// [SECTION] Plane state and rasterising
// [SECTION] Mode and text grid
// [SECTION] Pixels, lines and boxes
// [SECTION] Curves and fills
// [SECTION] Saving and restoring
// [SECTION] Viewport and world window
// [SECTION] Panels
// [SECTION] Palette
#include "screen/screen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/rom_fonts.h"
#include "screen/raster.h"
#include "screen/text.h"

Pen pen;

// [SECTION] Plane state and rasterising

namespace {

__extension__ typedef __int128 Wide;

constexpr float kTwoPi = 6.28318530717958647692f;

// The viewport as asked for (origin of the coordinates, size for the world
// window) and as clipped to the plane (where pixels may go).
struct Viewport {
    int x1 = 0, y1 = 0, x2 = kScreenWidth - 1, y2 = kScreenHeight - 1;
    int clip_x1 = 0, clip_y1 = 0, clip_x2 = kScreenWidth - 1, clip_y2 = kScreenHeight - 1;
};
Viewport viewport;

struct WorldWindow {
    bool active = false;
    float x_min = 0, y_min = 0, x_max = 1, y_max = 1;
};
WorldWindow world;

struct TextCursor {
    int row = 1, column = 1;
    int colour = 15;
};
TextCursor cursor;

constexpr int kGridColumns = 80, kGridRows = 60, kCell = 8;

bool inside_view(std::int64_t x, std::int64_t y) {
    const std::int64_t ax = x + viewport.x1, ay = y + viewport.y1;
    return ax >= viewport.clip_x1 && ax <= viewport.clip_x2 && ay >= viewport.clip_y1 &&
           ay <= viewport.clip_y2;
}

}  // namespace

std::uint8_t colour_number(int colour) { return static_cast<std::uint8_t>(colour & 15); }

void set_view_pixel(std::int64_t x, std::int64_t y, std::uint8_t colour) {
    if (!inside_view(x, y)) return;
    plane.pixels[y + viewport.y1][x + viewport.x1] = colour;
}

namespace {

// Clip rectangle in viewport coordinates.
std::int64_t clip_left() { return viewport.clip_x1 - viewport.x1; }
std::int64_t clip_right() { return viewport.clip_x2 - viewport.x1; }
std::int64_t clip_top() { return viewport.clip_y1 - viewport.y1; }
std::int64_t clip_bottom() { return viewport.clip_y2 - viewport.y1; }

}  // namespace

// Pixel i of the line (0 at the first point) lies i steps along the major
// axis and round(i * minor / major) along the minor one, ties away from the
// first point. Only the steps whose major coordinate falls inside the clip
// rectangle are visited; the style bit is taken from i, so the pattern keeps
// its phase however much of the line is clipped away.
void raster_line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                 std::uint8_t colour, std::uint16_t style) {
    if (viewport.clip_x1 > viewport.clip_x2 || viewport.clip_y1 > viewport.clip_y2) return;
    const std::int64_t dx = x2 - x1, dy = y2 - y1;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major = x_major ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t minor = x_major ? std::llabs(dy) : std::llabs(dx);
    const int major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
    const int minor_step = (x_major ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t major_start = x_major ? x1 : y1;
    const std::int64_t minor_start = x_major ? y1 : x1;
    const std::int64_t lo = x_major ? clip_left() : clip_top();
    const std::int64_t hi = x_major ? clip_right() : clip_bottom();

    std::int64_t first = major_step > 0 ? lo - major_start : major_start - hi;
    std::int64_t last = major_step > 0 ? hi - major_start : major_start - lo;
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, major);
    if (first > last) return;

    // minor offset = (2 i minor + major) / (2 major), kept as quotient and
    // remainder so each step is one addition.
    std::int64_t offset = 0, remainder = 0;
    const std::int64_t denominator = 2 * major;
    if (major > 0) {
        const Wide numerator = Wide(2) * first * minor + major;
        offset = static_cast<std::int64_t>(numerator / denominator);
        remainder = static_cast<std::int64_t>(numerator % denominator);
    }
    for (std::int64_t i = first; i <= last; ++i) {
        if (style & (0x8000u >> (i & 15))) {
            const std::int64_t a = major_start + major_step * i;
            const std::int64_t b = minor_start + minor_step * offset;
            if (x_major) set_view_pixel(a, b, colour);
            else set_view_pixel(b, a, colour);
        }
        remainder += 2 * minor;
        if (remainder >= denominator && denominator > 0) {
            remainder -= denominator;
            ++offset;
        }
    }
}

namespace {

// Absolute fill of plane pixels, clipped to the plane only.
void fill_plane(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, kScreenWidth - 1);
    y2 = std::min(y2, kScreenHeight - 1);
    for (int y = y1; y <= y2; ++y) {
        if (x1 <= x2) std::memset(&plane.pixels[y][x1], colour, static_cast<std::size_t>(x2 - x1 + 1));
    }
}

}  // namespace

std::int64_t round_coordinate(float v) {
    if (std::isnan(v)) return 0;
    // Far beyond the plane every coordinate clips the same way.
    const float limit = 1e12f;
    return static_cast<std::int64_t>(std::llround(std::clamp(v, -limit, limit)));
}

namespace {

// One 8x8 grid cell: glyph pixels in the text colour, the rest colour 0.
void paint_cell(int row, int column, unsigned char code, int colour) {
    const std::uint8_t* font = rom_font(8);
    const int x0 = (column - 1) * kCell, y0 = (row - 1) * kCell;
    for (int r = 0; r < kCell; ++r) {
        const std::uint8_t bits = font ? font[code * kCell + r] : 0;
        for (int c = 0; c < kCell; ++c) {
            plane.pixels[y0 + r][x0 + c] = (bits & (0x80 >> c)) ? colour_number(colour) : 0;
        }
    }
}

void scroll_grid() {
    std::memmove(&plane.pixels[0][0], &plane.pixels[kCell][0],
                 static_cast<std::size_t>(kScreenWidth) * (kScreenHeight - kCell));
    std::memset(&plane.pixels[kScreenHeight - kCell][0], 0,
                static_cast<std::size_t>(kScreenWidth) * kCell);
}

void grid_line_break() {
    cursor.column = 1;
    if (cursor.row >= kGridRows) scroll_grid();
    else ++cursor.row;
}

void reset_screen_state() {
    std::memset(plane.pixels, 0, sizeof plane.pixels);
    set_standard_palette();
    reset_viewport();
    reset_world_window();
    cursor = TextCursor{};
    pen = Pen{};
}

}  // namespace

// [SECTION] Mode and text grid

void set_graphics_mode() { reset_screen_state(); }

void set_text_mode() { reset_screen_state(); }

void set_text_grid(int, int) {
    // Only the 80x60 grid of 8x8 cells exists on this plane.
    reset_screen_state();
}

void clear_screen() {
    std::memset(plane.pixels, 0, sizeof plane.pixels);
    cursor.row = 1;
    cursor.column = 1;
}

void set_text_colour(int colour) { cursor.colour = colour; }

int text_colour() { return cursor.colour; }

void locate(int row, int column) {
    cursor.row = std::clamp(row, 1, kGridRows);
    cursor.column = std::clamp(column, 1, kGridColumns);
}

void print_text(const std::string& text, bool line_break) {
    for (char ch : text) {
        // The wrap is taken lazily so that a full row followed by a line
        // break moves down one row, not two.
        if (cursor.column > kGridColumns) grid_line_break();
        paint_cell(cursor.row, cursor.column, static_cast<unsigned char>(ch), cursor.colour);
        ++cursor.column;
    }
    if (line_break) grid_line_break();
}

void print_at(const std::string& text, int row, int column, int colour) {
    set_text_colour(colour);
    locate(row, column);
    print_text(text, true);
}

void print_text_mode(const std::string& text, int row, int column) {
    // A message may follow a fade to black, so the palette is restored too.
    std::memset(plane.pixels, 0, sizeof plane.pixels);
    set_standard_palette();
    const std::uint8_t* font = rom_font(16);
    int x0 = (column - 1) * 8;
    const int y0 = (row - 1) * 16;
    for (char ch : text) {
        const unsigned char code = static_cast<unsigned char>(ch);
        for (int r = 0; r < 16; ++r) {
            const std::uint8_t bits = font ? font[code * 16 + r] : 0;
            for (int c = 0; c < 8; ++c) {
                const int x = x0 + c, y = y0 + r;
                if ((bits & (0x80 >> c)) && x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) {
                    plane.pixels[y][x] = kLightGrey;
                }
            }
        }
        x0 += 8;
    }
    platform_text_mode_message(row, column, text);
    platform_present(true);
}

// [SECTION] Pixels, lines and boxes

void plot(int x, int y, int colour) {
    set_view_pixel(x, y, colour_number(colour));
    pen.x = static_cast<float>(x);
    pen.y = static_cast<float>(y);
}

int point(int x, int y) {
    if (!inside_view(x, y)) return -1;
    return plane.pixels[y + viewport.y1][x + viewport.x1];
}

void draw_line(int x1, int y1, int x2, int y2, int colour, std::uint16_t style) {
    raster_line(x1, y1, x2, y2, colour_number(colour), style);
    pen.x = static_cast<float>(x2);
    pen.y = static_cast<float>(y2);
}

void draw_box(int x1, int y1, int x2, int y2, int colour) {
    const std::uint8_t c = colour_number(colour);
    raster_line(x1, y1, x2, y1, c, 0xFFFF);
    raster_line(x1, y2, x2, y2, c, 0xFFFF);
    raster_line(x1, y1, x1, y2, c, 0xFFFF);
    raster_line(x2, y1, x2, y2, c, 0xFFFF);
}

void fill_box(int x1, int y1, int x2, int y2, int colour) {
    const std::int64_t left = std::max<std::int64_t>(std::min(x1, x2), clip_left());
    const std::int64_t right = std::min<std::int64_t>(std::max(x1, x2), clip_right());
    const std::int64_t top = std::max<std::int64_t>(std::min(y1, y2), clip_top());
    const std::int64_t bottom = std::min<std::int64_t>(std::max(y1, y2), clip_bottom());
    if (left > right || top > bottom) return;
    fill_plane(static_cast<int>(left + viewport.x1), static_cast<int>(top + viewport.y1),
               static_cast<int>(right + viewport.x1), static_cast<int>(bottom + viewport.y1),
               colour_number(colour));
}

// [SECTION] Curves and fills

void draw_circle(float x, float y, float radius, int colour, float start_angle, float end_angle,
                 float aspect) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius) || radius < 0) return;
    if (!std::isfinite(aspect) || aspect <= 0) aspect = 1.0f;
    const std::uint8_t c = colour_number(colour);
    const float rx = aspect > 1.0f ? radius / aspect : radius;
    const float ry = aspect < 1.0f ? radius * aspect : radius;

    const bool full = start_angle == kFullCircle && end_angle == kFullCircle;
    const float start_raw = start_angle == kFullCircle ? 0.0f : start_angle;
    const float end_raw = end_angle == kFullCircle ? kTwoPi : end_angle;
    float start = std::fabs(start_raw), end = std::fabs(end_raw);
    if (start > kTwoPi) start = std::fmod(start, kTwoPi);
    if (end > kTwoPi) end = std::fmod(end, kTwoPi);
    float span = end - start;
    if (span < 0) span += kTwoPi;

    const std::int64_t cx = round_coordinate(x), cy = round_coordinate(y);
    // t is the angle of the exact point (before rounding) on the unit circle
    // the ellipse is stretched from.
    auto on_arc = [&](float v, float u) {
        if (full) return true;
        float t = std::atan2(v, u);
        if (t < 0) t += kTwoPi;
        float d = t - start;
        if (d < 0) d += kTwoPi;
        return d <= span + 1e-4f;
    };

    const float diagonal = std::sqrt(rx * rx + ry * ry);
    if (diagonal == 0.0f) {
        set_view_pixel(cx, cy, c);
    } else {
        // Steps along x where the outline is flatter than 45 degrees, along
        // y where it is steeper: a thin, gap-free outline at any radius.
        const float x_extent = rx * rx / diagonal, y_extent = ry * ry / diagonal;
        const std::int64_t kx = static_cast<std::int64_t>(std::min(x_extent, 1e12f));
        const std::int64_t ky = static_cast<std::int64_t>(std::min(y_extent, 1e12f));
        const std::int64_t k_first = std::max(-kx, clip_left() - cx);
        const std::int64_t k_last = std::min(kx, clip_right() - cx);
        for (std::int64_t k = k_first; k <= k_last; ++k) {
            const float u = rx > 0 ? static_cast<float>(k) / rx : 0.0f;
            const float v = std::sqrt(std::max(0.0f, 1.0f - u * u));
            const std::int64_t dy = static_cast<std::int64_t>(std::llround(std::min(v * ry, 1e12f)));
            if (on_arc(v, u)) set_view_pixel(cx + k, cy - dy, c);
            if (on_arc(-v, u)) set_view_pixel(cx + k, cy + dy, c);
        }
        const std::int64_t j_first = std::max(-ky, clip_top() - cy);
        const std::int64_t j_last = std::min(ky, clip_bottom() - cy);
        for (std::int64_t j = j_first; j <= j_last; ++j) {
            const float v = ry > 0 ? -static_cast<float>(j) / ry : 0.0f;  // upwards positive
            const float u = std::sqrt(std::max(0.0f, 1.0f - v * v));
            const std::int64_t dx = static_cast<std::int64_t>(std::llround(std::min(u * rx, 1e12f)));
            if (on_arc(v, u)) set_view_pixel(cx + dx, cy + j, c);
            if (on_arc(v, -u)) set_view_pixel(cx - dx, cy + j, c);
        }
    }

    // A negative angle also draws the radius to that end of the arc.
    auto radius_line = [&](float angle) {
        const float ex = static_cast<float>(cx) + rx * std::cos(angle);
        const float ey = static_cast<float>(cy) - ry * std::sin(angle);
        raster_line(cx, cy, round_coordinate(ex), round_coordinate(ey), c, 0xFFFF);
    };
    if (start_angle != kFullCircle && start_angle < 0) radius_line(start);
    if (end_angle != kFullCircle && end_angle < 0) radius_line(end);

    pen.x = x;
    pen.y = y;
}

void flood_fill(int x, int y, int fill_colour, int border_colour) {
    if (!inside_view(x, y)) return;
    const std::uint8_t fill = colour_number(fill_colour), border = colour_number(border_colour);
    const int left = static_cast<int>(clip_left()), right = static_cast<int>(clip_right());
    const int top = static_cast<int>(clip_top()), bottom = static_cast<int>(clip_bottom());
    const int width = right - left + 1;
    std::vector<std::uint8_t> done(static_cast<std::size_t>(width) * (bottom - top + 1), 0);
    auto pixel = [&](int px, int py) -> std::uint8_t& {
        return plane.pixels[py + viewport.y1][px + viewport.x1];
    };
    // Pixels already of the fill colour are passed through, not treated as a
    // wall, so only the border colour stops the fill.
    auto open = [&](int px, int py) {
        return !done[static_cast<std::size_t>(py - top) * width + (px - left)] &&
               pixel(px, py) != border;
    };

    // Scanline fill with an explicit stack of seeds.
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        const auto [sx, sy] = seeds.back();
        seeds.pop_back();
        if (!open(sx, sy)) continue;
        int run_left = sx, run_right = sx;
        while (run_left > left && open(run_left - 1, sy)) --run_left;
        while (run_right < right && open(run_right + 1, sy)) ++run_right;
        for (int px = run_left; px <= run_right; ++px) {
            pixel(px, sy) = fill;
            done[static_cast<std::size_t>(sy - top) * width + (px - left)] = 1;
        }
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < top || ny > bottom) continue;
            bool in_run = false;
            for (int px = run_left; px <= run_right; ++px) {
                const bool o = open(px, ny);
                if (o && !in_run) seeds.push_back({px, ny});
                in_run = o;
            }
        }
    }
}


// [SECTION] Saving and restoring

Image save_rect(int x1, int y1, int x2, int y2) {
    // Rectangles are kept within a screen's size of the plane, so a wild
    // coordinate cannot ask for gigabytes.
    auto keep_x = [](int v) { return std::clamp(v, -kScreenWidth, 2 * kScreenWidth - 1); };
    auto keep_y = [](int v) { return std::clamp(v, -kScreenHeight, 2 * kScreenHeight - 1); };
    const int left = keep_x(std::min(x1, x2)), right = keep_x(std::max(x1, x2));
    const int top = keep_y(std::min(y1, y2)), bottom = keep_y(std::max(y1, y2));
    Image image;
    image.width = right - left + 1;
    image.height = bottom - top + 1;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (inside_view(x, y)) {
                image.pixels[static_cast<std::size_t>(y - top) * image.width + (x - left)] =
                    plane.pixels[y + viewport.y1][x + viewport.x1];
            }
        }
    }
    return image;
}

void put_image(int x, int y, const Image& image, PutMode mode) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<std::size_t>(image.width) * image.height) {
        return;
    }
    const std::int64_t first_row = std::max<std::int64_t>(0, clip_top() - y);
    const std::int64_t last_row = std::min<std::int64_t>(image.height - 1, clip_bottom() - y);
    const std::int64_t first_col = std::max<std::int64_t>(0, clip_left() - x);
    const std::int64_t last_col = std::min<std::int64_t>(image.width - 1, clip_right() - x);
    for (std::int64_t r = first_row; r <= last_row; ++r) {
        for (std::int64_t c = first_col; c <= last_col; ++c) {
            std::uint8_t& target = plane.pixels[y + r + viewport.y1][x + c + viewport.x1];
            const std::uint8_t source = colour_number(image.pixels[r * image.width + c]);
            target = mode == PutMode::Xor ? colour_number(target ^ source) : source;
        }
    }
}

// Row 470 is the status bar's first row: the chart area ends above it, so
// clearing it leaves the status bar whole.
void clear_chart_area() { fill_plane(0, 0, kScreenWidth - 1, 469, 0); }

// [SECTION] Viewport and world window

void set_viewport(int x1, int y1, int x2, int y2, int fill_colour, int border_colour) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (border_colour >= 0) {
        reset_viewport();
        draw_box(left - 1, top - 1, right + 1, bottom + 1, border_colour);
    }
    viewport.x1 = left;
    viewport.y1 = top;
    viewport.x2 = right;
    viewport.y2 = bottom;
    viewport.clip_x1 = std::max(left, 0);
    viewport.clip_y1 = std::max(top, 0);
    viewport.clip_x2 = std::min(right, kScreenWidth - 1);
    viewport.clip_y2 = std::min(bottom, kScreenHeight - 1);
    if (fill_colour >= 0) fill_box(0, 0, right - left, bottom - top, fill_colour);
}

void reset_viewport() { viewport = Viewport{}; }

void set_world_window(float wx1, float wy1, float wx2, float wy2) {
    if (wx1 == wx2 || wy1 == wy2) return;   // would map everything onto one line
    world.active = true;
    world.x_min = std::min(wx1, wx2);
    world.x_max = std::max(wx1, wx2);
    world.y_min = std::min(wy1, wy2);
    world.y_max = std::max(wy1, wy2);
}

void reset_world_window() { world = WorldWindow{}; }

bool world_window_active() { return world.active; }

float world_to_view_x(float wx) {
    if (!world.active) return wx;
    const float span = static_cast<float>(viewport.x2 - viewport.x1);
    const float result = (wx - world.x_min) * span / (world.x_max - world.x_min);
    return result;
}

float world_to_view_y(float wy) {
    if (!world.active) return wy;
    const float span = static_cast<float>(viewport.y2 - viewport.y1);
    const float result = (world.y_max - wy) * span / (world.y_max - world.y_min);
    return result;
}

float world_to_view_length(float world_length) {
    if (!world.active) return world_length;
    const float span = static_cast<float>(viewport.x2 - viewport.x1);
    const float result = world_length * span / (world.x_max - world.x_min);
    return result;
}

// [SECTION] Panels

Rect draw_panel(int x, int y, int width, int height, int face_colour, int relief, int border_width,
                bool outline, const std::string& title) {
    if (outline) draw_box(x - 1, y - 1, x + width + 1, y + height + 1, kDarkGrey);
    fill_box(x, y, x + width, y + height, face_colour);
    if (!title.empty()) draw_font_text(x + 5, y + 2, title, kBlue, kLightGrey);
    Rect ring{x, y, x + width, y + height};
    for (int k = 0; k < border_width; ++k) {
        ring = Rect{x + k, y + k, x + width - k, y + height - k};
        if (relief != 0 && relief != 1) continue;
        const std::uint8_t light = relief == 1 ? kWhite : kDarkGrey;
        const std::uint8_t shadow = relief == 1 ? kDarkGrey : kWhite;
        raster_line(ring.x1, ring.y2, ring.x2, ring.y2, shadow, 0xFFFF);   // bottom
        raster_line(ring.x2, ring.y1, ring.x2, ring.y2, shadow, 0xFFFF);   // right
        raster_line(ring.x1, ring.y1, ring.x1, ring.y2, light, 0xFFFF);    // left
        raster_line(ring.x1, ring.y1, ring.x2, ring.y1, light, 0xFFFF);    // top
    }
    return ring;
}

void draw_frame(int x, int y, int width, int height) {
    draw_panel(x, y, width, height, kLightGrey, 1, 1, false, "");
}

// [SECTION] Palette

void set_palette_entry(int colour_number, int red, int green, int blue) {
    if (colour_number < 0 || colour_number > 255) return;
    plane.dac[colour_number][0] = static_cast<std::uint8_t>(std::clamp(red, 0, 63));
    plane.dac[colour_number][1] = static_cast<std::uint8_t>(std::clamp(green, 0, 63));
    plane.dac[colour_number][2] = static_cast<std::uint8_t>(std::clamp(blue, 0, 63));
}

Palette read_palette() {
    Palette palette;
    std::memcpy(palette.rgb, plane.dac, sizeof palette.rgb);
    return palette;
}

void write_palette(const Palette& palette) {
    for (int n = 0; n < 256; ++n) {
        set_palette_entry(n, palette.rgb[n][0], palette.rgb[n][1], palette.rgb[n][2]);
    }
}

void set_standard_palette() {
    static const std::uint8_t standard[16][3] = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0x2A}, {0x00, 0x2A, 0x00}, {0x00, 0x2A, 0x2A},
        {0x2A, 0x00, 0x00}, {0x2A, 0x00, 0x2A}, {0x2A, 0x15, 0x00}, {0x2A, 0x2A, 0x2A},
        {0x15, 0x15, 0x15}, {0x15, 0x15, 0x3F}, {0x15, 0x3F, 0x15}, {0x15, 0x3F, 0x3F},
        {0x3F, 0x15, 0x15}, {0x3F, 0x15, 0x3F}, {0x3F, 0x3F, 0x15}, {0x3F, 0x3F, 0x3F},
    };
    std::memset(plane.dac, 0, sizeof plane.dac);
    std::memcpy(plane.dac, standard, sizeof standard);
}

namespace {

// True when no pixel of the plane shows anything but black through the palette.
bool shows_only_black(const Palette& palette) {
    bool used[256] = {};
    for (const auto& row : plane.pixels)
        for (std::uint8_t pixel : row) used[pixel] = true;
    for (int n = 0; n < 256; ++n) {
        const auto& rgb = palette.rgb[n];
        if (used[n] && (rgb[0] | rgb[1] | rgb[2]) != 0) return false;
    }
    return true;
}

}  // namespace

void fade_out(const Palette& palette) {
    // Fading a screen that shows nothing would be a second of black for nobody.
    Palette working = palette;
    if (shows_only_black(palette)) {
        for (auto& entry : working.rgb)
            for (auto& component : entry) component = static_cast<std::uint8_t>(component > 64 ? component - 64 : 0);
        write_palette(working);
        platform_present(true);
        return;
    }
    for (int step = 0; step < 64; ++step) {
        for (auto& entry : working.rgb) {
            for (auto& component : entry) {
                if (component > 0) --component;
            }
        }
        write_palette(working);
        platform_present(true);
    }
}

void fade_in(const Palette& palette) {
    Palette working{};
    for (int step = 0; step < 64; ++step) {
        for (int n = 0; n < 256; ++n) {
            for (int k = 0; k < 3; ++k) {
                if (working.rgb[n][k] < palette.rgb[n][k]) ++working.rgb[n][k];
            }
        }
        write_palette(working);
        platform_present(true);
    }
}

int display_type() { return platform_display_type(); }
