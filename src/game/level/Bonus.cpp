// SPDX-License-Identifier: MIT

#include "game/level/Bonus.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/level/LevelObjectContacts.h"
#include "game/level/NinjaMovementScript.h"

namespace game {

// Turns a touched pickup into a reward for the player. The trigger passes the contact's object on,
// its tag is looked up in the rule table where the first match wins, and the matching call goes to
// the player controller before the pickup is destroyed. Objects with other tags are left alone.
BonusReward bonusRewardFor(std::string_view tag) {
    for (const BonusRule& r : kBonusRules)
        if (r.tag == tag) return r.reward;
    return BonusReward::None;
}

void Bonus::awake() {
    ScrollCounter.clear();
    ScrollCounter.reserve(8);  // a level holds three scrolls; no allocation while playing
    if (!mainScript) mainScript = gameObject()->getComponentInParent<NinjaMovementScript>();
}

void Bonus::onTriggerEnter2D(bn::Collider2D& other) { contact(contactObject(other)); }

bool Bonus::counted(const bn::GameObject& scroll) const {
    for (const auto& r : ScrollCounter)
        if (r.id() == scroll.id()) return true;
    return false;
}

BonusReward Bonus::contact(bn::GameObject* pickup) {
    // A pickup already marked destroyed gives nothing, so a repeated contact cannot reward twice.
    if (!pickup || pickup->destroyed()) return BonusReward::None;
    const BonusReward reward = bonusRewardFor(pickup->tag());
    if (reward == BonusReward::None) return reward;
    NinjaMovementScript* ninja = mainScript.get();
    if (!ninja) {
        bn::Log::warn("Bonus {}: no player controller, pickup {} ignored", gameObject()->path(), pickup->path());
        // The pickup is not destroyed here, so it remains in the level.
        return BonusReward::None;
    }
    const bn::Vec3 p = pickup->transform()->position();
    switch (reward) {
    case BonusReward::Tien: ninja->AnTien(p); break;
    case BonusReward::TienTo: ninja->AnTienTo(p); break;
    case BonusReward::BV: ninja->AnBV(); break;
    case BonusReward::Mau: ninja->AnMau(p); break;
    case BonusReward::DM: ninja->AnDM(p); break;
    case BonusReward::Scroll:
        // Scrolls are also remembered by id, and one already listed returns before the reward and
        // the destroy.
        if (counted(*pickup)) return BonusReward::None;
        ScrollCounter.push_back(pickup);
        ninja->AnScroll(p);
        break;
    case BonusReward::None: break;
    }
    bn::destroy(pickup);
    return reward;
}

BN_REGISTER(Bonus) { c.field("mainScript", &Bonus::mainScript).field("ScrollCounter", &Bonus::ScrollCounter); }

}  // namespace game
