// SPDX-License-Identifier: MIT

// The 2D physics system: owns the Box2D world, steps it in the engine's fixed step, keeps bodies
// and transforms in sync, and delivers contact callbacks after each step.
//
// Per fixed step: apply changed body settings and teleports (a transform written since the last
// step moves its body/collider), step Box2D (8 velocity, 3 position iterations), write body poses
// to transforms, then deliver contacts. The set of touching collider pairs is kept from Box2D's
// begin / end contact events (a pair counts its touching Box2D contacts); contact points and the
// Collision2D are built only when one side has a component that overrides the callback. Delivery order is fixed: first
// every enter, then every stay, then every exit, each sorted by the pair's collider serials (creation order), so runs
// repeat. Stay is delivered for each pair that touches at the end of a step except in the step of
// its enter. Exits caused outside a step (a collider disabled, deactivated or destroyed, a body
// switched off) arrive after the next step; an exit whose other collider no longer exists is
// dropped (a receiver never sees a dangling collider). Receivers may destroy, deactivate or
// disable anything inside a callback. A world at rest costs little: with no transform or layer
// written since the last pose write, the teleport and layer checks are skipped, and with no contact
// begun or ended, nobody new listening and nothing to deliver last time, so is the delivery.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collision2D.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;

namespace bn {

enum class RigidbodyType2D : int;  // Rigidbody2D.h

class Collider2D;
class Rigidbody2D;

// Box2D asserts on values its float maths cannot carry (an infinite or NaN sum, an inertia lost in
// rounding). Every position, velocity, angle, size and mass passes these bounds on its way in.
namespace physics_bounds {
inline constexpr float kMaxCoordinate = 1e7f;   // metres (positions), metres per second, newtons
inline constexpr float kMaxShapeExtent = 1e6f;  // metres from a body's origin to a shape's vertex
inline constexpr float kMinMass = 1e-4f;        // kilograms
inline constexpr float kMaxMass = 1e9f;         // kilograms
inline constexpr float kMaxAngle = 1e4f;        // radians; larger ones are wrapped
inline constexpr int kMaxIterations = 100;      // solver iterations per step

// NaN becomes 0; the rest is clamped to +-kMaxCoordinate.
float coordinate(float v);
inline Vec2 point(Vec2 p) { return {coordinate(p.x), coordinate(p.y)}; }
// The angle (radians) as Box2D takes it: beyond +-kMaxAngle wrapped into [-pi, pi]; NaN and
// infinities become 0.
float angle(float radians);
// Said once per run: a value was out of bounds and was brought in (what and where).
void reportClamped(const char* what, const std::string& where);
}  // namespace physics_bounds

struct PhysicsSettings {
    Vec2 gravity{0, -9.81f};
    std::string layerNames[32];
    std::uint32_t collides[32];  // bit b of collides[a]: layers a and b collide
    int velocityIterations = 8;
    int positionIterations = 3;
    PhysicsSettings();
};

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The running world (created on first use, with content/settings/physics.json if present).
    static PhysicsWorld& get();
    static PhysicsWorld* existing();  // null when none was created

    void fixedStep(float dt) override;
    void objectDestroyed(GameObject&) override {}

    b2World& box2d() { return *world_; }
    PhysicsSettings& settings() { return settings_; }
    void setGravity(Vec2 g);
    bool loadSettings(const std::string& path);  // see Physics2D::loadSettings
    // Why content/settings/physics.json cannot be used (empty when it is fine or absent). A run
    // stops on it rather than play without its collision matrix. `reload` reads the file again.
    static std::string defaultSettingsError(bool reload = false);
    // Recomputes every collider's filter after a matrix change.
    void refilterAll();

    // Counters for tests and benchmarks.
    std::uint64_t stepCount() const { return steps_; }
    std::size_t contactPairCount() const { return listedPairs_; }

