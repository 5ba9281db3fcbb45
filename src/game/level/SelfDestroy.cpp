// SPDX-License-Identifier: MIT

#include "game/level/SelfDestroy.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// Removes objects on a timer: two components hand the engine a fixed delay once, and the third
// polls its particle system from update until nothing in it is alive.
void Destroy::awake() { bn::destroy(gameObject(), lifetime); }

void AutoDestruc::start() { bn::destroy(gameObject(), kDelay); }

void AutoDestruct::onEnable() {
    checking_ = gameObject()->getComponent<bn::ParticleSystem>() != nullptr;
    nextCheck_ = bn::Time::state().time + kCheckPeriod;
}

void AutoDestruct::onDisable() { checking_ = false; }

void AutoDestruct::update() {
    // The small tolerance lets a check fall due when the game time lands just short of it.
    if (!checking_ || bn::Time::state().time + 1e-6 < nextCheck_) return;
    // Stepping from the scheduled time keeps a late frame from shifting later checks.
    nextCheck_ += kCheckPeriod;
    bn::ParticleSystem* ps = gameObject()->getComponent<bn::ParticleSystem>();
    if (ps && ps->isAlive(true)) return;
    checking_ = false;
    if (Deactive) gameObject()->setActive(false);
    else bn::destroy(gameObject());
}

BN_REGISTER(Destroy) { c.field("lifetime", &Destroy::lifetime); }
BN_REGISTER(AutoDestruc) {}
BN_REGISTER(AutoDestruct) { c.field("Deactive", &AutoDestruct::Deactive); }

}  // namespace game
