// Headless scripts and clock readings as anyone may write them.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built with its length, so NUL bytes inside the input reach the parsers.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptItem> items;
    std::string error;
    if (parse_script(text, items, error)) {
        for (const ScriptItem& item : items) fuzz::check(item.line >= 1, "item line number");
    } else {
        fuzz::check(!error.empty(), "a refused script says why");
    }
    // The same bytes are tried as a clock reading whether or not they parsed as a script.
    ClockReading clock{};
    if (parse_clock(text, clock)) {
        // Month and day are checked separately, so 31 passes here for any month.
        fuzz::check(clock.month >= 1 && clock.month <= 12 && clock.day >= 1 && clock.day <= 31,
                    "clock date");
        fuzz::check(clock.hour >= 0 && clock.hour <= 23 && clock.minute >= 0 &&
                        clock.minute <= 59 && clock.second >= 0 && clock.second <= 59,
                    "clock time");
    }
    return 0;
}
