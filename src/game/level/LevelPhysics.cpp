// SPDX-License-Identifier: MIT

#include "game/level/LevelPhysics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

namespace {

// The engine's physics world.
class EnginePhysics final : public LevelPhysics {
public:
    bool raycast(bn::Vec2 origin, bn::Vec2 dir, float length, int mask, LevelRayHit& hit) override {
        const bn::RaycastHit2D h = bn::Physics2D::raycast(origin, dir, length, mask);
        // On a miss `hit` keeps whatever the caller had in it, so read it only after a true
        // result.
        if (!h) return false;
        hit.object = h.collider->gameObject();
        hit.point = h.point;
        hit.distance = h.distance;
        return hit.object != nullptr;
    }
    // `out` is not cleared, so a caller reusing a vector must empty it first. The count covers
    // only this call's additions.
    int overlapCircleAll(bn::Vec2 center, float radius, int mask, std::vector<bn::GameObject*>& out) override {
        bn::Physics2D::overlapCircleAll(center, radius, colliders_, mask);
        int added = 0;
        for (bn::Collider2D* c : colliders_)
            if (bn::GameObject* g = c ? c->gameObject() : nullptr) {
                out.push_back(g);
                ++added;
            }
        // Clearing keeps the capacity for the next query but leaves no collider pointers behind
        // that could outlive their objects.
        colliders_.clear();
        return added;
    }
    bool addForceAtPosition(bn::GameObject* o, bn::Vec2 force, bn::Vec2 point) override {
        bn::Rigidbody2D* b = o ? o->getComponent<bn::Rigidbody2D>() : nullptr;
        if (!b) return false;
        b->addForceAtPosition(force, point);
        return true;
    }
    bool addForce(bn::GameObject* o, bn::Vec2 force) override {
        bn::Rigidbody2D* b = o ? o->getComponent<bn::Rigidbody2D>() : nullptr;
        if (!b) return false;
        b->addForce(force);
        return true;
    }
    void setConstraints(bn::GameObject* o, BodyConstraints c) override {
        bn::Rigidbody2D* b = o ? o->getComponent<bn::Rigidbody2D>() : nullptr;
        if (!b) return;
        // Any value other than FreezePositionX ends up as no constraints, so a new enumerator
        // needs its own case here.
        b->setConstraints(c == BodyConstraints::FreezePositionX ? bn::FreezePositionX : bn::ConstraintsNone);
    }

private:
    std::vector<bn::Collider2D*> colliders_;  // reused between queries
};

// Not owned: whoever installs an object must keep it alive until another one or nullptr replaces
// it.
LevelPhysics* gInstalled = nullptr;

}  // namespace

LevelPhysics& LevelPhysics::get() {
    // Tested on every call, so an install takes effect at the next get(); a reference kept from
    // before still points at the earlier services.
    if (gInstalled) return *gInstalled;
    // Built on the first call that finds nothing installed, so a test that installs its own
    // services beforehand never creates it.
    static EnginePhysics engine;
    return engine;
}

void LevelPhysics::install(LevelPhysics* p) { gInstalled = p; }

}  // namespace game
