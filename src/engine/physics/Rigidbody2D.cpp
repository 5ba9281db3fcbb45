// SPDX-License-Identifier: MIT

#include "engine/physics/Rigidbody2D.h"
#include "engine/core/InputCheck.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace bn {

// Keeps a component's settings and a Box2D body in step. Scene fields hold what was asked for,
// applied_ holds what the body last received, and applySettings() pushes the difference while
// applyMass() lays the chosen mass over the one Box2D computes. The body lives from onEnable() to
// onDisable(), and colliders are re-homed at both ends. Before a body exists, setters of settings
// still store their field, but forces and velocities are dropped. Angles are degrees here and
// radians in Box2D, and vectors and torques are brought within the physics bounds before they
// reach the body.
BN_REGISTER(Rigidbody2D) {
    c.enumField("bodyType", &Rigidbody2D::bodyType, {"Dynamic", "Kinematic", "Static"});
    c.field("gravityScale", &Rigidbody2D::gravityScale).bounded(kMaxFieldMagnitude);
    c.field("linearDrag", &Rigidbody2D::linearDrag).bounded(kMaxFieldMagnitude);
    c.field("angularDrag", &Rigidbody2D::angularDrag).bounded(kMaxFieldMagnitude);
    c.field("mass", &Rigidbody2D::mass).bounded(kMaxFieldMagnitude);
    c.field("useAutoMass", &Rigidbody2D::useAutoMass);
    c.field("constraints", &Rigidbody2D::constraints);
    c.field("isBullet", &Rigidbody2D::isBullet);
    c.field("startAwake", &Rigidbody2D::startAwake);
    // Velocities go through accessors because the body holds them, not a field: without a body
    // they read as zero and a write is lost.
    c.property<Vec2>("velocity", &Rigidbody2D::velocity, &Rigidbody2D::setVelocity).bounded(kMaxFieldMagnitude);
    c.property<float>("angularVelocity", &Rigidbody2D::angularVelocity, &Rigidbody2D::setAngularVelocity)
        .bounded(kMaxFieldMagnitude);
    c.method("WakeUp", &Rigidbody2D::wakeUp);
    c.method("Sleep", &Rigidbody2D::sleep);
}

namespace {
// Static is the fallback, so a number outside the enum also gives a body that does not move.
b2BodyType toB2(RigidbodyType2D t) {
    return t == RigidbodyType2D::Dynamic     ? b2_dynamicBody
           : t == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                             : b2_staticBody;
}
// Every vector handed to the body (positions, velocities, forces) within the physics bounds.
inline b2Vec2 v2(Vec2 v) {
    const Vec2 b = physics_bounds::point(v);
    return {b.x, b.y};
}
inline float scalar(float v) { return physics_bounds::coordinate(v); }

// True when Box2D can take `md` for a dynamic body: finite, and an inertia about the centre of mass
// that rounding cannot take to zero (Box2D asserts on that).
bool massFits(const b2Body& body, const b2MassData& md) {
    const double m = md.mass, I = md.I, cc = double(md.center.x) * md.center.x + double(md.center.y) * md.center.y;
    if (!std::isfinite(m) || !std::isfinite(I) || !std::isfinite(cc) || m <= 0) return false;
    if (I <= 0 || body.IsFixedRotation()) return true;  // Box2D keeps no inertia then
    // The inertia is about the body's origin, so the part owed to the centre's offset comes off
    // first. With m = 1, I = 10 and a centre 3 m away, 10 - 9 = 1 is above 0.01 and fits; an
    // offset whose square is 9.995 leaves 0.005 and does not.
    return I - m * cc > 1e-3 * I;
}
}  // namespace

Rigidbody2D::Rigidbody2D() {
    // settingsApplied() compares the scene fields with applied_ as one block of bytes.
    [[maybe_unused]] const auto* first = reinterpret_cast<const unsigned char*>(&bodyType);
    // The scene fields must lie at the same distances from bodyType as their twins in Settings, so
    // reordering or inserting a field in one place means doing it in the other.
    assert(reinterpret_cast<const unsigned char*>(&isBullet) - first == std::ptrdiff_t(offsetof(Settings, isBullet)));
    assert(reinterpret_cast<const unsigned char*>(&constraints) - first ==
           std::ptrdiff_t(offsetof(Settings, constraints)));
}

// Uses existing() so that teardown never creates a world. When the world is already gone its
// bodies went with it, and the pointer is simply dropped.
Rigidbody2D::~Rigidbody2D() {
    if (body_)
        if (PhysicsWorld* w = PhysicsWorld::existing()) {
            w->removeBody(*this);
            w->destroyBody(body_);
        }
    body_ = nullptr;
}

