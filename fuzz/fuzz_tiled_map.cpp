// Tiled maps: the input described as a map (its tilesets resolve next to it or from content/).
#include "fuzz/FuzzSupport.h"
#include "game/level/TiledMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::scratch();
    fuzz::quiet();
    const std::string rel = fuzz::writeContent("map.tmj", fuzz::asText(data, size));
    (void)game::describeTiledMap(rel);
    return 0;
}
