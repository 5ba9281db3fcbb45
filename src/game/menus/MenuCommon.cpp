// SPDX-License-Identifier: MIT

#include "game/menus/MenuCommon.h"

#include "engine/ui/Canvas.h"

namespace game::menus {
// Reads and writes where an object stands: the anchored position for a UI element, the local
// position otherwise. Both functions accept null, and a UI element's z is ignored on writing and
// read as 0.
void placeAt(bn::GameObject* g, bn::Vec3 p) {
    if (!g) return;
    if (auto* rt = g->getComponent<bn::RectTransform>()) rt->anchoredPosition = {p.x, p.y};
    else g->transform()->setLocalPosition(p);
}
bn::Vec3 placement(const bn::GameObject* g) {
    if (!g) return {};
    if (auto* rt = g->getComponent<bn::RectTransform>()) return {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
    return g->transform()->localPosition();
}
}  // namespace game::menus
