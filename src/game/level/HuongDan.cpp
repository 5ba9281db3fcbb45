// SPDX-License-Identifier: MIT

#include "game/level/HuongDan.h"

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "game/level/LevelObjectContacts.h"

namespace game {

// Ties a one-time guide to its stored state: awake() reads or creates the preference and removes a
// seen guide, while a player contact shows the panel, stores "seen" and destroys the trigger.
void HuongDan::awake() {
    if (bn::PlayerPrefs::hasKey(nameGuild)) {
        isActive = bn::PlayerPrefs::getInt(nameGuild);
    } else {
        bn::PlayerPrefs::setInt(nameGuild, kUnseen);
        bn::PlayerPrefs::save();
    }
    // Without a stored key, isActive keeps its scene value, so a scene that sets 2 removes the
    // guide at once.
    if (isActive == kSeen) bn::destroy(gameObject());
}

void HuongDan::onTriggerEnter2D(bn::Collider2D& other) { contact(contactObject(other)); }

void HuongDan::contact(bn::GameObject* other) {
    if (!isPlayerObject(other)) return;
    if (bn::GameObject* g = guid.get()) g->setActive(true);
    // Persisted by the next save of the store.
    bn::PlayerPrefs::setInt(nameGuild, kSeen);
    bn::destroy(gameObject());
}

BN_REGISTER(HuongDan) {
    c.field("guid", &HuongDan::guid).field("nameGuild", &HuongDan::nameGuild).field("isActive", &HuongDan::isActive);
}

}  // namespace game
