// SPDX-License-Identifier: MIT

// The boss and its set pieces in the opponents' small Box2D world: the style sequence over
// several recoveries, the dash pause, the teleport clamp at both borders, the landing shock against
// the shield, what does not hurt the boss, the golem routine's timings in game time, the forced
// teleport, the intro key "S1", the health bar, the spirit's respawn, and the flying boss's split.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "engine/render/Animator.h"
#include "engine/ui/Widgets.h"
#include "game/opponents/BossLevel.h"
#include "game/opponents/OrochiBoss.h"
#include "game/opponents/opponent_world.h"

using bn::GameObject;
using bn::Vec3;
using game::OrochiBoss;
using game::OrochiSoul;

namespace {

constexpr float kOutL = 0.f, kOutR = 30.f, kInL = 4.f, kInR = 26.f;

class Boss : public opptest::OpponentWorld {
protected:
    void SetUp() override {
        OpponentWorld::SetUp();
        bn::PlayerPrefs::reset();
        bn::PlayerPrefs::deleteKey(OrochiBoss::kIntroKey);
    }
    void TearDown() override {
        bn::PlayerPrefs::reset();
        OpponentWorld::TearDown();
    }

    GameObject* point(const char* name, float x, float y = 0) {
        GameObject* g = bn::Engine::get().createObject(name);
        g->transform()->setPosition({x, y, 0});
        return g;
    }

    // A boss standing at x, its borders, a health bar of three parts, the golem skill with its
    // colliders and the real golem animator; not yet fighting (as the arena leaves it).
    OrochiBoss* makeBoss(float x = 15.f) {
        auto& e = bn::Engine::get();
        GameObject* b = e.createObject("Orochi");
        b->setActive(false);
        b->setTag("Enemy");
        b->setLayer(9);
        b->transform()->setPosition({x, kGroundTop, 0});
        auto* rb = b->addComponent<bn::Rigidbody2D>();
        rb->gravityScale = 2;
        rb->mass = 40;
        rb->constraints = bn::FreezeRotation;
        auto* col = b->addComponent<bn::BoxCollider2D>();
        col->size = {1.1f, 2.7f};
        col->offset = {0, 1.4f};
        GameObject* visual = e.createObject("Visual", b);
        GameObject* eye = e.createObject("Eye", b);
        eye->transform()->setLocalPosition({0.3f, 0.55f, 0});
        auto* boss = b->addComponent<OrochiBoss>();
        boss->boderOutL = point("OutL", kOutL);
        boss->boderInL = point("InL", kInL);
        boss->boderInR = point("InR", kInR);
        boss->boderOutR = point("OutR", kOutR);
        boss->startPoint = eye;
        boss->MySpriteOBJ = visual;
        boss->hp = 30;
        boss->attackDistance = {3.f, 7.f, 9.f, 11.f};
        boss->attackingTime = {1.f, 1.f, 1.f, 9.f};
        GameObject* hpRoot = e.createObject("HP");
        for (const char* part : {"Frame", "Fill", "Name"}) {
            GameObject* p = e.createObject(part, hpRoot);
            p->setActive(false);
            boss->HpImage.push_back(p);
        }
        fill = boss->HpImage[1]->addComponent<bn::Image>();
        fill->type = bn::ImageType::Filled;
        boss->hpOrochiFill = fill;
        GameObject* skill = e.createObject("Golem");
        golemFigure = e.createObject("Figure", skill);
        auto* ga = golemFigure->addComponent<bn::Animator>();
        ga->setController(bn::Assets::load<bn::AnimatorController>("animators/golem.json"));
        boss->golemAnimator = ga;
        for (auto [name, slot] : {std::pair{"Body", &boss->golemCol}, std::pair{"Rocks", &boss->rockCol},
                                  std::pair{"Dust", &boss->golemEffectsCol}})
            *slot = e.createObject(name, skill);
        skill->setActive(false);
        boss->skillEff = skill;
        boss->bl = e.createObject("Lob");
        b->setActive(true);
        return boss;
    }
    // The fight as "ChienLuon" starts it; the summon animation's event is raised by hand.
    void fight(OrochiBoss* b) {
        b->ChienLuon();
        b->SummonBee();
    }
    float now() const { return bn::Time::time(); }
    // Runs until `seconds` of game time have passed since `from`.
    void runTo(float from, float seconds) {
        while (now() < from + seconds - 1e-4f) frames(1);
    }

