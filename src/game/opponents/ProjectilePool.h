// SPDX-License-Identifier: MIT

// Reuse of enemy projectiles. A spawn takes an idle instance of the same template when there is
// one (placed, re-activated: its components run onEnable again) and instantiates only when there
// is none; a finished projectile is released (deactivated and kept) instead of destroyed. The
// pool belongs to the running engine and is emptied when the scene unloads, so a frame without
// a spawn touches no heap and a spawn after warm-up reuses the storage of an earlier one.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

// Marks an instance with the template it came from.
class PooledProjectile : public bn::Behaviour {
    BN_COMPONENT(PooledProjectile, bn::Behaviour)
public:
    int poolSlot = -1;  // index of its template's list in the pool
};

class ProjectilePool : public bn::EngineSystem {
public:
    // The pool of the running engine (created on first use).
    static ProjectilePool& get();

    // An active instance of `tmpl` at `position` (rotation zero).
    bn::GameObject* spawn(const bn::GameObject& tmpl, bn::Vec3 position);
    // Deactivates a spawned instance and keeps it for the next spawn; anything else is destroyed.
    void release(bn::GameObject& instance);

    std::size_t idleCount(const bn::GameObject& tmpl) const;
    std::size_t instantiatedCount() const { return instantiated_; }

    void sceneUnloaded() override;

private:
    struct Slot {
        const bn::GameObject* tmpl;
        std::vector<bn::Ref<bn::GameObject>> idle;
    };
    int slotOf(const bn::GameObject& tmpl);
    std::vector<Slot> slots_;
    std::size_t instantiated_ = 0;
};

}  // namespace game
