// SPDX-License-Identifier: MIT

#include "game/opponents/OrochiBoss.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/level/EffectController.h"
#include "game/level/MainEventsLog.h"
#include "game/level/NinjaMovementScript.h"

namespace game {

using bn::GameObject;
using bn::Vec2;
using bn::Vec3;

namespace {

constexpr const char* kGolemAction = "boss_golem";  // development key: starts the golem style
constexpr float kDegToRad = 3.14159265358979f / 180.f;

// An empty reference is skipped here and in the two helpers below, so an effect, sound or object
// that was not linked costs only its show and never stops the fight. The move comes before play so
// that the burst starts at the new place.
void playAt(const bn::Ref<bn::ParticleSystem>& ps, Vec3 at) {
    if (bn::ParticleSystem* p = ps.get()) {
        p->transform()->setPosition(at);
        p->play();
    }
}
void playSound(const bn::Ref<bn::AudioSource>& s) {
    if (bn::AudioSource* a = s.get()) a->play();
}
void show(const bn::Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->setActive(on);
}
float now() { return bn::Time::time(); }

}  // namespace

// ---- creation ----

void OrochiBoss::awake() {
    // The shared level links are looked up once and kept. Everything else in awake derives
    // starting state from the placed object, so hp, sprite scale and gravity must already hold
    // their configured values here.
    const OpponentLinks l = OpponentLinks::find();
    player = l.player;
    PlayerScript = l.playerScript;
    mainEvent = l.mainEvent;
    // Border markers carried as children stay where they were put.
    for (bn::Ref<GameObject>* r : {&boderInL, &boderInR, &boderOutL, &boderOutR})
        if (GameObject* m = r->get(); m && m->isDescendantOf(gameObject()))
            m->transform()->setParent(transform()->parent(), true);
    target = boderInL;
    if (GameObject* s = MySpriteOBJ.get()) MySpriteOriginalScale = s->transform()->localScale();
    timeToBeDash = 0;
    // The configured hp becomes both the full length of the bar and the value it shows first, so
    // changing hp in the settings rescales the bar by itself.
    maxHP = hpcu = hp;
    dir = {1, 0};
    // Remembered because park sets the scale to 0 while the boss is away and needs the original
    // value to bring it back.
    if (bn::Rigidbody2D* b = bodyOf(*gameObject())) gravity_ = b->gravityScale;
    if (target && MySpriteOBJ) face(xOf(target.get()));
    if (attackDistance.empty() || attackingTime.size() < attackDistance.size())
        bn::Log::warn("{}: OrochiBoss needs one attack distance and one recovery time per style", gameObject()->path());
}

// Gate for step: the chase and patrol code dereferences these links without further tests. The
// size comparison also makes any style index below attackDistance.size() valid for attackingTime.
// Animator, sounds, particles and the event log are not required, as their users test them one by
// one.
bool OrochiBoss::linksOk() const {
    return player && PlayerScript && boderInL && boderInR && boderOutL && boderOutR && startPoint && MySpriteOBJ &&
           !attackDistance.empty() && attackingTime.size() >= attackDistance.size();
}

// Dereferences MySpriteOBJ unchecked, so callers must know it is set: awake tests it first, and
// the movement steps run behind linksOk. The direction vector is handed over along with the scale,
// and the sight rays, the jump and the slash effect all read it afterwards.
void OrochiBoss::face(float x) { faceToward(*MySpriteOBJ, MySpriteOriginalScale, transform()->position().x, x, dir); }

void OrochiBoss::setSeeing(bool on) {
    canSeePlayer = on;
    if (bn::Animator* a = anim.get()) a->setBool("Follow", on);
}

// ---- encounter ----

void OrochiBoss::Active() {
    if (bn::PlayerPrefs::hasKey(kIntroKey)) {
        story = false;
        showHpBar(true);
        invoke("ChienLuon", kSecondVisitDelay);
        return;
    }
    // Stored and saved before the intro plays, so leaving the level halfway through still counts
    // as having seen it.
    bn::PlayerPrefs::setInt(kIntroKey, 1);
    bn::PlayerPrefs::save();
    story = true;
    if (MainEventsLog* m = mainEvent.get()) m->RemoveControl();
    if (NinjaMovementScript* ps = PlayerScript.get()) {
        // Taking control away does not by itself reset these flags here, so they are cleared to
        // drop a direction button that was held when the intro began.
        ps->Btn_Left_bool = false;
        ps->Btn_Right_bool = false;
    }
    if (bn::Animator* a = storyAnimationUI.get()) a->setTrigger("Action");
}

void OrochiBoss::ChienLuon() {
    story = false;
    if (MainEventsLog* m = mainEvent.get()) m->GetControl();
    showHpBar(true);
    // Must precede Summon, which only postpones itself while EnemyDead is true. This is also the
    // switch that lets step run and lets Hit and DashOver count.
    EnemyDead = false;
    if (bn::Animator* a = anim.get()) a->setBool("Active", true);
    Summon();
}

void OrochiBoss::showHpBar(bool on) {
    for (const auto& part : HpImage) show(part, on);
}

// ---- every physics step ----

void OrochiBoss::fixedUpdate() { step(bn::Time::fixedDeltaTime()); }

// The development key is tested before the link check, so the golem can be tried in a scene
// without borders; launchGolem checks what it needs itself. A dead boss does nothing, which also
// covers the time before the fight starts.
void OrochiBoss::step(float dt) {
    if (bn::Input::isAction(kGolemAction) && bn::Input::getActionDown(kGolemAction) && !EnemyDead) launchGolem();
    if (EnemyDead || !linksOk()) return;
    // After a chase step that started an attack the boss may already be out of view: no line check.
    guardStep(*this, dt, PlayerScript->isTransing, [this] { return !attacking; });
}

// Walks between the two inner borders at constant height. Reaching or passing one border selects
// the other, and facing is updated last so that the sprite turns in the same step as the target.
void OrochiBoss::DiTuan(float dt) {
    GameObject* inL = boderInL.get();
    GameObject* inR = boderInR.get();
    // A chase leaves the ninja as the target. Patrol then resumes toward the border the boss is
    // already facing, instead of turning it round for no visible reason.
    if (target != boderInL && target != boderInR) target = dir.x > 0 ? boderInR : boderInL;
    bn::Transform* tr = transform();
    const Vec3 p = tr->position();
    const float tx = xOf(target.get());
    tr->setPosition(moveTowards(p, {tx, p.y, p.z}, speed * dt));
    const float x = tr->position().x;
    if (target == boderInL && x <= xOf(inL)) target = boderInR;
    else if (target == boderInR && x >= xOf(inR)) target = boderInL;
    face(xOf(target.get()));
}

void OrochiBoss::DiXien(float dt) {
    target = player;
    // Breaks a stalemate: if no attack has begun for timeWait seconds since the last recovery, the
    // style changes to the teleport. With the default 8, a recovery that ended at 20 s gives a
    // teleport style after 28 s. startTrans keeps this off until a first recovery has set the
    // clock.
    if (startTrans && now() > maxTimeWait + timeWait) attackStyle = int(OrochiStyle::Teleport);
    bn::Transform* tr = transform();
    const Vec3 p = tr->position();
    const Vec3 pp = player->transform()->position();
    // Along the ground: the boss does not climb toward a jumping ninja.
    tr->setPosition(moveTowards(p, {pp.x, p.y, p.z}, speedFollow * dt));
    face(pp.x);
    const int style = std::clamp(attackStyle, 0, int(attackDistance.size()) - 1);
    // The chase ray is shorter than the style's distance, so an attack begins only when the ninja
    // is well inside it. By default a strike starts within 3 - 1 = 2 units and a teleport within 8
    // - 1 = 7. The ray follows dir, which is why face is called first.
    const float reach = attackDistance[size_t(style)] - kChaseRayShort;
    if (castRay(startPoint->transform()->position(), dir, reach, layer).isPlayer()) perform(style);
}

// Starts one attack and marks the boss busy. The flag attacking is shared by attacks and summons:
// an attack gives it back in AttackCoolDown, Summon in SummonBee, and Summon2 in EndSummon2. A new
// style needs a path to one of these, or the boss stays busy. The style must be a valid index into
// attackingTime.
void OrochiBoss::perform(int style) {
    attackStyle = style;
    attacking = true;
    bn::Animator* a = anim.get();
    const float recover = attackingTime[size_t(style)];
    switch (OrochiStyle(style)) {
    case OrochiStyle::Strike:
        if (a) {
            a->setInteger("AttackStyle", 0);
            a->setTrigger("Attack");
        }
        startRoutine(AttackCoolDown(recover));
        break;
    case OrochiStyle::Jump: {
        if (a) {
            a->setInteger("AttackStyle", 1);
            a->setTrigger("Attack");
        }
        // The angle is mirrored about the vertical for a leap to the left. With gocBan 60 and
        // force 12, facing right gives 60 degrees and a velocity of about (6, 10.4); facing left
        // gives 120 degrees and about (-6, 10.4).
        const float deg = dir.x > 0 ? gocBan : 180.f - gocBan;
        if (GameObject* j = jumpDir.get()) j->transform()->setEulerAngles({0, 0, deg});
        const Vec2 v{std::cos(deg * kDegToRad) * force, std::sin(deg * kDegToRad) * force};
        if (bn::Rigidbody2D* b = bodyOf(*gameObject())) b->setVelocity(v);
        // Arms touchdown. The recovery below counts from take-off, not from landing, so
        // attackingTime for the jump has to cover the flight as well.
        jumpStart_ = now();
        startRoutine(AttackCoolDown(recover));
        playSound(skill2nhay);
        break;
    }
    case OrochiStyle::Teleport:
        // The landing spot is fixed now, before the boss leaves, so the ninja has both teleport
        // stages to move away from it. The recovery starts only in TransIn: with the defaults the
        // boss is busy for 0.2 + 0.2 + 1 = 1.4 seconds.
        newpos = teleportSpot(player->transform()->position().x, bn::Random::range(0, 2));
        playAt(TeleOut, transform()->position());
        playSound(skill3out);
        invoke("TransOut", kTeleportStage);
        break;
    case OrochiStyle::Golem: launchGolem(); break;
    }
}

// Keeps the boss's own height and changes only x. For a ninja at x 10, side 0 gives 12.5; if the
// right outer border stands at 12, the result falls back to 10. A missing border simply does not
// limit its side.
Vec3 OrochiBoss::teleportSpot(float playerX, int side) const {
    const Vec3 p = transform()->position();
    float x = side == 0 ? playerX + kTeleportOffset : playerX - kTeleportOffset;
    if ((boderOutL && x < xOf(boderOutL.get())) || (boderOutR && x > xOf(boderOutR.get()))) x = playerX;
    return {x, p.y, p.z};
}

// Velocity is cleared in both directions, so the boss neither drifts while hidden nor returns with
// old momentum. Without zero gravity it would fall back into view from its lifted position.
void OrochiBoss::park(bool away) {
    bn::Rigidbody2D* b = bodyOf(*gameObject());
    if (!b) return;
    b->setVelocity({0, 0});
    b->setGravityScale(away ? 0.f : gravity_);
}

void OrochiBoss::TransOut() {
    park(true);
    transform()->setPosition(transform()->position() + Vec3{0, kTeleportLift, 0});
    playAt(TeleIn, newpos);
    playSound(skill3out);
    invoke("TransIn", kTeleportStage);
}

void OrochiBoss::TransIn() {
    // Position first, gravity second: the body is back at its spot before it can start to fall.
    transform()->setPosition(newpos);
    park(false);
    startRoutine(AttackCoolDown(attackingTime[size_t(OrochiStyle::Teleport)]));
}

// ---- the golem ----

void OrochiBoss::launchGolem() {
    // Checked here because the development key reaches this method without passing linksOk, and
    // the recovery at the end reads the fourth entry of attackingTime.
    if (!player || attackingTime.size() <= size_t(OrochiStyle::Golem)) return;
    attackStyle = int(OrochiStyle::Golem);
    show(skillEff, false);
    attacking = true;
    // The departure point is saved before the lift, since the burst and the flying object both
    // start from it and not from the hidden position.
    ol = transform()->position();
    park(true);
    transform()->setPosition(ol + Vec3{0, kGolemLift, 0});
    playAt(explBlack, ol);
    if (GameObject* b = bl.get()) b->transform()->setPosition(ol);
    if (bn::ParticleSystem* t = trainBlack.get()) t->play();
    // Height is always 0, whatever the ninja's own height, so a jumping ninja does not raise the
    // golem. AttackCoolDown uses the same point later to bring the boss back one unit above it.
    targetPosition = {player->transform()->position().x, 0, 0};
    if (GameObject* s = skillEff.get()) {
        s->transform()->setPosition(targetPosition);
        s->transform()->setEulerAngles({0, dir.x < 0 ? 180.f : 0.f, 0});
        s->setActive(true);
    }
    startRoutine(golemRoutine());
    if (bn::ParticleSystem* t = trainBlack.get()) {
        // The trail arcs: up for two thirds of the flight, down for the last third.
        GameObject* tg = t->gameObject();
        const float y0 = tg->transform()->localPosition().y;
        bn::Tween::moveLocalY(tg, y0 + lobHeight, lobTime * 2.f / 3.f).setEase(bn::Ease::OutQuad);
        bn::Tween::moveLocalY(tg, y0, lobTime / 3.f).setDelay(lobTime * 2.f / 3.f).setEase(bn::Ease::OutQuad);
    }
    // The tween runs on the golem, which can outlive the boss: the callback holds a Ref, not `this`.
    if (GameObject* b = bl.get())
        bn::Tween::move(b, targetPosition, lobTime)
            .setEase(bn::Ease::Linear)
            .onComplete([self = bn::Ref<OrochiBoss>(this)] {
                if (OrochiBoss* boss = self.get()) boss->CleanUp();
            });
    // Runs side by side with golemRoutine, with no signal between them. The routine's waits add up
    // to 1 + 1.2 + 0.7 + 0.6 + 1.2 + 3.5 = 8.2 seconds, so the default 12 brings the boss back
    // after the golem has gone. A shorter recovery would let both be present.
    startRoutine(AttackCoolDown(attackingTime[size_t(OrochiStyle::Golem)]));
}

void OrochiBoss::CleanUp() {
    if (bn::ParticleSystem* t = trainBlack.get()) t->stop();
}

// Plays the golem as a timed sequence: hidden, rising, striking, taunting, sinking, hidden again.
// The collider objects are switched on only for their part, so the golem does not touch the ninja
// while it is still coming up.
bn::Routine OrochiBoss::golemRoutine() {
    bn::Log::info("launch GOLEM");
    GameObject* golem = golemAnimator ? golemAnimator->gameObject() : nullptr;
    for (auto* r : {&golemCol, &rockCol, &golemEffectsCol, &skillEff}) show(*r, false);
    co_await bn::wait(kGolemRiseWait);
    show(skillEff, true);
    if (bn::Animator* a = golemAnimator.get()) a->play("Armature|Walk_Cycle_1");
    Vec3 rest{};
    if (golem) {
        rest = golem->transform()->localPosition();
        // Local height 0 is taken as the standing height whatever the current one is, because an
        // earlier run leaves the golem sunk at -7. It then rises from -6 to 0.
        rest.y = 0;
        golem->transform()->setLocalPosition({rest.x, kGolemStartY, rest.z});
        bn::Tween::moveLocal(golem, rest, kGolemRiseTime);
        const Vec3 r0 = golem->transform()->localEulerAngles();
        // Starts tilted and turns back to the rotation just read, so repeated runs do not add up.
        golem->transform()->setLocalEulerAngles(r0 + kGolemTurn);
        bn::Tween::rotate(golem, r0, kGolemTurnTime);
    }
    co_await bn::wait(kGolemWalk);
    show(golemCol, true);
    if (bn::Animator* a = golemAnimator.get()) a->play("Armature|Attack_2");
    co_await bn::wait(kGolemAttack);
    show(rockCol, true);
    show(golemEffectsCol, true);
    co_await bn::wait(kGolemRocks);
    if (bn::Animator* a = golemAnimator.get()) a->play("Armature|Intimidate_1");
    co_await bn::wait(kGolemIntimidate);
    if (bn::Animator* a = golemAnimator.get()) a->play("Armature|Intimidate_2");
    // The rise takes 3 seconds, while 1.2 + 0.7 + 0.6 + 1.2 = 3.7 have passed since it began, so
    // the two moves do not overlap. The wait that follows is half a second longer than the
    // sinking, which hides the objects only once it is done. Keep both margins when changing
    // timings.
    if (golem) bn::Tween::moveLocal(golem, {rest.x, kGolemSinkY, rest.z}, kGolemSinkTime);
    co_await bn::wait(kGolemSinkWait);
    for (auto* r : {&golemCol, &rockCol, &golemEffectsCol, &skillEff}) show(*r, false);
}

// ---- recovery ----

int OrochiBoss::nextStyle(int used, float t) const {
    if (used != int(OrochiStyle::Strike)) return int(OrochiStyle::Strike);
    const int n = int(attackDistance.size());
    return bn::Random::range(0, t < timeSkill3 ? n - 1 : n);
}

// Common end of the attacks: wait, free the boss, stop it, then choose the next style and restart
// the stalemate clock that DiXien reads.
bn::Routine OrochiBoss::AttackCoolDown(float t) {
    co_await bn::wait(t);
    attacking = false;
    stopBody(*gameObject());
    // Copied before attackStyle is overwritten, since both the golem's return and the next choice
    // depend on the style that has just ended.
    const int used = attackStyle;
    if (used == int(OrochiStyle::Golem)) {
        transform()->setPosition(targetPosition + Vec3{0, kGolemReturnHeight, 0});
        park(false);
        timeSkill3 = now() + kGolemPause;
    }
    attackStyle = nextStyle(used, now());
    maxTimeWait = now();
    startTrans = true;
}

// ---- animation events ----

void OrochiBoss::Xien() {
    if (EnemyDead || !startPoint || attackDistance.empty()) return;
    const int style = std::clamp(attackStyle, 0, int(attackDistance.size()) - 1);
    // Cast anew at the hit moment and longer than the chase ray: a default strike starts within 2
    // units but reaches 3 + 1.5 = 4.5, so a small step back does not escape it. Turning or leaving
    // the line does.
    const SightHit h =
        castRay(startPoint->transform()->position(), dir, attackDistance[size_t(style)] + kStrikeRayExtra, layer);
    if (bn::AudioSource* s = skill1.get(); s && !skill1Clip.empty()) {
        s->setClip(skill1Clip[size_t(bn::Random::range(0, int(skill1Clip.size())))].get());
        s->play();
    }
    if (!h.isPlayer()) return;
    NinjaMovementScript* ps = PlayerScript.get();
    if (!ps) return;
    EffectController* fx = EffectController::find();
    // With BVed set the blow still shows an effect at the contact point, but the ninja's hit
    // method is not called.
    if (ps->BVed) {
        if (fx) fx->ToeLua(h.point);
        return;
    }
    if (fx) fx->ToeMau(h.point);
    ps->NinjaBiXien();
}

void OrochiBoss::XienFx() {
    if (GameObject* h = ChemFxObj.get()) h->transform()->setPosition(transform()->position());
    bn::ParticleSystem* p = (dir.x < 0 ? ChemFx2 : ChemFx1).get();
    if (p) p->play();
}

void OrochiBoss::onCollisionEnter2D(const bn::Collision2D& c) { touchdown(c); }
void OrochiBoss::onCollisionStay2D(const bn::Collision2D& c) { touchdown(c); }

void OrochiBoss::touchdown(const bn::Collision2D& c) {
    if (!awaitingTouchdown() || EnemyDead || now() < jumpStart_ + kLiftOffTime) return;
    for (int i = 0; i < c.contactCount; ++i)
        if (c.contacts[i].normal.y >= kFloorNormalY) {
            // Cleared before the shock, so the stay contacts that follow find no jump pending and
            // one landing does not repeat it in every step.
            jumpStart_ = -1.f;
            RoiXuong();
            return;
        }
}

void OrochiBoss::RoiXuong() {
    stopBody(*gameObject());
    const Vec3 p = transform()->position();
    playAt(RoiFx, p);
    playSound(skill2td);
    thread_local std::vector<bn::Collider2D*> near;
    near.clear();
    bn::Physics2D::overlapCircleAll({p.x, p.y}, ExplorRadius, near, bn::Physics2D::kAllLayers);
    thread_local std::vector<GameObject*> told;
    told.clear();
    // An object may own several colliders and would be found once for each; it is listed once so
    // that it gets a single "Exp". Messages go out after the search is finished, so whatever they
    // trigger cannot disturb this loop.
    for (bn::Collider2D* c : near) {
        GameObject* g = c->gameObject();
        if (std::find(told.begin(), told.end(), g) != told.end()) continue;
        told.push_back(g);
    }
    for (GameObject* g : told) g->sendMessage("Exp");
}

// ---- summons ----

void OrochiBoss::Summon() {
    // A busy boss postpones the call by a second instead of dropping it. Once accepted, the boss
    // stays busy until the animation event reaches SummonBee, which places the spirit.
    if (EnemyDead || attacking) {
        invoke("Summon", kSummonRetry);
        return;
    }
    attacking = true;
    if (bn::Animator* a = anim.get()) a->setTrigger("Summon");
}

void OrochiBoss::SummonBee() {
    if (EnemyDead) return;
    attacking = false;
    if (OrochiSoul* s = soul.get())
        s->Summon(SummonPoint ? SummonPoint->transform()->position() : transform()->position());
}

void OrochiBoss::Summon2() {
    if (EnemyDead || attacking) {
        invoke("Summon2", kSummonRetry);
        return;
    }
    attacking = true;
    playAt(explBlack, transform()->position());
    invoke("EndSummon2", kSummon2Hold);
}

void OrochiBoss::EndSummon2() { attacking = false; }

// ---- damage ----

void OrochiBoss::Hit(Vec2) {
    if (EnemyDead) return;
    // The last point kills here, and so does any value a dash has pushed to 0 or lower.
    if (hp < 2) {
        EnemyDead = true;
        hp = 0;
        updateBar();
        die();
        return;
    }
    --hp;
    updateBar();
    // A hit on patrol turns the boss round. While it chases, the target is the ninja and neither
    // branch applies.
    if (target == boderInL) target = boderInR;
    else if (target == boderInR) target = boderInL;
}

void OrochiBoss::DashOver() {
    if (EnemyDead || now() <= timeToBeDash) return;
    EffectController* fx = EffectController::find();
    if (hp < 2) {
        EnemyDead = true;
        if (fx) fx->ToeMau(transform()->position());
        hp = 0;
        updateBar();
        die();
    } else {
        // May go below zero without killing: from 3 it drops to -2 and the boss lives on until the
        // next hit or counted dash finds hp under 2. Death is therefore read from EnemyDead, not
        // from hp.
        hp -= kDashDamage;
        updateBar();
        if (fx) fx->ToeMau(transform()->position());
    }
    timeToBeDash = now() + kDashPause;
}

void OrochiBoss::updateBar() {
    // Slides the bar from the last announced value to the new one; from 30 to 29 of 30 the fill
    // goes from 1 to about 0.97. The lower limit of 1 avoids a division by zero.
    const float from = float(hpcu), to = float(hp), full = float(std::max(maxHP, 1));
    bn::Image* fill = hpOrochiFill.get();
    bn::Tween::value(this, from, to, kHpBarTime, [fill, full](float v) {
        if (fill) fill->setFillAmount(v / full);
    });
    hpcu = hp;
}

// Ends the fight once; both callers leave early when EnemyDead is already set. The jump is
// disarmed so that no late contact sends a shock.
void OrochiBoss::die() {
    EnemyDead = true;
    jumpStart_ = -1.f;
    // Beating the boss finishes the level: its result is kept (the next level, "Tuyet1",
    // unlocked; coins and gems saved) before the end story takes over. The level has no gate.
    if (MainEventsLog* m = mainEvent.get(); m && !m->finished) {
        m->finished = true;
        m->SaveResuil();
    }
    if (bn::Animator* a = anim.get()) a->setTrigger("Die");
    if (OrochiSoul* s = soul.get()) s->iDied();
    if (bn::Rigidbody2D* b = bodyOf(*gameObject())) {
        b->setVelocity({0, 0});
        // Has to go with disabling the colliders: with gravity left on and no floor contact, the
        // body would drop out of the scene during the death animation.
        b->setGravityScale(0);
    }
    disableColliders(*gameObject());
    invoke("LoadEnding", kEndingDelay);
}

void OrochiBoss::LoadEnding() {
    // An unknown scene is reported and the level stays playable (the scene manager keeps it).
    if (!bn::Engine::get().scenes().loadScene(kEndingScene))
        bn::Log::warn("OrochiBoss: the ending scene \"{}\" could not be loaded", kEndingScene);
}

// ---- relay ----

void OrochiAnimation::Xien() {
    if (OrochiBoss* b = mainScript.get()) b->Xien();
}
void OrochiAnimation::ChemFx() {
    if (OrochiBoss* b = mainScript.get()) b->XienFx();
}
void OrochiAnimation::Roi() {
    // During a jump the touchdown itself brings the shock; the animation's moment comes later.
    if (OrochiBoss* b = mainScript.get(); b && !b->awaitingTouchdown()) b->RoiXuong();
}
void OrochiAnimation::GoiQuai() {
    if (OrochiBoss* b = mainScript.get()) b->SummonBee();
}

// ---- spirit ----

void OrochiSoul::awake() {
    const OpponentLinks l = OpponentLinks::find();
    player = l.player;
    PlayerScript = l.playerScript;
    mainEvent = l.mainEvent;
    maxHp = hp;
    // The distance is refreshed twice a second, not in each physics step, so EnemyAwake can lag
    // behind the ninja by up to half a second.
    invokeRepeating("CheckDistance", kCheckPeriod, kCheckPeriod);
}

void OrochiSoul::CheckDistance() {
    GameObject* p = player.get();
    if (!p) return;
    const Vec3 d = p->transform()->position() - transform()->position();
    EnemyAwake = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= AwakeDistance;
}

void OrochiSoul::fixedUpdate() { step(bn::Time::fixedDeltaTime()); }

void OrochiSoul::step(float dt) {
    // Movement is done by setting the position, so any velocity gained from physics is removed
    // first in each step.
    stopBody(*gameObject());
    const NinjaMovementScript* ps = PlayerScript.get();
    bn::Transform* t = transform();
    // While the ninja is dying the spirit heads for diePos at double speed, 4 units a second by
    // default, whether or not it is awake or defeated.
    if (ps && ps->isDieing) {
        t->setPosition(moveTowards(t->position(), diePos, 2.f * speed * dt));
        return;
    }
    // It homes on the ninja's body, not its feet: skimming the floor it would fly under every
    // shuriken (they leave the ninja at body height).
    if (EnemyAwake && !EnemyDead && player)
        t->setPosition(
            moveTowards(t->position(), player->transform()->position() + Vec3{0, kPlayerAimHeight, 0}, speed * dt));
}

void OrochiSoul::onTriggerEnter2D(bn::Collider2D& other) {
    if (EnemyDead || !other.gameObject()->compareTag("Player")) return;
    NinjaMovementScript* ps = PlayerScript.get();
    // A dashing ninja passes through without being burned.
    if (ps && !ps->dashing) ps->NinjaBiMuoiDot();
}

// Also serves as the revival: full hp is restored here because defeat leaves the old value behind.
void OrochiSoul::Summon(Vec3 point) {
    transform()->setPosition(point);
    EnemyDead = false;
    hp = maxHp;
    show(eff, true);
}

void OrochiSoul::Hit(Vec2) {
    if (EnemyDead) return;
    // With 10 hp, nine hits bring it down to 1 and the tenth defeats it. A dash defeats it at
    // once.
    if (hp > 1) {
        --hp;
        return;
    }
    iDied();
}

void OrochiSoul::DashOver() {
    if (EnemyDead) return;
    if (EffectController* fx = EffectController::find()) fx->ToeMauXanh(transform()->position());
    iDied();
}

void OrochiSoul::iDied() {
    // The boss's death can call this on a spirit that is already waiting. Cancelling first leaves
    // one pending return and restarts its delay.
    cancelInvoke("Respaw");
    invoke("Respaw", timeToRespaw);
    EnemyDead = true;
    show(eff, false);
    // Moved far away instead of being deactivated, and EnemyDead keeps step from homing on the
    // ninja from there.
    transform()->setPosition(kParking);
}

void OrochiSoul::Respaw() {
    // The boss asks for it again for as long as it lives.
    // (A dash can leave it alive at hp 0 or below: what counts is that it has not died.)
    if (OrochiBoss* b = boss.get(); b && !b->EnemyDead) b->Summon();
}

// ---- registry ----

BN_REGISTER(OrochiBoss) {
    using B = OrochiBoss;
    c.field("boderInL", &B::boderInL).field("boderInR", &B::boderInR);
    c.field("boderOutL", &B::boderOutL).field("boderOutR", &B::boderOutR);
    c.field("speed", &B::speed).field("speedFollow", &B::speedFollow).field("hp", &B::hp);
    c.field("watchDistance", &B::watchDistance).field("attackDistance", &B::attackDistance);
    c.field("PlayerScript", &B::PlayerScript).field("mainEvent", &B::mainEvent);
    c.field("EnemyDead", &B::EnemyDead).field("canSeePlayer", &B::canSeePlayer).field("attacking", &B::attacking);
    c.field("startPoint", &B::startPoint).field("jumpDir", &B::jumpDir).field("force", &B::force);
    c.field("gocBan", &B::gocBan).field("ExplorRadius", &B::ExplorRadius);
    c.field("anim", &B::anim).field("MySpriteOBJ", &B::MySpriteOBJ);
    c.field("MySpriteOriginalScale", &B::MySpriteOriginalScale).field("player", &B::player);
    c.field("target", &B::target).field("dir", &B::dir).field("layer", &B::layer);
    c.field("ChemFx1", &B::ChemFx1).field("ChemFx2", &B::ChemFx2).field("RoiFx", &B::RoiFx);
    c.field("TeleOut", &B::TeleOut).field("TeleIn", &B::TeleIn).field("ChemFxObj", &B::ChemFxObj);
    c.field("attackingTime", &B::attackingTime).field("timeToBeDash", &B::timeToBeDash);
    c.field("attackStyle", &B::attackStyle).field("newpos", &B::newpos).field("startTrans", &B::startTrans);
    c.field("maxTimeWait", &B::maxTimeWait).field("timeWait", &B::timeWait);
    c.field("maxHP", &B::maxHP).field("hpcu", &B::hpcu).field("soul", &B::soul);
    c.field("SummonPoint", &B::SummonPoint).field("hpOrochiFill", &B::hpOrochiFill);
    c.field("explBlack", &B::explBlack).field("trainBlack", &B::trainBlack).field("skillEff", &B::skillEff);
    c.field("skill1", &B::skill1).field("skill2nhay", &B::skill2nhay).field("skill2td", &B::skill2td);
    c.field("skill3out", &B::skill3out).field("skill1Clip", &B::skill1Clip).field("story", &B::story);
    c.field("ol", &B::ol).field("lobHeight", &B::lobHeight).field("lobTime", &B::lobTime);
    c.field("targetPosition", &B::targetPosition).field("bl", &B::bl).field("golemAnimator", &B::golemAnimator);
    c.field("golemEffectsCol", &B::golemEffectsCol).field("golemCol", &B::golemCol).field("rockCol", &B::rockCol);
    c.field("timeSkill3", &B::timeSkill3).field("HpImage", &B::HpImage).field("storyAnimationUI", &B::storyAnimationUI);
    // The names passed to invoke in this class are spelled exactly as they are registered here;
    // renaming a method means changing both places.
    c.method("Active", &B::Active).method("ChienLuon", &B::ChienLuon).method("Hit", &B::Hit);
    c.method("DashOver", &B::DashOver).method("Xien", &B::Xien).method("XienFx", &B::XienFx);
    c.method("RoiXuong", &B::RoiXuong).method("SummonBee", &B::SummonBee).method("Summon", &B::Summon);
    c.method("Summon2", &B::Summon2).method("TransOut", &B::TransOut).method("TransIn", &B::TransIn);
    c.method("CleanUp", &B::CleanUp).method("EndSummon2", &B::EndSummon2).method("LoadEnding", &B::LoadEnding);
    c.method("launchGolem", &B::launchGolem);
}

BN_REGISTER(OrochiAnimation) {
    using A = OrochiAnimation;
    c.field("mainScript", &A::mainScript);
    c.method("Xien", &A::Xien).method("ChemFx", &A::ChemFx).method("Roi", &A::Roi).method("GoiQuai", &A::GoiQuai);
}

BN_REGISTER(OrochiSoul) {
    using S = OrochiSoul;
    c.field("speed", &S::speed).field("timeToRespaw", &S::timeToRespaw);
    c.field("PlayerScript", &S::PlayerScript).field("mainEvent", &S::mainEvent);
    c.field("EnemyAwake", &S::EnemyAwake).field("EnemyDead", &S::EnemyDead).field("AwakeDistance", &S::AwakeDistance);
    c.field("player", &S::player).field("hp", &S::hp).field("maxHp", &S::maxHp).field("eff", &S::eff);
    c.field("diePos", &S::diePos).field("boss", &S::boss);
    // CheckDistance and Respaw are scheduled by these names, and Respaw is cancelled by its name
    // too, so the strings must stay in step.
    c.method("CheckDistance", &S::CheckDistance).method("Summon", &S::Summon).method("Hit", &S::Hit);
    c.method("DashOver", &S::DashOver).method("iDied", &S::iDied).method("Respaw", &S::Respaw);
}

}  // namespace game