    bn::Image* fill = nullptr;
    GameObject* golemFigure = nullptr;
};

TEST_F(Boss, StyleTableAfterEachRecovery) {
    makeNinja(40.f);
    OrochiBoss* b = makeBoss();
    struct Case {
        int used;
        bool golemPaused;  // now < timeSkill3
        std::set<int> allowed;
    };
    const Case cases[] = {
        {0, false, {0, 1, 2, 3}}, {0, true, {0, 1, 2}}, {1, false, {0}},
        {2, false, {0}},          {3, false, {0}},      {1, true, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "used " << c.used << (c.golemPaused ? " (golem paused)" : ""));
        b->timeSkill3 = c.golemPaused ? now() + 5.f : now() - 1.f;
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) seen.insert(b->nextStyle(c.used, now()));
        EXPECT_EQ(seen, c.allowed);  // every allowed style comes up, no other
    }
}

TEST_F(Boss, StylesOverSeveralRecoveriesInAFight) {
    makeNinja(17.5f);  // in reach of every style, in front of the boss
    OrochiBoss* b = makeBoss(15.f);
    fight(b);
    b->canSeePlayer = true;
    b->timeWait = 1e6f;                          // no forced teleport: the table alone picks the styles
    std::vector<std::pair<int, float>> started;  // style, time
    bool was = false;
    for (int i = 0; i < 60 * 50 && started.size() < 14; ++i) {
        if (b->attacking && !was) started.push_back({b->attackStyle, now()});
        was = b->attacking;
        frames(1);
        // Keep the ninja where the boss can reach it, whatever the last style did.
        const float bx = b->transform()->position().x;
        placeNinja(bx < 20.f ? bx + 2.5f : bx - 2.5f);
        if (b->transform()->position().y < -5 || b->transform()->position().y > 40) continue;
    }
    ASSERT_GE(started.size(), 8u);
    EXPECT_EQ(started[0].first, 0) << "the first attack is a strike";
    float lastGolem = -100;
    for (size_t i = 1; i < started.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "attack " << i);
        if (started[i - 1].first != 0) {
            EXPECT_EQ(started[i].first, 0) << "a strike follows every other style";
        }
        if (started[i].first == 3) {
            EXPECT_GE(started[i].second - lastGolem, OrochiBoss::kGolemPause);
            lastGolem = started[i].second;
        }
    }
}

TEST_F(Boss, DashHurtsOncePerSecondAndLeavesItAliveAtZero) {
    struct Case {
        int hp;
        std::vector<float> dashes;  // seconds after the first
        int hpAfter;
        bool deadAfter;
    };
    const Case cases[] = {
        {30, {0.f}, 25, false},        {30, {0.f, 0.5f, 0.98f}, 25, false},  // within the second: nothing
        {30, {0.f, 1.04f}, 20, false}, {5, {0.f}, 0, false},                 // 2..5 left: at 0 or below but alive
        {2, {0.f}, -3, false},         {1, {0.f}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hp " << c.hp << ", " << c.dashes.size() << " dashes");
        freshWorld();
        makeNinja(40.f);
        OrochiBoss* b = makeBoss();
        b->hp = b->maxHP = b->hpcu = c.hp;
        fight(b);
        frames(5);
        const float t0 = now();
        for (float d : c.dashes) {
            runTo(t0, d);
            b->DashOver();
        }
        EXPECT_EQ(b->hp, c.hpAfter);
        EXPECT_EQ(b->EnemyDead, c.deadAfter);
        if (!c.deadAfter && c.hpAfter <= 0) {
            b->Hit({});
            EXPECT_TRUE(b->EnemyDead) << "the next shuriken kills it";
        }
    }
}

TEST_F(Boss, TeleportIsClampedToTheArena) {
    makeNinja(40.f);
    OrochiBoss* b = makeBoss();
    struct Case {
        float playerX;
        int side;
        float x;
    };
    const Case cases[] = {
        {15.f, 0, 17.5f}, {15.f, 1, 12.5f}, {28.f, 0, 28.f},  // right of the right border: on the ninja
        {1.f, 1, 1.f},                                        // left of the left border: on the ninja
        {27.5f, 0, 30.f},                                     // exactly on the border stays
        {2.5f, 1, 0.f},   {28.f, 1, 25.5f}, {1.f, 0, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ninja at " << c.playerX << " side " << c.side);
        const Vec3 p = b->teleportSpot(c.playerX, c.side);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, b->transform()->position().y);
    }
}

TEST_F(Boss, TeleportStrikeLandsBesideTheNinjaAfterTwoStages) {
    makeNinja(27.f);
    OrochiBoss* b = makeBoss(20.f);
    fight(b);
    b->attackStyle = 2;
    b->canSeePlayer = true;
    frames(2);
    ASSERT_TRUE(b->attacking);
    const float x = b->newpos.x;
    EXPECT_TRUE(x == 29.5f || x == 24.5f) << x;
    frames(12);  // 0.24 s: out of view
    EXPECT_GT(b->transform()->position().y, 20.f);
    frames(12);
    EXPECT_NEAR(b->transform()->position().x, x, 0.01f);
    EXPECT_LT(b->transform()->position().y, 2.f);
}

TEST_F(Boss, LandingShockBurnsAnUnshieldedNinjaOnly) {
    struct Case {
        bool shielded;
        float distance;
        bool dies;
    };
    const Case cases[] = {{false, 1.5f, true}, {true, 1.5f, false}, {false, 5.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.shielded ? "shielded" : "bare") << " at " << c.distance);
        SetUp();
        makeNinja(15.f + c.distance);
        OrochiBoss* b = makeBoss(15.f);
        b->ExplorRadius = 3.f;
        fight(b);
        frames(2);  // the controller's start resets the shield timer
        if (c.shielded) ninja->tgbv = 1e9f;
        frames(1);
        const int hp = b->hp;
        b->RoiXuong();
        frames(1);
        EXPECT_EQ(ninja->isDieing, c.dies) << (level->deaths.empty() ? "" : level->deaths[0]);
        EXPECT_EQ(b->hp, hp) << "its own shock does not hurt it";
        TearDown();
    }
}

