// PNG in a build without libpng and zlib (the web build): no picture is
// encoded, and callers say why.
#include "platform/backends.h"

bool png_available() {
    return false;
}

bool png_bytes(int, int, const std::uint8_t*, const std::uint8_t (*)[3], std::vector<std::uint8_t>& out,
               std::string& error) {
    out.clear();
    error = "this build has no PNG (no libpng)";
    return false;
}

bool write_png(const std::string&, const Plane&, std::string& error) {
    error = "this build has no PNG (no libpng)";
    return false;
}

bool write_plane_png(const std::string& path, std::string& error) {
    return write_png(path, plane, error);
}
