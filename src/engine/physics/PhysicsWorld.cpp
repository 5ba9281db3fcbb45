// SPDX-License-Identifier: MIT

#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace bn {

namespace {
// Keeps a Box2D world in step with the engine's transforms and turns its contacts into component
// callbacks. A fixed step pushes outside changes into the bodies, advances Box2D, writes the new
// poses back and then delivers enter, stay and exit, in that order, so receivers see the poses the
// step produced. While Box2D runs, the listener only counts touching fixtures in a list of
// collider pairs sorted by key; dispatch later compares that list with what it reported last.
// Bodies and colliders hold their index in the registration lists, and removal leaves an empty
// slot until the next step compacts them. Write counters for transforms and layers let a world at
// rest skip most of this work.
PhysicsWorld* gWorld = nullptr;
PhysicsSettings gDefaults;  // what a new world starts from (loaded once from the settings file)
bool gDefaultsLoaded = false;
std::filesystem::path gDefaultsRoot;  // the content folder gDefaults were read from
std::string gDefaultsError;           // why the settings file could not be used (empty: fine or absent)

inline Vec2 toVec(const b2Vec2& v) { return {v.x, v.y}; }
inline Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Parses into a local copy and assigns it only at the end, so a failure leaves the caller's
// settings as they were. Absent keys keep their defaults. Layer names must be read before the
// ignore list, which may refer to them.
bool parseSettings(const nlohmann::json& j, PhysicsSettings& s, std::string& err) {
    if (!j.is_object()) {
        err = "not an object";
        return false;
    }
    PhysicsSettings out;
    if (auto g = j.find("gravity"); g != j.end()) {
        if (!g->is_array() || g->size() != 2 || !jsonToFloat((*g)[0], out.gravity.x) ||
            !jsonToFloat((*g)[1], out.gravity.y)) {
            err = "gravity must be [x, y] of finite numbers";
            return false;
        }
    }
    if (auto l = j.find("layers"); l != j.end()) {
        if (!l->is_array() || l->size() > 32) {
            err = "layers must be a list of at most 32 names";
            return false;
        }
        for (std::size_t i = 0; i < l->size(); ++i) {
            if (!(*l)[i].is_string()) {
                err = "layer names must be strings";
                return false;
            }
            // Names go by position and a short list leaves the later defaults in place: a list of
            // one name renames layer 0, while layer 5 is still "UI".
            out.layerNames[i] = (*l)[i].get<std::string>();
        }
    }
    // A layer may be given as an index from 0 to 31 or as a name already in out; anything else
    // gives -1, which the caller reports as an unknown layer.
    auto layerOf = [&](const nlohmann::json& v) -> int {
        if (v.is_number_integer()) {
            int n = v.get<int>();
            return n >= 0 && n < 32 ? n : -1;
        }
        if (v.is_string())
            for (int i = 0; i < 32; ++i)
                if (!out.layerNames[i].empty() && out.layerNames[i] == v.get<std::string>()) return i;
        return -1;
    };
    if (auto ig = j.find("ignore"); ig != j.end()) {
        if (!ig->is_array()) {
            err = "ignore must be a list of layer pairs";
            return false;
        }
        for (auto& p : *ig) {
            if (!p.is_array() || p.size() != 2) {
                err = "ignore entries must be [layerA, layerB]";
                return false;
            }
            int a = layerOf(p[0]), b = layerOf(p[1]);
            if (a < 0 || b < 0) {
                err = "unknown layer in ignore: " + p.dump();
                return false;
            }
            // Cleared in both rows, since the contact filter looks at only one of them and the
            // order of the two colliders is not fixed.
            out.collides[a] &= ~(1u << b);
            out.collides[b] &= ~(1u << a);
        }
    }
    for (auto [key, field] : {std::pair{"velocityIterations", &out.velocityIterations},
                              std::pair{"positionIterations", &out.positionIterations}}) {
        auto v = j.find(key);
        if (v == j.end()) continue;
        std::int32_t n = 0;
        // At least one iteration is required and the upper bound limits the cost of a step; an
        // absent key keeps the default.
        if (!jsonToInt32(*v, n) || n < 1 || n > physics_bounds::kMaxIterations) {
            err = std::string(key) + " must be a whole number from 1 to " +
                  std::to_string(physics_bounds::kMaxIterations) + ", got " + printable(v->dump());
            return false;
        }
        *field = n;
    }
    s = out;
    return true;
}

// Empty on success, else what is wrong with the file.
std::string readSettingsFile(const std::string& path, PhysicsSettings& s) {
    std::string text;
    if (!readWholeFile(path, text)) return "physics: cannot read settings " + path;
    nlohmann::json j;
    if (auto e = parseJson(text, j)) return "physics: bad settings " + path + ": not valid JSON: " + e.text();
    std::string err;
    if (!parseSettings(j, s, err)) return "physics: bad settings " + path + ": " + err;
    return {};
}

bool loadSettingsFile(const std::string& path, PhysicsSettings& s) {
    auto err = readSettingsFile(path, s);
    if (!err.empty()) Log::error("{}", err);
    return err.empty();
}

void ensureDefaults() {
    // Another content folder has settings of its own.
    if (gDefaultsLoaded && gDefaultsRoot == Paths::contentRoot()) return;
    // Marked as loaded before the file is read, so a missing or bad file is not tried and logged
    // again for each new world under the same content root.
    gDefaultsLoaded = true;
    gDefaultsRoot = Paths::contentRoot();
    gDefaults = PhysicsSettings();
    gDefaultsError.clear();
    auto p = Paths::content("settings/physics.json");
    std::error_code ec;
    // A missing file is no error: the built-in defaults stay and the error text stays empty. The
    // error_code overload keeps a failing lookup from throwing.
    if (!std::filesystem::exists(p, ec)) return;
    gDefaultsError = readSettingsFile(p.string(), gDefaults);
    if (!gDefaultsError.empty()) Log::error("{}", gDefaultsError);
}
}  // namespace

