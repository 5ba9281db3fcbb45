// SPDX-License-Identifier: MIT

// Traps, hazards and containers on their real prefabs in the opponents' small Box2D world: the
// container's loot per content kind and its cone, shurikens on jars and barrels, one release per
// container; the bear trap's hold and breaks, the cage's breaks and single spring; the electric
// trap's three rays and danger window; the flame line and its blocker; the poison nozzle spilling
// over; collapsing ground timings; the door's hit count; the weather layer's jumps; the saw's
// sound pausing and resuming with the distance to the ninja; the spark trap's pooled sparks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/opponents/Containers.h"
#include "game/opponents/HoldTraps.h"
#include "game/opponents/RayTraps.h"
#include "game/opponents/SmallTraps.h"
#include "game/opponents/opponent_world.h"

using bn::GameObject;
using bn::Vec3;

namespace {

class Traps : public opptest::OpponentWorld {
protected:
    // The base SetUp has to come first, because the loop below dereferences fx and hangs the new
    // objects under it.
    void SetUp() override {
        OpponentWorld::SetUp();
        auto& e = bn::Engine::get();
        // Each name is paired with the address of the fx reference it fills, so one loop creates,
        // parks and stores all three. The pairs must share one type for the braced list; deduction
        // turns the literals into plain const char pointers, so their different lengths do not
        // matter.
        for (auto [name, slot] : {std::pair{"ManhSu", &fx->ManhSu}, std::pair{"ManhThungGo", &fx->ManhThungGo},
                                  std::pair{"DatDa", &fx->DatDa}}) {
            GameObject* p = e.createObject(name, fx->gameObject());
            p->transform()->setPosition(kParked);
            *slot = p->addComponent<bn::ParticleSystem>();
        }
    }
    // Only x is compared, and nothing here moves an effect back. A test that checks the same
    // effect over several cases in one world has to park it again before each case.
    static bool shown(const bn::Ref<bn::ParticleSystem>& ps) { return ps->transform()->position().x != kParked.x; }
    // Counts live root objects of that name (spawned content keeps its template's name).
    static int count(const char* name) {
        std::vector<GameObject*> roots;
        bn::Engine::get().roots(roots);
        int n = 0;
        // Skipping destroyed objects keeps the count right within the very frame that destroyed
        // them. Inactive objects are counted, which the spark trap test relies on.
        for (GameObject* g : roots)
            if (g->name() == name && !g->destroyed()) ++n;
        return n;
    }
    // Returns the first match in the order roots() lists them, or nullptr when no live root has
    // the name.
    static GameObject* first(const char* name) {
        std::vector<GameObject*> roots;
        bn::Engine::get().roots(roots);
        for (GameObject* g : roots)
            if (g->name() == name && !g->destroyed()) return g;
        return nullptr;
    }
    // x and y are the centre of the box. The object stays inactive until tag, layer, body type and
    // size are set, so it enters the world fully configured.
    GameObject* wall(float x, float y, float w, float h) {
        GameObject* g = bn::Engine::get().createObject("Block");
        g->setActive(false);
        g->setTag("Wall");
        g->setLayer(10);
        g->transform()->setPosition({x, y, 0});
        g->addComponent<bn::Rigidbody2D>()->bodyType = bn::RigidbodyType2D::Static;
        g->addComponent<bn::BoxCollider2D>()->size = {w, h};
        g->setActive(true);
        return g;
    }
    // The shield timer is pushed out to 1e9 so that the shield cannot run out while a test steps
    // frames.
    void shield() {
        ninja->BVed = true;
        ninja->tgbv = 1e9f;
    }
};

// ---- containers ----

TEST_F(Traps, ContainerReleasesItsKindOfLootInsideTheCone) {
    using game::LoaiChum;
    struct Case {
        LoaiChum loai;
        bool tienTo;
        bool emptyLists;
        // Both empty-list rows expect nullptr, so a container with nothing to give must still
        // break without spawning anything.
        const char* spawned;  // root name of the content, nullptr: nothing comes out
        bool pushed;
    };
    const Case cases[] = {
        {LoaiChum::Tien, false, false, "TuiTien", true},      {LoaiChum::Tien, true, false, "TuiTienTo", true},
        {LoaiChum::Enemy, false, false, "LinhCamKiem", true}, {LoaiChum::Enemy, false, true, nullptr, false},
        {LoaiChum::Bonus, false, true, nullptr, false},       {LoaiChum::Special, false, false, "Scroll", false},
    };
    // Thirty units away, the ninja can neither pick up the loot nor get in its path.
    makeNinja(-30);
    for (const Case& c : cases) {
        // The last digit of the trace number tells the rows of one kind apart: 1 for tienTo, 2 for
        // emptied lists, 0 for neither.
        SCOPED_TRACE(static_cast<int>(c.loai) * 10 + (c.tienTo ? 1 : 0) + (c.emptyLists ? 2 : 0));
        auto* jar = spawnAs<game::CaiLo>("CaiLo", 0, 1);
        ASSERT_TRUE(jar);
        jar->loai = c.loai;
        jar->tienTo = c.tienTo;
        // The comma joins both clears into one statement, so the condition governs the two of
        // them.
        if (c.emptyLists) jar->enemy.clear(), jar->bonus.clear();
        GameObject* out = jar->breakOpen();
        EXPECT_TRUE(jar->gameObject()->destroyed() || jar->broken);
        if (!c.spawned) {
            EXPECT_EQ(out, nullptr);
        } else {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(out->name(), c.spawned);
            // Read before any frame runs, so the push has not yet moved the content away from the
            // jar's x of 0.
            EXPECT_NEAR(out->transform()->position().x, 0, 1e-4);
            if (c.loai == LoaiChum::Enemy) {
                const float z = out->transform()->eulerAngles().z;
                EXPECT_FLOAT_EQ(z, std::round(z)) << "a whole number of degrees";
            }
        }
        // The push shows up in the velocity only after a physics step, so one frame must pass
        // before it is read.
        frames(1);
        if (out && c.pushed) {
            const bn::Vec2 v = out->getComponent<bn::Rigidbody2D>()->velocity();
            EXPECT_GT(v.y, 1.f) << "pushed up";
        }
        // The world is shared by all rows, so the content is removed before the next jar is opened
        // at the same spot.
        if (out) bn::destroy(out);
        frames(1);
    }
}

TEST_F(Traps, CoinBagsFlyUpAtMostHalfAsFarSidewaysAsUp) {
    makeNinja(-30);
    // The bounds start crossed over, so the first ratio between -1 and 1 replaces both of them.
    float lo = 1, hi = -1;
    for (int i = 0; i < 40; ++i) {
        auto* jar = spawnAs<game::CaiLo>("CaiLo", 0, 3);
        GameObject* bag = jar->breakOpen();
        ASSERT_TRUE(bag);
        auto* rb = bag->getComponent<bn::Rigidbody2D>();
        frames(1);
        // One step of the push and of gravity: the push's sideways part against its upward part.
        const bn::Vec2 v = rb->velocity();
        // Adds back what one step of gravity took from the upward speed: at gravityScale 1 that is
        // 9.81 * 0.02, about 0.196. Without it the ratio below would come out too large and could
        // seem to leave the cone.
        const float up = v.y + 9.81f * rb->gravityScale * 0.02f;
        ASSERT_GT(up, 0);
        // Dividing by the upward part leaves only the direction of the push, so its strength does
        // not affect the check.
        const float a = v.x / up;
        EXPECT_LE(std::fabs(a), game::kLootConeHalfWidth + 1e-3f);
        lo = std::min(lo, a);
        hi = std::max(hi, a);
        bn::destroy(bag);
    }
    // Guards against a draw stuck in the middle or on one side. If the draw is even over -0.5 to
    // 0.5, forty bags all miss the outer quarter on one side with a chance of 0.75^40, about 1 in
    // 100,000.
    EXPECT_LT(lo, -0.25f) << "the draw reaches both sides of the cone";
    EXPECT_GT(hi, 0.25f);
}

TEST_F(Traps, ShurikenBreaksWithoutShardsDashAndBlastShowThemFirst) {
    struct Case {
        const char* prefab;
        const char* message;
        bool shards;
    };
    const Case cases[] = {{"CaiLo", "Hit", false}, {"CaiLo", "Hit2", false},  {"CaiLo", "DashOver", true},
                          {"CaiLo", "Exp", true},  {"ThungGo", "Hit", false}, {"ThungGo", "DashOver", true}};
    makeNinja(-30);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefab) + " " + c.message);
        // Every case runs in the same world, so shards shown by an earlier case would otherwise
        // still count as shown.
        fx->ManhSu->transform()->setPosition(kParked);
        fx->ManhThungGo->transform()->setPosition(kParked);
        GameObject* g = spawn(c.prefab, 4, 0);
        // rfind with position 0 is a prefix test. It matches both \"Hit\" and \"Hit2\", which are
        // sent with a strike point, while DashOver and Exp are sent without an argument.
        if (std::string(c.message).rfind("Hit", 0) == 0) g->sendMessage(c.message, bn::Vec2{4, 0.5f});
        else g->sendMessage(c.message);
        // No frame has run since the message, so the loot must be released inside the message
        // handler itself.
        EXPECT_EQ(count("TuiTien"), 1);
        const auto& ps = std::string(c.prefab) == "CaiLo" ? fx->ManhSu : fx->ManhThungGo;
        EXPECT_EQ(shown(ps), c.shards);
        frames(1);
        EXPECT_EQ(count(c.prefab), 0) << "gone at the end of the frame";
        // Clears the bag so that the next case again expects exactly one.
        bn::destroy(first("TuiTien"));
        frames(1);
    }
}

