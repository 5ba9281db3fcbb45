// SPDX-License-Identifier: MIT

#include "game/level/NinjaMovementScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/CameraFollowTarget.h"
#include "game/level/FiTieu.h"
#include "game/shared/BackKey.h"
#include "game/shared/Disguises.h"

namespace game {

using bn::GameObject;
using bn::Vec2;
using bn::Vec3;

namespace {
// The ninja's object is on one of these two layers: Transform sets the second, while TransformBack
// and iReborn set the first again. A further way out of the transformed state has to restore the
// layer too.
constexpr int kLayerNormal = 8;
constexpr int kLayerTransformed = 17;
// Seconds after leaving a wall in which a jump press still counts as a wall jump. leaveWall loads
// it into walljump_count and update() runs that down with frame time.
constexpr float kWallJumpGrace = 0.16f;
// An ongoing touch turns into ground only while the ninja is not rising off it (a jump's first
// step still touches the floor it leaves).
constexpr float kStayLandingMaxRise = 0.5f;
// The press into the ground (newtons), and the lighter one while the centre of mass overhangs
// the ground points: about the ninja's weight in the air, enough to keep it on the foot of a
// slope, too little to lever it over a block's edge.
constexpr float kGroundPress = 300.0f;
// Past this tilt from the ground normal (degrees) the ninja is on its side or back, not leaning
// on a slope: the ground press would hold it there, so after a few physics steps so (a corner
// bumped in passing rights itself) it stands up on its feet.
constexpr float kStandUpTilt = 60.0f;
constexpr int kLyingStepsBeforeStandUp = 6;
constexpr float kOverhangPress = 30.0f;
// Running faster than this (units/s) towards a span's end carries the ninja off it.
constexpr float kRunningOff = 0.5f;
// How far the centre of mass may pass the outermost ground point and still be pressed (units).
constexpr float kSupportSlack = 0.02f;
// fixedUpdate spends this at 0.1 per second while it holds the vertical speed at JumpForce, so a
// jump is driven upwards for about 0.02 / 0.1 = 0.2 s, whatever the length of a physics step.
constexpr float kJumpBoostBudget = 0.02f;
// Seconds of protection counted from the moment of death, not from the return. iReborn runs 3 s
// after the death, which leaves about 2 s of shield, and control comes back 1.5 s later still,
// with about 0.5 s left.
constexpr float kDeathShield = 5.0f;
// iDie lifts the ninja this many units above the place of death, and BackToCP keeps that height
// while it moves the ninja sideways. iReborn is what brings it down to the checkpoint.
constexpr float kOutOfSight = 70.0f;
constexpr float kWallLeanCos = 0.21900666f;
constexpr float kWallLeanSin = 0.97572339f;

// The on-screen controls a key or pad press stands for (scene paths).
constexpr const char* kPlayCanvasPath = "PlayCanvas";
constexpr const char* kArrowsPath = "Main Camera/TouchControls/Arrows";
constexpr const char* kJumpPath = "Main Camera/TouchControls/Jump";
constexpr const char* kFiButtonPath = "PlayCanvas/SafeArea/PlaySkillsCanvas/FiBtn";
constexpr const char* kDashButtonPath = "PlayCanvas/SafeArea/PlaySkillsCanvas/DashBtn";
constexpr const char* kTransButtonPath = "PlayCanvas/SafeArea/PlaySkillsCanvas/TransBtn";
constexpr const char* kCheckButtonPath = "PlayCanvas/SafeArea/CheckBtn";

// The level controller, reached through its object by named operations and registered fields,
// so the player controller depends on names only ("MainEventLog" may be built without it).
class LevelLink {
public:
    // A null or destroyed object gives an empty link. The operations and getters below use obj_
    // without a check, so a caller has to test the link first, as in `if (LevelLink lvl{...})`.
    // The link holds a raw pointer, so make a new one for each use and do not store it.
    explicit LevelLink(GameObject* o) : obj_(o && !o->destroyed() ? o : nullptr) {}
    explicit operator bool() const { return obj_ != nullptr; }

    void FadeIn() { call("FadeIn"); }
    void Pause() { call("Pause"); }
    void Resume() { call("Resume"); }
    void playerJump() { call("playerJump"); }
    void playerDashOk(int kills) { call("playerDashOk", kills); }
    void playerDinhBayGau() { call("playerDinhBayGau"); }
    void playerDinhBayLong() { call("playerDinhBayLong"); }
    void DashCoolDownFill(float t) { call("DashCoolDownFill", t); }
    void FiCoolDownFill(float t) { call("FiCoolDownFill", t); }
    void TransCoolDownFill(float t) { call("TransCoolDownFill", t); }
    void Trans2CoolDownFill(float t) { call("Trans2CoolDownFill", t); }
    // The flag travels as the int 1 or 0, not as a bool, so the receiver has to take an int
    // argument.
    void BienHinh(bool transformed) { call("BienHinh", transformed ? 1 : 0); }
    void FiGPress(float t) { call("FiGPress", t); }
    void FiGRelease() { call("FiGRelease"); }
    void TruPhiCheck() { call("TruPhiCheck"); }
    void PlayerDied(const std::string& kind) { call("PlayerDied", kind); }
    void HetMang() { call("HetMang"); }
    void ComeBackCP() { call("ComeBackCP"); }
    void RemoveControl() { call("RemoveControl"); }
    void GetControl() { call("GetControl"); }
    void Finish(int kind) { call("Finish", kind); }
    // The gain is shown at the ninja, which the controller finds as its player controller's object.
    void AnTien(int big, GameObject*) { call("AnTien", big); }
    void AnDM(GameObject* where) { call("AnDM", where); }
    void AnScroll() { call("AnScroll"); }
    void AnMau() { call("AnMau"); }
    void EnemyDeath() { call("EnemyDeath"); }
    void TingTing() { call("TingTing"); }
    void Step() { call("Step"); }

    int Life() const { return number<int>("Life", 0); }
    bool enoughToCheck() const { return number<bool>("enoughToCheck", false); }
    float dashCoolDown() const { return number<float>("dashCoolDown", 0.f); }
    float transCoolDown() const { return number<float>("transCoolDown", 0.f); }
    float timeBV() const { return number<float>("timeBV", 0.f); }
    float transTime() const { return number<float>("transTime", 0.f); }

private:
    void call(const char* op, const bn::Arg& a = {}) { obj_->sendMessage(op, a); }

    // Goes through the object's live components and returns the first number registered under this
    // name, converted to T. A property is read through its getter and a plain field straight from
    // its address, by its kind. A match of another type does not end the search, and with no
    // usable match the caller gets `def`, so a misspelt name yields the default without an error.
    template <typename T>
    T number(const char* name, T def) const {
        for (auto& c : obj_->components()) {
            if (c->destroyed()) continue;
            const bn::FieldInfo* f = c->classInfo() ? c->classInfo()->findField(name) : nullptr;
            if (!f) continue;
            if (f->isProperty()) {
                const bn::FieldValue v = f->getter(*c);
                if (auto* b = std::get_if<bool>(&v)) return static_cast<T>(*b);
                if (auto* i = std::get_if<int>(&v)) return static_cast<T>(*i);
                if (auto* x = std::get_if<float>(&v)) return static_cast<T>(*x);
                continue;
            }
            void* at = f->address(*c);
            switch (f->kind) {
            case bn::FieldKind::Bool: return static_cast<T>(*static_cast<bool*>(at));
            case bn::FieldKind::Int: return static_cast<T>(*static_cast<int*>(at));
            case bn::FieldKind::Float: return static_cast<T>(*static_cast<float*>(at));
            default: break;
            }
        }
        return def;
    }

