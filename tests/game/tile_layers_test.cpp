// SPDX-License-Identifier: MIT

// Tile layers of a built Tiled map: each drawn cell is an object "t_<col>_<row>" in its own layer
// (also inside groups and beside layers of the same name), row by row before the layer's hazard
// zones, with its sprite, flips and place; a sprite that does not load fails the map once per cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "fixture_content.h"

namespace {

class TileLayers : public FixtureContentTest {};

std::vector<std::string> childNames(const bn::GameObject& g) {
    std::vector<std::string> out;
    for (const bn::GameObject* c : g.children()) out.push_back(c->name());
    return out;
}

TEST_F(TileLayers, EachCellIsASpriteObjectInItsLayerBeforeTheHazardZones) {
    ASSERT_TRUE(bn::Engine::get().scenes().loadFileAdditive("tile_layers_scene.json"));
    bn::Engine& e = bn::Engine::get();
    bn::GameObject* map = e.findByPath("Map");
    ASSERT_TRUE(map);
    ASSERT_EQ(childNames(*map), (std::vector<std::string>{"Ground", "Deco", "Front"}));
    EXPECT_EQ(childNames(*map->children()[0]),
              (std::vector<std::string>{"t_0_0", "t_2_0", "t_0_1", "t_1_1", "Hazard_Trap2_0"}));
    EXPECT_EQ(childNames(*e.findByPath("Map/Deco/Ground")), (std::vector<std::string>{"t_1_0"}));
    EXPECT_EQ(childNames(*e.findByPath("Map/Front")), (std::vector<std::string>{"t_2_1"}));

    struct Case {
        const char* path;
        const char* frame;
        bool flipX;
        bn::Vec2 position;  // the cell's bottom-left corner (world y up, the map 2 cells high)
    };
    const Case cases[] = {
        {"Map/Ground/t_0_0", "dirt_fill", false, {0, 1}}, {"Map/Ground/t_2_0", "grass_edge", false, {2, 1}},
        {"Map/Ground/t_0_1", "dirt_fill", true, {0, 0}},  {"Map/Deco/Ground/t_1_0", "dirt_fill", false, {1, 1}},
        {"Map/Front/t_2_1", "dirt_fill", false, {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        bn::GameObject* g = e.findByPath(c.path);
        ASSERT_TRUE(g);
        auto* r = g->getComponent<bn::SpriteRenderer>();
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->sprite.get());
        EXPECT_EQ(r->sprite->name, c.frame);
        EXPECT_EQ(r->sprite.path, std::string("tiles/") + c.frame);
        EXPECT_EQ(r->flipX, c.flipX);
        EXPECT_FALSE(r->flipY);
        EXPECT_EQ(r->sortingLayer, "Default");
        EXPECT_NEAR(g->transform()->position().x, c.position.x, 1e-5f);
        EXPECT_NEAR(g->transform()->position().y, c.position.y, 1e-5f);
    }
}

TEST_F(TileLayers, ASpriteThatDoesNotLoadIsReportedForEveryCellAndTheMapIsNotBuilt) {
    bn::SceneBuildContext ctx("tile_sprite_missing_scene.json");
    bn::SceneManager::buildFile("tile_sprite_missing_scene.json", ctx);
    ctx.applyDeferred();
    std::vector<std::string> tiles;
    for (const std::string& err : ctx.errors()) {
        EXPECT_NE(err.find("tile_sprite_missing_scene.json: Map/Ground/t_"), std::string::npos) << err;
        EXPECT_NE(err.find(": SpriteRenderer.sprite: Sprite \"tiles/no_such_frame\""), std::string::npos) << err;
        tiles.push_back(err.substr(err.find("/t_") + 1, 5));
    }
    EXPECT_EQ(tiles, (std::vector<std::string>{"t_0_0", "t_1_0"}));
    ctx.discard();
    EXPECT_FALSE(bn::Engine::get().scenes().loadFileAdditive("tile_sprite_missing_scene.json"));
    EXPECT_FALSE(bn::Engine::get().findByPath("Map"));
}

}  // namespace
