// SPDX-License-Identifier: MIT

// Shurikens (plain and golden), the pool rotation, the effects component's sound gate and gun
// smoke, the shield bubble, the corpse styles and burning run, floating texts and the bomb, in
// small scenes built in code over a box world standing in for the physics queries.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/level/Boom.h"
#include "game/level/EffectController.h"
#include "game/level/FiTieu.h"
#include "game/level/HUDText.h"
#include "game/level/NinjaMovementScript.h"
#include "game/level/TouchControls.h"
#include "game/level/XacChetChay.h"
#include "game/level_test_world.h"

using bn::GameObject;
using bn::Vec2;
using bn::Vec3;

namespace gametest {

// Counts the messages a struck object receives.
class FxHitRecorder : public bn::Behaviour {
    BN_COMPONENT(FxHitRecorder, bn::Behaviour)
public:
    // One counter per message, so a test can tell a plain strike (Hit) from a golden one (Hit2)
    // and from an explosion (Exp). Hit and Hit2 share last, which keeps the point of the latest
    // strike only.
    int hit = 0, hit2 = 0, exp = 0;
    Vec2 last;
    void Hit(Vec2 p) {
        ++hit;
        last = p;
    }
    void Hit2(Vec2 p) {
        ++hit2;
        last = p;
    }
    void Exp() { ++exp; }
};
// The handlers are registered under the message names as strings. A name that differs from the one
// sent would leave its counter at 0, and the tests that expect 0 would still pass.
BN_REGISTER(FxHitRecorder) {
    c.method("Hit", &FxHitRecorder::Hit).method("Hit2", &FxHitRecorder::Hit2).method("Exp", &FxHitRecorder::Exp);
}

}  // namespace gametest

namespace {

using game::EffectController;
using gametest::BoxWorld;
using gametest::FxHitRecorder;

// The layer's number, not a mask: targets are put on layer 9, while shurikens search with the mask
// 1 << 9. Both must come from this constant or nothing is struck.
constexpr int kTargetLayer = 9;
// Effects wait far from every strike point used here, so a position check also proves that the
// effect was moved.
constexpr Vec3 kParked{50, 50, 0};

// Sets the clock directly. Calling step() on a shuriken does not advance it, so time limits are
// reached only when a test sets a new time.
void setNow(double t) { bn::Time::state().time = t; }

// Base of the scene tests: one camera, one effects object with its particle systems and clips, and
// a box world that records the forces. Tests build targets and shurikens on top and step them by
// hand.
class LevelFx : public ::testing::Test {
protected:
    void SetUp() override {
        bn::Engine::reset();
        bn::Random::seed(7);
        // The expected times in the tests count from this start. A shuriken activated now, for
        // example, lives until 1 + 3 = 4.
        setNow(1.0);
        // Assigning the new world alone would build it while the old one still existed. Dropping
        // the old one first keeps the two from overlapping.
        world.reset();
        world = std::make_unique<BoxWorld>();
        cam = bn::Engine::get().createObject("Cam");
        cam->setTag("Cam");
        GameObject* e = bn::Engine::get().createObject("Effects");
        e->setTag("Effect");
        // Nothing may play by itself, or playingClip() would not show which effect chose the
        // sound.
        e->addComponent<bn::AudioSource>()->playOnAwake = false;
        fx = e->addComponent<EffectController>();
        const char* names[] = {"MauFiteu", "MauXanh",     "DatDa",       "TiaLua",         "ManhGo",
                               "ManhSu",   "ManhThungGo", "BulletSmoke", "BoomNoParticle", "TienVang"};
        for (const char* n : names) {
            GameObject* g = bn::Engine::get().createObject(n, e);
            g->transform()->setPosition(kParked);
            // The key is the name the case tables use as their effect. Looking up a name that is
            // not in this list would insert a null pointer, which the test or played() would then
            // dereference.
            ps[n] = g->addComponent<bn::ParticleSystem>();
        }
        fx->MauFiteu = ps["MauFiteu"];
        fx->MauXanh = ps["MauXanh"];
        fx->DatDa = ps["DatDa"];
        fx->TiaLua = ps["TiaLua"];
        fx->ManhGo = ps["ManhGo"];
        fx->ManhSu = ps["ManhSu"];
        fx->ManhThungGo = ps["ManhThungGo"];
        fx->BulletSmoke = ps["BulletSmoke"];
        fx->BoomNoParticle = ps["BoomNoParticle"];
        fx->TienVang = ps["TienVang"];
        blood = bn::AudioClip::makeSilent("blood", 1.f);
        crit = bn::AudioClip::makeSilent("crit", 1.f);
        boomXi = bn::AudioClip::makeSilent("fuse", 1.f);
        fx->MauFiteuClips.resize(1);
        // The effects get a bare pointer, so the fixture has to keep the clip alive through its
        // shared_ptr members. Red and green blood share one clip; crit has its own, so the two
        // kinds can be told apart.
        fx->MauFiteuClips[0].asset = blood.get();
        fx->MauXanhClips.resize(1);
        fx->MauXanhClips[0].asset = blood.get();
        fx->CritClips.resize(1);
        fx->CritClips[0].asset = crit.get();
        GameObject* rieng = bn::Engine::get().createObject("Rieng", e);
        fx->audioSRieng = rieng->addComponent<bn::AudioSource>();
        fx->audioSRieng->playOnAwake = false;
        fx->boomXiClip.asset = boomXi.get();
    }
    void TearDown() override {
        // The engine goes first, so the objects are destroyed while the box world they were added
        // to still exists.
        bn::Engine::reset();
        world.reset();
    }
    // For each case of a table: a world built afresh (the fixture's own set-up included).
    void freshWorld() {
        // Both calls are virtual, so a derived fixture is torn down and rebuilt as a whole.
        // Pointers to objects made before this call are dead afterwards; only those the set-up
        // assigns again can be used.
        TearDown();
        SetUp();
    }

