// SPDX-License-Identifier: MIT

// The whole loop from a fresh save through the automation driver, the way a player meets it:
// boot, title, intro story, truc1, its finish board's "Next" (truc2 is not built yet, so the map
// with truc2 unlocked), a refused locked level, truc1 again from the map, the pause menu's exit
// back to the map, and a later start from the title straight to the menu.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/Automation.h"
#include "game/ScriptedPlayer.h"
#include "game/level_start.h"

using nlohmann::json;

namespace {

constexpr float kGateX = 268.5f;  // truc1's gate (tools/gen_levels.py)

class MenuLoop : public PlaythroughTest {
protected:
    void SetUp() override { freshWorld("menuloop", 3); }
};

class Walker : public ScriptedPlayer {
public:
    Walker(app::AutomationDriver& d, std::string& failure) : ScriptedPlayer(d, failure, "", 2) {}
    // Steps (10 frames at a time) until the scene with this root object is up, at most `seconds`.
    bool reach(const char* rootName, double seconds, const char* what) {
        for (long f = 0; f < static_cast<long>(seconds * 60); f += 10) {
            if (rootActive(rootName)) return true;
            step(10);
        }
        if (rootActive(rootName)) return true;
        failure() = std::string(what) + " did not happen";
        return false;
    }

protected:
    std::string where() override { return "frame " + std::to_string(frame()); }
};

TEST_F(MenuLoop, FreshSaveWalksTitleStoryLevelMapAndBack) {
    std::string failure;
    app::AutomationDriver d;
    Walker w(d, failure);
    ASSERT_EQ(w.ask({{"cmd", "load"}, {"scene", "Boot"}}).value("ok", false), true);

    ASSERT_TRUE(w.reach("Title", 15, "boot -> title")) << failure;
    ASSERT_TRUE(w.reach("Story", 8, "title -> intro story on the first run")) << failure;
    EXPECT_EQ(w.pref("CotTruyen"), 0);
    // The lessons count as learned, so the level can be crossed by putting the ninja at the gate
    // (truc1's own playthrough plays them).
    for (const char* k : gametest::kGuideLessons) w.ask({{"cmd", "prefs.set"}, {"key", k}, {"value", 1}});
    ASSERT_TRUE(w.reach("MainEventLog", 14, "intro story -> truc1")) << failure;

    // Run into the gate.
    w.step(120);
    w.teleport(kGateX - 8, 2.5f);
    w.step(30);
    w.press("right");
    ASSERT_TRUE(w.until([&] { return w.active("FinishCavas"); }, 900, "the finish board")) << failure;
    w.release("right");
    EXPECT_EQ(w.pref("Truc2"), 1);
    w.step(60);

    // "Next" goes on to truc2; its pause menu's exit opens the map with truc2 unlocked.
    w.click("FinishCavas/SafeArea/Panel/Next");
    ASSERT_TRUE(w.until(
        [&] {
            const json a = w.ask(
                {{"cmd", "get"}, {"object", "MainEventLog"}, {"component", "MainEventsLog"}, {"field", "sceneName"}});
            return a.value("ok", false) && a["value"] == "Truc2";
        },
        300, "Next -> truc2"))
        << failure;
    w.step(120);
    w.ask({{"cmd", "call"}, {"object", "MainEventLog"}, {"message", "Pause"}});
    w.step(2);
    w.click("PauseCanvas/SafeArea/Panel/Menu");
    ASSERT_TRUE(w.reach("CanvasMain", 2, "pause exit in truc2 -> the menu scene")) << failure;
    EXPECT_TRUE(w.active("LevelMap")) << "the map, not the main panel";
    EXPECT_TRUE(w.active("LevelMap/Truc"));
    EXPECT_FALSE(w.active("CanvasMain/MainPanel"));
    EXPECT_EQ(w.get("LevelMap/Truc/Strip/Truc2", "LevelButton", "canPlay"), true);
    EXPECT_EQ(w.get("LevelMap/Truc/Strip/Truc3", "LevelButton", "canPlay"), false);

    // A locked level refuses the tap and starts nothing.
    w.click("LevelMap/Truc/Strip/Truc3");
    w.click("LevelMap/Truc/Strip/Truc3");
    w.step(5);
    EXPECT_TRUE(w.rootActive("CanvasMain"));
    EXPECT_FALSE(w.active("LevelMap/PlayButton"));

    // Truc1: select, then play.
    w.click("LevelMap/Truc/Strip/Truc1");
    EXPECT_TRUE(w.active("LevelMap/PlayButton"));
    w.click("LevelMap/PlayButton");
    ASSERT_TRUE(w.reach("MainEventLog", 2, "map -> truc1")) << failure;

    // The pause menu's exit goes back to the map on the bamboo page.
    w.step(120);
    w.ask({{"cmd", "call"}, {"object", "MainEventLog"}, {"message", "Pause"}});
    w.step(2);
    w.click("PauseCanvas/SafeArea/Panel/Menu");
    ASSERT_TRUE(w.reach("CanvasMain", 2, "pause exit -> the menu scene")) << failure;
    EXPECT_TRUE(w.active("LevelMap/Truc"));

    // A later start: the title goes straight to the menu's main panel.
    ASSERT_EQ(w.ask({{"cmd", "load"}, {"scene", "Title"}}).value("ok", false), true);
    ASSERT_TRUE(w.reach("CanvasMain", 7, "title -> menu on a later run")) << failure;
    EXPECT_TRUE(w.active("CanvasMain/MainPanel"));
    EXPECT_FALSE(w.active("LevelMap"));
}

}  // namespace
