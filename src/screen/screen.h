// The screen model and drawing primitives: the 640x480 plane in 16 colours
// with an 80x60 text grid over it. Coordinates outside the plane (or the
// viewport) are clipped, never a fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum Colour : int {
    kBlack = 0, kBlue, kGreen, kCyan, kRed, kMagenta, kBrown, kLightGrey,
    kDarkGrey, kLightBlue, kLightGreen, kLightCyan, kLightRed, kLightMagenta,
    kYellow, kWhite
};

// ---- Mode and text grid -------------------------------------------------
void set_graphics_mode();
void set_text_mode();
void set_text_grid(int columns, int rows);   // clears, standard palette
void clear_screen();
void set_text_colour(int colour);
int text_colour();
void locate(int row, int column);            // rows and columns from 1
// Writes at the grid cursor; with line_break the cursor moves to the next
// row, and a break after the last row scrolls the plane up one row.
void print_text(const std::string& text, bool line_break = true);
void print_at(const std::string& text, int row, int column, int colour);
// A message on the text-mode screen (start-up failures).
void print_text_mode(const std::string& text, int row, int column);

// ---- Pixels, lines and boxes ---------------------------------------------
// Points, lines and circles move the last point referenced (the pen) as in
// BASIC: plot and draw_line to their (last) point, circles to the centre.
// Boxes leave it where it was.
void plot(int x, int y, int colour);
int point(int x, int y);                     // colour at (x, y), -1 outside
// The 16-bit style mask runs from the first point, most significant bit first.
void draw_line(int x1, int y1, int x2, int y2, int colour, std::uint16_t style = 0xFFFF);
void draw_box(int x1, int y1, int x2, int y2, int colour);
void fill_box(int x1, int y1, int x2, int y2, int colour);

// ---- Curves, fills, pen strings -------------------------------------------
constexpr float kFullCircle = -1000.0f;      // "no angle given"
// Angles in radians counterclockwise from +x; a negative angle also draws the
// radius to that end. aspect > 1 squeezes x (x radius = r / aspect), < 1 y.
void draw_circle(float x, float y, float radius, int colour,
                 float start_angle = kFullCircle, float end_angle = kFullCircle,
                 float aspect = 1.0f);
void flood_fill(int x, int y, int fill_colour, int border_colour);

struct Pen {
    float x = 320, y = 240;   // last point referenced
    int colour = 15;
    float scale = 4;          // S n: one unit is n / 4 pixels
    float angle = 0;          // TA n / A n, degrees counterclockwise
};
extern Pen pen;
// Executes a pen macro (U D L R E F G H M B N A TA S C X, upper or lower case,
// blanks ignored, "=" before a number accepted). "X n" runs macro n of
// register_pen_macro.
void draw_pen_string(const std::string& commands);
void register_pen_macro(int number, const std::string& commands);

// ---- Saving and restoring -------------------------------------------------
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;        // width * height colour numbers
};
enum class PutMode { Copy, Xor };
Image save_rect(int x1, int y1, int x2, int y2);
void put_image(int x, int y, const Image& image, PutMode mode);
// Saved-image payload: uint16 width, uint16 height (little-endian), then rows
// of packed 4-bit pixels (left pixel in the high nibble, rows padded to a
// byte), then any padding up to the header's payload length.
std::vector<std::uint8_t> encode_image_payload(const Image& image);
bool decode_image_payload(const std::uint8_t* data, std::size_t length, Image& image);
// Saved-image file: byte 253, uint16 segment, uint16 offset, uint16 payload
// length, payload. False (nothing loaded) unless the whole file is sound.
bool load_image_file(const std::string& name, Image& image);
// Raw 4-bit picture, 320 bytes a row from screen row 0; 0 bytes transparent.
// When the file cannot be opened or is empty: with fatal the program ends,
// otherwise the error is reported and false returned.
bool draw_raw_picture(const std::string& name, bool fatal);
void clear_chart_area();                     // (0,0)-(639,469) colour 0

// ---- Viewport and world window --------------------------------------------
void set_viewport(int x1, int y1, int x2, int y2, int fill_colour = -1, int border_colour = -1);
void reset_viewport();
void set_world_window(float wx1, float wy1, float wx2, float wy2);  // wy grows upwards
void reset_world_window();
bool world_window_active();
// World point to viewport pixel coordinates (identity without a window).
float world_to_view_x(float wx);
float world_to_view_y(float wy);
float world_to_view_length(float world_length);  // along x

// ---- Panels -------------------------------------------------------------
struct Rect { int x1, y1, x2, y2; };
Rect draw_panel(int x, int y, int width, int height, int face_colour, int relief,
                int border_width, bool outline, const std::string& title);
void draw_frame(int x, int y, int width, int height);

// ---- Palette --------------------------------------------------------------
struct Palette { std::uint8_t rgb[256][3]; };
void set_palette_entry(int colour_number, int red, int green, int blue);
Palette read_palette();
void write_palette(const Palette& palette);
void set_standard_palette();
void fade_out(const Palette& palette);
void fade_in(const Palette& palette);

int display_type();