TEST_F(Traps, ContainerHitTwiceInOneFrameReleasesOnce) {
    makeNinja(-30);
    GameObject* g = spawn("ThungGo", 4, 0);
    // This first message breaks the barrel without shards. DashOver on an intact barrel does show
    // them, so shards still parked at the end prove that the later messages found it already
    // broken.
    g->sendMessage("Hit", bn::Vec2{4, 0.5f});
    g->sendMessage("DashOver");
    g->sendMessage("Hit2", bn::Vec2{4, 0.5f});
    EXPECT_EQ(count("TuiTien"), 1);
    EXPECT_FALSE(shown(fx->ManhThungGo)) << "a broken barrel shows no second break";
}

TEST_F(Traps, GoldenShurikenPiercesJarsButTurnsToDustOnABarrel) {
    struct Case {
        const char* prefab;
        const char* shuriken;
        bool breaks;
    };
    // The three rows separate the two causes: the golden shuriken does break a jar, and the barrel
    // does give way to a plain one, so only the pair of golden shuriken and barrel leaves the
    // container standing.
    const Case cases[] = {
        {"CaiLo", "shuriken_golden", true}, {"ThungGo", "shuriken_golden", false}, {"ThungGo", "shuriken", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shuriken) + " on " + c.prefab);
        freshWorld();
        makeNinja(-30);
        spawn(c.prefab, 3, 0);
        GameObject* s = spawn(c.shuriken, 0, 0.45f);
        ASSERT_TRUE(s);
        s->setActive(true);
        // Forty frames are 0.8 s, the time allowed for the shuriken to cross the three units and
        // strike.
        frames(40);
        EXPECT_EQ(count(c.prefab) == 0, c.breaks);
        EXPECT_EQ(count("TuiTien"), c.breaks ? 1 : 0);
        if (!c.breaks) {
            EXPECT_TRUE(shown(fx->DatDa)) << "dust where it struck";
        }
    }
}