// The jumping slam shakes the floor when the boss touches down, not at a fixed moment of its
// animation: the ninja, well away from the landing spot but inside the shock, burns in the step
// the boss lands.
TEST_F(Boss, LandingShockComesOnTheActualTouchdown) {
    makeNinja(27.f);
    OrochiBoss* b = makeBoss(15.f);
    b->ExplorRadius = 10.f;
    b->attackDistance[1] = 13.f;
    b->attackingTime[1] = 1.6f;  // as the arena sets it: the recovery outlasts the flight
    fight(b);
    b->attackStyle = 1;
    b->canSeePlayer = true;
    frames(2);
    ASSERT_TRUE(b->attacking);
    ASSERT_TRUE(b->awaitingTouchdown());
    const float t0 = now();
    // The animation's landing moment while the boss is still in the air brings nothing.
    auto* relay = b->MySpriteOBJ->addComponent<game::OrochiAnimation>();
    relay->mainScript = b;
    float airborne = -1, touchdown = -1, shock = -1;
    for (int i = 0; i < 150 && (touchdown < 0 || shock < 0 || !ninja->isDieing); ++i) {
        frames(1);
        const float y = b->transform()->position().y;
        if (airborne < 0 && y > kGroundTop + 0.5f) {
            airborne = now();
            relay->Roi();
            EXPECT_TRUE(b->awaitingTouchdown());
            EXPECT_FALSE(ninja->isDieing) << "no shock from the air";
        }
        if (airborne >= 0 && touchdown < 0 && y < kGroundTop + 0.05f) touchdown = now() - t0;
        if (shock < 0 && !b->awaitingTouchdown()) shock = now() - t0;
    }
    ASSERT_GE(airborne, 0.f) << "the boss never left the floor";
    ASSERT_GE(touchdown, 0.f) << "the boss never came down";
    ASSERT_GE(shock, 0.f) << "no landing shock";
    EXPECT_NEAR(shock, touchdown, 0.041f);
    EXPECT_LT(shock, 1.2f) << "well before the animation's end";
    EXPECT_TRUE(ninja->isDieing) << "the shock reached the ninja";
}

