// SPDX-License-Identifier: MIT

#include "game/level/TiledMap.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Paths.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

using nlohmann::json;

namespace {

// Tiled writes ids, sizes and gids as whole numbers. Anything else (a fraction, a number beyond the
// field's range) is a map error: cast to an integer it would have an undefined value.
struct BadNumber : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Converts only after comparing in 64 bits, so nothing is narrowed before it is known to fit. The
// parser stores non-negative whole numbers as unsigned and negative ones as signed, hence the two
// branches. For an int, 3000000000 exceeds 2147483647 and throws. For an unsigned, -1 fails the
// lower limit of 0. A value written as 2.0 is a float to the parser and throws too.
template <class Int>
Int wholeNumber(const json& v, const std::string& what) {
    using Limits = std::numeric_limits<Int>;
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max()))
            return static_cast<Int>(v.get<std::uint64_t>());
    } else if (v.is_number_integer()) {
        const std::int64_t i = v.get<std::int64_t>();
        if (i >= static_cast<std::int64_t>(Limits::min()) &&
            (i < 0 || static_cast<std::uint64_t>(i) <= static_cast<std::uint64_t>(Limits::max())))
            return static_cast<Int>(i);
    }
    throw BadNumber("\"" + what + "\" must be a whole number from " + std::to_string(Limits::min()) + " to " +
                    std::to_string(Limits::max()) + ", got " + v.dump());
}

// What a map may hold and still be drawn and played: far beyond any level (a few hundred tiles
// wide), far below what would exhaust the memory or the float precision of positions.
constexpr std::int64_t kMaxMapSide = 10000;     // tiles per side
constexpr std::int64_t kMaxMapCells = 4000000;  // tiles per layer
constexpr std::int64_t kMaxTilesetGap = 4096;   // pixels of a tileset's margin or spacing
constexpr double kMaxMapCoordinate = 1e7;       // pixels (object positions, sizes, offsets)

// The member `key` of a map object as a finite number of pixels within +-kMaxMapCoordinate;
// `fallback` when it is absent.
float pixelMember(const json& o, const char* key, float fallback = 0.f) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    // The comparison is negated so that NaN, which fails every comparison, is refused along with
    // values that are too large.
    if (!it->is_number() || !(std::fabs(it->get<double>()) <= kMaxMapCoordinate))
        throw BadNumber("\"" + std::string(key) + "\" must be a number of pixels within +-" +
                        bn::numberText(kMaxMapCoordinate) + ", got " + bn::printable(it->dump()));
    return static_cast<float>(it->get<double>());
}

// The member `key` of a map object as a whole number; `fallback` when it is absent.
template <class Int>
Int wholeMember(const json& o, const char* key, Int fallback) {
    auto it = o.find(key);
    return it == o.end() ? fallback : wholeNumber<Int>(*it, key);
}

// ---- collider descriptions (the physics layer's component names and fields) ----
json staticBoxCollider(float w, float h, bool trigger) {
    return json{{"class", "BoxCollider2D"}, {"size", {w, h}}, {"isTrigger", trigger}};
}
// Leaves the path out of `err`, because the callers put the map or tileset name in front of it.
// `out` holds a usable document only when this returns true.
bool readJson(const std::string& rel, json& out, std::string& err) {
    std::string text;
    if (auto read = bn::readFile(bn::Paths::content(rel), text); !read) {
        err = "cannot be read (" + read.error + ")";
        return false;
    }
    if (auto e = bn::parseJson(text, out)) {
        err = "is not valid JSON: " + e.text();
        return false;
    }
    return true;
}

// "levels/a.tmj" + "../sprites/b.png" -> "sprites/b.png"
std::string resolveRelative(const std::string& base, const std::string& rel) {
    // Splits the folder of `base` and then `rel` into one list of segments. For "levels/a.tmj" and
    // "../sprites/b.png" the list is [levels], then empty after "..", then [sprites, b.png]. A
    // ".." with nothing left to remove is dropped, so the result never starts with one. Empty
    // segments are skipped as well, which makes a leading "/" in `rel` meaningless.
    std::string dir;
    if (auto s = base.rfind('/'); s != std::string::npos) dir = base.substr(0, s);
    std::vector<std::string> parts;
    auto push = [&](const std::string& path) {
        std::stringstream ss(path);
        std::string seg;
        while (std::getline(ss, seg, '/')) {
            if (seg.empty() || seg == ".") continue;
            if (seg == "..") {
                if (!parts.empty()) parts.pop_back();
            } else {
                parts.push_back(seg);
            }
        }
    };
    push(dir);
    push(rel);
    std::string out;
    for (auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// Cuts at the last slash and then at the last dot, so "sprites/tiles.v2.png" gives "tiles.v2". A
// name with neither comes back unchanged, which lets nameObjects pass a bare class name through
// here as well as a prefab path.
std::string stem(const std::string& path) {
    std::string f = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (auto d = f.rfind('.'); d != std::string::npos) f = f.substr(0, d);
    return f;
}

// Tiled custom properties as name -> {type, value}.
struct Prop {
    std::string type;
    json value;
};
using Props = std::map<std::string, Prop>;

bool isVec3Class(const json& v) {
    if (!v.is_object()) return false;
    // `contains` has to come first, since operator[] on a const object with a missing key is
    // undefined. objectLayer relies on this test before it reads x, y and z in the same way.
    for (const char* k : {"x", "y", "z"})
        if (!v.contains(k) || !v[k].is_number()) return false;
    return true;
}

// Entries without a string name are skipped. When a name occurs twice the later entry wins. A
// missing type counts as "string" and a missing value as null, which the typed readers below then
// treat as not set.
Props readProps(const json& owner) {
    Props out;
    auto it = owner.find("properties");
    if (it == owner.end() || !it->is_array()) return out;
    for (auto& p : *it) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) continue;
        out[p["name"].get<std::string>()] = Prop{p.value("type", std::string("string")), p.value("value", json())};
    }
    return out;
}

// A property of another type gives the default just as an absent one does, with no error: the
// string "true" is not read as true.
bool propBool(const Props& p, const std::string& k, bool def) {
    auto it = p.find(k);
    return it != p.end() && it->second.value.is_boolean() ? it->second.value.get<bool>() : def;
}
// An empty string that is present is returned as it is and does not give way to `def`. The terrain
// sprites in objectLayer depend on this difference.
std::string propString(const Props& p, const std::string& k, const std::string& def = {}) {
    auto it = p.find(k);
    return it != p.end() && it->second.value.is_string() ? it->second.value.get<std::string>() : def;
}

