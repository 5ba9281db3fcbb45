// SPDX-License-Identifier: MIT

// 2D physics layer: contacts and their normals, callbacks, layers, queries, terrain chains,
// determinism and the trajectory predictor.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <unistd.h>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TrajectoryPredictor.h"

using namespace bn;

namespace {

// Records every callback it receives.
class ContactProbe : public Behaviour {
    BN_COMPONENT(ContactProbe, Behaviour)
public:
    // The counters tell a repeated callback from a missing one, and the last* copies let a test
    // read a contact after the step that reported it has finished.
    int enter = 0, stay = 0, exit = 0, tEnter = 0, tStay = 0, tExit = 0;
    Collision2D lastEnter, lastStay, lastExit;
    Collider2D* lastTrigger = nullptr;
    // Cleared once it has been used, so a later enter does not try to destroy the same object
    // again.
    GameObject* destroyOnEnter = nullptr;
    bool deactivateSelfOnEnter = false;
    bool disableOtherOnEnter = false;
    int* enterSink = nullptr;  // outlives the probe
    void onCollisionEnter2D(const Collision2D& c) override {
        ++enter;
        // The counters and the sink are updated before the side effects below, so an enter is
        // counted even when the probe then destroys or deactivates something.
        if (enterSink) ++*enterSink;
        lastEnter = c;
        if (destroyOnEnter) Engine::get().destroyImmediate(destroyOnEnter), destroyOnEnter = nullptr;
        // In a collision report, gameObject is the other side of the pair, so this switches off
        // what was hit, while the next line switches off the probe's own object.
        if (disableOtherOnEnter) c.gameObject->setActive(false);
        if (deactivateSelfOnEnter) gameObject()->setActive(false);
    }
    void onCollisionStay2D(const Collision2D& c) override {
        ++stay;
        lastStay = c;
    }
    void onCollisionExit2D(const Collision2D& c) override {
        ++exit;
        lastExit = c;
    }
    void onTriggerEnter2D(Collider2D& o) override {
        ++tEnter;
        lastTrigger = &o;
    }
    void onTriggerStay2D(Collider2D&) override { ++tStay; }
    void onTriggerExit2D(Collider2D&) override { ++tExit; }
};
BN_REGISTER(ContactProbe) {}

// Classes overriding some callbacks, for the receiver lists.
class StayOnly : public Behaviour {
    BN_COMPONENT(StayOnly, Behaviour)
public:
    void onCollisionStay2D(const Collision2D&) override {}
};
BN_REGISTER(StayOnly) {}
class StayAndTick : public StayOnly {
    BN_COMPONENT(StayAndTick, StayOnly)
    void lateUpdate() override {}  // private overrides count too
public:
    void onTriggerExit2D(Collider2D&) override {}
};
BN_REGISTER(StayAndTick) {}

class PhysicsTest : public ::testing::Test {
protected:
    // Resetting on both sides gives the test a fresh engine and leaves no world, gravity or layer
    // change behind for the next one.
    void SetUp() override { Engine::reset(); }
    void TearDown() override { Engine::reset(); }
    // One tick of 0.02 s makes one physics step, and the tests rely on that: steps(10) adds
    // exactly 10 stays to a resting contact, and 50 steps are one simulated second.
    static void steps(int n) {
        for (int i = 0; i < n; ++i) Engine::get().tick(0.02);
    }
    // Builds a box collider without a body, so it stays static until body() is called on it. The
    // layer and pose are set before the collider is added, and refresh() follows because size is a
    // plain field that has to be pushed to the built shape.
    static GameObject* box(const char* name, Vec2 pos, Vec2 size, float rotDeg = 0, int layer = 0) {
        GameObject* g = GameObject::create(name);
        g->setLayer(layer);
        g->transform()->setPosition({pos.x, pos.y, 0});
        g->transform()->setEulerAngles({0, 0, rotDeg});
        g->addComponent<BoxCollider2D>()->size = size;
        g->getComponent<BoxCollider2D>()->refresh();
        return g;
    }
    // Rotation is locked so that a box keeps the angle it was created with. The expected normals
    // and rest heights assume faces that stay parallel.
    static Rigidbody2D* body(GameObject* g) {
        auto* rb = g->addComponent<Rigidbody2D>();
        rb->setFreezeRotation(true);
        return rb;
    }
};

// The ninja's contact classification: ceiling, then the ground box, else wall.
enum class Kind { Ceiling, Ground, Wall };
// Works on the unit normal pointing towards the receiver. The 30 degree slope gives (-0.5, 0.87),
// inside the ground box; the 60 degree slope gives (-0.87, 0.5), whose x is beyond 0.75, so it is
// a wall. A side normal (-1, 0) passes the y test for a ceiling, but its x squared of 1 is not
// below 0.7225, so it falls through to wall.
Kind classify(Vec2 n) {
    if (n.y < 0.1f && n.x * n.x < 0.7225f) return Kind::Ceiling;
    if (n.x >= -0.75f && n.x <= 0.75f && n.y >= 0.5f && n.y <= 1.0f) return Kind::Ground;
    return Kind::Wall;
}

// One approach of a moving probe to a static slab at the origin. The velocity and gravity must
// carry the probe into the slab within the 100 steps that the test allows.
struct NormalCase {
    const char* name;
    float surfaceDeg;  // rotation of the static surface box
    Vec2 probeStart;   // relative to the surface centre
    Vec2 probeVelocity;
    Vec2 gravity;
    Kind expected;
    Vec2 expectedNormal;
};

TEST_F(PhysicsTest, ContactNormalsClassifyLikeTheNinjaWithEitherFixtureOrder) {
    // A slab turned by an angle has the upper normal (-sin, cos). At 60 degrees the sine and
    // cosine of 30 swap places, so these two numbers serve both slopes. The slope probes start 0.8
    // along that normal: less the half thicknesses 0.2 and 0.25, that leaves a gap of 0.35.
    const float s30 = 0.5f, c30 = std::sqrt(3.f) / 2;
    const NormalCase cases[] = {
        {"flat ground", 0, {0, 0.8f}, {0, -1}, {0, -9.81f}, Kind::Ground, {0, 1}},
        {"30 degree slope", 30, {-s30 * 0.8f, c30 * 0.8f}, {0, -1}, {0, -9.81f}, Kind::Ground, {-s30, c30}},
        {"60 degree slope", 60, {-c30 * 0.8f, s30 * 0.8f}, {0, -1}, {0, -9.81f}, Kind::Wall, {-c30, s30}},
        {"wall on the right", 0, {-0.9f, 0}, {3, 0}, {0, 0}, Kind::Wall, {-1, 0}},
        {"wall on the left", 0, {0.9f, 0}, {-3, 0}, {0, 0}, Kind::Wall, {1, 0}},
        {"ceiling", 0, {0, -0.9f}, {0, 3}, {0, 0}, Kind::Ceiling, {0, -1}},
    };
    for (const auto& c : cases) {
        bool sawProbeAsA = false, sawProbeAsB = false;
        // Both creation orders are run because Box2D's manifold normal points from fixture A to
        // fixture B. It already points at the probe when the probe is B and has to be flipped when
        // it is A, so one order alone would exercise half of that logic.
        for (int probeFirst = 0; probeFirst < 2; ++probeFirst) {
            SCOPED_TRACE(std::string(c.name) + (probeFirst ? " (probe created first)" : " (surface created first)"));
            Engine::reset();
            // Set after the reset, since the fresh engine would not keep a gravity set before it.
            Physics2D::setGravity(c.gravity);
            // A 4 x 0.4 slab rotated by surfaceDeg (upright for the walls and the ceiling cases).
            bool upright = c.expected == Kind::Wall && c.surfaceDeg == 0;
            Vec2 start = c.probeStart;
            GameObject* probe = nullptr;
            GameObject* surface = nullptr;
            // Captures by reference so that the pointers declared above are filled in whichever
            // order the two lambdas run. The probe is turned by the same angle as the surface,
            // which makes them meet face to face.
            auto makeProbe = [&] {
                probe = box("probe", start, {0.5f, 0.5f}, c.surfaceDeg);
                body(probe)->setVelocity(c.probeVelocity);
                probe->addComponent<ContactProbe>();
            };
            auto makeSurface = [&] {
                // The upright slab is for the walls at 0 degrees. The 60 degree case also expects
                // Wall but keeps the long flat slab, which is why the angle is part of the
                // condition; the ceiling is the flat slab met from below.
                surface = box("surface", {0, 0}, upright ? Vec2{0.4f, 4} : Vec2{4, 0.4f}, c.surfaceDeg);
            };
            if (probeFirst) {
                makeProbe();
                makeSurface();
            } else {
                makeSurface();
                makeProbe();
            }
            auto* p = probe->getComponent<ContactProbe>();
            // Stops in the very step of the first enter, so the checks below see that contact
            // before any later step can change it. The limit of 100 keeps a miss from looping for
            // ever; the assert then reports it.
            for (int i = 0; i < 100 && p->enter == 0; ++i) steps(1);
            ASSERT_EQ(p->enter, 1);
            ASSERT_GE(p->lastEnter.contactCount, 1);
            EXPECT_EQ(p->lastEnter.gameObject, surface);
            // otherCollider is the receiver's own collider, while gameObject is the object it ran
            // into.
            EXPECT_EQ(p->lastEnter.otherCollider, probe->getComponent<Collider2D>());
            // Every reported point is checked, since a face to face contact may give two and a
            // wrong sign on either would change the classification.
            for (int i = 0; i < p->lastEnter.contactCount; ++i) {
                Vec2 n = p->lastEnter.contacts[i].normal;
                EXPECT_NEAR(n.x * n.x + n.y * n.y, 1.f, 1e-4f);
                EXPECT_NEAR(n.x, c.expectedNormal.x, 0.02f);
                EXPECT_NEAR(n.y, c.expectedNormal.y, 0.02f);
                EXPECT_EQ(classify(n), c.expected);
            }
            // Which shape Box2D put first must not matter: record that both orders were seen.
            for (b2Contact* k = PhysicsWorld::get().box2d().GetContactList(); k; k = k->GetNext()) {
                // The physics layer keeps the owning Collider2D in the fixture's user data, which
                // is how a raw Box2D contact is traced back to the probe or the surface.
                auto* ca = reinterpret_cast<Collider2D*>(k->GetFixtureA()->GetUserData().pointer);
                if (ca == probe->getComponent<Collider2D>()) sawProbeAsA = true;
                else sawProbeAsB = true;
            }
        }
        // If both creation orders produced the same fixture order, the normal checks above would
        // have covered one direction only, so the test fails rather than pass on half the
        // evidence.
        EXPECT_TRUE(sawProbeAsA && sawProbeAsB) << c.name;
    }
}

TEST_F(PhysicsTest, BothSidesSeeOpposedNormals) {
    box("ground", {0, 0}, {4, 0.4f});
    GameObject* ground = Engine::get().find("ground");
    auto* gp = ground->addComponent<ContactProbe>();
    GameObject* b = box("b", {0, 0.6f}, {0.5f, 0.5f});
    body(b);
    auto* bp = b->addComponent<ContactProbe>();
    // The box starts 0.15 above its rest height of 0.45 (half heights 0.2 and 0.25). It lands
    // after roughly 9 steps, which leaves time for stay callbacks to fill lastStay.
    steps(30);
    ASSERT_EQ(gp->enter, 1);
    ASSERT_EQ(bp->enter, 1);
    EXPECT_NEAR(bp->lastStay.contacts[0].normal.y, 1.f, 1e-4f);
    // Each receiver gets the normal pointing towards itself, so one contact reads as up for the
    // box and down for the ground.
    EXPECT_NEAR(gp->lastStay.contacts[0].normal.y, -1.f, 1e-4f);
    EXPECT_EQ(gp->lastStay.gameObject, b);
    // The ground has no body of its own, yet its report names the body of the box that landed on
    // it.
    EXPECT_EQ(gp->lastStay.rigidbody, b->getComponent<Rigidbody2D>());
}

TEST_F(PhysicsTest, EnterStayExitAcrossLandingWalkOffAndTeleport) {
    box("ledge", {0, 0}, {2, 0.4f});
    GameObject* n = box("ninja", {0, 0.6f}, {0.5f, 0.5f});
    auto* rb = body(n);
    auto* p = n->addComponent<ContactProbe>();
    steps(25);  // lands
    EXPECT_EQ(p->enter, 1);
    EXPECT_EQ(p->exit, 0);
    int stays = p->stay;
    // Landing takes about 9 of the 25 steps, so at least 10 stays must have arrived by now. The
    // exact rate is checked next.
    EXPECT_GE(stays, 10);
    steps(10);
    EXPECT_EQ(p->stay, stays + 10);  // every step while touching
    // Walk off the right edge.
    for (int i = 0; i < 100 && p->exit == 0; ++i) {
        // The horizontal speed is written again before each step because friction on the ledge
        // would slow the box down. The vertical speed is passed through unchanged so that gravity
        // still acts.
        rb->setVelocity({3, rb->velocity().y});
        steps(1);
    }
    EXPECT_EQ(p->enter, 1);
    EXPECT_EQ(p->exit, 1);
    // The exit carries the points of the last touching step, normals still up.
    ASSERT_GE(p->lastExit.contactCount, 1);
    // Box2D has no manifold left once a pair has parted, so these points can only come from a copy
    // kept while the pair still touched.
    EXPECT_NEAR(p->lastExit.contacts[0].normal.y, 1.f, 1e-3f);
    int staysAfterExit = p->stay;
    steps(5);
    EXPECT_EQ(p->stay, staysAfterExit);
    // Teleport back onto the ledge, then away again.
    rb->setVelocity({0, 0});
    // 0.45 is the exact rest height, so the teleported box touches at once and a new enter is
    // expected within a few steps.
    n->transform()->setPosition({0, 0.45f, 0});
    steps(3);
    EXPECT_EQ(p->enter, 2);
    n->transform()->setPosition({0, 10, 0});
    steps(1);
    EXPECT_EQ(p->exit, 2);
    // One step of gravity from rest moves the body by about 9.81 * 0.02 * 0.02 = 0.004, well
    // within the tolerance. A body that ignored the transform would still be near the ledge.
    EXPECT_NEAR(n->transform()->position().y, 10.f, 0.1f);  // the teleport really moved the body
}

// A world at rest (every body asleep, nobody listening) skips its checks; each kind of change
// must still reach Box2D or the listeners in the next step.
TEST_F(PhysicsTest, AWorldAtRestStillSeesEveryChangeInTheNextStep) {
    // change acts on a sleeping world and seen is asked after a single step. Both are plain
    // function pointers, so the lambdas cannot capture and receive all they need as arguments.
    struct Case {
        const char* what;
        void (*change)(GameObject& box, Rigidbody2D& rb);
        bool (*seen)(GameObject& box, Rigidbody2D& rb, Collider2D& ground);
    };
    const Case cases[] = {
        {"a listener added to a resting pair gets its stay",
         [](GameObject& b, Rigidbody2D&) { b.addComponent<ContactProbe>(); },
         [](GameObject& b, Rigidbody2D&, Collider2D&) {
             auto* p = b.getComponent<ContactProbe>();
             // The pair began touching before the listener existed, so it gets a stay with contact
             // points and no enter.
             return p->stay == 1 && p->enter == 0 && p->lastStay.contactCount >= 1;
         }},
        {"a teleport moves the sleeping body",
         [](GameObject& b, Rigidbody2D&) {
             b.transform()->setPosition({0, 10, 0});
         },
         [](GameObject&, Rigidbody2D& rb, Collider2D&) { return rb.position().y > 9.9f; }},
        {"a layer the ground ignores ends the contact",
         [](GameObject& b, Rigidbody2D&) {
             PhysicsSettings& s = PhysicsWorld::get().settings();
             // The matrix holds one bit mask per layer. It is written directly here, so both
             // halves, 0 against 3 and 3 against 0, have to be cleared to keep it symmetric.
             s.collides[0] &= ~(1u << 3);
             s.collides[3] &= ~1u;
             b.setLayer(3);
         },
         [](GameObject& b, Rigidbody2D&, Collider2D& g) { return !b.getComponent<Collider2D>()->isTouching(g); }},
        {"a body field written is applied",
         [](GameObject&, Rigidbody2D& rb) { rb.bodyType = RigidbodyType2D::Kinematic; },
         [](GameObject&, Rigidbody2D& rb, Collider2D&) { return rb.box2dBody()->GetType() == b2_kinematicBody; }},
        {"a gravity scale written on the sleeping body is applied",
         [](GameObject&, Rigidbody2D& rb) { rb.gravityScale = 0.5f; },
         [](GameObject&, Rigidbody2D& rb, Collider2D&) { return rb.box2dBody()->GetGravityScale() == 0.5f; }},
        {"a kinematic target is reached in one step, and only once",
         [](GameObject&, Rigidbody2D& rb) {
             rb.setBodyType(RigidbodyType2D::Kinematic);
             // The body is put to sleep before the target is set, so movePosition has to get a
             // sleeping body moving by itself.
             rb.sleep();
             rb.movePosition({1, 0.45f});
         },
         [](GameObject& b, Rigidbody2D& rb, Collider2D&) {
             // x is taken after the one step the loop made, then two more steps run. A target that
             // was not consumed, or a leftover velocity, would move the body on from x or leave
             // its speed above zero.
             const float x = b.transform()->position().x;
             steps(2);
             return std::fabs(x - 1) < 1e-4f && b.transform()->position().x == x && rb.velocity().x == 0;
         }},
        {"a frozen axis holds a sleeping body that is woken and pushed",
         [](GameObject&, Rigidbody2D& rb) {
             rb.setConstraints(FreezeRotation | FreezePositionX);
             // The impulse goes straight to the Box2D body and wakes it there, past the
             // Rigidbody2D methods. The constraint must therefore be enforced in the step itself
             // and not rely on a setter having been called.
             rb.box2dBody()->ApplyLinearImpulseToCenter({5, 0}, true);
         },
         [](GameObject& b, Rigidbody2D& rb, Collider2D&) {
             const float x = rb.position().x;  // it rested at 0 (an impulse alone moves it 0.1 in a step)
             return std::fabs(x) < 1e-4f && b.transform()->position().x == x && rb.velocity().x == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::reset();
        GameObject* ground = box("ground", {0, 0}, {4, 0.4f});
        GameObject* b = box("box", {0, 0.45f}, {0.5f, 0.5f});
        Rigidbody2D* rb = body(b);
        // Two seconds are enough for the box to land and then lie still for the half second that
        // Box2D wants before it lets a body sleep.
        steps(100);
        // These two asserts guard the premise. Were the body still awake or not touching, the
        // checks after the change could pass without testing a world at rest.
        ASSERT_FALSE(rb->isAwake());
        ASSERT_TRUE(b->getComponent<Collider2D>()->isTouching(*ground->getComponent<Collider2D>()));
        steps(3);  // steps with nothing to do
        c.change(*b, *rb);
        steps(1);
        EXPECT_TRUE(c.seen(*b, *rb, *ground->getComponent<Collider2D>()));
    }
}

// The mask is a set of bits per class, and a derived class adds its own overrides to those it
// inherits: StayAndTick carries the stay bit of StayOnly besides its own trigger exit and late
// update.
TEST_F(PhysicsTest, ClassesListOnlyTheCallbacksTheyOverride) {
    struct Case {
        const ClassInfo* cls;
        std::uint32_t mask;
    } cases[] = {
        {Behaviour::staticClassInfo(), 0},
        {StayOnly::staticClassInfo(), kOnCollisionStay},
        {StayAndTick::staticClassInfo(), kOnCollisionStay | kOnTriggerExit | kLateUpdate},
        {ContactProbe::staticClassInfo(),
         kOnCollisionEnter | kOnCollisionStay | kOnCollisionExit | kOnTriggerEnter | kOnTriggerStay | kOnTriggerExit},
        {BoxCollider2D::staticClassInfo(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.cls->callbacks, c.mask) << c.cls->name;
    GameObject* g = GameObject::create("g");
    g->addComponent<StayOnly>();
    // An object's mask is the union over its components, so it has to grow as soon as a component
    // with further callbacks is added.
    EXPECT_EQ(g->callbackMask(), std::uint32_t(kOnCollisionStay));
    g->addComponent<ContactProbe>();
    EXPECT_TRUE(g->callbackMask() & kOnTriggerEnter);
}

TEST_F(PhysicsTest, RebuiltShapesEndTheOldContactAndBeginANewOneInTheSameStep) {
    box("ground", {0, 0}, {4, 0.4f});
    GameObject* n = box("crate", {0, 0.6f}, {0.5f, 0.5f});
    body(n);
    auto* p = n->addComponent<ContactProbe>();
    steps(25);
    ASSERT_EQ(p->enter, 1);
    const int stays = p->stay;
    // A resize rebuilds the crate's shape while it rests: exit (old points) and enter together.
    auto* c = n->getComponent<BoxCollider2D>();
    // Writing the field alone does not touch the built shape; refresh() does the rebuild. The new
    // width still rests on the ground, so the new shape touches in the next step.
    c->size = {0.6f, 0.5f};
    c->refresh();
    steps(1);
    EXPECT_EQ(p->exit, 1);
    EXPECT_EQ(p->enter, 2);
    EXPECT_EQ(p->stay, stays) << "no stay in the step of an enter";
    EXPECT_GE(p->lastExit.contactCount, 1);
    EXPECT_GE(p->lastEnter.contactCount, 1);
    steps(1);
    EXPECT_EQ(p->stay, stays + 1);
    EXPECT_TRUE(c->isTouching(*Engine::get().find("ground")->getComponent<BoxCollider2D>()));
    // The old pair must be gone from the bookkeeping and not linger beside the new one.
    EXPECT_EQ(PhysicsWorld::get().contactPairCount(), 1u);
}

TEST_F(PhysicsTest, TriggerEntersOncePerOverlapAndSeesTheMatrix) {
    GameObject* pickup = box("pickup", {0, 0}, {1, 1});
    pickup->getComponent<Collider2D>()->isTrigger = true;
    pickup->getComponent<Collider2D>()->refresh();
    auto* pp = pickup->addComponent<ContactProbe>();
    GameObject* n = box("ninja", {0, 2}, {0.5f, 0.5f}, 0, 8);
    body(n);
    auto* np = n->addComponent<ContactProbe>();
    // The ninja overlaps the trigger while its centre is between y 0.75 and -0.75. It falls from
    // 2, so it enters after about 25 steps and leaves after about 37, and 60 steps cover the whole
    // passage.
    steps(60);  // falls through the trigger
    EXPECT_EQ(np->tEnter, 1);
    EXPECT_EQ(np->tExit, 1);
    EXPECT_GT(np->tStay, 0);
    EXPECT_EQ(np->lastTrigger, pickup->getComponent<Collider2D>());
    EXPECT_EQ(pp->tEnter, 1);
    EXPECT_EQ(np->enter, 0);  // a trigger never makes a collision

    // Layer 8 ignoring layer 11: neither collisions nor triggers.
    Engine::reset();
    // Has to follow the reset, as each test section starts from a fresh engine. The two static
    // boxes are on layer 11 and the falling one on layer 8.
    Physics2D::ignoreLayerCollision(8, 11);
    GameObject* ground = box("ground", {0, 0}, {4, 0.4f}, 0, 11);
    GameObject* trig = box("trig", {0, 1.5f}, {1, 1}, 0, 11);
    trig->getComponent<Collider2D>()->isTrigger = true;
    trig->getComponent<Collider2D>()->refresh();
    GameObject* a = box("a", {0, 3}, {0.5f, 0.5f}, 0, 8);
    body(a);
    auto* ap = a->addComponent<ContactProbe>();
    steps(50);
    EXPECT_EQ(ap->tEnter, 0);
    EXPECT_EQ(ap->enter, 0);
    // A free fall of one second covers about 4.9 units, so from y 3 the box ends well below the
    // ground, whose underside is at -0.2.
    EXPECT_LT(a->transform()->position().y, -0.5f);  // fell through the ground
    // Switching to a layer that collides takes effect at the next step.
    a->transform()->setPosition({0, 0.6f, 0});
    // Without this the box would keep the speed of roughly 9.8 it gained in the fall and hit the
    // ground hard instead of settling. At y 0.6 its top is at 0.85, below the trigger that starts
    // at 1, so only the ground is in reach.
    a->getComponent<Rigidbody2D>()->setVelocity({0, 0});
    a->setLayer(0);
    steps(20);
    EXPECT_EQ(ap->enter, 1);
    EXPECT_NEAR(a->transform()->position().y, 0.45f, 0.05f);
    (void)ground;
}

TEST_F(PhysicsTest, SettingsFileDefinesLayersMatrixAndGravity) {
    // These first checks read the default settings; the fixture loaded below replaces them.
    EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -9.81f}));
    EXPECT_EQ(Physics2D::nameToLayer("Player"), 8);
    EXPECT_EQ(Physics2D::layerToName(17), "PlayerTransformed");
    // A layer mask has one bit per layer index, so layers 8 and 9 give 256 + 512 = 768.
    EXPECT_EQ(Physics2D::getMask({"Player", "Enemy"}), (1 << 8) | (1 << 9));
    EXPECT_TRUE(Physics2D::loadSettings(BN_SOURCE_DIR "/tests/fixtures/physics/matrix.json"));
    EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(3, 4));
    // Both argument orders are asked because ignoring a pair has to hold whichever collider comes
    // first.
    EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(4, 3));
    EXPECT_FALSE(Physics2D::getIgnoreLayerCollision(3, 3));
    EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -5}));
    // A broken file keeps what was loaded.
    EXPECT_FALSE(Physics2D::loadSettings(BN_SOURCE_DIR "/tests/fixtures/physics/bad_matrix.json"));
    EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(3, 4));
}

