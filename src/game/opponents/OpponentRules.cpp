// SPDX-License-Identifier: MIT

#include "game/opponents/OpponentRules.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "game/level/MainEventsLog.h"
#include "game/level/NinjaMovementScript.h"

namespace game {

// Finds the ninja and level controller, casts rays for sight and strikes, and turns, puts to sleep
// or stops an opponent's parts. The functions hold no opponent state: callers pass in their
// objects and keep the results, including the dir that faceToward updates.
OpponentLinks OpponentLinks::find() {
    OpponentLinks l;
    if (bn::GameObject* p = bn::findWithTag("Player")) {
        l.player = p;
        l.playerScript = p->getComponent<NinjaMovementScript>();
    }
    bn::GameObject* m = bn::findWithTag("MainEventLog");
    // An object without the tag is still found by its name.
    if (!m) m = bn::findObject("MainEventLog");
    if (m) l.mainEvent = m->getComponent<MainEventsLog>();
    return l;
}

SightHit castRay(bn::Vec2 from, bn::Vec2 dir, float length, int mask) {
    SightHit h;
    // A shortened ray can drop below zero, such as 0.4 - 0.5 = -0.1; that counts as no hit.
    if (length <= 0) return h;
    const bn::RaycastHit2D r = bn::Physics2D::raycast(from, dir, length, mask);
    if (r) {
        h.object = r.gameObject();
        h.point = r.point;
    }
    return h;
}

SightHit castLine(bn::Vec2 from, bn::Vec2 to, int mask) {
    SightHit h;
    const bn::RaycastHit2D r = bn::Physics2D::linecast(from, to, mask);
    if (r) {
        h.object = r.gameObject();
        h.point = r.point;
    }
    return h;
}

bool sightBlocked(bn::Vec2 eye, bn::Vec3 playerPos, int mask) {
    const SightHit h = castLine(eye, playerPos + bn::Vec3{0, kPlayerAimHeight, 0}, mask);
    // A line that meets nothing counts as clear, not blocked.
    return h && !h.isPlayer();
}

bool spotsPlayer(bn::Vec2 eye, bn::Vec2 facing, float distance, int mask) {
    return castRay(eye, facing, distance, mask).isPlayer();
}

// The upper bound is exclusive, hence the + 1. A crit of 9 wins on 0 to 9, 10 of 99 values; a crit
// of 0 still wins on one.
bool criticalDraw(int crit) { return bn::Random::range(0, kCritDrawMax + 1) <= crit; }

bool faceToward(bn::GameObject& sprite, bn::Vec3 originalScale, float selfX, float targetX, bn::Vec2& dir) {
    bn::Transform* t = sprite.transform();
    const bn::Vec3 s = t->localScale();
    const float mag = std::fabs(originalScale.x);
    bool right = s.x > 0;
    // Both comparisons are strict, so at equal x the facing stays. dir is written only on a turn
    // and must therefore match the sprite's sign from the start.
    if (right && selfX > targetX) {
        t->setLocalScale({-mag, s.y, 1});
        dir = {-1, 0};
        right = false;
    }
    if (!right && selfX < targetX) {
        t->setLocalScale({mag, t->localScale().y, 1});
        dir = {1, 0};
        right = true;
    }
    return right;
}

void setAwakeParts(bn::Animator* anim, bn::Rigidbody2D* body, bool on) {
    if (on) {
        if (anim) {
            anim->gameObject()->setActive(true);
            anim->setEnabled(true);
        }
        if (body) body->setBodyType(bn::RigidbodyType2D::Dynamic);
    } else {
        // A kinematic body is not pulled by gravity, so the sleeper stays where it is.
        if (body) body->setBodyType(bn::RigidbodyType2D::Kinematic);
        if (anim) {
            anim->setEnabled(false);
            anim->gameObject()->setActive(false);
        }
    }
}

bn::Rigidbody2D* bodyOf(bn::GameObject& g) { return g.getComponent<bn::Rigidbody2D>(); }

void stopBody(bn::GameObject& g) {
    if (bn::Rigidbody2D* b = bodyOf(g)) b->setVelocity({0, 0});
}

void disableColliders(bn::GameObject& g) {
    thread_local std::vector<bn::Collider2D*> cs;
    // The buffer outlives the call, so pointers from the previous object must be dropped first.
    cs.clear();
    g.getComponentsInChildren<bn::Collider2D>(cs, true);
    for (bn::Collider2D* c : cs) c->setEnabled(false);
}

}  // namespace game