namespace physics_bounds {
// NaN becomes 0, since clamp cannot order it; infinities end at the nearer bound.
float coordinate(float v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -kMaxCoordinate, kMaxCoordinate);
}
// Non-finite angles become 0. One past the limit is replaced by the same direction within half a
// turn of zero, worked out in double because a large float has few digits left for the part that
// matters.
float angle(float radians) {
    if (!std::isfinite(radians)) return 0;
    if (std::fabs(radians) <= kMaxAngle) return radians;  // a spinning body's angle is left as it is
    return static_cast<float>(std::remainder(double(radians), 2 * 3.14159265358979323846));
}
void reportClamped(const char* what, const std::string& where) {
    // One flag for the whole process: only the first clamped value is logged, whatever object it
    // belongs to, so a body that stays out of bounds cannot flood the log.
    static bool said = false;
    if (said) return;
    said = true;
    Log::error("physics: {} of {} is beyond what the physics world can hold; brought within bounds", what, where);
}
}  // namespace physics_bounds

// Box2D's own filter bits are 16 wide; the 32 layers and their matrix are checked here instead.
struct PhysicsWorld::Filter : b2ContactFilter {
    // Points at the world's own settings_, so changes to the matrix are seen without setting the
    // filter up again.
    const PhysicsSettings* s = nullptr;
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        // The decision uses appliedLayer_, not the object's current layer: syncBeforeStep updates
        // it together with a refilter, so the answer does not change unnoticed between the two.
        // For layers 3 and 5 the test reads bit 5 of row 3. Two fixtures of one collider never
        // collide.
        const Collider2D* a = colliderOf(fa);
        const Collider2D* b = colliderOf(fb);
        if (!a || !b || a == b) return false;
        return (s->collides[a->appliedLayer_ & 31] >> (b->appliedLayer_ & 31)) & 1u;
    }
};

// Keeps the pair set: Box2D reports every contact that starts or stops touching.
struct PhysicsWorld::Listener : b2ContactListener {
    PhysicsWorld* w = nullptr;
    // Box2D calls these from inside its step, and the end event also when a touching fixture is
    // destroyed. The world is locked during a step, so they only record and leave component code
    // to dispatch.
    void BeginContact(b2Contact* k) override { w->contactBegan(k); }
    void EndContact(b2Contact* k) override { w->contactEnded(k); }
};

PhysicsSettings::PhysicsSettings() {
    // All bits set: layers collide with one another until a pair is switched off.
    for (auto& c : collides) c = 0xFFFFFFFFu;
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
}

PhysicsWorld::PhysicsWorld() {
    ensureDefaults();
    settings_ = gDefaults;
    world_ = std::make_unique<b2World>(b2Vec2(settings_.gravity.x, settings_.gravity.y));
    // Forces added before a step act in that step only.
    world_->SetAutoClearForces(true);
    // Box2D stores bare pointers to the filter and the listener, so this object owns both and
    // keeps them as long as the world.
    filter_ = std::make_unique<Filter>();
    filter_->s = &settings_;
    world_->SetContactFilter(filter_.get());
    bodies_.reserve(256);
    colliders_.reserve(1024);
    listener_ = std::make_unique<Listener>();
    listener_->w = this;
    world_->SetContactListener(listener_.get());
    pairs_.reserve(256);
    pointSets_.reserve(256);
    freePointSets_.reserve(256);
    for (auto& list : events_) list.reserve(512);
    order = -100;  // physics runs before other systems' fixed steps
    gWorld = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Unhooked first, so that no contact event can reach the pair list during the teardown.
    world_->SetContactListener(nullptr);
    // Components may outlive the world only during Engine::reset (objects go first); detach all.
    for (auto* c : colliders_)
        if (c) {
            // The fixtures and bodies belong to the b2World and go with it; a component that lives
            // on must not keep pointers to them. Index -1 makes a later removeCollider return at
            // once.
            c->fixtures_.clear();
            c->staticBody_ = nullptr;
            c->rigidbody_ = nullptr;
            c->worldIndex_ = -1;
        }
    for (const BodySlot& s : bodies_)
        if (s.rb) {
            s.rb->body_ = nullptr;
            s.rb->worldIndex_ = -1;
        }
    // A newer world may have taken the global already; only this world's own entry is cleared.
    if (gWorld == this) gWorld = nullptr;
}

