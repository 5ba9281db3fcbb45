// SPDX-License-Identifier: MIT

#include "game/opponents/HoldTraps.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Animator.h"
#include "game/level/EffectController.h"
#include "game/level/LevelObjectContacts.h"
#include "game/level/NinjaMovementScript.h"

namespace game {

using bn::GameObject;
using bn::Vec3;

// The null case comes first because the next test reads the controller. A dash breaks the trap
// only with MaxSkillDash also set; a dash without it is held like a walk.
HoldOutcome holdOutcome(const NinjaMovementScript* ninja, bool cage) {
    if (!ninja) return cage ? HoldOutcome::Inert : HoldOutcome::BreakAtOnce;
    if (ninja->BVed || (ninja->MaxSkillDash && ninja->dashing)) return HoldOutcome::BreakAtOnce;
    return HoldOutcome::Hold;
}

void TrapBayGau::awake() {
    // A link that is already set is kept; the search through the children only fills an empty one.
    if (!anim) anim = gameObject()->getComponentInChildren<bn::Animator>();
    actived = false;
    br = false;
}

void TrapBayGau::onTriggerEnter2D(bn::Collider2D& other) {
    GameObject* o = contactObject(other);
    if (isPlayerObject(o)) stepIn(o);
}

void TrapBayGau::trigger(const char* name) {
    if (bn::Animator* a = anim.get()) a->setTrigger(name);
}

void TrapBayGau::snapSound() {
    if (EffectController* fx = EffectController::find()) fx->DamBayGau();
}

// The animation and sound happen once thanks to `br`, while `actived` is cleared on each call so
// that update stops following the ninja.
void TrapBayGau::breakTrap() {
    if (!br) {
        trigger("Break");
        snapSound();
        br = true;
    }
    actived = false;
}

// Reached from holdRoutine and, by its registered name, from TrapLong::update. If the trap is
// already broken, this only schedules its removal.
void TrapBayGau::TrapBreak() {
    breakTrap();
    bn::destroy(gameObject(), kTrapRemoveDelay);
}

void TrapBayGau::breakOnTheSpot(bool moveToPlayer) {
    breakTrap();
    if (moveToPlayer && player) {
        const Vec3 p = player->position();
        // The trap takes the player's x and y but keeps its own z.
        transform()->setPosition({p.x, p.y, transform()->position().z});
    }
    bn::destroy(gameObject(), kTrapRemoveDelay);
}

// The collider goes first so that the same trap cannot be stepped into twice. The player links
// must be set before holdOutcome and breakOnTheSpot, which read them.
void TrapBayGau::stepIn(GameObject* p) {
    disableOwnCollider(*gameObject());
    player = p->transform();
    ninjaScript = p->getComponent<NinjaMovementScript>();
    trigger("Hit");
    snapSound();
    const HoldOutcome o = holdOutcome(ninjaScript.get(), false);
    if (o == HoldOutcome::BreakAtOnce) {
        breakOnTheSpot(ninjaScript.get() != nullptr);
        return;
    }
    // The ninja is told the same duration that holdRoutine waits, so the two must stay in step.
    p->sendMessage("TrapHold", timeHold);
    startRoutine(holdRoutine());
    actived = true;
}

bn::Routine TrapBayGau::holdRoutine() {
    // With timeHold = 2 the trap breaks after 2 s and is removed 3 s later, 5 s after the step.
    co_await bn::wait(timeHold);
    TrapBreak();
}

bool TrapBayGau::following() {
    NinjaMovementScript* n = ninjaScript.get();
    if (!n || n->isDieing) return false;
    if (player) {
        const Vec3 p = player->position();
        transform()->setPosition({p.x, p.y, transform()->position().z});
    }
    return true;
}

void TrapBayGau::update() {
    if (!actived) return;
    // If the ninja dies early the trap breaks here, but the removal is still left to holdRoutine,
    // which goes on waiting.
    if (!following() && !br) breakTrap();
}

void TrapLong::awake() {
    TrapBayGau::awake();
    used = false;
    breakScheduled_ = false;
    if (GameObject* c = CaiLong.get()) c->setActive(false);
}

// `used` is set before the outcome is known, so even an Inert result spends the cage. That result
// returns with the trap sprung but with no hold, break or removal.
void TrapLong::stepIn(GameObject* p) {
    if (used) return;
    used = true;
    disableOwnCollider(*gameObject());
    player = p->transform();
    ninjaScript = p->getComponent<NinjaMovementScript>();
    trigger("Hit");
    snapSound();
    switch (holdOutcome(ninjaScript.get(), true)) {
    case HoldOutcome::Inert: return;
    case HoldOutcome::BreakAtOnce: breakOnTheSpot(true); return;
    case HoldOutcome::Hold: break;
    }
    // No holdRoutine is started here, so timeHold does not end this trap; update does, once
    // following() returns false.
    p->sendMessage("TrapHold", timeHold);
    actived = true;
    if (GameObject* c = CaiLong.get()) c->setActive(true);
}

void TrapLong::update() {
    if (!actived) return;
    if (following()) return;
    // breakTrap clears `actived`, so this part is not entered again on the next update. The
    // scheduled TrapBreak then removes the trap 0.5 + 3 = 3.5 s after the hold is lost.
    if (!br) breakTrap();
    if (!breakScheduled_) {
        breakScheduled_ = true;
        invoke("TrapBreak", kCageBreakDelay);
    }
}

void TrapLongCaiLong::onCollisionEnter2D(const bn::Collision2D&) { land(); }
void TrapLongCaiLong::land() {
    // Later collisions of the same cage, such as a bounce, stay silent.
    if (sended) return;
    sended = true;
    if (EffectController* fx = EffectController::find()) fx->LongRoi();
}

void TrapLongLinh::awake() {
    if (!playerScript)
        if (GameObject* p = bn::findWithTag("Player")) playerScript = p->getComponent<NinjaMovementScript>();
}
void TrapLongLinh::start() { invoke("Clang", kSpearClangDelay); }
void TrapLongLinh::Clang() {
    if (EffectController* fx = EffectController::find()) fx->DamBayLong();
}
// There is no ray or distance test: the stab harms the linked ninja wherever it stands. The blood
// appears at the spear head, or at the spearman's own position when none is linked.
void TrapLongLinh::Xien() {
    if (EffectController* fx = EffectController::find())
        fx->ToeMau(dauGiao ? bn::Vec2(dauGiao->position()) : bn::Vec2(transform()->position()));
    // A second try at finding the player, in case there was none when awake first ran.
    if (!playerScript) awake();
    if (NinjaMovementScript* n = playerScript.get()) n->NinjaBiXien();
}

BN_REGISTER(TrapBayGau) {
    using T = TrapBayGau;
    c.field("timeHold", &T::timeHold).field("anim", &T::anim).field("actived", &T::actived);
    c.field("player", &T::player).field("ninjaScript", &T::ninjaScript).field("br", &T::br);
    c.method("TrapBreak", &T::TrapBreak);
}
BN_REGISTER(TrapLong) { c.field("CaiLong", &TrapLong::CaiLong).field("used", &TrapLong::used); }
BN_REGISTER(TrapLongCaiLong) { c.field("sended", &TrapLongCaiLong::sended); }
BN_REGISTER(TrapLongLinh) {
    c.field("dauGiao", &TrapLongLinh::dauGiao).field("playerScript", &TrapLongLinh::playerScript);
    c.method("Xien", &TrapLongLinh::Xien).method("Clang", &TrapLongLinh::Clang);
}

}  // namespace game
