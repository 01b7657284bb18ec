// The one interface between KELVORAN and the machine: the graphics plane with
// its DAC palette, the keyboard, the mouse, the clock and the program's end.
// Three backends fill it (SDL2 window, headless script, a web page's canvas);
// nothing outside src/platform includes SDL or emscripten. Files are in files.h, adapter fonts in rom_fonts.h.
#pragma once

#include <cstdint>
#include <string>

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The graphics plane: one colour number (0..15) per pixel, and the 256-entry
// DAC of 6-bit components. Colour n shows DAC entry n, so a palette write
// recolours the whole screen at once, as on VGA hardware.
struct Plane {
    std::uint8_t pixels[kScreenHeight][kScreenWidth];
    std::uint8_t dac[256][3];
};
extern Plane plane;

struct ClockReading {
    int year, month, day;        // calendar date, month 1..12
    int hour, minute, second;    // time of day
};

// Thrown to end the program from anywhere (stop question answered, window
// closed, script used up, a fatal start-up check). main() catches it.
struct ProgramEnd {
    int status;
};
[[noreturn]] void platform_end_program(int status);

// A backend is a record of functions; entries it lacks stay null.
struct PlatformBackend {
    const char* name;
    // Shows the plane; rate-limited to about 60 frames a second unless forced.
    void (*present)(bool force);
    // Non-blocking read: empty, one character, or "\0" followed by a PC scan code.
    std::string (*poll_key)();
    void (*flush_keys)();
    bool (*mouse_reset)();
    void (*mouse_visible)(bool shown);
    void (*mouse_state)(int& buttons, int& x, int& y);
    void (*mouse_set_position)(int x, int y);
    void (*mouse_set_x_range)(int min, int max);
    void (*mouse_set_y_range)(int min, int max);
    ClockReading (*clock)();
    // Waits at most ms milliseconds, returning early when a key is waiting.
    void (*wait_ms)(int ms);
    // Message printed on the text-mode screen (and echoed to stderr).
    void (*text_mode_message)(int row, int column, const std::string& text);
    void (*shutdown)();
};

// The active backend; set by window_backend_start or headless_backend_start.
extern const PlatformBackend* platform;

// Forwarders used by src/screen; each is harmless when no backend is active.
void platform_present(bool force = false);
std::string platform_poll_key();
void platform_flush_keys();
bool platform_mouse_reset();
void platform_mouse_visible(bool shown);
void platform_mouse_state(int& buttons, int& x, int& y);
void platform_mouse_set_position(int x, int y);
void platform_mouse_set_x_range(int min, int max);
void platform_mouse_set_y_range(int min, int max);
ClockReading platform_clock();
void platform_wait_ms(int ms);
void platform_text_mode_message(int row, int column, const std::string& text);
void platform_shutdown();
// 8 (colour VGA) when a display is open, 0 when none is.
int platform_display_type();

// The plane as seen through the DAC: 640*480 pixels, each packed 0xRRGGBBFF
// (SDL_PIXELFORMAT_RGBA8888), 6-bit components scaled by 255/63.
void plane_to_rgba(std::uint32_t* out);

// A 6-bit DAC component as an 8-bit intensity.
inline std::uint8_t dac_to_8bit(std::uint8_t component) {
    return static_cast<std::uint8_t>(component >= 63 ? 255 : component * 255 / 63);
}