// A world made after the content folder changed reads that folder's settings, not the first one's.
TEST_F(PhysicsTest, ANewWorldTakesTheSettingsOfTheContentFolderItRunsIn) {
    namespace fs = std::filesystem;
    // Remembered so that the process-wide content root can be put back at the end. The process id
    // in the folder name keeps test runs at the same time from sharing it.
    const fs::path real = Paths::contentRoot();
    const fs::path other = fs::temp_directory_path() / ("bn-physics-content-" + std::to_string(::getpid()));
    fs::create_directories(other / "settings");
    fs::copy_file(BN_SOURCE_DIR "/tests/fixtures/physics/matrix.json", other / "settings/physics.json",
                  fs::copy_options::overwrite_existing);
    const struct {
        fs::path root;
        Vec2 gravity;
        const char* layer;
        // The sequence goes real, other, real: the third case fails if the settings of the second
        // folder stick after the root has been switched back.
        int index;
    } cases[] = {{real, {0, -9.81f}, "Player", 8}, {other, {0, -5}, "A", 3}, {real, {0, -9.81f}, "Player", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root.string());
        Engine::reset();
        // The root must be set after the reset and before the first collider, because the settings
        // are read when the world is made.
        Paths::setContentRoot(c.root);
        box("Probe", {0, 0}, {1, 1});  // the first collider makes the world
        EXPECT_EQ(Physics2D::gravity(), c.gravity);
        EXPECT_EQ(Physics2D::nameToLayer(c.layer), c.index);
    }
    Engine::reset();
    // The root is restored before the folder is deleted, so it never names a missing directory.
    // The loop uses EXPECT checks, which do not leave the test early, so a failed check still
    // reaches this cleanup.
    Paths::setContentRoot(real);
    fs::remove_all(other);
}