struct TileInfo {
    std::string sprite;  // "<sheet>/<frame>"
    // `hasCollide` records that the tile states the property at all, so that a tile saying false
    // can stay open in a layer whose default is solid.
    bool hasCollide = false, collide = false;
    std::string surface;
    std::string hazard;
};

struct Tileset {
    unsigned firstGid = 1;
    // 0 means the count is not known, and tile() then skips its upper bound check.
    unsigned count = 0;
    std::string sheet;
    std::map<unsigned, TileInfo> tiles;  // local id -> info
};

// Holds the state of one map while it is being described. The tilesets must be loaded before any
// layer is read, and nameObjects must have run before objectLayer looks up paths. Layers add to
// the solid cells and polygons, which terrain() turns into colliders once all of them are in. Most
// problems are added to `out.errors` and the work goes on, so that one run can report several.
struct Builder {
    std::string file;
    TiledMapBuild out;
    std::vector<Tileset> tilesets;
    float ppu = 64;
    float mapHeightPx = 0;
    float tileW = 64, tileH = 64;
    std::map<int, std::string> objectPaths;  // Tiled object id -> built path
    Props mapProps;
    // Sprites of terrain drawn as shapes unless the map or the object names others: these frames
    // of the map's first tileset when it has tiles of them (every theme's tileset does), else of
    // the bamboo tiles.
    static constexpr const char* kDefaultFill = "dirt_fill";
    static constexpr const char* kDefaultEdge = "grass_edge";
    // Looks for the frame among the first tileset's tiles by its full path. With the sheet "cave"
    // and the frame "dirt_fill" a tile must have the sprite "cave/dirt_fill". Without such a tile
    // the result is "tiles/dirt_fill".
    std::string themeSprite(const char* frame) const {
        if (!tilesets.empty()) {
            const std::string own = tilesets.front().sheet + "/" + frame;
            for (const auto& [id, tile] : tilesets.front().tiles)
                if (tile.sprite == own) return own;
        }
        return std::string("tiles/") + frame;
    }
    // Solid cells of every tile layer and collider shapes of the object layers, per surface tag:
    // merged into one-sided chain loops at the end so that nothing snags on tile seams.
    std::map<std::string, std::vector<bn::TileShape>> solidCells;
    std::map<std::string, std::vector<std::vector<bn::Vec2>>> solidPolygons;
    // Counts base names over the whole map, not per layer, so two layers with a "Door" each also
    // get different names.
    std::map<std::string, int> nameUse;
    std::map<std::string, std::uint32_t, std::less<>> spriteIndices;  // into out.sprites
    // Cells with no tile to draw are reported once per map (a broken tileset leaves hundreds):
    // the first one in full, then how many more there were.
    std::size_t missingTileError = 0;
    int missingTiles = 0;

    // Notes the size of the error list just before adding to it, which is the index the new entry
    // gets. Errors are only ever appended, so that index still names the same entry when
    // finishMissingTiles() extends it.
    void missingTile(const std::string& where, const std::string& err) {
        if (missingTiles++ == 0) {
            missingTileError = out.errors.size();
            error(where, err);
        }
    }
    // Runs after all layers, when the count is final. With 5 missing cells the first message ends
    // in "(and 4 more cells with no tile)", and with one it stays as it was.
    void finishMissingTiles() {
        if (missingTiles > 1)
            out.errors[missingTileError] += " (and " + std::to_string(missingTiles - 1) + " more cells with no tile)";
    }

    void error(const std::string& where, const std::string& what) {
        out.errors.push_back(file + ": " + where + ": " + what);
    }

    // Tiled measures y downwards from the top of the map, the world upwards from its bottom. In a
    // map 640 pixels high with 64 pixels per unit, the pixel (128, 576) becomes (2, 1).
    bn::Vec2 toWorld(float px, float py) const { return {px / ppu, (mapHeightPx - py) / ppu}; }

    // Handles a tileset embedded in the map and one in a file of its own alike: `doc` starts as
    // the map's entry and is replaced when there is a "source". On false the error is already
    // recorded and the caller leaves the tileset out.
    bool loadTileset(const json& ref, Tileset& ts) {
        // Read from the map's entry before `doc` can be replaced, because the first gid belongs to
        // this map's use of the tileset and not to the tileset file.
        ts.firstGid = wholeMember(ref, "firstgid", 1u);
        json doc = ref;
        std::string tsFile = file;
        if (ref.contains("source")) {
            if (!ref["source"].is_string()) {
                error("tileset", "\"source\" must be a path");
                return false;
            }
            tsFile = resolveRelative(file, ref["source"].get<std::string>());
            std::string err;
            if (!readJson(tsFile, doc, err)) {
                error("tileset \"" + tsFile + "\"", err);
                return false;
            }
        }
        // Both are range checked here and not used for anything further, since tiles refer to
        // named sprites and not to pixel rectangles of the sheet. Reading them as 64-bit values
        // lets a large number reach this message with the tileset's name in it.
        for (const char* gap : {"margin", "spacing"})
            if (const auto v = wholeMember<std::int64_t>(doc, gap, 0); v < 0 || v > kMaxTilesetGap) {
                error("tileset \"" + tsFile + "\"", "\"" + std::string(gap) + "\" must be from 0 to " +
                                                        std::to_string(kMaxTilesetGap) + " pixels, got " +
                                                        std::to_string(v));
                return false;
            }
        ts.count = wholeMember(doc, "tilecount", 0u);
        // The sheet is named after the image file without folder and extension, and after the
        // tileset itself when there is no single image. It becomes the first part of the sprite
        // paths built below.
        if (doc.contains("image") && doc["image"].is_string()) ts.sheet = stem(doc["image"].get<std::string>());
        else ts.sheet = doc.value("name", std::string());
        if (doc.contains("tiles") && doc["tiles"].is_array())
            for (auto& t : doc["tiles"]) {
                if (!t.is_object() || !t.contains("id")) continue;
                TileInfo info;
                Props p = readProps(t);
                std::string frame = propString(p, "name");
                // A full "sprite" path takes priority over "name", which is only a frame of this
                // tileset's sheet. With neither the path stays empty: such a tile draws nothing
                // but can still be solid or a hazard.
                if (auto s = propString(p, "sprite"); !s.empty()) info.sprite = s;
                else if (!frame.empty()) info.sprite = ts.sheet + "/" + frame;
                // Presence alone marks the tile as having its own setting. A "collide" that is not
                // a boolean therefore counts as false and still overrides the layer's default.
                if (p.count("collide")) {
                    info.hasCollide = true;
                    info.collide = propBool(p, "collide", false);
                }
                info.surface = propString(p, "surface");
                info.hazard = propString(p, "hazard");
                ts.tiles[wholeNumber<unsigned>(t["id"], "id")] = info;
            }
        return true;
    }

