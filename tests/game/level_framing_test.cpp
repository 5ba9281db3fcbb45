// SPDX-License-Identifier: MIT

// How every level is framed: the camera's view ends at the bottom of the map's ground, so ground
// reaches the bottom edge of the screen and no strip of sky shows under it (nor the lower part of
// anything that rises out of the floor); and every parallax layer covers the view wherever the
// camera goes in a level, to its last column and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ScriptedPlayer.h"
#include "game/level/CameraFollowTarget.h"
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

// Per map column, the top of the floor: the run of ground tiles from the column's lowest one up.
std::map<int, float> floorTops() {
    std::map<int, std::vector<float>> byCol;
    bn::GameObject* ground = bn::Engine::get().findByPath("Map/Ground");
    if (!ground) return {};
    for (bn::GameObject* t : ground->children()) {
        if (t->name().rfind("t_", 0) != 0) continue;
        const bn::Vec3 p = t->transform()->position();
        byCol[static_cast<int>(std::lround(p.x))].push_back(p.y);
    }
    std::map<int, float> out;
    for (auto& [col, ys] : byCol) {
        std::sort(ys.begin(), ys.end());
        float top = ys.front() + kTileUnits;
        for (float y : ys)
            if (std::fabs(y - top) < kEps) top = y + kTileUnits;
        out[col] = top;
    }
    return out;
}

// The foreground layer (grass, rocks) stands on the floor everywhere: no strip of the backdrop
// shows between its lower edge and a floor lower than the chapters' usual one.
TEST_F(LevelFraming, TheForegroundLayerReachesDownToTheFloorInEveryLevel) {
    bn::Application::setScreenSize(1280, 720);
    for (const std::string& level : game::LevelCatalogue::get().all()) {
        SCOPED_TRACE(level);
        freshWorld("foreground", 1);
        ASSERT_TRUE(bn::Engine::get().scenes().loadSceneNow(level));
        bn::Engine::get().tick(1.0 / 60);
        bn::GameObject* fg = bn::Engine::get().findByPath("Background_05");
        ASSERT_TRUE(fg);
        const float bottom = fg->getComponent<bn::SpriteRenderer>()->bounds().y;
        int low = 0, first = 0;
        float worst = 0;
        for (const auto& [col, top] : floorTops())
            if (top < bottom - kEps && low++ == 0) {
                first = col;
                worst = top;
            }
        EXPECT_EQ(low, 0) << low << " columns from x " << first << " have their floor top at " << worst
                          << ", under the foreground layer's lower edge at " << bottom;
    }
}

// The camera walks from the start to past the last ground column and back, at a run's pace;
// at every physics step each layer must span the view's width.
TEST_F(LevelFraming, EveryParallaxLayerCoversTheViewOverTheWholeLevel) {
    constexpr float kStepUnits = 0.2f;    // the walker's move per physics step (a run is ~0.14)
    constexpr float kBeyondUnits = 12.f;  // past the level's last column
    bn::Application::setScreenSize(1280, 720);
    for (const std::string& level : game::LevelCatalogue::get().all()) {
        SCOPED_TRACE(level);
        freshWorld("layers", 1);
        ASSERT_TRUE(bn::Engine::get().scenes().loadSceneNow(level));
        bn::Engine::get().tick(1.0 / 60);
        const bn::Camera* cam = bn::Camera::main();
        ASSERT_TRUE(cam);
        auto* follower = cam->gameObject()->getComponent<game::CameraFollowTarget>();
        ASSERT_TRUE(follower);
        const auto bottoms = groundBottoms();
        ASSERT_FALSE(bottoms.empty());
        const float first = static_cast<float>(bottoms.begin()->first);
        const float last = static_cast<float>(bottoms.rbegin()->first) + kBeyondUnits;
        std::vector<const bn::SpriteRenderer*> layers;
        for (const auto& ref : follower->BackgroundROOTS) {
            ASSERT_TRUE(ref.get());
            layers.push_back(ref.get()->getComponent<bn::SpriteRenderer>());
            ASSERT_TRUE(layers.back());
        }
        bn::GameObject* walker = bn::Engine::get().createObject("walker");
        follower->FollowTargetOBJ = walker;
        int failures = 0;
        auto walkTo = [&](float from, float to) {
            const float dir = to > from ? 1.f : -1.f;
            for (float x = from; dir * (to - x) > 0 && failures < 3; x += dir * kStepUnits) {
                walker->transform()->setPosition({x, 0, 0});
                follower->fixedUpdate();
                const bn::Rect view = cam->worldViewRect();
                for (std::size_t i = 0; i < layers.size(); ++i) {
                    const bn::Rect b = layers[i]->bounds();
                    if (b.x <= view.x && b.x + b.w >= view.x + view.w) continue;
                    ADD_FAILURE() << "Background_0" << i << " spans x " << b.x << ".." << b.x + b.w
                                  << " while the view shows " << view.x << ".." << view.x + view.w;
                    ++failures;
                }
            }
        };
        walkTo(first, last);
        walkTo(last, first);
    }
}

}  // namespace
