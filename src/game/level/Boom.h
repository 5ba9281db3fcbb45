// SPDX-License-Identifier: MIT

// The timed bomb: its fuse starts when it is created; at the end every collider within the blast
// radius gets "Exp" (one message per collider), the explosion shows and the bomb is destroyed.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class Boom : public bn::Behaviour {
    BN_COMPONENT(Boom, bn::Behaviour)
public:
    Boom() = default;

    float ExplorRadius = 2;
    float timeExplor = 2;

    void awake() override;  // schedules Explor, plays the fuse sound
    void Explor();

private:
    bool exploded_ = false;
    std::vector<bn::GameObject*> struck_;
};

}  // namespace game
