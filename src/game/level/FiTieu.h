// SPDX-License-Identifier: MIT

// Shurikens: pooled projectiles that fly horizontally and find what they strike with a short ray
// cast every physics step. The plain shuriken stops at the first collider; the golden one pierces
// living and breakable targets. The pool hands out the plain ones in rotation.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace game {

class EffectController;

enum class DirFly : int { Left = 0, Right = 1 };

class FiTieu : public bn::Behaviour {
    BN_COMPONENT(FiTieu, bn::Behaviour)
public:
    FiTieu() = default;

    // ---- scene settings ----
    DirFly dirF = DirFly::Right;
    float maxSpeed = 10;
    int layer = 0;  // layer mask the ray cast sees
    float maxLifeTime = 3;

    // ---- found / set when first activated ----
    bn::Ref<bn::GameObject> mainCam;  // tag "Cam"
    bn::Vec2 dir{1, 0};
    bn::Ref<EffectController> effectScript;  // on the object tagged "Effect"

    float timeToLife = 0;  // game time of expiry, renewed at every activation

    // Band around the camera's x outside which a shuriken is dropped, and the push on "PL" props.
    static constexpr float kCameraBand = 15.f;
    static constexpr float kPushForce = 200000.f;
    // World units behind itself a shuriken's ray starts: a target that stepped onto the shuriken
    // between two steps (a soldier walking into it) still holds the ray's origin outside, so it is
    // struck instead of flown through. Above the distance the fastest opponent covers in a step.
    // The plain shuriken only: the piercing one would strike again what it just went through.
    static constexpr float kRayBack = 0.15f;

    void onEnable() override;     // activation
    void fixedUpdate() override;  // one physics step

    // One physics step of `dt` seconds (the engine's fixed step calls it; tests may too).
    void step(float dt);

protected:
    bool golden_ = false;

private:
    // Acts on a struck object; returns true when the shuriken stops there.
    bool strike(bn::GameObject* hit, bn::Vec2 point);
    bool initialised_ = false;
};

// The piercing variant: sends "Hit2", flies on through enemies, bees, jars, wood, metal and traps,
// and stops at walls, barrels and anything untagged.
class FiTieuGolden : public FiTieu {
    BN_COMPONENT(FiTieuGolden, FiTieu)
public:
    FiTieuGolden() { golden_ = true; }
};

// On the object tagged "Pool": fixed per-direction lists of inactive shuriken objects.
class FiTieuPool : public bn::Behaviour {
    BN_COMPONENT(FiTieuPool, bn::Behaviour)
public:
    std::vector<bn::Ref<bn::GameObject>> FiL;
    std::vector<bn::Ref<bn::GameObject>> FiR;
    bn::Ref<bn::GameObject> GoldFiL;
    bn::Ref<bn::GameObject> GoldFiR;
    int l = 0;
    int r = 0;

    FiTieuPool() = default;

    // The next shuriken of each list, in rotation (the index wraps to 0 at the list's length).
    // The object is not checked for being in flight. nullptr only for an empty list.
    bn::GameObject* GetFiL();
    bn::GameObject* GetFiR();
};

}  // namespace game