PhysicsWorld& PhysicsWorld::get() {
    // The cached pointer counts only while an engine exists. Otherwise the engine is asked for its
    // system, and a world is created on first use, so calling this can have side effects;
    // existing() is the variant that creates nothing and may return null.
    if (gWorld && Engine::exists()) return *gWorld;
    if (auto* s = Engine::get().system<PhysicsWorld>()) return *s;
    return *Engine::get().ownSystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::existing() { return gWorld; }

void PhysicsWorld::setGravity(Vec2 g) {
    settings_.gravity = g;
    world_->SetGravity({g.x, g.y});
}

void PhysicsWorld::refilterAll() {
    for (auto* c : colliders_)
        if (c)
            for (b2Fixture* f : c->fixtures_) f->Refilter();
}

// With reload, the cached defaults are dropped and the file is read again. Worlds already made
// hold their own copy of the settings and do not change.
std::string PhysicsWorld::defaultSettingsError(bool reload) {
    if (reload) {
        gDefaultsLoaded = false;
        gDefaults = PhysicsSettings();
        gDefaultsError.clear();
    }
    ensureDefaults();
    return gDefaultsError;
}

bool PhysicsWorld::loadSettings(const std::string& path) {
    // Starts from fresh defaults, so the file replaces the current settings instead of merging
    // into them: a key it lacks goes back to its default. Box2D has its own gravity and its own
    // accepted contacts, hence the two calls after the assignment.
    PhysicsSettings s;
    if (!loadSettingsFile(path, s)) return false;
    settings_ = s;
    world_->SetGravity({s.gravity.x, s.gravity.y});
    refilterAll();
    return true;
}

// ---- registration ----

b2Body* PhysicsWorld::createBody(RigidbodyType2D type, Vec2 pos, float rotDeg, void* owner) {
    b2BodyDef def;
    def.type = type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                    : b2_staticBody;
    // Brought within bounds before Box2D sees them, because an infinite or NaN pose would spoil
    // its broad phase.
    const Vec2 p = physics_bounds::point(pos);
    def.position = {p.x, p.y};
    def.angle = physics_bounds::angle(rotDeg * math::kDeg2Rad);
    def.userData.pointer = reinterpret_cast<uintptr_t>(owner);
    return world_->CreateBody(&def);
}

// Destroying a body also destroys its fixtures and contacts, so contactEnded may run from within
// this call. Null is accepted.
void PhysicsWorld::destroyBody(b2Body* b) {
    if (b) world_->DestroyBody(b);
}

void PhysicsWorld::addBody(Rigidbody2D& rb) {
    if (rb.worldIndex_ >= 0) return;
    assert(rb.body_);
    rb.worldIndex_ = int(bodies_.size());
    bodies_.push_back({&rb, rb.body_, tended(rb)});
    // The write counters say nothing about a newcomer; this flag makes the next sync check poses
    // and layers even if no transform was written.
    joined_ = true;
}

// True when a body needs work around each step even if asleep and unmoved: a pending kinematic
// target or a frozen position axis. The answer is cached in the body's slot so that writePoses can
// pass over sleepers without reading the component; whatever changes one of these inputs has to
// call bodyNeedsChanged, or the slot goes stale.
bool PhysicsWorld::tended(const Rigidbody2D& rb) {
    return rb.hasKinematicTarget_ || rb.hasKinematicRotTarget_ || (rb.applied_.constraints & FreezePosition);
}

void PhysicsWorld::bodyNeedsChanged(Rigidbody2D& rb) {
    if (rb.worldIndex_ >= 0) bodies_[std::size_t(rb.worldIndex_)].tended = tended(rb);
}

void PhysicsWorld::removeBody(Rigidbody2D& rb) {
    if (rb.worldIndex_ < 0) return;
    // The slot is emptied, not erased, so the indices held by the other bodies stay right until
    // syncBeforeStep compacts the list.
    bodies_[std::size_t(rb.worldIndex_)] = BodySlot{};
    rb.worldIndex_ = -1;
    compactBodies_ = true;
}

void PhysicsWorld::addCollider(Collider2D& c) {
    if (c.worldIndex_ >= 0) return;
    c.worldIndex_ = int(colliders_.size());
    colliders_.push_back(&c);
    joined_ = true;
}

void PhysicsWorld::removeCollider(Collider2D& c) {
    if (c.worldIndex_ < 0) return;
    colliders_[std::size_t(c.worldIndex_)] = nullptr;
    c.worldIndex_ = -1;
    compactColliders_ = true;
}

// ---- the step ----

void PhysicsWorld::fixedStep(float dt) {
    syncBeforeStep();
    world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
    // Raised before dispatch, because buildPoints stamps its sets with this number and dispatch
    // takes sets with an older stamp for stale.
    ++steps_;
    writePoses();
    dispatch();
}

void PhysicsWorld::syncBeforeStep() {
    if (compactBodies_) {
        // Closes the gaps and renumbers: slots A, empty, C become A, C, and C's index goes from 2
        // to 1. This has to come before the loops below, which expect no empty body slot.
        std::erase_if(bodies_, [](const BodySlot& s) { return !s.rb; });
        for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i].rb->worldIndex_ = int(i);
        compactBodies_ = false;
    }
    if (compactColliders_) {
        std::erase(colliders_, nullptr);
        for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->worldIndex_ = int(i);
        compactColliders_ = false;
    }
    const float dt = Engine::get().time().fixedDeltaTime;
    // Poses and layers were all in step at the last pose write: with no writes since, nobody moved.
    const bool moved = joined_ || Transform::writeCount() != seenTransformWrites_;
    const bool relayered = joined_ || GameObject::layerWriteCount() != seenLayerWrites_;
    // Every body's settings are checked (scene fields may be written at any time); the rest is
    // only for bodies with a teleport to check, a kinematic target or a frozen axis. (No slot is
    // empty from here to the pose write: nothing but Box2D runs in between.)
    for (const BodySlot& s : bodies_) {
        Rigidbody2D* rb = s.rb;
        assert(rb && rb->body_ == s.body);
        if (!rb->settingsApplied()) rb->applySettings();
        if (moved || s.tended) prepareBody(*rb, *s.body, moved, dt);
    }
    // The colliders need a walk only when a transform or a layer was written or something joined;
    // a resting world stops here.
    if (!moved && !relayered) return;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* c = colliders_[i];
        if (!c || c->fixtures_.empty()) continue;
        GameObject* g = c->gameObject();
        int layer = g->layer() & 31;
        if (layer != c->appliedLayer_) {
            // The filter reads appliedLayer_, so it must hold the new layer by the time Refilter
            // makes Box2D ask again.
            c->appliedLayer_ = layer;
            for (b2Fixture* fx : c->fixtures_) fx->Refilter();
        }
        Transform* t = g->transform();
        // Covers colliders whose object was moved by other code; those moved by the last pose
        // write were brought up to date there.
        if (t->version() != c->poseVersion_) c->syncPose();
    }
}

