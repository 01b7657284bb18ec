// The raw picture loader (the world map): 4-bit pixels straight onto the
// plane, or the program's end when a picture it cannot do without is missing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"
#include "screen/dialogs.h"
#include "screen/keys.h"
#include "screen/raster.h"
#include "screen/screen.h"

bool draw_raw_picture(const std::string& name, bool fatal) {
    File file;
    int code = file_open(file, name, FileMode::ReadOnly);
    long length = 0;
    if (code == 0) {
        length = file_length(file);
        if (length <= 0) {
            file_close(file);
            code = kNotEnoughData;
        }
    }
    if (code != 0) {
        if (fatal) {
            set_text_mode();
            const std::string why = code == kNotEnoughData ? " is empty"
                                    : code == kFileNotFound ? " not found"
                                                 : " cannot be opened (error " + std::to_string(code) + ")";
            print_text_mode("KELVORAN: the picture " + name + why + ", hit any key", 1, 1);
            // The message stays until it is acknowledged; even a closed
            // window or a finished script still ends with the failure status.
            try {
                wait_any_key();
            } catch (const ProgramEnd&) {
            }
            platform_end_program(1);
        }
        report_file_error(code);
        return false;
    }
    constexpr int kRowBytes = kScreenWidth / 2;
    const long wanted = std::min<long>(length, static_cast<long>(kRowBytes) * kScreenHeight);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(wanted));
    const std::size_t got = file_read_at(file, 0, bytes.data(), bytes.size());
    file_close(file);
    for (std::size_t k = 0; k < got; ++k) {
        if (bytes[k] == 0) continue;   // black pairs leave the screen as it is
        const int y = static_cast<int>(k / kRowBytes), x = static_cast<int>(k % kRowBytes) * 2;
        set_view_pixel(x, y, static_cast<std::uint8_t>(bytes[k] >> 4));
        set_view_pixel(x + 1, y, static_cast<std::uint8_t>(bytes[k] & 15));
    }
    return true;
}

