// SPDX-License-Identifier: MIT

#include "game/level/CameraFollowTarget.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// Eases the camera's x towards its target in every physics step, then shifts the background layers
// by the same movement scaled per layer. awake finds the layers by name, and a layer's index there
// selects its factor in kLayerFactors, so the two orders must match. After each shift keepCentred
// corrects a tiled layer against the camera's new x.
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
    // The clamp keeps a high speed or a long step from overshooting the target: at k = 1 the
    // camera lands on it.
    const float k = bn::math::clamp01(FollowSpeed * bn::Time::fixedDeltaTime());
    const float tx = target->transform()->position().x;
    const bn::Vec3 p1{p0.x + (tx - p0.x) * k, p0.y, p0.z};
    t->setPosition(p1);
    // This is old minus new, so the negative factors turn it forward again: a camera step of +1
    // moves an unrotated layer 0 by -1 * -0.8 = +0.8.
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
        keepCentred(*layer, p1.x);
    }
}

void CameraFollowTarget::keepCentred(bn::GameObject& layer, float cameraX) const {
    const bn::SpriteRenderer* r = layer.getComponent<bn::SpriteRenderer>();
    const bn::Sprite* s = r ? r->getSprite() : nullptr;
    if (!s || r->tiledSize.x <= 0 || r->tiledSize.y <= 0) return;
    bn::Transform* lt = layer.transform();
    const float tile = s->size().x * std::fabs(lt->lossyScale().x);
    if (tile <= 0) return;
    const bn::Rect b = r->bounds();
    const float off = b.x + b.w / 2 - cameraX;
    if (std::fabs(off) <= tile / 2) return;
    // With tile = 10 and off = -12, steps is -1, so the layer moves by +10 and off becomes -2.
    const float steps = std::round(off / tile);
    lt->setPosition(lt->position() - bn::Vec3{steps * tile, 0, 0});
}

BN_REGISTER(CameraFollowTarget) {
    c.field("FollowTargetOBJ", &CameraFollowTarget::FollowTargetOBJ)
        .field("FollowSpeed", &CameraFollowTarget::FollowSpeed)
        .field("BackgroundROOTS", &CameraFollowTarget::BackgroundROOTS);
}

}  // namespace game