    // Picks the tileset with the highest first gid that is not above `gid`, so the order of the
    // list does not matter. With tilesets starting at 1 and at 101 (50 tiles), gid 120 is local
    // tile 19 of the second, while 151 gives 50 and is refused. The flip bits must already be
    // removed. The pointer leads into `tilesets` and holds as long as that list is not changed.
    const TileInfo* tile(unsigned gid, std::string& err) const {
        const Tileset* best = nullptr;
        for (auto& ts : tilesets)
            if (gid >= ts.firstGid && (!best || ts.firstGid > best->firstGid)) best = &ts;
        if (!best || (best->count && gid - best->firstGid >= best->count)) {
            err = "gid " + std::to_string(gid) + " is in no tileset";
            return nullptr;
        }
        static const TileInfo none;
        auto it = best->tiles.find(gid - best->firstGid);
        // Tilesets list just the tiles that carry data, so a gid within range can still have no
        // entry. That is reported in the same way as a gid outside all tilesets.
        if (it == best->tiles.end()) {
            err = "tile " + std::to_string(gid - best->firstGid) + " of tileset \"" + best->sheet + "\" has no sprite";
            return nullptr;
        }
        return &it->second;
    }

    // The first user of a name keeps it plain and later ones get their Tiled id added: a second
    // "Door" with id 17 becomes "Door_17". Calling this twice for one object would give two
    // different names, so nameObjects calls it once and objectLayer reads the stored path.
    std::string uniqueName(const std::string& base, int id) {
        std::string n = base.empty() ? "Object" : base;
        if (nameUse[n]++ > 0) n += "_" + std::to_string(id);
        return n;
    }

    // The index of a tile sprite path in out.sprites, added on first use.
    std::uint32_t spriteIndex(const std::string& sprite) {
        // The current size is the slot that push_back fills next. For a path already known
        // try_emplace leaves the old index in place and nothing is added.
        auto [it, added] = spriteIndices.try_emplace(sprite, static_cast<std::uint32_t>(out.sprites.size()));
        if (added) out.sprites.push_back(sprite);
        return it->second;
    }