// Teleports (moved: some transform was written), kinematic targets and frozen axes before a step.
void PhysicsWorld::prepareBody(Rigidbody2D& rb, b2Body& b, bool moved, float dt) {
    // Teleports come first, so the distance to a kinematic target is measured from where the body
    // now stands.
    if (moved) syncBodyPose(rb, b);
    if (rb.hasKinematicTarget_) {
        b2Vec2 d = b2Vec2(rb.kinematicTarget_.x, rb.kinematicTarget_.y) - b.GetPosition();
        // The velocity that covers the remaining way in one step: from 1.5 to 2 with dt 0.02 it is
        // 0.5 / 0.02 = 25 units per second. Moving by velocity rather than by SetTransform lets
        // the body push what it meets.
        b.SetLinearVelocity((1.f / dt) * d);
    }
    if (rb.hasKinematicRotTarget_) b.SetAngularVelocity((rb.kinematicTargetRot_ * math::kDeg2Rad - b.GetAngle()) / dt);
    // Comes after the target velocity, so a frozen axis wins over a kinematic target. Drift that
    // the solver still causes along the axis is undone in writePoses.
    if (rb.constraints & FreezePosition) {
        b2Vec2 v = b.GetLinearVelocity();
        if (rb.constraints & FreezePositionX) v.x = 0;
        if (rb.constraints & FreezePositionY) v.y = 0;
        b.SetLinearVelocity(v);
    }
}

// A transform written since the body's last pose write teleports the body.
void PhysicsWorld::syncBodyPose(Rigidbody2D& rb, b2Body& b) {
    Transform* t = rb.gameObject()->transform();
    if (t->version() == rb.poseVersion_) return;
    // Recorded even when the pose turns out equal, so the same write is not compared again at the
    // next step.
    rb.poseVersion_ = t->version();
    const Vec2 p = physics_bounds::point(Vec2(t->position()));
    const float rot = physics_bounds::angle(t->rotationZ() * math::kDeg2Rad);
    const b2Vec2& bp = b.GetPosition();
    // A write that leaves x, y and the angle as they were does not touch the body, which saves
    // Box2D the work of moving its fixtures.
    if (bp.x != p.x || bp.y != p.y || b.GetAngle() != rot) {
        b.SetTransform({p.x, p.y}, rot);
        // The anchor of frozen axes follows the teleport; otherwise writePoses would pull the body
        // back to where it was frozen before.
        rb.frozenAt_ = {p.x, p.y};
    }
}

// Settles frozen axes and used-up kinematic targets, then copies the pose of each awake,
// non-static body to its transform. At the end it records the transform versions, so the next sync
// does not mistake these writes for teleports.
void PhysicsWorld::writePoses() {
    bool wrote = false;
    for (BodySlot& s : bodies_) {
        // A sleeping body did not move and has no frozen axis or kinematic target to settle:
        // it is passed over without reading the component (static bodies never wake).
        if (!s.tended && !s.body->IsAwake()) continue;
        Rigidbody2D* rb = s.rb;
        assert(rb);
        b2Body* b = s.body;
        if (b->GetType() == b2_staticBody) continue;
        if (rb->constraints & FreezePosition) {
            b2Vec2 p = b->GetPosition();
            b2Vec2 v = b->GetLinearVelocity();
            bool fix = false;
            // Zero velocity before the step is not enough, since contacts can push the body while
            // it is solved. With frozenAt_.x at 3, a result of 3.01 goes back to 3 while y keeps
            // what the solver gave.
            if ((rb->constraints & FreezePositionX) && p.x != rb->frozenAt_.x) {
                p.x = rb->frozenAt_.x;
                fix = true;
            }
            if ((rb->constraints & FreezePositionY) && p.y != rb->frozenAt_.y) {
                p.y = rb->frozenAt_.y;
                fix = true;
            }
            if (rb->constraints & FreezePositionX) v.x = 0;
            if (rb->constraints & FreezePositionY) v.y = 0;
            if (fix) b->SetTransform(p, b->GetAngle());
            b->SetLinearVelocity(v);
        }
        if (rb->hasKinematicTarget_ || rb->hasKinematicRotTarget_) {
            // A target lasts one step. Left in place, the velocity set by prepareBody would carry
            // the body past the target in the next one.
            if (rb->hasKinematicTarget_) b->SetLinearVelocity({0, 0});
            if (rb->hasKinematicRotTarget_) b->SetAngularVelocity(0);
            rb->hasKinematicTarget_ = rb->hasKinematicRotTarget_ = false;
            // The slot's flag is worked out again rather than cleared, because a frozen axis keeps
            // the body tended.
            s.tended = tended(*rb);
        }
        // Tended bodies come this far even when asleep; they had things to settle but have no new
        // pose to write.
        if (!b->IsAwake()) continue;
        Transform* t = rb->gameObject()->transform();
        const b2Vec2& p = b->GetPosition();
        // Box2D knows only x and y, so the depth is taken from the transform. Under a parent this
        // must be the world depth, because the pose handed over is in world space.
        float z = t->parent() ? t->position().z : t->localPosition().z;
        t->setPoseFromSystem({p.x, p.y, z}, b->GetAngle() * math::kRad2Deg);
        wrote = true;
    }
    // With every body asleep nothing moved: the checks before the next step see user moves.
    if (!wrote) {
        settled();
        return;
    }
    // Snapshot after every write: writing a parent's pose touches its children's versions.
    for (const BodySlot& s : bodies_)
        if (s.rb) s.rb->poseVersion_ = s.rb->gameObject()->transform()->version();
    // The same for colliders that ride on a body: where the writes above changed the object's
    // version, the pose is synced now, so that the next step does not see it as an outside move.
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (Collider2D* c = colliders_[i]; c && !c->fixtures_.empty() && c->rigidbody_)
            if (c->poseVersion_ != c->gameObject()->transform()->version()) c->syncPose();
    settled();
}

