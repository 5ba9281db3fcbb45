// SPDX-License-Identifier: MIT

#include "framework/core/ClickRelay.h"

#include "engine/core/Registry.h"

namespace kesto {

// Runs the stored click actions in order, skipping empty ones; registration exposes OnClick by
// name.
void ClickRelay::OnClick() {
    auto copy = actions_;
    for (auto& a : copy)
        if (a) a();
}

BN_REGISTER(ClickRelay) { c.method("OnClick", &ClickRelay::OnClick); }

}  // namespace kesto
