// SPDX-License-Identifier: MIT

// The soldier family on real prefabs in a small Box2D world: the critical draw at its bounds, hp
// and patrol reversal (and the members that turn instead), the disguise, standing still while a
// strike cools down, the strike dealt at the animation's hit frame, sparks against the shield,
// the gunner's full-length ray, the shield soldier's timings and its "KilledPlayer" path, one kill
// report per death, shurikens and the 35-unit activation edge.
#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "game/level/FiTieu.h"
#include "game/opponents/LinhCamKiem.h"
#include "game/opponents/LinhGacKK.h"
#include "game/opponents/opponent_world.h"

using bn::GameObject;
using bn::Vec3;
using game::LinhCamKiem;

namespace opptest {
BN_REGISTER(StubLevel) {
    using S = opptest::StubLevel;
    c.field("Life", &S::Life).field("enoughToCheck", &S::enoughToCheck).field("dashCoolDown", &S::dashCoolDown);
    c.field("transCoolDown", &S::transCoolDown).field("timeBV", &S::timeBV).field("transTime", &S::transTime);
    c.method("PlayerDied", &S::PlayerDied).method("EnemyDeath", &S::EnemyDeath);
}
}  // namespace opptest

namespace {

class Soldiers : public opptest::OpponentWorld {
protected:
    // A soldier at x 0 and the ninja far outside its watch, both settled on the ground.
    template <typename T = LinhCamKiem>
    T* soldier(const char* prefab, float ninjaX = 20.f) {
        makeNinja(ninjaX);
        T* s = spawnAs<T>(prefab, 0.f);
        frames(2);
        return s;
    }
    float sx(const bn::Component* c) const { return c->transform()->position().x; }
    // The disguise and the shield as the controller holds them, with their timers far off.
    void disguise(bool on) {
        ninja->isTransing = on;
        ninja->tgtrans = 1e9f;
    }
    void shield() {
        ninja->BVed = true;
        ninja->tgbv = 1e9f;
    }
};

// Every sight and muzzle point turns with the soldier: facing left they sit as far left of the
// body as they sit right of it facing right.
TEST_F(Soldiers, EyeAndMuzzleTurnWithTheSoldier) {
    struct Case {
        const char* prefab;
        float eye, muzzle;  // x offsets from the body facing right (0: no muzzle)
    } cases[] = {{"LinhCamKiem", 0.2f, 0.f}, {"LinhGacSung", 0.2f, 0.9f}, {"LinhGacKK", 0.2f, 0.f}};
    for (const Case& c : cases) {
        for (float side : {1.f, -1.f}) {
            SCOPED_TRACE(testing::Message() << c.prefab << (side > 0 ? " facing right" : " facing left"));
            SetUp();
            makeNinja(side * 5.f);
            auto* s = spawnAs<LinhCamKiem>(c.prefab, 0.f);
            s->speed = s->speedFollow = 0;
            s->target = side > 0 ? s->boderInR : s->boderInL;
            frames(3);
            ASSERT_EQ(s->dir.x, side);
            EXPECT_NEAR(s->startPoint->transform()->position().x - sx(s), side * c.eye, 1e-4f);
            if (c.muzzle > 0) {
                auto* g = static_cast<game::LinhGacSung*>(s);
                EXPECT_NEAR(g->GunHead->transform()->position().x - sx(s), side * c.muzzle, 1e-4f);
            }
            TearDown();
        }
    }
}

// A soldier killed out of the ninja's sight is put to sleep and woken again when the ninja comes
// back: its body, without colliders, stays where it fell.
TEST_F(Soldiers, ADeadSoldierWokenAgainStaysWhereItFell) {
    auto* s = soldier("LinhCamKiem", 5.f);
    s->crit = -1;
    s->hp = 1;
    s->Hit({0, 1});
    ASSERT_TRUE(s->EnemyDead);
    const float y = s->transform()->position().y;
    placeNinja(60.f);
    frames(5);
    placeNinja(5.f);
    frames(60);
    EXPECT_NEAR(s->transform()->position().y, y, 1e-3f);
}

TEST_F(Soldiers, CriticalDrawAtItsBounds) {
    struct Case {
        int crit;
        int draws;
        int minCrit, maxCrit;
    };
    // crit = c kills outright with chance (c + 1) / 99: 98 always, 0 about once in 99.
    const Case cases[] = {{98, 500, 500, 500}, {0, 9900, 60, 140}, {48, 990, 420, 570}};
    for (const Case& c : cases) {
        int n = 0;
        for (int i = 0; i < c.draws; ++i) n += game::criticalDraw(c.crit) ? 1 : 0;
        EXPECT_GE(n, c.minCrit) << "crit " << c.crit;
        EXPECT_LE(n, c.maxCrit) << "crit " << c.crit;
    }
    // A soldier with crit 98 dies on its first hit whatever its hp; the dash soldier has no draw.
    auto* s = soldier("LinhCamKiem");
    s->hp = 5;
    s->crit = 98;
    s->Hit({0, 1});
    EXPECT_TRUE(s->EnemyDead);
    auto* d = spawnAs<game::LinhDash>("LinhDash", 5.f);
    frames(1);
    d->hp = 2;
    d->crit = 98;
    d->Hit({5, 1});
    EXPECT_FALSE(d->EnemyDead) << "the dash soldier takes an ordinary hit";
}

TEST_F(Soldiers, HitsNeededAndPatrolReversalPerMember) {
    struct Case {
        const char* prefab;
        int hp;
        int hits;
        bool dead;
        const char* targetAfter;  // name of the border targeted after the hits ("" when dead)
    };
    // The sword soldier starts toward InL; each ordinary hit reverses the patrol. The charging
    // spearman turns toward the ninja (on its right here) instead.
    const Case cases[] = {
        {"LinhCamKiem", 1, 1, true, ""}, {"LinhCamKiem", 3, 1, false, "InR"}, {"LinhCamKiem", 3, 2, false, "InL"},
        {"LinhCamKiem", 3, 3, true, ""}, {"LinhGacKK", 3, 1, false, "InR"},   {"LinhGacKK", 3, 2, false, "InR"},
    };
    for (const Case& c : cases) {
        freshWorld();
        auto* s = soldier(c.prefab);
        s->crit = -1;  // no critical kill
        s->hp = c.hp;
        s->target = s->boderInL;
        for (int i = 0; i < c.hits; ++i) s->Hit({0, 1});
        EXPECT_EQ(s->EnemyDead, c.dead) << c.prefab << " hp " << c.hp << " hits " << c.hits;
        if (!c.dead) {
            EXPECT_EQ(s->target->name(), c.targetAfter) << c.prefab << " hits " << c.hits;
        }
    }
}

TEST_F(Soldiers, NoticesOnlyInsideTheOuterBordersBelowTheHeightLimitAndNeverInDisguise) {
    struct Case {
        float x, y;
        bool disguised;
        bool noticed;
        const char* what;
    };
    // The soldier walks toward its left border first, so it faces left; the sight ray runs 6 units
    // from the eye: the ninja at -4 is in it.
    const Case cases[] = {
        {-4.f, 0.f, false, true, "in front, inside the borders"},
        {-4.f, 0.f, true, false, "in front but disguised"},
        {-7.5f, 0.f, false, false, "beyond the outer border (-7)"},
    };
    for (const Case& c : cases) {
        freshWorld();
        auto* s = soldier("LinhCamKiem", c.x);
        s->speed = 0;
        disguise(c.disguised);
        frames(3);
        EXPECT_EQ(s->canSeePlayer, c.noticed) << c.what;
    }
    // A chasing soldier drops the chase at once when the ninja disguises itself.
    freshWorld();
    auto* s = soldier("LinhCamKiem", -4.f);
    frames(3);
    ASSERT_TRUE(s->canSeePlayer);
    disguise(true);
    frames(1);
    EXPECT_FALSE(s->canSeePlayer);
    EXPECT_FALSE(s->anim->getBool("Follow"));
}

TEST_F(Soldiers, StrikeLandsAtTheHitFrameAndTheSoldierStandsStillMeanwhile) {
    auto* s = soldier("LinhCamKiem", -3.f);
    ASSERT_TRUE(until([&] { return s->attacking; }, 200)) << "the soldier closes in and starts a strike";
    EXPECT_FALSE(ninja->isDieing) << "setting \"Attack\" deals nothing yet";
    const float at = sx(s);
    ASSERT_TRUE(until([&] { return ninja->isDieing; }, 60)) << "the strike frame kills";
    EXPECT_EQ(level->deaths, std::vector<std::string>{"Xien"});
    EXPECT_TRUE(bloodShown());
    // While the cooldown runs the soldier does not move (the ninja lies in front of it).
    frames(40);
    EXPECT_FLOAT_EQ(sx(s), at);
}

TEST_F(Soldiers, ShieldedNinjaSeesSparksAndTakesNoHarm) {
    auto* s = soldier("LinhCamKiem", -1.2f);
    s->speed = 0;
    shield();
    s->Chem();
    EXPECT_FALSE(ninja->isDieing);
    EXPECT_TRUE(sparksShown());
    EXPECT_FALSE(bloodShown());
    EXPECT_NEAR(sparks().x, ninjaObj()->transform()->position().x + 0.3f, 0.15f) << "at the ray's hit point";
    // A charger's contact ray against the shield shows nothing at all.
    auto* k = spawnAs<game::LinhGacKK>("LinhGacKK", 3.f);
    frames(1);
    placeNinja(2.4f);
    k->canSeePlayer = true;
    fx->TiaLua->transform()->setPosition(kParked);
    frames(3);
    EXPECT_FALSE(ninja->isDieing);
    EXPECT_FALSE(sparksShown());
}

TEST_F(Soldiers, GunnerChaseRayUsesTheFullAttackDistance) {
    struct Case {
        const char* prefab;
        float gap;  // from the eye to the ninja's face
        bool strikes;
    };
    // attackDistance 3 for both: the sword soldier's chase ray is 0.5 shorter.
    const Case cases[] = {{"LinhGacSung", 2.8f, true}, {"LinhCamKiem", 2.8f, false}, {"LinhCamKiem", 2.3f, true}};
    for (const Case& c : cases) {
        freshWorld();
        auto* s = soldier(c.prefab, 30.f);
        s->speedFollow = 0;
        s->attackDistance = 3.f;
        s->watchDistance = 8.f;
        const float eye = s->startPoint->transform()->position().x;
        placeNinja(eye - c.gap - 0.3f);
        frames(4);
        EXPECT_TRUE(s->canSeePlayer) << c.prefab;
        EXPECT_EQ(s->attacking, c.strikes) << c.prefab << " gap " << c.gap;
    }
}

TEST_F(Soldiers, ShieldSoldierLowersRaisesAndRaisesAgainAfterKillingThePlayer) {
    auto* g = soldier<game::LinhGai>("LinhGai");
    const float speed = g->speedtg;
    ASSERT_GT(speed, 0.f);
    g->HaKhien();
    EXPECT_FALSE(g->up);
    EXPECT_EQ(g->speed, 0.f);
    frames(45);  // 0.9 s
    EXPECT_EQ(g->speed, 0.f);
    frames(10);  // 1.1 s: moving again
    EXPECT_EQ(g->speed, speed);
    // Touching the spiked shield kills the ninja; the shield tells the soldier, which raises its
    // shield 1.0 s later and stands for 1.2 s.
    g->watchDistance = 0;                          // only the shield touches it
    const float side = g->dir.x < 0 ? -1.f : 1.f;  // the shield is carried on the facing side
    placeNinja(g->shield->transform()->position().x + side * 0.25f);
    frames(3);
    EXPECT_TRUE(ninja->isDieing);
    EXPECT_EQ(level->deaths, std::vector<std::string>{"Trap"});
    frames(45);
    EXPECT_FALSE(g->up) << "not before 1.0 s";
    frames(8);
    EXPECT_TRUE(g->up) << "raised 1.0 s after the kill";
    EXPECT_EQ(g->speed, 0.f);
    frames(62);
    EXPECT_EQ(g->speed, speed);
}

TEST_F(Soldiers, OneKillReportPerDeathWhateverArrivesAfter) {
    struct Case {
        const char* first;
        const char* second;
    };
    const Case cases[] = {{"Hit", "Hit"}, {"DashOver", "Hit"}, {"Exp", "DashOver"}, {"Hit2", "Exp"}};
    for (const Case& c : cases) {
        freshWorld();
        auto* s = soldier("LinhCamKiem");
        s->hp = 1;
        s->crit = -1;
        GameObject* o = s->gameObject();
        o->sendMessage(c.first, bn::Vec2{0, 1});
        o->sendMessage(c.second, bn::Vec2{0, 1});
        EXPECT_TRUE(s->EnemyDead) << c.first;
        EXPECT_EQ(level->kills, 1) << c.first << " then " << c.second;
    }
}

TEST_F(Soldiers, ShurikenKillsThroughItsRayOnTheRealCollider) {
    auto* s = soldier("LinhCamKiem", -4.f);
    s->hp = 1;
    s->crit = -1;
    s->speed = 0;
    s->speedFollow = 0;
    GameObject* fi = bn::Engine::get().createObject("Fi");
    fi->setActive(false);
    auto* f = fi->addComponent<game::FiTieu>();
    f->dirF = game::DirFly::Right;
    f->layer = 75265;  // the shuriken prefab's mask
    fi->transform()->setPosition({-3.f, 0.62f, 0});
    fi->setActive(true);
    ASSERT_TRUE(until([&] { return s->EnemyDead; }, 60));
    EXPECT_EQ(level->kills, 1);
}

TEST_F(Soldiers, ActivationEdgeAtThirtyFiveUnits) {
    struct Case {
        float gap;
        bool active;
    };
    const Case cases[] = {{35.f, true}, {35.05f, false}, {-35.f, true}, {-35.05f, false}};
    for (const Case& c : cases) {
        freshWorld();
        auto* s = soldier("LinhCamKiem", 0.f);
        s->speed = 0;
        s->speedFollow = 0;
        placeNinja(sx(s) + c.gap, 5.f);  // above the ground: out of sight, only the range counts
        frames(1);
        EXPECT_EQ(s->active, c.active) << "gap " << c.gap;
        EXPECT_EQ(s->anim->gameObject()->activeSelf(), c.active) << "gap " << c.gap;
        auto* rb = s->gameObject()->getComponent<bn::Rigidbody2D>();
        EXPECT_EQ(rb->bodyType, c.active ? bn::RigidbodyType2D::Dynamic : bn::RigidbodyType2D::Kinematic);
    }
}

}  // namespace
