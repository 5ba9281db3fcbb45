// The engine preference store file: load, then save and load again to the same entries.
#include "engine/core/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    const auto dir = fuzz::scratch() / "data";
    fuzz::clearFolder(dir);
    const auto file = dir / "prefs.json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    bn::PlayerPrefs store(file);
    if (!store.write()) fuzz::violated("the store cannot be written");
    bn::PlayerPrefs again(file);
    if (again.entries() != store.entries()) fuzz::violated("a written store reads back different");
    return 0;
}