TEST_F(Boss, OnlyShurikensAndTheDashReduceTheBar) {
    makeNinja(40.f);
    OrochiBoss* b = makeBoss();
    fight(b);
    struct Case {
        const char* message;
        int hpAfter;
    };
    const Case cases[] = {{"Hit2", 30},     {"Exp", 30}, {"Hit", 29}, {"Hit2", 29},
                          {"DashOver", 24}, {"Exp", 24}, {"Hit", 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        runTo(now(), 1.1f);  // past the dash pause
        b->gameObject()->sendMessage(c.message, bn::Vec2{15, 1});
        frames(5);  // 0.1 s into the bar's 0.3 s animation
        EXPECT_EQ(b->hp, c.hpAfter);
        if (c.hpAfter != b->maxHP && std::string(c.message) != "Hit2" && std::string(c.message) != "Exp") {
            EXPECT_GT(fill->fillAmount, float(c.hpAfter) / float(b->maxHP) + 1e-4f) << "the bar is still moving";
        }
        frames(12);
        EXPECT_NEAR(fill->fillAmount, float(c.hpAfter) / float(b->maxHP), 1e-5f) << "the bar matches hp";
        EXPECT_EQ(b->hpcu, b->hp);
    }
}

TEST_F(Boss, GolemRoutineTimingsInGameTime) {
    makeNinja(18.f);
    OrochiBoss* b = makeBoss(15.f);
    fight(b);
    frames(1);
    bn::Time::setTimeScale(0.5f);  // game time, not frames or real time, sets the pace
    b->launchGolem();
    const float t0 = now();
    EXPECT_TRUE(b->attacking);
    EXPECT_GT(b->transform()->position().y, 90.f) << "the boss leaves the scene";
    EXPECT_FLOAT_EQ(b->targetPosition.x, 18.f);
    auto shown = [&](const bn::Ref<GameObject>& g) { return g->activeSelf(); };
    auto* ga = b->golemAnimator.get();
    struct Step {
        float at;  // seconds after the launch
        bool skill, body, rocks;
        const char* state;  // nullptr: not checked
    };
    const Step steps[] = {
        {0.95f, false, false, false, nullptr},
        {1.05f, true, false, false, "Armature|Walk_Cycle_1"},
        {2.15f, true, false, false, "Armature|Walk_Cycle_1"},
        {2.25f, true, true, false, "Armature|Attack_2"},
        {2.85f, true, true, false, "Armature|Attack_2"},
        {2.95f, true, true, true, "Armature|Attack_2"},
        {3.55f, true, true, true, "Armature|Intimidate_1"},
        {4.75f, true, true, true, "Armature|Intimidate_2"},
        {8.15f, true, true, true, "Armature|Intimidate_2"},
        {8.25f, false, false, false, nullptr},
    };
    for (const Step& s : steps) {
        runTo(t0, s.at);
        SCOPED_TRACE(testing::Message() << "at " << s.at << " s");
        EXPECT_EQ(shown(b->skillEff), s.skill);
        EXPECT_EQ(shown(b->golemCol), s.body);
        EXPECT_EQ(shown(b->rockCol), s.rocks);
        EXPECT_EQ(shown(b->golemEffectsCol), s.rocks);
        if (s.state) {
            EXPECT_EQ(ga->currentStateName(), s.state);
        }
    }
    // Back 1 unit above the golem spot when the recovery ends, the golem paused for 10 s.
    runTo(t0, 8.95f);
    EXPECT_TRUE(b->attacking);
    runTo(t0, 9.05f);
    EXPECT_FALSE(b->attacking);
    EXPECT_NEAR(b->transform()->position().x, 18.f, 0.1f);  // one chase step at most
    EXPECT_NEAR(b->timeSkill3, t0 + 9.f + OrochiBoss::kGolemPause, 0.05f);
    EXPECT_EQ(b->attackStyle, 0);
}

TEST_F(Boss, ReturnAfterTheGolemIsOneUnitAboveItsSpot) {
    makeNinja(18.f);
    OrochiBoss* b = makeBoss(15.f);
    fight(b);
    frames(1);
    b->launchGolem();
    const float t0 = now();
    runTo(t0, 9.f);
    // The frame the recovery ends: exactly there, before gravity moves it.
    while (b->attacking) frames(1);
    EXPECT_NEAR(b->transform()->position().y, b->targetPosition.y + 1.f, 0.05f);
}

TEST_F(Boss, ChaseLongerThanTheWaitForcesATeleport) {
    struct Case {
        float sinceRecovery;
        bool started;  // startTrans
        int style;
    };
    const Case cases[] = {{7.5f, true, 2}, {6.5f, true, 0}, {7.5f, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sinceRecovery << " s, started " << c.started);
        freshWorld();
        makeNinja(27.f);  // inside the watch, out of the strike's reach
        OrochiBoss* b = makeBoss(15.f);
        b->timeWait = 7.f;
        fight(b);
        frames(2);
        b->attackStyle = 0;
        b->startTrans = c.started;
        b->maxTimeWait = now() - c.sinceRecovery;
        b->canSeePlayer = true;
        frames(1);
        EXPECT_EQ(b->attackStyle, c.style);
    }
}

TEST_F(Boss, IntroKeyDecidesStoryOrDirectFight) {
    for (bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "second visit" : "first visit");
        freshWorld();
        if (seen) bn::PlayerPrefs::setInt(OrochiBoss::kIntroKey, 1);
        makeNinja(10.f);
        ninja->Btn_Left_bool = ninja->Btn_Right_bool = true;
        OrochiBoss* b = makeBoss(15.f);
        GameObject* panel = bn::Engine::get().createObject("Intro");
        auto* pa = panel->addComponent<bn::Animator>();
        pa->setController(bn::Assets::load<bn::AnimatorController>("animators/boss_intro.json"));
        b->storyAnimationUI = pa;
        frames(1);
        b->Active();
        frames(1);
        EXPECT_EQ(b->story, !seen);
        EXPECT_EQ(bn::PlayerPrefs::getInt(OrochiBoss::kIntroKey, 0), 1);
        EXPECT_EQ(pa->currentStateName(), seen ? "Hidden" : "Show");
        EXPECT_EQ(ninja->Btn_Right_bool, seen) << "the first visit lets go of the arrows";
        for (const auto& part : b->HpImage) EXPECT_EQ(part->activeSelf(), seen);
        const float t0 = now();
        runTo(t0, 0.95f);
        EXPECT_TRUE(b->EnemyDead);
        runTo(t0, 1.05f);
        EXPECT_EQ(b->EnemyDead, !seen) << "the second visit fights 1 s after the trigger";
        if (!seen) {
            b->ChienLuon();  // the panel's end
            EXPECT_FALSE(b->EnemyDead);
            for (const auto& part : b->HpImage) EXPECT_TRUE(part->activeSelf());
        }
    }
}

