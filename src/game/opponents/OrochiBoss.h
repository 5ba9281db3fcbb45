// SPDX-License-Identifier: MIT

// The boss of the boss level. OrochiBoss is a large sword fighter that patrols and chases by the
// soldiers' sight rules and cycles four attack styles after each recovery:
//   0 strike     the sword ray at the animation's hit frame (Xien)
//   1 jump       a leap at `gocBan` degrees; the landing (Roi) sends "Exp" around it
//   2 teleport   out and back in beside the ninja, clamped to the arena's outer borders
//   3 golem      the boss vanishes in a dark burst, a trail arcs to the ninja and a stone golem
//                rises there, strikes and sinks (its colliders are hazards); the boss comes back
//                1 unit above the golem spot
// Only shurikens ("Hit") and the dash ("DashOver", once a second, 5 hp) hurt it. The first visit
// plays the intro panel (key "S1"), which starts the fight by "ChienLuon" when it closes.
// OrochiSoul is its companion spirit: dormant until summoned, it follows the ninja within its
// awake distance, burns on contact and is summoned again `timeToRespaw` after each defeat.
#pragma once
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/opponents/OpponentRules.h"

namespace bn {
class Animator;
class AudioSource;
class Image;
class ParticleSystem;
class Collider2D;
struct AudioClip;
}  // namespace bn

namespace game {

class OrochiSoul;

enum class OrochiStyle : int { Strike = 0, Jump = 1, Teleport = 2, Golem = 3 };

class OrochiBoss : public bn::Behaviour {
    BN_COMPONENT(OrochiBoss, bn::Behaviour)
public:
    // ---- tuning (seconds, world units, hit points) ----
    static constexpr float kStrikeRayExtra = 1.5f;  // the strike reaches this much past the style's distance
    static constexpr float kChaseRayShort = 1.f;    // the chase ray stops this much short of it
    static constexpr float kTeleportOffset = 2.5f;  // beside the ninja
    static constexpr float kTeleportStage = 0.2f;   // out, then in
    static constexpr float kTeleportLift = 30.f;    // out of view while away
    static constexpr float kGolemLift = 100.f;
    static constexpr float kGolemPause = 10.f;  // the golem is not chosen again within this
    static constexpr float kGolemReturnHeight = 1.f;
    static constexpr float kDashPause = 1.f;  // one dash hurts at most once per this
    static constexpr int kDashDamage = 5;
    static constexpr float kHpBarTime = 0.3f;
    static constexpr float kSecondVisitDelay = 1.f;  // intro seen: the fight starts this long after "Active"
    static constexpr float kSummonRetry = 1.f;
    static constexpr float kSummon2Hold = 2.f;
    static constexpr float kEndingDelay = 5.f;
    // The jumping slam: a floor contact this long after the take-off is the touchdown.
    static constexpr float kLiftOffTime = 0.1f;
    static constexpr float kFloorNormalY = 0.5f;  // a contact normal this upright is ground under the boss
    // Golem routine timings.
    static constexpr float kGolemRiseWait = 1.f, kGolemRiseTime = 3.f, kGolemTurnTime = 2.f, kGolemWalk = 1.2f;
    static constexpr float kGolemAttack = 0.7f, kGolemRocks = 0.6f, kGolemIntimidate = 1.2f;
    static constexpr float kGolemSinkTime = 3.f, kGolemSinkWait = 3.5f;
    static constexpr float kGolemStartY = -6.f, kGolemSinkY = -7.f;
    static constexpr bn::Vec3 kGolemTurn{-40, 30, 0};
    static constexpr const char* kEndingScene = "cotend";
    static constexpr const char* kIntroKey = "S1";

