// kelvoran.fnt of any contents: loaded and drawn with, or refused for the
// built-in set.
#include "fuzz_support.h"
#include "screen/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::enter_workdir();
    fuzz::put_file("kelvoran.fnt", data, size);
    fuzz::start("");
    reset_font_file();
    fuzz::run([] {
        draw_font_text(0, 0, std::string("Ag\xf8\xdb\x01", 5), 15, 1);
        draw_font_text(632, 470, "W", 14, 0);
    });
    fuzz::check(font_file_height() >= 0 && font_file_height() <= 64, "font height");
    return 0;
}
