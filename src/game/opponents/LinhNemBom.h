// SPDX-License-Identifier: MIT

// The grenade thrower and its grenade. The thrower stands still, faces one way and, while the
// ninja is in front of it within its throw limit, throws every nemDelay seconds: the animation's
// throw frame (Nem) searches the smallest throw force whose predicted arc lands at or past the
// ninja, and spawns the grenade with that velocity. The grenade explodes on its first collision
// or after its fuse, sending "Exp" to everything within its radius.
#pragma once
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/opponents/OpponentRules.h"

namespace bn {
class Animator;
class TrajectoryPredictor;
}  // namespace bn

namespace game {

class LinhNemBom : public bn::Behaviour {
    BN_COMPONENT(LinhNemBom, bn::Behaviour)
public:
    // ---- throw tuning (units per second, seconds, world gravity divisors per side) ----
    static constexpr float kForceStep = 0.5f;
    static constexpr float kMaxForce = 12.f;
    static constexpr float kGravityDivisorLeft = 11.f;
    static constexpr float kGravityDivisorRight = 9.f;
    static constexpr float kMinThrowDistance = 1.f;  // the ninja must be farther than this from the throw point
    static constexpr float kPlayerMaxY = 15.f;
    static constexpr float kBloodLinger = 7.f;
    static constexpr float kCorpseLinger = 15.f;
    // Layers the predicted arc lands on.
    static constexpr int kArcLayers = layerMask({"Default", "Ground", "Platform"});

    int hp = 1;
    bn::Ref<bn::GameObject> startPoint;
    bn::Ref<bn::GameObject> outL;  // throw limit
    bn::Ref<bn::Animator> anim;
    bn::Ref<bn::GameObject> maufun;
    bool nhinTrai = true;
    float nemDelay = 3.f;
    bn::AssetRef<bn::Prefab> quaBomTrai;
    bn::AssetRef<bn::Prefab> quaBomPhai;
    float gocban = 45.f;
    float force = 0;
    bn::Ref<bn::GameObject> player;
    float nemTime = -1000.f;
    bn::Ref<bn::TrajectoryPredictor> tp;
    float xMax = 0;
    bool active = true;
    bn::Ref<NinjaMovementScript> PlayerScript;
    bn::Ref<MainEventsLog> mainEvent;
    int crit = 0;
    bool EnemyDead = false;

    void awake() override;
    void update() override;

    void Nem();
    void Hit(bn::Vec2 p);
    void Hit2(bn::Vec2 p);
    void DashOver();
    void Exp();

    // The throw force search alone (Nem uses it); the predicted landing x is left in `landX`.
    float searchForce(float playerX, float* landX = nullptr);

private:
    void die(bool splash);
};

class LuuDan : public bn::Behaviour {
    BN_COMPONENT(LuuDan, bn::Behaviour)
public:
    static constexpr float kFuse = 5.f;
    float ExplorRadius = 3.f;

    void onEnable() override;
    void onCollisionEnter2D(const bn::Collision2D& c) override;
    void Explor();

private:
    bool exploded_ = false;
    std::vector<bn::GameObject*> struck_;
    std::vector<bn::Ref<bn::GameObject>> targets_;
};

}  // namespace game
