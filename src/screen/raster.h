// The pixel and line rasterising that the screen's drawing files share
// (screen.cpp, pen.cpp, picture.cpp); not for use outside src/screen.
#pragma once

#include <cstdint>

std::uint8_t colour_number(int colour);  // the 4-bit colour a pixel stores
// One pixel in viewport coordinates; nothing outside the clip rectangle.
void set_view_pixel(std::int64_t x, std::int64_t y, std::uint8_t colour);
// A styled line in viewport coordinates, clipped (style bit 15 first).
void raster_line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                 std::uint8_t colour, std::uint16_t style);
// A float coordinate to the nearest pixel; NaN gives 0, far values clip alike.
std::int64_t round_coordinate(float v);
