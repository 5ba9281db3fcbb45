// Tiled tilesets: the input as the external tileset of a small fixed map that uses its tiles.
#include "fuzz/FuzzSupport.h"
#include "game/level/TiledMap.h"

namespace {
// Two cells carry Tiled's flip bits: 2147483652 is tile 4 flipped horizontally (2^31 + 4), and
// 1073741830 is tile 6 flipped vertically (2^30 + 6).
constexpr std::string_view kMap = R"({"type":"map","orientation":"orthogonal","width":3,"height":2,
  "tilewidth":64,"tileheight":64,"tilesets":[{"firstgid":1,"source":"tileset.tsj"}],
  "layers":[{"type":"tilelayer","name":"Ground","width":3,"height":2,"data":[1,2,3,2147483652,5,1073741830],
             "properties":[{"name":"collide","type":"bool","value":true}]},
            {"type":"objectgroup","name":"Objects","objects":[{"id":1,"name":"Tile","gid":2,"x":0,"y":64,"width":64,"height":64}]}]})";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::scratch();
    fuzz::quiet();
    // Static, so the fixed map is written once per process, while the tileset beside it is
    // replaced for each input.
    static const std::string map = fuzz::writeContent("tileset_map.tmj", kMap);
    fuzz::writeContent("tileset.tsj", fuzz::asText(data, size));
    (void)game::describeTiledMap(map);
    return 0;
}
