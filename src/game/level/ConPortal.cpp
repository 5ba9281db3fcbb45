// SPDX-License-Identifier: MIT

#include "game/level/ConPortal.h"

#include "engine/audio/AudioSource.h"
#include "game/level/LevelObjectContacts.h"

namespace game {

// Runs the gate's entry in two stages: contact accepts the player once, shows the entry and sends
// the message, then starts a routine that waits and reveals the portal.
void ConPortal::onTriggerEnter2D(bn::Collider2D& other) { contact(contactObject(other)); }

void ConPortal::contact(bn::GameObject* other) {
    if (sended || !isPlayerObject(other)) return;
    sended = true;  // set before the message so a re-entrant contact cannot run the entry twice
    if (bn::GameObject* s = samset.get()) s->setActive(true);
    other->sendMessage("CongPortal", bn::Arg(gameObject()), true);
    if (bn::AudioSource* a = AudioFinish.get()) a->play();
    startRoutine(openPortal());
}

bn::Routine ConPortal::openPortal() {
    co_await bn::wait(kPortalDelay);
    // The references are resolved only after the wait, because their objects may have been
    // destroyed in the meantime.
    if (bn::GameObject* p = portal.get()) p->setActive(true);
    if (bn::AudioSource* a = AudioFinish.get()) {
        // Replaces the entry clip, as both sounds share this one source.
        a->setClip(samsetClip.get());
        a->play();
    }
}

BN_REGISTER(ConPortal) {
    c.field("AudioFinish", &ConPortal::AudioFinish)
        .field("samsetClip", &ConPortal::samsetClip)
        .field("samset", &ConPortal::samset)
        .field("portal", &ConPortal::portal)
        .field("sended", &ConPortal::sended);
}

}  // namespace game
