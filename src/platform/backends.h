// Starting the backends. main() picks the window or headless; tests use the
// headless one. The web build's canvas takes the window's place.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

// The program's window: on the desktop an SDL2 window titled "KELVORAN",
// plane scaled by `scale`; in the web build the page's canvas. False (with a
// message naming what is missing) when no display can be opened or the SDL2
// library cannot be loaded; it is loaded here, not at the program's start.
// verbose: let SDL and the libraries under it print their own warnings.
bool window_backend_start(int scale, bool verbose, std::string& error);

// One scripted input item (see README: headless mode).
struct ScriptItem {
    enum Kind { Key, Text, Mouse, Wait, Snap } kind = Key;
    std::string text;            // Key: the key text; Text: the characters; Snap: name
    int x = 0, y = 0, buttons = 0;
    int line = 0;                // line number in the script
};

struct HeadlessOptions {
    std::vector<ScriptItem> script;
    std::string snapshot_dir = ".";
    ClockReading clock{2000, 1, 1, 12, 0, 0};
    bool mouse = true;           // whether mouse_reset finds a driver
    bool write_snapshots = true; // false: keep snapshots in memory only (tests)
};

// Parses a script; false with "line N: ..." in error for an unknown item.
bool parse_script(const std::string& text, std::vector<ScriptItem>& items, std::string& error);

// What a script's items do to a backend: keys typed one by one, the
// pointer and buttons, a snapshot.
struct ScriptInput {
    std::function<void(const std::string& key)> key;
    std::function<void(int x, int y, int buttons)> mouse;
    std::function<void(const std::string& name)> snap;
};
// Plays the items from `next` up to and including the first that is input
// or a wait; a snapshot takes no poll of its own, so the item after it is
// played too.
void play_script_items(const std::vector<ScriptItem>& script, std::size_t& next,
                       const ScriptInput& input);

// Parses YYYY-MM-DDTHH:MM:SS.
bool parse_clock(const std::string& text, ClockReading& clock);

// Starts the headless backend (the plane in memory, input from the script).
void headless_backend_start(const HeadlessOptions& options);

// Snapshots taken so far by `snap NAME` items, kept in memory for tests:
// their colour numbers and the DAC as it was, so tests can compare exact
// colour numbers and whole screens.
const std::map<std::string, Plane>& headless_snapshot_planes();

// False in a build without libpng (the web build): the PNG writers below
// then fail, saying so.
bool png_available();
// Writes the plane through the current DAC as a PNG file.
bool write_plane_png(const std::string& path, std::string& error);
// Writes any picture through its own DAC as a PNG file (palette image: the
// pixel values are the colour numbers, the palette is the DAC in 8 bits).
bool write_png(const std::string& path, const Plane& picture, std::string& error);
// The same encoding of any width x height picture of colour numbers, in memory.
bool png_bytes(int width, int height, const std::uint8_t* pixels, const std::uint8_t (*dac)[3],
               std::vector<std::uint8_t>& out, std::string& error);


// The machine's local date and time.
ClockReading platform_system_clock();