    // An inactive shuriken object waiting in the pool.
    template <typename T = game::FiTieu>
    GameObject* shuriken(game::DirFly d, Vec3 at) {
        GameObject* g = bn::Engine::get().createObject("Fi");
        // Inactive before the component is added, so that the test's later setActive(true) is the
        // activation that starts the life time, with direction, mask and position already in
        // place.
        g->setActive(false);
        auto* f = g->addComponent<T>();
        f->dirF = d;
        // A bit mask, here 1 << 9 = 512, where setLayer() on the target takes the plain number 9.
        f->layer = 1 << kTargetLayer;
        g->transform()->setPosition(at);
        return g;
    }
    // Places the object at the centre of its rectangle: {1, -0.5, 1, 1} puts it at (1.5, 0) with
    // its left face at x = 1. That gap lets a test tell the hit point from the object's position.
    // An empty tag leaves the object untagged, and body says whether it can be pushed.
    GameObject* target(const std::string& tag, bn::Rect r, bool body = false) {
        GameObject* g = bn::Engine::get().createObject(tag.empty() ? "Plain" : tag);
        if (!tag.empty()) g->setTag(tag);
        g->setLayer(kTargetLayer);
        g->transform()->setPosition({r.x + r.w / 2, r.y + r.h / 2, 0});
        g->addComponent<FxHitRecorder>();
        world->add(g, r, body);
        return g;
    }
    // One step of 0.02 s moves a shuriken 0.2 units, as the golden test shows (0.9 to 1.1). The
    // start positions in the tests are chosen around that distance. The lookup by FiTieu also
    // finds the golden kind.
    static void step(GameObject* fi) { fi->getComponent<game::FiTieu>()->step(0.02f); }

    // The particle systems that played, by name.
    std::vector<std::string> played() {
        // Comparing the whole list with a single name also fails when a second effect plays along
        // with the expected one.
        std::vector<std::string> out;
        for (auto& [n, p] : ps)
            if (p->isPlaying()) out.push_back(n);
        return out;
    }

    std::unique_ptr<BoxWorld> world;
    GameObject* cam = nullptr;
    EffectController* fx = nullptr;
    std::map<std::string, bn::ParticleSystem*> ps;
    std::shared_ptr<bn::AudioClip> blood, crit, boomXi;
};

// ---- shurikens ----

struct TagCase {
    const char* tag;
    const char* effect;   // particle system shown
    bool message;         // "Hit" / "Hit2" delivered
    bool stops;           // the shuriken is deactivated
    bool effectAtObject;  // effect at the struck object's position instead of the hit point
};

// Each tag gets its own world, so the particles, messages and forces of one case cannot leak into
// the next.
TEST_F(LevelFx, PlainShurikenActsOnEachTagAndStops) {
    const TagCase cases[] = {
        {"Wall", "DatDa", true, true, false},
        {"Enemy", "MauFiteu", true, true, false},
        {"Metal", "TiaLua", true, true, false},
        {"Wood", "ManhGo", true, true, false},
        {"ThungGo", "ManhThungGo", true, true, true},
        {"Su", "ManhSu", true, true, false},
        {"Trap", "TiaLua", true, true, false},
        {"Ong", "MauXanh", true, true, false},
        {"", "DatDa", false, true, false},
        {"PL", "DatDa", false, true, false},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.tag);
        freshWorld();
        GameObject* t = target(c.tag, {1.0f, -0.5f, 1.0f, 1.0f});
        // The start is 0.1 short of the face at x = 1, and a step covers 0.2, so the strike falls
        // inside this one step.
        GameObject* fi = shuriken(game::DirFly::Right, {0.9f, 0, 0});
        fi->setActive(true);
        step(fi);
        auto* rec = t->getComponent<FxHitRecorder>();
        EXPECT_EQ(rec->hit, c.message ? 1 : 0);
        EXPECT_EQ(rec->hit2, 0);
        if (c.message) {
            // The message carries the hit point for ThungGo too, although its particles appear at
            // the object's centre.
            EXPECT_FLOAT_EQ(rec->last.x, 1.0f);
        }
        EXPECT_EQ(played(), std::vector<std::string>{c.effect});
        const Vec3 at = ps[c.effect]->transform()->position();
        // 1.5 is the centre of the box (1 + 1/2), 1.0 the face that was struck.
        EXPECT_FLOAT_EQ(at.x, c.effectAtObject ? 1.5f : 1.0f);
        EXPECT_FLOAT_EQ(at.y, 0.f);
        EXPECT_EQ(fi->activeSelf(), !c.stops);
        EXPECT_TRUE(world->forces.empty());  // "PL" without a body: only the dust
    }
}