// ---- bear trap and cage ----

struct HoldCase {
    const char* name;
    // Copied onto the ninja as BVed, MaxSkillDash and dashing before it steps in.
    bool shield, maxDash, dashing;
    // True when the trap must catch the ninja, false when it must break instead.
    bool held;
};
// The rows pin down one rule: the trap holds unless the ninja is shielded, or has the top dash
// skill and is dashing at that moment. Skill alone or dashing alone is not enough. Both the bear
// trap and the cage are run through this table.
const HoldCase kHoldCases[] = {
    {"plain", false, false, false, true},
    {"shield", true, false, false, false},
    {"top-level dash", false, true, true, false},
    {"top-level dash skill, not dashing", false, true, false, true},
    {"lower dash skill, dashing", false, false, true, true},
};

TEST_F(Traps, BearTrapHoldsForItsTimeOrBreaksOnTheSpot) {
    for (const HoldCase& c : kHoldCases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        makeNinja(0);
        frames(2);
        if (c.shield) shield();
        ninja->MaxSkillDash = c.maxDash;
        // Placed 0.6 to the side on purpose: a trap that breaks must move onto the ninja, which
        // could not be seen if both already shared the same x.
        auto* t = spawnAs<game::TrapBayGau>("TrapBayGau", 0.6f);
        t->timeHold = 1.0f;
        // Set directly before stepIn with no frame between, so the flag still has this value when
        // the trap reads it.
        if (c.dashing) ninja->dashing = true;
        t->stepIn(ninjaObj());
        EXPECT_EQ(t->actived, c.held);
        EXPECT_EQ(ninja->Freezz, c.held);
        EXPECT_EQ(t->br, !c.held);
        if (!c.held) {
            EXPECT_NEAR(t->transform()->position().x, ninjaObj()->transform()->position().x, 1e-4)
                << "moved onto the player";
        } else {
            frames(45);  // 0.9 s
            EXPECT_TRUE(t->actived);
            EXPECT_TRUE(ninja->Freezz);
            frames(10);  // 1.1 s
            EXPECT_TRUE(t->br);
            EXPECT_FALSE(t->actived);
            EXPECT_FALSE(ninja->Freezz);
        }
        ninja->dashing = false;
        // A trap that held broke at about 1.0 s, up to 0.1 s before this count starts, so it is
        // sampled roughly 2.9 s and 3.3 s after breaking. One that broke at once is sampled at 2.8
        // s and 3.2 s. Both pairs enclose the 3 s removal.
        frames(140);
        EXPECT_EQ(count("TrapBayGau"), 1) << "still there 2.8 s after breaking";
        frames(20);
        EXPECT_EQ(count("TrapBayGau"), 0) << "gone 3 s after breaking";
    }
}