void Rigidbody2D::awake() {}

void Rigidbody2D::onEnable() {
    PhysicsWorld& w = PhysicsWorld::get();
    if (!body_) {
        Transform* t = transform();
        Vec3 p = t->position();
        body_ = w.createBody(bodyType, {p.x, p.y}, t->rotationZ(), this);
        body_->SetAwake(startAwake);
        // Notes which transform version the body's pose was taken from, so that later writes to
        // the transform can be told apart from it.
        poseVersion_ = t->version();
        frozenAt_ = {p.x, p.y};
        // createBody() was already given the type, so marking it applied makes applySettings()
        // skip its type switch.
        applied_.bodyType = bodyType;
        applySettings(true);
        w.addBody(*this);
    }
    w.rehomeColliders(*gameObject());
    // The mass was first applied before the colliders were re-homed to this body; their shapes
    // change the mass data, so it is worked out again.
    applyMass();
}

void Rigidbody2D::onDisable() {
    PhysicsWorld* w = PhysicsWorld::existing();
    if (!w || !body_) return;
    // Colliders leave with the body (their fixtures die with it), then re-home: to a body further
    // up, to their own static body, or nowhere (still waiting on this one).
    std::vector<Collider2D*> mine;
    // The list is gathered before anything is detached because it is needed twice: to detach the
    // colliders and, further down, to attach them again.
    for (std::size_t i = 0; i < w->colliderCount(); ++i)
        if (Collider2D* c = w->colliderAt(i); c && c->rigidbody_ == this) mine.push_back(c);
    for (Collider2D* c : mine) c->detach();
    w->removeBody(*this);
    w->destroyBody(body_);
    body_ = nullptr;
    // Colliders look for a new home only while the object stays active and this component lives
    // on; onDestroy() does its own re-homing.
    if (!destroyed() && gameObject()->activeInHierarchy())
        for (Collider2D* c : mine)
            if (c->wantsWorld_) c->attach();
}

// Searches g itself first, then its parents, and returns null when none has a body. A disabled
// Rigidbody2D still counts, since only destroyed or dying ones are passed over.
Rigidbody2D* Rigidbody2D::nearest(GameObject* g) {
    for (; g; g = g->parent())
        for (auto& c : g->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && !rb->destroyed() && !rb->dying_) return rb;
    return nullptr;
}

void Rigidbody2D::onDestroy() {
    // Set before anything else so that nearest() no longer finds this body while its colliders
    // look for another.
    dying_ = true;
    onDisable();
    // A destroyed body no longer owns its colliders: they become static or join a parent's body.
    if (PhysicsWorld* w = PhysicsWorld::existing())
        if (gameObject() && gameObject()->activeInHierarchy()) w->rehomeColliders(*gameObject());
}

namespace {
// Settings compare by their bits, as settingsApplied() does.
bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
}  // namespace

void Rigidbody2D::applySettings(bool all) {
    if (!body_) return;
    bool remass = all;  // Box2D resets or recomputes the mass data on some changes
    if (applied_.bodyType != bodyType) {
        // Box2D clears the velocities when a body turns static, so they are read before the switch
        // and written back for the moving types.
        b2Vec2 v = body_->GetLinearVelocity();
        float av = body_->GetAngularVelocity();
        body_->SetType(toB2(bodyType));
        applied_.bodyType = bodyType;
        if (bodyType != RigidbodyType2D::Static) {
            body_->SetLinearVelocity(v);
            body_->SetAngularVelocity(av);
        }
        remass = true;
    }
    // Comparing bits means an unchanged NaN is not pushed again, while 0 and -0 count as
    // different.
    if (all || !same(applied_.gravityScale, gravityScale)) body_->SetGravityScale(applied_.gravityScale = gravityScale);
    if (all || !same(applied_.linearDrag, linearDrag)) body_->SetLinearDamping(applied_.linearDrag = linearDrag);
    if (all || !same(applied_.angularDrag, angularDrag)) body_->SetAngularDamping(applied_.angularDrag = angularDrag);
    if (all || applied_.constraints != constraints) {
        // Must run before applied_.constraints is overwritten. The anchor moves to the present
        // position only when the frozen axes change; toggling rotation alone keeps the old one.
        if ((constraints & FreezePosition) != (applied_.constraints & FreezePosition)) {
            b2Vec2 p = body_->GetPosition();
            frozenAt_ = {p.x, p.y};
        }
        applied_.constraints = constraints;
        const bool fixed = (constraints & FreezeRotation) != 0;
        if (body_->IsFixedRotation() != fixed) {
            body_->SetFixedRotation(fixed);
            // Box2D recomputes the mass from the shapes' density on this switch; a set mass must
            // survive it (a dash's rotation lock left the ninja at a third of its mass).
            remass = true;
        }
        if (fixed) body_->SetAngularVelocity(0);
        if (PhysicsWorld* w = PhysicsWorld::existing()) w->bodyNeedsChanged(*this);
    }
    if (all || applied_.isBullet != isBullet) body_->SetBullet(applied_.isBullet = isBullet);
    if (remass || !same(applied_.mass, mass) || applied_.useAutoMass != useAutoMass) applyMass();
}