    // Sends each tile up to two ways. Its picture goes to `drawn`, which buildTiles turns into
    // objects later. Its collision goes either to `solidCells`, for terrain() to merge with other
    // layers, or to `hazards`, which become trigger boxes under this layer's node. `at` is the
    // path of child indices to the parent, and with this node's own index added it tells
    // buildTiles where the tiles belong.
    void tileLayer(const json& layer, json& parent, const std::string& lname, const std::vector<std::size_t>& at) {
        const int w = wholeMember(layer, "width", out.width), h = wholeMember(layer, "height", out.height);
        // Must come before the cells are read. It bounds w * h to 4000000, so the int products
        // used as cell indices below cannot overflow.
        if (w < 0 || h < 0 || w > kMaxMapSide || h > kMaxMapSide || std::int64_t(w) * h > kMaxMapCells) {
            error("layer \"" + lname + "\"", "a layer may be at most " + std::to_string(kMaxMapSide) +
                                                 " tiles per side and " + std::to_string(kMaxMapCells) + " in all");
            return;
        }
        if (layer.contains("encoding") && layer["encoding"] != "csv") {
            error("layer \"" + lname + "\"", "only uncompressed tile data (JSON array) is supported");
            return;
        }
        // The exact size is required because the loop below indexes the array by row and column
        // without further checks.
        if (!layer.contains("data") || !layer["data"].is_array() ||
            layer["data"].size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
            error("layer \"" + lname + "\"", "tile data must be an array of width x height gids");
            return;
        }
        Props lp = readProps(layer);
        const bool layerCollide = propBool(lp, "collide", false);
        const std::string layerSurface = propString(lp, "surface", "Wall");
        // The y offset changes sign because Tiled moves a layer down for positive values and the
        // world's y points up.
        const float ox = pixelMember(layer, "offsetx") / ppu, oy = -pixelMember(layer, "offsety") / ppu;

        json node{{"name", lname}, {"position", {ox, oy, 0}}, {"children", json::array()}};
        TiledTileLayer drawn;
        drawn.at = at;
        // The node is appended to the parent at the end of this method, and until then nothing
        // else is added there, so the present child count is the index it will have.
        drawn.at.push_back(parent["children"].size());
        std::map<std::string, std::vector<int>> hazards;
        const json& data = layer["data"];
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                const json& cell = data[static_cast<std::size_t>(row * w + col)];
                // Limited by the full unsigned range and not by int, because Tiled stores the flip
                // flags in the top bits, which makes the gid of a flipped tile very large.
                if (!cell.is_number_unsigned() || cell.get<std::uint64_t>() > std::numeric_limits<unsigned>::max()) {
                    error("layer \"" + lname + "\" tile (" + std::to_string(col) + ", " + std::to_string(row) + ")",
                          "gid must be a whole number from 0 to 4294967295");
                    continue;
                }
                const auto raw = static_cast<unsigned>(cell.get<std::uint64_t>());
                // The lookup needs the bare gid, while tileOrientation() needs the flags, so `raw`
                // is kept for it. A cell that is 0 after masking is empty.
                const unsigned gid = raw & ~(kTiledFlipH | kTiledFlipV | kTiledFlipD | kTiledFlipHex);
                if (gid == 0) continue;
                std::string err;
                const TileInfo* info = tile(gid, err);
                const std::string where =
                    "layer \"" + lname + "\" tile (" + std::to_string(col) + ", " + std::to_string(row) + ")";
                if (!info) {
                    missingTile(where, err);
                    continue;
                }
                const TileOrientation o = tileOrientation(raw);
                // The sprite's pivot is its bottom-left corner: place it so the rotated quad covers the cell.
                const float r = o.rotation * bn::math::kDeg2Rad;
                // Positions are in cells with y up, so row 0 is the highest. In a layer of 10 rows
                // the tile at column 3, row 0 has its centre at (3.5, 9.5). Unrotated, the pivot
                // lands at (3, 9). Turned by 90 degrees it lands at (4, 9), the lower right
                // corner, from which the quad extends up and to the left over the same cell.
                const float cx = col + 0.5f, cy = (h - 1 - row) + 0.5f;
                const float px = cx - (std::cos(r) * 0.5f - std::sin(r) * 0.5f);
                const float py = cy - (std::sin(r) * 0.5f + std::cos(r) * 0.5f);
                if (!info->sprite.empty())
                    drawn.tiles.push_back(
                        {col, row, {px, py}, o.rotation, o.flipX, o.flipY, spriteIndex(info->sprite)});
                // The tile's own setting wins over the layer's. A hazard counts only on a tile
                // that is not solid, so one cell never becomes both.
                const bool collide = info->hasCollide ? info->collide : layerCollide;
                const std::size_t idx = static_cast<std::size_t>(row * w + col);
                if (collide) {
                    // Layers with the same surface share one grid, which terrain() reads with the
                    // map's width. Cells of a layer with another size would land in the wrong
                    // places.
                    if (w != out.width || h != out.height) {
                        error(where, "a colliding layer must have the map's size");
                    } else {
                        auto& v = solidCells[info->surface.empty() ? layerSurface : info->surface];
                        // An empty vector means that this surface has just been met for the first
                        // time. Cells set by earlier layers are kept, so overlapping layers add
                        // up.
                        if (v.empty()) v.assign(static_cast<std::size_t>(w * h), bn::TileShape::Empty);
                        v[idx] = bn::TileShape::Solid;
                    }
                } else if (!info->hazard.empty()) {
                    auto& v = hazards[info->hazard];
                    if (v.empty()) v.assign(static_cast<std::size_t>(w * h), 0);
                    v[idx] = 1;
                }
            }
        // Covers the cells of each group with few boxes instead of one per tile. Cell rows run
        // down and y runs up: in a layer of 10 rows a box at column 2, row 3 that is 4 wide and 2
        // high gets the centre (4, 6), covering y from 5 to 7.
        auto addRects = [&](const std::map<std::string, std::vector<int>>& groups, bool trigger, const char* prefix) {
            for (auto& [surface, cells] : groups) {
                int i = 0;
                for (const CellRect& rc : mergeSolidCells(cells, w, h)) {
                    const float cx = rc.col + rc.w * 0.5f;
                    const float cy = (h - rc.row - rc.h) + rc.h * 0.5f;
                    node["children"].push_back(
                        {{"name", std::string(prefix) + surface + "_" + std::to_string(i++)},
                         {"tag", surface},
                         {"position", {cx, cy, 0}},
                         {"components", json::array({staticBoxCollider(float(rc.w), float(rc.h), trigger)})}});
                }
            }
        };
        addRects(hazards, true, "Hazard_");
        parent["children"].push_back(std::move(node));
        if (!drawn.tiles.empty()) out.tileLayers.push_back(std::move(drawn));
    }

    // First pass over objects: names, so that object properties can point at any object.
    void nameObjects(const json& layers, const std::string& prefix) {
        for (auto& layer : layers) {
            if (!layer.is_object()) continue;
            const std::string lname = layer.value("name", std::string("Layer"));
            const std::string type = layer.value("type", std::string());
            // Walks the groups in the same order and with the same prefixes as layers(), so that a
            // stored path matches the place where the object is later built.
            if (type == "group" && layer.contains("layers")) nameObjects(layer["layers"], prefix + lname + "/");
            if (type != "objectgroup" || !layer.contains("objects")) continue;
            for (auto& o : layer["objects"]) {
                if (!o.is_object()) continue;
                const int id = wholeMember(o, "id", 0);
                std::string base = o.value("name", std::string());
                // An unnamed object is called after its class, with "prefabs/Coin.json" giving
                // "Coin". Without a class the base stays empty and uniqueName() uses "Object".
                if (base.empty()) base = stem(objectClass(o));
                objectPaths[id] = prefix + lname + "/" + uniqueName(base, id);
            }
        }
    }

    // Tiled releases differ in whether they write an object's class under "class" or "type", so
    // both are tried.
    static std::string objectClass(const json& o) {
        std::string c = o.value("class", std::string());
        if (c.empty()) c = o.value("type", std::string());
        return c;
    }

    // Turns each object into one of three things: an instance of a prefab with field overrides, a
    // piece of terrain with its visual, or a bare object that marks a place. A shape that fits
    // none of these is an error. Object ids are resolved through the paths of nameObjects, which
    // lets a property point at an object that comes later in the file.
    void objectLayer(const json& layer, json& parent, const std::string& lname, const std::string& prefix) {
        json node{{"name", lname}, {"children", json::array()}};
        if (!layer.contains("objects") || !layer["objects"].is_array()) {  // [] of a missing key is undefined
            error("layer \"" + lname + "\"", "\"objects\" must be an array");
            return;
        }
        for (auto& o : layer["objects"]) {
            if (!o.is_object()) continue;
            const int id = wholeMember(o, "id", 0);
            const std::string path = objectPaths[id];
            // Taken from the stored path and not from the object's own name, so that the built
            // object is found under the path that references to it use.
            const std::string name = path.substr(path.rfind('/') + 1);
            const std::string where =
                "object \"" + o.value("name", std::string()) + "\" (id " + std::to_string(id) + ")";
            Props props = readProps(o);
            std::string cls = objectClass(o);
            // The "prefab" property replaces the class when both are given.
            if (auto pf = propString(props, "prefab"); !pf.empty()) cls = pf;
            const float x = pixelMember(o, "x"), y = pixelMember(o, "y");
            const float w = pixelMember(o, "width"), h = pixelMember(o, "height");
            // Tiled turns clockwise for positive angles and the world counter-clockwise, hence the
            // sign.
            const float rot = -pixelMember(o, "rotation");
            const bool isPoint = o.value("point", false);
            const bool isPoly = o.contains("polygon");
            const bool isTileObj = o.contains("gid");

            json desc{{"name", name}};
            bn::Vec2 pos = toWorld(x, y);
            // With 64 pixels per unit and a map 640 pixels high, a 128 x 64 rectangle at (64, 64)
            // has its centre at pixel (128, 96), which is (2, 8.5) in the world. Points and
            // polygons stay at their origin.
            if (!isPoint && !isPoly && (w > 0 || h > 0)) {
                // Rectangles are placed by their centre (tile objects are anchored bottom-left in Tiled).
                pos = isTileObj ? toWorld(x + w * 0.5f, y - h * 0.5f) : toWorld(x + w * 0.5f, y + h * 0.5f);
            }
            desc["position"] = {pos.x, pos.y, 0};
            if (rot != 0) desc["rotation"] = rot;
            if (auto t = propString(props, "tag"); !t.empty()) desc["tag"] = t;
            if (auto it = props.find("layer"); it != props.end() && it->second.value.is_number_integer())
                desc["layer"] = it->second.value;

            if (!cls.empty()) {
                // A bare class such as "Coin" becomes "prefabs/Coin.json", while anything
                // containing a slash is taken as a complete path.
                desc["prefab"] = cls.find('/') == std::string::npos ? "prefabs/" + cls + ".json" : cls;
                json overrides = json::object();
                bool sizeSet = false;
                for (auto& [pname, prop] : props) {
                    if (pname == "prefab" || pname == "tag" || pname == "layer") continue;
                    std::string target, field = pname;
                    // A name may start with a target and a colon: "Lock:BoxCollider2D.size" gives
                    // the target "Lock", the class "BoxCollider2D" and the field "size". Without a
                    // colon the target stays empty.
                    if (auto c = pname.find(':'); c != std::string::npos) {
                        target = pname.substr(0, c);
                        field = pname.substr(c + 1);
                    }
                    const auto dot = field.find('.');
                    // Both sides of the first dot must be there, so "size", ".size" and
                    // "BoxCollider2D." are refused. Further dots remain part of the field name.
                    if (dot == std::string::npos || dot == 0 || dot + 1 == field.size()) {
                        error(where, "property \"" + pname + "\" must be named \"Class.field\"");
                        continue;
                    }
                    const std::string klass = field.substr(0, dot), fname = field.substr(dot + 1);
                    json value = prop.value;
                    // Tiled stores an object reference as an id, with 0 for none, which becomes
                    // null. Any other id is replaced by the path of the object it names.
                    if (prop.type == "object") {
                        const int ref = value.is_number_integer() ? wholeNumber<int>(value, pname) : 0;
                        if (ref == 0) value = nullptr;
                        else if (auto p = objectPaths.find(ref); p != objectPaths.end()) value = p->second;
                        else {
                            error(where, "property \"" + pname + "\" points at object id " + std::to_string(ref) +
                                             ", which is not in the map");
                            continue;
                        }
                    } else if (prop.type == "color" && value.is_string()) {
                        value = colorValue(value.get<std::string>());
                    } else if (prop.type == "file" && value.is_string()) {
                        // Tiled writes file properties relative to the map, while the game loads
                        // by content path.
                        value = resolveRelative(file, value.get<std::string>());
                    } else if (prop.type == "class") {
                        // A point-valued field (a "Vec3" class property): {"x", "y", "z"} -> [x, y, z].
                        if (!isVec3Class(value)) {
                            error(where, "property \"" + pname + "\" must be a class value with numbers x, y and z");
                            continue;
                        }
                        value = json::array({value["x"], value["y"], value["z"]});
                    }
                    if (klass == "BoxCollider2D" && fname == "size" && target.empty()) sizeSet = true;
                    overrides[target][klass][fname] = value;
                }
                // A rectangle's drawn size is remembered for buildTiledMap, which applies it after
                // the instance exists. An explicit "BoxCollider2D.size" without a target takes
                // priority. A 128 x 64 rectangle at 64 pixels per unit is stored as 2 x 1.
                if (!sizeSet && !isPoint && !isPoly && w > 0 && h > 0 && !isTileObj)
                    sizeOverrides.push_back({path, {w / ppu, h / ppu}});
                if (!overrides.empty()) desc["overrides"] = overrides;
            } else if (propBool(props, "collide", false) && (isPoly || (w > 0 && h > 0))) {
                // Terrain drawn as shapes (slopes): welded into the chains of its surface, in cell units.
                std::vector<bn::Vec2> pts;
                // These points are divided by the tile size and keep y pointing down, since they
                // join the tile grid of terrain(), which is set up the same way. With tiles of 64
                // pixels a corner at x = 96 lies at 1.5 cells.
                if (isPoly) {
                    for (auto& p : o["polygon"])
                        pts.push_back({(x + pixelMember(p, "x")) / tileW, (y + pixelMember(p, "y")) / tileH});
                } else {
                    pts = {{x / tileW, y / tileH},
                           {(x + w) / tileW, y / tileH},
                           {(x + w) / tileW, (y + h) / tileH},
                           {x / tileW, (y + h) / tileH}};
                }
                if (pts.size() < 3) {
                    error(where, "a collider polygon needs at least 3 points");
                    continue;
                }
                // The outline is built from the position alone and takes no account of the angle,
                // so a rotated shape would collide where it is not drawn in the editor.
                if (rot != 0) {
                    error(where, "collider shapes cannot be rotated");
                    continue;
                }
                solidPolygons[propString(props, "surface", "Wall")].push_back(std::move(pts));
                // Its visual: the same outline filled and edged, relative to the object's Tiled origin,
                // drawn with the tiles (sorting layer "Default", order 0).
                json local = json::array();
                // Unlike the collider points these are in world units with y up and start at the
                // object's origin. The far corner of a 128 x 64 rectangle at 64 pixels per unit is
                // (2, -1).
                if (isPoly) {
                    for (auto& p : o["polygon"])
                        local.push_back({pixelMember(p, "x") / ppu, -pixelMember(p, "y") / ppu});
                } else {
                    local = json::array({json::array({0.f, 0.f}), json::array({w / ppu, 0.f}),
                                         json::array({w / ppu, -h / ppu}), json::array({0.f, -h / ppu})});
                }
                // Computed anew because `pos` is the centre for a rectangle, while the points
                // above are measured from its top left corner.
                const bn::Vec2 origin = toWorld(x, y);
                // An empty "fillSprite" / "edgeSprite" means none (a plain fill, no edge strip).
                auto spriteRef = [&](const char* key, const char* frame) {
                    // The object's own property comes first, then the map's, then the theme's
                    // frame. Each step passes on only when the property is absent or not a string,
                    // so an empty one stops the search.
                    const std::string ref = propString(props, key, propString(mapProps, key, themeSprite(frame)));
                    return ref.empty() ? json(nullptr) : json(ref);
                };
                json visual{{"class", "TerrainPolygonRenderer"},
                            {"points", std::move(local)},
                            {"fillSprite", spriteRef("fillSprite", kDefaultFill)},
                            {"edgeSprite", spriteRef("edgeSprite", kDefaultEdge)},
                            {"sortingLayer", "Default"},
                            {"sortingOrder", 0}};
                node["children"].push_back({{"name", name},
                                            {"position", {origin.x, origin.y, 0}},
                                            {"components", json::array({std::move(visual)})}});
                // The visual has already been added under the object's name, so `desc` is not
                // needed and adding it would create a second object with the same path.
                continue;
            } else if (!isPoint && !(isPoly || (w > 0 && h > 0))) {
                // A marker with no shape at all.
            } else if (!isPoint) {
                error(where, "has a shape but neither a class nor \"collide\"");
                continue;
            }
            // Reached by prefab instances, points and objects without a shape. The last two become
            // plain objects with a position, which other objects can refer to by path.
            node["children"].push_back(std::move(desc));
        }
        (void)prefix;
        parent["children"].push_back(std::move(node));
    }

    // Tiled puts alpha first and the result has it last, with each channel scaled to 0..1.
    // "#80FF0000" becomes [1, 0, 0, 0.502], and six digits get full alpha. A text of any other
    // length gives opaque white.
    static json colorValue(const std::string& s) {
        // "#AARRGGBB" or "#RRGGBB"
        std::string h = s.size() && s[0] == '#' ? s.substr(1) : s;
        auto byte = [&](std::size_t i) { return std::stoi(h.substr(i, 2), nullptr, 16) / 255.f; };
        if (h.size() == 8) return json::array({byte(2), byte(4), byte(6), byte(0)});
        if (h.size() == 6) return json::array({byte(0), byte(2), byte(4), 1.f});
        return json::array({1, 1, 1, 1});
    }

    // `at`: where `parent` is in the map's root (child indices from "Map" down).
    void layers(const json& ls, json& parent, const std::string& prefix, const std::vector<std::size_t>& at) {
        for (auto& layer : ls) {
            if (!layer.is_object()) continue;
            const std::string lname = layer.value("name", std::string("Layer"));
            const std::string type = layer.value("type", std::string());
            if (type == "tilelayer") tileLayer(layer, parent, lname, at);
            else if (type == "objectgroup") objectLayer(layer, parent, lname, prefix);
            else if (type == "group") {
                json node{{"name", lname}, {"children", json::array()}};
                std::vector<std::size_t> inGroup = at;
                // Taken before the group is appended, so it is the index the group will have. For
                // a group inside `at` = {1} whose parent already has two children, the layers
                // within receive {1, 2}.
                inGroup.push_back(parent["children"].size());
                if (layer.contains("layers")) layers(layer["layers"], node, prefix + lname + "/", inGroup);
                parent["children"].push_back(std::move(node));
            }
            if (!layer.value("visible", true) && !parent["children"].empty())
                parent["children"].back()["active"] = false;
        }
    }

    // One object per surface tag with the merged chain loops of its tiles and shapes.
    void terrain() {
        std::map<std::string, bool> surfaces;
        for (auto& [k, v] : solidCells) surfaces[k] = true;
        // The map serves as a sorted set of names, so a surface that has both cells and polygons
        // is handled once.
        for (auto& [k, v] : solidPolygons) surfaces[k] = true;
        if (surfaces.empty()) return;
        json node{{"name", "Terrain"}, {"children", json::array()}};
        for (auto& [surface, unused] : surfaces) {
            bn::TileGrid grid;
            grid.width = out.width;
            grid.height = out.height;
            grid.tileWidth = tileW / ppu;
            grid.tileHeight = tileH / ppu;
            // With rows counted downwards the grid's origin is the top left corner of the map, at
            // the map's full height in world units.
            grid.yDown = true;
            grid.origin = {0, mapHeightPx / ppu};
            auto cells = solidCells.find(surface);
            // A surface made of polygons alone still gets a grid of the map's size, filled with
            // empty cells, because the polygon points are given in cells of that grid.
            if (cells != solidCells.end()) grid.cells = cells->second;
            else grid.cells.assign(static_cast<std::size_t>(out.width * out.height), bn::TileShape::Empty);
            static const std::vector<std::vector<bn::Vec2>> noPolygons;
            auto polys = solidPolygons.find(surface);
            const auto loops = bn::buildTileChains(grid, polys != solidPolygons.end() ? polys->second : noPolygons);
            // The loops are stored one after another in a single list, with their lengths beside
            // it: loops of 4 and 6 points give 10 points and the sizes [4, 6].
            json pts = json::array(), sizes = json::array();
            for (auto& loop : loops) {
                for (auto& p : loop) pts.push_back({p.x, p.y});
                sizes.push_back(loop.size());
            }
            if (loops.empty()) continue;
            node["children"].push_back(
                {{"name", "Collider_" + surface},
                 {"tag", surface},
                 {"components",
                  json::array({json{{"class", "ChainCollider2D"}, {"points", pts}, {"loopSizes", sizes}}})}});
        }
        out.root["children"].push_back(std::move(node));
    }

    // `path` is the full path from "Map/" on, as stored by nameObjects.
    struct SizeOverride {
        std::string path;
        bn::Vec2 size;
    };
    std::vector<SizeOverride> sizeOverrides;
};

}  // namespace

