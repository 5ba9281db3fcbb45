// SPDX-License-Identifier: MIT

#include "game/level/XacChetChay.h"

#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/LevelPhysics.h"
#include "game/level/NinjaMovementScript.h"

namespace game {

using bn::Vec2;
using bn::Vec3;

// Copies the starting force into forc, because update() wears ForceMove down during a run and
// ChayAction() reloads it from there.
void XacChetChay::awake() {
    const Vec3 p = transform()->position();
    startPos = {p.x, p.y};
    if (bn::GameObject* s = MySpriteOBJ.get()) anim = s->getComponent<bn::Animator>();
    gameObject()->setActive(false);
    forc = ForceMove;
}

bool XacChetChay::playerLooksRight() const {
    const NinjaMovementScript* p = playerScript.get();
    // Without a player script the corpse is treated as facing right, so the shows still get a
    // scale and a run direction.
    return p ? p->PlayerLooksRight : true;
}

// Activates the object before firing the trigger and the particles, since awake() and HideNow()
// both leave it inactive.
void XacChetChay::show(Vec2 p, float scaleX, const char* trigger, bn::ParticleSystem* ps) {
    transform()->setPosition(Vec3{p.x, p.y, 0});
    gameObject()->setActive(true);
    if (bn::GameObject* s = MySpriteOBJ.get()) s->transform()->setLocalScale({scaleX, 1, 1});
    if (bn::Animator* a = anim.get()) a->setTrigger(trigger);
    if (ps) ps->play();
}

void XacChetChay::DocAction(Vec2 p) { show(p, playerLooksRight() ? 1.f : -1.f, "Doc", MauXanh.get()); }

void XacChetChay::XienAction(Vec2 p) {
    // A draw of 49 plays "Die" and 50 plays "Doc", so this corpse may fall in the same way as the
    // poisoned one.
    show(p, playerLooksRight() ? 1.f : -1.f, stabTrigger(bn::Random::range(0, 100)), MauDo.get());
}

void XacChetChay::BanAction(Vec2 p) {
    show(p, playerLooksRight() ? 1.f : -1.f, stabTrigger(bn::Random::range(0, 100)), MauDo.get());
}

void XacChetChay::GiatAction(Vec2 p) { show(p, playerLooksRight() ? 1.f : -1.f, "Giat", SetGiat.get()); }

void XacChetChay::ChayAction(Vec2 p) {
    startRun = true;
    // HideNow() freezes movement along x, so the constraint has to go before update() can push the
    // body.
    LevelPhysics::get().setConstraints(gameObject(), BodyConstraints::None);
    ForceMove = forc;
    // The burning body runs away from the sprite's usual facing.
    show(p, playerLooksRight() ? -1.f : 1.f, "Chay", Lua.get());
}

void XacChetChay::update() {
    if (!startRun) return;
    const float dt = bn::Time::deltaTime();
    const float push = ForceMove * dt;
    LevelPhysics::get().addForce(gameObject(), {playerLooksRight() ? push : -push, 0});
    // Takes a share of the force away each frame: with timeToMove 2 and a 0.02 s frame, 100
    // becomes 96. The clamp stops a long frame from carrying the force past zero and reversing the
    // run.
    ForceMove = ForceMove + (0 - ForceMove) * bn::math::clamp01(timeToMove * dt);
}

void XacChetChay::HideNow() {
    startRun = false;
    LevelPhysics::get().setConstraints(gameObject(), BodyConstraints::FreezePositionX);
    transform()->setPosition(Vec3{startPos.x, startPos.y, 0});
    // Stops all four effects, because nothing records which style was shown last.
    for (bn::ParticleSystem* ps : {MauXanh.get(), MauDo.get(), SetGiat.get(), Lua.get()})
        if (ps) ps->stop();
    gameObject()->setActive(false);
}

BN_REGISTER(XacChetChay) {
    using X = XacChetChay;
    c.field("MySpriteOBJ", &X::MySpriteOBJ).field("MauXanh", &X::MauXanh).field("MauDo", &X::MauDo);
    c.field("SetGiat", &X::SetGiat).field("Lua", &X::Lua).field("timeToMove", &X::timeToMove);
    c.field("ForceMove", &X::ForceMove).field("startRun", &X::startRun).field("playerScript", &X::playerScript);
    c.field("anim", &X::anim).field("startPos", &X::startPos).field("forc", &X::forc);
    c.method("DocAction", &X::DocAction).method("XienAction", &X::XienAction).method("BanAction", &X::BanAction);
    c.method("ChayAction", &X::ChayAction).method("GiatAction", &X::GiatAction).method("HideNow", &X::HideNow);
}

}  // namespace game