struct OwnShape {
    const char* name;
    void (*make)(GameObject*);
};

// The rule is the same for four shape types: a ray that starts inside a collider does not report
// that collider, but a ray from outside does. The mask includes the soldier's own layer, so the
// skipping cannot come from layer filtering.
TEST_F(PhysicsTest, RaysFromInsideTheirOwnColliderSeeWhatLiesBeyond) {
    const OwnShape shapes[] = {
        {"box",
         [](GameObject* g) {
             g->addComponent<BoxCollider2D>()->size = {1, 2};
         }},
        {"circle", [](GameObject* g) { g->addComponent<CircleCollider2D>()->radius = 0.6f; }},
        {"capsule",
         [](GameObject* g) {
             g->addComponent<CapsuleCollider2D>()->size = {0.8f, 2};
         }},
        {"polygon",
         [](GameObject* g) {
             g->addComponent<PolygonCollider2D>()->points = {{-0.5f, -1}, {0.5f, -1}, {0.6f, 0}, {0, 1}, {-0.6f, 0}};
         }},
    };
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.name);
        Engine::reset();
        Physics2D::setGravity({0, 0});
        GameObject* soldier = GameObject::create("soldier");
        soldier->setLayer(9);
        soldier->addComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        s.make(soldier);
        soldier->getComponent<Collider2D>()->refresh();
        GameObject* player = box("player", {4, 0}, {0.5f, 1}, 0, 8);
        const int mask = (1 << 8) | (1 << 9);
        // From the centre (inside) and from a point on the collider's edge, looking right.
        for (Vec2 origin : {Vec2{0, 0}, Vec2{0.1f, 0.2f}}) {
            RaycastHit2D h = Physics2D::raycast(origin, {1, 0}, 10, mask);
            ASSERT_TRUE(h);
            EXPECT_EQ(h.gameObject(), player);
            // The player is 0.5 wide and centred at x 4, so its near face is at 3.75. From origin
            // x 0.1 the distance is 3.65.
            EXPECT_NEAR(h.point.x, 3.75f, 1e-3f);
            EXPECT_NEAR(h.distance, 3.75f - origin.x, 1e-3f);
            EXPECT_NEAR(h.normal.x, -1.f, 1e-4f);
        }
        // A ray from outside still hits the soldier; masks filter by layer.
        RaycastHit2D fromOutside = Physics2D::raycast({-5, 0}, {1, 0}, 10, mask);
        EXPECT_EQ(fromOutside.gameObject(), soldier);
        // With just the soldier's layer in the mask, the one candidate is the collider that the
        // ray starts in, so nothing is hit.
        EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}, 10, 1 << 9));
        EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}, 3.5f, mask));  // too short
        EXPECT_EQ(Physics2D::linecast({0, 0}, {4, 0}, mask).gameObject(), player);
        std::vector<RaycastHit2D> all;
        EXPECT_EQ(Physics2D::raycastAll({-5, 0}, {1, 0}, 20, all, mask), 2);
        // The hits are expected from near to far along the ray.
        EXPECT_EQ(all[0].gameObject(), soldier);
        EXPECT_EQ(all[1].gameObject(), player);
        EXPECT_EQ(Physics2D::raycastAll({0, 0}, {1, 0}, 20, all, mask), 1);  // its own collider is skipped
    }
}

