// SPDX-License-Identifier: MIT

// The soldier family. The sword soldier LinhCamKiem carries the shared rules: creation, the
// activation range, patrol between the inner borders, noticing the ninja between the outer
// borders, the chase with its strike ray and cooldown, hits with the critical draw, the instant
// deaths and the death sequence. The members below differ in a few switches and overrides:
//   LinhDash     always active, sees through disguises, no line-of-sight check, no critical draw
//   LinhGacKG    spear guard: spotting voice line, strike Xien (thrust clip first)
//   LinhGacSung  gunner: full-length chase ray, strike Ban (muzzle flash, gunshot), reload event
// The strike is dealt by the animation event (Chem / Xien / Ban), not when "Attack" is set.
#pragma once
#include <cstdint>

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

class NinjaMovementScript;
class MainEventsLog;

class LinhCamKiem : public bn::Behaviour {
    BN_COMPONENT(LinhCamKiem, bn::Behaviour)
public:
    // ---- settings ----
    bn::Ref<bn::GameObject> boderInL, boderInR;    // the patrol turns at these
    bn::Ref<bn::GameObject> boderOutL, boderOutR;  // the ninja is noticed strictly between these
    float speed = 1.5f;                            // patrol, units per second
    float speedFollow = 3.f;                       // chase, units per second
    int hp = 1;
    float watchDistance = 6.f;
    float attackDistance = 1.5f;
    // ---- state ----
    bn::Ref<NinjaMovementScript> PlayerScript;
    bn::Ref<MainEventsLog> mainEvent;
    bool EnemyDead = false;
    bool canSeePlayer = false;
    bool attacking = false;
    // ---- settings ----
    bn::Ref<bn::GameObject> startPoint;  // origin of every ray
    bn::Ref<bn::Animator> anim;
    bn::Ref<bn::GameObject> MySpriteOBJ;
    // ---- state ----
    bn::Vec3 MySpriteOriginalScale{1, 1, 1};
    bn::Ref<bn::GameObject> player;
    bn::Ref<bn::GameObject> target;
    bn::Vec2 dir{1, 0};
    // ---- settings ----
    int layer = kDefaultSightLayers;
    float attackingTime = 2.f;
    // ---- state ----
    int crit = 0;
    bool active = true;

    void awake() override;
    void fixedUpdate() override;
    // One physics step of `dt` seconds (the fixed update calls it).
    virtual void step(float dt);

    // ---- messages ----
    virtual void Hit(bn::Vec2 p);
    void Hit2(bn::Vec2 p);
    void DashOver();
    void Exp();
    // ---- strike (animation event) ----
    virtual void Chem();

    // Patrol and chase (named as the family names them).
    void DiTuan(float dt);
    virtual void DiXien(float dt);
    // Sees the ninja or not, and shows it with the animator's chase bool.
    void setSeeing(bool on);

protected:
    // Member switches.
    bool usesActivation_ = true;
    bool seesThroughDisguise_ = false;
    bool checksLineOfSight_ = true;
    bool drawsCritical_ = true;
    bool playsGoBack_ = true;
    bool playsSlash_ = true;
    float chaseRayShortening_ = kStrikeRayShortening;

    // Returns false (nothing more this step) when the soldier is out of range.
    bool activation();
    // Called after a non-lethal hit took one hp: the patrol reverses.
    virtual void afterHit();
    // The soldier went to sleep (false) or woke (true) at the activation range.
    virtual void activeChanged(bool /*on*/) {}
    virtual void deathSequence();
    // Instant death with an optional blood splash at its own position.
    void dieNow(bool splash);
    // Faces `x` as the patrol does.
    void face(float x);
    // A shuriken hit: a critical draw or the last hp kills (false); otherwise one hp goes and the
    // hit animation plays (true).
    bool woundOrKill();
    // The strike ray: the ninja hit by it, else nullptr; `point` receives the hit point.
    bn::GameObject* strikeRay(float length, bn::Vec2& point) const;
    // Sparks against a raised shield, else blood and `harm` on the player controller.
    void strikePlayer(bn::Vec2 point, void (NinjaMovementScript::*harm)());
    bool linksOk() const;
    void detachMarkers();
    bn::Routine AttackCoolDown();
};

class LinhDash : public LinhCamKiem {
    BN_COMPONENT(LinhDash, LinhCamKiem)
public:
    LinhDash() {
        usesActivation_ = false;
        seesThroughDisguise_ = true;
        checksLineOfSight_ = false;
        drawsCritical_ = false;
        playsGoBack_ = false;
        playsSlash_ = false;
    }
};

class LinhGacKG : public LinhCamKiem {
    BN_COMPONENT(LinhGacKG, LinhCamKiem)
public:
    bool speak = true;
    LinhGacKG() { playsGoBack_ = false; }
    void DiXien(float dt) override;
    void Xien();
};

class LinhGacSung : public LinhCamKiem {
    BN_COMPONENT(LinhGacSung, LinhCamKiem)
public:
    bn::Ref<bn::GameObject> GunHead;
    bn::Ref<bn::AudioSource> audios;
    bn::AssetRef<bn::AudioClip> napdan;
    bn::AssetRef<bn::AudioClip> bandan;
    LinhGacSung() { chaseRayShortening_ = 0; }
    void Ban();
    void Nap();

private:
    void play(const bn::AssetRef<bn::AudioClip>& clip);
};

}  // namespace game