// Tiled's diagonal flag swaps the tile's axes before the other two flips, which a sprite can show
// only as a flip followed by a quarter turn. Measured from the centre with y up, the swap takes
// (x, y) to (-y, -x). A horizontal flip after it gives (y, -x), which is a plain turn by -90
// degrees, the second case below. Without the flag the flips are used as they are.
TileOrientation tileOrientation(unsigned bits) {
    const bool h = bits & kTiledFlipH, v = bits & kTiledFlipV, d = bits & kTiledFlipD;
    if (!d) return {h, v, 0};
    if (!h && !v) return {true, false, 90};
    if (h && !v) return {false, false, -90};
    if (!h && v) return {false, false, 90};
    return {false, true, 90};
}

// Covers the non-zero cells with rectangles that do not overlap. It takes the first free cell in
// reading order, widens it to the right, then extends it down. With the rows 110 and 111 the first
// run is two wide, but the row below continues to its right, so the result is a 2 x 1 box above a
// 3 x 1 box. An array shorter than width x height gives no boxes.
std::vector<CellRect> mergeSolidCells(const std::vector<int>& cells, int width, int height) {
    std::vector<CellRect> out;
    if (width <= 0 || height <= 0 || cells.size() < static_cast<std::size_t>(width * height)) return out;
    std::vector<char> used(cells.size(), 0);
    // Cells already in a box count as empty, so they neither start a new one nor stop a
    // neighbouring one from growing down.
    auto solid = [&](int c, int r) {
        const std::size_t i = static_cast<std::size_t>(r * width + c);
        return cells[i] != 0 && !used[i];
    };
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            if (!solid(c, r)) continue;
            int w = 1;
            while (c + w < width && solid(c + w, r)) ++w;
            int h = 1;
            for (;; ++h) {
                if (r + h >= height) break;
                bool full = true;
                for (int k = 0; k < w && full; ++k) full = solid(c + k, r + h);
                // Only extend over rows whose run is exactly this one, so wider rows below keep one box.
                if (full && ((c > 0 && solid(c - 1, r + h)) || (c + w < width && solid(c + w, r + h)))) full = false;
                if (!full) break;
            }
            for (int rr = r; rr < r + h; ++rr)
                for (int k = 0; k < w; ++k) used[static_cast<std::size_t>(rr * width + c + k)] = 1;
            out.push_back({c, r, w, h});
        }
    return out;
}