TEST_F(PhysicsTest, RaysSeeTriggersAndDegenerateRaysSeeNothing) {
    GameObject* t = box("t", {2, 0}, {1, 1});
    t->getComponent<Collider2D>()->isTrigger = true;
    t->getComponent<Collider2D>()->refresh();
    EXPECT_EQ(Physics2D::raycast({0, 0}, {1, 0}).gameObject(), t);
    // A zero direction has nothing to normalise and a zero length covers no ground; both must give
    // an empty hit and not a NaN or a hit at the origin.
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {0, 0}, 5));
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}, 0));
    EXPECT_EQ(Physics2D::raycast({0, 0}, {1, 0}, Physics2D::kInfinity).gameObject(), t);
    t->layer();
    t->setLayer(Physics2D::kIgnoreRaycastLayer);
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}));  // default mask leaves "Ignore Raycast" out
}

TEST_F(PhysicsTest, OverlapCircleListsEachColliderOnceEvenWithTwoOnOneBody) {
    GameObject* enemy = GameObject::create("enemy");
    // The body sits on the parent, so the head's circle on the child belongs to it as well. A
    // query that listed bodies instead of colliders would return one entry for the two.
    enemy->addComponent<Rigidbody2D>();
    enemy->addComponent<BoxCollider2D>()->size = {1, 1};
    GameObject* head = GameObject::create("head", enemy);
    head->transform()->setLocalPosition({0, 1, 0});
    head->addComponent<CircleCollider2D>()->radius = 0.3f;
    enemy->getComponent<Collider2D>()->refresh();
    GameObject* far = box("far", {10, 0}, {1, 1});
    // A chain loop overlapping the circle on two of its edges still counts once.
    GameObject* terrain = GameObject::create("terrain");
    // The top edge of the loop lies 1.2 below the circle's centre and so within its radius of 2. A
    // chain has one child shape per edge in Box2D, yet the terrain has to appear once.
    terrain->addComponent<ChainCollider2D>()->setLoops({{{-2, -3}, {2, -3}, {2, -1.2f}, {-2, -1.2f}}});
    std::vector<Collider2D*> out;
    EXPECT_EQ(Physics2D::overlapCircleAll({0, 0}, 2.f, out), 3);
    // The order of the results is part of the check: enemy, head, terrain, the order in which the
    // objects were made.
    EXPECT_EQ(out[0], enemy->getComponent<Collider2D>());
    EXPECT_EQ(out[1], head->getComponent<Collider2D>());
    EXPECT_EQ(out[2], terrain->getComponent<Collider2D>());
    EXPECT_EQ(out[1]->attachedRigidbody(), enemy->getComponent<Rigidbody2D>());
    EXPECT_EQ(Physics2D::overlapCircleAll({0, 0}, 2.f, out, 1 << 5), 0);
    EXPECT_EQ(Physics2D::overlapCircle({10, 0}, 0.1f), far->getComponent<Collider2D>());
    // Disabled colliders leave the world at once.
    head->getComponent<Collider2D>()->setEnabled(false);
    EXPECT_EQ(Physics2D::overlapCircleAll({0, 0}, 2.f, out), 2);
    // Being enabled and being active are separate conditions. Enabling the collider while its
    // object is inactive must not bring it back; it returns once both hold.
    head->setActive(false);
    head->getComponent<Collider2D>()->setEnabled(true);
    EXPECT_EQ(Physics2D::overlapCircleAll({0, 0}, 2.f, out), 2);
    head->setActive(true);
    EXPECT_EQ(Physics2D::overlapCircleAll({0, 0}, 2.f, out), 3);
}