    // ---- used by the components ----
    b2Body* createBody(RigidbodyType2D type, Vec2 pos, float rotDeg, void* owner);
    void destroyBody(b2Body* b);
    void addBody(Rigidbody2D& rb);
    void removeBody(Rigidbody2D& rb);
    // The body's frozen axes or kinematic targets changed.
    void bodyNeedsChanged(Rigidbody2D& rb);
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);
    std::uint32_t nextSerial() { return ++serial_; }
    std::size_t colliderCount() const { return colliders_.size(); }
    Collider2D* colliderAt(std::size_t i) const { return colliders_[i]; }  // null slots possible
    // Re-attaches every enabled collider under `root` whose nearest body changed.
    void rehomeColliders(GameObject& root);
    bool touching(const Collider2D& a, const Collider2D* b, int layerMask) const;
    std::uint32_t filterMaskFor(int layer) const { return settings_.collides[layer & 31]; }

    // A collider pair that touches now, or touched at the last delivery.
    struct Pair {
        std::uint64_t key = 0;     // (min serial << 32) | max serial
        ObjectId a, b;             // colliders, a has the smaller serial
        Collider2D* ca = nullptr;  // valid while `touching` > 0 (their fixtures exist)
        Collider2D* cb = nullptr;
        std::uint32_t genA = 0, genB = 0;  // the colliders' shape generations when it began
        int touching = 0;                  // touching Box2D contacts now
        int sensors = 0;                   // of which involve a sensor
        // The state the last delivery saw, and what `touching()` answers until the next one.
        bool reported = false, reportedTrigger = false, listed = false;
        std::uint32_t reportedGenA = 0, reportedGenB = 0;
        // Its contact points (see PointSet), only while someone listens to its collisions.
        std::uint32_t pointSet = kNoPointSet;
        bool trigger() const { return touching == sensors; }
    };
    static constexpr std::uint32_t kNoPointSet = 0xFFFFFFFFu;
    // Contact points of a pair in the current step (built for a receiver), and of the last
    // delivery (kept where someone listens to the exit). Normals point from a towards b. Kept
    // apart from the pairs so that the pair set stays small to walk.
    struct PointSet {
        std::uint64_t builtStep = 0;
        int count = 0, lastCount = 0;
        ContactPoint2D points[Collision2D::kMaxContacts];
        ContactPoint2D lastPoints[Collision2D::kMaxContacts];
    };

private:
    void syncBeforeStep();
    void prepareBody(Rigidbody2D& rb, b2Body& b, bool moved, float dt);
    void syncBodyPose(Rigidbody2D& rb, b2Body& b);
    void writePoses();
    void settled();  // every body, collider and layer is in step with its object now
    void dispatch();
    void buildPoints(Pair& p);
    // What a delivery tells a receiver: a contact began, goes on, or ended (the order of delivery).
    enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };
    static constexpr std::size_t kContactPhases = 3;
    void deliverCollision(Pair& p, ContactPhase phase, bool toA);
    void deliverTrigger(const Pair& p, ContactPhase phase, bool toA);
    void fillCollision(const Pair& p, Collider2D& self, Collider2D& other, bool toA, bool last, Collision2D& out) const;
    Pair* findPair(std::uint64_t key);
    void contactBegan(b2Contact* k);
    void contactEnded(b2Contact* k);

    struct Listener;
    std::unique_ptr<Listener> listener_;
    struct Filter;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<b2World> world_;
    PhysicsSettings settings_;
    // A simulated body. `tended`: besides a settings check the step has work on it even while it
    // sleeps (a frozen axis or a kinematic target), kept by the body through bodyNeedsChanged().
    struct BodySlot {
        Rigidbody2D* rb = nullptr;  // null: left the world (the slot goes at the next compaction)
        b2Body* body = nullptr;
        bool tended = false;
    };
    std::vector<BodySlot> bodies_;
    static bool tended(const Rigidbody2D& rb);
    std::vector<Collider2D*> colliders_;
    std::vector<Pair> pairs_;  // sorted by key
    std::vector<PointSet> pointSets_;
    std::vector<std::uint32_t> freePointSets_;
    PointSet& pointSetOf(Pair& p);  // the pair's, taken from the free ones on first use
    void releasePoints(Pair& p);
    std::size_t listedPairs_ = 0;
    struct Event {
        std::uint32_t index;  // into pairs_
        std::uint32_t sides;  // bit 0: deliver to a, bit 1: to b
        bool trigger;
    };
    std::vector<Event> events_[kContactPhases];  // by ContactPhase
    std::uint64_t steps_ = 0;
    std::uint32_t serial_ = 0;
    bool compactBodies_ = false, compactColliders_ = false;
    // What the step can skip in a world at rest. A body or collider joined since the last pose
    // write (`joined_`), a transform or a layer written since (their global write counts), a
    // contact begun or ended since the last delivery, a listener added since, or a delivery that
    // had work: the next step checks everything again.
    bool joined_ = true;
    std::uint64_t seenTransformWrites_ = 0, seenLayerWrites_ = 0, seenMaskChanges_ = 0;
    bool contactsChanged_ = true, lastDeliveryIdle_ = false;
};

}  // namespace bn
