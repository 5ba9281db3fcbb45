// SPDX-License-Identifier: MIT

#include "game/level/CameraFollowTarget.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace game {

void CameraFollowTarget::awake() {
    BackgroundROOTS.resize(6);
    char name[16];
    for (int i = 0; i < 6; ++i) {
        std::snprintf(name, sizeof name, "Background_%02d", i);
        BackgroundROOTS[static_cast<std::size_t>(i)] = bn::Engine::get().find(name);
    }
}

void CameraFollowTarget::fixedUpdate() {
    bn::GameObject* target = FollowTargetOBJ.get();
    if (!target) return;
    bn::Transform* t = transform();
    const bn::Vec3 p0 = t->position();
    const float k = bn::math::clamp01(FollowSpeed * bn::Time::fixedDeltaTime());
    const float tx = target->transform()->position().x;
    const bn::Vec3 p1{p0.x + (tx - p0.x) * k, p0.y, p0.z};
    t->setPosition(p1);
    const bn::Vec3 d = p0 - p1;
    for (std::size_t i = 0; i < BackgroundROOTS.size() && i < 6; ++i) {
        bn::GameObject* layer = BackgroundROOTS[i].get();
        if (!layer) continue;
        bn::Transform* lt = layer->transform();
        // "In its own axes": the offset is along the layer's right and up vectors.
        const bn::Vec2 r = lt->right(), u = lt->up();
        const float f = kLayerFactors[i];
        const bn::Vec3 move{(r.x * d.x + u.x * d.y) * f, (r.y * d.x + u.y * d.y) * f, d.z * f};
        lt->setPosition(lt->position() + move);
    }
}

BN_REGISTER(CameraFollowTarget) {
    c.field("FollowTargetOBJ", &CameraFollowTarget::FollowTargetOBJ)
        .field("FollowSpeed", &CameraFollowTarget::FollowSpeed)
        .field("BackgroundROOTS", &CameraFollowTarget::BackgroundROOTS);
}

}  // namespace game
