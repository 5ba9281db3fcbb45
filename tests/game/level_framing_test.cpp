// SPDX-License-Identifier: MIT

// How every level is framed: the camera's view ends at the bottom of the map's ground, so ground
// reaches the bottom edge of the screen and no strip of sky shows under it (nor the lower part of
// anything that rises out of the floor).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/ScriptedPlayer.h"
#include "game/shared/Progress.h"

namespace {

constexpr float kTileUnits = 1.0f;  // a map tile is one world unit square
constexpr float kEps = 1e-3f;       // world units

// Per map column (by world x of its tiles' left edge), the lowest ground tile's bottom.
std::map<int, float> groundBottoms() {
    std::map<int, float> out;
    bn::GameObject* ground = bn::Engine::get().findByPath("Map/Ground");
    if (!ground) return out;
    for (bn::GameObject* t : ground->children()) {
        if (t->name().rfind("t_", 0) != 0) continue;  // the layer's zones
        const bn::Vec3 p = t->transform()->position();
        const int col = static_cast<int>(std::lround(p.x));
        auto [it, added] = out.try_emplace(col, p.y);
        if (!added) it->second = std::min(it->second, p.y);
    }
    return out;
}

class LevelFraming : public PlaythroughTest {};

TEST_F(LevelFraming, TheViewEndsAtTheBottomOfTheGroundInEveryLevel) {
    bn::Application::setScreenSize(1280, 720);
    for (const std::string& level : game::LevelCatalogue::get().all()) {
        SCOPED_TRACE(level);
        freshWorld("framing", 1);
        ASSERT_TRUE(bn::Engine::get().scenes().loadSceneNow(level));
        bn::Engine::get().tick(1.0 / 60);
        const bn::Camera* cam = bn::Camera::main();
        ASSERT_TRUE(cam);
        const bn::Rect view = cam->worldViewRect();
        bn::GameObject* ninja = bn::findWithTag("Player");  // on its start marker after the first frame
        ASSERT_TRUE(ninja);
        const auto bottoms = groundBottoms();
        const int startCol = static_cast<int>(std::floor(ninja->transform()->position().x / kTileUnits));
        auto under = bottoms.find(startCol);
        ASSERT_NE(under, bottoms.end()) << "no ground under the start column " << startCol;
        // No sky under the ground the ninja starts on, and the ground itself is on screen.
        EXPECT_GE(view.y, under->second - kEps)
            << "the view reaches " << under->second - view.y << " units below the ground";
        EXPECT_LT(view.y, under->second + kTileUnits);
    }
}

}  // namespace
