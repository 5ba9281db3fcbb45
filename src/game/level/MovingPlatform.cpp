// SPDX-License-Identifier: MIT

#include "game/level/MovingPlatform.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

// Moves an object back and forth along the straight line between two points that awake captures
// once, so moving the marker later does not change the path. Each physics step passes the fixed
// time step to step, where OnTheMove selects the end to head for.
bn::Vec3 moveTowards(bn::Vec3 cur, bn::Vec3 target, float maxDelta) {
    const bn::Vec3 d = target - cur;
    const float dist = d.length();
    // With a non-negative maxDelta the first test already covers zero distance; the second keeps a
    // negative one from dividing by zero below.
    if (dist <= maxDelta || dist == 0.f) return target;
    return cur + d * (maxDelta / dist);
}

void MovingPlatform::awake() {
    StartPosition = transform()->position();
    if (bn::GameObject* m = MovePosition.get()) {
        EndPosition = m->transform()->position();
    } else {
        bn::Log::warn("MovingPlatform {}: no MovePosition marker, the platform stays put", gameObject()->path());
        EndPosition = StartPosition;
    }
}

void MovingPlatform::fixedUpdate() { step(bn::Time::fixedDeltaTime()); }

void MovingPlatform::step(float dt) {
    bn::Transform* t = transform();
    const bn::Vec3 target = OnTheMove ? StartPosition : EndPosition;
    const bn::Vec3 p = moveTowards(t->position(), target, speed * dt);
    t->setPosition(p);
    // Exact float comparison works because p is a copy of the target on arrival; z is not
    // compared.
    if (p.x == EndPosition.x && p.y == EndPosition.y && !OnTheMove) {
        OnTheMove = true;
        return;
    }
    if (p.x == StartPosition.x && p.y == StartPosition.y && OnTheMove) OnTheMove = false;
}

BN_REGISTER(MovingPlatform) {
    c.field("speed", &MovingPlatform::speed)
        .field("MovePosition", &MovingPlatform::MovePosition)
        .field("StartPosition", &MovingPlatform::StartPosition)
        .field("EndPosition", &MovingPlatform::EndPosition)
        .field("OnTheMove", &MovingPlatform::OnTheMove);
}

}  // namespace game
