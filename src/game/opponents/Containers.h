// SPDX-License-Identifier: MIT

// Breakable props: the jar `CaiLo` and the barrel `ThungGo`, which break on a shuriken hit, a dash
// or an explosion and push out what they hold, and the breakable door `HamMo`.
#pragma once
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace bn {
class Animator;
}  // namespace bn

namespace game {

// What a container holds.
enum class LoaiChum : int { Tien = 0, Enemy = 1, Bonus = 2, PhiTieu = 3, Special = 4 };

// ---- tuning (units: world units, degrees) ----
inline constexpr float kLootConeHalfWidth = 0.5f;  // push direction (a, 1) normalised, |a| <= this
inline constexpr int kEnemySpinDegrees = 360;      // a released enemy turns by a whole degree in [0, 360)

// The loot template a container of kind `loai` releases (nullptr: nothing comes out). Draws an
// index uniformly for the list kinds.
const bn::Prefab* chooseLoot(LoaiChum loai, bool tienTo, const bn::AssetRef<bn::Prefab>& tuiTien,
                             const bn::AssetRef<bn::Prefab>& tuiTienTo,
                             const std::vector<bn::AssetRef<bn::Prefab>>& enemy,
                             const std::vector<bn::AssetRef<bn::Prefab>>& bonus,
                             const bn::AssetRef<bn::Prefab>& phiTieu, const bn::AssetRef<bn::Prefab>& special);
// The push direction for a draw a in [-0.5, 0.5]: (a, 1) normalised.
bn::Vec2 lootDirection(float a);

// Shared by the jar and the barrel: only the break effect differs.
class ChumBase : public bn::Behaviour {
    BN_COMPONENT(ChumBase, bn::Behaviour)
public:
    LoaiChum loai = LoaiChum::Tien;
    bool tienTo = false;
    bn::AssetRef<bn::Prefab> tuiTien;
    bn::AssetRef<bn::Prefab> tuiTienTo;
    std::vector<bn::AssetRef<bn::Prefab>> enemy;
    std::vector<bn::AssetRef<bn::Prefab>> bonus;
    bn::AssetRef<bn::Prefab> phiTieu;
    bn::AssetRef<bn::Prefab> special;
    float force = 0;

    // Set by the first break: the container's destruction waits for the end of the frame, and a
    // second hit in the meantime must not release its content again.
    bool broken = false;

    void Hit(bn::Vec2 p);
    void Hit2(bn::Vec2 p);
    void DashOver();
    void Exp();

    // Releases the content and destroys the container; returns what was spawned (nullptr: nothing).
    bn::GameObject* breakOpen();

protected:
    virtual void showBreakEffect() {}
};

class CaiLo : public ChumBase {
    BN_COMPONENT(CaiLo, ChumBase)
protected:
    void showBreakEffect() override;  // ceramic shards
};

class ThungGo : public ChumBase {
    BN_COMPONENT(ThungGo, ChumBase)
protected:
    void showBreakEffect() override;  // wood splinters
};

// The breakable door: cracks on the first shuriken, opens on the second; a golden shuriken or an
// explosion opens it at once.
class HamMo : public bn::Behaviour {
    BN_COMPONENT(HamMo, bn::Behaviour)
public:
    static constexpr int kStartHp = 3;
    static constexpr int kCrackedHp = 2;

    bn::AssetRef<bn::Sprite> cuaHam1;    // the cracked door
    bn::Ref<bn::SpriteRenderer> CuaHam;  // the door's sprite (its object is removed when it opens)
    bn::Ref<bn::GameObject> CuaThong;    // optional: removed when the door opens
    int hp = kStartHp;
    bn::Ref<bn::Animator> anim;
    bool opened = false;

    void awake() override;
    void Hit(bn::Vec2 p);
    void Hit2(bn::Vec2 p);
    void Exp();
    void open();
};

}  // namespace game
