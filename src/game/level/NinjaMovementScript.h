// SPDX-License-Identifier: MIT

// The ninja: a rigid body moved by forces and velocity writes from the run, jump and skill
// controls. Classifies contacts into ground / wall / ceiling, rides moving objects through its
// platform root, jumps (ground, double, wall with a grace time), dashes, throws shurikens,
// transforms, buys checkpoints, dies and comes back at the active checkpoint.
//
// Every control, damage entry point and message handler below is also a named operation, so
// enemies, traps and the touch controls can reach it by message.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace bn {
class Animator;
class ParticleSystem;
class SpriteRenderer;
class Rigidbody2D;
}  // namespace bn

namespace game {

class CameraFollowTarget;

// The object the ninja is parented to while it stands on or grips something; it follows that
// object every frame so the ninja is carried by moving platforms.
class NinjaPlatformRoot : public bn::Behaviour {
    BN_COMPONENT(NinjaPlatformRoot, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> RootedTo;

    void update() override;
    void fixedUpdate() override;  // also follows in the physics step, so contacts see the carried pose
};

// Kinds of contact normal (pointing from the other object towards the ninja).
enum class ContactNormalKind : int { Ceiling, Ground, Wall };

class NinjaMovementScript : public bn::Behaviour {
    BN_COMPONENT(NinjaMovementScript, bn::Behaviour)
public:
    NinjaMovementScript() = default;

    // ---- attached objects (scene settings) ----
    bn::Ref<bn::GameObject> NinjaVisualRoot;
    bn::Ref<bn::GameObject> MySpriteOBJ;
    bn::Ref<bn::GameObject> ninjaroot;
    bn::Ref<bn::SpriteRenderer> Transformer;
    bn::Ref<bn::GameObject> trainLine;  // optional
    bn::Ref<bn::GameObject> camTarget;
    bn::Ref<bn::GameObject> dashPos;
    bn::Ref<bn::GameObject> FiPos;
    bn::Ref<bn::GameObject> ragdoll1;
    bn::Ref<bn::GameObject> ragdollTotal;  // carries the corpse component (called directly: it waits inactive)
    bn::Ref<bn::GameObject> dm;
    bn::Ref<bn::GameObject> NinjaPlatformRoot_PREFAB;
    bn::Ref<bn::Animator> AnimatorController;
    bn::Ref<bn::ParticleSystem> WallGripParticles;
    bn::Ref<bn::ParticleSystem> JumpParticles_floor;
    bn::Ref<bn::ParticleSystem> JumpParticles_wall;
    bn::Ref<bn::ParticleSystem> JumpParticles_doublejump;
    bn::Ref<bn::ParticleSystem> CheckParticle;
    bn::Ref<bn::GameObject> checkAudio;  // sound source object ("Play" by name)
    bn::Ref<bn::GameObject> checkParticleInstance;
    bn::Ref<bn::GameObject> AudioSource_Jump;
    bn::Ref<bn::GameObject> AudioSource_Fi;
    bn::Ref<bn::GameObject> AudioSource_Dash;
    bn::Ref<bn::GameObject> AudioSource_Wall;
    bn::Ref<bn::GameObject> effectController;      // object carrying the effects component (operations by name)
    bn::Ref<bn::GameObject> MainEventsLog_script;  // the level controller's object ("MainEventLog")

    // ---- found at start ----
    bn::Ref<bn::GameObject> fiPool;  // the object tagged "Pool" (shuriken pool, operations GetFiL/GetFiR)
    bn::Ref<CameraFollowTarget> cameraScript;
    bn::Ref<::game::NinjaPlatformRoot> NinjaPlatformRoot;

    // ---- tunable settings ----
    float PlayerSpeed = 0;       // run force factor
    float PlayerSpeedTrans = 0;  // run force factor while transformed
    float maxVelocity = 0;       // horizontal speed given when a run starts
    float dashSpeed = 0;
    float JumpForce = 0;
    float FiCoolDown = 0;
    float timeForChecking = 3;
    float gravityScalef = 1;
    float forceUp = 0;
    int dashLayer = 0;  // layer mask that stops a dash
    float timeToMoveTarget = 1.0f;

