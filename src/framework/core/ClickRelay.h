// SPDX-License-Identifier: MIT

// Click actions for an object that has no Button (a designer-placed relay, automation): the
// named operation "OnClick" runs them. Objects with a Button use the button's own handlers.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace kesto {

class ClickRelay : public bn::Behaviour {
    BN_COMPONENT(ClickRelay, bn::Behaviour)
public:
    ClickRelay() = default;
    // Actions belong to one live object: a copy starts with none.

    void add(std::function<void()> a) { actions_.push_back(std::move(a)); }
    std::size_t actionCount() const { return actions_.size(); }
    // Runs every action in the order added (an action may destroy the dialog: runs from a copy).
    void OnClick();

private:
    std::vector<std::function<void()>> actions_;
};

}  // namespace kesto
