// SPDX-License-Identifier: MIT

#include "game/shared/BackKey.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {
// A function-local static is built on first use, so registering from another file's static
// initialiser does not depend on initialisation order.
std::vector<BackKeyHolder>& holders() {
    static std::vector<BackKeyHolder> h;
    return h;
}
}  // namespace

// Null and already registered holders are ignored.
void addBackKeyHolder(BackKeyHolder showing) {
    if (showing && std::find(holders().begin(), holders().end(), showing) == holders().end())
        holders().push_back(showing);
}

bool backKeyHeld() {
    return std::any_of(holders().begin(), holders().end(), [](BackKeyHolder h) { return h(); });
}

}  // namespace game