TEST_F(PhysicsTest, CallbacksMayDestroyOrDeactivateThingsSafely) {
    // Three receivers land at once; the first destroys the second's object, another deactivates
    // the ground: nobody sees a dangling collider and later steps run on.
    GameObject* ground = box("ground", {0, 0}, {10, 0.4f});
    GameObject* a = box("a", {-2, 0.6f}, {0.5f, 0.5f});
    GameObject* b = box("b", {0, 0.6f}, {0.5f, 0.5f});
    GameObject* c = box("c", {2, 0.6f}, {0.5f, 0.5f});
    for (auto* g : {a, b, c}) body(g);
    auto* pa = a->addComponent<ContactProbe>();
    auto* pb = b->addComponent<ContactProbe>();
    auto* pc = c->addComponent<ContactProbe>();
    int bEnters = 0;
    // b is destroyed together with its probe before the checks run, so its enters are counted in a
    // local variable and pb is not read again after the steps.
    pb->enterSink = &bEnters;
    pa->destroyOnEnter = b;
    pc->disableOtherOnEnter = true;
    steps(30);
    EXPECT_EQ(pa->enter, 1);
    EXPECT_EQ(bEnters, 0);  // destroyed before its turn
    EXPECT_EQ(pc->enter, 1);
    // c switched the ground off in its callback, in the midst of the step that also reports a's
    // landing. Both a and c must still have received their enter.
    EXPECT_FALSE(ground->activeInHierarchy());
    // The ground left the world: a and c get their exit after the next step, then fall.
    EXPECT_EQ(pa->exit, 1);
    EXPECT_EQ(pc->exit, 1);
    // Landing takes about 9 of the 30 steps. The remaining 0.4 s of free fall from 0.45 is some
    // 0.8 units, enough to pass below zero.
    EXPECT_LT(a->transform()->position().y, 0.f);
    // A receiver that deactivates itself in its callback.
    Engine::reset();
    box("ground", {0, 0}, {10, 0.4f});
    GameObject* d = box("d", {0, 0.6f}, {0.5f, 0.5f});
    body(d);
    auto* pd = d->addComponent<ContactProbe>();
    pd->deactivateSelfOnEnter = true;
    steps(30);
    EXPECT_EQ(pd->enter, 1);
    EXPECT_FALSE(d->activeInHierarchy());
    d->setActive(true);
    steps(5);
    // Reactivated, d still lies on the ground, so a new contact begins. The flag is still set, so
    // it switches itself off again and the count stays at 2 through the remaining steps.
    EXPECT_EQ(pd->enter, 2);
}