// A soldier walking into a shuriken between two steps holds the shuriken's point inside its
// collider: the shuriken still strikes it instead of flying through.
TEST_F(LevelFx, PlainShurikenStrikesATargetThatSteppedOntoIt) {
    // Both starts, 1.02 and 1.1, lie inside the box from 1.0 to 1.55, and a step of 0.2 ends
    // inside it as well. No face is crossed, so the strike can only come from the overlap at the
    // start.
    const float insideBy[] = {0.02f, 0.1f};
    for (float d : insideBy) {
        SCOPED_TRACE(d);
        freshWorld();
        GameObject* t = target("Enemy", {1.0f, -0.5f, 0.55f, 1.0f});
        GameObject* fi = shuriken(game::DirFly::Right, {1.0f + d, 0, 0});
        fi->setActive(true);
        step(fi);
        EXPECT_EQ(t->getComponent<FxHitRecorder>()->hit, 1);
        EXPECT_FALSE(fi->activeSelf());
    }
}

// The golden kind sends Hit2 and never Hit. Wall, ThungGo and an untagged object stop it, and the
// last two get dust but no message. The other tags are struck and flown through.
TEST_F(LevelFx, GoldenShurikenPiercesLivingAndBreakableTargets) {
    const TagCase cases[] = {
        {"Wall", "DatDa", true, true, false},     {"Enemy", "MauFiteu", true, false, false},
        {"Metal", "TiaLua", true, false, false},  {"Wood", "ManhGo", true, false, false},
        {"ThungGo", "DatDa", false, true, false}, {"Su", "ManhSu", true, false, false},
        {"Trap", "TiaLua", true, false, false},   {"Ong", "MauXanh", true, false, false},
        {"", "DatDa", false, true, false},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.tag);
        freshWorld();
        GameObject* t = target(c.tag, {1.0f, -0.5f, 1.0f, 1.0f});
        GameObject* fi = shuriken<game::FiTieuGolden>(game::DirFly::Right, {0.9f, 0, 0});
        fi->setActive(true);
        step(fi);
        auto* rec = t->getComponent<FxHitRecorder>();
        EXPECT_EQ(rec->hit, 0);
        EXPECT_EQ(rec->hit2, c.message ? 1 : 0);
        EXPECT_EQ(played(), std::vector<std::string>{c.effect});
        EXPECT_EQ(fi->activeSelf(), !c.stops);
        // A piercing shuriken keeps flying in the step it struck.
        if (!c.stops) {
            // 0.9 + 0.2 = 1.1: the strike at x = 1 does not shorten the step.
            EXPECT_NEAR(fi->transform()->position().x, 1.1f, 1e-5f);
        }
    }
}

TEST_F(LevelFx, GoldenShurikenFliesThroughARowAndStopsAtTheWall) {
    // The living targets are only 0.05 wide, so that a step of 0.2 can carry the shuriken past
    // them and each is struck once.
    GameObject* e1 = target("Enemy", {1.0f, -0.5f, 0.05f, 1.0f});
    GameObject* e2 = target("Ong", {1.25f, -0.5f, 0.05f, 1.0f});
    GameObject* wall = target("Wall", {1.6f, -0.5f, 1.0f, 1.0f});
    GameObject* fi = shuriken<game::FiTieuGolden>(game::DirFly::Right, {0.9f, 0, 0});
    fi->setActive(true);
    // The path runs 0.9, 1.1, 1.3, 1.5: the first step meets the face at 1.0, the second the one
    // at 1.25 and the fourth the wall at 1.6. The limit of 6 keeps a failing run from going on.
    for (int i = 0; i < 6 && fi->activeSelf(); ++i) step(fi);
    EXPECT_EQ(e1->getComponent<FxHitRecorder>()->hit2, 1);
    EXPECT_EQ(e2->getComponent<FxHitRecorder>()->hit2, 1);
    EXPECT_EQ(wall->getComponent<FxHitRecorder>()->hit2, 1);
    EXPECT_FALSE(fi->activeSelf());
}