TEST_F(Boss, SpiritRespawnsAfterItsTimeWhileTheBossLives) {
    makeNinja(45.f);  // outside the arena: the boss does not attack meanwhile
    OrochiBoss* b = makeBoss(15.f);
    GameObject* so = bn::Engine::get().createObject("Soul");
    so->setActive(false);
    auto* sc = so->addComponent<bn::CircleCollider2D>();
    sc->isTrigger = true;
    GameObject* eff = bn::Engine::get().createObject("Flame", so);
    eff->setActive(false);
    auto* soul = so->addComponent<OrochiSoul>();
    soul->eff = eff;
    soul->boss = b;
    soul->hp = 3;
    soul->timeToRespaw = 4.f;
    so->setActive(true);
    b->soul = soul;
    b->SummonPoint = point("SummonPoint", 11.f, 4.f);
    EXPECT_TRUE(soul->EnemyDead) << "dormant until summoned";
    fight(b);
    EXPECT_FALSE(soul->EnemyDead);
    EXPECT_TRUE(eff->activeSelf());
    EXPECT_NEAR(soul->transform()->position().x, 11.f, 1e-4f);
    // Shurikens: one hp each until the last.
    soul->Hit({});
    soul->Hit({});
    EXPECT_FALSE(soul->EnemyDead);
    soul->Hit({});
    EXPECT_TRUE(soul->EnemyDead);
    EXPECT_EQ(soul->transform()->position(), OrochiSoul::kParking);
    const float t0 = now();
    runTo(t0, 3.95f);
    EXPECT_FALSE(b->attacking) << "not asked yet";
    runTo(t0, 4.05f);
    EXPECT_TRUE(b->attacking) << "the boss summons it again";
    b->SummonBee();
    EXPECT_FALSE(soul->EnemyDead);
    EXPECT_EQ(soul->hp, 3);
    // A dash puts it away at once. A boss left at hp 0 or below by a dash still lives and still
    // asks for it; a dead boss asks for it no more.
    soul->DashOver();
    EXPECT_TRUE(soul->EnemyDead);
    b->hp = -3;
    const float t1 = now();
    runTo(t1, 4.05f);
    ASSERT_FALSE(b->EnemyDead);
    EXPECT_TRUE(b->attacking) << "a living boss at hp -3 summons it again";
    b->SummonBee();
    EXPECT_FALSE(soul->EnemyDead);
    soul->DashOver();
    b->hp = 1;
    b->Hit({});
    ASSERT_TRUE(b->EnemyDead);
    runTo(now(), 6.f);
    EXPECT_TRUE(soul->EnemyDead);
}

