// SPDX-License-Identifier: MIT

#include "game/opponents/Flyers.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/EffectController.h"
#include "game/level/LevelPhysics.h"
#include "game/level/MainEventsLog.h"
#include "game/level/NinjaMovementScript.h"

namespace game {

using bn::GameObject;
using bn::Vec2;
using bn::Vec3;

namespace {

// The z difference counts too, so a depth offset between the two objects uses up wake distance: an
// offset of (6, 0, 6) measures about 8.49 and lies outside an AwakeDistance of 8.
float distance3(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

// ---- bee ----

void OngDan::awake() {
    const OpponentLinks l = OpponentLinks::find();
    PlayerScript = l.playerScript;
    mainEvent = l.mainEvent;
    // The first check comes one full period after waking up, so the bee stays idle until then even
    // with the ninja beside it. The string matches the name registered at the end of the file; a
    // rename has to change both.
    invokeRepeating("CheckDistance", kCheckPeriod, kCheckPeriod);
}

// The result is null when the script link is empty, so callers must test it before use.
GameObject* OngDan::playerObject() const { return PlayerScript ? PlayerScript->gameObject() : nullptr; }

// The flag is recomputed at each check, so a bee whose target gets out of range falls idle again.
// Without a player it keeps its last value.
void OngDan::CheckDistance() {
    GameObject* p = playerObject();
    if (!p) return;
    EnemyAwake = distance3(p->transform()->position(), transform()->position()) <= AwakeDistance;
}

void OngDan::fixedUpdate() {
    // Set before the early return, so the animator also hears that the chase has ended.
    if (bn::Animator* a = AnimatorController.get()) a->setBool("Attack", EnemyAwake);
    GameObject* p = playerObject();
    if (!EnemyAwake || EnemyDead || !p) return;
    bn::Transform* t = transform();
    // The step limit is speed times the fixed step: at speed 2 and a step of 0.02 s the bee
    // advances at most 0.04 units.
    t->setPosition(moveTowards(t->position(), p->transform()->position(), speed * bn::Time::fixedDeltaTime()));
}

void OngDan::onTriggerEnter2D(bn::Collider2D& other) {
    if (EnemyDead || !other.gameObject()->compareTag("Player")) return;
    if (NinjaMovementScript* ps = PlayerScript.get()) ps->NinjaBiMuoiDot();
}

// All four kill entry points end here. EnemyDead is tested first and then set, so a second hit
// during the linger neither reports the kill again nor restarts the sound.
void OngDan::die(bool splash) {
    if (EnemyDead) return;
    if (splash)
        if (EffectController* fx = EffectController::find()) fx->ToeMauXanh(transform()->position());
    if (bn::AudioSource* s = EnemyDiesAudio.get()) s->play();
    EnemyDead = true;
    if (NinjaMovementScript* ps = PlayerScript.get()) ps->NinjaKilledEnemy(transform()->position());
    if (bn::Animator* a = AnimatorController.get()) a->setBool("Dead", true);
    // The object outlives its death by kDeathLinger, which leaves time for the sound and the
    // "Dead" animation; its colliders go now so that the body no longer takes part in contacts.
    disableColliders(*gameObject());
    bn::destroy(gameObject(), kDeathLinger);
}

void OngDan::Hit(Vec2) { die(false); }
void OngDan::Hit2(Vec2) { die(false); }
void OngDan::DashOver() { die(true); }
void OngDan::Exp() { die(true); }

// ---- flyers ----

void Enemy_FlyA::awake() {
    const OpponentLinks l = OpponentLinks::find();
    player = l.player;
    PlayerScript = l.playerScript;
    mainEvent = l.mainEvent;
    invokeRepeating("CheckDistance", kCheckPeriod, kCheckPeriod);
    if (GameObject* s = MySpriteOBJ.get()) {
        // The scale is saved before the sprite is mirrored, because faceToward later works from
        // the unmirrored value. A scale of (2, 2) shows as (-2, 2) and goes with dir_ = (-1, 0).
        MySpriteOriginalScale = s->transform()->localScale();
        s->transform()->setLocalScale({-MySpriteOriginalScale.x, MySpriteOriginalScale.y, 1});
        dir_ = {-1, 0};
    }
    setTrail(0);
}

// A rate of 0 leaves the particle system running and merely ends new emission; play() is called
// only for a positive rate on a system that is not already playing.
void Enemy_FlyA::setTrail(float rate) {
    if (bn::ParticleSystem* p = ParticleTrail.get()) {
        p->rateOverTime = rate;
        if (rate > 0 && !p->isPlaying()) p->play();
    }
}

void Enemy_FlyA::CheckDistance() {
    GameObject* p = player.get();
    if (!p || EnemyDead) return;
    const bool awake = distance3(p->transform()->position(), transform()->position()) <= AwakeDistance;
    // The trail is touched only when the state flips, not at each check. EnemyAwake must therefore
    // be updated after this comparison.
    if (awake != EnemyAwake) setTrail(awake ? kTrailRate : 0);
    EnemyAwake = awake;
}

void Enemy_FlyA::fixedUpdate() {
    // While the flyer lives its movement comes from setPosition, so the body is stopped at each
    // step. A dead one is left alone, otherwise kOwnPush from the stomp would be cancelled on the
    // next step.
    if (!EnemyDead) stopBody(*gameObject());
    if (bn::Animator* a = AnimatorController.get()) {
        // Both flags are written ahead of the return below, so "Dead" reaches the animator
        // although a dead flyer no longer moves.
        a->setBool("Awake", EnemyAwake);
        a->setBool("Dead", EnemyDead);
    }
    GameObject* p = player.get();
    if (!EnemyAwake || EnemyDead || !p) return;
    bn::Transform* t = transform();
    t->setPosition(moveTowards(t->position(), p->transform()->position(), speed * bn::Time::fixedDeltaTime()));
    if (GameObject* s = MySpriteOBJ.get())
        faceToward(*s, MySpriteOriginalScale, t->position().x, p->transform()->position().x, dir_);
}

// Takes a normal and rejects side and upward ones: (0, -1) and (0.6, -0.8) are stomps, while
// (0.95, -0.31) fails because -0.31 is not below -0.35, and (0, 1) means the ninja touched it from
// below.
bool Enemy_FlyA::isStomp(Vec2 n) { return !(n.x <= -kSideStingX || n.x >= kSideStingX || n.y >= kStompMaxNy); }

void Enemy_FlyA::onCollisionEnter2D(const bn::Collision2D& c) {
    // The contact count is tested before contacts[0] is read below. The EnemyDead test keeps the
    // ninja from being stung by, or stomping again, a flyer that is waiting for Stomped.
    if (EnemyDead || !c.gameObject || !c.gameObject->compareTag("Player") || c.contactCount < 1) return;
    if (!isStomp(c.contacts[0].normal)) {
        if (auto* ps = c.gameObject->getComponent<NinjaMovementScript>()) ps->NinjaBiMuoiDot();
        return;
    }
    if (bn::AudioSource* s = EnemyDiesAudio.get()) s->play();
    setTrail(0);
    LevelPhysics::get().addForce(c.gameObject, kPlayerBounce);
    LevelPhysics::get().addForce(gameObject(), kOwnPush);
    // Set at once, although the kill is reported only when Stomped runs kStompDelay later; in
    // between, Hit and further collisions return early, so one death gives one report.
    EnemyDead = true;
    if (logsStomp_) bn::Log::info("Monster died");
    invoke("Stomped", kStompDelay);
}

void Enemy_FlyA::Stomped() {
    if (NinjaMovementScript* ps = PlayerScript.get()) ps->NinjaKilledEnemy(transform()->position());
    bn::destroy(gameObject());
}

// Unlike a stomp, this reports the kill and destroys the flyer at once, with no sound and no
// delay. With hitKills_ false the call has no effect.
void Enemy_FlyA::Hit(Vec2) {
    if (!hitKills_ || EnemyDead) return;
    EnemyDead = true;
    if (NinjaMovementScript* ps = PlayerScript.get()) ps->NinjaKilledEnemy(transform()->position());
    bn::destroy(gameObject());
}

// ---- ground mover ----

void EnemyOnGround::awake() {
    // Both ends are stored as world positions once, so moving the marker later does not change the
    // route. Without a marker the two ends coincide.
    StartPosition = transform()->position();
    EndPosition = MovePosition ? MovePosition->transform()->position() : StartPosition;
}

void EnemyOnGround::fixedUpdate() { step(bn::Time::fixedDeltaTime()); }

// Negating x twice gives the first scale back, so each full round trip restores the original
// facing.
void EnemyOnGround::mirror() {
    bn::Transform* t = transform();
    const Vec3 s = t->localScale();
    t->setLocalScale({-s.x, s.y, s.z});
}

// OnTheMove is true on the way back to the start. From x = 0 to 3 at speed 1 and dt 0.5, the sixth
// step lands on 3, flips the flag and mirrors; the next step heads for 0.
void EnemyOnGround::step(float dt) {
    bn::Transform* t = transform();
    const Vec3 goal = OnTheMove ? StartPosition : EndPosition;
    t->setPosition(moveTowards(t->position(), goal, speed * dt));
    const Vec3 p = t->position();
    // The exact comparison depends on moveTowards landing on the goal itself instead of near it.
    // Only x and y are compared.
    if (!OnTheMove && p.x == EndPosition.x && p.y == EndPosition.y) {
        OnTheMove = true;
        mirror();
    } else if (OnTheMove && p.x == StartPosition.x && p.y == StartPosition.y) {
        OnTheMove = false;
        mirror();
    }
}

BN_REGISTER(OngDan) {
    using O = OngDan;
    c.field("speed", &O::speed).field("PlayerScript", &O::PlayerScript).field("mainEvent", &O::mainEvent);
    c.field("EnemyAwake", &O::EnemyAwake).field("EnemyDead", &O::EnemyDead).field("AwakeDistance", &O::AwakeDistance);
    c.field("AnimatorController", &O::AnimatorController).field("EnemyDiesAudio", &O::EnemyDiesAudio);
    c.method("CheckDistance", &O::CheckDistance).method("Hit", &O::Hit).method("Hit2", &O::Hit2);
    c.method("DashOver", &O::DashOver).method("Exp", &O::Exp);
}

BN_REGISTER(Enemy_FlyA) {
    using F = Enemy_FlyA;
    c.field("speed", &F::speed).field("PlayerScript", &F::PlayerScript).field("mainEvent", &F::mainEvent);
    c.field("EnemyAwake", &F::EnemyAwake).field("EnemyDead", &F::EnemyDead).field("AwakeDistance", &F::AwakeDistance);
    c.field("AnimatorController", &F::AnimatorController).field("EnemyDiesAudio", &F::EnemyDiesAudio);
    c.field("MySpriteOBJ", &F::MySpriteOBJ).field("MySpriteOriginalScale", &F::MySpriteOriginalScale);
    c.field("player", &F::player).field("ParticleTrail", &F::ParticleTrail);
    // DashOver and Exp have no counterpart here, unlike for the bee.
    c.method("CheckDistance", &F::CheckDistance).method("Hit", &F::Hit).method("Stomped", &F::Stomped);
}

// Nothing to add: the constructor sets what differs, and hitKills_ and logsStomp_ are not
// registered as fields.
BN_REGISTER(Enemy_FlyingA) {}

BN_REGISTER(EnemyOnGround) {
    using E = EnemyOnGround;
    c.field("speed", &E::speed).field("MovePosition", &E::MovePosition).field("StartPosition", &E::StartPosition);
    c.field("EndPosition", &E::EndPosition).field("OnTheMove", &E::OnTheMove);
}

}  // namespace game
