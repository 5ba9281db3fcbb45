// SPDX-License-Identifier: MIT

#include "game/level/LevelTriggers.h"

#include "game/level/LevelObjectContacts.h"

namespace game {

// Turns the player's walk through a collider into a change in the scene. The engine's enter
// callback reduces the collider to its object and hands it to contact(), which drops whatever is
// not the player before acting. The registrations at the end let scene data fill in the target
// references.
void TriggerActive::onTriggerEnter2D(bn::Collider2D& other) { contact(contactObject(other)); }

void TriggerActive::contact(bn::GameObject* other) {
    if (!isPlayerObject(other)) return;
    for (const auto& r : activeOBJ)
        if (bn::GameObject* o = r.get()) o->sendMessage("Active");
    disableOwnCollider(*gameObject());
}

void HPFly::onTriggerEnter2D(bn::Collider2D& other) { contact(contactObject(other)); }

void HPFly::contact(bn::GameObject* other) {
    if (!isPlayerObject(other)) return;
    disableOwnCollider(*gameObject());
    if (bn::GameObject* d = Dragon.get()) d->setActive(true);
}

void CheckPointBoss::onTriggerEnter2D(bn::Collider2D& other) { contact(contactObject(other)); }

void CheckPointBoss::contact(bn::GameObject* other) {
    // The collider stays enabled here, unlike in the other two triggers, so this flag is what
    // stops a second pass.
    if (action || !isPlayerObject(other)) return;
    action = true;
    if (bn::GameObject* p = bossPlatform.get()) p->setActive(true);
    if (bn::GameObject* m = mauBoss.get()) m->setActive(true);
}

BN_REGISTER(TriggerActive) { c.field("activeOBJ", &TriggerActive::activeOBJ); }
BN_REGISTER(HPFly) { c.field("Dragon", &HPFly::Dragon); }
BN_REGISTER(CheckPointBoss) {
    c.field("bossPlatform", &CheckPointBoss::bossPlatform)
        .field("mauBoss", &CheckPointBoss::mauBoss)
        .field("action", &CheckPointBoss::action);
}

}  // namespace game
