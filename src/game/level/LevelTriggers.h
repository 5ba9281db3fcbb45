// SPDX-License-Identifier: MIT

// Triggers the ninja walks through: the boss-arena activation trigger, the health-dragon trigger
// and the boss checkpoint. Each reacts only to the object tagged "Player".
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// Sends "Active" to each of its objects (no receiver required), then disables its own collider.
class TriggerActive : public bn::Behaviour {
    BN_COMPONENT(TriggerActive, bn::Behaviour)
public:
    std::vector<bn::Ref<bn::GameObject>> activeOBJ;  // objects to wake

    void contact(bn::GameObject* other);
    void onTriggerEnter2D(bn::Collider2D& other) override;
};

// Disables its own collider and shows the health dragon.
class HPFly : public bn::Behaviour {
    BN_COMPONENT(HPFly, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> Dragon;  // hidden until the ninja passes

    void contact(bn::GameObject* other);
    void onTriggerEnter2D(bn::Collider2D& other) override;
};

// Shows the boss platform and the boss's health bar, once.
class CheckPointBoss : public bn::Behaviour {
    BN_COMPONENT(CheckPointBoss, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> bossPlatform;
    bn::Ref<bn::GameObject> mauBoss;
    bool action = false;  // once

    void contact(bn::GameObject* other);
    void onTriggerEnter2D(bn::Collider2D& other) override;
};

}  // namespace game
