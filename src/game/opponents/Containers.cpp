// SPDX-License-Identifier: MIT

#include "game/opponents/Containers.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "game/level/EffectController.h"

namespace game {

using bn::AssetRef;
using bn::Prefab;

namespace {
// Breaks containers open and throws out their loot. Every kind of hit on a ChumBase ends in
// breakOpen, which picks a prefab through chooseLoot, spawns it, pushes it upwards within a cone
// and destroys the container; its broken flag makes this happen once. HamMo stands apart: it drops
// no loot but counts hits, shows a cracked door, then clears the way and stays in the scene.
const Prefab* pick(const std::vector<AssetRef<Prefab>>& list) {
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(bn::Random::range(0, static_cast<int>(list.size())))].get();
}
}  // namespace

// Returns null for an empty list, an unset prefab or a value outside the enum, so the caller has
// to check the result.
const Prefab* chooseLoot(LoaiChum loai, bool tienTo, const AssetRef<Prefab>& tuiTien, const AssetRef<Prefab>& tuiTienTo,
                         const std::vector<AssetRef<Prefab>>& enemy, const std::vector<AssetRef<Prefab>>& bonus,
                         const AssetRef<Prefab>& phiTieu, const AssetRef<Prefab>& special) {
    switch (loai) {
    case LoaiChum::Tien: return tienTo ? tuiTienTo.get() : tuiTien.get();
    case LoaiChum::Enemy: return pick(enemy);
    case LoaiChum::Bonus: return pick(bonus);
    case LoaiChum::PhiTieu: return phiTieu.get();
    case LoaiChum::Special: return special.get();
    }
    return nullptr;
}

// a is the sideways part against an upward 1, so 0 points straight up and 0.5 would give about
// (0.45, 0.89). Normalizing keeps the push equally strong at every angle.
bn::Vec2 lootDirection(float a) {
    assert(a >= -kLootConeHalfWidth && a <= kLootConeHalfWidth);
    return bn::Vec2{a, 1.f}.normalized();
}

void ChumBase::Hit(bn::Vec2) { breakOpen(); }
void ChumBase::Hit2(bn::Vec2) { breakOpen(); }
void ChumBase::DashOver() {
    // Checked here as well as in breakOpen, or a second dash or blast would show the effect again.
    if (broken) return;
    showBreakEffect();
    breakOpen();
}
void ChumBase::Exp() { DashOver(); }

bn::GameObject* ChumBase::breakOpen() {
    if (broken) return nullptr;
    // Set before anything is spawned, so a hit arriving before the object is gone cannot drop loot
    // twice.
    broken = true;
    bn::GameObject* out = nullptr;
    const Prefab* pf = chooseLoot(loai, tienTo, tuiTien, tuiTienTo, enemy, bonus, phiTieu, special);
    if (pf && pf->root) {
        out = bn::instantiate(*pf->root, transform()->position());
        // Special loot stays where it appears, without push or turn; of the rest, only enemies get
        // a random rotation. A container with no loot still breaks and goes.
        if (out && loai != LoaiChum::Special) {
            const bn::Vec2 dir = lootDirection(bn::Random::range(-kLootConeHalfWidth, kLootConeHalfWidth));
            if (auto* rb = out->getComponent<bn::Rigidbody2D>()) rb->addForce(dir * force);
            if (loai == LoaiChum::Enemy)
                out->transform()->setEulerAngles({0, 0, static_cast<float>(bn::Random::range(0, kEnemySpinDegrees))});
        }
    }
    bn::destroy(gameObject());
    return out;
}

void CaiLo::showBreakEffect() {
    if (EffectController* fx = EffectController::find()) fx->ToeSu(transform()->position());
}
void ThungGo::showBreakEffect() {
    if (EffectController* fx = EffectController::find()) fx->ToeThungGo(transform()->position());
}

void HamMo::awake() {
    hp = kStartHp;
    opened = false;
    if (!anim) anim = gameObject()->getComponent<bn::Animator>();
}

// A hit that brings hp to exactly kCrackedHp only swaps the door's sprite; any other count opens
// it. The cracked door therefore shows only if kStartHp is one above kCrackedHp.
void HamMo::Hit(bn::Vec2) {
    if (opened) return;
    --hp;
    if (hp == kCrackedHp) {
        if (bn::SpriteRenderer* r = CuaHam.get()) r->sprite = cuaHam1;
    } else {
        open();
    }
}
void HamMo::Hit2(bn::Vec2) { open(); }
void HamMo::Exp() { open(); }

// Hit2 and Exp come here directly and skip the cracked state. The door and CuaThong are destroyed
// and the collider is switched off, but the object itself stays to play its animation.
void HamMo::open() {
    if (opened) return;
    opened = true;
    if (bn::SpriteRenderer* r = CuaHam.get()) bn::destroy(r->gameObject());
    if (auto* c = gameObject()->getComponent<bn::Collider2D>()) c->setEnabled(false);
    if (bn::GameObject* t = CuaThong.get()) bn::destroy(t);
    if (bn::Animator* a = anim.get()) a->setTrigger("Hit");
}

BN_REGISTER(ChumBase) {
    using C = ChumBase;
    c.enumField("loai", &C::loai, {"Tien", "Enemy", "Bonus", "PhiTieu", "Special"});
    c.field("tienTo", &C::tienTo).field("tuiTien", &C::tuiTien).field("tuiTienTo", &C::tuiTienTo);
    c.field("enemy", &C::enemy).field("bonus", &C::bonus).field("phiTieu", &C::phiTieu).field("special", &C::special);
    c.field("force", &C::force).field("broken", &C::broken);
    c.method("Hit", &C::Hit).method("Hit2", &C::Hit2).method("DashOver", &C::DashOver).method("Exp", &C::Exp);
}
BN_REGISTER(CaiLo) { (void)c; }
BN_REGISTER(ThungGo) { (void)c; }

BN_REGISTER(HamMo) {
    using H = HamMo;
    c.field("cuaHam1", &H::cuaHam1).field("CuaHam", &H::CuaHam).field("CuaThong", &H::CuaThong);
    c.field("hp", &H::hp).field("anim", &H::anim).field("opened", &H::opened);
    c.method("Hit", &H::Hit).method("Hit2", &H::Hit2).method("Exp", &H::Exp);
}

}  // namespace game