TEST_F(LevelFx, ShurikenPushesPropsWithABodyAlongItsFlight) {
    for (auto d : {game::DirFly::Right, game::DirFly::Left}) {
        freshWorld();
        const bool right = d == game::DirFly::Right;
        // The left case is the mirror image: the box from -2 to -1 shows its right face at x = -1
        // to a shuriken coming from -0.9.
        GameObject* prop =
            right ? target("PL", {1.0f, -0.5f, 1.0f, 1.0f}, true) : target("PL", {-2.0f, -0.5f, 1.0f, 1.0f}, true);
        // Flying at y = 0.2, off the prop's centre line, shows that the force acts at the hit
        // point and not at the centre.
        GameObject* fi = shuriken(d, {right ? 0.9f : -0.9f, 0.2f, 0});
        fi->setActive(true);
        step(fi);
        ASSERT_EQ(world->forces.size(), 1u);
        const auto& f = world->forces[0];
        EXPECT_EQ(f.object, prop);
        EXPECT_TRUE(f.atPoint);
        EXPECT_FLOAT_EQ(f.force.x, right ? 200000.f : -200000.f);
        EXPECT_FLOAT_EQ(f.force.y, 0.f);
        EXPECT_NEAR(f.point.x, right ? 1.0f : -1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(f.point.y, 0.2f);
        // A pushed prop gets the force in place of a message, and the shuriken is used up all the
        // same.
        EXPECT_EQ(prop->getComponent<FxHitRecorder>()->hit, 0);
        EXPECT_FALSE(fi->activeSelf());
    }
}

// The cases close in on the edge from both sides: 14.7 + 0.2 = 14.9 stays active, 14.85 + 0.2 =
// 15.05 does not. The check has to use the position after the move, since 14.85 itself is not yet
// past 14.9.
TEST_F(LevelFx, ShurikenLeavesTheCameraBandInTheStepItCrossesIt) {
    struct Case {
        game::DirFly d;
        float startX;
        bool active;
    } cases[] = {
        {game::DirFly::Right, 14.85f, false},
        {game::DirFly::Right, 14.7f, true},
        {game::DirFly::Left, -14.85f, false},
        {game::DirFly::Left, -14.7f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        freshWorld();
        GameObject* fi = shuriken(c.d, {c.startX, 0, 0});
        fi->setActive(true);
        step(fi);
        EXPECT_EQ(fi->activeSelf(), c.active);
    }
    // The band follows the camera.
    freshWorld();
    // With the camera at 20 the same flight ends at 15.05, only 4.95 from the camera, and so stays
    // active.
    cam->transform()->setPosition({20, 0, 0});
    GameObject* fi = shuriken(game::DirFly::Right, {14.85f, 0, 0});
    fi->setActive(true);
    step(fi);
    EXPECT_TRUE(fi->activeSelf());
}

TEST_F(LevelFx, ShurikenExpiresAfterItsLifeTime) {
    GameObject* fi = shuriken(game::DirFly::Right, {0, 0, 0});
    fi->setActive(true);  // at t = 1: lives until 4
    EXPECT_FLOAT_EQ(fi->getComponent<game::FiTieu>()->timeToLife, 4.f);
    // At exactly 4.0 the shuriken still flies; it ends only once the time is past the limit. Two
    // steps from x = 0 stay well inside the camera band, so the clock alone can end it.
    setNow(4.0);
    step(fi);
    EXPECT_TRUE(fi->activeSelf());
    setNow(4.01);
    step(fi);
    EXPECT_FALSE(fi->activeSelf());
    // A new activation renews the life time.
    setNow(10.0);
    fi->setActive(true);
    EXPECT_FLOAT_EQ(fi->getComponent<game::FiTieu>()->timeToLife, 13.f);
}

TEST_F(LevelFx, PoolHandsOutInRotationEvenWhileInFlight) {
    GameObject* pool = bn::Engine::get().createObject("Pool");
    auto* p = pool->addComponent<game::FiTieuPool>();
    GameObject* a = shuriken(game::DirFly::Right, {0, 0, 0});
    GameObject* b = shuriken(game::DirFly::Right, {0, 0, 0});
    p->FiR = {a, b};
    // Position first, then activation. On a shuriken still in flight setActive(true) changes
    // nothing, so it jumps to the new place but keeps its old end time.
    auto throwAt = [](GameObject* fi, Vec3 at) {
        fi->transform()->setPosition(at);
        fi->setActive(true);
    };
    throwAt(p->GetFiR(), {0, 0, 0});  // a, lives until 4
    setNow(1.5);
    throwAt(p->GetFiR(), {1, 0, 0});  // b
    setNow(2.0);
    // Two shurikens, third request: the rotation returns to a although it is still flying. The
    // pool neither skips busy entries nor makes new ones.
    GameObject* third = p->GetFiR();
    EXPECT_EQ(third, a);
    step(a);
    throwAt(third, {5, 1, 0});
    EXPECT_EQ(a->transform()->position(), (Vec3{5, 1, 0}));
    EXPECT_FLOAT_EQ(a->getComponent<game::FiTieu>()->timeToLife, 4.f);  // not renewed
    EXPECT_EQ(p->GetFiR(), b);
    EXPECT_EQ(p->r, 2);
    // An empty list hands out nothing rather than failing.
    EXPECT_EQ(p->GetFiL(), nullptr);
}

TEST_F(LevelFx, PoolAllocatesNothingWhileShurikensFly) {
    // Steady state: the pool's lists and the shurikens' steps reuse what exists.
    GameObject* pool = bn::Engine::get().createObject("Pool");
    auto* p = pool->addComponent<game::FiTieuPool>();
    p->FiR = {shuriken(game::DirFly::Right, {}), shuriken(game::DirFly::Right, {})};
    // The measure is the number of engine objects, taken after the pool is filled. Ten requests
    // over two shurikens use each of them five times.
    const std::size_t objects = bn::Engine::get().objects().size();
    for (int i = 0; i < 10; ++i) {
        GameObject* fi = p->GetFiR();
        fi->setActive(true);
        step(fi);
    }
    EXPECT_EQ(bn::Engine::get().objects().size(), objects);
}

// ---- effects ----

TEST_F(LevelFx, BloodSoundsWaitOneTenthOfASecondAfterACrit) {
    // The fixture never assigns AudioS, so the component has to have found its source itself.
    bn::AudioSource* s = fx->AudioS.get();
    ASSERT_NE(s, nullptr);
    setNow(1.0);
    fx->Crit();
    EXPECT_EQ(s->playingClip(), crit.get());
    // Crit at 1.0 closes the gate until 1.0 + 0.1 = 1.1. At 1.05 both kinds of blood stay silent
    // and the crit clip remains; at exactly 1.1 blood may sound again.
    EXPECT_FLOAT_EQ(fx->timeToPlaySound, 1.1f);
    setNow(1.05);
    fx->ToeMau({3, 4});
    EXPECT_TRUE(ps["MauFiteu"]->isPlaying());  // particles still show
    EXPECT_EQ(ps["MauFiteu"]->transform()->position(), (Vec3{3, 4, 0}));
    EXPECT_EQ(s->playingClip(), crit.get());
    fx->ToeMauXanh({3, 4});
    EXPECT_EQ(s->playingClip(), crit.get());
    setNow(1.1);
    fx->ToeMau({3, 4});
    EXPECT_EQ(s->playingClip(), blood.get());
    // An empty crit list still silences blood.
    fx->CritClips.clear();
    setNow(2.0);
    fx->Crit();
    EXPECT_FLOAT_EQ(fx->timeToPlaySound, 2.1f);
}

TEST_F(LevelFx, GunSmokeGoesLeftOnlyForTheLeftDirection) {
    struct Case {
        Vec2 dir;
        // Smoke appears 7 units to one side of the muzzle at x = 2: 2 - 7 = -5 or 2 + 7 = 9. A
        // tiny y beside x = -1 still counts as left, but -0.9 does not, so the direction must be
        // the left unit vector within a small tolerance.
        float x;
    } cases[] = {{{-1, 0}, -5}, {{-1, 1e-6f}, -5}, {{1, 0}, 9}, {{0, 1}, 9}, {{-0.9f, 0}, 9}, {{0, 0}, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dir.x << "," << c.dir.y);
        fx->FireInTheGun({2, 3}, c.dir);
        EXPECT_EQ(ps["BulletSmoke"]->transform()->position(), (Vec3{c.x, 3, 0}));
    }
}

TEST_F(LevelFx, ShieldBubbleFollowsThePlayerThenParksOnce) {
    GameObject* player = bn::Engine::get().createObject("Ninja");
    // The bubble is given no reference to the ninja. The tag is the only thing here that marks it
    // as the player to follow.
    player->setTag("Player");
    player->transform()->setPosition({4, 2, 0});
    GameObject* b = bn::Engine::get().createObject("Bubble");
    auto* v = b->addComponent<game::VongBaoVe>();
    v->particle = b->addComponent<bn::ParticleSystem>();
    fx->vongBaoVe = v;
    EXPECT_FLOAT_EQ(v->timeBV, 0.f);  // created at t = 1: one second in the past
    fx->BV(2);
    EXPECT_EQ(b->transform()->position(), (Vec3{4, 2, 0}));
    EXPECT_TRUE(v->particle->isPlaying());
    player->transform()->setPosition({6, 2, 0});
    setNow(2.5);
    // The bubble moves in fixedUpdate, so the player's new position shows only after this call.
    v->fixedUpdate();
    EXPECT_EQ(b->transform()->position(), (Vec3{6, 2, 0}));
    fx->PlayerDie();  // ends it at once
    // The clock still stands at 2.5, so it is PlayerDie and not the passing of time that lets this
    // update park the bubble and stop its particles.
    v->fixedUpdate();
    EXPECT_TRUE(v->remove);
    EXPECT_EQ(b->transform()->position(), game::VongBaoVe::kParking);
    EXPECT_FALSE(v->particle->isEmitting());
}

// ---- corpse ----

class CorpseFx : public LevelFx {
protected:
    void SetUp() override {
        LevelFx::SetUp();
        GameObject* pl = bn::Engine::get().createObject("Ninja");
        pl->setActive(false);  // only its facing flag is read
        player = pl->addComponent<game::NinjaMovementScript>();
        body = bn::Engine::get().createObject("Corpse");
        // Inactive until everything below is wired, because activation already reads the position
        // and the force and then hides the corpse.
        body->setActive(false);
        body->transform()->setPosition({-20, 5, 0});
        corpse = body->addComponent<game::XacChetChay>();
        sprite = bn::Engine::get().createObject("Sprite", body);
        for (const char* n : {"Poison", "Blood", "Sparks", "Fire"}) {
            GameObject* g = bn::Engine::get().createObject(n, body);
            cps[n] = g->addComponent<bn::ParticleSystem>();
        }
        corpse->MySpriteOBJ = sprite;
        corpse->MauXanh = cps["Poison"];
        corpse->MauDo = cps["Blood"];
        corpse->SetGiat = cps["Sparks"];
        corpse->Lua = cps["Fire"];
        corpse->playerScript = player;
        corpse->ForceMove = 100;
        corpse->timeToMove = 0.5f;
        // The box is centred on the corpse at (-20, 5). It has a body, so that the forces and
        // constraints set on it are recorded.
        world->add(body, {-20.5f, 4.5f, 1, 1}, true);
        body->setActive(true);  // created: parks and hides itself
    }
    game::NinjaMovementScript* player = nullptr;
    GameObject* body = nullptr;
    GameObject* sprite = nullptr;
    game::XacChetChay* corpse = nullptr;
    std::map<std::string, bn::ParticleSystem*> cps;
};

TEST_F(CorpseFx, HidesItselfWhenCreated) {
    EXPECT_FALSE(body->activeSelf());
    // The place where the corpse stood at activation becomes its parking place, and HideNow brings
    // it back there. forc keeps the starting force in the same way.
    EXPECT_EQ(corpse->startPos, (Vec2{-20, 5}));
    EXPECT_FLOAT_EQ(corpse->forc, 100.f);
}

TEST_F(CorpseFx, EachStyleShowsAtThePointWithItsFacingAndParticles) {
    struct Case {
        const char* name;
        bool faceRight;
        // The sprite is mirrored when the player faces left, except for Chay, where it is the
        // other way round: facing right gives -1 and facing left gives 1.
        float scale;
        const char* particles;
    } cases[] = {
        {"Doc", true, 1, "Poison"},  {"Doc", false, -1, "Poison"}, {"Xien", true, 1, "Blood"},
        {"Ban", false, -1, "Blood"}, {"Giat", true, 1, "Sparks"},  {"Chay", true, -1, "Fire"},
        {"Chay", false, 1, "Fire"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.faceRight ? " right" : " left"));
        // All cases share one corpse. Hiding it first ends the particles of the previous style, so
        // the check below sees only the new ones.
        corpse->HideNow();
        player->PlayerLooksRight = c.faceRight;
        const std::string n = c.name;
        const Vec2 p{7, 8};
        if (n == "Doc") corpse->DocAction(p);
        else if (n == "Xien") corpse->XienAction(p);
        else if (n == "Ban") corpse->BanAction(p);
        else if (n == "Giat") corpse->GiatAction(p);
        else corpse->ChayAction(p);
        EXPECT_TRUE(body->activeSelf());
        EXPECT_EQ(body->transform()->position(), (Vec3{7, 8, 0}));
        EXPECT_EQ(sprite->transform()->localScale(), (Vec3{c.scale, 1, 1}));
        // These n and p hide the style name and the point declared above. Each system is checked,
        // so one that plays besides the expected one fails too.
        for (auto& [n, p] : cps) EXPECT_EQ(p->isPlaying(), n == std::string(c.particles)) << n;
    }
}

TEST(CorpseTrigger, StabAndShotPickDieForTheLowerHalfOfDraws) {
    // The draws sit on both sides of the split: 49 is the last that gives Die and 50 the first
    // that gives Doc.
    struct Case {
        int draw;
        const char* trigger;
    } cases[] = {{0, "Die"}, {49, "Die"}, {50, "Doc"}, {99, "Doc"}};
    for (const Case& c : cases) EXPECT_STREQ(game::XacChetChay::stabTrigger(c.draw), c.trigger) << c.draw;
}

TEST_F(CorpseFx, BurningCorpseRunsTheWayThePlayerFacesWithADecayingForce) {
    player->PlayerLooksRight = false;
    // ChayAction has to put back the force kept at activation. Without that a second run would
    // start with the little the first one left over.
    corpse->ForceMove = 3;  // left over from an earlier run
    corpse->ChayAction({0, 0});
    EXPECT_EQ(sprite->transform()->localScale(), (Vec3{1, 1, 1}));
    ASSERT_FALSE(world->constraints.empty());
    EXPECT_EQ(world->constraints.back().second, game::BodyConstraints::None);
    EXPECT_FLOAT_EQ(corpse->ForceMove, 100.f);
    bn::Time::state().deltaTime = 0.1f;
    // Each update pushes first and decays afterwards, so the first push uses the full 100. At this
    // deltaTime the force drops by 5 % each time: 100, 95, 90.25.
    corpse->update();
    corpse->update();
    ASSERT_EQ(world->forces.size(), 2u);
    EXPECT_FLOAT_EQ(world->forces[0].force.x, -10.f);  // 100 * 0.1, to the left
    EXPECT_FLOAT_EQ(world->forces[1].force.x, -9.5f);  // after the decay 100 -> 95
    EXPECT_FLOAT_EQ(world->forces[0].force.y, 0.f);
    EXPECT_FLOAT_EQ(corpse->ForceMove, 90.25f);

    corpse->HideNow();
    EXPECT_FALSE(corpse->startRun);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(body->transform()->position(), (Vec3{-20, 5, 0}));
    // While parked the corpse is held in x; starting the run cleared the constraints so that the
    // force could move it.
    EXPECT_EQ(world->constraints.back().second, game::BodyConstraints::FreezePositionX);
    EXPECT_FALSE(cps["Fire"]->isEmitting());
}

// ---- floating texts ----

class FloatingText : public LevelFx {
protected:
    void SetUp() override {
        LevelFx::SetUp();
        GameObject* root = bn::Engine::get().createObject("HUDOut");
        hud = root->addComponent<game::HUDText>();
        // Two texts are the smallest list that shows the rotation: the third text shown has to
        // reuse the first.
        for (int i = 0; i < 2; ++i) {
            GameObject* g = bn::Engine::get().createObject("Text", root);
            g->addComponent<bn::TextMesh>();
            g->addComponent<game::HUDTextChild>();
            g->setActive(false);
            // The text needs a body, because throwing it up is a force that the box world records.
            world->add(g, {0, 0, 0.1f, 0.1f}, true);
            hud->coinHUD.push_back(g);
        }
        pickup = bn::Engine::get().createObject("Coin");
        pickup->transform()->setPosition({3, 4, 0});
    }
    bn::TextMesh* text(int i) { return hud->coinHUD[static_cast<std::size_t>(i)]->getComponent<bn::TextMesh>(); }
    game::HUDText* hud = nullptr;
    GameObject* pickup = nullptr;
};

TEST_F(FloatingText, AmountsReadWithTheirSign) {
    struct Case {
        int n;
        // The smallest int is written as a subtraction because 2147483648 does not fit an int
        // literal. It also has no positive counterpart, so code that negated the amount to print
        // it would overflow.
        const char* text;
    } cases[] = {{0, "0"}, {-50, "-50"}, {30, "+30"}, {1, "+1"}, {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : cases) EXPECT_EQ(game::HUDTextChild::amountText(c.n), c.text);
}

TEST_F(FloatingText, GainsAndCostsAreThrownUpFromThePickupInRotation) {
    EXPECT_EQ(text(0)->sortingOrder, 50);
    hud->ShowCoinHudOut(30, pickup);
    EXPECT_TRUE(hud->coinHUD[0]->activeSelf());
    EXPECT_EQ(text(0)->text, "+30");
    EXPECT_EQ(text(0)->color, hud->coinColor);
    EXPECT_EQ(hud->coinHUD[0]->transform()->position(), (Vec3{3, 4, 0}));
    ASSERT_EQ(world->forces.size(), 1u);
    const Vec2 f = world->forces[0].force;
    EXPECT_NEAR(f.length(), 1500.f, 0.01f);
    // With y at 1 and x at most 0.5 to either side, the length before normalising is at most the
    // root of 1.25. The upward share is therefore at least 1 / 1.118, about 0.894 of the 1500.
    EXPECT_GE(f.y / 1500.f, 1 / std::sqrt(1.25f) - 1e-4f);  // x drawn in [-0.5, 0.5] before normalising

    hud->ShowDMHudOut(-50, pickup);
    EXPECT_EQ(text(1)->text, "-50");
    EXPECT_EQ(text(1)->color, hud->dmColor);

    hud->ShowHudPos({1, 2, 0});  // the list wraps back to the first text
    EXPECT_EQ(text(0)->text, "Critical");
    EXPECT_EQ(text(0)->color, hud->critColor);
    EXPECT_EQ(hud->coinHUD[0]->transform()->position(), (Vec3{1, 2, 0}));
    // The two forces are those of the coin and gem texts before it.
    EXPECT_EQ(world->forces.size(), 2u);  // no throw for the critical word

    hud->ShowCoinHud(0);
    EXPECT_EQ(text(1)->text, "0");
    // This call is given no place, so the second text remains where the cost of 50 put it.
    EXPECT_EQ(hud->coinHUD[1]->transform()->position(), (Vec3{3, 4, 0}));  // stays where it stood
}

// ---- bomb ----

TEST_F(LevelFx, BombSendsExpOncePerColliderInItsRadius) {
    GameObject* enemy = bn::Engine::get().createObject("Enemy");
    enemy->addComponent<FxHitRecorder>();
    // Two boxes on one object, both within 1.5 of the bomb: the nearest points are 0.5 and about
    // 0.71 away. The message goes out per collider, so this enemy gets Exp twice, while the object
    // at (5, 5) is out of reach.
    world->add(enemy, {0.5f, -0.5f, 0.5f, 1});     // body
    world->add(enemy, {-1.0f, 0.5f, 0.5f, 0.5f});  // head
    GameObject* far = bn::Engine::get().createObject("Far");
    far->addComponent<FxHitRecorder>();
    world->add(far, {5, 5, 1, 1});

    GameObject* b = bn::Engine::get().createObject("Bomb");
    // Inactive while radius and fuse time are set, because activation starts the fuse sound and
    // schedules Explor.
    b->setActive(false);
    b->transform()->setPosition({0, 0, 0});
    auto* boom = b->addComponent<game::Boom>();
    boom->ExplorRadius = 1.5f;
    boom->timeExplor = 0.5f;
    b->setActive(true);
    EXPECT_EQ(fx->audioSRieng->playingClip(), boomXi.get());  // the fuse
    EXPECT_TRUE(boom->isInvoking("Explor"));
    // The bomb is destroyed during the ticks. The Ref turns false then, where the plain pointer b
    // would dangle.
    bn::Ref<GameObject> bomb = b;
    // Up to 10 ticks of 0.1 s give the 0.5 s fuse ample time, and the limit ends the loop if the
    // bomb never goes off.
    for (int i = 0; i < 10 && bomb; ++i) bn::Engine::get().tick(0.1);
    EXPECT_FALSE(bomb);
    EXPECT_EQ(enemy->getComponent<FxHitRecorder>()->exp, 2);
    EXPECT_EQ(far->getComponent<FxHitRecorder>()->exp, 0);
    EXPECT_TRUE(ps["BoomNoParticle"]->isPlaying());
    EXPECT_EQ(ps["BoomNoParticle"]->transform()->position(), (Vec3{0, 0, 0}));
}

}  // namespace

namespace {

// The level's prefabs load, and their references land on the right objects.
TEST(LevelPrefabs, LoadWithTheirReferencesWired) {
    // There is no fixture here, so the test clears the engine itself, before and after.
    bn::Engine::reset();
    // The order follows the path list: 0 pool, 1 effects, 2 buttons, 3 texts, 4 corpse, 5 bomb.
    // The checks below use these positions.
    std::vector<GameObject*> roots;
    for (const char* p : {"prefabs/shuriken_pool.json", "prefabs/effects.json", "prefabs/touch_buttons.json",
                          "prefabs/floating_text.json", "prefabs/corpse.json", "prefabs/bomb.json"}) {
        SCOPED_TRACE(p);
        std::string err;
        const bn::Prefab* pf = bn::Assets::load<bn::Prefab>(p, err);
        // This has to stop the test, since the next line dereferences the prefab and a missing
        // root would shift the later indexes.
        ASSERT_NE(pf, nullptr) << err;
        roots.push_back(bn::Engine::get().instantiate(*pf->root));
    }
    auto* pool = roots[0]->getComponent<game::FiTieuPool>();
    ASSERT_EQ(pool->FiL.size(), 4u);
    for (auto& f : pool->FiL) EXPECT_EQ(f->getComponent<game::FiTieu>()->dirF, game::DirFly::Left);
    for (auto& f : pool->FiR) EXPECT_EQ(f->getComponent<game::FiTieu>()->dirF, game::DirFly::Right);
    EXPECT_FALSE(pool->FiR[0]->activeSelf());
    EXPECT_TRUE(pool->GoldFiL->getComponent<game::FiTieuGolden>());
    auto* fx = roots[1]->getComponent<EffectController>();
    EXPECT_TRUE(fx->MauFiteu && fx->BulletSmoke && fx->vongBaoVe && fx->audioSRieng && fx->AudioS);
    EXPECT_EQ(fx->MauFiteuClips.size(), 2u);
    auto* arrows = roots[2]->findChild("Arrows")->getComponent<game::Touch_BTN_Arrows>();
    EXPECT_EQ(arrows->ButtonLeft_EnableSprite->gameObject()->name(), "Right");
    auto* hud = roots[3]->getComponent<game::HUDText>();
    ASSERT_EQ(hud->coinHUD.size(), 6u);
    EXPECT_TRUE(hud->coinHUD[0]->getComponent<game::HUDTextChild>()->t);
    EXPECT_FALSE(roots[4]->activeSelf());  // the corpse hides itself when created
    EXPECT_TRUE(roots[4]->getComponent<game::XacChetChay>()->anim);
    // The bomb is live once instantiated, with its explosion already scheduled. No tick runs in
    // this test, and the reset below removes it before it can go off.
    EXPECT_TRUE(roots[5]->getComponent<game::Boom>()->isInvoking("Explor"));
    bn::Engine::reset();
}

}  // namespace
