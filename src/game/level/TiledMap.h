// SPDX-License-Identifier: MIT

// Tiled JSON maps (.tmj) as level layouts. Registered as the scene key "map":
//   {"include": ["scenes/level_template.json"], "map": "levels/sandbox.tmj"}
//
// Units: one map tile is one world unit unless the map has an int property "pixelsPerUnit".
// World y points up; the map's bottom-left corner is the origin.
//
// - Tile layers: every tile becomes a sprite ("<sheet>/<frame>", the sheet being the tileset
//   image's stem and the frame the tile's "name" property, or a "sprite" property) with the
//   horizontal / vertical / diagonal flip flags applied. Tiles whose "collide" property (tile, else
//   layer) is true are merged, per surface tag (the tile's "surface", else the layer's, else "Wall"),
//   into one-sided chain loops (bn::buildTileChains) on one object per surface under "Map/Terrain",
//   tagged with that surface, so the ninja never snags on tile seams. A tile "hazard" property makes the
//   tile a trigger zone tagged with it ("Trap2").
// - Object layers:
//   * point objects, and objects without a class, size or shape, become markers: an empty object
//     named like the Tiled object ("NinjaStartPosition", "CameraStartPosition");
//   * objects with a class (or a "prefab" property) become prefab instances. A class without '/'
//     names "prefabs/<class>.json". Custom properties "Class.field" set that field of the instance
//     root ("Child/Path:Class.field" of a child); object properties reference the instance built
//     from that Tiled object. "tag" and "layer" properties set those. A rectangle's size goes to the
//     instance's BoxCollider2D unless a property sets "BoxCollider2D.size";
//   * rectangles and polygons without a class but with "collide" true are welded into the chains
//     of their "surface" (slopes are polygons with vertices on cell corners), and drawn by an
//     object of the same name with a bn::TerrainPolygonRenderer: filled with the "fillSprite" and
//     edged on its upward faces with the "edgeSprite" (object property, else map property, else
//     frames "dirt_fill" and "grass_edge" of the map's first tileset), sorted with the tiles.
// Every error names the map file and the layer, object or tile it concerns.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace bn {
class SceneBuildContext;
}

namespace game {

// One drawn tile: an object "t_<col>_<row>" with a SpriteRenderer, built straight into its layer.
struct TiledTile {
    int col = 0, row = 0;
    bn::Vec2 position{};  // local, in the layer
    float rotation = 0;   // degrees
    bool flipX = false, flipY = false;
    std::uint32_t sprite = 0;  // index into TiledMapBuild::sprites
};

// The tiles of one tile layer. `at` is the layer's place in `root`: child indices from "Map" down.
struct TiledTileLayer {
    std::vector<std::size_t> at;
    std::vector<TiledTile> tiles;  // row by row, the order they are placed in the layer
};

// The map turned into scene object descriptions (the engine's scene-object JSON), before building.
// Tiles, a map's bulk, are kept as plain records and built without a JSON description; they come
// first in their layer object, before its hazard zones.
struct TiledMapBuild {
    nlohmann::json root;  // one OBJECT description: "Map" with a child per layer
    std::vector<TiledTileLayer> tileLayers;
    std::vector<std::string> sprites;  // the tiles' sprite paths ("<sheet>/<frame>"), each once
    std::vector<std::string> errors;   // "file: where: what"
    float pixelsPerUnit = 64;
    int width = 0, height = 0;  // in tiles
};

// Reads `relPath` (relative to the content root) and describes its objects. Never throws.
TiledMapBuild describeTiledMap(const std::string& relPath);

// Builds the map into the scene being loaded (what the "map" scene key does).
void buildTiledMap(const nlohmann::json& value, bn::SceneBuildContext& ctx);

// Static box rectangles (in tile cells) covering every solid cell of a grid (row 0 = top), merged
// greedily: runs along rows first, then extended downwards over identical runs.
struct CellRect {
    int col = 0, row = 0, w = 0, h = 0;
    bool operator==(const CellRect&) const = default;
};
std::vector<CellRect> mergeSolidCells(const std::vector<int>& cells, int width, int height);

// The Tiled gid flip bits.
inline constexpr unsigned kTiledFlipH = 0x80000000u;
inline constexpr unsigned kTiledFlipV = 0x40000000u;
inline constexpr unsigned kTiledFlipD = 0x20000000u;
inline constexpr unsigned kTiledFlipHex = 0x10000000u;

// Sprite flags and z rotation (degrees, about the tile's centre) for a tile's flip bits.
struct TileOrientation {
    bool flipX = false, flipY = false;
    float rotation = 0;
};
TileOrientation tileOrientation(unsigned gidBits);

}  // namespace game