void Rigidbody2D::applyMass() {
    if (!body_) return;
    // Recorded before any early return, so a mass that is refused below counts as applied and is
    // not tried again until a setting changes.
    applied_.mass = mass;
    applied_.useAutoMass = useAutoMass;
    // Goes back to the mass given by the shapes' density, which is also the result whenever this
    // returns early.
    body_->ResetMassData();
    if (useAutoMass || body_->GetType() != b2_dynamicBody) return;
    b2MassData md;
    body_->GetMassData(&md);
    // clamp() would let NaN through, hence the separate test. Zero, negative and NaN masses become
    // kMinMass without a report; 2e9 becomes 1e9 and is reported.
    const float m = std::isnan(mass) ? physics_bounds::kMinMass
                                     : std::clamp(mass, physics_bounds::kMinMass, physics_bounds::kMaxMass);
    if (m != mass && mass > 0) physics_bounds::reportClamped("the mass", gameObject()->path());
    // Keep the shape's centre and inertia distribution, scaled to the chosen mass.
    if (md.mass > 0) md.I = md.I * (m / md.mass);
    else md.I = m * 0.1f;
    // Shapes that give mass 4 and inertia 2, with a mass of 10 chosen, end with inertia 2 * (10 /
    // 4) = 5. Without any mass from shapes the inertia is a tenth of the chosen mass.
    md.mass = m;
    if (!massFits(*body_, md)) {
        physics_bounds::reportClamped("the mass", gameObject()->path());
        return;  // the shapes' own mass stays
    }
    body_->SetMassData(&md);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return {};
    const b2Vec2& v = body_->GetLinearVelocity();
    return {v.x, v.y};
}
void Rigidbody2D::setVelocity(Vec2 v) {
    if (!body_) return;
    if (constraints & FreezePositionX) v.x = 0;
    if (constraints & FreezePositionY) v.y = 0;
    body_->SetLinearVelocity(v2(v));
    // A zero velocity does not wake a sleeping body, so stopping one each frame lets it rest.
    if (v.x != 0 || v.y != 0) body_->SetAwake(true);
}
float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * math::kRad2Deg : 0.f; }
void Rigidbody2D::setAngularVelocity(float d) {
    if (!body_ || (constraints & FreezeRotation)) return;
    body_->SetAngularVelocity(scalar(d * math::kDeg2Rad));
    if (d != 0) body_->SetAwake(true);
}
Vec2 Rigidbody2D::position() const {
    if (!body_) return transform() ? Vec2(transform()->position()) : Vec2{};
    const b2Vec2& p = body_->GetPosition();
    return {p.x, p.y};
}
float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * math::kRad2Deg : transform()->rotationZ(); }

void Rigidbody2D::setPosition(Vec2 p) {
    Transform* t = transform();
    t->setPosition({p.x, p.y, t->position().z});
    if (body_) {
        body_->SetTransform(v2(p), body_->GetAngle());
        // Read after the transform was written, so this move is not taken for an outside teleport.
        // The freeze anchor follows too, or a frozen axis would still refer to the old place.
        poseVersion_ = t->version();
        frozenAt_ = p;
    }
}
void Rigidbody2D::setRotation(float deg) {
    Transform* t = transform();
    Vec3 e = t->eulerAngles();
    t->setEulerAngles({e.x, e.y, deg});
    if (body_) {
        body_->SetTransform(body_->GetPosition(), physics_bounds::angle(deg * math::kDeg2Rad));
        poseVersion_ = t->version();
    }
}
// A kinematic body only stores its target here and is reported to the world as having work; a
// second call before the target is used replaces it. Other types, or no body, jump at once through
// setPosition().
void Rigidbody2D::movePosition(Vec2 p) {
    if (body_ && body_->GetType() == b2_kinematicBody) {
        hasKinematicTarget_ = true;
        kinematicTarget_ = physics_bounds::point(p);
        if (PhysicsWorld* w = PhysicsWorld::existing()) w->bodyNeedsChanged(*this);
        return;
    }
    setPosition(p);
}
void Rigidbody2D::moveRotation(float deg) {
    if (body_ && body_->GetType() == b2_kinematicBody) {
        hasKinematicRotTarget_ = true;
        const float rad = deg * math::kDeg2Rad;
        // Degrees are kept exactly while the angle is in bounds: 720 stays 720. 600000 degrees is
        // about 10472 radians, beyond kMaxAngle, and is wrapped to about -120. NaN becomes 0.
        kinematicTargetRot_ = physics_bounds::angle(rad) == rad ? deg : physics_bounds::angle(rad) * math::kRad2Deg;
        if (PhysicsWorld* w = PhysicsWorld::existing()) w->bodyNeedsChanged(*this);
        return;
    }
    setRotation(deg);
}

