// SPDX-License-Identifier: MIT

#include "game/opponents/ProjectilePool.h"

#include "engine/physics/Rigidbody2D.h"

namespace game {

// Idle instances kept per template before the list grows (one throw cycle of a few throwers).
constexpr std::size_t kIdleReserve = 8;

// Looks the pool up in the running engine by type and hands a new one to the engine to own on
// first use, so callers keep no pool of their own.
ProjectilePool& ProjectilePool::get() {
    bn::Engine& e = bn::Engine::get();
    if (auto* p = e.system<ProjectilePool>()) return *p;
    return *e.ownSystem<ProjectilePool>();
}

// Templates are told apart by address. The result is an index because push_back may move the
// slots, and it stays valid until sceneUnloaded clears the list.
int ProjectilePool::slotOf(const bn::GameObject& tmpl) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].tmpl == &tmpl) return static_cast<int>(i);
    slots_.push_back({&tmpl, {}});
    slots_.back().idle.reserve(kIdleReserve);
    return static_cast<int>(slots_.size() - 1);
}

bn::GameObject* ProjectilePool::spawn(const bn::GameObject& tmpl, bn::Vec3 position) {
    const int slot = slotOf(tmpl);
    auto& idle = slots_[static_cast<std::size_t>(slot)].idle;
    // Takes the newest idle instance first. Popping before the test drops references whose object
    // has since been destroyed.
    while (!idle.empty()) {
        bn::GameObject* g = idle.back().get();
        idle.pop_back();
        if (!g || g->destroyed()) continue;
        g->transform()->setPosition(position);
        g->transform()->setEulerAngles({0, 0, 0});
        // The body is reset along with the transform, so speed and spin left from the last flight
        // don't carry over.
        if (auto* b = g->getComponent<bn::Rigidbody2D>()) {
            b->setPosition(position);
            b->setRotation(0);
            b->setVelocity({0, 0});
            b->setAngularVelocity(0);
        }
        g->setActive(true);
        return g;
    }
    bn::GameObject* g = bn::instantiate(tmpl, position);
    g->addComponent<PooledProjectile>()->poolSlot = slot;
    ++instantiated_;
    return g;
}

void ProjectilePool::release(bn::GameObject& instance) {
    auto* mark = instance.getComponent<PooledProjectile>();
    // A mark with no matching slot means destruction: poolSlot 2 after a clear, when size is 0,
    // fails the range test.
    if (!mark || mark->poolSlot < 0 || static_cast<std::size_t>(mark->poolSlot) >= slots_.size()) {
        bn::destroy(&instance);
        return;
    }
    instance.setActive(false);
    slots_[static_cast<std::size_t>(mark->poolSlot)].idle.emplace_back(&instance);
}

std::size_t ProjectilePool::idleCount(const bn::GameObject& tmpl) const {
    for (const Slot& s : slots_)
        if (s.tmpl == &tmpl) return s.idle.size();
    return 0;
}

void ProjectilePool::sceneUnloaded() {
    slots_.clear();
    instantiated_ = 0;
}

BN_REGISTER(PooledProjectile) { c.field("poolSlot", &PooledProjectile::poolSlot); }

}  // namespace game
