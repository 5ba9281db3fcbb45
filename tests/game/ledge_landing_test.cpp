// SPDX-License-Identifier: MIT

// The ninja of the shipped level template runs at a ledge, jumps, jumps again in the air and
// lands on the ledge's top, at every ledge height the levels use and at many take-off points and
// second-jump moments: a few frames after the feet are down, the animation is the run again (or
// the idle once the ninja stops), never the air pose sliding along the ground, and the ninja is on
// its feet, not lying on its side where its feet caught the ledge's corner.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "ScriptedPlayer.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "game/level/NinjaMovementScript.h"

namespace {

constexpr float kFloorTop = 2.f;      // the chapters' floor (world units)
constexpr float kLedgeX = 2000.f;     // past the right end of every map (the widest is about 1350)
constexpr int kSettleFrames = 12;     // frames after the landing by which the run must show
constexpr int kWatchFrames = 90;      // frames watched after the landing
constexpr float kUprightTilt = 45.f;  // degrees from upright that still count as on its feet
// Rises between neighbouring floor columns of the shipped maps, in tiles, up to what a double
// jump climbs (the taller ones are walls for the wall jump).
constexpr int kHeights[] = {1, 2, 3, 4, 5, 6};
constexpr const char* kScene = "nui15";  // the template's ninja, in a level without lessons

class LedgeLanding : public PlaythroughTest {};

std::string stateOf(game::NinjaMovementScript& n) {
    bn::Animator* a = n.AnimatorController.get();
    return a ? a->currentStateName() : std::string("(no animator)");
}

float tiltOf(game::NinjaMovementScript& n) { return std::fabs(std::remainder(n.transform()->eulerAngles().z, 360.f)); }

TEST_F(LedgeLanding, TheRunShowsAgainSoonAfterEveryLedgeLanding) {
    freshWorld("ledges", 3);
    std::string failure;
    app::AutomationDriver d;
    ScriptedPlayer p(d, failure, "", 2);
    ASSERT_TRUE(p.ask({{"cmd", "load"}, {"scene", kScene}}).value("ok", false));
    p.step(130);
    // One stretch of floor with a ledge per height, far right of the map.
    auto ledgeX = [](int height) { return kLedgeX + 100.f * static_cast<float>(height); };
    for (int height : kHeights) {
        bn::GameObject* terrain = bn::Engine::get().createObject("LedgeTerrain" + std::to_string(height));
        terrain->setActive(false);
        terrain->setTag("Wall");
        const float lx = ledgeX(height), x0 = lx - 30, x1 = lx + 30, top = kFloorTop + static_cast<float>(height);
        terrain->addComponent<bn::ChainCollider2D>()->points = {{x0, 0},   {x1, 0},         {x1, top},
                                                                {lx, top}, {lx, kFloorTop}, {x0, kFloorTop}};
        terrain->setActive(true);
    }
    bn::GameObject* ninjaObj = bn::findWithTag("Player");
    ASSERT_TRUE(ninjaObj);
    auto* n = ninjaObj->getComponent<game::NinjaMovementScript>();
    ASSERT_TRUE(n);
    int landings = 0;
    for (int height : kHeights)
        for (float takeoff : {1.0f, 2.0f, 3.0f, 4.0f})
            for (int second : {4, 10, 16, 22}) {
                const std::string what = "ledge " + std::to_string(height) + ", take-off " + std::to_string(takeoff) +
                                         " before it, second jump after " + std::to_string(second) + " frames";
                SCOPED_TRACE(what);
                const float lx = ledgeX(height), top = kFloorTop + static_cast<float>(height);
                failure.clear();  // a missed landing before stops no later step
                p.release("right");
                p.teleport(lx - 14, kFloorTop + 0.1f);
                n->transform()->setEulerAngles({0, 0, 0});
                p.step(40);
                p.press("right");
                ASSERT_TRUE(p.until([&] { return p.x() >= lx - takeoff; }, 300, "run up to the ledge")) << failure;
                p.tap("jump");
                p.step(second);
                if (n->IsGrounded) continue;  // down again before the second jump: no double jump here
                p.tap("jump");
                const bool landed = p.until([&] { return n->IsGrounded && p.y() > top - 0.2f; }, 200, "land on it");
                if (!landed) continue;  // too early or too late a jump for this ledge: no landing to check
                ++landings;
                // Frames on the ground in an air pose, or lying on a side or the back.
                int airPose = 0, lying = 0;
                for (int f = 0; f < kWatchFrames; ++f) {
                    p.step(1);
                    if (!n->IsGrounded) continue;
                    const std::string s = stateOf(*n);
                    airPose += s == "Jump" || s == "Fall" ? 1 : 0;
                    lying += tiltOf(*n) > kUprightTilt ? 1 : 0;
                }
                EXPECT_LE(airPose, kSettleFrames) << "the air pose stays " << airPose << " frames on the ground";
                EXPECT_LE(lying, kSettleFrames) << "the ninja lies " << lying << " frames on the ground, turned "
                                                << tiltOf(*n) << " degrees (" << stateOf(*n) << ")";
            }
    EXPECT_GT(landings, 40) << "the grid must land on the ledges often";
}

}  // namespace
