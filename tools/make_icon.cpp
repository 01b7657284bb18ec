// Draws the desktop icon with the program's own primitives and writes it as
// PNG files of 48, 128 and 256 pixels: a night-blue disc with the zodiac
// wheel, its twelve spokes and the Sun in the hub. Colour 0 is transparent.
//
//   build/make_icon OUTPUT_DIR      -> OUTPUT_DIR/kelvoran-48.png, -128, -256
//
// The build runs it; the pictures are installed under share/icons/hicolor.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/screen.h"

namespace {

int scaled(int size, float fraction) {
    return static_cast<int>(std::lround(static_cast<float>(size) * fraction));
}

// The icon in the top-left size x size square of the plane.
void draw_icon(int size) {
    fill_box(0, 0, kScreenWidth - 1, kScreenHeight - 1, kBlack);
    const float c = static_cast<float>(size - 1) / 2.0f;
    const int centre = static_cast<int>(c);
    const float outer = c - 1.0f;
    draw_circle(c, c, outer, kLightGrey);
    flood_fill(centre, centre, kBlue, kLightGrey);
    const float band = outer * 0.78f, hub = outer * 0.28f;
    draw_circle(c, c, band, kYellow);
    if (size >= 128) draw_circle(c, c, outer - 2.0f, kLightGrey);
    for (int k = 0; k < 12; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 6.0f;
        draw_line(static_cast<int>(std::lround(c + std::cos(a) * hub)),
                  static_cast<int>(std::lround(c - std::sin(a) * hub)),
                  static_cast<int>(std::lround(c + std::cos(a) * band)),
                  static_cast<int>(std::lround(c - std::sin(a) * band)), kLightCyan);
        // A dot in the middle of every sign's band, red for the fire signs.
        const float m = a + 3.14159265f / 12.0f, r = (band + outer) / 2.0f;
        const int dx = static_cast<int>(std::lround(c + std::cos(m) * r));
        const int dy = static_cast<int>(std::lround(c - std::sin(m) * r));
        const int dot = scaled(size, 0.015f);
        fill_box(dx - dot, dy - dot, dx + dot, dy + dot, k % 3 == 0 ? kLightRed : kWhite);
    }
    // The Sun: a filled yellow disc with a red rim.
    draw_circle(c, c, hub, kLightRed);
    flood_fill(centre, centre, kYellow, kLightRed);
    draw_circle(c, c, hub, kLightRed);
}

bool write_icon(const std::string& path, int size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint8_t colour = plane.pixels[y][x];
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            for (int i = 0; i < 3; ++i) p[i] = dac_to_8bit(plane.dac[colour][i]);
            p[3] = colour == kBlack ? 0 : 255;
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    if (!ok) std::fprintf(stderr, "%s: %s\n", path.c_str(), image.message);
    png_image_free(&image);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    set_standard_palette();
    for (int size : {48, 128, 256}) {
        draw_icon(size);
        if (!write_icon(dir + "/kelvoran-" + std::to_string(size) + ".png", size)) return 1;
    }
    return 0;
}
