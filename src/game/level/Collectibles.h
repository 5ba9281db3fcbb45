// SPDX-License-Identifier: MIT

// Decorative collectibles and the life icons.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace bn {
class ParticleSystem;
}

namespace game {

// A soul that bursts when the ninja touches it: hides its sprites, emits particles and goes away
// 1 s later. It grants nothing.
class NinjaCollectible : public bn::Behaviour {
    BN_COMPONENT(NinjaCollectible, bn::Behaviour)
public:
    bool collected = false;                     // once
    bn::Ref<bn::GameObject> SoulSprites;        // hidden at the touch
    bn::Ref<bn::ParticleSystem> SoulParticles;  // bursts at the touch

    static constexpr int kBurst = 10;
    static constexpr float kLinger = 1.0f;

    void contact(bn::GameObject* other);
    void onTriggerEnter2D(bn::Collider2D& other) override;
};

// Three life icons; LifeDown(i) removes one of them.
class Life : public bn::Behaviour {
    BN_COMPONENT(Life, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> Life1;
    bn::Ref<bn::GameObject> Life2;
    bn::Ref<bn::GameObject> Life3;

    // Destroys Life2 for i = 1, Life3 for i = 2, Life1 for any other i.
    void LifeDown(int i);
};

}  // namespace game
