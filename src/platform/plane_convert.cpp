// Colour numbers to true colour through the DAC, as a frame is shown.
#include <cstdint>

#include "platform/platform.h"

void plane_to_rgba(std::uint32_t* out) {
    // One look-up per colour number, so the per-pixel work is a table read.
    std::uint32_t colours[256];
    for (int n = 0; n < 256; ++n) {
        const std::uint32_t r = dac_to_8bit(plane.dac[n][0]);
        const std::uint32_t g = dac_to_8bit(plane.dac[n][1]);
        const std::uint32_t b = dac_to_8bit(plane.dac[n][2]);
        colours[n] = (r << 24) | (g << 16) | (b << 8) | 0xFFu;
    }
    const std::uint8_t* pixel = &plane.pixels[0][0];
    for (int k = 0; k < kScreenWidth * kScreenHeight; ++k) out[k] = colours[pixel[k]];
}
