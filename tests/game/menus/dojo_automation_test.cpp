// SPDX-License-Identifier: MIT

// Through the automation driver, the way a player taps: the menu's "Upgrades & Shop" button, two
// dash nodes, a health node, a shuriken node, a rock bought and put in use; then the stored keys,
// and the next level's numbers and disguise.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/Automation.h"
#include "game/ScriptedPlayer.h"
#include "game/level/SkillTables.h"
#include "game/level_start.h"

using nlohmann::json;

namespace {

class DojoDriven : public PlaythroughTest {
protected:
    void SetUp() override { freshWorld("dojo-driven", 5); }
};

TEST_F(DojoDriven, PurchasesThroughTheScreenChangeTheStoredKeysAndTheNextLevel) {
    app::AutomationDriver d;
    auto ask = [&](const json& c) {
        json a = json::parse(d.handleLine(c.dump()));
        EXPECT_TRUE(a.value("ok", false)) << c.dump() << " -> " << a.dump();
        return a;
    };
    auto tap = [&](const char* path) {
        ask({{"cmd", "call"}, {"object", path}, {"message", "Click"}});
        ask({{"cmd", "step"}, {"frames", 2}});
    };
    auto pref = [&](const char* key) { return ask({{"cmd", "prefs.get"}, {"key", key}})["value"]; };

    ask({{"cmd", "load"}, {"scene", "Select"}});
    ask({{"cmd", "step"}, {"frames", 2}});
    ask({{"cmd", "prefs.set"}, {"key", "Coin"}, {"value", 2000}});
    ask({{"cmd", "prefs.set"}, {"key", "DM"}, {"value", 50}});
    tap("CanvasMain/MainPanel/Upgrades");
    tap("Dojo/TabDash");
    tap("Dojo/Dash/Info/Upgrade");  // 150 coins
    tap("Dojo/Dash/Info/Upgrade");  // 300 coins, 2 gems
    tap("Dojo/TabHP");
    tap("Dojo/HP/Info/Upgrade");  // 200 coins
    tap("Dojo/TabFi");
    tap("Dojo/Fi/Info/Upgrade");  // 150 coins
    tap("Dojo/TabShop");
    ask({{"cmd", "step"}, {"seconds", 1.2}});
    tap("Dojo/Shop/Strip/bienhinh_da");
    EXPECT_EQ(
        ask({{"cmd", "get"}, {"object", "Dojo/Shop/Confirm/Label"}, {"component", "Text"}, {"field", "text"}})["value"],
        "BUY");
    tap("Dojo/Shop/Confirm");  // 150 coins
    tap("Dojo/Shop/Confirm");  // in use

    EXPECT_EQ(pref("DashLevel"), 2);
    EXPECT_EQ(pref("HPLevel"), 1);
    EXPECT_EQ(pref("FiLevel"), 1);
    EXPECT_TRUE(pref("TransLevel").is_null()) << "a tree never opened writes nothing";
    EXPECT_EQ(pref("Coin"), 2000 - 150 - 300 - 200 - 150 - 150);
    EXPECT_EQ(pref("DM"), 48);
    EXPECT_EQ(pref("bienhinh_da"), 1);
    EXPECT_EQ(pref("TransInUse"), "bienhinh_da");

    for (const char* k : gametest::kGuideLessons) ask({{"cmd", "prefs.set"}, {"key", k}, {"value", 1}});
    ask({{"cmd", "load"}, {"scene", "truc1"}});
    ask({{"cmd", "step"}, {"frames", 2}});
    auto level = [&](const char* field) {
        return ask(
            {{"cmd", "get"}, {"object", "MainEventLog"}, {"component", "MainEventsLog"}, {"field", field}})["value"];
    };
    // Fresh: dash 16 s, 3 lives, crit 6 %, disguise cooldown 12 s.
    EXPECT_EQ(level("dashCoolDown"), 14.0);
    EXPECT_EQ(level("Life"), 4);
    EXPECT_EQ(level("crit"), 9);
    EXPECT_EQ(level("transCoolDown"), 12.0);
    // The ninja rides its platform root once the level runs: find the disguise object by its path's end.
    std::string transformer;
    const json all = ask({{"cmd", "objects"}});
    for (const json& o : all["objects"]) {
        const std::string p = o["path"];
        if (p.ends_with("NinjaPlayer/Visual/Sprite/Transformer")) transformer = p;
    }
    ASSERT_FALSE(transformer.empty());
    EXPECT_EQ(
        ask({{"cmd", "get"}, {"object", transformer}, {"component", "SpriteRenderer"}, {"field", "sprite"}})["value"],
        "disguises/bienhinh_da");
}

}  // namespace
