// SPDX-License-Identifier: MIT

#include "game/level/Checkpoint.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/NinjaMovementScript.h"

namespace game {

// Three zones react to an object tagged "Player" and pass the event on: the checkpoint and the
// kill zone call NinjaMovementScript directly, while the finish sends a message to the level
// controller's object. The checkpoint and the finish latch at their first accepted contact; the
// kill zone keeps no such flag.
void Checkpoint::awake() {
    anim = getComponent<bn::Animator>();
    action = false;
}

void Checkpoint::onTriggerEnter2D(bn::Collider2D& other) {
    bn::GameObject* o = other.gameObject();
    if (action || !o || !o->compareTag("Player")) return;
    action = true;
    // The search goes up the hierarchy, so the tagged collider may sit on a child of the object
    // with the script.
    if (auto* ninja = o->getComponentInParent<NinjaMovementScript>())
        ninja->enterCheckPoint(transform()->position(), freeRetry);
    if (auto* c = getComponent<bn::Collider2D>()) c->setEnabled(false);
    if (bn::Animator* a = anim.get()) a->setTrigger("Hit");
}

void KillZone::awake() {
    if (bn::SpriteRenderer* r = MyMeshrenderer.get()) r->setEnabled(false);
}

void KillZone::onCollisionEnter2D(const bn::Collision2D& c) {
    if (!c.gameObject || !c.gameObject->compareTag("Player")) return;
    // The script is kept once found; while the reference is empty, each collision searches again.
    if (!NinjaScript)
        if (bn::GameObject* p = bn::findWithTag("Player")) NinjaScript = p->getComponent<NinjaMovementScript>();
    if (NinjaMovementScript* n = NinjaScript.get()) n->NinjaDiesKillZone();
}

void Finish::awake() { mainEventLogScript = bn::findWithTag("MainEventLog"); }

void Finish::onCollisionEnter2D(const bn::Collision2D& c) {
    if (tg || !c.gameObject || !c.gameObject->compareTag("Player")) return;
    tg = true;
    // This second lookup covers a controller that could not be found yet when awake ran.
    if (!mainEventLogScript) mainEventLogScript = bn::findWithTag("MainEventLog");
    if (bn::GameObject* lvl = mainEventLogScript.get()) lvl->sendMessage("Finish", 0);
}

BN_REGISTER(Checkpoint) {
    c.field("anim", &Checkpoint::anim).field("action", &Checkpoint::action).field("freeRetry", &Checkpoint::freeRetry);
}

BN_REGISTER(KillZone) {
    c.field("MyMeshrenderer", &KillZone::MyMeshrenderer).field("NinjaScript", &KillZone::NinjaScript);
}

BN_REGISTER(Finish) { c.field("mainEventLogScript", &Finish::mainEventLogScript).field("tg", &Finish::tg); }

}  // namespace game