    GameObject* obj_;
};

float now() { return bn::Time::time(); }
float stepLength() { return bn::Time::fixedDeltaTime(); }
bool inRange(float v, float lo, float hi) { return v >= lo && v <= hi; }
}  // namespace

// Unsigned angle in degrees from 0 to 180; callers work out the turning direction themselves.
// Vectors of almost no length give 0 instead of a division by zero. The clamp is needed because
// rounding can push the cosine just past 1, where acos returns NaN, and that would end up in the
// torques.
float angleBetween(Vec2 a, Vec2 b) {
    const float lengths = a.length() * b.length();
    if (lengths < 1e-15f) return 0.f;
    const float c = bn::math::clamp(Vec2::dot(a, b) / lengths, -1.f, 1.f);
    return std::acos(c) * bn::math::kRad2Deg;
}

// A vector too short to have a direction becomes the zero vector. In the dash this means that a
// ninja already at its target gets no direction at all.
Vec2 safeNormalize(Vec2 v) {
    const float l = v.length();
    if (l <= 0.00001f) return {};
    return {v.x / l, v.y / l};
}

// ---------------------------------------------------------------------------------------------
// Platform root

void NinjaPlatformRoot::update() {
    // Copies the position alone, not the rotation or scale. The ninja is a child of this root and
    // not of the platform itself, so it is carried along by a moving platform but not turned or
    // stretched by it.
    if (GameObject* o = RootedTo.get()) transform()->setPosition(o->transform()->position());
}

void NinjaPlatformRoot::fixedUpdate() { update(); }

// ---------------------------------------------------------------------------------------------
// Construction: runtime state is not copied from a template.

// ---------------------------------------------------------------------------------------------
// Small helpers

void NinjaMovementScript::faceLeft() {
    // Facing is a mirrored x scale on the sprite object, always built from the scale stored in
    // start(), so repeated calls do not flip it back. The flag changes even without a sprite,
    // because the wall push, the shuriken side and the camera target depend on it.
    PlayerLooksRight = false;
    if (GameObject* s = MySpriteOBJ.get())
        s->transform()->setLocalScale({-MySpriteOriginalScale.x, MySpriteOriginalScale.y, MySpriteOriginalScale.z});
}

void NinjaMovementScript::faceRight() {
    PlayerLooksRight = true;
    if (GameObject* s = MySpriteOBJ.get()) s->transform()->setLocalScale(MySpriteOriginalScale);
}

// Rate 0 stops new particles without stopping the system, so those already in the air can fade
// out. A positive rate also starts a system that is not playing.
void NinjaMovementScript::setWallGripRate(float rate) {
    if (bn::ParticleSystem* p = WallGripParticles.get()) {
        p->rateOverTime = rate;
        if (rate > 0 && !p->isPlaying()) p->play();
    }
}

void NinjaMovementScript::emit(bn::ParticleSystem* ps, int n) {
    if (ps) ps->emit(n);
}

void NinjaMovementScript::playSound(GameObject* src) {
    if (src) src->sendMessage("Play");
}

void NinjaMovementScript::effect(const char* op) {
    if (GameObject* e = effectController.get()) e->sendMessage(op);
}
void NinjaMovementScript::effect(const char* op, Vec3 p) {
    if (GameObject* e = effectController.get()) e->sendMessage(op, p);
}
void NinjaMovementScript::effect(const char* op, float v) {
    if (GameObject* e = effectController.get()) e->sendMessage(op, v);
}

void NinjaMovementScript::showTrail(bool on) {
    if (GameObject* t = trainLine.get()) t->setActive(on);
}

void NinjaMovementScript::rootTo(GameObject* o) {
    // Detaching has to come first. The shared root is about to jump to the new object's position,
    // and a ninja still parented to it would be dragged along by that jump.
    detach();
    auto* root = NinjaPlatformRoot.get();
    if (!root || !o) return;
    // The root is placed on the new object before the ninja is parented, so the next
    // NinjaPlatformRoot::update carries over just the movement the object makes from now on.
    root->transform()->setPosition(o->transform()->position());
    root->RootedTo = o;
    transform()->setParent(root->transform(), true);
}

void NinjaMovementScript::detach() {
    if (transform()->parent()) transform()->setParent(nullptr, true);
}

// Where the ground press acts. At the centre of mass while that stays over the span of the ground
// points along the ground, which settles a lifted point. A centre beside that span is pressed at
// the nearest point, so a ninja on one corner (the foot of a slope) is not levered over it. A
// ninja running off the span's end (a block's edge; the points are a step old, so the centre is
// taken where it will be after the step) gets only the light press: pressed harder it would tip
// over the edge. Returns the force's size; `at` is set when it acts at a point.
float NinjaMovementScript::groundPress(Vec2 n, const Vec2* normals, const Vec2* points, int count,
                                       const Vec2*& at) const {
    // Example on flat ground with points at x = 1 and x = 2. A centre that will be at 2.01 is
    // within the slack and gets the full press at the centre of mass. At 2.1 with no key held, the
    // full press acts at the point x = 2. At 2.1 while running right at 3 units/s, the light press
    // is returned and `at` stays null.
    at = nullptr;
    if (!points) return kGroundPress;
    // The normal turned a quarter to the right: (0, 1) gives (1, 0). Projecting the centre and the
    // points onto it makes the comparison work on slopes as it does on level ground.
    const Vec2 along{n.y, -n.x};
    const float c = Vec2::dot(centreOfMass() + velocity() * stepLength(), along);
    const float run = velocity().x;  // ground normals point up, so `along` points right
    // Indices of the outermost ground points along the ground. Wall and ceiling points of the same
    // object are skipped, and if no ground point remains, the full press at the centre of mass is
    // used.
    int lo = -1, hi = -1;
    for (int i = 0; i < count; ++i) {
        if (classifyNormal(normals[i]) != ContactNormalKind::Ground) continue;
        const float t = Vec2::dot(points[i], along);
        if (lo < 0 || t < Vec2::dot(points[lo], along)) lo = i;
        if (hi < 0 || t > Vec2::dot(points[hi], along)) hi = i;
    }
    if (lo < 0) return kGroundPress;
    const bool pastLo = c < Vec2::dot(points[lo], along) - kSupportSlack;
    const bool pastHi = c > Vec2::dot(points[hi], along) + kSupportSlack;
    if (!pastLo && !pastHi) return kGroundPress;
    if ((pastHi && Btn_Right_bool && run > kRunningOff) || (pastLo && Btn_Left_bool && run < -kRunningOff))
        return kOverhangPress;
    at = &points[pastHi ? hi : lo];
    return kGroundPress;
}

ContactNormalKind NinjaMovementScript::classifyNormal(Vec2 n) {
    // The order of the tests matters, as Wall is whatever the first two leave. (0, -1) is Ceiling.
    // (1, 0) is not, because its squared x of 1 exceeds 0.7225, so it falls through to Wall. A 45
    // degree slope with normal (-0.71, 0.71) is Ground, while at 50 degrees the normal (-0.77,
    // 0.64) has too much x and counts as Wall. The steepest ground is therefore about 48 degrees.
    if (n.y < 0.1f && n.x * n.x < 0.7225f) return ContactNormalKind::Ceiling;
    if (inRange(n.x, -0.75f, 0.75f) && inRange(n.y, 0.5f, 1.0f)) return ContactNormalKind::Ground;
    return ContactNormalKind::Wall;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void NinjaMovementScript::awake() {
    GroundedToObjectsList.reserve(8);
    WalledToObjectsList.reserve(8);
    dashHits_.reserve(32);
}

void NinjaMovementScript::start() {
    auto& engine = bn::Engine::get();
    // The marker objects give the starting places of the ninja and the camera and are destroyed
    // once read. This has to happen before ActiveCheckpoint is set further down, since the first
    // checkpoint is wherever the ninja stands then.
    if (GameObject* s = engine.find("NinjaStartPosition")) {
        transform()->setPosition(s->transform()->position());
        bn::destroy(s);
    }
    if (GameObject* c = engine.find("CameraStartPosition")) {
        if (GameObject* camRoot = engine.find("CameraROOT"))
            camRoot->transform()->setPosition(c->transform()->position());
        bn::destroy(c);
    }
    LevelLink lvl{MainEventsLog_script.get()};
    if (lvl) lvl.FadeIn();

    dashing = false;
    isDieing = false;
    dangphattiengtreo = false;
    Btn_Left_bool = false;
    Btn_Right_bool = true;  // runs right during the fade-in; the level controller clears it
    canFi = true;
    stoping = true;
    // Keeps the normal running speed, because Transform overwrites PlayerSpeed. TransformBack and
    // iReborn copy it back, so a change made to PlayerSpeed alone after this point is lost at the
    // next of those calls.
    PlayerSpeedtg = PlayerSpeed;
    isTransing = false;
    // Both end times lie a second in the past, so the first physics step finds no shield and no
    // transformation running. The two ability times just below are set to now, which makes dash
    // and transformation ready at once.
    tgbv = now() - 1;
    tgtrans = now() - 1;
    timeToDash = now();
    timeToTrans = now();
    timeCheckingAdd = 0;

    // With a level controller present its values replace the ones set on this component. LevelLink
    // falls back to 0, so a field the controller does not register gives a cooldown or duration of
    // 0 instead of keeping the component's own value.
    if (lvl) {
        DashCoolDown = lvl.dashCoolDown();
        TransCoolDown = lvl.transCoolDown();
        timeBV = lvl.timeBV();
        timeTrans = lvl.transTime();
    }
    GroundedToObjectsList.clear();
    WalledToObjectsList.clear();

    if (GameObject* t = camTarget.get()) {
        // The camera target's place for facing right, and its mirror image for facing left: (3, 1)
        // becomes (-3, 1). update() moves the target between the two.
        Vec3 p = t->transform()->localPosition();
        camTargetStartPos = p;
        camTargetStartIventPos = {-p.x, p.y, 0};
    }
    DoubleJump = true;
    Ground_X_MIN = -0.75f;
    Ground_X_MAX = 0.75f;
    Ground_Y_MIN = 0.5f;
    Ground_Y_MAX = 1.0f;
    ActiveCheckpoint = transform()->position();

    if (GameObject* tmpl = NinjaPlatformRoot_PREFAB.get()) {
        GameObject* root = engine.instantiate(*tmpl, Vec3{0, 0, 0}, Vec3{0, 0, 0});
        if (root) {
            root->setName("NINJA_PlatformRoot");
            root->setActive(true);
            NinjaPlatformRoot = root->getComponent<::game::NinjaPlatformRoot>();
            if (!NinjaPlatformRoot) NinjaPlatformRoot = root->addComponent<::game::NinjaPlatformRoot>();
        }
    }
    if (!NinjaPlatformRoot) {
        // A scene without the template still gets a root, so rooting always works.
        GameObject* root = GameObject::create("NINJA_PlatformRoot");
        NinjaPlatformRoot = root->addComponent<::game::NinjaPlatformRoot>();
    }

    WallGripEmissionRate = 10;
    setWallGripRate(0);
    PlayerLooksRight = true;
    // This has to be read before the sprite is ever flipped. faceLeft and faceRight build their
    // scale from it, so a value taken from a mirrored sprite would swap the two sides.
    if (GameObject* s = MySpriteOBJ.get()) MySpriteOriginalScale = s->transform()->localScale();

    if (GameObject* pool = engine.findWithTag("Pool")) fiPool = pool;
    if (GameObject* cam = engine.findWithTag("Cam")) cameraScript = cam->getComponent<CameraFollowTarget>();
    Freezz = false;
    Checking = false;

    // The disguise in use, by name; an unknown name is logged and the scene's sprite stays.
    const std::string trans = bn::PlayerPrefs::getString("TransInUse");
    if (!trans.empty())
        if (bn::SpriteRenderer* r = Transformer.get()) r->setSprite(disguiseSprite(trans));
}

// ---------------------------------------------------------------------------------------------
// Frame update

bool NinjaMovementScript::controlShown(const char* buttonPath) const {
    // Hidden and missing are treated differently. An inactive canvas or button blocks the press,
    // but one that is not found in the scene does not, so keys and pads still work in a scene
    // built without the touch controls. While dying, no control counts as shown.
    if (isDieing) return false;
    const bn::Engine& e = bn::Engine::get();
    if (GameObject* canvas = e.findByPath(kPlayCanvasPath); canvas && !canvas->activeInHierarchy()) return false;
    GameObject* b = e.findByPath(buttonPath);
    return !b || b->activeInHierarchy();
}

void NinjaMovementScript::pressHeldDirection() {
    using bn::Input;
    // Called after a release to pick up the direction that is still held. The key went down
    // earlier, so there will be no new down event for it, and without this call the ninja would
    // stop although a key is pressed.
    if (!controlShown(kArrowsPath)) return;
    // In the order of update(): with both held, right wins as it does when both go down at once.
    if (Input::getAction("left")) Button_Left_press();
    if (Input::getAction("right")) Button_Right_press();
}

void NinjaMovementScript::update() {
    // Keyboard / gamepad / automation actions drive the same operations as the touch buttons, and
    // a press counts only where a touch could press: with the control on screen. Releases always
    // count, so nothing stays held.
    using bn::Input;
    auto pressed = [this](const char* action, const char* button) {
        return Input::getActionDown(action) && controlShown(button);
    };
    if (pressed("left", kArrowsPath)) Button_Left_press();
    if (pressed("right", kArrowsPath)) Button_Right_press();
    // Letting go of one direction while the other is still held turns the run around.
    if (Input::getActionUp("left")) {
        // The release comes first and the held direction after it. The other way round would also
        // work for opposite keys, but this order leaves the flag cleared when the arrows are
        // hidden and pressHeldDirection returns early.
        Button_Left_release();
        pressHeldDirection();
    }
    if (Input::getActionUp("right")) {
        Button_Right_release();
        pressHeldDirection();
    }
    if (pressed("jump", kJumpPath)) Button_Jump_press();
    if (Input::getActionUp("jump")) Button_Jump_release();
    if (pressed("shuriken", kFiButtonPath)) Button_Fi_press();
    if (pressed("dash", kDashButtonPath)) Button_Dash_press();
    if (pressed("transform", kTransButtonPath)) Button_Trans_press();
    if (pressed("check", kCheckButtonPath)) Button_Check_press();
    if (Input::getActionUp("check")) Button_Check_release();
    // The pause key toggles: a stopped level (time scale 0) resumes.
    if (Input::getActionDown("pause") && !backKeyHeld())  // the board's own back key
        if (LevelLink lvl{MainEventsLog_script.get()}) {
            if (bn::Time::timeScale() == 0.f) lvl.Resume();
            else lvl.Pause();
        }

    const float dt = bn::Time::deltaTime();
    // Runs down the wall jump grace in frame time and stops once it is below zero.
    // Button_Jump_press asks for a value above zero, so the small negative rest means that no
    // grace is left.
    if (walljump_count >= 0) walljump_count -= dt;

    if (GameObject* t = camTarget.get()) {
        // While dying the target goes to the ninja's own position, otherwise to the side it faces.
        // A share of the remaining distance is covered each frame: with timeToMoveTarget 2 and a
        // 0.02 s frame that is 4 percent. The clamp to 1 keeps a very long frame from shooting
        // past the goal.
        const Vec3 goal = isDieing ? Vec3{} : (PlayerLooksRight ? camTargetStartPos : camTargetStartIventPos);
        const Vec3 cur = t->transform()->localPosition();
        const float f = bn::math::clamp01(timeToMoveTarget * dt);
        t->transform()->setLocalPosition(cur + (goal - cur) * f);
    }

    if (WallTouch && !IsGrounded) {
        // dangphattiengtreo remembers that the wall sound is running, so Play is sent once when
        // the cling begins and Stop once when it ends, not on every frame. The end of the cling
        // also turns the grip particles off.
        if (!dangphattiengtreo) {
            dangphattiengtreo = true;
            playSound(AudioSource_Wall.get());
        }
    } else if (dangphattiengtreo) {
        dangphattiengtreo = false;
        if (GameObject* a = AudioSource_Wall.get()) a->sendMessage("Stop");
        setWallGripRate(0);
    }

    // The check button has to stay down until timeForChecking seconds have added up. A release, a
    // transform press or a death sets the sum back to 0. Checking is cleared before the purchase,
    // so one hold buys one checkpoint, and a further one needs a new press.
    if (Checking) {
        timeCheckingAdd += dt;
        if (timeCheckingAdd >= timeForChecking) {
            timeCheckingAdd = 0;
            Checking = false;
            if (bn::Animator* a = AnimatorController.get()) a->setBool("Checking", false);
            BuyCheckpoint(transform()->position());
            if (LevelLink lvl{MainEventsLog_script.get()}) lvl.FiGRelease();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Physics step

void NinjaMovementScript::fixedUpdate() {
    const float dt = stepLength();
    if (!body()) return;

    // While the ninja is frozen by a trap or buying a checkpoint, this whole block is skipped: no
    // steering, no gravity switching, no jump boost and no contact watchdog. The animator and the
    // timers at the end of the step still run.
    if (!Freezz && !Checking) {
        // Horizontal control.
        if (dashing) {
            // A dash moves the transform directly and keeps the velocity at zero, so neither
            // earlier speed nor gravity bends its path.
            setVelocity({0, 0});
            if (GameObject* target = dashPos.get()) {
                const Vec2 from = transform()->position();
                const Vec2 to = target->transform()->position();
                const Vec2 dir = safeNormalize(to - from);
                // The move is skipped while something on dashLayer lies within 1 unit ahead, which
                // stops the dash in front of it. Otherwise the ninja advances by dashSpeed * dt:
                // at speed 30 and a 0.02 s step that is 0.6 units, and a target nearer than that
                // is reached exactly instead of overshot.
                if (!bn::Physics2D::raycast(from, dir, 1.0f, dashLayer)) {
                    const Vec2 d = to - from;
                    const float reach = dashSpeed * dt;
                    const float dist = d.length();
                    const Vec2 next = dist <= reach ? to : from + dir * reach;
                    const Vec3 cur = transform()->position();
                    transform()->setPosition({next.x, next.y, cur.z});
                }
            }
            // DashOver goes out on every physics step of the dash to what lies within 1.1 units,
            // so a receiver has to cope with getting it repeatedly. The destroyed test is made per
            // entry, because handling one message can destroy the object of a later entry in the
            // same list.
            bn::Physics2D::overlapCircleAll(transform()->position(), 1.1f, dashHits_, bn::Physics2D::kAllLayers);
            for (bn::Collider2D* c : dashHits_)
                if (GameObject* o = c ? c->gameObject() : nullptr; o && !o->destroyed()) o->sendMessage("DashOver");
        } else if (Btn_Left_bool && !Btn_Right_bool) {
            // Turning round or starting from rest sets the full speed at once; after that the
            // force alone keeps the run going. While transformed these jumps in speed are left
            // out, so the movement builds up by force. On a wall the facing stays as the contact
            // set it, because the wall jump takes its direction from it.
            if (PlayerLooksRight && !WallTouch) {
                faceLeft();
                if (!isTransing) setVelocity({-maxVelocity, velocity().y});
            }
            if (stoping && !WallTouch) {
                stoping = false;
                if (!isTransing) setVelocity({-maxVelocity, velocity().y});
            }
            addForce(visualRight() * (-PlayerSpeed * dt));
        } else if (Btn_Right_bool && !Btn_Left_bool) {
            if (!PlayerLooksRight && !WallTouch) {
                faceRight();
                if (!isTransing) setVelocity({maxVelocity, velocity().y});
            }
            if (stoping && !WallTouch) {
                stoping = false;
                if (!isTransing) setVelocity({maxVelocity, velocity().y});
            }
            addForce(visualRight() * (PlayerSpeed * dt));
        } else if (!Btn_Left_bool && !Btn_Right_bool) {
            // With no direction held the sideways speed is removed in every step, so the ninja
            // stops at once instead of sliding. `stoping` makes the next press start at full speed
            // again.
            setVelocity({0, velocity().y});
            stoping = true;
        }

        // Gravity.
        if (dashing) {
            setGravityScale(0);
        } else {
            // On the ground gravity is off and the press from contactStay holds the ninja down
            // instead; pressing along the normal keeps it from sliding down a slope. In the air or
            // on a wall the normal scale applies.
            if (!IsGrounded || WallTouch) {
                if (gravityScale() != gravityScalef) setGravityScale(gravityScalef);
            } else {
                setGravityScale(0);
            }
            // CollisionStayCounter holds the contact callbacks counted since the last step. With a
            // ceiling touch and just one callback, gravity stays on even if IsGrounded is set, so
            // the ninja drops away. The test has to stay above the watchdog, which sets the
            // counter to 0.
            if (contactAboveHead && CollisionStayCounter == 1) setGravityScale(gravityScalef);
        }

        // Wall slide.
        if (!IsGrounded && WallTouch) setVelocity({velocity().x, worldGravity().y * 0.01f});

        // Upright in the air.
        UpInTheAir_Counter += 1;
        if (UpInTheAir_Counter >= 6 && !IsGrounded && !WallTouch) {
            const Vec2 up = transform()->up();
            const float a = angleBetween(up, {0, 1});
            const float s = safeNormalize(up).x >= 0 ? 1.f : -1.f;
            addTorque(s * a * 400.f * dt);
        }

        // Jump boost.
        if (Btn_Jump_bool && JumpForceCount > 0) {
            setVelocity({velocity().x, JumpForce});
            JumpForceCount -= 0.1f * dt;
        }

        // Contact watchdog.
        int v;
        // A step without a contact callback raises CollisionBugThreshold. Once it reaches 5 while
        // the ninja still counts as touching ground or wall, the touch is taken as over and the
        // whole contact state is cleared. killedEnemy relies on this: it empties the lists but
        // leaves the flags, and contactEnd then finds no entry that would clear them.
        if (CollisionStayCounter != 0) {
            v = CollisionBugThreshold;
            CollisionStayCounter = 0;
        } else {
            CollisionBugThreshold += 1;
            v = CollisionBugThreshold;
        }
        if (v >= 5 && (IsGrounded || WallTouch)) {
            IsGrounded = false;
            WallTouch = false;
            DJ_available = true;
            detach();
            GroundedToObjectsList.clear();
            WalledToObjectsList.clear();
            setWallGripRate(0);
            CollisionBugThreshold = 0;
            FixStateTimer = 0;
            CollisionStayCounter = 1;
        }
    }

    // Animator.
    if (bn::Animator* anim = AnimatorController.get()) {
        const Vec2 vel = velocity();
        // A jump press sets this to 2, so for two physics steps the animator sees no speed. After
        // that HorizontalSpeed gets four times the squared speed over both axes, not the sideways
        // speed: (3, 4) gives 4 * 25 = 100. Animator thresholds have to be chosen on that scale.
        if (JustPressedSpace >= 1) {
            anim->setFloat("HorizontalSpeed", 0);
            JustPressedSpace -= 1;
        } else {
            anim->setFloat("HorizontalSpeed", 4.f * (vel.x * vel.x + vel.y * vel.y));
        }
        anim->setFloat("VerticalSpeed", (!Btn_Jump_bool && IsGrounded) ? 0.f : vel.y);
        anim->setBool("Grounded", IsGrounded);
        anim->setBool("Walled", WallTouch);
    } else if (JustPressedSpace >= 1) {
        JustPressedSpace -= 1;
    }

    // The damage methods read BVed and not tgbv, so a new or expired shield takes effect at the
    // next physics step. This line runs while frozen or checking as well, so the shield does not
    // last longer there.
    BVed = tgbv >= now();
    if (isTransing && tgtrans < now()) TransformBack();
}

// ---------------------------------------------------------------------------------------------
// Contacts

void NinjaMovementScript::contactBegin(GameObject* other, const Vec2* normals, int count, const Vec2* points) {
    if (!other) return;
    contactAboveHead = false;
    if (other->compareTag("Trap")) NinjaBiTrapDam();

    // Landing from the air stops the vertical movement, and without a held direction it also cuts
    // the sideways speed to a quarter, 8 to 2. The tiny downward speed matters: the Wall case
    // below demands a negative y, so even a ninja that was rising when it hit the wall can catch
    // hold of it.
    if (!IsGrounded) {
        const Vec2 vel = velocity();
        if (Btn_Left_bool || Btn_Right_bool) setVelocity({vel.x, -0.01f});
        else setVelocity({vel.x * 0.25f, -0.01f});
    }
    UpInTheAir_Counter = 0;
    CollisionStayCounter += 1;
    CollisionBugThreshold = 0;

    for (int i = 0; i < count; ++i) {
        const Vec2 n = normals[i];
        switch (classifyNormal(n)) {
        case ContactNormalKind::Ceiling:
            // Ends the jump boost. Otherwise fixedUpdate would keep driving the ninja up against
            // the ceiling for the rest of the budget.
            JumpForceCount = 0;
            contactAboveHead = true;
            break;
        case ContactNormalKind::Ground: {
            const bool listed = std::find(GroundedToObjectsList.begin(), GroundedToObjectsList.end(),
                                          bn::Ref<GameObject>(other)) != GroundedToObjectsList.end();
            // An object is registered once here, however many ground points it reports. j2 = 2
            // arms the ground jump, and it stays armed after running off an edge, so the first
            // press in the air is still a full ground jump with the double jump left for the
            // second.
            if (!listed) {
                DJ_available = false;
                GroundedToObjectsList.emplace_back(other);
                rootTo(other);
                IsGrounded = true;
                j2 = 2;
                press(n * -300.f, points ? &points[i] : nullptr);
                if (WallTouch) {
                    setWallGripRate(0);
                    FixStateTimer = 0;
                }
            }
            break;
        }
        case ContactNormalKind::Wall: {
            // A ninja on the ground does not grab a wall. Points are taken in order, so a ground
            // point earlier in the same call sets IsGrounded and rules out the walls after it. The
            // velocity set to zero below also makes further wall points of this call fail the
            // test.
            if (!(velocity().y < 0 && !IsGrounded)) break;
            setVelocity({0, 0});
            const bool listed = std::find(WalledToObjectsList.begin(), WalledToObjectsList.end(),
                                          bn::Ref<GameObject>(other)) != WalledToObjectsList.end();
            if (!listed) {
                DJ_available = false;
                WalledToObjectsList.emplace_back(other);
                rootTo(other);
                WallTouch = true;
                if (!dashing) {
                    // The normal points away from the wall, so the ninja turns its back to it: a
                    // wall on the left has n.x > 0 and makes it face right. The wall jump and the
                    // hold in contactStay both count on this facing.
                    if (n.x > 0) faceRight();
                    else faceLeft();
                }
                setWallGripRate(static_cast<float>(WallGripEmissionRate));
            }
            break;
        }
        }
    }
}

void NinjaMovementScript::contactStay(GameObject* other, const Vec2* normals, int count, const Vec2* points) {
    if (!other) return;
    const float dt = stepLength();
    UpInTheAir_Counter = 0;
    CollisionStayCounter += 1;
    const bn::Ref<GameObject> ref(other);

    // One collider can be floor and wall at once (the merged terrain is a single object): each
    // contact point counts by its own normal. An object stops being ground when none of its points
    // is a ground normal any more, and becomes ground (or a wall) when one of its ongoing points
    // turns into that kind, as if that touch had just begun.
    if (count > 0) {
        bool hasGround = false, hasWall = false;
        for (int i = 0; i < count; ++i) {
            const ContactNormalKind k = classifyNormal(normals[i]);
            hasGround |= k == ContactNormalKind::Ground;
            hasWall |= k == ContactNormalKind::Wall;
        }
        // Both flags are taken before the lists change below. An object removed in this call
        // therefore still counts as listed and is not added again at once.
        const bool onGroundList =
            std::find(GroundedToObjectsList.begin(), GroundedToObjectsList.end(), ref) != GroundedToObjectsList.end();
        const bool onWallList =
            std::find(WalledToObjectsList.begin(), WalledToObjectsList.end(), ref) != WalledToObjectsList.end();
        if (onGroundList && !hasGround) {
            std::erase(GroundedToObjectsList, ref);
            if (GroundedToObjectsList.empty()) {
                DJ_available = true;
                IsGrounded = false;
                detach();
                FixStateTimer = 0;
            }
        }
        if (onWallList && !hasWall) {
            std::erase(WalledToObjectsList, ref);
            if (WalledToObjectsList.empty()) leaveWall();
        }
        // The limit on upward speed keeps a jump's first steps from landing again on the floor
        // being left. contactBegin is given just the one matching point, so the object's other
        // points are not treated as new touches.
        if (!onGroundList && hasGround && velocity().y <= kStayLandingMaxRise) {
            for (int i = 0; i < count; ++i)
                if (classifyNormal(normals[i]) == ContactNormalKind::Ground) {
                    contactBegin(other, &normals[i], 1, points ? &points[i] : nullptr);
                    CollisionStayCounter -= 1;  // contactBegin counted this callback again
                    break;
                }
        } else if (!onWallList && hasWall && !IsGrounded && velocity().y < 0) {
            for (int i = 0; i < count; ++i)
                if (classifyNormal(normals[i]) == ContactNormalKind::Wall) {
                    contactBegin(other, &normals[i], 1, points ? &points[i] : nullptr);
                    CollisionStayCounter -= 1;
                    break;
                }
        }
    }

    if (IsGrounded) {
        // Align to and press into the average ground normal of this object's ground points; a wall
        // face or a ceiling of the same object takes no part. Where the press acts: groundPress.
        int listed = 0;
        // Without an entry in the ground list the object gets neither alignment nor press, so an
        // object whose ground points have all gone has no further effect here even if another one
        // still supports the ninja.
        for (auto& g : GroundedToObjectsList) listed += g == ref ? 1 : 0;
        Vec2 N{};
        int k = 0;
        for (int i = 0; listed > 0 && i < count; ++i)
            if (classifyNormal(normals[i]) == ContactNormalKind::Ground) {
                N += normals[i];
                ++k;
            }
        if (k >= 1) {
            N = N / static_cast<float>(k);
            const Vec2 up = transform()->up();
            const float a = angleBetween(N, up);
            // Counts successive callbacks with too much tilt; one within the limit starts the
            // count again. On reaching the limit the body is set upright in one go, and the return
            // skips the torque and press for this callback, since they were meant for the old
            // rotation.
            lyingSteps_ = a > kStandUpTilt ? lyingSteps_ + 1 : 0;
            if (lyingSteps_ >= kLyingStepsBeforeStandUp) {
                lyingSteps_ = 0;
                standUpOn(N);
                return;
            }
            const Vec2 nn = safeNormalize(N), nu = safeNormalize(up);
            // The sign picks the shorter way round. Normally a ground normal further right than
            // the body's up needs a clockwise, negative turn. With the body nearly upside down
            // that is reversed: normal (0.6, 0.8) and up (0.5, -0.87) give -1 at first, then -0.87
            // < -0.8 flips it to +1, a turn of 113 degrees and not 247.
            float s = nn.x > nu.x ? -1.f : 1.f;
            if (nu.y < -nn.y) s = -s;
            addTorque(s * a * 1000.f * dt);
            const Vec2* at = nullptr;
            const float f = groundPress(N, normals, points, count, at);
            press(N * -f, at);
        }
    }

    if (WallTouch && !IsGrounded) {
        // `pushing` is true when the held direction is the one the ninja faces. Since it faces
        // away from the wall it clings to, this is the player steering off the wall, and the force
        // that holds it there is then left out.
        const bool pushing = !((!Btn_Left_bool && !PlayerLooksRight) || (!Btn_Right_bool && PlayerLooksRight));
        for (int i = 0; i < count; ++i) {
            int k = 0;
            Vec2 A{};
            for (auto& w : WalledToObjectsList)
                if (w == ref) {
                    A += normals[i];
                    ++k;
                }
            if (k == 0) continue;
            A = A / static_cast<float>(k);
            // A point that is not a steep wall face pushes the ninja off along its normal. (0.77,
            // 0.64) counts as Wall in classifyNormal, but its y lies between 0.5 and 1, so it ends
            // up here; (1, 0) passes neither range and takes the clinging branch.
            if (inRange(A.x, -0.75f, 0.75f) || inRange(A.y, 0.5f, 1.0f)) {
                if (!pushing) addForce(A * 100.f);
            } else {
                if (!pushing) addForce(A * -100.f);
                const Vec2 up = transform()->up();
                // The side of the lean follows the facing. With the wall on the left and the body
                // upright, up (0, 1) turns into R = (0.976, 0.219), which is 12.65 degrees from
                // the normal (1, 0). The sign is then -1 and the torque with a 0.02 s step about
                // -12.65 * 450 * 0.02 = -114, which tips the head to the right, away from the
                // wall.
                const float sn = PlayerLooksRight ? -kWallLeanSin : kWallLeanSin;
                const Vec2 R{up.x * kWallLeanCos - up.y * sn, up.x * sn + up.y * kWallLeanCos};
                const float b = angleBetween(A, R);
                const Vec2 nr = safeNormalize(R);
                const Vec2 n = normals[i];
                float s = n.x > nr.x ? -1.f : 1.f;
                if (nr.y < -n.y) s = -s;
                addTorque(s * b * 450.f * dt);
            }
        }
    }

    if (!IsGrounded && !WallTouch) {
        // A touch goes on but neither flag is set. After five such callbacks the state is taken
        // straight from the normals, without the velocity changes of contactBegin. Losing ground
        // or wall sets the timer to 0, so a ninja that has just jumped off gets a few callbacks to
        // move clear.
        FixStateTimer += 1;
        if (FixStateTimer < 5) return;
        for (int i = 0; i < count; ++i) {
            const Vec2 n = normals[i];
            switch (classifyNormal(n)) {
            case ContactNormalKind::Ceiling: JumpForceCount = 0; break;
            case ContactNormalKind::Ground:
                FixStateTimer = 0;
                DJ_available = false;
                GroundedToObjectsList.push_back(ref);
                IsGrounded = true;
                break;
            case ContactNormalKind::Wall:
                if (velocity().y < 0) {
                    FixStateTimer = 0;
                    DJ_available = false;
                    WalledToObjectsList.push_back(ref);
                    WallTouch = true;
                    rootTo(other);
                    if (!dashing) {
                        if (n.x > 0) faceRight();
                        else faceLeft();
                    }
                    setWallGripRate(static_cast<float>(WallGripEmissionRate));
                }
                break;
            }
        }
    }
}

void NinjaMovementScript::standUpOn(Vec2 groundNormal) {
    bn::Rigidbody2D* rb = body();
    if (!rb) return;
    // Gives the rotation at which the body's up equals the normal: (0, 1) gives 0 degrees and
    // (-0.5, 0.87) gives 30. The spin is removed as well, or the body would turn on out of the new
    // position.
    const Vec2 n = safeNormalize(groundNormal);
    rb->setRotation(std::atan2(-n.x, n.y) * bn::math::kRad2Deg);
    rb->setAngularVelocity(0);
}

void NinjaMovementScript::leaveWall() {
    // Opens the grace time for a late wall jump, unless the ninja left because of a wall jump just
    // made. Button_Jump_press marks that case with NoNeedForSafeJump_bool, which counts for one
    // departure and is cleared here.
    if (!NoNeedForSafeJump_bool) walljump_count = kWallJumpGrace;
    NoNeedForSafeJump_bool = false;
    DJ_available = true;
    detach();
    WallTouch = false;
    setWallGripRate(0);
    FixStateTimer = 0;
}

void NinjaMovementScript::contactEnd(GameObject* other, int count) {
    // Cleared even when there is no other object, so the next fixedUpdate sees no callback unless
    // another contact reports one in between.
    CollisionStayCounter = 0;
    if (!other) return;
    const bn::Ref<GameObject> ref(other);
    // An ending contact may report no points; it still ends one touch of that object.
    const int points = std::max(count, 1);
    for (int i = 0; i < points; ++i) {
        auto g = std::find(GroundedToObjectsList.begin(), GroundedToObjectsList.end(), ref);
        if (g != GroundedToObjectsList.end()) {
            GroundedToObjectsList.erase(g);
            // The grounded state ends with the last supporting object. While another one is still
            // listed the ninja stays grounded and can step from block to block without a moment in
            // the air. DJ_available is set so that a jump remains after falling off.
            if (GroundedToObjectsList.empty()) {
                DJ_available = true;
                IsGrounded = false;
                detach();
                FixStateTimer = 0;
            }
        }
        auto w = std::find(WalledToObjectsList.begin(), WalledToObjectsList.end(), ref);
        if (w != WalledToObjectsList.end()) {
            WalledToObjectsList.erase(w);
            if (WalledToObjectsList.empty()) leaveWall();
        }
    }
}

void NinjaMovementScript::onTriggerEnter2D(bn::Collider2D& other) {
    GameObject* o = colliderObject(other);
    if (!o) return;
    // The tag decides the kind of death, and with it whether the shield helps: the first two
    // groups lead to methods that check BVed, while Trap2 leads to NinjaBiTrapDam, which does not.
    if (o->compareTag("TrapDoc") || o->compareTag("Ong")) {
        NinjaBiDinhDoc();
    } else if (o->compareTag("TrapLua")) {
        NinjaBiChay();
    } else if (o->compareTag("Trap2")) {
        NinjaBiTrapDam();
        o->sendMessage("KilledPlayer");
    }
}

// ---------------------------------------------------------------------------------------------
// Controls

void NinjaMovementScript::Button_Left_press() {
    // Pressing one direction clears the other, since fixedUpdate steers only when exactly one flag
    // is set. A release clears just its own flag.
    Btn_Left_bool = true;
    Btn_Right_bool = false;
}
void NinjaMovementScript::Button_Right_press() {
    Btn_Right_bool = true;
    Btn_Left_bool = false;
}
void NinjaMovementScript::Button_Left_release() { Btn_Left_bool = false; }
void NinjaMovementScript::Button_Right_release() { Btn_Right_bool = false; }
void NinjaMovementScript::Button_Jump_release() {}

void NinjaMovementScript::groundJump() {
    DJ_available = true;
    playSound(AudioSource_Jump.get());
    if (LevelLink lvl{MainEventsLog_script.get()}) lvl.playerJump();
    JumpForceCount = kJumpBoostBudget;
    const Vec2 up = visualUp();
    // Jumps along the figure's own up direction, so a slope throws the ninja away from it. With
    // JumpForce 10, a run of 4 and up (-0.5, 0.87), the velocity becomes (4 - 5, 8.7) = (-1, 8.7).
    // The vertical part replaces the old speed and is not added to it.
    setVelocity({velocity().x + up.x * JumpForce, up.y * JumpForce});
    emit(JumpParticles_floor.get(), 20);
    // Marks the ground jump as used until the next landing sets it to 2. Together with
    // DJ_available this allows one double jump after it and nothing further in the air.
    j2 = 0;
}

void NinjaMovementScript::doubleJump() {
    DJ_available = false;
    playSound(AudioSource_Jump.get());
    if (LevelLink lvl{MainEventsLog_script.get()}) lvl.playerJump();
    JumpForceCount = kJumpBoostBudget;
    // Replaces the vertical speed, so the jump starts equally fast from a rise or a deep fall:
    // with JumpForce 10, both +3 and -12 become 10.
    setVelocity({velocity().x, JumpForce});
    emit(JumpParticles_doublejump.get(), 10);
}

void NinjaMovementScript::Button_Jump_press() {
    if (dashing || Freezz || Checking) return;
    JustPressedSpace = 2;
    Btn_Jump_bool = true;
    if (IsGrounded) groundJump();
    else if (!WallTouch && j2 == 2) groundJump();
    else if (!WallTouch && j2 != 2 && DJ_available) doubleJump();

    // Also reached after one of the air jumps above when the press falls within the grace time;
    // the velocity set to zero below then discards that jump's speed, and the double jump is given
    // back.
    if ((WallTouch || walljump_count > 0) && !IsGrounded) {
        // A press while still on the wall means that the coming departure is a jump, so leaveWall
        // must not open another grace time for it.
        if (walljump_count <= 0) NoNeedForSafeJump_bool = true;
        DJ_available = true;
        playSound(AudioSource_Jump.get());
        if (LevelLink lvl{MainEventsLog_script.get()}) lvl.playerJump();
        WallTouch = false;
        JumpForceCount = kJumpBoostBudget;
        emit(JumpParticles_wall.get(), 20);
        setVelocity({0, 0});
        // Pushes the way the ninja faces, which is away from the wall it clung to: JumpForce 10
        // gives 320 units of force sideways. The height comes from the refilled jump budget, which
        // fixedUpdate turns into vertical speed from the next step on.
        addForce({(PlayerLooksRight ? 32.f : -32.f) * JumpForce, 0});
    }
}

// ---- shuriken ----

GameObject* NinjaMovementScript::takeShuriken() {
    // Returns null when there is no pool object or it carries no FiTieuPool. The throw then still
    // plays its animation and sound, without a projectile. The pool hands out separate shurikens
    // for the two directions.
    GameObject* pool = fiPool.get();
    FiTieuPool* p = pool ? pool->getComponent<FiTieuPool>() : nullptr;
    if (!p) return nullptr;
    return PlayerLooksRight ? p->GetFiR() : p->GetFiL();
}

void NinjaMovementScript::Button_Fi_press() {
    // throwRoutine clears canFi and fiCooldownRoutine sets it again, so the two have to be started
    // together; a throw without the cooldown would block all later ones. The cooldown runs from
    // the press and not from the end of the throw animation.
    if (!canFi || dashing || Checking) return;
    if (LevelLink lvl{MainEventsLog_script.get()}) lvl.FiCoolDownFill(FiCoolDown);
    startRoutine(throwRoutine());
    startRoutine(fiCooldownRoutine());
}

bn::Routine NinjaMovementScript::throwRoutine() {
    canFi = false;
    if (bn::Animator* a = AnimatorController.get()) {
        a->setBool("Fing", !IsGrounded);
        a->setTrigger("Fi");
    }
    if (GameObject* fi = takeShuriken()) {
        // The shuriken is placed before it is switched on, so it does not appear for a moment at
        // the spot where it was last used.
        if (GameObject* at = FiPos.get()) fi->transform()->setPosition(at->transform()->position());
        fi->setActive(true);
    }
    playSound(AudioSource_Fi.get());
    co_await bn::wait(0.3f);
    if (bn::Animator* a = AnimatorController.get()) a->setBool("Fing", false);
}

bn::Routine NinjaMovementScript::fiCooldownRoutine() {
    co_await bn::wait(FiCoolDown);
    canFi = true;
}

// ---- dash ----

void NinjaMovementScript::Button_Dash_press() {
    if (now() < timeToDash || Checking) return;
    // The cooldown runs from the press and so includes the 0.4 s of the dash itself. A cooldown of
    // 3 s leaves 2.6 s of waiting after the dash.
    timeToDash = now() + DashCoolDown;
    if (LevelLink lvl{MainEventsLog_script.get()}) lvl.DashCoolDownFill(DashCoolDown);
    startRoutine(dashRoutine());
}

bn::Routine NinjaMovementScript::dashRoutine() {
    Btn_Jump_bool = false;
    if (bn::Animator* a = AnimatorController.get()) {
        a->setBool("Dashing", true);
        a->setTrigger("Dash");
    }
    dashing = true;
    // Starts a new count. killedEnemy adds to it, so after the wait it holds the kills made since
    // the dash began, and the level controller hears of it only if there was at least one.
    dashOk = 0;
    playSound(AudioSource_Dash.get());
    // Rotation is locked for the length of the dash and released after the wait. iDie releases it
    // too, because a death can come in the middle of a dash while this routine is still waiting.
    setFreezeRotation(true);
    setVelocity({0, 0});
    emit(JumpParticles_floor.get(), 20);
    co_await bn::wait(0.4f);
    setVelocity({0, velocity().y});
    dashing = false;
    if (dashOk > 0)
        if (LevelLink lvl{MainEventsLog_script.get()}) lvl.playerDashOk(dashOk);
    setFreezeRotation(false);
    if (bn::Animator* a = AnimatorController.get()) a->setBool("Dashing", false);
}

// ---- transformation ----

void NinjaMovementScript::Button_Trans_press() {
    // Changing back is possible even while frozen or checking; only changing into the disguise is
    // blocked then.
    if (isTransing) {
        TransformBack();
        return;
    }
    if (Freezz || Checking) return;
    Transform();
    timeCheckingAdd = 0;
}

void NinjaMovementScript::Transform() {
    if (now() < timeToTrans) return;
    effect("ToeTuyet", transform()->position());
    // The disguise has its own speed; TransformBack restores the normal one from PlayerSpeedtg.
    // The steps below are a set that TransformBack undoes: speed, sprite, figure, trail, layer and
    // flag. Anything added here needs its counterpart there and in iReborn, which ends the
    // disguise without calling TransformBack.
    PlayerSpeed = PlayerSpeedTrans;
    if (bn::SpriteRenderer* r = Transformer.get()) r->gameObject()->setActive(true);
    if (GameObject* n = ninjaroot.get()) n->setActive(false);
    showTrail(false);
    if (IsGrounded) addForce({0, forceUp});
    // On a wall the ninja faces away from it, so this push along the facing takes the disguised
    // ninja off the wall.
    if (WallTouch) addForce({PlayerLooksRight ? 1000.f : -1000.f, 0});
    setObjectLayer(kLayerTransformed);
    isTransing = true;
    tgtrans = now() + timeTrans;
    if (LevelLink lvl{MainEventsLog_script.get()}) {
        lvl.BienHinh(true);
        lvl.Trans2CoolDownFill(timeTrans);
    }
}

void NinjaMovementScript::TransformBack() {
    // This cooldown starts when the disguise ends, unlike that of the dash. The end comes from a
    // second button press or from fixedUpdate once tgtrans has passed.
    timeToTrans = now() + TransCoolDown;
    effect("ToeTuyet", transform()->position());
    PlayerSpeed = PlayerSpeedtg;
    if (bn::SpriteRenderer* r = Transformer.get()) r->gameObject()->setActive(false);
    if (GameObject* n = ninjaroot.get()) n->setActive(true);
    showTrail(true);
    if (!Freezz && !Checking) addForce({0, forceUp});
    setObjectLayer(kLayerNormal);
    isTransing = false;
    if (LevelLink lvl{MainEventsLog_script.get()}) {
        lvl.BienHinh(false);
        lvl.TransCoolDownFill(TransCoolDown);
    }
}

// ---- checkpoint purchase ----

void NinjaMovementScript::Button_Check_press() {
    LevelLink lvl{MainEventsLog_script.get()};
    // enoughToCheck reads as false when the controller does not register it, so without that field
    // no checkpoint can be bought.
    if (!lvl || !lvl.enoughToCheck()) return;
    Checking = true;
    if (bn::Animator* a = AnimatorController.get()) a->setBool("Checking", true);
    // This 3.0 goes to the controller and is separate from timeForChecking, which decides when the
    // purchase happens. Changing one does not change the other.
    lvl.FiGPress(3.0f);
}

void NinjaMovementScript::Button_Check_release() {
    Checking = false;
    if (bn::Animator* a = AnimatorController.get()) a->setBool("Checking", false);
    timeCheckingAdd = 0;
    if (LevelLink lvl{MainEventsLog_script.get()}) lvl.FiGRelease();
}

void NinjaMovementScript::BuyCheckpoint(Vec3 p) {
    if (bn::ParticleSystem* cp = CheckParticle.get()) {
        cp->transform()->setPosition(p);
        cp->play();
    }
    playSound(checkAudio.get());
    // This becomes the place of return after the next death. A bought checkpoint is never marked
    // free, whereas enterCheckPoint takes that mark from its caller.
    ActiveCheckpoint = p;
    ActiveCheckpointFree = false;
    if (GameObject* marker = checkParticleInstance.get()) bn::instantiate(*marker, transform()->position());
    effect("EnterCP");
    effect("SumonBat", p);
    if (LevelLink lvl{MainEventsLog_script.get()}) lvl.TruPhiCheck();
}

void NinjaMovementScript::enterCheckPoint(Vec3 p, bool freeRetry) {
    // Particles and sound come in roughly 35 of 100 cases. The checkpoint itself is stored every
    // time.
    if (bn::Random::range(0, 100) <= 34) {
        if (bn::ParticleSystem* cp = CheckParticle.get()) {
            cp->transform()->setPosition(p);
            cp->play();
        }
        playSound(checkAudio.get());
    }
    ActiveCheckpoint = p;
    ActiveCheckpointFree = freeRetry;
    effect("EnterCP");
}

// ---------------------------------------------------------------------------------------------
// Damage and death

void NinjaMovementScript::NinjaBiDinhDoc() {
    // The guards of the methods below fall into three groups. Poison, fire and shock are stopped
    // by the shield; NinjaBiXien and NinjaBiBan are stopped by the shield or a running dash;
    // NinjaBiTrapDam, NinjaDiesKillZone and NinjaDies are stopped by neither. All of them return
    // while isDieing is set, so the first cause of a death decides its kind and iDie runs once for
    // it.
    if (isDieing || BVed) return;
    isDieing = true;
    iDie("Doc");
}
void NinjaMovementScript::NinjaBiMuoiDot() {
    if (isDieing || BVed) return;
    isDieing = true;
    iDie("Doc");
}
void NinjaMovementScript::NinjaBiChay() {
    if (isDieing || BVed) return;
    isDieing = true;
    iDie("Chay");
}
void NinjaMovementScript::NinjaBiSetGiat() {
    if (isDieing || BVed) return;
    isDieing = true;
    iDie("Giat");
}
void NinjaMovementScript::NinjaBiXien() {
    if (isDieing || BVed || dashing) return;
    isDieing = true;
    iDie("Xien");
}
void NinjaMovementScript::NinjaBiBan() {
    if (isDieing || BVed || dashing) return;
    isDieing = true;
    iDie("Ban");
}
void NinjaMovementScript::NinjaBiTrapDam() {
    if (isDieing) return;
    effect("ToeMau", transform()->position());
    isDieing = true;
    iDie("Trap");
}
void NinjaMovementScript::NinjaDiesKillZone() {
    if (isDieing) return;
    isDieing = true;
    iDie("KillZone");
}
void NinjaMovementScript::NinjaDies() {
    if (isDieing) return;
    isDieing = true;
    iDie("");
}
void NinjaMovementScript::Exp() { NinjaBiChay(); }

void NinjaMovementScript::iDie(const std::string& kind) {
    isDieing = true;
    deathKind = kind;
    dashing = false;
    if (GameObject* t = camTarget.get()) t->transform()->setLocalPosition({0, 0, 0});
    setFreezeRotation(false);
    if (bn::Animator* a = AnimatorController.get()) a->setBool("Dashing", false);

    // The position is kept before the ninja is moved away, because the body left behind has to
    // appear at the place of death. The five listed kinds use corpse; the others spawn a ragdoll
    // that is removed after 3 seconds.
    const Vec3 p = transform()->position();
    if (kind == "Doc" || kind == "Xien" || kind == "Ban" || kind == "Chay" || kind == "Giat") {
        corpse(kind, p);
    } else if (GameObject* r = ragdoll1.get()) {
        if (GameObject* body = bn::instantiate(*r, p, transform()->eulerAngles())) bn::destroy(body, 3.0f);
    }

    if (trainLine) showTrail(false);
    // The ninja is released from the platform root before it is moved, otherwise a moving platform
    // would go on shifting it while it waits out of sight.
    detach();
    transform()->setPosition(p + Vec3{0, kOutOfSight, 0});

    LevelLink lvl{MainEventsLog_script.get()};
    if (lvl) lvl.PlayerDied(kind);
    effect("PlayerDie");

    // The shield is already set here, so it covers the wait and the first moments after the
    // return. Setting tgtrans to now ends a running disguise at a following physics step.
    tgbv = now() + kDeathShield;
    Checking = false;
    if (bn::Animator* a = AnimatorController.get()) a->setBool("Checking", false);
    timeCheckingAdd = 0;
    tgtrans = now();

    if (lvl) lvl.RemoveControl();
    // Cleared after RemoveControl, so that no direction held at the moment of death keeps the
    // ninja running when it comes back.
    Btn_Left_bool = false;
    Btn_Right_bool = false;

    // Life is read after PlayerDied has run and so reflects whatever that call changed. With a
    // life left, BackToCP follows after 2 s and iReborn after 3 s. Without one, or without a level
    // controller, NoLivesLeft ends the run after 1 s.
    if (lvl && lvl.Life() >= 1) {
        invoke("BackToCP", 2.0f);
        invoke("iReborn", 3.0f);
    } else {
        invoke("NoLivesLeft", 1.0f);
    }
}

void NinjaMovementScript::NoLivesLeft() {
    if (CameraFollowTarget* cam = cameraScript.get()) cam->FollowSpeed += 3.0f;
    if (LevelLink lvl{MainEventsLog_script.get()}) lvl.HetMang();
}

void NinjaMovementScript::BackToCP() {
    effect("HoiSinh", ActiveCheckpoint);
    // Speeds the camera up for the way back to the checkpoint. iReborn takes the same 3 off again,
    // so the two belong together: running one without the other shifts FollowSpeed for good.
    if (CameraFollowTarget* cam = cameraScript.get()) cam->FollowSpeed += 3.0f;
    const Vec3 cur = transform()->position();
    // Moves the ninja over the checkpoint but keeps its height, so it stays out of sight until
    // iReborn sets it down a second later.
    transform()->setPosition({ActiveCheckpoint.x, cur.y, ActiveCheckpoint.z});
}

void NinjaMovementScript::iReborn() {
    // Both abilities are ready at once after a return, whatever cooldown was running at the time
    // of death.
    timeToDash = now();
    timeToTrans = now();
    PlayerSpeed = PlayerSpeedtg;
    setObjectLayer(kLayerNormal);
    isTransing = false;
    if (bn::SpriteRenderer* r = Transformer.get()) r->gameObject()->setActive(false);
    if (GameObject* n = ninjaroot.get()) n->setActive(true);
    showTrail(true);

    // From here on the ninja can die again, and until the shield runs out only by the kinds that
    // ignore it. Control returns 1.5 s later through GetControlBack.
    isDieing = false;
    timeCheckingAdd = 0;
    invoke("GetControlBack", 1.5f);

    if (GameObject* c = ragdollTotal.get()) c->sendMessage("HideNow");
    if (LevelLink lvl{MainEventsLog_script.get()}) lvl.ComeBackCP();

    detach();
    transform()->setPosition(ActiveCheckpoint);
    if (CameraFollowTarget* cam = cameraScript.get()) cam->FollowSpeed -= 3.0f;
    // The body kept moving under gravity while it waited, so its speed has to be removed or it
    // would hit the checkpoint's ground with it.
    setVelocity({0, 0});
    showTrail(true);
}

void NinjaMovementScript::GetControlBack() {
    if (LevelLink lvl{MainEventsLog_script.get()}) lvl.GetControl();
}

// ---------------------------------------------------------------------------------------------
// Enemies, traps, pickups, gates

void NinjaMovementScript::killedEnemy(Vec3 p, bool reward) {
    LevelLink lvl{MainEventsLog_script.get()};
    // A gem drops in about a third of the rewarded kills and is thrown upwards if it has a rigid
    // body. The sound goes out even without a gem template.
    if (reward && bn::Random::range(1, 100) <= 33) {
        if (GameObject* tmpl = dm.get()) {
            if (GameObject* gem = bn::instantiate(*tmpl, p))
                if (auto* rb = gem->getComponentInChildren<bn::Rigidbody2D>()) rb->addForce({0, 1250});
        }
        if (lvl) lvl.TingTing();
    }
    // Every kill is counted, but dashRoutine sets the number to 0 at its start, so kills made
    // before a dash do not count towards it.
    dashOk += 1;
    if (lvl) lvl.EnemyDeath();
    // The dead enemy may be one of the listed objects, for instance when the ninja stands on it.
    // Objects still touched are listed again by contactStay, and if none is left the watchdog in
    // fixedUpdate clears the flags.
    GroundedToObjectsList.clear();
    WalledToObjectsList.clear();
}

void NinjaMovementScript::NinjaKilledEnemy(Vec3 p) { killedEnemy(p, true); }
void NinjaMovementScript::NinjaKilledEnemyNoRw(Vec3 p) { killedEnemy(p, false); }

void NinjaMovementScript::TrapHold(float seconds) {
    // Freezz blocks steering, jumping and changing into the disguise until the routine ends. The
    // length picks the message: 3 s or less is reported as playerDinhBayGau, more than that as
    // playerDinhBayLong.
    Freezz = true;
    setVelocity({0, 0});
    if (LevelLink lvl{MainEventsLog_script.get()}) {
        if (seconds <= 3.0f) lvl.playerDinhBayGau();
        else lvl.playerDinhBayLong();
    }
    startRoutine(trapHoldRoutine(seconds));
}

bn::Routine NinjaMovementScript::trapHoldRoutine(float seconds) {
    co_await bn::wait(seconds);
    Freezz = false;
}

void NinjaMovementScript::AnTien(Vec3 p) {
    // The two coin methods show the effect at the position they are given. The other pickups below
    // ignore their argument and show it at the ninja.
    effect("AnTien", p);
    if (LevelLink lvl{MainEventsLog_script.get()}) lvl.AnTien(0, gameObject());
}
void NinjaMovementScript::AnTienTo(Vec3 p) {
    effect("AnTien", p);
    if (LevelLink lvl{MainEventsLog_script.get()}) lvl.AnTien(1, gameObject());
}
void NinjaMovementScript::AnDM(Vec3) {
    effect("AnDM", transform()->position());
    if (LevelLink lvl{MainEventsLog_script.get()}) lvl.AnDM(gameObject());
}
void NinjaMovementScript::AnScroll(Vec3) {
    effect("AnScroll", transform()->position());
    if (LevelLink lvl{MainEventsLog_script.get()}) lvl.AnScroll();
}
void NinjaMovementScript::AnMau(Vec3) {
    effect("AnMau", transform()->position());
    if (LevelLink lvl{MainEventsLog_script.get()}) lvl.AnMau();
}
void NinjaMovementScript::AnBV() {
    effect("BV", timeBV);
    // The new end replaces the old one and is not added to it: with a timeBV of 10 s, a second
    // pickup when 4 s are left gives 10 s and not 14.
    tgbv = now() + timeBV;
}

void NinjaMovementScript::finishThrough(GameObject* gate, int kind, bool runOn) {
    LevelLink lvl{MainEventsLog_script.get()};
    // Control is removed before the direction flags are set, so that nothing the controller clears
    // can undo the run. With runOn the right flag then stays set and the ninja runs on through the
    // gate by itself, while the camera stays with the gate.
    if (runOn && lvl) lvl.RemoveControl();
    Btn_Left_bool = false;
    Btn_Right_bool = runOn;
    if (CameraFollowTarget* cam = cameraScript.get()) cam->FollowTargetOBJ = gate;
    if (lvl) lvl.Finish(kind);
}

void NinjaMovementScript::CongFinish(GameObject* gate) { finishThrough(gate, 0, true); }
void NinjaMovementScript::CongBai1(GameObject* gate) { finishThrough(gate, 1, true); }
// The portal is the one gate where the ninja stops instead of running on, and where this method
// does not ask for RemoveControl.
void NinjaMovementScript::CongPortal(GameObject* gate) { finishThrough(gate, 2, false); }

void NinjaMovementScript::CritEnemy() { effect("Crit"); }

void NinjaMovementScript::FootStep() {
    if (LevelLink lvl{MainEventsLog_script.get()}) lvl.Step();
}

// ---------------------------------------------------------------------------------------------
// Registration

BN_REGISTER(NinjaPlatformRoot) { c.field("RootedTo", &NinjaPlatformRoot::RootedTo); }

// The strings are lookup keys, found by name as in LevelLink::number. A member can be renamed
// freely as long as its string stays the same; changing the string breaks whatever looks the field
// up, without a compile error.
BN_REGISTER(NinjaMovementScript) {
    using N = NinjaMovementScript;
    c.field("NinjaVisualRoot", &N::NinjaVisualRoot)
        .field("MySpriteOBJ", &N::MySpriteOBJ)
        .field("ninjaroot", &N::ninjaroot)
        .field("Transformer", &N::Transformer)
        .field("trainLine", &N::trainLine)
        .field("camTarget", &N::camTarget)
        .field("dashPos", &N::dashPos)
        .field("FiPos", &N::FiPos)
        .field("ragdoll1", &N::ragdoll1)
        .field("ragdollTotal", &N::ragdollTotal)
        .field("dm", &N::dm)
        .field("NinjaPlatformRoot_PREFAB", &N::NinjaPlatformRoot_PREFAB)
        .field("AnimatorController", &N::AnimatorController)
        .field("WallGripParticles", &N::WallGripParticles)
        .field("JumpParticles_floor", &N::JumpParticles_floor)
        .field("JumpParticles_wall", &N::JumpParticles_wall)
        .field("JumpParticles_doublejump", &N::JumpParticles_doublejump)
        .field("CheckParticle", &N::CheckParticle)
        .field("checkAudio", &N::checkAudio)
        .field("checkParticleInstance", &N::checkParticleInstance)
        .field("AudioSource_Jump", &N::AudioSource_Jump)
        .field("AudioSource_Fi", &N::AudioSource_Fi)
        .field("AudioSource_Dash", &N::AudioSource_Dash)
        .field("AudioSource_Wall", &N::AudioSource_Wall)
        .field("effectController", &N::effectController)
        .field("MainEventsLog_script", &N::MainEventsLog_script)
        .field("fiPool", &N::fiPool)
        .field("cameraScript", &N::cameraScript)
        .field("NinjaPlatformRoot", &N::NinjaPlatformRoot)
        .field("PlayerSpeed", &N::PlayerSpeed)
        .field("PlayerSpeedTrans", &N::PlayerSpeedTrans)
        .field("maxVelocity", &N::maxVelocity)
        .field("dashSpeed", &N::dashSpeed)
        .field("JumpForce", &N::JumpForce)
        .field("FiCoolDown", &N::FiCoolDown)
        .field("timeForChecking", &N::timeForChecking)
        .field("gravityScalef", &N::gravityScalef)
        .field("forceUp", &N::forceUp)
        .field("dashLayer", &N::dashLayer)
        .field("timeToMoveTarget", &N::timeToMoveTarget)
        .field("DashCoolDown", &N::DashCoolDown)
        .field("TransCoolDown", &N::TransCoolDown)
        .field("timeBV", &N::timeBV)
        .field("timeTrans", &N::timeTrans)
        .field("PlayerSpeedtg", &N::PlayerSpeedtg)
        .field("Btn_Left_bool", &N::Btn_Left_bool)
        .field("Btn_Right_bool", &N::Btn_Right_bool)
        .field("Btn_Jump_bool", &N::Btn_Jump_bool)
        .field("IsGrounded", &N::IsGrounded)
        .field("WallTouch", &N::WallTouch)
        .field("GroundedToObjectsList", &N::GroundedToObjectsList)
        .field("WalledToObjectsList", &N::WalledToObjectsList)
        .field("PlayerLooksRight", &N::PlayerLooksRight)
        .field("DJ_available", &N::DJ_available)
        .field("DoubleJump", &N::DoubleJump)
        .field("j2", &N::j2)
        .field("JumpForceCount", &N::JumpForceCount)
        .field("JustPressedSpace", &N::JustPressedSpace)
        .field("walljump_count", &N::walljump_count)
        .field("NoNeedForSafeJump_bool", &N::NoNeedForSafeJump_bool)
        .field("UpInTheAir_Counter", &N::UpInTheAir_Counter)
        .field("CollisionStayCounter", &N::CollisionStayCounter)
        .field("CollisionBugThreshold", &N::CollisionBugThreshold)
        .field("FixStateTimer", &N::FixStateTimer)
        .field("contactAboveHead", &N::contactAboveHead)
        .field("stoping", &N::stoping)
        .field("dashing", &N::dashing)
        .field("dashOk", &N::dashOk)
        .field("timeToDash", &N::timeToDash)
        .field("timeToTrans", &N::timeToTrans)
        .field("canFi", &N::canFi)
        .field("isTransing", &N::isTransing)
        .field("tgtrans", &N::tgtrans)
        .field("BVed", &N::BVed)
        .field("tgbv", &N::tgbv)
        .field("Checking", &N::Checking)
        .field("timeCheckingAdd", &N::timeCheckingAdd)
        .field("Freezz", &N::Freezz)
        .field("isDieing", &N::isDieing)
        .field("ActiveCheckpoint", &N::ActiveCheckpoint)
        .field("ActiveCheckpointFree", &N::ActiveCheckpointFree)
        .field("dangphattiengtreo", &N::dangphattiengtreo)
        .field("MySpriteOriginalScale", &N::MySpriteOriginalScale)
        .field("camTargetStartPos", &N::camTargetStartPos)
        .field("camTargetStartIventPos", &N::camTargetStartIventPos)
        .field("Ground_X_MIN", &N::Ground_X_MIN)
        .field("Ground_X_MAX", &N::Ground_X_MAX)
        .field("Ground_Y_MIN", &N::Ground_Y_MIN)
        .field("Ground_Y_MAX", &N::Ground_Y_MAX)
        .field("WallGripEmissionRate", &N::WallGripEmissionRate)
        .field("MaxSkillDash", &N::MaxSkillDash)
        .field("deathKind", &N::deathKind);

    // These names are what sendMessage uses to reach a method, so they follow the same rule as the
    // field names. A method left out here can still be called directly in C++ but not by name.
    c.method("Button_Left_press", &N::Button_Left_press)
        .method("Button_Right_press", &N::Button_Right_press)
        .method("Button_Left_release", &N::Button_Left_release)
        .method("Button_Right_release", &N::Button_Right_release)
        .method("Button_Jump_press", &N::Button_Jump_press)
        .method("Button_Jump_release", &N::Button_Jump_release)
        .method("Button_Fi_press", &N::Button_Fi_press)
        .method("Button_Dash_press", &N::Button_Dash_press)
        .method("Button_Trans_press", &N::Button_Trans_press)
        .method("Button_Check_press", &N::Button_Check_press)
        .method("Button_Check_release", &N::Button_Check_release)
        .method("NinjaBiDinhDoc", &N::NinjaBiDinhDoc)
        .method("NinjaBiMuoiDot", &N::NinjaBiMuoiDot)
        .method("NinjaBiChay", &N::NinjaBiChay)
        .method("NinjaBiSetGiat", &N::NinjaBiSetGiat)
        .method("NinjaBiXien", &N::NinjaBiXien)
        .method("NinjaBiBan", &N::NinjaBiBan)
        .method("NinjaBiTrapDam", &N::NinjaBiTrapDam)
        .method("NinjaDiesKillZone", &N::NinjaDiesKillZone)
        .method("NinjaDies", &N::NinjaDies)
        .method("Exp", &N::Exp)
        .method("iDie", &N::iDie)
        .method("EnterCheckPoint", &N::EnterCheckPoint)
        .method("NinjaKilledEnemy", &N::NinjaKilledEnemy)
        .method("NinjaKilledEnemyNoRw", &N::NinjaKilledEnemyNoRw)
        .method("TrapHold", &N::TrapHold)
        .method("AnTien", &N::AnTien)
        .method("AnTienTo", &N::AnTienTo)
        .method("AnDM", &N::AnDM)
        .method("AnScroll", &N::AnScroll)
        .method("AnMau", &N::AnMau)
        .method("AnBV", &N::AnBV)
        .method("CongFinish", &N::CongFinish)
        .method("CongBai1", &N::CongBai1)
        .method("CongPortal", &N::CongPortal)
        .method("iReborn", &N::iReborn)
        .method("CritEnemy", &N::CritEnemy)
        .method("FootStep", &N::FootStep)
        .method("BackToCP", &N::BackToCP)
        .method("NoLivesLeft", &N::NoLivesLeft)
        .method("GetControlBack", &N::GetControlBack);
}

}  // namespace game
