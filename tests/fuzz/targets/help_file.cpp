// Kelvoran.hlp of any contents, shown for a topic chosen by the first byte.
#include "fuzz_support.h"
#include "screen/dialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    fuzz::enter_workdir();
    fuzz::put_file("Kelvoran.hlp", data + 1, size - 1);
    fuzz::start("Enter\n");
    const int topic = static_cast<std::int8_t>(data[0]);
    fuzz::run([&] { show_help(topic); });
    return 0;
}
