// SPDX-License-Identifier: MIT

// Traps that kill along a line or by a poisoned object: the electric emitter `TrapMay` (three
// vertical rays while its animation says so), the flame nozzle `TrapSet`, the poison pillar
// `CotPhunDoc` (its stream spills over when something blocks the nozzle) and the timed poison
// spray `CotPhunDocSole`.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/level/LevelPhysics.h"

namespace bn {
class Animator;
class ParticleSystem;
}  // namespace bn

namespace game {

// ---- tuning (units: world units) ----
inline constexpr float kElectricHearRange = 20.f;    // the arc sounds and is dangerous only this near
inline constexpr float kElectricRaySpacing = 1.f;    // the side rays, left and right of the start point
inline constexpr float kElectricRayLength = 1.0e4f;  // "unlimited": far past any level's height
inline constexpr float kFlameSleepRange = 23.f;      // farther than this, the nozzle's animation stops
inline constexpr float kNozzleProbeLength = 2.f;     // the poison nozzle is blocked within this

// The x offsets of the electric trap's three rays from its start point.
inline constexpr float kElectricRayOffsets[3] = {0.f, kElectricRaySpacing, -kElectricRaySpacing};

class TrapMay : public bn::Behaviour {
    BN_COMPONENT(TrapMay, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> StartPoint;
    float delay = 0;
    bool danger = false;
    bn::Ref<bn::Animator> anim;
    bn::Ref<bn::GameObject> player;
    bn::Ref<bn::GameObject> arc;  // the lightning, shown while dangerous

    void awake() override;
    void update() override;
    void Giat();      // animation event: the arc lights up
    void StopGiat();  // animation event: the arc goes out
    void StartAnim();
    // Casts the three rays once; returns how many reached the player.
    int strike();
};

class TrapSet : public bn::Behaviour {
    BN_COMPONENT(TrapSet, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> tiaSet;  // nozzle
    bn::Ref<bn::GameObject> target;  // the flame's far end
    int layer = kAllLayers;
    bool danger = false;
    bn::Ref<bn::GameObject> player;
    bool active = true;
    bn::Ref<bn::Animator> anim;
    bn::Ref<bn::GameObject> fire;  // the flame, shown while dangerous

    void awake() override;
    void update() override;
    void FuegoON();
    void FuegoOFF();
    // The flame's line once: true when its first collider is the player's.
    bool burn();
};

class CotPhunDoc : public bn::Behaviour {
    BN_COMPONENT(CotPhunDoc, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> DocRoi;   // falling stream
    bn::Ref<bn::GameObject> DocTran;  // spill over the top (optional)
    bn::Ref<bn::GameObject> Trigger;  // nozzle point
    int layer = kAllLayers;
    bn::Vec2 dir{0, 1};
    bool bichan = false;

    void awake() override;
    void update() override;
};

class CotPhunDocSole : public bn::Behaviour {
    BN_COMPONENT(CotPhunDocSole, bn::Behaviour)
public:
    bn::Ref<bn::ParticleSystem> PhunPart;
    bool PhunSau = false;
    float phunTime = 1;
    float delayt = 0;
    bn::Ref<bn::GameObject> DocSat;

    void awake() override;
    void phun();
    void NgungPhun();
    void ShowDocSat();
    void HideDocSat();
};

}  // namespace game
