// SPDX-License-Identifier: MIT

#include "game/level/FiTieu.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/level/EffectController.h"
#include "game/level/LevelPhysics.h"

namespace game {

using bn::GameObject;
using bn::Vec2;
using bn::Vec3;

// Flies the shuriken by raycasts and hands out pooled ones. Enabling one sets its deadline; each
// physics step then casts a ray along dir and lets strike choose the message and effect by the hit
// object's tag. The result of strike tells step whether the flight ends, and ending it deactivates
// the object instead of destroying it, so a pool can hand it out again. FiTieuPool keeps a
// separate cursor for each side and cycles through that side's list.
void FiTieu::onEnable() {
    timeToLife = bn::Time::time() + maxLifeTime;
    // The deadline is renewed at every enable, while the lookups and the direction below are
    // worked out once and kept.
    if (initialised_) return;
    initialised_ = true;
    mainCam = bn::findWithTag("Cam");
    effectScript = EffectController::find();
    dir = dirF == DirFly::Left ? Vec2{-1, 0} : Vec2{1, 0};
}

void FiTieu::fixedUpdate() { step(bn::Time::fixedDeltaTime()); }

bool FiTieu::strike(GameObject* hit, Vec2 point) {
    EffectController* fx = effectScript.get();
    const char* msg = golden_ ? "Hit2" : "Hit";
    const bool pierce = golden_;
    if (hit->compareTag("Wall")) {
        if (fx) fx->ToeDat(point);
        hit->sendMessage(msg, point);
        return true;
    }
    struct Row {
        const char* tag;
        void (EffectController::*effect)(Vec2);
    };
    static constexpr Row kRows[] = {
        {"Enemy", &EffectController::ToeMau},   {"Metal", &EffectController::ToeLua},
        {"Wood", &EffectController::ToeGo},     {"ThungGo", nullptr},
        {"Su", &EffectController::ToeSu},       {"Trap", &EffectController::ToeLua},
        {"Ong", &EffectController::ToeMauXanh},
    };
    for (const Row& row : kRows) {
        if (!hit->compareTag(row.tag)) continue;
        if (!row.effect) {
            // Barrels have no row for the golden shuriken: it falls through to dust below.
            if (golden_) break;
            // Read before the message goes out, because its handler may move or destroy the
            // barrel.
            const Vec3 at = hit->transform()->position();
            hit->sendMessage(msg, point);
            if (fx) fx->ToeThungGo(at);
            return true;
        }
        hit->sendMessage(msg, point);
        if (fx) (fx->*row.effect)(point);
        // True ends the flight, so the golden one flies on after these tags; a wall, a barrel or
        // an unlisted tag stops it too.
        return !pierce;
    }
    if (fx) fx->ToeDat(point);
    if (hit->compareTag("PL")) LevelPhysics::get().addForceAtPosition(hit, dir * kPushForce, point);
    return true;
}

void FiTieu::step(float dt) {
    GameObject* self = gameObject();
    if (!self->activeInHierarchy()) return;
    bn::Transform* tr = transform();
    const float length = maxSpeed * dt;
    LevelRayHit hit;
    bool struck = false;
    // The piercing one looks from where it is: behind it lie the targets it already went through.
    const float back = golden_ ? 0.f : kRayBack;
    const Vec2 from = Vec2(tr->position()) - dir * back;
    // The ray is lengthened by the same amount its start is set back, so its tip still lies where
    // this step's movement ends.
    if (LevelPhysics::get().raycast(from, dir, length + back, layer, hit) && hit.object) {
        struck = true;
        if (strike(hit.object, hit.point)) {
            self->setActive(false);
            return;
        }
    }
    // After a strike only the golden one gets here, and it moves the full step past its target.
    if (!struck || golden_) tr->translate(Vec3(dir * length));
    const float x = tr->position().x;
    const GameObject* cam = mainCam.get();
    const bool outOfBand = cam && std::fabs(x - cam->transform()->position().x) > kCameraBand;
    if (outOfBand || bn::Time::time() > timeToLife) self->setActive(false);
}

GameObject* FiTieuPool::GetFiL() {
    if (FiL.empty()) return nullptr;
    // Wrapping before use also brings back a cursor left outside the list, for instance after the
    // list shrank. With three entries, calls starting at 0 take 0, 1, 2, then 0 again.
    if (l >= static_cast<int>(FiL.size()) || l < 0) l = 0;
    return FiL[static_cast<std::size_t>(l++)].get();
}

GameObject* FiTieuPool::GetFiR() {
    if (FiR.empty()) return nullptr;
    if (r >= static_cast<int>(FiR.size()) || r < 0) r = 0;
    return FiR[static_cast<std::size_t>(r++)].get();
}

BN_REGISTER(FiTieu) {
    c.enumField("dirF", &FiTieu::dirF, {"Left", "Right"});
    c.field("maxSpeed", &FiTieu::maxSpeed);
    c.field("layer", &FiTieu::layer);
    c.field("maxLifeTime", &FiTieu::maxLifeTime);
    c.field("mainCam", &FiTieu::mainCam);
    c.field("dir", &FiTieu::dir);
    c.field("timeToLife", &FiTieu::timeToLife);
    c.field("effectScript", &FiTieu::effectScript);
}

BN_REGISTER(FiTieuGolden) {}

BN_REGISTER(FiTieuPool) {
    c.field("FiL", &FiTieuPool::FiL);
    c.field("FiR", &FiTieuPool::FiR);
    c.field("GoldFiL", &FiTieuPool::GoldFiL);
    c.field("GoldFiR", &FiTieuPool::GoldFiR);
    c.field("l", &FiTieuPool::l);
    c.field("r", &FiTieuPool::r);
}

}  // namespace game
