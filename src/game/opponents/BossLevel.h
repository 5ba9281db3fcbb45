// SPDX-License-Identifier: MIT

// The boss level's set pieces besides the boss:
//   Enemy_FlyBoss  the stomp-only flyer that splits into four minions around the ninja when stomped
//   HPFlyDrogon    a dragon that crosses the screen carrying a health bundle; hitting it drops the bundle
//   CongBoss       the arena gate: opens for the ninja, closes behind it once the arena is active
//   jumpboss       a test stand for the boss's leap (key T): not used in play
#pragma once
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/opponents/Flyers.h"

namespace bn {
class Animator;
class Collider2D;
class TrajectoryPredictor;
}  // namespace bn

namespace game {

class Enemy_FlyBoss : public Enemy_FlyingA {
    BN_COMPONENT(Enemy_FlyBoss, Enemy_FlyingA)
public:
    // Where the minions appear, around the ninja.
    static constexpr bn::Vec2 kMinionOffsets[4] = {{-2, -2}, {2, -2}, {-2, 2}, {2, 2}};

    bn::AssetRef<bn::Prefab> EnemyChildrent;
    // The delayed end of a stomp: report the kill, split and go (replaces the flyer's).
    void Stomped();
};

class HPFlyDrogon : public bn::Behaviour {
    BN_COMPONENT(HPFlyDrogon, bn::Behaviour)
public:
    static constexpr float kLeaveDistance = 25.f;  // gone once this far left of the ninja

    float flySpeed = 3.f;  // units per second
    bn::AssetRef<bn::Prefab> CucMau;
    bn::Ref<bn::GameObject> Pos;
    bn::Ref<bn::GameObject> Chin;
    bn::Ref<bn::GameObject> player;
    bool flyUp = false;

    void awake() override;
    void update() override;
    void step(float dt);
    void Hit(bn::Vec2 p);
    void Hit2(bn::Vec2 p);
    void DashOver();

private:
    void drop();
    bool dropped_ = false;
};

class CongBoss : public bn::Behaviour {
    BN_COMPONENT(CongBoss, bn::Behaviour)
public:
    static constexpr float kReopenDelay = 2.f;

    bool open = false;
    bn::Ref<bn::Animator> anim;
    float TimeToClose = 2.f;
    bool active = false;

    void awake() override;
    void onTriggerEnter2D(bn::Collider2D& other) override;
    void contact(bn::GameObject* other);
    void Close();
    void Closed();
    void TriggerOn();
    void Active();

private:
    void trigger(const char* name);
};

class jumpboss : public bn::Behaviour {
    BN_COMPONENT(jumpboss, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> target;
    float gocban = 60.f;
    bn::Ref<bn::GameObject> dir;
    float force = 12.f;
    float minfoce = 5.f, maxforce = 20.f;
    float minstep = 0.1f, maxstep = 1.f;
    bn::Ref<bn::TrajectoryPredictor> tp;

    void awake() override;
    void update() override;
    void Jump();
};

}  // namespace game