// Builds the same varied scene from scratch and returns x, y and rotation for each of 12 bodies,
// 36 floats in all. Nothing in it depends on time or random numbers, so two calls have the same
// input.
std::vector<float> runScene(int stepsCount) {
    Engine::reset();
    GameObject* t = GameObject::create("terrain");
    TileGrid g;
    g.width = 20;
    g.height = 3;
    g.origin = {-10, 0};
    g.cells.assign(60, TileShape::Empty);
    // Cells are stored row by row from the top, at index row * width + x. Row 2 is therefore the
    // floor, while row 1 above it gets a slope at column 3 and a block at column 15 for the bodies
    // to run into.
    for (int x = 0; x < 20; ++x) g.cells[std::size_t(2 * 20 + x)] = TileShape::Solid;
    g.cells[std::size_t(1 * 20 + 3)] = TileShape::SlopeUpLeft;
    g.cells[std::size_t(1 * 20 + 15)] = TileShape::Solid;
    t->addComponent<ChainCollider2D>()->setLoops(buildTileChains(g));
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 12; ++i) {
        GameObject* o = GameObject::create("o");
        o->transform()->setPosition({-8.f + float(i) * 1.3f, 3.f + float(i % 3), 0});
        if (i % 2) o->addComponent<CircleCollider2D>()->radius = 0.3f;
        else o->addComponent<BoxCollider2D>()->size = {0.5f, 0.7f};
        auto* rb = o->addComponent<Rigidbody2D>();
        rb->linearDrag = 0.1f * float(i % 4);
        rb->setVelocity({float(i % 5) - 2.f, 0});
        bodies.push_back(rb);
    }
    for (int s = 0; s < stepsCount; ++s) {
        // Body i is pushed when s % 50 equals i, so with 12 bodies each gets one kick per
        // simulated second, in different steps. Odd ones go right and even ones left, which keeps
        // the scene from falling asleep for good.
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (s % 50 == int(i)) bodies[i]->addForce({(i % 2 ? 30.f : -30.f), 200.f});
        Engine::get().tick(0.02);
    }
    std::vector<float> out;
    for (auto* rb : bodies) {
        Vec3 p = rb->transform()->position();
        out.push_back(p.x);
        out.push_back(p.y);
        out.push_back(rb->rotation());
    }
    return out;
}