TEST_F(Boss, SpiritFollowsWithinItsDistanceAndDriftsAwayFromADyingNinja) {
    makeNinja(10.f);
    GameObject* so = bn::Engine::get().createObject("Soul");
    auto* soul = so->addComponent<OrochiSoul>();
    soul->speed = 2.f;
    soul->Summon({14.f, 1.f, 0});
    frames(30);  // the first distance check comes at 0.5 s
    const float x = so->transform()->position().x;
    EXPECT_LT(x, 14.f) << "awake within 20 units, it moves toward the ninja";
    ninja->isDieing = true;
    const Vec3 before = so->transform()->position();
    frames(10);
    const Vec3 after = so->transform()->position();
    const Vec3 d = soul->diePos;
    EXPECT_LT(std::abs(after.x - d.x) + std::abs(after.y - d.y), std::abs(before.x - d.x) + std::abs(before.y - d.y));
    EXPECT_NEAR(std::hypot(after.x - before.x, after.y - before.y), 2.f * 2.f * 0.2f, 0.02f);
}

// Coming down from its summon point it settles on the ninja's body, where the shurikens fly (they
// leave the ninja 0.6 above its feet), not on the floor under them.
TEST_F(Boss, SpiritClosesInAtTheHeightOfTheShurikens) {
    makeNinja(10.f);
    GameObject* so = bn::Engine::get().createObject("Soul");
    auto* soul = so->addComponent<OrochiSoul>();
    soul->speed = 2.f;
    soul->Summon({14.f, 5.f, 0});
    frames(60 * 4);
    const Vec3 n = ninjaObj()->transform()->position();
    const Vec3 s = so->transform()->position();
    EXPECT_NEAR(s.x, n.x, 0.05f);
    EXPECT_NEAR(s.y - n.y, game::kPlayerAimHeight, 0.05f);
    EXPECT_GT(s.y - n.y + 0.4f, 0.6f) << "the shuriken line passes through its 0.4 radius";
}

TEST_F(Boss, StompedFlyingBossSplitsIntoFourMinionsAroundTheNinja) {
    makeNinja(6.f);
    auto* fb = spawnAs<game::Enemy_FlyBoss>("Enemy_FlyBoss", 9.f, 3.f);
    ASSERT_NE(fb, nullptr);
    frames(2);
    fb->Stomped();
    frames(1);
    std::vector<Vec3> minions;
    std::vector<GameObject*> enemies;
    bn::Engine::get().findAllWithTag("Enemy", enemies);
    for (GameObject* g : enemies)
        if (g->name() == "FlyMinion") minions.push_back(g->transform()->position());
    ASSERT_EQ(minions.size(), 4u);
    const Vec3 n = ninjaObj()->transform()->position();
    for (Vec3 o : {Vec3{-2, -2, 0}, Vec3{2, -2, 0}, Vec3{-2, 2, 0}, Vec3{2, 2, 0}}) {
        const bool found = std::any_of(minions.begin(), minions.end(), [&](Vec3 m) {
            return std::abs(m.x - (n.x + o.x)) < 0.15f && std::abs(m.y - (n.y + o.y)) < 0.15f;
        });
        EXPECT_TRUE(found) << "minion at offset " << o.x << ", " << o.y;
    }
}

TEST_F(Boss, HealthDragonDropsItsBundleOnceAndFliesOff) {
    makeNinja(6.f);
    GameObject* d = spawn("HPFlyDrogon", 12.f, 4.f);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->activeSelf()) << "hidden until its trigger shows it";
    d->setActive(true);
    auto* dragon = d->getComponent<game::HPFlyDrogon>();
    frames(10);
    EXPECT_LT(d->transform()->position().x, 12.f);
    for (const char* m : {"Hit2", "Hit", "DashOver"}) d->sendMessage(m, bn::Vec2{});
    frames(1);
    EXPECT_TRUE(dragon->flyUp);
    EXPECT_FALSE(dragon->Chin->activeSelf());
    std::vector<GameObject*> hearts;
    if (GameObject* h = bn::findObject("Heart")) hearts.push_back(h);
    ASSERT_EQ(hearts.size(), 1u) << "the bundle dropped";
    bn::findObject("Heart")->setName("Taken");
    EXPECT_EQ(bn::findObject("Heart"), nullptr) << "one bundle, however often it is hit";
}

}  // namespace
