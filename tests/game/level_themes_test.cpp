// SPDX-License-Identifier: MIT

// The look and sound of each chapter's levels: the tiles come from the chapter's tileset, the six
// parallax layers and the weather from the scene's theme, and the music from the level
// controller's draw within the chapter's three slots of the theme list.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ScriptedPlayer.h"
#include "game/level/LevelTheme.h"
#include "game/level/MainEventsLog.h"

using nlohmann::json;

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The sprite of the first ground tile of the loaded map.
std::string firstGroundTile() {
    bn::GameObject* ground = bn::Engine::get().findByPath("Map/Ground");
    if (!ground) return "";
    for (bn::GameObject* t : ground->children())
        if (auto* sr = t->getComponent<bn::SpriteRenderer>()) return sr->sprite.path;
    return "";
}

class LevelThemes : public PlaythroughTest {};

TEST_F(LevelThemes, EachChapterLoadsItsTilesLayersWeatherAndMusic) {
    struct Case {
        const char* scene;
        const char* tiles;        // sheet of the ground tiles
        const char* backgrounds;  // sheet of the six parallax layers
        const char* weather;      // sheet of the weather's particles; "" for none
        const char* clipPrefix;
        int themeLo;
    } cases[] = {
        {"truc1", "tiles/", "backgrounds/", "", "music/bamboo_theme_", 0},
        {"truc9", "tiles/", "backgrounds/", "", "music/bamboo_theme_", 0},
        {"rung4", "tiles_forest/", "backgrounds_forest/", "backgrounds_forest/", "music/forest_theme_", 6},
        {"nui12", "tiles_mountain/", "backgrounds_mountain/", "backgrounds_mountain/", "music/mountain_theme_", 3},
        {"Boss1", "tiles_fortress/", "backgrounds_fortress/", "", "music/boss_theme", 9},
        {"Tuyet1", "tiles_snow/", "backgrounds_snow/", "backgrounds_snow/", "music/snow_theme_", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        for (std::uint64_t seed : {1u, 2u, 3u}) {  // different draws within the chapter's range
            freshWorld("themes", seed);
            app::AutomationDriver d;
            ASSERT_TRUE(json::parse(d.handleLine(json{{"cmd", "load"}, {"scene", c.scene}}.dump())).value("ok", false));
            d.handleLine(json{{"cmd", "step"}, {"frames", 30}}.dump());
            bn::Engine& e = bn::Engine::get();
            EXPECT_TRUE(startsWith(firstGroundTile(), c.tiles)) << firstGroundTile();
            for (int i = 0; i < 6; ++i) {
                const std::string layer = "Background_0" + std::to_string(i);
                bn::GameObject* g = e.findByPath(layer);
                auto* sr = g ? g->getComponent<bn::SpriteRenderer>() : nullptr;
                ASSERT_TRUE(sr && sr->getSprite()) << layer;
                EXPECT_EQ(sr->sprite.path, c.backgrounds + std::string("bg_0") + std::to_string(i));
            }
            bn::GameObject* weather = e.findByPath("Main Camera/Weather");
            if (*c.weather == '\0') {
                EXPECT_FALSE(weather);
            } else {
                auto* ps = weather ? weather->getComponent<bn::ParticleSystem>() : nullptr;
                ASSERT_TRUE(ps);
                EXPECT_TRUE(startsWith(ps->sprite.path, c.weather)) << ps->sprite.path;
                EXPECT_GT(ps->particleCount(), 0);  // already falling when the level starts
            }
            auto* lvl = e.findByPath("MainEventLog")->getComponent<game::MainEventsLog>();
            ASSERT_TRUE(lvl);
            EXPECT_GE(lvl->randomtheme, c.themeLo);
            EXPECT_LT(lvl->randomtheme, c.themeLo + 3);
            bn::AudioSource* theme = lvl->AudioSource_themeMusic.get();
            ASSERT_TRUE(theme && theme->clip);
            EXPECT_TRUE(startsWith(theme->clip.path, c.clipPrefix)) << theme->clip.path;
        }
    }
}

// The boss scene sets its own lvBoss on the shared template: 3 lives there, the health skill's elsewhere.
TEST_F(LevelThemes, TheBossLevelPlaysWithThreeLivesWhateverTheHealthSkill) {
    for (const char* scene : {"Boss1", "truc1"}) {
        SCOPED_TRACE(scene);
        freshWorld("bosslives", 1);
        bn::PlayerPrefs::setInt("DashLevel", 0);  // present, so the skill keys are not reset to 0
        bn::PlayerPrefs::setInt("HPLevel", 7);
        app::AutomationDriver d;
        ASSERT_TRUE(json::parse(d.handleLine(json{{"cmd", "load"}, {"scene", scene}}.dump())).value("ok", false));
        d.handleLine(json{{"cmd", "step"}, {"frames", 2}}.dump());
        auto* lvl = bn::Engine::get().findByPath("MainEventLog")->getComponent<game::MainEventsLog>();
        ASSERT_TRUE(lvl);
        const bool boss = std::string(scene) == "Boss1";
        EXPECT_EQ(lvl->lvBoss, boss);
        if (boss) EXPECT_EQ(lvl->Life, 3);
        else EXPECT_GT(lvl->Life, 3);
    }
}

TEST(LevelThemeKey, AnUnknownThemeOrAMissingLayerIsNamed) {
    bn::Engine::reset();
    {
        bn::SceneBuildContext ctx("scenes/x.json");
        game::buildLevelTheme(json("lava"), ctx);
        ASSERT_EQ(ctx.errors().size(), 1u);
        EXPECT_NE(ctx.errors()[0].find("\"lava\" is none of bamboo, forest, mountain, snow"), std::string::npos)
            << ctx.errors()[0];
    }
    {
        // A scene without the level template has no layers to draw the theme with.
        bn::SceneBuildContext ctx("scenes/x.json");
        game::buildLevelTheme(json("snow"), ctx);
        ASSERT_FALSE(ctx.errors().empty());
        EXPECT_NE(ctx.errors()[0].find("no object \"Background_00\""), std::string::npos) << ctx.errors()[0];
        ctx.discard();
    }
    bn::Engine::reset();
}

}  // namespace
