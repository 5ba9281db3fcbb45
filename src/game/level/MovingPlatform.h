// SPDX-License-Identifier: MIT

// A platform that shuttles between its start position and a marker object, in the physics step.
// It moves by setting its position; the ninja rides it through its platform root.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace game {

class MovingPlatform : public bn::Behaviour {
    BN_COMPONENT(MovingPlatform, bn::Behaviour)
public:
    // ---- scene settings ----
    float speed = 1;                       // units per second
    bn::Ref<bn::GameObject> MovePosition;  // marker at the far end

    // ---- state ----
    bn::Vec3 StartPosition;  // own position when created
    bn::Vec3 EndPosition;    // MovePosition's position when created
    bool OnTheMove = false;  // true: heading back to the start

    void awake() override;
    void fixedUpdate() override;

    // One step of `dt` seconds: move towards the current target (landing exactly on it when it is
    // within reach) and flip the direction on arrival, in the same step.
    void step(float dt);
};

// Moves `cur` towards `target` by at most `maxDelta`; returns `target` itself when it is within
// reach (so arrival compares equal).
bn::Vec3 moveTowards(bn::Vec3 cur, bn::Vec3 target, float maxDelta);

}  // namespace game