namespace {
// Builds the whole description without touching the scene. After the size limits come the map's
// properties, then the tilesets, then the layers, and the colliders last, since each step uses
// what the one before left in the builder. Where going on makes no sense it returns early with the
// errors so far. `sizes` may be null when the caller has no use for the rectangle sizes.
TiledMapBuild describe(const std::string& relPath, std::vector<Builder::SizeOverride>* sizes) {
    Builder b;
    b.file = relPath;
    json doc;
    std::string err;
    if (!readJson(relPath, doc, err)) {
        b.out.errors.push_back(relPath + ": " + err);
        // `out` is a member of the builder and not a local variable, so without std::move the
        // return would copy it.
        return std::move(b.out);
    }
    if (!doc.is_object() || doc.value("type", std::string("map")) != "map") {
        b.out.errors.push_back(relPath + ": not a Tiled map");
        return std::move(b.out);
    }
    // This and the next check record an error and go on, so that other problems in the map are
    // reported in the same run.
    if (doc.value("orientation", std::string("orthogonal")) != "orthogonal")
        b.error("map", "only orthogonal maps are supported");
    if (doc.value("infinite", false)) b.error("map", "infinite maps are not supported");
    b.out.width = wholeMember(doc, "width", 0);
    b.out.height = wholeMember(doc, "height", 0);
    const int tw = wholeMember(doc, "tilewidth", 64), th = wholeMember(doc, "tileheight", 64);
    if (tw <= 0 || th <= 0 || b.out.width < 0 || b.out.height < 0) {
        b.error("map", "the map and tile sizes must not be negative, and tiles not empty");
        return std::move(b.out);
    }
    // Both sides are checked against the limit before the product is formed in 64 bits. Everything
    // after this point can multiply width and height as int.
    if (b.out.width > kMaxMapSide || b.out.height > kMaxMapSide ||
        std::int64_t(b.out.width) * b.out.height > kMaxMapCells || tw > kMaxTilesetGap || th > kMaxTilesetGap) {
        b.error("map", "a map may be at most " + std::to_string(kMaxMapSide) + " tiles per side and " +
                           std::to_string(kMaxMapCells) + " tiles in all, of at most " +
                           std::to_string(kMaxTilesetGap) + " pixels; this one is " + std::to_string(b.out.width) +
                           "x" + std::to_string(b.out.height) + " of " + std::to_string(tw) + "x" + std::to_string(th));
        return std::move(b.out);
    }
    Props mp = readProps(doc);
    b.mapProps = mp;
    // By default one tile is one unit wide. The map property may set another scale, and one that
    // is zero, negative or not finite falls back to 64.
    b.ppu = static_cast<float>(tw);
    if (auto it = mp.find("pixelsPerUnit"); it != mp.end() && it->second.value.is_number())
        b.ppu = it->second.value.get<float>();
    if (!(b.ppu > 0) || !std::isfinite(b.ppu)) b.ppu = 64;
    b.out.pixelsPerUnit = b.ppu;
    b.mapHeightPx = static_cast<float>(b.out.height) * static_cast<float>(th);
    b.tileW = static_cast<float>(tw);
    b.tileH = static_cast<float>(th);
    if (doc.contains("tilesets") && doc["tilesets"].is_array())
        for (auto& ref : doc["tilesets"]) {
            Tileset ts;
            if (b.loadTileset(ref, ts)) b.tilesets.push_back(std::move(ts));
        }
    // The root's name has to match the "Map/" prefix passed below, which buildTiledMap cuts off
    // again by its length.
    b.out.root = json{{"name", "Map"}, {"children", json::array()}};
    if (!doc.contains("layers") || !doc["layers"].is_array()) {
        b.error("map", "\"layers\" must be an array");
        return std::move(b.out);
    }
    // Names come first because an object may refer to one in a later layer. The terrain needs the
    // cells of all layers, and the count of missing tiles is complete only after them.
    b.nameObjects(doc["layers"], "Map/");
    b.layers(doc["layers"], b.out.root, "Map/", {});
    b.terrain();
    b.finishMissingTiles();
    if (sizes) *sizes = b.sizeOverrides;
    return std::move(b.out);
}

// A value of the wrong JSON type deep in a map or tileset is a map error, not an exception.
TiledMapBuild describeChecked(const std::string& relPath, std::vector<Builder::SizeOverride>* sizes) {
    try {
        return describe(relPath, sizes);
    } catch (const json::exception& e) {
        // Starts from an empty result, because the exception has discarded the half-built one
        // together with any errors it had collected.
        TiledMapBuild out;
        std::string what = e.what();
        // The library's messages begin with a bracketed tag such as
        // "[json.exception.type_error.302] ", which is cut off here to leave the readable part.
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        out.errors.push_back(relPath + ": a value has the wrong type (" + what + ")");
        return out;
    } catch (const BadNumber& e) {
        TiledMapBuild out;
        out.errors.push_back(relPath + ": " + e.what());
        return out;
    }
}
}  // namespace

