// The window backend: SDL2 shows the plane through the DAC, scaled and
// letterboxed, and turns keyboard and mouse events into PC key texts.
// The library is loaded only when a window opens: linked in, it and the fifty
// libraries under it cost every command-line and headless run ten
// milliseconds of start-up for nothing.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backends.h"
#include "platform/cp437.h"
#include "platform/input_queue.h"

namespace {

// The SDL functions this backend calls, taken from the library by name.
#define KELVORAN_SDL_FUNCTIONS(X)                                                            \
    X(CreateRenderer) X(CreateTexture) X(CreateWindow) X(Delay) X(DestroyRenderer)           \
    X(DestroyTexture) X(DestroyWindow) X(GetCurrentVideoDriver) X(GetDisplayUsableBounds)    \
    X(GetError) X(GetModState) X(GetRendererOutputSize) X(GetTicks) X(GetWindowFlags)        \
    X(GetWindowSize) X(Init) X(LogSetAllPriority) X(PeepEvents) X(PumpEvents) X(Quit)        \
    X(RenderClear) X(RenderCopy) X(RenderPresent) X(SetHint) X(SetRenderDrawColor)           \
    X(SetWindowFullscreen) X(SetWindowMinimumSize) X(ShowCursor) X(StartTextInput)           \
    X(StopTextInput) X(UpdateTexture) X(WaitEventTimeout) X(WarpMouseInWindow) X(getenv)

struct SdlFunctions {
#define KELVORAN_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
    KELVORAN_SDL_FUNCTIONS(KELVORAN_SDL_MEMBER)
#undef KELVORAN_SDL_MEMBER
};
SdlFunctions sdl;

// The SDL2 run-time library, once for the run (it stays loaded after
// SDL_Quit, as it would linked in); false with the loader's reason.
bool load_sdl(std::string& error) {
    static void* library = nullptr;
    if (library) return true;
    void* opened = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!opened) {
        const char* reason = ::dlerror();
        error = std::string("cannot load SDL2 (") + (reason ? reason : "libSDL2-2.0.so.0") + ")";
        return false;
    }
    SdlFunctions found;
    const char* missing = nullptr;
#define KELVORAN_SDL_FIND(name)                                                         \
    found.name = reinterpret_cast<decltype(found.name)>(::dlsym(opened, "SDL_" #name)); \
    if (!found.name && !missing) missing = "SDL_" #name;
    KELVORAN_SDL_FUNCTIONS(KELVORAN_SDL_FIND)
#undef KELVORAN_SDL_FIND
    if (missing) {
        ::dlclose(opened);
        error = std::string("cannot load SDL2: libSDL2-2.0.so.0 has no ") + missing;
        return false;
    }
    library = opened;
    sdl = found;
    return true;
}

constexpr Uint32 kFrameMs = 16;  // at most about 60 frames a second
// An empty keyboard poll waits this long for an event. Any event ends the wait
// at once, so keys and clicks are not delayed; the limit only paces the waiting
// loops that show a clock.
constexpr int kIdleWaitMs = 100;

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
std::vector<std::uint32_t> frame;
Plane shown;                // what the window shows now
bool redraw_needed = true;  // the window lost its picture (resize, expose)
Uint32 last_present = 0;    // when the last frame began
bool frame_pending = false;  // a picture held back by the pace, due kFrameMs after it
SDL_Rect view{0, 0, kScreenWidth, kScreenHeight};  // the plane's place in the window

InputQueue queue;
int alt_code = 0;  // digits typed on the keypad while Alt is held
bool alt_code_active = false;


void update_view() {
    int w = 0, h = 0;
    sdl.GetRendererOutputSize(renderer, &w, &h);
    if (w <= 0 || h <= 0) return;
    // Whole multiples keep every plane pixel the same size; below 1 the
    // picture just shrinks to fit.
    float scale =
        std::min(static_cast<float>(w) / kScreenWidth, static_cast<float>(h) / kScreenHeight);
    if (scale >= 1.0f) scale = std::floor(scale);
    view.w = std::max(1, static_cast<int>(std::lround(kScreenWidth * scale)));
    view.h = std::max(1, static_cast<int>(std::lround(kScreenHeight * scale)));
    view.x = (w - view.w) / 2;
    view.y = (h - view.h) / 2;
}

// Window points per output pixel (differs from 1 only on high-density screens).
void window_to_output_ratio(float& rx, float& ry) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    sdl.GetWindowSize(window, &ww, &wh);
    sdl.GetRendererOutputSize(renderer, &ow, &oh);
    rx = ww > 0 ? static_cast<float>(ow) / ww : 1.0f;
    ry = wh > 0 ? static_cast<float>(oh) / wh : 1.0f;
}

void pointer_from_window(int wx, int wy) {
    float rx = 1.0f, ry = 1.0f;
    window_to_output_ratio(rx, ry);
    const float ox = static_cast<float>(wx) * rx - static_cast<float>(view.x);
    const float oy = static_cast<float>(wy) * ry - static_cast<float>(view.y);
    place_pointer(queue, static_cast<int>(std::floor(ox * kScreenWidth / static_cast<float>(view.w))),
                  static_cast<int>(std::floor(oy * kScreenHeight / static_cast<float>(view.h))));
}

void sdl_present(bool force) {
    const Uint32 since = sdl.GetTicks() - last_present;
    if (since < kFrameMs) {
        if (!force) {
            frame_pending = true;
            return;
        }
        sdl.Delay(kFrameMs -
                  since);  // a forced frame still keeps the pace, so fades take their time
    }
    frame_pending = false;
    // An idle program shows the same picture again and again: skip that work.
    if (!redraw_needed && std::memcmp(&shown, &plane, sizeof plane) == 0) return;
    // The pace counts from the start of a frame, so the drawing's own time
    // (long on a software renderer) is not added to every frame of a fade.
    last_present = sdl.GetTicks();
    std::memcpy(&shown, &plane, sizeof plane);
    redraw_needed = false;
    plane_to_rgba(frame.data());
    sdl.UpdateTexture(texture, nullptr, frame.data(),
                      kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
    update_view();
    sdl.SetRenderDrawColor(renderer, 0, 0, 0, 255);
    sdl.RenderClear(renderer);
    sdl.RenderCopy(renderer, texture, nullptr, &view);
    sdl.RenderPresent(renderer);
}

void push_key(const char* text, std::size_t length) {
    queue.keys.emplace_back(text, length);
}

void push_extended(int scan) {
    const char text[2] = {'\0', static_cast<char>(scan)};
    push_key(text, 2);
}

int keypad_digit(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_KP_0:
            return 0;
        case SDL_SCANCODE_KP_1:
            return 1;
        case SDL_SCANCODE_KP_2:
            return 2;
        case SDL_SCANCODE_KP_3:
            return 3;
        case SDL_SCANCODE_KP_4:
            return 4;
        case SDL_SCANCODE_KP_5:
            return 5;
        case SDL_SCANCODE_KP_6:
            return 6;
        case SDL_SCANCODE_KP_7:
            return 7;
        case SDL_SCANCODE_KP_8:
            return 8;
        case SDL_SCANCODE_KP_9:
            return 9;
        default:
            return -1;
    }
}

// PC scan code of an extended key, or 0. The keypad gives the cursor keys
// only when Num Lock is off; with it on, its digits arrive as typed text.
int scan_code(const SDL_Keysym& key) {
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) return 59 + static_cast<int>(key.sym - SDLK_F1);
    switch (key.sym) {
        case SDLK_HOME:
            return 71;
        case SDLK_UP:
            return 72;
        case SDLK_PAGEUP:
            return 73;
        case SDLK_LEFT:
            return 75;
        case SDLK_RIGHT:
            return 77;
        case SDLK_END:
            return 79;
        case SDLK_DOWN:
            return 80;
        case SDLK_PAGEDOWN:
            return 81;
        case SDLK_INSERT:
            return 82;
        case SDLK_DELETE:
            return 83;
        default:
            break;
    }
    if (key.mod & KMOD_NUM) return 0;
    switch (key.scancode) {
        case SDL_SCANCODE_KP_7:
            return 71;
        case SDL_SCANCODE_KP_8:
            return 72;
        case SDL_SCANCODE_KP_9:
            return 73;
        case SDL_SCANCODE_KP_4:
            return 75;
        case SDL_SCANCODE_KP_6:
            return 77;
        case SDL_SCANCODE_KP_1:
            return 79;
        case SDL_SCANCODE_KP_2:
            return 80;
        case SDL_SCANCODE_KP_3:
            return 81;
        case SDL_SCANCODE_KP_0:
            return 82;
        case SDL_SCANCODE_KP_PERIOD:
            return 83;
        default:
            return 0;
    }
}

