// SPDX-License-Identifier: MIT

// The guide panel trigger: shows its panel the first time the ninja reaches it and remembers that
// in the preference store (`nameGuild`: 1 unseen, 2 seen); a seen guide removes itself when the
// level loads.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class HuongDan : public bn::Behaviour {
    BN_COMPONENT(HuongDan, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> guid;  // the guide panel
    std::string nameGuild;         // preference key of this guide
    int isActive = 1;              // the stored state (2: seen)

    static constexpr int kUnseen = 1;
    static constexpr int kSeen = 2;

    void awake() override;
    void contact(bn::GameObject* other);
    void onTriggerEnter2D(bn::Collider2D& other) override;
};

}  // namespace game