// The tiles are not in the returned root but in `tileLayers`, and the sizes of rectangle objects
// are not passed on.
TiledMapBuild describeTiledMap(const std::string& relPath) { return describeChecked(relPath, nullptr); }

namespace {
// The object a tile layer's `at` names in the built map; null when the map was built short.
bn::GameObject* builtLayer(bn::GameObject& root, const std::vector<std::size_t>& at) {
    // Follows the indices down from the root, which itself has none: {1, 0} is the first child of
    // its second child.
    bn::GameObject* g = &root;
    for (std::size_t i : at) {
        if (i >= g->children().size()) return nullptr;
        g = g->children()[i];
    }
    return g;
}

// Places every tile as the description would have: "t_<col>_<row>" with a SpriteRenderer on the
// sorting layer "Default", before the layer's zones. Each sprite path is loaded once; a sprite
// that does not load is left to the deferred fields, which report it for every tile using it
// beside the map's other field errors.
void buildTiles(const TiledMapBuild& m, bn::GameObject& root, bn::SceneBuildContext& ctx) {
    const bn::ClassInfo* cls = bn::Registry::instance().find("SpriteRenderer");
    const bn::FieldInfo* spriteField = cls ? cls->findField("sprite") : nullptr;
    assert(spriteField && "SpriteRenderer registers its sprite field");
    // The sprite field is set from a path to an image, so setting it has no need to find any scene
    // object.
    const bn::PathResolver noObjects = [](const std::string&) -> bn::GameObject* { return nullptr; };
    std::vector<const bn::SpriteRenderer*> loaded(m.sprites.size(), nullptr);  // a renderer holding it
    bn::Engine& engine = bn::Engine::get();
    for (const TiledTileLayer& l : m.tileLayers) {
        bn::GameObject* layer = builtLayer(root, l.at);
        if (!layer) continue;
        // Counted before tiles are added: at this point the layer's children are the hazard boxes
        // that came with the description.
        const std::size_t zones = layer->children().size();
        for (const TiledTile& t : l.tiles) {
            bn::GameObject* g =
                engine.createObject("t_" + std::to_string(t.col) + "_" + std::to_string(t.row), layer, false);
            g->transform()->setLocalPosition({t.position.x, t.position.y, 0});
            g->transform()->setLocalEulerAngles({0, 0, t.rotation});
            auto* r = g->addComponent<bn::SpriteRenderer>();
            r->flipX = t.flipX;
            r->flipY = t.flipY;
            r->sortingLayer = "Default";
            // After the first success the sprite is copied from the renderer that holds it. A path
            // that failed leaves its entry null, so it is tried again for each tile and each of
            // them gets its own report.
            if (const bn::SpriteRenderer* same = loaded[t.sprite]) r->sprite = same->sprite;
            else if (bn::setField(*r, *spriteField, m.sprites[t.sprite], noObjects).empty()) loaded[t.sprite] = r;
            else ctx.deferFields(*r, json{{"sprite", m.sprites[t.sprite]}}, g->path() + ": SpriteRenderer");
        }
        // Moves the front child to the end once per zone, which puts the tiles first and keeps the
        // order on both sides: Z0 Z1 T0 T1 becomes Z1 T0 T1 Z0 and then T0 T1 Z0 Z1.
        for (std::size_t i = 0; i < zones; ++i) layer->children().front()->setSiblingIndex(layer->children().size());
    }
}
}  // namespace

