// The framework preference file's text form: parse, write back, parse again to the same table.
#include "framework/core/PrefsFormat.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    kesto::PrefsTable table;
    if (!kesto::prefs::deserialize(fuzz::asText(data, size), table).empty()) return 0;
    const std::string text = kesto::prefs::serialize(table);
    kesto::PrefsTable again;
    if (!kesto::prefs::deserialize(text, again).empty()) fuzz::violated("a written table does not read back");
    if (again.size() != table.size()) fuzz::violated("a written table reads back with other keys");
    return 0;
}
