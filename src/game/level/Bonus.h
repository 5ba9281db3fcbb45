// SPDX-License-Identifier: MIT

// The pickup sensor on the ninja's pickup collider: turns a touched pickup into its reward on the
// player controller, by the pickup's tag, and destroys the pickup (at the end of the frame).
// Only scrolls are guarded against being counted twice before their destruction takes effect.
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class NinjaMovementScript;

enum class BonusReward : int { None, Tien, TienTo, BV, Mau, DM, Scroll };

struct BonusRule {
    std::string_view tag;
    BonusReward reward;
};

// Tested in this order; any other tag gives nothing.
inline constexpr BonusRule kBonusRules[] = {
    {"Money", BonusReward::Tien}, {"TienTo", BonusReward::TienTo}, {"BV", BonusReward::BV},
    {"Soul", BonusReward::Mau},   {"DM", BonusReward::DM},         {"Scroll", BonusReward::Scroll},
};

BonusReward bonusRewardFor(std::string_view tag);

class Bonus : public bn::Behaviour {
    BN_COMPONENT(Bonus, bn::Behaviour)
public:
    bn::Ref<NinjaMovementScript> mainScript;             // the player controller (else found up the hierarchy)
    std::vector<bn::Ref<bn::GameObject>> ScrollCounter;  // scrolls already counted

    void awake() override;
    // A trigger contact with `pickup`. Returns the reward given (None: nothing happened).
    BonusReward contact(bn::GameObject* pickup);
    void onTriggerEnter2D(bn::Collider2D& other) override;

private:
    bool counted(const bn::GameObject& scroll) const;
};

}  // namespace game