// Builds nothing unless the description is free of errors, so a scene never holds part of a faulty
// map. The node tree has to exist before the tiles are placed, since they find their layers by
// child index, and before the sizes are applied, since those look up instances by path.
void buildTiledMap(const json& value, bn::SceneBuildContext& ctx) {
    if (!value.is_string()) {
        ctx.error("\"map\" must be a path to a Tiled map");
        return;
    }
    std::vector<Builder::SizeOverride> sizes;
    TiledMapBuild m = describeChecked(value.get<std::string>(), &sizes);
    for (auto& e : m.errors) ctx.error(e);
    if (!m.errors.empty()) return;
    bn::GameObject* root = ctx.buildObject(m.root, nullptr, "Map");
    if (!root) return;
    ctx.addRoot(root);
    buildTiles(m, *root, ctx);
    // A rectangle object's size goes to its instance's box collider (zones drawn in the editor).
    if (const bn::ClassInfo* box = bn::Registry::instance().find("BoxCollider2D")) {
        const bn::FieldInfo* size = box->findField("size");
        for (auto& s : sizes) {
            // Cuts the four characters of "Map/", because the search starts at the root:
            // "Map/Zones/Door" is looked up as "Zones/Door".
            bn::GameObject* g = root->findChild(s.path.substr(4));  // below "Map/"
            if (!g || !size) continue;
            // An instance without a box collider simply keeps its prefab's shape, and the
            // rectangle's size has no effect.
            if (bn::Component* c = g->getComponent(*box))
                ctx.deferFields(*c, json{{"size", {s.size.x, s.size.y}}}, s.path);
        }
    }
}

namespace {
// The variable exists for its initialiser, which runs during static initialisation and makes
// buildTiledMap the handler of "map" without an explicit call.
const bool kRegistered = [] {
    bn::SceneManager::registerExtension("map", &buildTiledMap);
    return true;
}();
}  // namespace

}  // namespace game
