// Pictures of the screen in files: the 4-bit BMP, the GIF87a and the PNG
// writers, the progress bar they show, and the rules that pick a format from
// a typed name. Each writer fills a temporary file beside the target and
// renames it over the target only when the picture is complete; it returns
// 0 or the error code of the failed step (nothing is shown: the caller
// reports it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class PictureFormat { None, Bitmap, Gif, Png };

// A typed name as the save dialog takes it: blanks around it removed, upper
// case, cut at a carriage return, trailing blanks and NULs removed.
std::string picture_name_from_field(const std::string& field);
// ".PNG" at the end gives PNG; otherwise "BMP" anywhere gives a bitmap (also
// when "GIF" is there too), otherwise "GIF" anywhere a GIF; else none.
PictureFormat picture_format(const std::string& name);

// Outline (x, y)-(x + 209, y + 20) in red, yellow up to 208 * fraction, black after.
void draw_progress_bar(int x, int y, float fraction);
// The bar of a picture being written: the writers report every row, but the
// bar has only 208 widths, so it is drawn (and shown) only when its width
// changes.
struct ProgressBar {
    int x = 0, y = 0;
    int width = -1;  // the filled width on screen; -1 before the first drawing
};
void update_progress_bar(ProgressBar& bar, float fraction);

// 640x480, 4 bits a pixel, rows bottom-up; written as bmp_file_name says:
// blanks around the name removed, ".BMP" appended to a name without a ".".
// The bar runs at (10, 440) and is gone afterwards.
int save_screen_bmp(const std::string& file_name);
std::string bmp_file_name(const std::string& file_name);

// The same encoding of any width x height picture of colour numbers (rows
// from the top, each pixel's low four bits kept), in memory; empty for a
// side outside 1 to kBmpMaxSide.
constexpr int kBmpMaxSide = 16384;
std::vector<std::uint8_t> bmp_bytes(int width, int height, const std::uint8_t* pixels,
                                    const std::uint8_t (*dac)[3]);

// The rectangle (x1, y1)-(x2, y2) as the one image of a GIF87a file whose
// logical screen is width x height; colours is 2, 16 or 256 and
// palette_flag 2 writes the global colour table. The bar runs at (10, 10).
int save_screen_gif(const std::string& file_name, int width, int height, int x1, int y1, int x2,
                    int y2, int colours, int palette_flag);

// The screen as a palette PNG, each pixel enlarged to scale x scale.
int save_screen_png(const std::string& file_name, int scale = 1);

// The GIF coder on its own, for a picture of `colours` colour numbers read
// row by row: every code with its width in bits, from the first clear code
// to the end code and the padding code after it, and the bytes they pack into.
struct GifCode {
    int code;
    int bits;
};
std::vector<GifCode> gif_lzw_codes(const std::vector<std::uint8_t>& pixels, int colours);
std::vector<std::uint8_t> gif_lzw_bytes(const std::vector<std::uint8_t>& pixels, int colours);