// Notes that bodies and transforms agree. It must run after the last pose write, or the world's
// own writes would count as moves at the next step.
void PhysicsWorld::settled() {
    seenTransformWrites_ = Transform::writeCount();
    seenLayerWrites_ = GameObject::layerWriteCount();
    joined_ = false;
}

// ---- the pair set, from Box2D's contact events ----

namespace {
bool involvesSensor(b2Contact* k) { return k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor(); }

std::uint64_t pairKey(const Collider2D* a, const Collider2D* b) {
    // The first serial fills the upper half, so the list sorts by it and then by the second.
    // Callers put the lower serial first, which gives a pair one key whichever way round Box2D
    // reports it: serials 7 and 3 become 3 above 7.
    return (std::uint64_t(a->serial()) << 32) | b->serial();
}
}  // namespace

// Binary search, which relies on pairs_ staying sorted by key. The pointer holds only until the
// next insertion or erasure.
PhysicsWorld::Pair* PhysicsWorld::findPair(std::uint64_t key) {
    auto it =
        std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

void PhysicsWorld::contactBegan(b2Contact* k) {
    Collider2D* ca = colliderOf(k->GetFixtureA());
    Collider2D* cb = colliderOf(k->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    contactsChanged_ = true;
    if (ca->serial_ > cb->serial_) std::swap(ca, cb);
    const std::uint64_t key = pairKey(ca, cb);
    auto it =
        std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, std::uint64_t x) { return p.key < x; });
    // Inserting at the lower bound keeps the list sorted. An entry may still be there with a count
    // of 0 when the pair parted earlier in the same step; reusing it keeps its reported state, so
    // a brief separation of unchanged shapes comes out as a stay, not as exit and enter.
    if (it == pairs_.end() || it->key != key) {
        it = pairs_.insert(it, Pair{});
        it->key = key;
    }
    Pair& p = *it;
    if (p.touching == 0) {  // a new touch (possibly of rebuilt shapes): take the current identities
        p.ca = ca;
        p.cb = cb;
        p.a = ca->id();
        p.b = cb->id();
        p.genA = ca->attachGeneration_;
        p.genB = cb->attachGeneration_;
        p.sensors = 0;
    }
    // Counts fixture contacts, not colliders: a collider resting on two of its shapes has 2, and
    // when one lifts off the pair still touches with 1.
    ++p.touching;
    if (involvesSensor(k)) ++p.sensors;
}

