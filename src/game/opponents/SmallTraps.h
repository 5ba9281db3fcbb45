// SPDX-License-Identifier: MIT

// Collapsing ground `DatTut`, the small animated or sound-only trap scripts (`Trap1`, `Trap2`,
// `Trap2Childrent`, `Trap3`, `Trap6`, `Trap7`, `CucMau`), the scenery movers (`RotateTornado`,
// `Twist`, `WeatherLoop`) and the level's end gate `CongChao`.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace bn {
class Animator;
class AudioSource;
class ParticleSystem;
}  // namespace bn

namespace game {

// ---- tuning (units: world units, seconds) ----
inline constexpr float kGroundRiseDelay = 3.0f;  // collapsing ground rises this long after the touch
inline constexpr float kTrapSoundRange = 20.f;   // small traps sound only this near the ninja
inline constexpr float kTrap2Remove = 5.0f;
inline constexpr float kTrap2PartRemove = 1.0f;
inline constexpr float kWeatherLeftLimit = 46.f;
inline constexpr float kWeatherRightLimit = 44.f;
inline constexpr float kWeatherJump = 90.f;

// Where a weather layer at x goes to stay around the player at playerX.
float weatherLoopX(float x, float playerX);
// True when a trap at x is within the small traps' sound range of the player at playerX.
inline bool withinTrapSound(float x, float playerX) {
    return x - playerX <= kTrapSoundRange && playerX - x <= kTrapSoundRange;
}

class DatTut : public bn::Behaviour {
    BN_COMPONENT(DatTut, bn::Behaviour)
public:
    float speed = 1;
    float TimeToFall = 0.5f;
    bool tg = false;
    bool falling = false;
    bool uping = false;
    bn::Ref<bn::GameObject> EndPos;
    bn::Vec3 startPos;
    float step = 0;

    void awake() override;
    void fixedUpdate() override;
    void onCollisionEnter2D(const bn::Collision2D& c) override;
    void touched(bn::GameObject* other);
    void FallDown();
    void Up();
};

class Trap1 : public bn::Behaviour {
    BN_COMPONENT(Trap1, bn::Behaviour)
public:
    bn::Ref<bn::Animator> anim;
    bn::Ref<bn::AudioSource> Trap1Sound;
    bn::Ref<bn::ParticleSystem> Dust;
    bn::Ref<bn::GameObject> vec3;
    void awake() override;
    void onTriggerEnter2D(bn::Collider2D& other) override;
    void PlaySoundTrap1();
};

class Trap2 : public bn::Behaviour {
    BN_COMPONENT(Trap2, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> mainTrap;
    bool sprung = false;
    void onTriggerEnter2D(bn::Collider2D& other) override;
    void spring();
};

class Trap2Childrent : public bn::Behaviour {
    BN_COMPONENT(Trap2Childrent, bn::Behaviour)
public:
    bn::Ref<bn::AudioSource> trap2Sound;
    void onCollisionEnter2D(const bn::Collision2D& c) override;
    // A kill zone made a trigger reports the log's touch as a trigger contact.
    void onTriggerEnter2D(bn::Collider2D& other) override;
    void landed(bn::GameObject* other);
};

class Trap3 : public bn::Behaviour {
    BN_COMPONENT(Trap3, bn::Behaviour)
public:
    bn::Ref<bn::AudioSource> trap3AudioSource;
    bn::Ref<bn::GameObject> player;
    void awake() override;
    void update() override;
};

class Trap6 : public bn::Behaviour {
    BN_COMPONENT(Trap6, bn::Behaviour)
public:
    bn::Ref<bn::AudioSource> trap6AudioSource;
    bn::AssetRef<bn::Prefab> TiaLua;
    std::vector<bn::Ref<bn::GameObject>> vec3;  // the two spark points
    bn::Ref<bn::GameObject> player;
    void awake() override;
    void Trap6PlaySound();

    // Spark copies made so far (played, or idle and waiting for the next event).
    std::size_t sparkCount() const { return sparks_.size(); }

private:
    // Sparks are pooled: a copy whose particles have died out is deactivated (AutoDestruct) and
    // played again at a later event, so a trap that keeps sparking touches no heap.
    bn::GameObject* takeSpark(const bn::GameObject& tmpl);
    std::vector<bn::Ref<bn::GameObject>> sparks_;
};

class Trap7 : public bn::Behaviour {
    BN_COMPONENT(Trap7, bn::Behaviour)
public:
    bn::Ref<bn::AudioSource> trap7AudioSource;
    bn::Ref<bn::ParticleSystem> TiaLua;
    bn::Ref<bn::GameObject> Up;
    bn::Ref<bn::GameObject> player;
    void awake() override;
    void Trap7PlaySound();
};

class CucMau : public bn::Behaviour {
    BN_COMPONENT(CucMau, bn::Behaviour)
public:
    bn::Ref<bn::Animator> anim;
    bool action = false;
    void awake() override;
    void onCollisionEnter2D(const bn::Collision2D& c) override;
    void onTriggerEnter2D(bn::Collider2D& other) override;
    void touched();
};

class RotateTornado : public bn::Behaviour {
    BN_COMPONENT(RotateTornado, bn::Behaviour)
public:
    bn::Vec3 pivot{0, 50, 0};
    float speed = 30;  // degrees per second about the up axis
    void update() override;
};

class Twist : public bn::Behaviour {
    BN_COMPONENT(Twist, bn::Behaviour)
public:
    float twist = 10;  // degrees per second about the back axis
    void update() override;
};

class WeatherLoop : public bn::Behaviour {
    BN_COMPONENT(WeatherLoop, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> player;
    void awake() override;
    void update() override;
};

enum class kieucong : int { baibth = 0, bai1 = 1, portal = 2 };

class CongChao : public bn::Behaviour {
    BN_COMPONENT(CongChao, bn::Behaviour)
public:
    bn::Ref<bn::AudioSource> AudioFinish;
    kieucong kieu = kieucong::baibth;
    bn::Ref<bn::GameObject> portal;
    bool sended = false;
    void onTriggerEnter2D(bn::Collider2D& other) override;
    void enter(bn::GameObject* other);
};

}  // namespace game
