// SPDX-License-Identifier: MIT

// Terrain drawn as shapes in a Tiled map: each collide polygon / rectangle keeps its collider and
// gets a TerrainPolygonRenderer with the map's or its own sprites.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/TerrainPolygonRenderer.h"
#include "fixture_content.h"
#include "game/level/TiledMap.h"

namespace {

using nlohmann::json;

class TerrainShapes : public FixtureContentTest {};

const json* child(const json& node, const std::string& name) {
    for (auto& c : node["children"])
        if (c.value("name", std::string()) == name) return &c;
    return nullptr;
}

TEST_F(TerrainShapes, EachShapeGetsAVisualWithTheMapsOrItsOwnSprites) {
    game::TiledMapBuild m = game::describeTiledMap("levels/terrain_shapes.tmj");
    ASSERT_TRUE(m.errors.empty()) << m.errors[0];
    const json* layer = child(m.root, "Shapes");
    ASSERT_TRUE(layer);
    struct Case {
        const char* name;
        std::vector<bn::Vec2> origin_and_points;  // origin first, then the local points
        json fill, edge;
    };
    const Case cases[] = {
        // Default fill; the map's empty "edgeSprite" turns the strip off.
        {"Ramp", {{1, 0}, {0, 0}, {2, 0}, {2, 1}}, "tiles/dirt_fill", nullptr},
        // A rectangle from its top-left corner; its own properties win over the map's.
        {"Block", {{4, 2}, {0, 0}, {2, 0}, {2, -2}, {0, -2}}, nullptr, "tiles/grass_edge"},
    };
    for (const Case& c : cases) {
        const json* o = child(*layer, c.name);
        ASSERT_TRUE(o) << c.name;
        EXPECT_EQ((*o)["position"], json::array({c.origin_and_points[0].x, c.origin_and_points[0].y, 0})) << c.name;
        ASSERT_EQ((*o)["components"].size(), 1u) << c.name;
        const json& r = (*o)["components"][0];
        EXPECT_EQ(r["class"], "TerrainPolygonRenderer");
        json pts = json::array();
        for (std::size_t i = 1; i < c.origin_and_points.size(); ++i)
            pts.push_back({c.origin_and_points[i].x, c.origin_and_points[i].y});
        EXPECT_EQ(r["points"], pts) << c.name;
        EXPECT_EQ(r["fillSprite"], c.fill) << c.name;
        EXPECT_EQ(r["edgeSprite"], c.edge) << c.name;
        EXPECT_EQ(r["sortingLayer"], "Default") << c.name;
    }
}

TEST_F(TerrainShapes, ByDefaultAThemedMapDrawsItsShapesWithItsOwnTileset) {
    // A map of the forest tileset; the fixture map above keeps the bamboo defaults because its
    // tileset has no such frames.
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("bn-shapes-" + std::to_string(::getpid()));
    fs::create_directories(root / "levels");
    fs::copy_file(fs::path(BN_SOURCE_DIR) / "content/levels/forest_tiles.tsj", root / "levels/forest_tiles.tsj");
    std::ofstream(root / "levels/m.tmj") << R"({"type": "map", "width": 4, "height": 2, "tilewidth": 64,
        "tileheight": 64, "tilesets": [{"firstgid": 1, "source": "forest_tiles.tsj"}],
        "layers": [{"name": "Shapes", "type": "objectgroup", "objects": [{"id": 1, "name": "Ramp", "x": 0,
        "y": 128, "polygon": [{"x": 0, "y": 0}, {"x": 128, "y": 0}, {"x": 128, "y": -64}],
        "properties": [{"name": "collide", "type": "bool", "value": true}]}]}]})";
    bn::Paths::setContentRoot(root.string());
    game::TiledMapBuild m = game::describeTiledMap("levels/m.tmj");
    fs::remove_all(root);
    ASSERT_TRUE(m.errors.empty()) << m.errors[0];
    const json* layer = child(m.root, "Shapes");
    const json* ramp = layer ? child(*layer, "Ramp") : nullptr;
    ASSERT_TRUE(ramp);
    EXPECT_EQ((*ramp)["components"][0]["fillSprite"], "tiles_forest/dirt_fill");
    EXPECT_EQ((*ramp)["components"][0]["edgeSprite"], "tiles_forest/grass_edge");
}

TEST_F(TerrainShapes, BuiltMapDrawsTheShapesAndKeepsTheirChains) {
    ASSERT_TRUE(bn::Engine::get().scenes().loadFileAdditive("terrain_scene.json"));
    auto* ramp = bn::Engine::get().findByPath("Map/Shapes/Ramp");
    ASSERT_TRUE(ramp);
    auto* r = ramp->getComponent<bn::TerrainPolygonRenderer>();
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->fillSprite.get());
    EXPECT_EQ(r->fillSprite->name, "dirt_fill");
    EXPECT_FALSE(r->edgeSprite.get());
    EXPECT_EQ(r->triangles().size(), 3u);
    EXPECT_FALSE(ramp->getComponent<bn::Collider2D>()) << "the visual carries no collider of its own";
    // The colliders are still the welded chains of each surface.
    for (const char* surface : {"Wall", "Stone"}) {
        auto* chain = bn::Engine::get().findByPath(std::string("Map/Terrain/Collider_") + surface);
        ASSERT_TRUE(chain) << surface;
        EXPECT_TRUE(chain->getComponent<bn::ChainCollider2D>()) << surface;
    }
}

}  // namespace
