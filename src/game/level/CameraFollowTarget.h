// SPDX-License-Identifier: MIT

// The camera follower (on the object tagged "Cam"): follows its target horizontally in the
// physics step and moves the six parallax layers by a share of the camera's movement. A tiled
// layer lags behind the camera by the rest of that movement, so over a long level it would slide
// out of view: it steps by whole tile widths to stay centred on the camera, which leaves its
// picture where it was (the tiles repeat), so every layer covers the view however long the level.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class CameraFollowTarget : public bn::Behaviour {
    BN_COMPONENT(CameraFollowTarget, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> FollowTargetOBJ;
    float FollowSpeed = 0;
    std::vector<bn::Ref<bn::GameObject>> BackgroundROOTS;

    // Share of the camera's movement each layer "Background_00".."05" applies, in its own axes.
    static constexpr float kLayerFactors[6] = {-0.8f, -0.7f, -0.5f, -0.4f, -0.3f, -0.15f};

    void awake() override;
    void fixedUpdate() override;

private:
    // Moves a tiled layer by whole tiles to within half a tile of the camera's x.
    void keepCentred(bn::GameObject& layer, float cameraX) const;
};

}  // namespace game
