// SPDX-License-Identifier: MIT

// What the menu, story and map components share beyond src/game/shared: placing a UI element.
// The progress facts (game/shared/Progress.h) and the UI text helpers (game/shared/UiText.h) come
// with this header, since nearly every menu component uses both.
#pragma once
#include "engine/core/GameObject.h"
#include "game/shared/Progress.h"
#include "game/shared/UiText.h"

namespace game::menus {
// Puts a UI element's pivot at `p` (its anchored position) or an object at the local point `p`.
void placeAt(bn::GameObject* g, bn::Vec3 p);
bn::Vec3 placement(const bn::GameObject* g);
}  // namespace game::menus