TEST_F(Traps, BearTrapBreaksAtOnceWhenTheHeldPlayerDies) {
    makeNinja(0);
    frames(2);
    auto* t = spawnAs<game::TrapBayGau>("TrapBayGau", 0.f);
    // Far longer than the test runs, so only the ninja's death can end the hold.
    t->timeHold = 10.f;
    frames(2);  // the ninja stands in it: a real trigger contact
    ASSERT_TRUE(t->actived);
    ninja->NinjaBiTrapDam();
    // The trap is not told of the death by this test; it has to notice it in its own frame.
    frames(1);
    EXPECT_TRUE(t->br);
    EXPECT_FALSE(t->actived);
    EXPECT_EQ(level->deaths.back(), "Trap");
}

TEST_F(Traps, CageBreaksOnShieldOrTopDashAndSpringsOnce) {
    for (const HoldCase& c : kHoldCases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        makeNinja(0);
        frames(2);
        if (c.shield) shield();
        ninja->MaxSkillDash = c.maxDash;
        ninja->dashing = c.dashing;
        auto* t = spawnAs<game::TrapLong>("TrapLong", 0.5f);
        frames(1);
        t->stepIn(ninjaObj());
        EXPECT_EQ(t->actived, c.held);
        EXPECT_EQ(t->br, !c.held);
        EXPECT_EQ(t->CaiLong->activeSelf(), c.held) << "the cage drops only when it holds";
        const bool br = t->br;
        // With the dash over, the top-level dash row would now meet the conditions for being held.
        // An unchanged br shows that the second step changes nothing.
        ninja->dashing = false;
        t->stepIn(ninjaObj());  // springs once
        EXPECT_EQ(t->br, br);
    }
}

TEST_F(Traps, CageWithoutAControllerStaysInertAndBreaksWhenTheHeldPlayerDies) {
    makeNinja(-30);
    // Carries the Player tag but no controller component, so the cage recognises a player it has
    // no means to hold.
    GameObject* dummy = bn::Engine::get().createObject("Dummy");
    dummy->setTag("Player");
    auto* t = spawnAs<game::TrapLong>("TrapLong", 5);
    frames(1);
    t->stepIn(dummy);
    EXPECT_TRUE(t->used);
    EXPECT_FALSE(t->br);
    EXPECT_FALSE(t->actived);
    // Four seconds, longer than the 3.5 s after which a broken cage is removed.
    frames(200);
    EXPECT_EQ(count("TrapLong"), 1) << "an inert cage is never removed";

    auto* held = spawnAs<game::TrapLong>("TrapLong", -30);
    frames(1);
    held->stepIn(ninjaObj());
    ASSERT_TRUE(held->actived);
    ninja->NinjaBiTrapDam();
    frames(1);
    EXPECT_TRUE(held->br);
    // With the frame above this makes 171 frames, 3.42 s after the death; ten more reach 3.62 s,
    // so the 3.5 s removal falls between the two counts. The inert cage from the first half is
    // included in both.
    frames(170);  // 0.5 s to TrapBreak, then 3 s
    EXPECT_EQ(count("TrapLong"), 2) << "the broken cage stays 3.5 s";
    frames(10);
    EXPECT_EQ(count("TrapLong"), 1) << "only the inert one is left";
}