    // ---- copied from the level controller at start ----
    float DashCoolDown = 0;
    float TransCoolDown = 0;
    float timeBV = 0;
    float timeTrans = 0;
    float PlayerSpeedtg = 0;  // the normal run factor

    // ---- state ----
    bool Btn_Left_bool = false;
    bool Btn_Right_bool = false;
    bool Btn_Jump_bool = false;
    bool IsGrounded = false;
    bool WallTouch = false;
    std::vector<bn::Ref<bn::GameObject>> GroundedToObjectsList;
    std::vector<bn::Ref<bn::GameObject>> WalledToObjectsList;
    bool PlayerLooksRight = true;
    bool DJ_available = false;
    bool DoubleJump = false;
    int j2 = 2;
    float JumpForceCount = 0;
    int JustPressedSpace = 0;
    float walljump_count = 0;
    bool NoNeedForSafeJump_bool = false;
    int UpInTheAir_Counter = 0;
    int CollisionStayCounter = 0;
    int CollisionBugThreshold = 0;
    int FixStateTimer = 0;
    bool contactAboveHead = false;
    bool stoping = true;
    bool dashing = false;
    int dashOk = 0;
    float timeToDash = 0;
    float timeToTrans = 0;
    bool canFi = true;
    bool isTransing = false;
    float tgtrans = 0;
    bool BVed = false;
    float tgbv = 0;
    bool Checking = false;
    float timeCheckingAdd = 0;
    bool Freezz = false;
    bool isDieing = false;
    std::string deathKind;  // the kind of the last death ("Trap", "Doc", "Chay", "Giat", ...), for tools
    bn::Vec3 ActiveCheckpoint;
    // The active checkpoint is a lesson's: a death after it brings the ninja back without a life.
    bool ActiveCheckpointFree = false;
    bool dangphattiengtreo = false;
    bn::Vec3 MySpriteOriginalScale{1, 1, 1};
    bn::Vec3 camTargetStartPos;
    bn::Vec3 camTargetStartIventPos;
    float Ground_X_MIN = -0.75f;
    float Ground_X_MAX = 0.75f;
    float Ground_Y_MIN = 0.5f;
    float Ground_Y_MAX = 1.0f;
    int WallGripEmissionRate = 10;
    bool MaxSkillDash = false;

    // ---- controls ----
    void Button_Left_press();
    void Button_Right_press();
    void Button_Left_release();
    void Button_Right_release();
    void Button_Jump_press();
    void Button_Jump_release();
    void Button_Fi_press();
    void Button_Dash_press();
    void Button_Trans_press();
    void Button_Check_press();
    void Button_Check_release();
    // A direction action (keyboard, gamepad) held down counts as pressed while its control is on
    // screen. A press made while the controls were away was not taken, so the level controller
    // calls this when it gives control back; update() calls it when one of two held directions is
    // let go.
    void pressHeldDirection();

    // ---- damage entry points ----
    void NinjaBiDinhDoc();
    void NinjaBiMuoiDot();
    void NinjaBiChay();
    void NinjaBiSetGiat();
    void NinjaBiXien();
    void NinjaBiBan();
    void NinjaBiTrapDam();
    void NinjaDiesKillZone();
    void NinjaDies();
    void Exp();
    void iDie(const std::string& kind);

    // ---- other operations called from outside ----
    void EnterCheckPoint(bn::Vec3 p) { enterCheckPoint(p, false); }
    // `freeRetry`: a lesson's checkpoint (see Checkpoint::freeRetry).
    void enterCheckPoint(bn::Vec3 p, bool freeRetry);
    void NinjaKilledEnemy(bn::Vec3 p);
    void NinjaKilledEnemyNoRw(bn::Vec3 p);
    void TrapHold(float seconds);
    void AnTien(bn::Vec3 p);
    void AnTienTo(bn::Vec3 p);
    void AnDM(bn::Vec3 p);
    void AnScroll(bn::Vec3 p);
    void AnMau(bn::Vec3 p);
    void AnBV();
    void CongFinish(bn::GameObject* gate);
    void CongBai1(bn::GameObject* gate);
    void CongPortal(bn::GameObject* gate);
    void iReborn();
    void CritEnemy();
    void FootStep();

