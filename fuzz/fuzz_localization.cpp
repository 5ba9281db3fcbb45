// The localization file, read for a language picked by the first byte.
#include <map>

#include "framework/core/LocalizationManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const std::string languages[] = {"English", "Vietnamese", "French", ""};
    fuzz::quiet();
    std::map<std::string, std::string, std::less<>> table;
    (void)kesto::LocalizationManager::parse(fuzz::asText(data + 1, size - 1), languages[data[0] % 4], table);
    return 0;
}
