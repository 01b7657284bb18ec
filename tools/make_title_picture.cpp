// Draws the title picture with the program's own primitives and writes it as
// a saved-image file: data/Kelvoran.pic (23,513 bytes).
//
//   build/make_title_picture data/Kelvoran.pic
//
// The start-up puts the picture by exclusive-or on a screen filled with
// colour 11, so every pixel is stored as (wanted colour XOR 11): a 0 leaves
// the background showing.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace {

constexpr int kLeft = 130, kTop = 150;          // where the start-up puts it
constexpr int kWidth = 376, kHeight = 125;
constexpr int kBackground = 11;
constexpr std::size_t kFileSize = 23513;

// The name in the 8x16 set at size 64, then every pixel blown up to a 2x2
// block: chunky letters 32 pixels a character, 64 high.
void draw_name(int x, int y, const std::string& name, int colour_top, int colour_bottom) {
    const int w = 16 * static_cast<int>(name.size()), h = 32;
    Image backup = save_rect(0, 0, w - 1, h - 1);
    fill_box(0, 0, w - 1, h - 1, 0);
    draw_rom_text(0, 0, name, 15, 64);
    Image glyphs = save_rect(0, 0, w - 1, h - 1);
    put_image(0, 0, backup, PutMode::Copy);
    for (int gy = 0; gy < h; ++gy) {
        for (int gx = 0; gx < w; ++gx) {
            if (glyphs.pixels[gy * w + gx] == 0) continue;
            const int colour = gy < h / 2 ? colour_top : colour_bottom;
            fill_box(x + 2 * gx, y + 2 * gy, x + 2 * gx + 1, y + 2 * gy + 1, colour);
        }
    }
}

// A small zodiac wheel: rim, twelve spokes, a star at every sign's middle.
void draw_wheel(int cx, int cy, int r) {
    draw_circle(cx, cy, r, 8);
    draw_circle(cx, cy, r - 1, 8);
    draw_circle(cx, cy, r - 12, 8);
    draw_circle(cx, cy, r / 4, 14);
    for (int k = 0; k < 12; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 6.0f;
        const float ca = std::cos(a), sa = std::sin(a);
        draw_line(cx + static_cast<int>(std::lround(ca * (r / 4))),
                  cy - static_cast<int>(std::lround(sa * (r / 4))),
                  cx + static_cast<int>(std::lround(ca * r)),
                  cy - static_cast<int>(std::lround(sa * r)), 8);
        const float m = a + 3.14159265f / 12.0f;
        const int sx = cx + static_cast<int>(std::lround(std::cos(m) * (r - 6)));
        const int sy = cy - static_cast<int>(std::lround(std::sin(m) * (r - 6)));
        draw_line(sx - 2, sy, sx + 2, sy, k % 3 == 0 ? 12 : 14);
        draw_line(sx, sy - 2, sx, sy + 2, k % 3 == 0 ? 12 : 14);
    }
    // The Sun in the hub.
    fill_box(cx - 1, cy - 1, cx + 1, cy + 1, 12);
}

void draw_sparkle(int x, int y, int colour) {
    draw_line(x - 3, y, x + 3, y, colour);
    draw_line(x, y - 3, x, y + 3, colour);
    plot(x - 1, y - 1, colour);
    plot(x + 1, y + 1, colour);
    plot(x - 1, y + 1, colour);
    plot(x + 1, y - 1, colour);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "data/Kelvoran.pic";
    set_standard_palette();
    fill_box(0, 0, kScreenWidth - 1, kScreenHeight - 1, kBackground);

    // Wheels at both ends, the name between them with a black shadow.
    draw_wheel(kLeft + 30, kTop + 44, 28);
    draw_wheel(kLeft + kWidth - 31, kTop + 44, 28);
    const int name_x = kLeft + (kWidth - 256) / 2, name_y = kTop + 10;
    draw_name(name_x + 3, name_y + 3, "KELVORAN", 8, 8);
    draw_name(name_x, name_y, "KELVORAN", 14, 12);

    // An ecliptic under the name, dotted with the planets.
    draw_line(kLeft + 4, name_y + 74, kLeft + kWidth - 5, name_y + 74, 8, 0xF0F0);
    const int planets[] = {14, 15, 7, 10, 12, 6, 4, 9, 1, 5};
    for (int k = 0; k < 10; ++k) {
        const int px = name_x + 8 + k * 27;
        draw_circle(px, name_y + 74, 2, planets[k]);
        flood_fill(px, name_y + 74, planets[k], planets[k]);
    }
    draw_sparkle(kLeft + 112, kTop + 4, 15);
    draw_sparkle(kLeft + 300, kTop + 96, 15);
    draw_sparkle(kLeft + 40, kTop + 100, 14);

    Image picture = save_rect(kLeft, kTop, kLeft + kWidth - 1, kTop + kHeight - 1);
    for (auto& p : picture.pixels) p = static_cast<std::uint8_t>(p ^ kBackground);

    std::vector<std::uint8_t> payload = encode_image_payload(picture);
    const std::size_t payload_size = kFileSize - 7;
    if (payload.size() > payload_size) {
        std::fprintf(stderr, "picture too large: %zu bytes\n", payload.size());
        return 1;
    }
    payload.resize(payload_size, 0);
    std::vector<std::uint8_t> file = {253, 0x00, 0xA0, 0x00, 0x00,
                                      static_cast<std::uint8_t>(payload_size & 0xFF),
                                      static_cast<std::uint8_t>(payload_size >> 8)};
    file.insert(file.end(), payload.begin(), payload.end());
    std::FILE* f = std::fopen(out.c_str(), "wb");
    if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size() || std::fclose(f) != 0) {
        std::perror(out.c_str());
        return 1;
    }
    std::printf("%s: %zu bytes\n", out.c_str(), file.size());
    return 0;
}
