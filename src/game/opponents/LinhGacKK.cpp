// SPDX-License-Identifier: MIT

#include "game/opponents/LinhGacKK.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "game/level/EffectController.h"
#include "game/level/MainEventsLog.h"
#include "game/level/NinjaMovementScript.h"

namespace game {

using bn::GameObject;
using bn::Vec2;

// Runs a soldier back and forth between its outer borders while it chases, and wounds the ninja
// through a short contact ray. The shielded kind puts a raise and lower cycle around the same
// charge: lowering or raising zeroes both speeds, and a delayed DiTiep restores them from copies
// saved in awake, so awake has to run before any of this. The flag up, the animator bool and the
// shield child's height change together in setUp. Death leaves the soldier object in place and
// removes only its listed parts.
void LinhGacKK::DiXien(float dt) {
    if (speak) {
        if (MainEventsLog* m = mainEvent.get()) m->EnemyXienKK();
        speak = false;
    }
    charge(dt);
}

void LinhGacKK::charge(float dt) {
    GameObject* outL = boderOutL.get();
    GameObject* outR = boderOutR.get();
    if (!target) target = outR;
    bn::Transform* tr = transform();
    tr->setPosition(moveTowards(tr->position(), target->transform()->position(), speedFollow * dt));
    const float x = tr->position().x;
    GameObject* t = target.get();
    // The turn is tested after the move and against x alone, so a soldier that reaches or passes a
    // border gets the opposite one in the same step.
    if (t == outL && x <= xOf(outL)) target = outR;
    else if (t == outR && x >= xOf(outR)) target = outL;
    else if (t != outL && t != outR) {
        // The target is neither outer border here, for example an inner one set by afterHit. Past
        // a border the soldier heads back inside, otherwise it goes on the way it faces: with
        // borders at -10 and 10, x = 3 and dir.x = -1 it takes the left one.
        if (x <= xOf(outL)) target = outR;
        else if (x >= xOf(outR)) target = outL;
        else target = dir.x > 0 ? outR : outL;
    }
    face(xOf(target.get()));
    Vec2 at;
    if (!strikeRay(attackDistance, at)) return;
    NinjaMovementScript* ps = PlayerScript.get();
    if (ps->BVed) return;  // no sparks against the shield
    if (EffectController* fx = EffectController::find()) fx->ToeMau(at);
    ps->NinjaBiXien();
}

void LinhGacKK::afterHit() {
    const float px = player ? player->transform()->position().x : 0.f;
    // A ninja at x = 4 and a soldier at x = 6 give the left inner border; equal x gives the right
    // one.
    target = px < transform()->position().x ? boderInL : boderInR;
}

// ---- spiked-shield soldier ----

void LinhGai::awake() {
    LinhGacKK::awake();
    if (bn::Animator* a = anim.get()) a->setBool("Up", true);
    // Saved before the first lowering or raising sets the live speeds to 0; DiTiep has no other
    // source for them.
    speedtg = speed;
    speedFollowtg = speedFollow;
    if (GameObject* s = shield.get()) {
        shieldUpPos_ = s->transform()->localPosition();
        shieldPosKnown_ = true;
    }
}

void LinhGai::setUp(bool on) {
    up = on;
    if (bn::Animator* a = anim.get()) a->setBool("Up", on);
    if (GameObject* s = shield.get(); s && shieldPosKnown_) {
        const bn::Vec3 p = s->transform()->localPosition();
        // The height is worked out from the stored raised position, not the current one, so
        // repeated lowering does not add up: raised at 1.0, the shield goes to 0.3 each time.
        s->transform()->setLocalPosition({p.x, on ? shieldUpPos_.y : shieldUpPos_.y - kShieldLoweredDrop, p.z});
    }
}

void LinhGai::step(float dt) {
    if (EnemyDead) return;  // a dead shield soldier does nothing at all, not even sleep
    LinhGacKK::step(dt);
    // The shield is a sibling of the visual (a mirrored collider would be a different shape):
    // it is carried to the side the soldier faces.
    if (GameObject* s = shield.get(); s && shieldPosKnown_) {
        const bn::Vec3 p = s->transform()->localPosition();
        // Read after the base step, which may have turned the soldier. Only the size of the stored
        // offset counts: 0.4 or -0.4 both give -0.4 when facing left.
        const float side = std::fabs(shieldUpPos_.x) * (dir.x < 0 ? -1.f : 1.f);
        if (p.x != side) s->transform()->setLocalPosition({side, p.y, p.z});
    }
}

void LinhGai::activeChanged(bool on) {
    // Sleep marks the shield as up, so the first chase step after waking passes through HaKhien
    // again.
    if (!on) up = true;
    else if (bn::Animator* a = anim.get()) a->setBool("Up", up);
}

void LinhGai::DiXien(float dt) {
    // HaKhien zeroes speedFollow before charge uses it, so the soldier stands still in this step
    // while its contact ray still works.
    if (up) HaKhien();
    LinhGacKK::DiXien(dt);
}

void LinhGai::HaKhien() {
    if (!up) return;
    speed = 0;
    speedFollow = 0;
    setUp(false);
    if (bn::Animator* a = anim.get()) a->setTrigger("Action");
    invoke("DiTiep", kLowerStand);
}

void LinhGai::NangKhien() { invoke("NangSauTime", kRaiseDelay); }

void LinhGai::NangSauTime() {
    // Checked again when the delay ends, because the shield may have come up since the request.
    if (up) return;
    speed = 0;
    speedFollow = 0;
    setUp(true);
    if (bn::Animator* a = anim.get()) a->setTrigger("Action");
    invoke("DiTiep", kRaiseStand);
}

void LinhGai::DiTiep() {
    speed = speedtg;
    speedFollow = speedFollowtg;
}

void LinhGai::afterHit() {
    // A hit lowers the shield and turns the soldier toward the ninja, charging on if it saw it.
    if (up) HaKhien();
    const float px = player ? player->transform()->position().x : 0.f;
    // During a chase the outer border is chosen, which charge accepts as its own target and does
    // not replace.
    if (px < transform()->position().x) target = canSeePlayer ? boderOutL : boderInL;
    else target = canSeePlayer ? boderOutR : boderInR;
}

void LinhGai::deathSequence() {
    if (NinjaMovementScript* ps = PlayerScript.get()) ps->NinjaKilledEnemyNoRw(transform()->position());
    if (bn::Animator* a = anim.get()) {
        a->setBool("Died", true);
        a->setTrigger("Die");
    }
    if (bn::Rigidbody2D* b = bodyOf(*gameObject())) {
        b->setVelocity({0, 0});
        // With its colliders off the corpse has no ground to rest on, so gravity must go too or it
        // would fall.
        b->setGravityScale(0);
    }
    disableColliders(*gameObject());
    // The pose is frozen at 2.5 seconds, before the listed parts go at 3.
    invoke("StopAni", kStopAniDelay);
    for (auto& part : bodyDestroy)
        if (GameObject* g = part.get()) bn::destroy(g, kDeathCleanupDelay);
}

void LinhGai::StopAni() {
    if (bn::Animator* a = anim.get()) a->setEnabled(false);
    if (bn::Rigidbody2D* b = bodyOf(*gameObject())) b->setConstraints(bn::FreezeAll);
}

void LinhGaiShield::KilledPlayer() {
    if (GameObject* s = mainEnemyScript ? mainEnemyScript->gameObject() : nullptr) s->sendMessage("NangKhien");
}

BN_REGISTER(LinhGacKK) { c.field("speak", &LinhGacKK::speak); }

BN_REGISTER(LinhGai) {
    using G = LinhGai;
    c.field("speedtg", &G::speedtg).field("speedFollowtg", &G::speedFollowtg).field("bodyDestroy", &G::bodyDestroy);
    c.field("up", &G::up).field("shield", &G::shield);
    // These strings are the ones invoke and sendMessage use above, so a rename has to change both
    // sides.
    c.method("HaKhien", &G::HaKhien).method("NangKhien", &G::NangKhien).method("NangSauTime", &G::NangSauTime);
    c.method("DiTiep", &G::DiTiep).method("StopAni", &G::StopAni);
}

BN_REGISTER(LinhGaiShield) {
    c.field("mainEnemyScript", &LinhGaiShield::mainEnemyScript);
    c.method("KilledPlayer", &LinhGaiShield::KilledPlayer);
}

}  // namespace game
