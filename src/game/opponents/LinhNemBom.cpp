// SPDX-License-Identifier: MIT

#include "game/opponents/LinhNemBom.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TrajectoryPredictor.h"
#include "engine/render/Animator.h"
#include "game/level/EffectController.h"
#include "game/level/LevelPhysics.h"
#include "game/level/MainEventsLog.h"
#include "game/level/NinjaMovementScript.h"
#include "game/opponents/ProjectilePool.h"

namespace game {

using bn::GameObject;
using bn::Vec2;
using bn::Vec3;

// Decides when a standing thrower throws, how hard, and what its grenade does afterwards. update
// only starts the throw animation; the grenade leaves later, when Nem runs, searches the force for
// the ninja's position at that moment and launches along the throw point's right axis. awake
// prepares what both rely on: the links, the predictor, the limit xMax and the mirrored throw
// point. EnemyDead stops both once die has run. Grenades come from a shared pool and go back to
// it, so LuuDan resets itself each time it is enabled.
void LinhNemBom::awake() {
    const OpponentLinks l = OpponentLinks::find();
    player = l.player;
    PlayerScript = l.playerScript;
    mainEvent = l.mainEvent;
    if (MainEventsLog* m = mainEvent.get()) crit = m->crit;
    bn::TrajectoryPredictor* p = gameObject()->getComponent<bn::TrajectoryPredictor>();
    if (!p) p = gameObject()->addComponent<bn::TrajectoryPredictor>();
    p->accuracy = 0.95f;
    p->iterationLimit = 150;
    p->predictionType = bn::PredictionMode::Prediction2D;
    p->drawDebugOnPrediction = false;
    p->lineWidth = 0.025f;
    p->layerMask = kArcLayers;
    tp = p;
    if (GameObject* o = outL.get()) xMax = o->transform()->position().x;
    if (GameObject* s = startPoint.get()) {
        // The throw point sits on the facing side, as the mirrored sprite's hand does.
        bn::Transform* st = s->transform();
        const Vec3 lp = st->localPosition();
        st->setLocalPosition({nhinTrai ? -std::fabs(lp.x) : std::fabs(lp.x), lp.y, lp.z});
        // The angle is mirrored about the vertical: a gocban of 45 becomes 135 when facing left,
        // so the right axis points up and to the left.
        st->setEulerAngles({0, 0, nhinTrai ? 180.f - gocban : gocban});
    }
    // The sprite is drawn facing right: a thrower facing left shows it mirrored.
    if (bn::Animator* a = anim.get()) {
        bn::Transform* v = a->transform();
        const Vec3 sc = v->localScale();
        v->setLocalScale({nhinTrai ? -std::fabs(sc.x) : std::fabs(sc.x), sc.y, sc.z});
    }
}

void LinhNemBom::update() {
    if (EnemyDead || !player || !startPoint) return;
    const Vec3 pp = player->transform()->position();
    if (outOfActivationRange(transform()->position().x, pp.x)) {
        // The parts are switched only on the change between awake and asleep, not on each frame.
        if (active) {
            active = false;
            setAwakeParts(anim.get(), nullptr, false);
        }
        return;
    }
    if (!active) {
        active = true;
        setAwakeParts(anim.get(), nullptr, true);
    }
    const float sx = startPoint->transform()->position().x;
    // The ninja must be strictly between the limit and one unit short of the throw point. Facing
    // left with xMax = -10 and the throw point at x = 5, that is -10 < x < 4.
    const bool inFront =
        nhinTrai ? (pp.x > xMax && pp.x < sx - kMinThrowDistance) : (pp.x < xMax && pp.x > sx + kMinThrowDistance);
    const float now = static_cast<float>(bn::Time::time());
    // nemTime starts at -1000, so the first throw does not wait for nemDelay. The delay counts
    // from the trigger, not from the grenade's release.
    if (inFront && pp.y < kPlayerMaxY && now > nemTime + nemDelay) {
        if (bn::Animator* a = anim.get()) a->setTrigger("Nem");
        nemTime = now;
    }
}

float LinhNemBom::searchForce(float playerX, float* landX) {
    bn::TrajectoryPredictor* p = tp.get();
    bn::Transform* s = startPoint->transform();
    const Vec2 from = s->position();
    const Vec2 axis = s->right();
    // The arc is predicted with reduced gravity that differs by side: a world gravity of -9.9
    // gives -0.9 to the left and -1.1 to the right.
    const Vec2 g = bn::Physics2D::gravity() / (nhinTrai ? kGravityDivisorLeft : kGravityDivisorRight);
    // Nem reads this member after the search, so each search starts again from zero.
    force = 0;
    float x = from.x;
    while (nhinTrai ? x > xMax : x < xMax) {
        // Force grows by 0.5 until the landing x reaches the ninja, so if 4.0 falls short and 4.5
        // passes it, the result is 4.5. The cap of 12 limits the search to 24 predictions. A ninja
        // level with or behind the throw point ends it at once with force 0.
        if ((nhinTrai ? x <= playerX : x >= playerX) || force >= kMaxForce) break;
        force += kForceStep;
        x = p ? p->predict2D(from, axis * force, g).point.x : x;
        // Without a predictor x cannot advance, so the loop ends after one step.
        if (!p) break;
    }
    if (landX) *landX = x;
    return force;
}

void LinhNemBom::Nem() {
    // The thrower may have died between the trigger and the throw frame.
    if (EnemyDead || !player || !startPoint) return;
    searchForce(player->transform()->position().x);
    const bn::Prefab* pf = nhinTrai ? quaBomTrai.get() : quaBomPhai.get();
    if (!pf || !pf->root) return;
    GameObject* bomb = ProjectilePool::get().spawn(*pf->root, startPoint->transform()->position());
    if (auto* b = bomb->getComponent<bn::Rigidbody2D>()) b->setVelocity(startPoint->transform()->right() * force);
}

void LinhNemBom::Hit(Vec2) {
    if (EnemyDead) return;
    // The draw comes before the hp count, so a critical hit kills whatever hp is left.
    if (criticalDraw(crit)) {
        die(false);
        if (MainEventsLog* m = mainEvent.get()) m->CritHUD(transform()->position());
        return;
    }
    // With hp = 3, two ordinary hits leave 1 and the third kills.
    if (hp > 1) {
        --hp;
        return;
    }
    die(false);
}

void LinhNemBom::Hit2(Vec2) { die(false); }
void LinhNemBom::DashOver() { die(true); }
void LinhNemBom::Exp() { die(true); }

void LinhNemBom::die(bool splash) {
    if (EnemyDead) return;
    // Set before any effect goes out, so a second deadly message finds the thrower dead and the
    // kill is reported once.
    EnemyDead = true;
    if (splash)
        if (EffectController* fx = EffectController::find()) fx->ToeMau(transform()->position());
    if (NinjaMovementScript* ps = PlayerScript.get()) ps->NinjaKilledEnemy(transform()->position());
    if (bn::Animator* a = anim.get()) a->setTrigger("Die");
    disableColliders(*gameObject());
    if (GameObject* m = maufun.get()) {
        m->setActive(true);
        bn::destroy(m, kBloodLinger);
    }
    bn::destroy(gameObject(), kCorpseLinger);
}

// ---- grenade ----

void LuuDan::onEnable() {
    // A pooled grenade still carries true from its last explosion, which would make Explor return
    // at once.
    exploded_ = false;
    invoke("Explor", kFuse);
}

void LuuDan::onCollisionEnter2D(const bn::Collision2D&) { Explor(); }

void LuuDan::Explor() {
    if (exploded_ || !gameObject()->activeInHierarchy()) return;
    exploded_ = true;
    // A fuse left running could hit the next use: thrown at 0 s, burst at 1 s and reused at 3 s,
    // the grenade would explode at 5 s, only 2 s into its new flight.
    cancelInvoke("Explor");
    const Vec3 at = transform()->position();
    struck_.clear();
    LevelPhysics::get().overlapCircleAll(at, ExplorRadius, kAllLayers, struck_);
    // Handlers may destroy objects; hold them by handle while the messages go out.
    targets_.assign(struck_.begin(), struck_.end());
    for (auto& t : targets_)
        if (GameObject* g = t.get(); g && g != gameObject()) g->sendMessage("Exp");
    if (EffectController* fx = EffectController::find()) fx->BoomNo(at);
    ProjectilePool::get().release(*gameObject());
}

BN_REGISTER(LinhNemBom) {
    using N = LinhNemBom;
    c.field("hp", &N::hp).field("startPoint", &N::startPoint).field("outL", &N::outL).field("anim", &N::anim);
    c.field("maufun", &N::maufun).field("nhinTrai", &N::nhinTrai).field("nemDelay", &N::nemDelay);
    c.field("quaBomTrai", &N::quaBomTrai).field("quaBomPhai", &N::quaBomPhai).field("gocban", &N::gocban);
    c.field("force", &N::force).field("player", &N::player).field("nemTime", &N::nemTime).field("tp", &N::tp);
    c.field("xMax", &N::xMax).field("active", &N::active).field("PlayerScript", &N::PlayerScript);
    c.field("mainEvent", &N::mainEvent).field("crit", &N::crit).field("EnemyDead", &N::EnemyDead);
    c.method("Nem", &N::Nem).method("Hit", &N::Hit).method("Hit2", &N::Hit2);
    c.method("DashOver", &N::DashOver).method("Exp", &N::Exp);
}

BN_REGISTER(LuuDan) {
    c.field("ExplorRadius", &LuuDan::ExplorRadius);
    // onEnable and cancelInvoke refer to the fuse by this string.
    c.method("Explor", &LuuDan::Explor);
}

}  // namespace game
