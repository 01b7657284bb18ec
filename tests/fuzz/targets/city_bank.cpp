// A city bank of any contents: the browser pages through it and takes a
// city, and the command line looks a city up in it.
#include <sstream>

#include "fuzz_support.h"
#include "persons/city_bank.h"
#include "persons/city_browser.h"
#include "shell/cli.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::enter_workdir();
    fuzz::put_file("World.Fil", data, size);
    fuzz::start("Down\nPgDn\nEnd\nPgUp\nHome\nDown\nEnter\n");
    fuzz::run([] { browse_city_bank(); });
    const char* argv[] = {"kelvoran", "chart", "--date", "2000-01-01", "--time", "12.00",
                          "--city", "P", "--json"};
    std::ostringstream out, err;
    run_command_line(static_cast<int>(std::size(argv)), const_cast<char**>(argv), out, err);
    return 0;
}