void Rigidbody2D::addForce(Vec2 f, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(v2(f), true);
    else body_->ApplyForceToCenter(v2(f), true);
}
void Rigidbody2D::addForceAtPosition(Vec2 f, Vec2 p, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse(v2(f), v2(p), true);
    else body_->ApplyForce(v2(f), v2(p), true);
}
void Rigidbody2D::addRelativeForce(Vec2 f, ForceMode2D mode) {
    if (!body_) return;
    // Turns the force from the body's axes to the world's: on a body rotated by 90 degrees, (1, 0)
    // becomes (0, 1). The check for a dynamic body is left to addForce().
    b2Vec2 w = body_->GetWorldVector(v2(f));
    addForce({w.x, w.y}, mode);
}
void Rigidbody2D::addTorque(float t, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody || (constraints & FreezeRotation)) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(scalar(t), true);
    else body_->ApplyTorque(scalar(t), true);
}

void Rigidbody2D::setBodyType(RigidbodyType2D t) {
    bodyType = t;
    applySettings();
}
void Rigidbody2D::setGravityScale(float g) {
    gravityScale = g;
    applySettings();
}
void Rigidbody2D::setLinearDrag(float d) {
    linearDrag = d;
    applySettings();
}
void Rigidbody2D::setAngularDrag(float d) {
    angularDrag = d;
    applySettings();
}
void Rigidbody2D::setConstraints(int flags) {
    constraints = flags;
    applySettings();
}
void Rigidbody2D::setFreezeRotation(bool on) {
    setConstraints(on ? (constraints | FreezeRotation) : (constraints & ~FreezeRotation));
}
void Rigidbody2D::setMass(float m) {
    mass = m;
    // With automatic mass still on, applyMass() would return before using the new value.
    useAutoMass = false;
    applyMass();
}
void Rigidbody2D::setUseAutoMass(bool on) {
    useAutoMass = on;
    applyMass();
}
// The mass Box2D works with, which can differ from the field after clamping or a refusal, and is 0
// without a body.
float Rigidbody2D::currentMass() const { return body_ ? body_->GetMass() : 0.f; }
Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (!body_) return position();
    const b2Vec2& c = body_->GetWorldCenter();
    return {c.x, c.y};
}
bool Rigidbody2D::isAwake() const { return body_ && body_->IsAwake(); }
void Rigidbody2D::wakeUp() {
    if (body_) body_->SetAwake(true);
}
void Rigidbody2D::sleep() {
    if (body_) body_->SetAwake(false);
}

// Walks every collider slot in the world, skipping null ones, so the cost grows with the world and
// not with this body.
int Rigidbody2D::attachedColliderCount() const {
    PhysicsWorld* w = PhysicsWorld::existing();
    if (!w) return 0;
    int n = 0;
    for (std::size_t i = 0; i < w->colliderCount(); ++i)
        if (Collider2D* c = w->colliderAt(i); c && c->rigidbody_ == this) ++n;
    return n;
}
Collider2D* Rigidbody2D::attachedCollider(int k) const {
    PhysicsWorld* w = PhysicsWorld::existing();
    if (!w) return nullptr;
    // k drops only on a match, because the test before it must pass first: k = 1 skips the first
    // attached collider and returns the second. Past the last one the result is null.
    for (std::size_t i = 0; i < w->colliderCount(); ++i)
        if (Collider2D* c = w->colliderAt(i); c && c->rigidbody_ == this && k-- == 0) return c;
    return nullptr;
}

}  // namespace bn
