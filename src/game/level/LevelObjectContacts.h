// SPDX-License-Identifier: MIT

// Small helpers shared by the level objects' trigger handlers: who touched us, and switching off
// the trigger's own collider so it fires only once.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

// The object carrying the collider that entered a trigger.
inline bn::GameObject* contactObject(bn::Collider2D& other) { return other.gameObject(); }

// True for the ninja (the object tagged "Player").
inline bool isPlayerObject(const bn::GameObject* o) { return o && o->compareTag("Player"); }

// Disables the first collider of `self`; the removal takes effect at once, so later contacts of
// the same step are not reported.
inline void disableOwnCollider(bn::GameObject& self) {
    if (auto* c = self.getComponent<bn::Collider2D>()) c->setEnabled(false);
}

}  // namespace game
