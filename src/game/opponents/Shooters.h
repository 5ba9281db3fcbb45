// SPDX-License-Identifier: MIT

// Fixed shooters: they wait with a sight ray from startPoint toward endPoint, and on seeing the
// ninja start their firing animation; its events play the ready sound (ReadyToFire) and fire
// (FireOneShot: the same ray again), then a cooldown returns them to waiting.
//   BanTen  archer: the arrow kills outright ("NinjaDies": no shield protects)
//   Sniper  gunner: muzzle flash, blood and NinjaBiBan (the shield and the dash protect)
#pragma once
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/opponents/OpponentRules.h"

namespace bn {
class Animator;
class AudioSource;
struct AudioClip;
}  // namespace bn

namespace game {

class BanTen : public bn::Behaviour {
    BN_COMPONENT(BanTen, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> startPoint, endPoint;
    float maxDistance = 12.f;
    float cooldown = 2.f;
    bn::Ref<bn::AudioSource> audioS;
    bn::AssetRef<bn::AudioClip> fireA, readyA, dieA;
    bn::Vec2 dir{-1, 0};
    bool waiting = true;
    bool alive = true;
    bn::Ref<bn::Animator> anim;
    int layer = kDefaultSightLayers;
    bn::Ref<bn::GameObject> maufun;
    bn::Ref<bn::GameObject> player;

    void awake() override;
    void update() override;
    void ReadyToFire();
    virtual void FireOneShot();
    virtual void Hit(bn::Vec2 p);
    void die();

protected:
    SightHit sight() const;
    void play(const bn::AssetRef<bn::AudioClip>& clip);
    void startCooldown();
    bn::Routine coolDown();
};

class Sniper : public BanTen {
    BN_COMPONENT(Sniper, BanTen)
public:
    bn::Ref<bn::GameObject> GunHead;
    void FireOneShot() override;
    void Hit2(bn::Vec2 p);
    void DashOver();
    void Exp();
};

}  // namespace game