void toggle_fullscreen() {
    const bool full = (sdl.GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    sdl.SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw_needed = true;
}

void on_key_down(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& key = event.keysym;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    if (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
        if (!event.repeat) toggle_fullscreen();
        return;
    }
    if (alt && keypad_digit(key.scancode) >= 0) {
        if (!event.repeat) {
            alt_code = (alt_code * 10 + keypad_digit(key.scancode)) % 1000;
            alt_code_active = true;
        }
        return;
    }
    if (const int scan = scan_code(key)) {
        push_extended(scan);
        return;
    }
    switch (key.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            push_key("\r", 1);
            return;
        case SDLK_ESCAPE:
            push_key("\x1B", 1);
            return;
        case SDLK_BACKSPACE:
            push_key("\b", 1);
            return;
        case SDLK_TAB:
            if (key.mod & KMOD_SHIFT)
                push_extended(15);
            else
                push_key("\t", 1);
            return;
        default:
            break;
    }
    if (ctrl && !alt && key.sym >= SDLK_a && key.sym <= SDLK_z) {
        const char code = static_cast<char>(key.sym - SDLK_a + 1);
        push_key(&code, 1);
    }
}

void on_key_up(const SDL_KeyboardEvent& event) {
    if (event.keysym.scancode != SDL_SCANCODE_LALT && event.keysym.scancode != SDL_SCANCODE_RALT)
        return;
    // As on a PC: Alt released after keypad digits types that character code.
    if (alt_code_active && alt_code % 256 != 0) {
        const char code = static_cast<char>(alt_code % 256);
        push_key(&code, 1);
    }
    alt_code = 0;
    alt_code_active = false;
}

void on_text(const char* utf8) {
    const SDL_Keymod mod = sdl.GetModState();
    // Left Alt and Ctrl combinations are commands, not typing; Right Alt
    // (AltGr) types the third level of many layouts.
    if (alt_code_active || (mod & KMOD_LALT) || ((mod & KMOD_CTRL) && !(mod & KMOD_RALT))) return;
    std::string typed;
    utf8_to_cp437(utf8, typed);  // characters the code page lacks are not typed
    for (char c : typed) {
        if (static_cast<unsigned char>(c) >= 32) push_key(&c, 1);
    }
}

int button_bit(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return 1;
    if (button == SDL_BUTTON_RIGHT) return 2;
    return 0;
}

void handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            platform_end_program(0);
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                redraw_needed = true;
            }
            break;
        case SDL_KEYDOWN:
            on_key_down(event.key);
            break;
        case SDL_KEYUP:
            on_key_up(event.key);
            break;
        case SDL_TEXTINPUT:
            on_text(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            pointer_from_window(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            pointer_from_window(event.button.x, event.button.y);
            queue.buttons_down |= button_bit(event.button.button);
            queue.buttons_pressed |= button_bit(event.button.button);
            break;
        case SDL_MOUSEBUTTONUP:
            pointer_from_window(event.button.x, event.button.y);
            queue.buttons_down &= ~button_bit(event.button.button);
            break;
        default:
            break;
    }
}

