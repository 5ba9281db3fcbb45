// SPDX-License-Identifier: MIT

#include "game/opponents/SmallTraps.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/LevelObjectContacts.h"
#include "game/level/MovingPlatform.h"
#include "game/level/SelfDestroy.h"

namespace game {

using bn::GameObject;
using bn::Vec3;

namespace {
// Runs small traps, scenery movers and the end gate, mostly as separate components that share a
// few helpers. Contact callbacks pass the other object to a plain method such as touched, landed
// or enter, which filters it and often sets a flag so that repeated contacts do nothing. Sound
// methods compare the trap's x with that of the player found in awake. Delayed work goes through
// invoke or a timed destroy, and the movers recompute their transform every frame.
GameObject* findPlayer() { return bn::findWithTag("Player"); }
// Reads through the reference untested, so callers must check that the player exists first.
float px(const bn::Ref<GameObject>& p) { return p->transform()->position().x; }
// Stopping first makes a sound that is still playing begin again from its start; a null source is
// ignored.
void restart(bn::AudioSource* s) {
    if (!s) return;
    s->stop();
    s->play();
}
}  // namespace

// Keeps x within a window around the player by shifting it one jump at most per call. An x exactly
// on a limit stays put, and an unshifted x comes back unchanged, which WeatherLoop relies on to
// skip the write.
float weatherLoopX(float x, float playerX) {
    if (x < playerX - kWeatherLeftLimit) return x + kWeatherJump;
    if (x > playerX + kWeatherRightLimit) return x - kWeatherJump;
    return x;
}

// ---- collapsing ground ----

void DatTut::awake() {
    tg = falling = uping = false;
    startPos = transform()->position();
}

void DatTut::onCollisionEnter2D(const bn::Collision2D& c) { touched(c.gameObject); }

// One touch schedules the whole cycle, and tg blocks further touches until Up clears it. Clearing
// uping makes ground that is touched on its way back stop where it is until FallDown runs.
void DatTut::touched(GameObject* other) {
    if (!isPlayerObject(other) || tg) return;
    uping = false;
    tg = true;
    invoke("FallDown", TimeToFall);
    invoke("Up", kGroundRiseDelay);
}

void DatTut::FallDown() { falling = true; }
// Clears falling as well, because fixedUpdate tests it first and would otherwise never get to the
// rise.
void DatTut::Up() {
    uping = true;
    tg = false;
    falling = false;
}

// Moves by at most speed times the time step: speed 3 and a step of 0.02 give 0.06 units. Falling
// heads for EndPos, or holds still without one; rising heads for the position stored in awake.
// Between cycles uping stays set, and the ground simply rests at its start.
void DatTut::fixedUpdate() {
    step = speed * bn::Time::deltaTime();
    if (falling) {
        if (EndPos)
            transform()->setPosition(moveTowards(transform()->position(), EndPos->transform()->position(), step));
    } else if (uping) {
        transform()->setPosition(moveTowards(transform()->position(), startPos, step));
    }
}

// ---- small trap scripts ----

void Trap1::awake() {
    if (!anim) anim = gameObject()->getComponentInChildren<bn::Animator>();
}
void Trap1::onTriggerEnter2D(bn::Collider2D& other) {
    if (!isPlayerObject(contactObject(other))) return;
    if (bn::Animator* a = anim.get()) a->setTrigger("Action");
}
void Trap1::PlaySoundTrap1() {
    if (bn::AudioSource* s = Trap1Sound.get()) s->play();
    if (bn::ParticleSystem* d = Dust.get()) {
        if (vec3) d->transform()->setPosition(vec3->transform()->position());
        d->play();
    }
}

void Trap2::onTriggerEnter2D(bn::Collider2D& other) {
    if (isPlayerObject(contactObject(other))) spring();
}
void Trap2::spring() {
    if (sprung) return;
    // Set before the delayed removal, so contacts made while the object still exists don't start
    // the trap again.
    sprung = true;
    if (GameObject* m = mainTrap.get()) m->setActive(true);
    bn::destroy(gameObject(), kTrap2Remove);
}

// Solid and trigger contacts both lead to landed, so the part reacts to a kill zone of either
// kind.
void Trap2Childrent::onCollisionEnter2D(const bn::Collision2D& c) { landed(c.gameObject); }
void Trap2Childrent::onTriggerEnter2D(bn::Collider2D& other) { landed(contactObject(other)); }
void Trap2Childrent::landed(GameObject* other) {
    if (!other || !other->compareTag("KillZone")) return;
    if (auto* col = gameObject()->getComponent<bn::Collider2D>()) {
        // As a trigger the part no longer pushes against other bodies during the time left before
        // its removal.
        col->isTrigger = true;
        col->refresh();
    }
    if (bn::AudioSource* s = trap2Sound.get()) s->stop();
    bn::destroy(gameObject(), kTrap2PartRemove);
}

void Trap3::awake() { player = findPlayer(); }
// Pausing rather than stopping lets the sound resume where it left off. The paused state is tested
// before isPlaying, so coming back into range continues the clip instead of starting it over.
void Trap3::update() {
    bn::AudioSource* s = trap3AudioSource.get();
    if (!s || !player) return;
    if (withinTrapSound(transform()->position().x, px(player))) {
        if (s->isPaused()) s->unPause();
        else if (!s->isPlaying()) s->play();
    } else if (s->isPlaying()) {
        s->pause();
    }
}

void Trap6::awake() { player = findPlayer(); }
// Out of range, or with no player, it silences the source and makes no sparks. Otherwise each
// valid point in vec3 gets its own spark, placed and turned before activation so that its
// particles start in the right spot. With three points and no sparks yet, the first call makes
// three copies, since each one just activated is not idle; later calls reuse those that have
// switched off.
void Trap6::Trap6PlaySound() {
    bn::AudioSource* s = trap6AudioSource.get();
    if (!player || !withinTrapSound(transform()->position().x, px(player))) {
        if (s) s->stop();
        return;
    }
    restart(s);
    const bn::Prefab* pf = TiaLua.get();
    if (!pf || !pf->root) return;
    for (const auto& p : vec3) {
        GameObject* at = p.get();
        if (!at) continue;
        GameObject* spark = takeSpark(*pf->root);
        spark->transform()->setPosition(at->transform()->position());
        spark->transform()->setEulerAngles(at->transform()->eulerAngles());
        spark->setActive(true);  // its particle systems play on enable
        if (auto* ps = spark->getComponent<bn::ParticleSystem>(); ps && !ps->isPlaying()) ps->play();
    }
}

// Returns an inactive spark for the caller to place and activate. An idle one is reused at once;
// otherwise the template is cloned, and the clone goes into the slot of a destroyed spark if there
// is one, which keeps the list from growing.
GameObject* Trap6::takeSpark(const GameObject& tmpl) {
    bn::Ref<GameObject>* freeSlot = nullptr;
    for (auto& r : sparks_) {
        GameObject* g = r.get();
        if (g && !g->destroyed() && !g->activeSelf()) return g;
        if (!g || g->destroyed()) freeSlot = &r;  // destroyed with its scene part: the slot is reused
    }
    auto& e = bn::Engine::get();
    GameObject* g = e.cloneInactive(tmpl);
    // The copy is kept instead of destroyed: its self-destroy timer gives way to a release.
    if (auto* d = g->getComponent<Destroy>()) g->detach(d);
    auto* release = g->getComponent<AutoDestruct>();
    if (!release) release = g->addComponent<AutoDestruct>();
    // Makes the finished effect deactivate instead of being destroyed, which is what lets the scan
    // above find it idle again.
    release->Deactive = true;
    g->setActive(false);
    e.activateNew(*g);
    // The pointer into sparks_ is still good here because nothing has been added to the vector
    // since the scan.
    if (freeSlot) *freeSlot = g;
    else sparks_.emplace_back(g);
    return g;
}

void Trap7::awake() { player = findPlayer(); }
// Uses the same range rule as Trap6, but moves one existing particle system to Up and plays it, so
// no copies are made.
void Trap7::Trap7PlaySound() {
    bn::AudioSource* s = trap7AudioSource.get();
    if (!player || !withinTrapSound(transform()->position().x, px(player))) {
        if (s) s->stop();
        return;
    }
    restart(s);
    if (bn::ParticleSystem* t = TiaLua.get()) {
        if (Up) t->transform()->setPosition(Up->transform()->position());
        t->play();
    }
}

void CucMau::awake() {
    if (!anim) anim = gameObject()->getComponentInChildren<bn::Animator>();
    if (bn::Animator* a = anim.get()) a->setEnabled(false);
}
void CucMau::onCollisionEnter2D(const bn::Collision2D&) { touched(); }
void CucMau::onTriggerEnter2D(bn::Collider2D&) { touched(); }
// Any contact counts here, not just the player's. The first one enables the animator that awake
// switched off, and action makes later ones do nothing.
void CucMau::touched() {
    if (action) return;
    action = true;
    if (bn::Animator* a = anim.get()) a->setEnabled(true);
}

// ---- scenery movers ----

void RotateTornado::update() {
    // A turn about the vertical line through the pivot: x swings about the pivot's x (depth is
    // flat in a side view), and the object's own yaw follows.
    const float deg = speed * bn::Time::deltaTime();
    const float r = deg * 3.14159265f / 180.f;
    const Vec3 p = transform()->position();
    const float dx = p.x - pivot.x, dz = p.z - pivot.z;
    // Rotates the offset from the pivot in the x-z plane, keeping its length. An offset of (2, 0)
    // turned by 90 degrees becomes (0, -2). Both results use the old dx and dz, so they are
    // computed before the position is written.
    const float nx = dx * std::cos(r) + dz * std::sin(r), nz = -dx * std::sin(r) + dz * std::cos(r);
    transform()->setPosition({pivot.x + nx, p.y, pivot.z + nz});
    Vec3 e = transform()->eulerAngles();
    e.y += deg;
    transform()->setEulerAngles(e);
}

void Twist::update() {
    Vec3 e = transform()->eulerAngles();
    // A positive twist lowers z: 90 over half a second takes off 45 degrees.
    e.z -= twist * bn::Time::deltaTime();  // the back axis points away from the viewer
    transform()->setEulerAngles(e);
}

void WeatherLoop::awake() { player = findPlayer(); }
void WeatherLoop::update() {
    if (!player) return;
    const Vec3 p = transform()->position();
    const float x = weatherLoopX(p.x, px(player));
    // Writes the position only after a jump, leaving y and z as they were.
    if (x != p.x) transform()->setPosition({x, p.y, p.z});
}

// ---- end gate ----

void CongChao::onTriggerEnter2D(bn::Collider2D& other) { enter(contactObject(other)); }
// Only the player's first entry counts. The kind of gate selects the message, and the gate itself
// goes along as its argument.
void CongChao::enter(GameObject* other) {
    if (sended || !isPlayerObject(other)) return;
    switch (kieu) {
    case kieucong::bai1: other->sendMessage("CongBai1", gameObject()); break;
    case kieucong::baibth: other->sendMessage("CongFinish", gameObject()); break;
    case kieucong::portal:
        // The portal object is switched on before the message goes out, so the receiver finds it
        // already active.
        if (GameObject* p = portal.get()) p->setActive(true);
        other->sendMessage("CongPortal", gameObject());
        break;
    }
    sended = true;
    if (bn::AudioSource* s = AudioFinish.get()) s->play();
}

BN_REGISTER(DatTut) {
    using T = DatTut;
    c.field("speed", &T::speed).field("TimeToFall", &T::TimeToFall).field("tg", &T::tg).field("falling", &T::falling);
    c.field("uping", &T::uping).field("EndPos", &T::EndPos).field("startPos", &T::startPos).field("step", &T::step);
    // These names match the strings that touched passes to invoke, so a renamed method needs both
    // places changed.
    c.method("FallDown", &T::FallDown).method("Up", &T::Up);
}
BN_REGISTER(Trap1) {
    c.field("anim", &Trap1::anim).field("Trap1Sound", &Trap1::Trap1Sound).field("Dust", &Trap1::Dust);
    c.field("vec3", &Trap1::vec3).method("PlaySoundTrap1", &Trap1::PlaySoundTrap1);
}
BN_REGISTER(Trap2) { c.field("mainTrap", &Trap2::mainTrap).field("sprung", &Trap2::sprung); }
BN_REGISTER(Trap2Childrent) { c.field("trap2Sound", &Trap2Childrent::trap2Sound); }
BN_REGISTER(Trap3) { c.field("trap3AudioSource", &Trap3::trap3AudioSource).field("player", &Trap3::player); }
BN_REGISTER(Trap6) {
    c.field("trap6AudioSource", &Trap6::trap6AudioSource).field("TiaLua", &Trap6::TiaLua).field("vec3", &Trap6::vec3);
    c.field("player", &Trap6::player).method("Trap6PlaySound", &Trap6::Trap6PlaySound);
}
BN_REGISTER(Trap7) {
    c.field("trap7AudioSource", &Trap7::trap7AudioSource).field("TiaLua", &Trap7::TiaLua).field("Up", &Trap7::Up);
    c.field("player", &Trap7::player).method("Trap7PlaySound", &Trap7::Trap7PlaySound);
}
BN_REGISTER(CucMau) { c.field("anim", &CucMau::anim).field("action", &CucMau::action); }
BN_REGISTER(RotateTornado) { c.field("pivot", &RotateTornado::pivot).field("speed", &RotateTornado::speed); }
BN_REGISTER(Twist) { c.field("twist", &Twist::twist); }
BN_REGISTER(WeatherLoop) { c.field("player", &WeatherLoop::player); }
BN_REGISTER(CongChao) {
    c.field("AudioFinish", &CongChao::AudioFinish);
    c.enumField("kieu", &CongChao::kieu, {"baibth", "bai1", "portal"});
    c.field("portal", &CongChao::portal).field("sended", &CongChao::sended);
}

}  // namespace game
