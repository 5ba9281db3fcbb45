// SPDX-License-Identifier: MIT

// Self-destroying timers for effects and temporary objects.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace bn {
class ParticleSystem;
}

namespace game {

// Destroys its object `lifetime` seconds (game time) after it is created.
class Destroy : public bn::Behaviour {
    BN_COMPONENT(Destroy, bn::Behaviour)
public:
    float lifetime = 2.0f;
    void awake() override;
};

// Destroys its object 1 s (game time) after it is first enabled.
class AutoDestruc : public bn::Behaviour {
    BN_COMPONENT(AutoDestruc, bn::Behaviour)
public:
    static constexpr float kDelay = 1.0f;
    void start() override;
};

// Each time it is enabled on an object with a particle system: every 0.5 s of game time checks
// whether the system (with its children) is still alive, and when it is not, deactivates the
// object (`Deactive`) or destroys it, and stops checking. Objects without a particle system are
// left alone.
class AutoDestruct : public bn::Behaviour {
    BN_COMPONENT(AutoDestruct, bn::Behaviour)
public:
    bool Deactive = false;  // deactivate instead of destroy

    static constexpr float kCheckPeriod = 0.5f;

    bool checking() const { return checking_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    bool checking_ = false;
    double nextCheck_ = 0;  // game time of the next check
};

}  // namespace game
