// DEFAULT.DTA as anyone may have edited it: the start-up reads it and works
// out the first chart, which must stay finite whatever the file says.
#include <cmath>

#include "engine/position_set.h"
#include "fuzz_support.h"
#include "persons/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::enter_workdir();
    fuzz::put_file("DEFAULT.DTA", data, size);
    fuzz::start("");
    fuzz::run([] { load_defaults(); });
    for (int body = kSun; body <= kNode; ++body) {
        fuzz::check(std::isfinite(ActivePositions.BodyLongitude[body]), "body longitude");
        fuzz::check(std::isfinite(ActivePositions.BodyLatitude[body]), "body latitude");
    }
    for (int cusp = 1; cusp <= 12; ++cusp)
        fuzz::check(std::isfinite(ActivePositions.Cusp[cusp]), "house cusp");
    fuzz::check(std::isfinite(SiderealTimeHours), "sidereal time");
    return 0;
}
