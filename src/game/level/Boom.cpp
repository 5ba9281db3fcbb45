// SPDX-License-Identifier: MIT

#include "game/level/Boom.h"

#include "engine/core/Engine.h"
#include "game/level/EffectController.h"
#include "game/level/LevelPhysics.h"

namespace game {

// Schedules Explor by name when the bomb wakes and starts the fuse sound; Explor then gathers the
// colliders in range, messages their objects, and ends with the explosion effect and its own
// removal.
void Boom::awake() {
    invoke("Explor", timeExplor);
    if (EffectController* fx = EffectController::find()) fx->BoomXi();
}

void Boom::Explor() {
    // Explor is also registered by name, so it can be called apart from the fuse; a second call
    // must not blast again.
    if (exploded_) return;
    exploded_ = true;
    const bn::Vec3 at = transform()->position();
    struck_.clear();
    LevelPhysics::get().overlapCircleAll(at, ExplorRadius, kAllLayers, struck_);
    // Handlers may destroy objects; hold them by handle while the messages go out.
    std::vector<bn::Ref<bn::GameObject>> targets(struck_.begin(), struck_.end());
    for (auto& t : targets)
        if (bn::GameObject* g = t.get()) g->sendMessage("Exp");
    if (EffectController* fx = EffectController::find()) fx->BoomNo(at);
    bn::destroy(gameObject());
}

BN_REGISTER(Boom) {
    c.field("ExplorRadius", &Boom::ExplorRadius).field("timeExplor", &Boom::timeExplor);
    c.method("Explor", &Boom::Explor);
}

}  // namespace game
