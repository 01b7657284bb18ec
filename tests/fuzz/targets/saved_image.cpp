// A saved picture (the title picture's format) of any contents: loaded and,
// when it loads, put on the screen in each mode, at the corner as well.
#include "fuzz_support.h"
#include "screen/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::enter_workdir();
    fuzz::put_file("Kelvoran.pic", data, size);
    fuzz::start("");
    Image picture;
    if (!load_image_file("Kelvoran.pic", picture)) return 0;
    fuzz::run([&] {
        put_image(130, 150, picture, PutMode::Xor);
        put_image(600, 440, picture, PutMode::Copy);
        put_image(0, 0, picture, PutMode::Xor);
    });
    return 0;
}
