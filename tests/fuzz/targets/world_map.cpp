// Worldmap.raw of any contents: drawn, then a point picked on it by keys.
#include "fuzz_support.h"
#include "persons/places.h"
#include "screen/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::enter_workdir();
    fuzz::put_file("Worldmap.raw", data, size);
    fuzz::start("Enter\nwait\n");
    fuzz::run([] { draw_raw_picture("Worldmap.raw", false); });
    fuzz::start("Up\nRight\nPgDn\nTab\nEnter\nwait\nEnter\n");
    fuzz::run([] { pick_on_world_map(); });
    return 0;
}
