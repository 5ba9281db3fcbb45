// The framework settings asset.
#include "framework/core/KestoSettings.h"
#include "fuzz/FuzzSupport.h"

// Parses the input straight from memory and drops the result; only a crash counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    (void)kesto::parseKestoSettings(fuzz::asText(data, size), "QorelSettings.json");
    return 0;
}
