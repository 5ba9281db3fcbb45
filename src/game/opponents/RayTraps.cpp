// SPDX-License-Identifier: MIT

#include "game/opponents/RayTraps.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/MainEventsLog.h"
#include "game/opponents/OpponentRules.h"
#include "game/shared/UiText.h"

namespace game {

using bn::GameObject;
using bn::Vec2;
using bn::Vec3;

namespace {
// Runs traps that harm the player along a ray, and poison emitters that switch objects on and off.
// In the two ray traps, calls made by name (Giat, FuegoON) set danger, show the effect and tell
// the level log, while update casts the ray in each frame that danger holds and messages the
// player it hits. The pillar picks its stream from a probe ray, and the timed spray keeps itself
// going through delayed calls. Distance to the player is measured along x alone, so a height
// difference doesn't count.
bool near(const bn::Component& c, const GameObject& p, float range) {
    return std::fabs(c.transform()->position().x - p.transform()->position().x) <= range;
}
// Searches by tag first, then by object name. The result is null when neither finds an object or
// the object lacks the component, so callers test it before use.
MainEventsLog* levelController() {
    GameObject* m = bn::findWithTag("MainEventLog");
    if (!m) m = bn::findObject("MainEventLog");
    return m ? m->getComponent<MainEventsLog>() : nullptr;
}
}  // namespace

// ---- electric trap ----

void TrapMay::awake() {
    danger = false;
    if (!anim) anim = gameObject()->getComponentInChildren<bn::Animator>();
    // The animator stays off until StartAnim runs after delay, so traps with different delays run
    // out of step with one another.
    if (bn::Animator* a = anim.get()) a->setEnabled(false);
    player = bn::findWithTag("Player");
    if (!player) {
        bn::destroy(gameObject());
        return;
    }
    invoke("StartAnim", delay);
}

void TrapMay::StartAnim() {
    if (bn::Animator* a = anim.get()) a->setEnabled(true);
}

// Out of range, the call returns before danger is set, so that strike stays harmless and unseen.
// With the trap at x 50, a player at 69 is within 20 and lights the arc; one at 71 does not.
void TrapMay::Giat() {
    GameObject* p = player.get();
    if (!p || !near(*this, *p, kElectricHearRange)) return;
    danger = true;
    setActive(arc, true);
    if (MainEventsLog* m = levelController()) m->SetGiat(transform()->position());
}

void TrapMay::StopGiat() {
    danger = false;
    setActive(arc, false);
}

// With the start point at x 5, the rays go straight down at x 5, 6 and 4. Each ray that meets the
// player sends its own message, so one call can send up to three.
int TrapMay::strike() {
    const Vec2 o = StartPoint ? Vec2(StartPoint->transform()->position()) : Vec2(transform()->position());
    int hits = 0;
    for (float dx : kElectricRayOffsets) {
        const SightHit h = castRay({o.x + dx, o.y}, {0, -1}, kElectricRayLength, kAllLayers);
        if (h.isPlayer()) {
            h.object->sendMessage("NinjaBiSetGiat");
            ++hits;
        }
    }
    return hits;
}

void TrapMay::update() {
    if (danger) strike();
}

// ---- flame trap ----

void TrapSet::awake() {
    danger = false;
    player = bn::findWithTag("Player");
    if (!anim) anim = gameObject()->getComponentInChildren<bn::Animator>();
}

bool TrapSet::burn() {
    if (!tiaSet || !target) return false;
    const SightHit h = castLine(tiaSet->transform()->position(), target->transform()->position(), layer);
    if (!h.isPlayer()) return false;
    h.object->sendMessage("NinjaBiChay");
    return true;
}

// Without a player the trap removes itself. Beyond the sleep range it returns before burn, so a
// danger flag left on does no harm until the player is back. For a trap at x 10, a player at 33 is
// exactly 23 away and keeps it awake, while one at 34 puts it to sleep. The active flag limits
// animator switching to the crossings.
void TrapSet::update() {
    GameObject* p = player.get();
    if (!p) {
        bn::destroy(gameObject());
        return;
    }
    if (!near(*this, *p, kFlameSleepRange)) {
        if (active) {
            active = false;
            if (bn::Animator* a = anim.get()) a->setEnabled(false);
        }
        return;
    }
    if (!active) {
        active = true;
        if (bn::Animator* a = anim.get()) a->setEnabled(true);
    }
    if (danger) burn();
}

void TrapSet::FuegoON() {
    danger = true;
    setActive(fire, true);
    if (MainEventsLog* m = levelController()) m->SetFuego(transform()->position());
}
void TrapSet::FuegoOFF() {
    danger = false;
    setActive(fire, false);
}

// ---- poison pillars ----

void CotPhunDoc::awake() {
    dir = {0, 1};
    bichan = false;
    setActive(DocTran, false);
}

void CotPhunDoc::update() {
    const Vec2 from = Trigger ? Vec2(Trigger->transform()->position()) : Vec2(transform()->position());
    const bool blocked = static_cast<bool>(castRay(from, dir, kNozzleProbeLength, layer));
    // Objects are switched only when the probe result changes; bichan holds the last one.
    if (blocked == bichan) return;
    bichan = blocked;
    setActive(DocRoi, !blocked);
    setActive(DocTran, blocked);
}

void CotPhunDocSole::awake() {
    if (PhunSau) invoke("phun", phunTime);
    else phun();
}

// phun and NgungPhun schedule each other, so the cycle has no end of its own. DocSat follows the
// particles by delayt both ways: with phunTime 1 and delayt 0.3, spraying starts at 0, DocSat
// shows at 0.3, spraying stops at 1, DocSat hides at 1.3 and the next spray starts at 2.
void CotPhunDocSole::phun() {
    if (bn::ParticleSystem* ps = PhunPart.get()) ps->play();
    invoke("ShowDocSat", delayt);
    invoke("NgungPhun", phunTime);
}

void CotPhunDocSole::NgungPhun() {
    if (bn::ParticleSystem* ps = PhunPart.get()) ps->stop();
    invoke("HideDocSat", delayt);
    invoke("phun", phunTime);
}

void CotPhunDocSole::ShowDocSat() { setActive(DocSat, true); }
void CotPhunDocSole::HideDocSat() { setActive(DocSat, false); }

BN_REGISTER(TrapMay) {
    using T = TrapMay;
    c.field("StartPoint", &T::StartPoint).field("delay", &T::delay).field("danger", &T::danger);
    c.field("anim", &T::anim).field("player", &T::player).field("arc", &T::arc);
    c.method("Giat", &T::Giat).method("StopGiat", &T::StopGiat).method("StartAnim", &T::StartAnim);
}
BN_REGISTER(TrapSet) {
    using T = TrapSet;
    c.field("tiaSet", &T::tiaSet).field("target", &T::target).field("layer", &T::layer).field("danger", &T::danger);
    c.field("player", &T::player).field("active", &T::active).field("anim", &T::anim).field("fire", &T::fire);
    c.method("FuegoON", &T::FuegoON).method("FuegoOFF", &T::FuegoOFF);
}
BN_REGISTER(CotPhunDoc) {
    using T = CotPhunDoc;
    c.field("DocRoi", &T::DocRoi).field("DocTran", &T::DocTran).field("Trigger", &T::Trigger);
    c.field("layer", &T::layer).field("dir", &T::dir).field("bichan", &T::bichan);
}
BN_REGISTER(CotPhunDocSole) {
    using T = CotPhunDocSole;
    c.field("PhunPart", &T::PhunPart).field("PhunSau", &T::PhunSau).field("phunTime", &T::phunTime);
    c.field("delayt", &T::delayt).field("DocSat", &T::DocSat);
    c.method("phun", &T::phun).method("NgungPhun", &T::NgungPhun);
    c.method("ShowDocSat", &T::ShowDocSat).method("HideDocSat", &T::HideDocSat);
}

}  // namespace game
