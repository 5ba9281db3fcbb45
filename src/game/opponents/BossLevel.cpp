// SPDX-License-Identifier: MIT

#include "game/opponents/BossLevel.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TrajectoryPredictor.h"
#include "engine/render/Animator.h"
#include "game/level/LevelObjectContacts.h"
#include "game/level/NinjaMovementScript.h"

namespace game {

using bn::GameObject;
using bn::Vec2;
using bn::Vec3;

// ---- flying boss ----

void Enemy_FlyBoss::Stomped() {
    const Vec3 at = transform()->position();
    if (NinjaMovementScript* ps = PlayerScript.get()) ps->NinjaKilledEnemy(at);
    const bn::Prefab* pf = EnemyChildrent.get();
    GameObject* p = player.get();
    if (pf && pf->root && p) {
        const Vec3 c = p->transform()->position();
        // The minions surround the ninja, not the place of the stomp: a ninja at (10, 3) gets them
        // at (8, 1), (12, 1), (8, 5) and (12, 5). Without a prefab or a player the boss goes
        // without splitting.
        for (Vec2 o : kMinionOffsets) bn::instantiate(*pf->root, {c.x + o.x, c.y + o.y, 0});
    }
    bn::destroy(gameObject());
}

// ---- health dragon ----

void HPFlyDrogon::awake() {
    // A player set in the scene stays in use when the tag search finds none.
    if (GameObject* p = bn::findWithTag("Player")) player = p;
    gameObject()->setActive(false);  // the dragon trigger shows it
}

void HPFlyDrogon::update() { step(bn::Time::deltaTime()); }

void HPFlyDrogon::step(float dt) {
    bn::Transform* t = transform();
    Vec3 p = t->position();
    p.x -= flySpeed * dt;
    // Climbs as fast as it flies left, so the path rises at 45 degrees: at speed 3, a step of 0.1
    // s moves it by -0.3 and +0.3.
    if (flyUp) p.y += flySpeed * dt;
    t->setPosition(p);
    // Measured to the left only: with the ninja at x = 10 the dragon goes once it is below x =
    // -15. Without a player it is not removed here.
    if (GameObject* pl = player.get(); pl && p.x < pl->transform()->position().x - kLeaveDistance)
        bn::destroy(gameObject());
}

void HPFlyDrogon::drop() {
    if (dropped_) return;  // the collider is off: a second hit in the same step changes nothing
    dropped_ = true;
    if (auto* c = getComponent<bn::Collider2D>()) c->setEnabled(false);
    flyUp = true;
    if (GameObject* c = Chin.get()) c->setActive(false);
    const bn::Prefab* pf = CucMau.get();
    // The bundle appears at Pos if that is set, else at the dragon itself, which is not destroyed
    // but flies on upwards until step removes it.
    if (pf && pf->root) bn::instantiate(*pf->root, Pos ? Pos->transform()->position() : transform()->position());
}

void HPFlyDrogon::Hit(Vec2) { drop(); }
void HPFlyDrogon::Hit2(Vec2) { drop(); }
void HPFlyDrogon::DashOver() { drop(); }

// ---- arena gate ----

void CongBoss::awake() {
    open = false;
    active = false;
}

void CongBoss::trigger(const char* name) {
    if (bn::Animator* a = anim.get()) a->setTrigger(name);
}

void CongBoss::onTriggerEnter2D(bn::Collider2D& other) { contact(contactObject(other)); }

// open blocks further contacts until TriggerOn clears it, so the ninja standing in the gate cannot
// restart the animation. The closing timer is set only when the arena is already active; before
// that the gate stays open until Active shuts it.
void CongBoss::contact(GameObject* other) {
    if (open || !isPlayerObject(other)) return;
    open = true;
    trigger("Open");
    if (active) invoke("Close", TimeToClose);
}

void CongBoss::Close() { trigger("Close"); }
// The gate takes contacts again only kReopenDelay seconds after this call, not as soon as Close is
// triggered.
void CongBoss::Closed() { invoke("TriggerOn", kReopenDelay); }
void CongBoss::TriggerOn() { open = false; }

// Leaves open as it is: a gate opened earlier still ignores contacts until Closed and then
// TriggerOn have run.
void CongBoss::Active() {
    trigger("Close");
    active = true;
}

// ---- leap test stand ----

void jumpboss::awake() {
    // Uses a predictor already on the object and adds one only if there is none; its settings are
    // overwritten either way.
    bn::TrajectoryPredictor* p = getComponent<bn::TrajectoryPredictor>();
    if (!p) p = gameObject()->addComponent<bn::TrajectoryPredictor>();
    p->accuracy = 0.99f;
    p->drawDebugOnPrediction = false;
    p->lineWidth = 0.025f;
    p->iterationLimit = 300;
    p->predictionType = bn::PredictionMode::Prediction2D;
    tp = p;
}

void jumpboss::update() {
    if (bn::Input::isAction("boss_jump") && bn::Input::getActionDown("boss_jump")) Jump();
}

// Launches at a fixed speed and angle towards the target's side, mirroring the angle for a target
// on the left. With gocban 60 and force 12 the velocity is about (6, 10.4) to the right, or at 120
// degrees (-6, 10.4) to the left. Without a target it leaps right.
void jumpboss::Jump() {
    auto* body = getComponent<bn::Rigidbody2D>();
    if (!body) return;
    body->setVelocity({0, 0});
    const bool left = target && target->transform()->position().x < transform()->position().x;
    const float deg = left ? 180.f - gocban : gocban;
    if (GameObject* d = dir.get()) d->transform()->setEulerAngles({0, 0, deg});
    const float r = deg * 3.14159265358979f / 180.f;
    body->setVelocity({std::cos(r) * force, std::sin(r) * force});
}

BN_REGISTER(Enemy_FlyBoss) {
    c.field("EnemyChildrent", &Enemy_FlyBoss::EnemyChildrent);
    c.method("Stomped", &Enemy_FlyBoss::Stomped);
}

BN_REGISTER(HPFlyDrogon) {
    using H = HPFlyDrogon;
    c.field("flySpeed", &H::flySpeed).field("CucMau", &H::CucMau).field("Pos", &H::Pos).field("Chin", &H::Chin);
    c.field("player", &H::player).field("flyUp", &H::flyUp);
    c.method("Hit", &H::Hit).method("Hit2", &H::Hit2).method("DashOver", &H::DashOver);
}

BN_REGISTER(CongBoss) {
    using G = CongBoss;
    c.field("open", &G::open).field("anim", &G::anim).field("TimeToClose", &G::TimeToClose).field("active", &G::active);
    // Close and TriggerOn are also started by invoke under these names, so the strings must stay
    // the same in both places.
    c.method("Close", &G::Close)
        .method("Closed", &G::Closed)
        .method("TriggerOn", &G::TriggerOn)
        .method("Active", &G::Active);
}

BN_REGISTER(jumpboss) {
    using J = jumpboss;
    c.field("target", &J::target).field("gocban", &J::gocban).field("dir", &J::dir).field("force", &J::force);
    c.field("minfoce", &J::minfoce).field("maxforce", &J::maxforce).field("minstep", &J::minstep);
    c.field("maxstep", &J::maxstep).field("tp", &J::tp);
    c.method("Jump", &J::Jump);
}

}  // namespace game