// ---- electric and flame traps ----

TEST_F(Traps, ElectricTrapStrikesAlongItsThreeVerticalLines) {
    struct Case {
        float dx;  // ninja x from the start point (rays meet its 0.4-wide box)
        int rays;
    };
    // The ninja's box reaches 0.2 to each side. At -1.15 it is 0.15 from the line at -1 and is
    // struck; at 0.5 it lies midway between two lines, and at 1.45 it is 0.45 outside the last
    // one. The lines stand a unit apart, so the box never meets more than one.
    const Case cases[] = {{0.f, 1}, {1.f, 1}, {-1.f, 1}, {-1.15f, 1}, {0.5f, 0}, {-0.5f, 0}, {1.45f, 0}, {2.f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        freshWorld();
        makeNinja(c.dx);
        auto* t = spawnAs<game::TrapMay>("TrapMay", 0, 5);
        frames(2);
        // Called directly, so the result does not depend on where the trap's animation stands. The
        // return value is the number of rays that struck the ninja.
        EXPECT_EQ(t->strike(), c.rays);
        frames(1);
        EXPECT_EQ(ninja->isDieing, c.rays > 0);
        if (c.rays > 0) {
            EXPECT_EQ(level->deaths.back(), "Giat");
        }
    }
}

TEST_F(Traps, ElectricTrapIsDangerousOnlyNearThePlayerBetweenItsEvents) {
    struct Case {
        float playerX;
        bool danger;
    };
    // The range is inclusive and the same on both sides: exactly 20 units still arms the trap,
    // 20.5 does not.
    for (const Case c : {Case{20.f, true}, Case{-20.f, true}, Case{20.5f, false}}) {
        freshWorld();
        makeNinja(c.playerX);
        auto* t = spawnAs<game::TrapMay>("TrapMay", 0, 6);
        frames(1);
        t->Giat();
        EXPECT_EQ(t->danger, c.danger) << c.playerX;
        EXPECT_EQ(t->arc->activeSelf(), c.danger);
        t->StopGiat();
        EXPECT_FALSE(t->danger);
    }
    // Driven by its animation: the danger window opens and closes once per cycle, and the ninja
    // standing beside it is never struck.
    freshWorld();
    makeNinja(-3);
    auto* t = spawnAs<game::TrapMay>("TrapMay", 0, 5);
    int dangerFrames = 0, openings = 0;
    bool was = false;
    for (int i = 0; i < 300; ++i) {  // 6 s: the idle 2 s and a 1 s firing clip, twice
        frames(1);
        dangerFrames += t->danger ? 1 : 0;
        // Counts only the change from harmless to dangerous, so a window lasting many frames is
        // one opening.
        openings += (t->danger && !was) ? 1 : 0;
        was = t->danger;
    }
    EXPECT_EQ(openings, 2);
    // Two thirds of a second is about 33 frames of 0.02 s, so two windows give 66. The margin of 4
    // allows two frames of drift for each window.
    EXPECT_NEAR(dangerFrames, 2 * 33, 4) << "two thirds of a second each time";
    EXPECT_FALSE(ninja->isDieing) << "three units aside, no ray reaches the ninja";
}

TEST_F(Traps, FlameBurnsAlongItsLineUnlessSomethingStandsBetween) {
    struct Case {
        bool blocker;
        bool burns;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        freshWorld();
        makeNinja(2.5f);
        auto* t = spawnAs<game::TrapSet>("TrapSet", 0, 0.4f);
        // The block covers x from 1.05 to 1.35 and y from 0 to 1, which puts it across the flame's
        // path between the trap at 0 and the ninja at 2.5.
        if (c.blocker) wall(1.2f, 0.5f, 0.3f, 1.f);
        frames(2);
        t->FuegoON();
        EXPECT_TRUE(t->fire->activeSelf());
        frames(2);
        EXPECT_EQ(ninja->isDieing, c.burns) << (c.blocker ? "blocked" : "open");
        if (c.burns) {
            EXPECT_EQ(level->deaths.back(), "Chay");
        }
        t->FuegoOFF();
        EXPECT_FALSE(t->fire->activeSelf());
    }
}

TEST_F(Traps, FlameTrapSleepsBeyondItsRange) {
    makeNinja(23.5f);
    auto* t = spawnAs<game::TrapSet>("TrapSet", 0, 0.4f);
    frames(2);
    // Out of range the animator is switched off as well, so no animation event can light the flame
    // while the trap sleeps.
    EXPECT_FALSE(t->active);
    EXPECT_FALSE(t->anim->enabled());
    placeNinja(22.5f);
    frames(1);
    EXPECT_TRUE(t->active);
    EXPECT_TRUE(t->anim->enabled());
}

// ---- poison ----

TEST_F(Traps, BlockedPoisonNozzleSpillsOverAndFlowsAgainWhenFreed) {
    struct Case {
        float blockAbove;  // bottom of a block above the nozzle
        bool blocked;
    };
    // Blocks at 1.5 and 1.95 stop the stream and one at 2.5 does not, so the nozzle's reach must
    // lie between 1.95 and 2.5 units.
    for (const Case c : {Case{1.5f, true}, Case{1.95f, true}, Case{2.5f, false}}) {
        SCOPED_TRACE(c.blockAbove);
        freshWorld();
        makeNinja(-20);
        auto* p = spawnAs<game::CotPhunDoc>("CotPhunDoc", 0);
        const float nozzle = p->Trigger->transform()->position().y;
        // wall() takes the centre, so half of the 0.5 height is added to put the block's bottom
        // exactly blockAbove over the nozzle.
        GameObject* b = wall(0, nozzle + c.blockAbove + 0.25f, 1, 0.5f);
        frames(2);
        EXPECT_EQ(p->bichan, c.blocked);
        // The two effects are exclusive: the free stream shows while the nozzle is open, the spill
        // while it is blocked.
        EXPECT_EQ(p->DocRoi->activeSelf(), !c.blocked);
        EXPECT_EQ(p->DocTran->activeSelf(), c.blocked);
        bn::destroy(b);
        frames(2);
        EXPECT_FALSE(p->bichan);
        EXPECT_TRUE(p->DocRoi->activeSelf());
        EXPECT_FALSE(p->DocTran->activeSelf());
    }
}

TEST_F(Traps, TimedSprayShowsItsLethalMistInTurns) {
    makeNinja(-20);
    auto* s = spawnAs<game::CotPhunDocSole>("CotPhunDocSole", 0);
    s->phunTime = 1.0f;
    s->delayt = 0.2f;
    // The prefab's own timing is 2 s / 0.3 s from its creation; sample the first cycle.
    frames(10);  // 0.2 s
    // The mist trails the spray by 0.3 s, so it is still hidden at 0.2 s and visible at 0.4 s. The
    // same delay applies on stopping: off at 2.0 s, hidden at 2.3 s, sampled at 2.4 s.
    EXPECT_FALSE(s->DocSat->activeSelf());
    frames(10);  // 0.4 s
    EXPECT_TRUE(s->DocSat->activeSelf());
    frames(100);  // 2.4 s: stopped at 2.0, hidden 0.3 s later
    EXPECT_FALSE(s->DocSat->activeSelf());
}

// ---- collapsing ground ----

TEST_F(Traps, CollapsingGroundFallsAfterItsDelayAndRisesThreeSecondsAfterTheTouch) {
    struct Case {
        float timeToFall;
        float fallingAt, notFallingAt;  // seconds after the touch
        float upingAt;
    };
    // The first row falls well before the rise at 3 s; the second has a delay longer than that, so
    // its fall begins while the ground is already rising.
    const Case cases[] = {{0.5f, 0.6f, 0.4f, 3.1f}, {4.0f, 4.1f, 3.9f, 3.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeToFall);
        freshWorld();
        makeNinja(-20);
        auto* d = spawnAs<game::DatTut>("DatTut", 0, 0);
        d->TimeToFall = c.timeToFall;
        frames(1);
        d->touched(ninjaObj());
        // Turns seconds into frames. Rounding matters because a quotient such as 0.4 / 0.02 may
        // land just under 20 in float, and truncating it would lose a frame.
        const auto at = [](float s) { return static_cast<int>(std::lround(s / 0.02f)); };
        int done = 0;
        // Stops before both the fall and the rise. For the 0.5 s row this is 0.4 s, 20 frames; for
        // the 4 s row the rise comes first, so it is 2.9 s, 145 frames.
        const int a = at(std::min(c.notFallingAt, c.upingAt - 0.2f));
        frames(a - done);
        done = a;
        EXPECT_FALSE(d->falling);
        // If this touch restarted the timers, the rise would come no earlier than 3.4 s and the
        // check at 3.1 s would fail.
        d->touched(ninjaObj());  // a second touch while triggered changes nothing
        const int b = at(c.upingAt);
        frames(b - done);
        done = b;
        EXPECT_FALSE(d->tg);
        if (c.timeToFall < 3.f) {
            EXPECT_FALSE(d->falling) << "rising ends the fall";
        }
        EXPECT_TRUE(d->uping);
        const int f = at(c.fallingAt);
        // Frame 30 of the first row has already passed at frame 155, so only the 4 s row enters
        // here and runs 50 more frames to 4.1 s.
        if (f > done) {
            frames(f - done);
            EXPECT_TRUE(d->falling) << "the late fall starts and takes precedence over rising";
            const float y0 = d->transform()->position().y;
            frames(5);
            EXPECT_LT(d->transform()->position().y, y0);
        }
    }
}

// ---- door ----

TEST_F(Traps, DoorCracksOnTheFirstShurikenAndOpensOnTheSecond) {
    struct Case {
        const char* name;
        int hits;
        const char* other;  // "Hit2" or "Exp", or nullptr
        bool cracked, open;
    };
    // The cracked column is compared only while the door is still shut, which is the one-hit row;
    // the other rows are judged by the opening alone.
    const Case cases[] = {{"one hit", 1, nullptr, true, false},
                          {"two hits", 2, nullptr, true, true},
                          {"golden", 0, "Hit2", false, true},
                          {"blast", 0, "Exp", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        makeNinja(-20);
        // Held through a Ref rather than a raw pointer because the check below needs it to read
        // null once the object has been destroyed.
        bn::Ref<GameObject> blocker = bn::Engine::get().createObject("Blocker");
        auto* d = spawnAs<game::HamMo>("HamMo", 0);
        d->CuaThong = blocker;
        bn::SpriteRenderer* door = d->CuaHam.get();
        for (int i = 0; i < c.hits; ++i) d->Hit({0, 1});
        if (c.other && std::string(c.other) == "Hit2") d->Hit2({0, 1});
        if (c.other && std::string(c.other) == "Exp") d->Exp();
        if (!c.open) {
            EXPECT_EQ(door->sprite.path, c.cracked ? "traps/ham_mo_cracked" : "traps/ham_mo");
        }
        EXPECT_EQ(d->opened, c.open);
        EXPECT_EQ(d->gameObject()->getComponent<bn::Collider2D>()->enabled(), !c.open);
        // The blocker is gone only after the frame ends, so the Ref is examined one frame later,
        // while opened and the collider change at once.
        frames(1);
        EXPECT_EQ(blocker.get() == nullptr, c.open) << "the passage behind opens with the door";
    }
}

// A log of the falling-log trap that drops into a pit's kill zone, solid or a trigger, sinks
// through it and is gone a second later; one that falls on plain ground stays.
TEST_F(Traps, FallingLogsSinkIntoAKillZoneAndAreRemoved) {
    struct Case {
        const char* what;
        bool killZone, trigger;
        int logsLeft;
    };
    const Case cases[] = {
        {"solid kill zone", true, false, 0}, {"trigger kill zone", true, true, 0}, {"plain ground", false, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshWorld();
        if (c.killZone) {
            GameObject* zone = spawn("KillZone", 0, 0.5f);
            auto* box = zone->getComponent<bn::BoxCollider2D>();
            box->isTrigger = c.trigger;
            // The zone's collider already exists when isTrigger is changed, so it is refreshed to
            // take the new setting.
            box->refresh();
        }
        GameObject* trap = spawn("Trap2", 0, 1.0f);
        GameObject* logs = trap->transform()->find("Logs")->gameObject();
        // The logs are released by activating them directly, so no ninja is needed to set off the
        // trap.
        logs->setActive(true);
        frames(150);  // three seconds: fallen, sunk and removed
        int left = 0;
        for (std::size_t i = 0; i < logs->transform()->childCount(); ++i)
            if (!logs->transform()->child(i)->gameObject()->destroyed()) ++left;
        EXPECT_EQ(left, c.logsLeft);
    }
}

// ---- scenery and sounds ----

TEST_F(Traps, WeatherLayerJumpsPastFortySixLeftAndFortyFourRight) {
    struct Case {
        float dx;  // layer x - player x
        float jump;
    };
    // The limits themselves do not trigger a jump. From -46.05 the layer lands at 43.95, and from
    // 44.05 at -45.95; both are just inside the opposite limit, so a jump cannot set off another
    // one back.
    const Case cases[] = {{-46.f, 0}, {-46.05f, 90}, {44.f, 0}, {44.05f, -90}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        freshWorld();
        // Standing at 100 shows that the layer is measured from the player and not from the world
        // origin.
        makeNinja(100);
        frames(1);
        const float px = ninjaObj()->transform()->position().x;
        GameObject* w = spawn("Weather_rain", px + c.dx, 6);
        frames(1);
        EXPECT_NEAR(w->transform()->position().x, px + c.dx + c.jump, 1e-3);
    }
}

TEST_F(Traps, SawSoundPausesOutOfRangeAndResumesWhereItWas) {
    makeNinja(0);
    auto* saw = spawnAs<game::Trap3>("Trap3", 19.5f, 0.5f);
    bn::AudioSource* s = saw->trap3AudioSource.get();
    // Lets the sound advance first, so that resuming at the same place can be told from starting
    // again at zero.
    frames(10);
    ASSERT_TRUE(s->isPlaying());
    placeNinja(-1.f);  // 20.5 away
    frames(2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused()) << "paused, not restarted later";
    const float at = s->time();
    frames(20);
    EXPECT_FLOAT_EQ(s->time(), at) << "a paused source does not advance";
    placeNinja(0.f);
    frames(2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GE(s->time(), at);
}

TEST_F(Traps, SparkTrapPlaysItsSparksAtBothPointsAndReusesThemOnceDiedOut) {
    makeNinja(0);
    auto* trap = spawnAs<game::Trap6>("Trap6", 2.f, 0.5f);
    ASSERT_NE(trap, nullptr);
    trap->getComponent<bn::Animator>()->setEnabled(false);  // the test fires the events
    // Sparks that have been put away are inactive and are left out here, while count() still
    // includes them. Comparing the two tells pooled sparks from destroyed ones.
    auto activeSparks = [] {
        std::vector<GameObject*> roots, out;
        bn::Engine::get().roots(roots);
        for (GameObject* g : roots)
            if (g->name() == "TiaLua" && g->activeSelf()) out.push_back(g);
        return out;
    };
    trap->Trap6PlaySound();
    frames(1);
    auto first = activeSparks();
    ASSERT_EQ(first.size(), 2u);
    for (GameObject* g : first) EXPECT_TRUE(g->getComponent<bn::ParticleSystem>()->isAlive());
    const Vec3 a = trap->vec3[0]->transform()->position(), b = trap->vec3[1]->transform()->position();
    EXPECT_EQ(first[0]->transform()->position(), a);
    EXPECT_EQ(first[1]->transform()->position(), b);

    // With both existing sparks busy, the trap has to add a second pair, which brings the pool to
    // four.
    trap->Trap6PlaySound();  // the first pair still glows: it is not taken away
    frames(1);
    EXPECT_EQ(activeSparks().size(), 4u);

    frames(100);  // 2 s: every spark has died out and been put away, not destroyed
    EXPECT_TRUE(activeSparks().empty());
    EXPECT_EQ(count("TiaLua"), 4);
    // Four idle sparks are waiting now, so the event must wake two of them and leave the pool size
    // alone.
    trap->Trap6PlaySound();
    frames(1);
    auto again = activeSparks();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(trap->sparkCount(), 4u) << "no new copy while idle ones wait";
    EXPECT_EQ(again[0]->transform()->position(), a);
    EXPECT_TRUE(again[0]->getComponent<bn::ParticleSystem>()->isAlive());

    // Waits for the last pair to go out, so that any active spark after the next event could only
    // come from that event.
    frames(100);
    placeNinja(30.f);  // out of range: the event only stops the sound
    frames(1);
    trap->Trap6PlaySound();
    frames(1);
    EXPECT_TRUE(activeSparks().empty());
}

}  // namespace
