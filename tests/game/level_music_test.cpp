// The music each shipped level plays: the level controller draws a theme index from its chapter's
// range and puts that slot's clip on the theme source. The boss fortress has its own theme; the
// forest levels keep the bamboo themes.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/PlayerPrefs.h"
#include "game/ScriptedPlayer.h"
#include "game/level/MainEventsLog.h"

using nlohmann::json;

namespace {

class LevelMusic : public PlaythroughTest {};

TEST_F(LevelMusic, EachChapterPlaysItsOwnThemeClip) {
    struct Case {
        const char* scene;
        const char* clipPrefix;
        int themeLo;
    } cases[] = {
        {"Boss1", "music/boss_theme", 9},
        {"truc1", "music/bamboo_theme_", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        for (std::uint64_t seed : {1u, 2u, 3u}) {  // different draws within the chapter's range
            freshWorld("music", seed);
            app::AutomationDriver d;
            ASSERT_TRUE(json::parse(d.handleLine(json{{"cmd", "load"}, {"scene", c.scene}}.dump())).value("ok", false));
            d.handleLine(json{{"cmd", "step"}, {"frames", 5}}.dump());
            bn::GameObject* root = bn::Engine::get().findByPath("MainEventLog");
            ASSERT_TRUE(root);
            auto* lvl = root->getComponent<game::MainEventsLog>();
            ASSERT_TRUE(lvl);
            EXPECT_GE(lvl->randomtheme, c.themeLo);
            EXPECT_LT(lvl->randomtheme, c.themeLo + 3);
            bn::AudioSource* theme = lvl->AudioSource_themeMusic.get();
            ASSERT_TRUE(theme && theme->clip);
            EXPECT_EQ(theme->clip.path.rfind(c.clipPrefix, 0), 0u) << theme->clip.path;
        }
    }
}

}  // namespace
