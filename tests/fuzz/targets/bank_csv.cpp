// kelvoran bank import of a CSV file from anywhere.
#include "bank_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::import_target(data, size, "csv");
    return 0;
}
