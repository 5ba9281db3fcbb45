// SPDX-License-Identifier: MIT

// Opponents that are not soldiers: the bee and the flyers, which wake when the ninja comes within
// their distance (checked every 0.5 s) and home in on it, and the plain ground mover.
//   OngDan         bee (tag "Ong"): stings on trigger contact; any shuriken, dash or blast kills it
//   Enemy_FlyA     flyer: stings on contact from the side or below; a stomp from above kills it,
//                  and so does a shuriken
//   Enemy_FlyingA  as Enemy_FlyA, but only a stomp kills it
//   EnemyOnGround  walks between its start and a marker and back, harming nothing by itself
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/opponents/OpponentRules.h"

namespace bn {
class Animator;
class AudioSource;
class ParticleSystem;
struct Collision2D;
class Collider2D;
}  // namespace bn

namespace game {

class OngDan : public bn::Behaviour {
    BN_COMPONENT(OngDan, bn::Behaviour)
public:
    static constexpr float kCheckPeriod = 0.5f;  // seconds between distance checks
    static constexpr float kDeathLinger = 2.f;

    float speed = 2.f;
    bn::Ref<NinjaMovementScript> PlayerScript;
    bn::Ref<MainEventsLog> mainEvent;
    bool EnemyAwake = false;
    bool EnemyDead = false;
    float AwakeDistance = 8.f;
    bn::Ref<bn::Animator> AnimatorController;
    bn::Ref<bn::AudioSource> EnemyDiesAudio;

    void awake() override;
    void fixedUpdate() override;
    void onTriggerEnter2D(bn::Collider2D& other) override;
    void CheckDistance();
    void Hit(bn::Vec2 p);
    void Hit2(bn::Vec2 p);
    void DashOver();
    void Exp();

protected:
    bn::GameObject* playerObject() const;
    void die(bool splash);
};

class Enemy_FlyA : public bn::Behaviour {
    BN_COMPONENT(Enemy_FlyA, bn::Behaviour)
public:
    static constexpr float kCheckPeriod = 0.5f;
    static constexpr float kTrailRate = 15.f;     // trail particles per second while awake
    static constexpr float kSideStingX = 1.f;     // |n.x| at least this: a side contact
    static constexpr float kStompMaxNy = -0.35f;  // n.y below this (the ninja above): a stomp
    static constexpr float kStompDelay = 0.15f;
    static constexpr bn::Vec2 kPlayerBounce{0, 1500};
    static constexpr bn::Vec2 kOwnPush{0, -200};

    float speed = 2.f;
    bn::Ref<NinjaMovementScript> PlayerScript;
    bn::Ref<MainEventsLog> mainEvent;
    bool EnemyAwake = false;
    bool EnemyDead = false;
    float AwakeDistance = 8.f;
    bn::Ref<bn::Animator> AnimatorController;
    bn::Ref<bn::AudioSource> EnemyDiesAudio;
    bn::Ref<bn::GameObject> MySpriteOBJ;
    bn::Vec3 MySpriteOriginalScale{1, 1, 1};
    bn::Ref<bn::GameObject> player;
    bn::Ref<bn::ParticleSystem> ParticleTrail;

    void awake() override;
    void fixedUpdate() override;
    void onCollisionEnter2D(const bn::Collision2D& c) override;
    void CheckDistance();
    void Hit(bn::Vec2 p);
    // The delayed end of a stomp: report the kill and go.
    void Stomped();

    // The rule on the first contact normal (pointing from the ninja to the flyer).
    static bool isStomp(bn::Vec2 n);

protected:
    bool hitKills_ = true;
    bool logsStomp_ = false;

private:
    void setTrail(float rate);
    bn::Vec2 dir_{-1, 0};
};

class Enemy_FlyingA : public Enemy_FlyA {
    BN_COMPONENT(Enemy_FlyingA, Enemy_FlyA)
public:
    Enemy_FlyingA() {
        hitKills_ = false;
        logsStomp_ = true;
    }
};

class EnemyOnGround : public bn::Behaviour {
    BN_COMPONENT(EnemyOnGround, bn::Behaviour)
public:
    float speed = 1.f;
    bn::Ref<bn::GameObject> MovePosition;
    bn::Vec3 StartPosition;
    bn::Vec3 EndPosition;
    bool OnTheMove = false;

    void awake() override;
    void fixedUpdate() override;
    void step(float dt);

private:
    void mirror();
};

}  // namespace game