void PhysicsWorld::contactEnded(b2Contact* k) {
    Collider2D* ca = colliderOf(k->GetFixtureA());
    Collider2D* cb = colliderOf(k->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    contactsChanged_ = true;
    if (ca->serial_ > cb->serial_) std::swap(ca, cb);
    Pair* p = findPair(pairKey(ca, cb));
    // An end without a counted begin is passed over, so the counter cannot fall below zero.
    if (!p || p->touching == 0) return;
    --p->touching;
    if (involvesSensor(k)) --p->sensors;
    if (p->touching == 0) p->ca = p->cb = nullptr;  // the shapes may go away now
}

// Gives the pair a set on first use, from the free list if possible. Pairs hold an index because
// pointSets_ may move when it grows; for the same reason the returned reference must not be kept
// across another call.
PhysicsWorld::PointSet& PhysicsWorld::pointSetOf(Pair& p) {
    if (p.pointSet == kNoPointSet) {
        if (freePointSets_.empty()) {
            p.pointSet = static_cast<std::uint32_t>(pointSets_.size());
            pointSets_.emplace_back();
        } else {
            p.pointSet = freePointSets_.back();
            freePointSets_.pop_back();
        }
        // A recycled set is reset, or its new pair could show the previous owner's last points on
        // exit.
        pointSets_[p.pointSet] = PointSet{};
    }
    return pointSets_[p.pointSet];
}

void PhysicsWorld::releasePoints(Pair& p) {
    if (p.pointSet == kNoPointSet) return;
    freePointSets_.push_back(p.pointSet);
    p.pointSet = kNoPointSet;
}

// Points of the pair's touching contacts, in the world's contact order (a body's contact list
// keeps the same relative order as the world's), normals from a towards b.
void PhysicsWorld::buildPoints(Pair& pair) {
    PointSet& p = pointSetOf(pair);
    // Stamped even if no point follows: an empty set built in this step is current, not stale.
    p.builtStep = steps_;
    p.count = 0;
    if (!pair.ca || !pair.cb || pair.ca->fixtures_.empty() || pair.cb->fixtures_.empty()) return;
    const Collider2D* ca = pair.ca;
    const Collider2D* cb = pair.cb;
    b2Body* body = ca->fixtures_.front()->GetBody();
    b2Body* otherBody = cb->fixtures_.front()->GetBody();
    // Walks the list of the body that is not static where there is one; static ground may hold
    // contacts with a great many bodies, and each would have to be skipped.
    if (body->GetType() == b2_staticBody) std::swap(body, otherBody);
    // Stops at the 8 points a Collision2D can hold. A Box2D manifold has at most 2, so four full
    // contacts fill it.
    for (b2ContactEdge* e = body->GetContactList(); e && p.count < Collision2D::kMaxContacts; e = e->next) {
        if (e->other != otherBody) continue;  // (two colliders of one body never touch)
        b2Contact* k = e->contact;
        if (!k->IsTouching() || !k->IsEnabled() || involvesSensor(k)) continue;
        Collider2D* x = colliderOf(k->GetFixtureA());
        Collider2D* y = colliderOf(k->GetFixtureB());
        bool flip;
        if (x == ca && y == cb) flip = false;
        else if (x == cb && y == ca) flip = true;
        else continue;
        const b2Manifold* m = k->GetManifold();
        b2WorldManifold wm;
        k->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to fixture B. If A belongs to the pair's b, the
        // sign turns it round, so stored normals run from a to b throughout.
        float s = flip ? -1.f : 1.f;
        for (int i = 0; i < m->pointCount && p.count < Collision2D::kMaxContacts; ++i) {
            ContactPoint2D& cp = p.points[p.count++];
            cp.point = toVec(wm.points[i]);
            cp.normal = {wm.normal.x * s, wm.normal.y * s};
            cp.separation = wm.separations[i];
            cp.normalImpulse = m->points[i].normalImpulse;
            cp.tangentImpulse = m->points[i].tangentImpulse;
        }
    }
}

namespace {
// The callbacks the components of a collider's object and of its body's object override.
std::uint32_t receiverMask(const Collider2D* c) {
    // A result of 0 means that nobody would listen on this side; dispatch then queues nothing for
    // it.
    if (!c || c->destroyed()) return 0;
    const GameObject* g = c->gameObject();
    if (!g) return 0;
    std::uint32_t m = g->callbackMask();
    if (Rigidbody2D* rb = c->attachedRigidbody()) m |= rb->gameObject()->callbackMask();
    return m;
}

constexpr std::uint32_t kCollisionBits = kOnCollisionEnter | kOnCollisionStay | kOnCollisionExit;
// The callback bits run enter, stay, exit in the order of the phases.
template <typename Phase>
std::uint32_t callbackBit(Phase phase, bool trigger) {
    return (trigger ? kOnTriggerEnter : kOnCollisionEnter) << static_cast<unsigned>(phase);
}
}  // namespace

void PhysicsWorld::dispatch() {
    // Nothing began or ended, nobody started listening, and the last delivery had nothing to
    // deliver and no points to build: this one would have none either (a world at rest).
    const std::uint64_t masks = GameObject::callbackMaskChangeCount();
    if (!contactsChanged_ && lastDeliveryIdle_ && masks == seenMaskChanges_) return;
    contactsChanged_ = false;
    seenMaskChanges_ = masks;
    int built = 0;
    // Works in two passes. The first sorts the pairs into events by phase and stores contact data;
    // the second calls the receivers. Keeping them apart lets a receiver change bodies and
    // colliders without affecting which events the others get.
    for (auto& list : events_) list.clear();
    // The state at the end of the step against the one the last delivery saw: touching now and
    // not then = enter, in both (same shapes, same kind) = stay, then and not now = exit.
    for (std::uint32_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        const bool now = p.touching > 0;
        if (!now && !p.reported) continue;
        const bool trig = now && p.trigger();
        // A touching pair also counts as new if a collider was attached again or the pair changed
        // between solid and trigger. Such a pair gets an exit of the old kind along with the
        // enter: a solid collider made a trigger while touching yields a collision exit and a
        // trigger enter.
        const bool fresh =
            now && (!p.reported || p.reportedGenA != p.genA || p.reportedGenB != p.genB || p.reportedTrigger != trig);
        std::uint32_t maskA, maskB;
        if (now) {
            maskA = receiverMask(p.ca);
            maskB = receiverMask(p.cb);
        } else {
            // The collider pointers were cleared when the last contact ended, so the ids are
            // looked up instead; a destroyed collider resolves to null and has no receivers.
            maskA = receiverMask(static_cast<Collider2D*>(Object::resolve(p.a)));
            maskB = receiverMask(static_cast<Collider2D*>(Object::resolve(p.b)));
        }
        auto add = [&](ContactPhase phase, bool trigger) {
            const std::uint32_t bit = callbackBit(phase, trigger);
            // Bit 0 stands for a and bit 1 for b, so 3 means both sides listen. Events without a
            // listener are not queued.
            const std::uint32_t sides = ((maskA & bit) ? 1u : 0u) | ((maskB & bit) ? 2u : 0u);
            if (sides) events_[static_cast<std::size_t>(phase)].push_back({i, sides, trigger});
        };
        if (p.reported && (!now || fresh)) add(ContactPhase::Exit, p.reportedTrigger);
        if (fresh) add(ContactPhase::Enter, trig);
        else if (now) add(ContactPhase::Stay, trig);
        // Contact data as the step left it, before any receiver can change the world.
        if (now && !trig && ((maskA | maskB) & kCollisionBits)) {
            // Done even if the only listener wants exits: an exit shows the points of the last
            // touching step, and they must be stored while the contact exists.
            buildPoints(p);
            ++built;
        }
        // Saved before any callback runs. If a receiver ends the contact, the pair still counts as
        // reported and its exit comes with the next delivery.
        p.reported = now;
        p.reportedTrigger = trig;
        p.reportedGenA = p.genA;
        p.reportedGenB = p.genB;
    }
    lastDeliveryIdle_ = built == 0 && std::all_of(std::begin(events_), std::end(events_),
                                                  [](const std::vector<Event>& list) { return list.empty(); });
    // One phase is finished for all pairs before the next begins, so a pair that was both left and
    // entered in this step gets its enter before its exit.
    for (std::size_t k = 0; k < kContactPhases; ++k) {
        const auto phase = static_cast<ContactPhase>(k);
        for (const Event& e : events_[k]) {
            // The index stays right during delivery: contacts ended by a receiver only lower
            // counts, and ended pairs are erased after the loop.
            Pair& p = pairs_[e.index];
            for (int side = 0; side < 2; ++side) {
                if (!(e.sides & (1u << side))) continue;
                if (e.trigger) deliverTrigger(p, phase, side == 0);
                else deliverCollision(p, phase, side == 0);
            }
        }
    }
    // What `touching` answers until the next delivery; exit data for the next step.
    listedPairs_ = 0;
    for (Pair& p : pairs_) {
        // A snapshot for touching(), whose answers therefore hold from one delivery to the next
        // even if shapes go away in between.
        p.listed = p.reported;
        listedPairs_ += p.listed ? 1 : 0;
        if (p.pointSet == kNoPointSet) continue;
        // (Pairs nobody listens to keep no points: an exit then reports none.)
        PointSet& ps = pointSets_[p.pointSet];
        // Returns sets that were not rebuilt in this step, which includes those of pairs whose
        // exit was just delivered, now that the last points have been used.
        if (ps.builtStep != steps_ || (!p.reported && p.touching == 0)) {
            releasePoints(p);
            continue;
        }
        // Kept apart from the current points because a pair can exit and enter in one step: the
        // enter then shows the new points and the exit those of the step before.
        ps.lastCount = ps.count;
        std::copy(ps.points, ps.points + ps.lastCount, ps.lastPoints);
    }
    // Pairs that are still reported stay, even with a count of 0, since they are owed an exit.
    std::erase_if(pairs_, [](const Pair& p) { return !p.reported && p.touching == 0; });
}

namespace {
// Calls `fn` on every live, enabled component of the receiver collider's object and of its body's
// object that overrides the callback `bit`; stops as soon as an object goes inactive.
template <typename Fn>
void forReceivers(Collider2D& self, ObjectId bodyObject, std::uint32_t bit, Fn&& fn) {
    GameObject* g = self.gameObject();
    // Objects are re-resolved after every call: a receiver may destroy anything, even at once.
    // (Only a callback can change anything: the object is looked up again after each one.)
    auto run = [&](ObjectId oid) {
        auto* o = static_cast<GameObject*>(Object::resolve(oid));
        if (!o || !(o->callbackMask() & bit)) return;
        for (std::size_t i = 0;; ++i) {
            // The size and the active state are read afresh on each round, because the previous
            // callback may have added or removed components or switched the object off.
            if (!o || o->destroyed() || !o->activeInHierarchy() || i >= o->contactReceivers().size()) return;
            Component* c = o->contactReceivers()[i];
            if (c->destroyed() || !(c->callbackMask() & bit)) continue;
            if (c->isBehaviour() && !activeAndEnabled(*static_cast<Behaviour*>(c))) continue;
            fn(*c);
            o = static_cast<GameObject*>(Object::resolve(oid));
        }
    };
    if (!g || g->destroyed() || !g->activeInHierarchy()) return;
    // The id is copied before the first callback; afterwards the collider and its object may be
    // gone. The body's object was passed in as an id for the same reason.
    ObjectId selfObject = g->id();
    run(selfObject);
    // A collider on the body's own object is served once, not twice.
    if (bodyObject.valid() && !(bodyObject == selfObject)) run(bodyObject);
}

ObjectId bodyObjectOf(const Collider2D& c) {
    if (Rigidbody2D* rb = c.attachedRigidbody()) return rb->gameObject()->id();
    return {};
}
}  // namespace

void PhysicsWorld::fillCollision(const Pair& p, Collider2D& self, Collider2D& other, bool toA, bool last,
                                 Collision2D& out) const {
    out.collider = &other;
    out.otherCollider = &self;
    out.rigidbody = other.attachedRigidbody();
    out.otherRigidbody = self.attachedRigidbody();
    out.gameObject = other.gameObject();
    out.transform = other.transform();
    auto velocity = [](const Rigidbody2D* rb) {
        // No body means no motion: a receiver moving at (2, 0) against static ground sees a
        // relative velocity of (-2, 0).
        return rb && rb->body_ ? toVec(rb->body_->GetLinearVelocity()) : Vec2{};  // Rigidbody2D::velocity
    };
    Vec2 vo = velocity(out.rigidbody);
    Vec2 vs = velocity(out.otherRigidbody);
    out.relativeVelocity = vo - vs;
    const PointSet* ps = p.pointSet == kNoPointSet ? nullptr : &pointSets_[p.pointSet];
    // For an exit the points of the last touching step are used; a pair without a set reports no
    // contacts.
    const int count = !ps ? 0 : last ? ps->lastCount : ps->count;
    const ContactPoint2D* points = !ps ? nullptr : last ? ps->lastPoints : ps->points;
    out.contactCount = count;
    // Stored normals point from a towards b; a receiver sees them pointing from the other to it.
    float s = toA ? -1.f : 1.f;
    for (int i = 0; i < count; ++i) {
        out.contacts[i] = points[i];
        out.contacts[i].normal = {points[i].normal.x * s, points[i].normal.y * s};
    }
}

void PhysicsWorld::deliverCollision(Pair& p, ContactPhase phase, bool toA) {
    // Looked up by id at delivery, since an earlier receiver in the same pass may have destroyed
    // either collider.
    auto* self = static_cast<Collider2D*>(Object::resolve(toA ? p.a : p.b));
    auto* other = static_cast<Collider2D*>(Object::resolve(toA ? p.b : p.a));
    if (!self || !other || self->destroyed() || other->destroyed()) return;
    Collision2D col;
    fillCollision(p, *self, *other, toA, phase == ContactPhase::Exit, col);
    forReceivers(*self, bodyObjectOf(*self), callbackBit(phase, false), [&](Component& c) {
        // Re-check the other side: an earlier receiver may have destroyed it.
        if (!Object::resolve(toA ? p.b : p.a) || other->destroyed()) return;
        if (phase == ContactPhase::Enter) c.onCollisionEnter2D(col);
        else if (phase == ContactPhase::Stay) c.onCollisionStay2D(col);
        else c.onCollisionExit2D(col);
    });
}

void PhysicsWorld::deliverTrigger(const Pair& p, ContactPhase phase, bool toA) {
    auto* self = static_cast<Collider2D*>(Object::resolve(toA ? p.a : p.b));
    auto* other = static_cast<Collider2D*>(Object::resolve(toA ? p.b : p.a));
    if (!self || !other || self->destroyed() || other->destroyed()) return;
    ObjectId otherId = other->id();
    forReceivers(*self, bodyObjectOf(*self), callbackBit(phase, true), [&](Component& c) {
        // The id is checked before the pointer is used: once the object no longer resolves,
        // reading its destroyed state would touch freed memory.
        if (!Object::resolve(otherId) || other->destroyed()) return;
        if (phase == ContactPhase::Enter) c.onTriggerEnter2D(*other);
        else if (phase == ContactPhase::Stay) c.onTriggerStay2D(*other);
        else c.onTriggerExit2D(*other);
    });
}

// Answers from the last delivery, not from Box2D's present contacts, and triggers count as
// touching too. With b given, only that collider counts and the mask is ignored; with null, any
// touching collider on a layer in the mask will do.
bool PhysicsWorld::touching(const Collider2D& a, const Collider2D* b, int layerMask) const {
    for (const Pair& p : pairs_) {
        if (!p.listed) continue;
        const Collider2D* o = nullptr;
        if (p.a == a.id()) o = static_cast<Collider2D*>(Object::resolve(p.b));
        else if (p.b == a.id()) o = static_cast<Collider2D*>(Object::resolve(p.a));
        else continue;
        if (!o || o->destroyed()) continue;
        if (b ? o == b : ((layerMask >> (o->gameObject()->layer() & 31)) & 1)) return true;
    }
    return false;
}

// Attaches again those colliders under root that no longer hang on the right body, for instance
// after a change of parent. Inactive objects are searched too, but colliders not enabled for
// physics are left alone.
void PhysicsWorld::rehomeColliders(GameObject& root) {
    std::vector<Collider2D*> list;
    root.getComponentsInChildren(list, true);
    for (Collider2D* c : list) {
        if (!c->enableCalledForPhysics()) continue;
        Rigidbody2D* want = Rigidbody2D::nearest(c->gameObject());
        // A Rigidbody2D without a Box2D body cannot carry fixtures, so the collider is treated as
        // static.
        if (want && !want->box2dBody()) want = nullptr;
        // In order means that fixtures exist, the body is the wanted one, and the collider has a
        // static body of its own exactly when no Rigidbody2D carries it. Colliders that pass are
        // not rebuilt, which spares them a needless exit and enter.
        bool ok = !c->fixtures_.empty() && c->rigidbody_ == want && (want != nullptr) == (c->staticBody_ == nullptr);
        if (!ok) c->attach();
    }
}

}  // namespace bn
