// SPDX-License-Identifier: MIT

// The ninja's body: every velocity, force and gravity access of the controller goes through
// these few functions, so the controller's rules read the same whatever the body does.
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/NinjaMovementScript.h"
#include "game/level/XacChetChay.h"

namespace game {

bn::Rigidbody2D* NinjaMovementScript::body() const { return getComponent<bn::Rigidbody2D>(); }

bn::Vec2 NinjaMovementScript::velocity() const {
    bn::Rigidbody2D* b = body();
    return b ? b->velocity() : bn::Vec2{};
}

void NinjaMovementScript::setVelocity(bn::Vec2 v) {
    if (bn::Rigidbody2D* b = body()) b->setVelocity(v);
}

void NinjaMovementScript::addForce(bn::Vec2 f) {
    if (bn::Rigidbody2D* b = body()) b->addForce(f);
}

// Pressing at the contact point puts no turn on the body; pressed at the centre of mass, a ninja
// resting on one corner (the foot of a slope, a ledge) is levered over it by the press.
void NinjaMovementScript::press(bn::Vec2 f, const bn::Vec2* at) {
    bn::Rigidbody2D* b = body();
    if (!b) return;
    if (at) b->addForceAtPosition(f, *at);
    else b->addForce(f);
}

bn::Vec2 NinjaMovementScript::centreOfMass() const {
    bn::Rigidbody2D* b = body();
    return b ? b->worldCenterOfMass() : bn::Vec2(transform()->position());
}

// The controller's torques are in degree units, like the angles they correct (the change of angular
// velocity in degrees per second is torque x time / inertia); the body takes newton-metres, so
// convert here. Unconverted, the ground alignment (angle x 1000 x step) spins the ninja tens of
// radians per second within one step and throws it off a slope.
void NinjaMovementScript::addTorque(float t) {
    if (bn::Rigidbody2D* b = body()) b->addTorque(t * bn::math::kDeg2Rad);
}

// The corpse waits inactive until shown, and messages reach no inactive object: call it directly.
void NinjaMovementScript::corpse(const std::string& kind, bn::Vec3 p) {
    bn::GameObject* o = ragdollTotal.get();
    XacChetChay* c = o && !o->destroyed() ? o->getComponent<XacChetChay>() : nullptr;
    if (!c) return;
    const bn::Vec2 at{p.x, p.y};
    if (kind == "Doc") c->DocAction(at);
    else if (kind == "Xien") c->XienAction(at);
    else if (kind == "Ban") c->BanAction(at);
    else if (kind == "Chay") c->ChayAction(at);
    else if (kind == "Giat") c->GiatAction(at);
}

float NinjaMovementScript::gravityScale() const {
    bn::Rigidbody2D* b = body();
    return b ? b->gravityScale : 0.f;
}

void NinjaMovementScript::setGravityScale(float g) {
    if (bn::Rigidbody2D* b = body()) b->setGravityScale(g);
}

void NinjaMovementScript::setFreezeRotation(bool on) {
    if (bn::Rigidbody2D* b = body()) b->setFreezeRotation(on);
}

bn::Vec2 NinjaMovementScript::worldGravity() const { return bn::Physics2D::gravity(); }

bn::Vec2 NinjaMovementScript::visualRight() const {
    bn::GameObject* v = NinjaVisualRoot.get();
    return v ? v->transform()->right() : transform()->right();
}

bn::Vec2 NinjaMovementScript::visualUp() const {
    bn::GameObject* v = NinjaVisualRoot.get();
    return v ? v->transform()->up() : transform()->up();
}

void NinjaMovementScript::setObjectLayer(int layer) {
    // Colliders pick up a layer change before the next step.
    gameObject()->setLayer(layer);
}

bn::GameObject* NinjaMovementScript::colliderObject(bn::Collider2D& c) const { return c.gameObject(); }

// Contact callbacks: the normals of one collision, pointing from the other object to the ninja.
void NinjaMovementScript::onCollisionEnter2D(const bn::Collision2D& c) {
    bn::Vec2 n[bn::Collision2D::kMaxContacts], p[bn::Collision2D::kMaxContacts];
    for (int i = 0; i < c.contactCount; ++i) n[i] = c.contacts[i].normal, p[i] = c.contacts[i].point;
    contactBegin(c.gameObject, n, c.contactCount, p);
}

void NinjaMovementScript::onCollisionStay2D(const bn::Collision2D& c) {
    bn::Vec2 n[bn::Collision2D::kMaxContacts], p[bn::Collision2D::kMaxContacts];
    for (int i = 0; i < c.contactCount; ++i) n[i] = c.contacts[i].normal, p[i] = c.contacts[i].point;
    contactStay(c.gameObject, n, c.contactCount, p);
}

void NinjaMovementScript::onCollisionExit2D(const bn::Collision2D& c) { contactEnd(c.gameObject, c.contactCount); }

}  // namespace game