// Takes in every event the system has for us. SDL_PollEvent would stop at
// the end-of-poll marker that an idle SDL_WaitEventTimeout leaves queued,
// without even asking the system, so a flush right after an empty poll would
// keep the keys typed ahead; peeking takes everything and skips the marker.
void pump_events() {
    sdl.PumpEvents();
    SDL_Event event;
    while (sdl.PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        handle_event(event);
    }
}

std::string sdl_poll_key() {
    pump_events();
    sdl_present(false);
    if (queue.keys.empty()) {
        // The program's waiting loops poll; resting here until the next event
        // keeps an idle program almost free. A picture held back by the pace
        // is shown when it falls due, not a whole idle wait later.
        int wait = kIdleWaitMs;
        if (frame_pending) {
            const Uint32 since = sdl.GetTicks() - last_present;
            wait = since < kFrameMs ? static_cast<int>(kFrameMs - since) : 0;
        }
        sdl.WaitEventTimeout(nullptr, wait);
        return "";
    }
    return take_key(queue);
}

void sdl_flush_keys() {
    pump_events();
    queue.keys.clear();
}

bool sdl_mouse_reset() {
    reset_pointer_ranges(queue);
    sdl.ShowCursor(SDL_DISABLE);
    return true;
}

void sdl_mouse_visible(bool visible) {
    sdl.ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void sdl_mouse_state(int& buttons, int& x, int& y) {
    pump_events();
    read_mouse(queue, buttons, x, y);
}

void sdl_mouse_set_position(int x, int y) {
    place_pointer(queue, x, y);
    update_view();
    float rx = 1.0f, ry = 1.0f;
    window_to_output_ratio(rx, ry);
    // The middle of the plane pixel, so reading the position back gives it again.
    const float ox =
        static_cast<float>(view.x) + (static_cast<float>(queue.x) + 0.5f) * view.w / kScreenWidth;
    const float oy = static_cast<float>(view.y) +
                     (static_cast<float>(queue.y) + 0.5f) * view.h / kScreenHeight;
    sdl.WarpMouseInWindow(window, static_cast<int>(ox / rx), static_cast<int>(oy / ry));
}

void sdl_mouse_set_x_range(int min, int max) {
    set_pointer_x_range(queue, min, max);
}

void sdl_mouse_set_y_range(int min, int max) {
    set_pointer_y_range(queue, min, max);
}

void sdl_wait_ms(int ms) {
    const Uint32 start = sdl.GetTicks();
    for (;;) {
        pump_events();
        sdl_present(false);
        if (!queue.keys.empty()) return;
        const Uint32 elapsed = sdl.GetTicks() - start;
        if (ms <= 0 || elapsed >= static_cast<Uint32>(ms)) return;
        sdl.WaitEventTimeout(nullptr, static_cast<int>(std::min<Uint32>(
                                          kFrameMs, static_cast<Uint32>(ms) - elapsed)));
    }
}

void sdl_text_mode_message(int, int, const std::string& text) {
    std::fprintf(stderr, "%s\n", cp437_to_utf8(text).c_str());
}

void sdl_shutdown() {
    sdl.StopTextInput();
    if (texture) sdl.DestroyTexture(texture);
    if (renderer) sdl.DestroyRenderer(renderer);
    if (window) sdl.DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    sdl.Quit();
}

const PlatformBackend sdl_backend = {
    "sdl",
    sdl_present,
    sdl_poll_key,
    sdl_flush_keys,
    sdl_mouse_reset,
    sdl_mouse_visible,
    sdl_mouse_state,
    sdl_mouse_set_position,
    sdl_mouse_set_x_range,
    sdl_mouse_set_y_range,
    platform_system_clock,
    sdl_wait_ms,
    sdl_text_mode_message,
    sdl_shutdown,
};

bool open_window(int scale, std::string& error) {
    const std::string advice = "; use --headless to run scripted";
    if (sdl.Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: SDL could not open a window (DISPLAY not set?): ") +
                sdl.GetError() + advice;
        return false;
    }
    // Without a window system SDL falls back to drivers that draw nowhere; a
    // program nobody can see or type into would wait for ever.
    const char* driver = sdl.GetCurrentVideoDriver();
    const char* asked = sdl.getenv("SDL_VIDEODRIVER");
    if (driver && !(asked && *asked) &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        sdl.Quit();
        error =
            "no display: SDL found no window system to open a window on (DISPLAY and "
            "WAYLAND_DISPLAY not set?)" +
            advice;
        return false;
    }
    // A window larger than the screen helps no one: shrink the factor to fit.
    scale = std::max(1, scale);
    SDL_Rect usable;
    if (sdl.GetDisplayUsableBounds(0, &usable) == 0) {
        while (scale > 1 && (kScreenWidth * scale > usable.w || kScreenHeight * scale > usable.h))
            --scale;
    }
    sdl.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    window = sdl.CreateWindow("KELVORAN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window) renderer = sdl.CreateRenderer(window, -1, 0);
    if (window && !renderer) renderer = sdl.CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer) {
        texture = sdl.CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STREAMING,
                                    kScreenWidth, kScreenHeight);
    }
    if (!texture) {
        error = std::string("no display: SDL could not open a window: ") + sdl.GetError() + advice;
        sdl_shutdown();
        return false;
    }
    sdl.SetWindowMinimumSize(window, kScreenWidth / 4, kScreenHeight / 4);
    sdl.StartTextInput();
    frame.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    queue.keys.clear();
    alt_code = 0;
    alt_code_active = false;
    queue.buttons_down = queue.buttons_pressed = 0;
    redraw_needed = true;
    last_present = 0;
    update_view();
    platform = &sdl_backend;
    return true;
}

// The libraries under SDL (Wayland's client among them) write their own
// warnings straight to stderr while a window is opened; they would bury the
// program's one line. Unless asked for, they go to /dev/null meanwhile.
class QuietStderr {
public:
    explicit QuietStderr(bool quiet) {
        if (!quiet) return;
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

bool window_backend_start(int scale, bool verbose, std::string& error) {
    if (!load_sdl(error)) {
        error = "no display: " + error + "; use --headless to run scripted";
        return false;
    }
    if (!verbose) sdl.LogSetAllPriority(SDL_LOG_PRIORITY_CRITICAL);
    const QuietStderr quiet(!verbose);
    return open_window(scale, error);
}
