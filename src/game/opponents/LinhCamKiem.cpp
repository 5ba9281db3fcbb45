// SPDX-License-Identifier: MIT

#include "game/opponents/LinhCamKiem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "game/level/EffectController.h"
#include "game/level/MainEventsLog.h"
#include "game/level/NinjaMovementScript.h"

namespace game {

using bn::GameObject;
using bn::Vec2;
using bn::Vec3;

// Border markers placed as children of the soldier stay where they were put: a soldier walking
// between markers it carried along would never reach them.
void LinhCamKiem::detachMarkers() {
    GameObject* self = gameObject();
    bn::Transform* home = self->transform()->parent();
    // Markers go to the soldier's own parent, with `true` keeping their world position. startPoint
    // is left out on purpose of the loop's list, since strike rays must start from where the
    // soldier now stands.
    for (bn::Ref<GameObject>* r : {&boderInL, &boderInR, &boderOutL, &boderOutR})
        if (GameObject* m = r->get(); m && m->isDescendantOf(self)) m->transform()->setParent(home, true);
}

void LinhCamKiem::awake() {
    detachMarkers();
    const OpponentLinks l = OpponentLinks::find();
    player = l.player;
    PlayerScript = l.playerScript;
    mainEvent = l.mainEvent;
    // Copied once; without an event log the field keeps the value it had.
    if (MainEventsLog* m = mainEvent.get()) crit = m->crit;
    target = boderInL;
    if (GameObject* s = MySpriteOBJ.get()) {
        // Saved as the reference that faceToward mirrors from. The sprite starts unmirrored to
        // agree with dir = (1, 0), and the first patrol step turns it toward its target.
        MySpriteOriginalScale = s->transform()->localScale();
        s->transform()->setLocalScale({MySpriteOriginalScale.x, s->transform()->localScale().y, 1});
    }
    dir = {1, 0};
    if (!boderInL || !boderInR || !boderOutL || !boderOutR || !startPoint)
        bn::Log::warn("{}: {} has no borders or start point; it stands idle", gameObject()->path(), className());
}

void LinhCamKiem::fixedUpdate() { step(bn::Time::fixedDeltaTime()); }

// Later code dereferences these links without testing them, so step asks this on each call. The
// player, script and sprite are required too, beyond what the warning in awake covers.
bool LinhCamKiem::linksOk() const {
    return player && PlayerScript && boderInL && boderInR && boderOutL && boderOutR && startPoint && MySpriteOBJ;
}

// Returns whether the guard should act in this step. The animator, the body and the activeChanged
// hook are touched only when the state flips, not on each step in or out of range.
bool LinhCamKiem::activation() {
    const float px = player->transform()->position().x;
    bn::Rigidbody2D* body = bodyOf(*gameObject());
    if (outOfActivationRange(transform()->position().x, px)) {
        if (active) {
            active = false;
            setAwakeParts(anim.get(), body, false);
            activeChanged(false);
        }
        return false;
    }
    if (!active) {
        active = true;
        setAwakeParts(anim.get(), body, true);
        activeChanged(true);
    }
    return true;
}

void LinhCamKiem::setSeeing(bool on) {
    canSeePlayer = on;
    if (bn::Animator* a = anim.get()) a->setBool("Follow", on);
}

void LinhCamKiem::step(float dt) {
    if (!linksOk()) return;
    if (usesActivation_ && !activation()) return;
    // The guard moves by setPosition, so leftover velocity is cleared first. The EnemyDead test
    // comes after activation, which means a dead guard can still be put to sleep or woken until it
    // is removed.
    stopBody(*gameObject());
    if (EnemyDead) return;
    // A transformed ninja counts as hidden, except to guards with seesThroughDisguise_.
    const bool hidden = !seesThroughDisguise_ && PlayerScript->isTransing;
    guardStep(*this, dt, hidden, [this] { return checksLineOfSight_; });
}

// Turning the sprite and aiming go together: strikeRay casts along `dir`, so a guard strikes only
// the way it faces.
void LinhCamKiem::face(float x) { faceToward(*MySpriteOBJ, MySpriteOriginalScale, transform()->position().x, x, dir); }

// Walks between the inner borders. Arrival is judged on x alone, so a marker at another height
// still turns the guard. With borders at x = 2 and 8, reaching 8 makes the left one the target.
void LinhCamKiem::DiTuan(float dt) {
    if (!target) target = boderInL;
    GameObject* t = target.get();
    bn::Transform* tr = transform();
    tr->setPosition(moveTowards(tr->position(), t->transform()->position(), speed * dt));
    const float x = tr->position().x;
    GameObject* inL = boderInL.get();
    GameObject* inR = boderInR.get();
    if (t == inL && x <= xOf(inL)) target = inR;
    else if (t == inR && x >= xOf(inR)) target = inL;
    else if (t != inL && t != inR) {
        // The target is neither border, as after a chase, when it is still the ninja. Outside the
        // borders the guard heads back across them; between them it keeps its direction: at x = 5
        // facing right it goes for the right one. One step toward the old target has already been
        // taken by then.
        if (x <= xOf(inL)) target = inR;
        else if (x >= xOf(inR)) target = inL;
        else target = dir.x > 0 ? inR : inL;
    }
    face(xOf(target.get()));
}

void LinhCamKiem::DiXien(float dt) {
    // Storing the ninja as the target is what later tells DiTuan to choose a border afresh, and
    // afterHit to leave the target alone.
    target = player;
    bn::Transform* tr = transform();
    tr->setPosition(moveTowards(tr->position(), player->transform()->position(), speedFollow * dt));
    face(player->transform()->position().x);
    Vec2 at;
    // A positive chaseRayShortening_ starts the attack inside full reach: with attackDistance 2
    // and a shortening of 0.5 the ninja must be within 1.5, while the blow itself reaches 2.
    if (strikeRay(attackDistance - chaseRayShortening_, at)) {
        // This only starts the attack and its cooldown; the harm is done by Chem, or by Xien or
        // Ban in the derived guards, each with a ray of its own.
        attacking = true;
        if (bn::Animator* a = anim.get()) a->setTrigger("Attack");
        startRoutine(AttackCoolDown());
    }
}

bn::Routine LinhCamKiem::AttackCoolDown() {
    co_await bn::wait(attackingTime);
    attacking = false;
}

// Gives the ninja only if the hit that castRay returns is the player. `point` is written on
// success alone, so callers must test the result before using it.
GameObject* LinhCamKiem::strikeRay(float length, Vec2& point) const {
    if (!startPoint) return nullptr;
    const SightHit h = castRay(startPoint->transform()->position(), dir, length, layer);
    if (!h.isPlayer()) return nullptr;
    point = h.point;
    return h.object;
}

// The harm is passed as a member pointer so that blades and bullets share one shield rule: a
// shielded ninja gets the ToeLua effect at the point and no harm.
void LinhCamKiem::strikePlayer(Vec2 point, void (NinjaMovementScript::*harm)()) {
    NinjaMovementScript* ps = PlayerScript.get();
    if (!ps) return;
    EffectController* fx = EffectController::find();
    if (ps->BVed) {
        if (fx) fx->ToeLua(point);
        return;
    }
    if (fx) fx->ToeMau(point);
    (ps->*harm)();
}

void LinhCamKiem::Chem() {
    if (EnemyDead) return;
    if (playsSlash_)
        if (MainEventsLog* m = mainEvent.get()) m->EnemyChemK();
    Vec2 at;
    // The ray is cast anew at the moment of the blow, so a ninja who has left its reach since the
    // attack began is missed.
    if (strikeRay(attackDistance, at)) strikePlayer(at, &NinjaMovementScript::NinjaBiXien);
}

void LinhCamKiem::Hit(Vec2) {
    // The death test stops the expression early, so a dead guard draws no critical and loses no
    // hp. What follows runs only for a guard that survived.
    if (EnemyDead || !woundOrKill()) return;
    if (playsGoBack_)
        if (MainEventsLog* m = mainEvent.get()) m->EnemiesGoBack1();
    afterHit();
}

// Returns true if the guard survived. The critical draw comes first and kills whatever hp is left.
bool LinhCamKiem::woundOrKill() {
    if (drawsCritical_ && criticalDraw(crit)) {
        EnemyDead = true;
        deathSequence();
        if (MainEventsLog* m = mainEvent.get()) m->CritHUD(transform()->position());
        return false;
    }
    // The last hit kills without lowering hp: starting from 3, two hits leave 2 and then 1, and
    // the third kills.
    if (hp < 2) {
        EnemyDead = true;
        deathSequence();
        return false;
    }
    --hp;
    // The parameter is looked up first because an animator without "Hit" is accepted.
    if (bn::Animator* a = anim.get(); a && a->hasParameter("Hit")) a->setTrigger("Hit");
    return true;
}

void LinhCamKiem::afterHit() {
    // The patrol reverses: a chase target (the ninja) is left as it is.
    if (target == boderInL) target = boderInR;
    else if (target == boderInR) target = boderInL;
}

// Kills at once whatever hp is left, with no critical draw.
void LinhCamKiem::Hit2(Vec2) {
    if (EnemyDead) return;
    EnemyDead = true;
    deathSequence();
}

void LinhCamKiem::dieNow(bool splash) {
    if (EnemyDead) return;
    EnemyDead = true;
    if (splash)
        if (EffectController* fx = EffectController::find()) fx->ToeMau(transform()->position());
    deathSequence();
}

void LinhCamKiem::DashOver() { dieNow(true); }
void LinhCamKiem::Exp() { dieNow(true); }

// Has no guard against a second run, so each caller must test and set EnemyDead first; otherwise
// the kill would be reported twice.
void LinhCamKiem::deathSequence() {
    if (NinjaMovementScript* ps = PlayerScript.get()) ps->NinjaKilledEnemy(transform()->position());
    if (bn::Animator* a = anim.get()) a->setTrigger("Die");
    disableColliders(*gameObject());
    if (bn::Rigidbody2D* b = bodyOf(*gameObject())) {
        b->setVelocity({0, 0});
        // No gravity: a body woken again later (the ninja back in range) has no collider to stand on.
        b->setGravityScale(0);
        b->setBodyType(bn::RigidbodyType2D::Kinematic);
    }
    // Removal is delayed so that the "Die" animation can be seen on a body that is now kinematic
    // and has no active colliders.
    bn::destroy(gameObject(), kDeathCleanupDelay);
}

// ---- spear guard ----

void LinhGacKG::DiXien(float dt) {
    // The call is made on the first chase step only; the flag stays cleared until something sets
    // it again.
    if (speak) {
        if (MainEventsLog* m = mainEvent.get()) m->EnemyXienKG();
        speak = false;
    }
    LinhCamKiem::DiXien(dt);
}

void LinhGacKG::Xien() {
    if (EnemyDead) return;
    Vec2 at;
    // The ray is cast before EnemyChem is called, and its result kept, so the sound plays on a
    // miss as well.
    GameObject* hit = strikeRay(attackDistance, at);
    if (MainEventsLog* m = mainEvent.get()) m->EnemyChem();
    if (hit) strikePlayer(at, &NinjaMovementScript::NinjaBiXien);
}

// ---- gunner ----

void LinhGacSung::play(const bn::AssetRef<bn::AudioClip>& clip) {
    // Both clips share this one source, so starting one replaces the other. A missing source or
    // clip leaves whatever is playing untouched.
    bn::AudioSource* src = audios.get();
    if (!src || !clip) return;
    src->setClip(clip.get());
    src->play();
}

// The flash and the shot sound come before the hit test, so a miss is still seen and heard. The
// shot is a ray that lands at once, limited to attackDistance, and harms through NinjaBiBan
// instead of NinjaBiXien.
void LinhGacSung::Ban() {
    if (EnemyDead) return;
    if (GameObject* g = GunHead.get())
        if (EffectController* fx = EffectController::find()) fx->FireInTheGun(g->transform()->position(), dir);
    play(bandan);
    Vec2 at;
    if (strikeRay(attackDistance, at)) strikePlayer(at, &NinjaMovementScript::NinjaBiBan);
}

void LinhGacSung::Nap() { play(napdan); }

BN_REGISTER(LinhCamKiem) {
    using L = LinhCamKiem;
    c.field("boderInL", &L::boderInL).field("boderInR", &L::boderInR);
    c.field("boderOutL", &L::boderOutL).field("boderOutR", &L::boderOutR);
    c.field("speed", &L::speed).field("speedFollow", &L::speedFollow).field("hp", &L::hp);
    c.field("watchDistance", &L::watchDistance).field("attackDistance", &L::attackDistance);
    c.field("PlayerScript", &L::PlayerScript).field("mainEvent", &L::mainEvent);
    c.field("EnemyDead", &L::EnemyDead).field("canSeePlayer", &L::canSeePlayer).field("attacking", &L::attacking);
    c.field("startPoint", &L::startPoint).field("anim", &L::anim).field("MySpriteOBJ", &L::MySpriteOBJ);
    c.field("MySpriteOriginalScale", &L::MySpriteOriginalScale).field("player", &L::player);
    c.field("target", &L::target).field("dir", &L::dir).field("layer", &L::layer);
    c.field("attackingTime", &L::attackingTime).field("crit", &L::crit).field("active", &L::active);
    c.method("Hit", &L::Hit).method("Hit2", &L::Hit2).method("DashOver", &L::DashOver).method("Exp", &L::Exp);
    c.method("Chem", &L::Chem);
}

// Adds no fields or methods of its own to the registry.
BN_REGISTER(LinhDash) {}

BN_REGISTER(LinhGacKG) {
    c.field("speak", &LinhGacKG::speak);
    // The spear's blow is registered under its own name, separate from the base guard's "Chem".
    c.method("Xien", &LinhGacKG::Xien);
}

BN_REGISTER(LinhGacSung) {
    c.field("GunHead", &LinhGacSung::GunHead).field("audios", &LinhGacSung::audios);
    c.field("napdan", &LinhGacSung::napdan).field("bandan", &LinhGacSung::bandan);
    c.method("Ban", &LinhGacSung::Ban).method("Nap", &LinhGacSung::Nap);
}

}  // namespace game
