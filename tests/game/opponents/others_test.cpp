// SPDX-License-Identifier: MIT

// The grenade thrower's throw window and force search, the grenade's blast (soldiers die, an
// unshielded ninja burns, a shielded one does not) and its reuse through the projectile pool, the
// archer's arrow through the shield, the flyers' stomp-or-sting rule on a real contact, and the bee.
#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "engine/physics/TrajectoryPredictor.h"
#include "engine/render/Animator.h"
#include "game/opponents/Flyers.h"
#include "game/opponents/LinhCamKiem.h"
#include "game/opponents/LinhNemBom.h"
#include "game/opponents/ProjectilePool.h"
#include "game/opponents/Shooters.h"
#include "game/opponents/opponent_world.h"

using bn::GameObject;
using bn::Vec2;
using bn::Vec3;

namespace {

class Others : public opptest::OpponentWorld {
protected:
    // The ninja died at least once (a death is followed by a revive a little later).
    bool died() const { return !level->deaths.empty(); }
    void shield() {
        ninja->BVed = true;
        ninja->tgbv = 1e9f;
    }
    // Soldiers that stand and look at nothing: only the blast matters.
    static void idle(game::LinhCamKiem* s) {
        s->speed = 0;
        s->speedFollow = 0;
        s->watchDistance = 0;
    }
};

TEST_F(Others, ThrowerThrowsOnlyAtANinjaInFrontWithinItsLimit) {
    struct Case {
        float x;  // relative to the throw point
        float y;
        bool throws;
        const char* what;
    };
    // Facing left, limit 12 to the left of the thrower.
    const Case cases[] = {
        {-5.f, 0.f, true, "in front"},      {-0.9f, 0.f, false, "closer than 1.0 to the throw point"},
        {2.f, 0.f, false, "behind it"},     {-13.f, 0.f, false, "beyond the throw limit"},
        {-5.f, 15.5f, false, "above y 15"},
    };
    for (const Case& c : cases) {
        SetUp();
        makeNinja(-40.f);
        auto* t = spawnAs<game::LinhNemBom>("LinhNemBom", 0.f);
        frames(1);
        const float sx = t->startPoint->transform()->position().x;
        placeNinja(sx + c.x, c.y);
        const float before = t->nemTime;
        frames(1);
        EXPECT_EQ(t->nemTime != before, c.throws) << c.what;
        TearDown();
    }
}

// Facing right, the same rules mirrored: the throw point sits on its right and a ninja behind it
// (or closer than 1.0 in front) is never thrown at.
TEST_F(Others, RightFacingThrowerThrowsOnlyForward) {
    struct Case {
        float x;  // relative to the thrower's body
        bool throws;
        const char* what;
    } cases[] = {
        {5.f, true, "in front"},        {-0.5f, false, "just behind it"}, {-1.f, false, "1.0 behind it"},
        {-5.f, false, "far behind it"}, {0.9f, false, "closer than 1.0"}, {13.f, false, "beyond the throw limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        makeNinja(40.f);
        auto* t = spawnAs<game::LinhNemBom>("LinhNemBom", 0.f);
        t->nhinTrai = false;
        t->outL->transform()->setPosition({12.f, 0, 0});
        t->awake();  // as a scene with the thrower set to face right creates it
        frames(1);
        const float sx = t->startPoint->transform()->position().x;
        EXPECT_GT(sx, 0.f) << "the throw point is in front";
        EXPECT_GT(t->startPoint->transform()->right().x, 0.f) << "aimed to the right";
        placeNinja(c.x < 0 ? c.x : sx + c.x);
        const float before = t->nemTime;
        frames(1);
        EXPECT_EQ(t->nemTime != before, c.throws);
        TearDown();
    }
}

TEST_F(Others, ForceSearchStopsAtTheFirstArcReachingTheNinja) {
    makeNinja(-40.f);
    auto* t = spawnAs<game::LinhNemBom>("LinhNemBom", 0.f);
    frames(1);
    for (float target : {-3.f, -6.f, -9.f}) {
        float land = 0;
        const float f = t->searchForce(target, &land);
        EXPECT_LE(land, target + 1e-3f) << "the arc lands at or past the ninja at " << target;
        EXPECT_GT(f, 0.f);
        EXPECT_LE(f, game::LinhNemBom::kMaxForce);
        if (f > game::LinhNemBom::kForceStep) {
            // One step less falls short of the ninja.
            auto* s = t->startPoint->transform();
            const Vec2 g = bn::Physics2D::gravity() / game::LinhNemBom::kGravityDivisorLeft;
            const float shortX =
                t->tp->predict2D(s->position(), s->right() * (f - game::LinhNemBom::kForceStep), g).point.x;
            EXPECT_GT(shortX, target) << target;
        }
    }
    // Aimed to the left: the throw axis points up and left.
    EXPECT_LT(t->startPoint->transform()->right().x, 0.f);
    EXPECT_GT(t->startPoint->transform()->right().y, 0.f);
}

TEST_F(Others, GrenadeBlastKillsSoldiersAndBurnsOnlyAnUnshieldedNinja) {
    struct Case {
        bool shielded;
        bool burns;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        freshWorld();
        makeNinja(2.f);
        auto* near = spawnAs<game::LinhCamKiem>("LinhCamKiem", -2.f);
        auto* far = spawnAs<game::LinhCamKiem>("LinhCamKiem", -4.5f);
        frames(1);  // the ninja's start clears the shield: raise it after
        if (c.shielded) shield();
        idle(near);
        idle(far);
        const bn::Prefab* pf = bn::Assets::load<bn::Prefab>("prefabs/LuuDanTrai.json");
        ASSERT_TRUE(pf && pf->root);
        GameObject* g = game::ProjectilePool::get().spawn(*pf->root, {0, 3, 0});
        ASSERT_TRUE(until([&] { return !g->activeSelf(); }, 200)) << "explodes on landing";
        EXPECT_TRUE(near->EnemyDead) << "2 units away";
        EXPECT_FALSE(far->EnemyDead) << "4.5 units away (radius 3)";
        EXPECT_EQ(died(), c.burns) << "cause: " << (level->deaths.empty() ? std::string("none") : level->deaths[0]);
        if (c.burns) {
            EXPECT_EQ(level->deaths, std::vector<std::string>{"Chay"});
        }
        // The next throw reuses the exploded grenade.
        GameObject* again = game::ProjectilePool::get().spawn(*pf->root, {10, 3, 0});
        EXPECT_EQ(again, g);
        EXPECT_EQ(game::ProjectilePool::get().instantiatedCount(), 1u);
    }
}

TEST_F(Others, ArrowKillsThroughTheShieldSniperShotDoesNot) {
    struct Case {
        const char* prefab;
        bool shielded;
        bool dies;
    };
    const Case cases[] = {
        {"BanTen", true, true}, {"BanTen", false, true}, {"Sniper", true, false}, {"Sniper", false, true}};
    for (const Case& c : cases) {
        freshWorld();
        makeNinja(-5.f);
        frames(1);
        if (c.shielded) shield();
        auto* s = spawnAs<game::BanTen>(c.prefab, 0.f);
        frames(2);
        EXPECT_FALSE(s->waiting) << c.prefab << ": saw the ninja and started firing";
        ASSERT_TRUE(until([&] { return died() || s->waiting; }, 200)) << c.prefab;
        EXPECT_EQ(died(), c.dies) << c.prefab << (c.shielded ? " shielded" : "");
    }
}

TEST_F(Others, FlyerStompedFromAboveStingsFromTheSide) {
    struct Normal {
        Vec2 n;
        bool stomp;
    };
    // n points from the ninja toward the flyer: a ninja above gives n.y near -1.
    const Normal table[] = {{{0, -1}, true}, {{0.3f, -0.9f}, true}, {{0, -0.35f}, false}, {{-1, 0}, false},
                            {{1, 0}, false}, {{0, 1}, false},       {{0.6f, -0.5f}, true}};
    for (const Normal& t : table) EXPECT_EQ(game::Enemy_FlyA::isStomp(t.n), t.stomp) << t.n.x << ", " << t.n.y;

    struct Case {
        Vec3 ninjaAt;
        Vec2 push;
        bool flyerDies;
        bool ninjaDies;
        const char* what;
    };
    const Case cases[] = {
        {{0, 2.0f, 0}, {0, -6}, true, false, "falls onto it"},
        {{-2.5f, 0.02f, 0}, {8, 0}, false, true, "runs into it"},
    };
    for (const Case& c : cases) {
        freshWorld();
        makeNinja(-30.f);
        auto* f = spawnAs<game::Enemy_FlyA>("Enemy_FlyA", 0.f, 0.6f);
        frames(1);
        f->speed = 0;
        placeNinja(c.ninjaAt.x, c.ninjaAt.y);
        ninjaObj()->getComponent<bn::Rigidbody2D>()->setVelocity(c.push);
        until([&] { return f->EnemyDead || died(); }, 60);
        EXPECT_EQ(f->EnemyDead, c.flyerDies) << c.what;
        EXPECT_EQ(died(), c.ninjaDies) << c.what << " flyer at " << f->transform()->position().x << ", "
                                       << f->transform()->position().y << " ninja at "
                                       << ninjaObj()->transform()->position().x << ", "
                                       << ninjaObj()->transform()->position().y;
        frames(10);
        EXPECT_EQ(level->kills, c.flyerDies ? 1 : 0) << c.what;
    }
}

TEST_F(Others, BeeWakesInRangeStingsAndDiesToAnyBlow) {
    makeNinja(-5.f);
    auto* b = spawnAs<game::OngDan>("OngDan", 0.f, 0.5f);
    frames(30);
    EXPECT_TRUE(b->EnemyAwake) << "checked every 0.5 s: 5 units is within 7";
    ASSERT_TRUE(until([&] { return died(); }, 200)) << "flies in and stings";
    EXPECT_EQ(level->deaths, std::vector<std::string>{"Doc"});
    b->gameObject()->sendMessage("DashOver");
    b->gameObject()->sendMessage("Hit", Vec2{0, 0});
    EXPECT_TRUE(b->EnemyDead);
    EXPECT_EQ(level->kills, 1);
}

}  // namespace

// The opponents' ray masks are built from layer names: each name's index is the one the physics
// settings of the content give it, and the masks hold the same bits as always.
TEST(RayLayers, NamesMatchThePhysicsSettingsAndMasksKeepTheirBits) {
    bn::Engine::reset();
    for (const game::NamedLayer& l : game::kRayLayers) EXPECT_EQ(bn::Physics2D::nameToLayer(l.name), l.index) << l.name;
    EXPECT_EQ(game::kDefaultSightLayers, bn::Physics2D::getMask({"Default", "Player", "Ground", "Platform"}));
    EXPECT_EQ(game::kDefaultSightLayers, (1 << 0) | (1 << 8) | (1 << 10) | (1 << 16));
    EXPECT_EQ(game::LinhNemBom::kArcLayers, (1 << 0) | (1 << 10) | (1 << 16));
    bn::Engine::reset();
}