TEST_F(PhysicsTest, SameInputsGiveBitIdenticalPositionsAfterTenThousandSteps) {
    std::vector<float> a = runScene(10000);
    std::vector<float> b = runScene(10000);
    ASSERT_EQ(a.size(), b.size());
    // Compares bit patterns, which is stricter than comparing floats: 0 and -0 would count as
    // different.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST_F(PhysicsTest, TileChainsFromAYDownMapFaceOutward) {
    // Fixture map: y-down rows. An L-shaped block with a hole, a slope, and a lone tile that only
    // touches the block at a corner.
    //   row 0: ....#.
    //   row 1: ###..#
    //   row 2: #.#/..
    //   row 3: #####.
    const char* rows[] = {"....#.", "###..#", "#.#/..", "#####."};
    TileGrid g;
    g.width = 6;
    g.height = 4;
    g.origin = {10, 4};  // top-left corner
    for (const char* r : rows)
        for (int x = 0; x < 6; ++x)
            g.cells.push_back(r[x] == '#'   ? TileShape::Solid
                              : r[x] == '/' ? TileShape::SlopeUpRight
                                            : TileShape::Empty);
    auto loops = buildTileChains(g);
    // Solid test in world space (y-up), from the map.
    auto solidAt = [&](Vec2 w) {
        float cx = w.x - g.origin.x, cy = g.origin.y - w.y;  // cell units, y-down
        int x = int(std::floor(cx)), y = int(std::floor(cy));
        TileShape s = g.at(x, y);
        if (s == TileShape::Solid) return true;
        if (s == TileShape::SlopeUpRight) {
            float fx = cx - float(x), fyUp = 1 - (cy - float(y));
            return fyUp < fx;
        }
        return false;
    };
    // Pieces: the big block (outer loop + hole), the slope joins it, tile (4,0), tile (5,1).
    EXPECT_EQ(loops.size(), 4u);
    int holes = 0;
    for (auto& l : loops) {
        float area = 0;
        for (std::size_t i = 0; i < l.size(); ++i) {
            Vec2 a = l[i], b = l[(i + 1) % l.size()];
            // Shoelace sum, twice the signed area. It is positive for a counter-clockwise loop and
            // negative for a clockwise one, so outer borders add up above zero and a hole below
            // it.
            area += a.x * b.y - a.y * b.x;
            Vec2 e = b - a;
            float len = std::sqrt(e.x * e.x + e.y * e.y);
            // For the bottom edge of a counter-clockwise loop, e is (1, 0) in direction and n
            // becomes (0, -1): down and away from the solid.
            Vec2 n{e.y / len, -e.x / len};  // Box2D's chain normal: right of the edge
            Vec2 mid = (a + b) * 0.5f;
            // Stepping 0.05 to both sides of the midpoint stays within the neighbouring cells. One
            // side must be empty and the other solid, which proves the winding for outer loops,
            // the hole and the slope alike.
            EXPECT_FALSE(solidAt(mid + n * 0.05f)) << "edge " << i << " normal points into solid";
            EXPECT_TRUE(solidAt(mid - n * 0.05f)) << "edge " << i << " has no solid behind it";
        }
        if (area < 0) ++holes;
    }
    EXPECT_EQ(holes, 1);
    // Bottom row of the block is one merged edge (no seams): 5 tiles wide, from x 10 to 15.
    bool merged = false;
    for (auto& l : loops)
        for (std::size_t i = 0; i < l.size(); ++i) {
            Vec2 a = l[i], b = l[(i + 1) % l.size()];
            // The comparison is exact because the corners lie on whole numbers. The direction
            // matters as well: counter-clockwise, the bottom edge runs from left to right.
            if (a.y == 0 && b.y == 0 && a.x == 10 && b.x == 15) merged = true;
        }
    EXPECT_TRUE(merged);
}

TEST_F(PhysicsTest, ABoxSlidesAcrossMergedTilesWithoutSnagging) {
    TileGrid g;
    g.width = 30;
    g.height = 1;
    g.origin = {0, 1};
    g.cells.assign(30, TileShape::Solid);
    GameObject* t = GameObject::create("terrain");
    t->addComponent<ChainCollider2D>()->setLoops(buildTileChains(g));
    // One loop with four corners means the 30 tiles became a single rectangle, with no vertex on
    // the floor between tiles for a box to catch on.
    EXPECT_EQ(t->getComponent<ChainCollider2D>()->loopSizes, std::vector<int>{4});
    GameObject* n = box("n", {1, 1.26f}, {0.5f, 0.5f});
    auto* rb = body(n);
    auto* p = n->addComponent<ContactProbe>();
    // Friction would slow the box by itself; with none, a drop in speed points to a snag.
    rb->getComponent<Collider2D>()->friction = 0;
    rb->getComponent<Collider2D>()->refresh();
    steps(5);
    rb->setVelocity({5, 0});
    float minVx = 5;
    // 150 steps at speed 5 cover 15 units, so the box crosses about 15 tile borders and still ends
    // on the 30 unit floor. The minimum is tracked because a brief snag could be hidden by looking
    // at the final speed alone.
    for (int i = 0; i < 150; ++i) {
        steps(1);
        minVx = std::min(minVx, rb->velocity().x);
    }
    EXPECT_GT(minVx, 4.9f);
    // A single enter and no exit show that the contact did not break and restart from one tile to
    // the next.
    EXPECT_EQ(p->enter, 1);
    EXPECT_EQ(p->exit, 0);
    EXPECT_NEAR(p->lastStay.contacts[0].normal.y, 1.f, 1e-4f);
}

TEST_F(PhysicsTest, BodyControlsForcesConstraintsAndKinematicSwitch) {
    Physics2D::setGravity({0, 0});
    GameObject* o = box("o", {0, 0}, {1, 1});
    auto* rb = o->addComponent<Rigidbody2D>();
    rb->setMass(2);
    EXPECT_FLOAT_EQ(rb->currentMass(), 2.f);
    rb->addForce({100, 0});  // a = 50 over one step
    steps(1);
    // 100 / 2 * 0.02 = 1, which also shows that the force acts for a whole step.
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-4f);
    rb->setVelocity({0, 0});
    rb->setConstraints(FreezePositionX);
    const float frozenX = o->transform()->position().x;
    rb->addForce({100, 100});
    steps(1);
    EXPECT_EQ(rb->velocity().x, 0.f);
    EXPECT_GT(rb->velocity().y, 0.f);
    // Compared exactly: a frozen axis must not drift even by rounding, while the y axis moves
    // freely under the same force.
    EXPECT_EQ(o->transform()->position().x, frozenX);
    rb->setConstraints(ConstraintsNone);
    rb->addTorque(10);
    steps(1);
    EXPECT_GT(rb->angularVelocity(), 0.f);
    rb->setFreezeRotation(true);
    EXPECT_EQ(rb->angularVelocity(), 0.f);
    // Box2D recomputes the mass from the fixtures when fixed rotation changes, so the mass set by
    // hand has to be applied again after each switch.
    EXPECT_FLOAT_EQ(rb->currentMass(), 2.f) << "locking rotation keeps the set mass";
    rb->setFreezeRotation(false);
    EXPECT_FLOAT_EQ(rb->currentMass(), 2.f) << "and so does unlocking it";
    // Kinematic: gravity and forces do nothing, velocity still moves it; back to dynamic keeps v.
    Physics2D::setGravity({0, -9.81f});
    rb->setVelocity({1, 0});
    rb->bodyType = RigidbodyType2D::Kinematic;  // a field write, applied before the next step
    float y = o->transform()->position().y;
    steps(10);
    EXPECT_FLOAT_EQ(o->transform()->position().y, y);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-5f);
    // The setter takes effect at once, unlike the field write above, so the velocity can be
    // checked before another step runs.
    rb->setBodyType(RigidbodyType2D::Dynamic);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-5f);
    steps(10);
    EXPECT_LT(o->transform()->position().y, y);
    // Linear drag limits speed under a constant force: v_max = F / (m * drag) in the limit.
    Physics2D::setGravity({0, 0});
    rb->setVelocity({0, 0});
    rb->linearDrag = 2;
    for (int i = 0; i < 500; ++i) {
        rb->addForce({20, 0});
        steps(1);
    }
    // At the fixed point, v * dt * drag equals F / m * dt, so v = 20 / 2 / 2 = 5. Each step
    // shrinks the remaining gap by a factor of 1.04, and after 500 steps nothing measurable is
    // left.
    EXPECT_NEAR(rb->velocity().x, 20.f / 2 / 2, 0.01f);  // fixed point of v = (v + F/m dt) / (1 + dt drag)
    // Gravity scale.
    Physics2D::setGravity({0, -10});
    rb->linearDrag = 0;
    rb->setVelocity({0, 0});
    rb->gravityScale = 0.5f;
    steps(1);
    // Half of gravity over one step: -10 * 0.5 * 0.02 = -0.1.
    EXPECT_NEAR(rb->velocity().y, -0.1f, 1e-5f);
}

