// The window backend of a build made without SDL2's headers: the command
// line and headless mode work, a window cannot open.
#include "platform/backends.h"

bool window_backend_start(int, bool, std::string& error) {
    error =
        "no display: this kelvoran was built without its window (SDL2); use --headless to run "
        "scripted";
    return false;
}
