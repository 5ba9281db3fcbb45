// SPDX-License-Identifier: MIT

#include "game/level/Collectibles.h"

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/LevelObjectContacts.h"

namespace game {

// Handles the touch of a soul and the removal of life icons; trigger contacts go through contact,
// which accepts the player once, plays the burst and schedules the object's destruction.
void NinjaCollectible::onTriggerEnter2D(bn::Collider2D& other) { contact(contactObject(other)); }

void NinjaCollectible::contact(bn::GameObject* other) {
    if (collected || !isPlayerObject(other)) return;
    collected = true;
    if (bn::GameObject* s = SoulSprites.get()) s->setActive(false);
    if (bn::ParticleSystem* ps = SoulParticles.get()) ps->emit(kBurst);
    // The delay leaves time for the particles to show; collected keeps further touches out
    // meanwhile.
    bn::destroy(gameObject(), kLinger);
}

void Life::LifeDown(int i) {
    bn::GameObject* icon = i == 1 ? Life2.get() : i == 2 ? Life3.get() : Life1.get();
    // A missing icon is skipped, so an index may be repeated after its icon is gone.
    if (icon) bn::destroy(icon);
}

BN_REGISTER(NinjaCollectible) {
    c.field("collected", &NinjaCollectible::collected)
        .field("SoulSprites", &NinjaCollectible::SoulSprites)
        .field("SoulParticles", &NinjaCollectible::SoulParticles);
}
BN_REGISTER(Life) {
    c.field("Life1", &Life::Life1)
        .field("Life2", &Life::Life2)
        .field("Life3", &Life::Life3)
        .method("LifeDown", &Life::LifeDown);
}

}  // namespace game
