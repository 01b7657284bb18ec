// World.tz of any contents: a city's zone looked up and its offset worked
// out from tzdata, so a line of the file never names a path outside it.
#include "fuzz_support.h"
#include "persons/city_zones.h"
#include "persons/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::enter_workdir();
    fuzz::put_file("World.tz", data, size);
    PersonRecord paris = BlankRecord;
    set_text_field(paris.City, "Paris");
    set_text_field(paris.State, "France");
    paris.Month = 7;
    paris.Day = 14;
    paris.Year = 1990;
    paris.Hour = 12;
    std::string zone;
    record_zone_offset(paris, zone);
    fuzz::check(zone.find("..") == std::string::npos && (zone.empty() || zone[0] != '/'),
                "a zone name stays inside tzdata");
    return 0;
}