    // Delayed steps of a death (run by name after their delays).
    void BackToCP();
    void NoLivesLeft();
    void GetControlBack();

    // Transformation on and off (the button toggles between them).
    void Transform();
    void TransformBack();
    // Buys a checkpoint at p (the hold of the check button completed).
    void BuyCheckpoint(bn::Vec3 p);

    // ---- contact handling (the physics callbacks feed these; tests may call them directly) ----
    static ContactNormalKind classifyNormal(bn::Vec2 n);
    // `points` (optional, one per normal) are the world contact points: the ground press acts there.
    void contactBegin(bn::GameObject* other, const bn::Vec2* normals, int count, const bn::Vec2* points = nullptr);
    void contactStay(bn::GameObject* other, const bn::Vec2* normals, int count, const bn::Vec2* points = nullptr);
    void contactEnd(bn::GameObject* other, int count);

    // ---- engine hooks ----
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter2D(const bn::Collision2D& c) override;
    void onCollisionStay2D(const bn::Collision2D& c) override;
    void onCollisionExit2D(const bn::Collision2D& c) override;
    void onTriggerEnter2D(bn::Collider2D& other) override;

    // Rooting to the platform root.
    void rootTo(bn::GameObject* o);
    void detach();

    bn::Rigidbody2D* body() const;
    // Turns the body upright on a ground of this normal (a landing on its side or back).
    void standUpOn(bn::Vec2 groundNormal);
    int lyingSteps_ = 0;  // physics steps in a row on the ground lying on a side or the back

private:
    // A control's button (scene path) is on screen and the player has control.
    bool controlShown(const char* buttonPath) const;
    bn::Routine throwRoutine();
    bn::Routine fiCooldownRoutine();
    bn::Routine dashRoutine();
    bn::Routine trapHoldRoutine(float seconds);

    void groundJump();
    void doubleJump();
    void faceLeft();
    void faceRight();
    void setWallGripRate(float rate);
    void emit(bn::ParticleSystem* ps, int n);
    void playSound(bn::GameObject* src);
    void effect(const char* op);
    void effect(const char* op, bn::Vec3 p);
    void effect(const char* op, float v);
    // Shows the corpse of a death kind ("Doc", "Xien", "Ban", "Chay", "Giat") at p.
    void corpse(const std::string& kind, bn::Vec3 p);
    void showTrail(bool on);
    void killedEnemy(bn::Vec3 p, bool reward);
    void finishThrough(bn::GameObject* gate, int kind, bool runOn);

    bn::Vec2 velocity() const;
    void setVelocity(bn::Vec2 v);
    void addForce(bn::Vec2 f);
    void addTorque(float t);
    // The ground press: at the contact point when there is one, else at the centre of mass.
    void press(bn::Vec2 f, const bn::Vec2* at);
    float groundPress(bn::Vec2 n, const bn::Vec2* normals, const bn::Vec2* points, int count,
                      const bn::Vec2*& at) const;
    bn::Vec2 centreOfMass() const;
    void leaveWall();
    float gravityScale() const;
    void setGravityScale(float g);
    void setFreezeRotation(bool on);
    bn::Vec2 worldGravity() const;
    bn::Vec2 visualRight() const;
    bn::Vec2 visualUp() const;
    void setObjectLayer(int layer);
    bn::GameObject* takeShuriken();
    bn::GameObject* colliderObject(bn::Collider2D& c) const;

    std::vector<bn::Collider2D*> dashHits_;  // reused by the dash's circle query
};

// Angle in degrees between two vectors (0 when either is near zero).
float angleBetween(bn::Vec2 a, bn::Vec2 b);
// Normalised vector; (0, 0) for lengths at most 0.00001.
bn::Vec2 safeNormalize(bn::Vec2 v);

}  // namespace game