// set writes the component's public fields and held reads the Box2D body, so a value that stays in
// the component without reaching the simulation fails the test.
TEST_F(PhysicsTest, ABodyKeepsItsSettingsThroughADisableAndAKindSwitch) {
    struct Case {
        const char* what;
        void (*set)(Rigidbody2D& rb);
        bool (*held)(const b2Body& b);
    };
    constexpr float kHeavy = 3e7f;  // beyond 2^24 kg: one more is the same float
    const Case cases[] = {
        {"a rotation lock", [](Rigidbody2D& rb) { rb.constraints = FreezeRotation; },
         [](const b2Body& b) { return b.IsFixedRotation(); }},
        {"a linear drag", [](Rigidbody2D& rb) { rb.linearDrag = 2; },
         [](const b2Body& b) { return b.GetLinearDamping() == 2.f; }},
        {"an angular drag", [](Rigidbody2D& rb) { rb.angularDrag = 3; },
         [](const b2Body& b) { return b.GetAngularDamping() == 3.f; }},
        {"a gravity scale", [](Rigidbody2D& rb) { rb.gravityScale = 0.25f; },
         [](const b2Body& b) { return b.GetGravityScale() == 0.25f; }},
        {"a bullet", [](Rigidbody2D& rb) { rb.isBullet = true; }, [](const b2Body& b) { return b.IsBullet(); }},
        {"a heavy mass", [](Rigidbody2D& rb) { rb.mass = kHeavy; },
         [](const b2Body& b) { return b.GetMass() == kHeavy; }},
        {"a heavy mass and a rotation lock",
         [](Rigidbody2D& rb) {
             rb.mass = kHeavy;
             rb.constraints = FreezeRotation;
         },
         [](const b2Body& b) { return b.GetMass() == kHeavy && b.IsFixedRotation(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::reset();
        auto* rb = box("box", {0, 0}, {0.5f, 0.5f})->addComponent<Rigidbody2D>();
        c.set(*rb);
        steps(1);
        // Makes sure the setting arrived in the first place, so that a failure further down means
        // it was lost later.
        ASSERT_TRUE(c.held(*rb->box2dBody()));
        rb->setEnabled(false);
        rb->setEnabled(true);  // a new Box2D body
        steps(1);
        // box2dBody() is fetched again for each check, because the body seen before the disable is
        // no longer the current one.
        EXPECT_TRUE(c.held(*rb->box2dBody())) << "after a disable";
        rb->bodyType = RigidbodyType2D::Kinematic;
        // A step is needed between the two writes. Field writes are applied before a step, so
        // going to kinematic and back without one would leave no switch to see.
        steps(1);
        rb->bodyType = RigidbodyType2D::Dynamic;  // Box2D resets the mass data on a type change
        steps(1);
        EXPECT_TRUE(c.held(*rb->box2dBody())) << "after a switch to kinematic and back";
    }
}

// The child's collider exists before any body does, so adding the body to the parent must take it
// over from the static side.
TEST_F(PhysicsTest, CollidersOnChildrenBelongToTheNearestBody) {
    GameObject* root = GameObject::create("root");
    root->transform()->setPosition({0, 5, 0});
    GameObject* child = GameObject::create("child", root);
    child->transform()->setLocalPosition({1, 0, 0});
    auto* cc = child->addComponent<BoxCollider2D>();
    EXPECT_EQ(cc->attachedRigidbody(), nullptr);  // static so far
    auto* rb = root->addComponent<Rigidbody2D>();
    EXPECT_EQ(cc->attachedRigidbody(), rb);
    EXPECT_EQ(rb->attachedColliderCount(), 1);
    steps(10);
    // The child collider fell with the body.
    EXPECT_LT(cc->bounds().y, 5.f);
    // bounds() starts at the left edge, so half the width of 1 is added to reach the centre, which
    // stays at the child's local offset of 1.
    EXPECT_NEAR(cc->bounds().x + 0.5f, 1.f, 1e-4f);
    Engine::get().destroyImmediate(root);
    // The step after the destroy checks that the world no longer refers to the body or to the
    // child's collider.
    steps(1);
}

TEST_F(PhysicsTest, TrajectoryPredictorFindsTheFirstHit) {
    // The ground's centre is at -0.5 with a height of 1, so its top is at y 0, where the throw is
    // expected to land.
    box("ground", {0, -0.5f}, {100, 1}, 0, 10);
    GameObject* thrower = box("thrower", {0, 1}, {1, 2}, 0, 9);
    auto* tp = thrower->addComponent<TrajectoryPredictor>();
    // The thrower's own layer is included on purpose, so that skipping its collider is tested and
    // does not follow from the mask.
    tp->layerMask = (1 << 10) | (1 << 9);
    // From inside the thrower's own collider: it is not reported.
    Vec2 v{5, 5};
    Vec2 gvt{0, -9.81f};
    // r is a reference to the predictor's result. It is read again further down, and the later
    // runs use the static predict(), which returns its own result.
    const TrajectoryResult& r = tp->predict2D({0, 1}, v, gvt);
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.collider->gameObject()->name(), "ground");
    EXPECT_NEAR(r.point.y, 0.f, 1e-4f);
    // Analytic landing x for y(t) = 1 + 5t - 4.905 t^2 = 0; the 0.05 s steps stay close.
    float t = (5 + std::sqrt(25 + 4 * 4.905f)) / (2 * 4.905f);
    // The formula gives t = (5 + 6.68) / 9.81 = 1.19 and so x = 5.95. The tolerance of 0.3 allows
    // for the coarse steps.
    EXPECT_NEAR(r.point.x, 5 * t, 0.3f);
    EXPECT_NEAR(r.normal.y, 1.f, 1e-4f);
    // Drag shortens the throw; an iteration limit that ends mid-air reports the last point.
    TrajectorySettings st;
    st.layerMask = 1 << 10;
    EXPECT_LT(TrajectoryPredictor::predict({0, 1}, v, gvt, 1.f, st).point.x, r.point.x);
    st.iterationLimit = 3;
    TrajectoryResult shortRun = TrajectoryPredictor::predict({0, 1}, v, gvt, 0, st);
    EXPECT_FALSE(shortRun.hit);
    EXPECT_EQ(shortRun.iterations, 3);
    // Three iterations of 0.05 s make 0.15 s, at which time the throw is still rising and above
    // its start height of 1.
    EXPECT_NEAR(shortRun.time, 0.15f, 1e-5f);
    EXPECT_GT(shortRun.point.y, 1.f);
}

}  // namespace
