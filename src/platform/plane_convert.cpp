// Colour numbers to true colour through the DAC, as a frame is shown.
#include <algorithm>
#include <cstdint>

#include "platform/platform.h"

void plane_to_rgba(std::uint32_t* out) {
    // One look-up per colour number, so the per-pixel work is a table read.
    std::uint32_t colours[256];
    for (int n = 0; n < 256; ++n) {
        const std::uint32_t r = plane.dac[n][0] * 255u / 63u;
        const std::uint32_t g = plane.dac[n][1] * 255u / 63u;
        const std::uint32_t b = plane.dac[n][2] * 255u / 63u;
        colours[n] = (std::min(r, 255u) << 24) | (std::min(g, 255u) << 16) | (std::min(b, 255u) << 8) | 0xFFu;
    }
    const std::uint8_t* pixel = &plane.pixels[0][0];
    for (int k = 0; k < kScreenWidth * kScreenHeight; ++k) out[k] = colours[pixel[k]];
}
