// SPDX-License-Identifier: MIT

#include "game/opponents/Shooters.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "game/level/EffectController.h"
#include "game/level/MainEventsLog.h"
#include "game/level/NinjaMovementScript.h"

namespace game {

using bn::GameObject;
using bn::Vec2;

// Drives fixed shooters through a loop of waiting, firing and cooling down. While alive and
// waiting, update casts the sight ray each frame; a sighting clears waiting and triggers the
// firing animation. FireOneShot casts the ray again, so a player who has left it by then is
// missed, and starts the cooldown that sets waiting again. Death clears alive, which stops both
// watching and shots, and Sniper changes the shot and adds further ways to die.
void BanTen::awake() {
    waiting = true;
    alive = true;
    if (!anim) anim = gameObject()->getComponent<bn::Animator>();
    player = OpponentLinks::find().player;
    // The aim is worked out once, here. If either point is missing, dir keeps the value it already
    // had.
    if (startPoint && endPoint)
        dir = Vec2(endPoint->transform()->position()) - Vec2(startPoint->transform()->position());
}

SightHit BanTen::sight() const {
    if (!startPoint) return {};
    // dir spans the distance between the two points, so it is normalized to leave the reach to
    // maxDistance alone.
    return castRay(startPoint->transform()->position(), dir.normalized(), maxDistance, layer);
}

void BanTen::update() {
    if (!alive || !waiting) return;
    if (sight().isPlayer()) {
        waiting = false;
        if (bn::Animator* a = anim.get()) a->setTrigger("ban");
    }
}

void BanTen::play(const bn::AssetRef<bn::AudioClip>& clip) {
    bn::AudioSource* s = audioS.get();
    if (!s || !clip) return;
    s->setClip(clip.get());
    s->play();
}

void BanTen::ReadyToFire() {
    if (alive) play(readyA);
}

void BanTen::startCooldown() { startRoutine(coolDown()); }

// Sets waiting even if the shooter died during the wait; update tests alive as well, so a dead one
// doesn't start again.
bn::Routine BanTen::coolDown() {
    co_await bn::wait(cooldown);
    waiting = true;
}

void BanTen::FireOneShot() {
    if (!alive) return;
    play(fireA);
    if (const SightHit h = sight(); h.isPlayer()) h.object->sendMessage("NinjaDies");
    startCooldown();
}

void BanTen::Hit(Vec2) { die(); }

void BanTen::die() {
    // Later hits stop here, so the death sound and trigger happen once.
    if (!alive) return;
    alive = false;
    play(dieA);
    if (GameObject* m = maufun.get()) m->setActive(true);
    if (bn::Animator* a = anim.get()) a->setTrigger("die");
}

void Sniper::FireOneShot() {
    if (!alive) return;
    play(fireA);
    // The flash is purely left or right, whatever the slope of dir; an x of exactly 0 counts as
    // right.
    if (GameObject* g = GunHead.get())
        if (EffectController* fx = EffectController::find())
            fx->FireInTheGun(g->transform()->position(), dir.x < 0 ? Vec2{-1, 0} : Vec2{1, 0});
    if (const SightHit h = sight(); h.isPlayer()) {
        if (EffectController* fx = EffectController::find()) fx->ToeMau(h.point);
        if (auto* ps = h.object->getComponent<NinjaMovementScript>()) ps->NinjaBiBan();
    }
    startCooldown();
}

void Sniper::Hit2(Vec2) { die(); }

void Sniper::DashOver() {
    // Tested before the blood effect too, since die's own test would come too late to prevent a
    // second splash.
    if (!alive) return;
    if (EffectController* fx = EffectController::find()) fx->ToeMau(transform()->position());
    die();
}
void Sniper::Exp() { DashOver(); }

BN_REGISTER(BanTen) {
    using B = BanTen;
    c.field("startPoint", &B::startPoint).field("endPoint", &B::endPoint).field("maxDistance", &B::maxDistance);
    c.field("cooldown", &B::cooldown).field("audioS", &B::audioS).field("fireA", &B::fireA);
    c.field("readyA", &B::readyA).field("dieA", &B::dieA).field("dir", &B::dir).field("waiting", &B::waiting);
    c.field("alive", &B::alive).field("anim", &B::anim).field("layer", &B::layer).field("maufun", &B::maufun);
    c.field("player", &B::player);
    c.method("ReadyToFire", &B::ReadyToFire).method("FireOneShot", &B::FireOneShot).method("Hit", &B::Hit);
    c.method("die", &B::die);
}

BN_REGISTER(Sniper) {
    c.field("GunHead", &Sniper::GunHead);
    c.method("Hit2", &Sniper::Hit2).method("DashOver", &Sniper::DashOver).method("Exp", &Sniper::Exp);
}

}  // namespace game
