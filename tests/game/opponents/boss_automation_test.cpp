// SPDX-License-Identifier: MIT

// "Boss1" fought to the end through the automation driver: the ninja goes through the gate into the
// arena, sits through the intro on a fresh save (or fights at once where "S1" is set), then brings
// Orochi down with shurikens and the dash, shielded, and the end story follows 5 s after its death.
//
// With BN_BOSS_SHOTS=<folder> set, the first run also forces each attack style once and writes
// boss_intro.png, boss_strike.png, boss_jump.png, boss_teleport.png and boss_golem.png there (the
// pictures kept in docs/screenshots).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "game/ScriptedPlayer.h"

using nlohmann::json;

namespace {

constexpr const char* kBoss = "Map/Enemies/BossArena/Orochi";
constexpr float kArenaX = 36.f;   // the arena's left edge (tools/gen_boss.py)
constexpr float kFloorY = 1.02f;  // on the arena floor

struct Fighter : ScriptedPlayer {
    Fighter(app::AutomationDriver& d, std::string& f, std::string shots) : ScriptedPlayer(d, f, std::move(shots), 2) {}
    json boss(const char* field) { return get(kBoss, "OrochiBoss", field); }
    float bossX() { return get(kBoss, "Transform", "position")[0].get<float>(); }
    float bossY() { return get(kBoss, "Transform", "position")[1].get<float>(); }
    void shield() {
        ask({{"cmd", "set"},
             {"object", ninja()},
             {"component", "NinjaMovementScript"},
             {"field", "tgbv"},
             {"value", 1e9}});
    }
    void setBoss(const char* field, const json& v) {
        ask({{"cmd", "set"}, {"object", kBoss}, {"component", "OrochiBoss"}, {"field", field}, {"value", v}});
    }
};

class BossAutomation : public PlaythroughTest {
protected:
    struct Result {
        bool introShown = false;
        bool fightStarted = false;
        int shurikenHits = 0, dashHits = 0;
        bool bossDead = false;
        bool ending = false;
        json nextUnlocked;  // the stored key of the level after the boss
        std::string failure;
    };

    Result fight(bool introSeen, const std::string& shots) {
        Result r;
        freshWorld(introSeen ? "boss-seen" : "boss-fresh", 4);
        app::AutomationDriver d;
        Fighter p(d, r.failure, shots);
        if (introSeen) p.ask({{"cmd", "prefs.set"}, {"key", "S1"}, {"value", 1}});
        if (!p.ask({{"cmd", "load"}, {"scene", "Boss1"}}).value("ok", false)) return r;
        p.step(150);
        p.shield();
        // Through the gate to the arena trigger.
        p.teleport(kArenaX - 3.f, 2.02f);
        p.press("right");
        // The first visit's intro takes the controls away as the ninja crosses the trigger.
        p.until([&] { return p.boss("story").get<bool>() || p.x() > kArenaX + 5.5f; }, 600, "walk into the arena");
        p.release("right");
        p.step(2);
        r.introShown = p.boss("story").get<bool>();
        if (r.introShown) {
            p.step(60);
            p.screenshot("boss_intro.png");
        }
        r.fightStarted = p.until([&] { return !p.boss("EnemyDead").get<bool>(); }, 600, "the fight starts");
        if (!r.fightStarted) return r;
        EXPECT_EQ(p.ask({{"cmd", "prefs.get"}, {"key", "S1"}})["value"], 1);
        const bool shooting = !shots.empty();
        const char* names[] = {"boss_strike.png", "boss_jump.png", "boss_teleport.png", "boss_golem.png"};
        int nextShot = shooting ? 0 : 4;
        int lastHp = p.boss("hp").get<int>();
        for (int i = 0; i < 6000 && !r.bossDead; ++i) {
            p.shield();
            const float bx = p.bossX(), by = p.bossY();
            if (by > 10.f) {  // away (teleport or golem): wait for it
                p.step(5);
            } else if (nextShot < 4 && !p.boss("attacking").get<bool>()) {
                // Pictures: let the boss show each style once, standing in its reach.
                p.setBoss("attackStyle", nextShot);
                const float side = bx > kArenaX + 20.f ? -1.f : 1.f;  // toward the arena's middle
                p.teleport(bx + side * (nextShot == 0 ? 2.2f : 4.5f), kFloorY);
                for (int k = 0; k < 120 && !p.boss("attacking").get<bool>(); ++k) p.step();
                if (nextShot == 3) {
                    // Out of the golem's way before it strikes, to see it rise beside the ninja.
                    p.step(20);
                    p.teleport(p.x() + side * 4.f, kFloorY);
                    p.step(170);
                } else {
                    p.step(nextShot == 1 ? 30 : nextShot == 2 ? 30 : 8);
                }
                p.screenshot(names[nextShot]);
                ++nextShot;
                p.step(nextShot == 4 ? 400 : 80);
            } else if (i % 4 == 0 && std::abs(bx - p.x()) < 1.2f) {
                p.tap("dash");  // on top of it: the dash strikes it
            } else {
                // Stand 4 units to its left, face it and throw.
                const float x = std::max(kArenaX + 2.f, bx - 4.f);
                p.teleport(x, kFloorY);
                p.tap("right");
                p.tap("shuriken");
                p.step(10);
                if (i % 6 == 5) p.teleport(bx - 0.3f, kFloorY), p.tap("dash");
            }
            const int hp = p.boss("hp").get<int>();
            if (hp < lastHp) (lastHp - hp >= 5 ? r.dashHits : r.shurikenHits)++;
            lastHp = hp;
            r.bossDead = p.boss("EnemyDead").get<bool>() && hp <= 0;
        }
        if (!r.bossDead) return r;
        r.nextUnlocked = p.ask({{"cmd", "prefs.get"}, {"key", "Tuyet1"}})["value"];
        p.step(60 * 5 + 30);
        r.ending = !p.ask({{"cmd", "find"}, {"component", "CotTruyenEnd"}})["paths"].empty();
        return r;
    }
};

TEST_F(BossAutomation, FreshSaveSeesTheIntroAndBeatsTheBoss) {
    const char* shots = std::getenv("BN_BOSS_SHOTS");
    const Result r = fight(false, shots ? shots : "");
    EXPECT_EQ(r.failure, "");
    EXPECT_TRUE(r.introShown);
    EXPECT_TRUE(r.fightStarted);
    EXPECT_TRUE(r.bossDead);
    EXPECT_GT(r.shurikenHits, 0);
    EXPECT_GT(r.dashHits, 0);
    EXPECT_TRUE(r.ending) << "the end story follows";
    EXPECT_EQ(r.nextUnlocked, 1) << "beating the boss finishes the level: the next one opens";
}

TEST_F(BossAutomation, IntroSeenFightsAtOnceAndBeatsTheBoss) {
    const Result r = fight(true, "");
    EXPECT_EQ(r.failure, "");
    EXPECT_FALSE(r.introShown);
    EXPECT_TRUE(r.fightStarted);
    EXPECT_TRUE(r.bossDead);
    EXPECT_TRUE(r.ending);
}

}  // namespace