    // ---- settings and state, in the order a designer sees them ----
    bn::Ref<bn::GameObject> boderInL, boderInR, boderOutL, boderOutR;
    float speed = 2.f, speedFollow = 4.f;
    int hp = 30;
    float watchDistance = 10.f;
    std::vector<float> attackDistance{3.f, 6.f, 8.f, 10.f};
    bn::Ref<NinjaMovementScript> PlayerScript;
    bn::Ref<MainEventsLog> mainEvent;
    bool EnemyDead = true;
    bool canSeePlayer = false, attacking = false;
    bn::Ref<bn::GameObject> startPoint;
    bn::Ref<bn::GameObject> jumpDir;
    float force = 12.f;
    float gocBan = 60.f;
    float ExplorRadius = 3.f;
    bn::Ref<bn::Animator> anim;
    bn::Ref<bn::GameObject> MySpriteOBJ;
    bn::Vec3 MySpriteOriginalScale{1, 1, 1};
    bn::Ref<bn::GameObject> player;
    bn::Ref<bn::GameObject> target;
    bn::Vec2 dir{1, 0};
    int layer = kDefaultSightLayers;
    bn::Ref<bn::ParticleSystem> ChemFx1, ChemFx2, RoiFx, TeleOut, TeleIn;
    bn::Ref<bn::GameObject> ChemFxObj;
    std::vector<float> attackingTime{1.2f, 1.5f, 1.f, 12.f};
    float timeToBeDash = 0;
    int attackStyle = 0;
    bn::Vec3 newpos{};
    bool startTrans = false;
    float maxTimeWait = 0;
    float timeWait = 8.f;
    int maxHP = 0;
    int hpcu = 0;
    bn::Ref<OrochiSoul> soul;
    bn::Ref<bn::GameObject> SummonPoint;
    bn::Ref<bn::Image> hpOrochiFill;
    bn::Ref<bn::ParticleSystem> explBlack, trainBlack;
    bn::Ref<bn::GameObject> skillEff;
    bn::Ref<bn::AudioSource> skill1, skill2nhay, skill2td, skill3out;
    std::vector<bn::AssetRef<bn::AudioClip>> skill1Clip;
    bool story = false;
    bn::Vec3 ol{};
    float lobHeight = 4.f;
    float lobTime = 1.f;
    bn::Vec3 targetPosition{};
    bn::Ref<bn::GameObject> bl;
    bn::Ref<bn::Animator> golemAnimator;
    bn::Ref<bn::GameObject> golemEffectsCol, golemCol, rockCol;
    float timeSkill3 = 0;
    std::vector<bn::Ref<bn::GameObject>> HpImage;
    bn::Ref<bn::Animator> storyAnimationUI;

    void awake() override;
    void fixedUpdate() override;
    void step(float dt);
    // The jumping slam's touchdown: the landing shock comes when the boss meets the ground.
    void onCollisionEnter2D(const bn::Collision2D& c) override;
    void onCollisionStay2D(const bn::Collision2D& c) override;
    // True from a jump's take-off until its touchdown.
    bool awaitingTouchdown() const { return jumpStart_ >= 0; }

    // ---- messages ----
    void Active();
    void ChienLuon();
    void Hit(bn::Vec2 p);
    void DashOver();
    // ---- animation events (through OrochiAnimation) ----
    void Xien();
    void XienFx();
    void RoiXuong();
    void SummonBee();
    // ---- scheduled steps ----
    void Summon();
    void Summon2();
    void TransOut();
    void TransIn();
    void CleanUp();
    void EndSummon2();
    void LoadEnding();

    void DiXien(float dt);
    void DiTuan(float dt);
    // Sees the ninja or not, and shows it with the animator's chase bool.
    void setSeeing(bool on);
    // The style that follows `used` (the recovery's table); `now` decides whether the golem may come.
    int nextStyle(int used, float now) const;
    // Where a teleport beside a ninja at `playerX` lands: `side` 0 right of it, 1 left; outside
    // the outer borders it lands on the ninja's x.
    bn::Vec3 teleportSpot(float playerX, int side) const;
    // The golem style started by hand (development key Y and the tests).
    void launchGolem();

private:
    bool linksOk() const;
    void face(float x);
    void perform(int style);
    void showHpBar(bool on);
    void updateBar();
    void die();
    // Hidden away (teleport, golem): no gravity, no drift; back in play: as placed.
    void park(bool away);
    bn::Routine AttackCoolDown(float t);
    bn::Routine golemRoutine();
    void touchdown(const bn::Collision2D& c);
    float gravity_ = 1.f;
    float jumpStart_ = -1.f;  // game time of the jump's take-off; -1: not jumping
};

// Sits on the boss's visual and forwards the animation's events to it.
class OrochiAnimation : public bn::Behaviour {
    BN_COMPONENT(OrochiAnimation, bn::Behaviour)
public:
    bn::Ref<OrochiBoss> mainScript;
    void Xien();
    void ChemFx();
    void Roi();
    void GoiQuai();
};

class OrochiSoul : public bn::Behaviour {
    BN_COMPONENT(OrochiSoul, bn::Behaviour)
public:
    static constexpr float kCheckPeriod = 0.5f;
    static constexpr bn::Vec3 kParking{100, 100, 0};

    float speed = 2.f;
    float timeToRespaw = 6.f;
    bn::Ref<NinjaMovementScript> PlayerScript;
    bn::Ref<MainEventsLog> mainEvent;
    bool EnemyAwake = false;
    bool EnemyDead = true;
    float AwakeDistance = 20.f;
    bn::Ref<bn::GameObject> player;
    int hp = 10;
    int maxHp = 10;
    bn::Ref<bn::GameObject> eff;
    bn::Vec3 diePos{3.f, 4.f, 0};
    bn::Ref<OrochiBoss> boss;

    void awake() override;
    void fixedUpdate() override;
    void step(float dt);
    void onTriggerEnter2D(bn::Collider2D& other) override;
    void CheckDistance();
    void Summon(bn::Vec3 point);
    void Hit(bn::Vec2 p);
    void DashOver();
    void iDied();
    void Respaw();
};

}  // namespace game
