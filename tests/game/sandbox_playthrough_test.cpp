// SPDX-License-Identifier: MIT

// The practice level played through the automation driver with scripted presses: run right up and
// over the 30° slope, jump on flat ground, then from the far side of the wall pair run into the
// kill pit, come back at the checkpoint, jump the pit and the block and run into the finish.
// Every step is checked against the feel the level is tuned for (docs/tuning.md), and the same
// script with the same seed must give the same run, frame for frame.
//
// With BN_SANDBOX_SHOTS=<folder> set, the run also writes sandbox.png there: the ninja running up
// the slope (the picture kept in docs/screenshots).
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedPlayer.h"
#include "app/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

struct Sample {
    long frame;
    float x, y, angle;
    bool operator==(const Sample&) const = default;
};

struct RunResult {
    std::string failure;         // the step that did not happen, empty when every step did
    float worstTiltOnSlope = 0;  // largest |angle| while grounded between the slope's foot and the block's end
    float slopeSpeed = 0;        // speed along the slope, half way up
    float flatSpeed = 0;         // settled run speed on flat ground
    float jumpHeight = 0;        // ground jump apex above the floor
    bool diedInPit = false;
    float respawnX = 0;
    bool finished = false;
    std::vector<Sample> trace;
};

class Player : public ScriptedPlayer {
public:
    Player(app::AutomationDriver& d, RunResult& r, std::string shots)
        : ScriptedPlayer(d, r.failure, std::move(shots), 1), r_(r) {}

    float vx() { return get(ninja(), "Rigidbody2D", "velocity")[0].get<float>(); }
    float vy() { return get(ninja(), "Rigidbody2D", "velocity")[1].get<float>(); }
    float angle() {
        float a = get(ninja(), "Transform", "eulerAngles")[2].get<float>();
        while (a > 180) a -= 360;
        while (a < -180) a += 360;
        return a;
    }

protected:
    void mark() override { r_.trace.push_back({frame(), x(), y(), angle()}); }
    std::string where() override { return ScriptedPlayer::where() + ", angle " + std::to_string(angle()); }

private:
    RunResult& r_;
};

// Map (1 tile = 1 unit, floor top at y = 3): 30° slope x 10..15 up to the block top y = 6 (to
// x = 20); 60° ramp x 24..27; wall pair x 31 and 35 (the right one hangs down to y = 5);
// checkpoint x 40; kill pit x 44..48; block x 60..66 (top y = 6); finish x 75.
constexpr float kFloorY = 3.f;

RunResult playSandbox(const std::string& shots = "") {
    RunResult r;
    app::AutomationDriver d;
    Player p(d, r, shots);
    if (p.ask({{"cmd", "load"}, {"scene", "sandbox"}}).value("ok", false) != true) {
        r.failure = "sandbox does not load";
        return r;
    }
    // The ninja runs right by itself during the fade-in; the end of the fade clears the controls.
    p.step(150);
    p.press("right");

    // Up the slope and over its crest onto the block: never tipped over.
    float speedSamples = 0;
    p.until(
        [&] {
            const float x = p.x();
            if (x > 9.f && x < 20.f && p.grounded())
                r.worstTiltOnSlope = std::max(r.worstTiltOnSlope, std::fabs(p.angle()));
            if (speedSamples == 0 && x > 12.5f) {
                r.slopeSpeed = std::hypot(p.vx(), p.vy());
                speedSamples = 1;
                p.screenshot("sandbox.png");
            }
            return x > 19.f;
        },
        300, "run up the slope onto the block");
    // Off the block's end, down to the floor, and a settled run before the 60° ramp.
    p.until([&] { return p.x() > 21.f && p.grounded() && p.y() < kFloorY + 0.1f; }, 200, "land after the block");
    p.release("right");
    p.until([&] { return std::fabs(p.vx()) < 0.01f && p.grounded() && std::fabs(p.angle()) < 2.f; }, 120,
            "stand still");

    // A ground jump on flat floor.
    const float floor = p.y();
    p.tap("jump");
    float apex = floor;
    p.until(
        [&] {
            apex = std::max(apex, p.y());
            return p.vy() < 0;
        },
        120, "rise and turn");
    p.until([&] { return p.grounded(); }, 120, "land again");
    r.jumpHeight = apex - floor;

    // Past the wall pair (climbing it is the wall-jump practice, not this run): run into the pit.
    p.teleport(37.f, kFloorY + 0.05f);
    p.step(5);
    p.press("right");
    float settled = 0;
    p.until(
        [&] {
            if (p.x() > 41.f && settled == 0) settled = p.vx();
            return p.dying();
        },
        300, "fall into the kill pit");
    r.flatSpeed = settled;
    r.diedInPit = r.failure.empty();
    p.release("right");
    p.until([&] { return !p.dying(); }, 400, "come back at the checkpoint");
    r.respawnX = p.x();
    p.step(100);  // the controls come back 1.5 s after the revive

    // Jump the pit, then the block, and run into the finish.
    p.press("right");
    p.until([&] { return p.x() > 42.5f; }, 120, "run to the pit's edge");
    p.tap("jump");
    p.until([&] { return p.grounded() && p.x() > 49.f; }, 120, "land beyond the pit");
    p.until([&] { return p.x() > 57.f; }, 200, "run to the block");
    p.tap("jump");
    p.step(20);
    p.tap("jump");
    p.until([&] { return p.grounded() && p.x() > 60.f; }, 200, "land on the block");
    p.until(
        [&] {
            const json canvas = p.get("MainEventLog", "MainEventsLog", "FinishCavas");
            if (!canvas.is_string()) return false;
            json list = p.ask({{"cmd", "objects"}, {"under", canvas}})["objects"];
            return !list.empty() && list[0].value("active", false);
        },
        600, "the finish board comes up");
    r.finished = r.failure.empty();
    return r;
}

class SandboxPlaythrough : public PlaythroughTest {
protected:
    void SetUp() override { fresh(); }
    void fresh() { freshWorld("sandbox", 11); }
};

}  // namespace

TEST_F(SandboxPlaythrough, SlopesJumpPitCheckpointAndFinish) {
    const char* shots = std::getenv("BN_SANDBOX_SHOTS");
    if (shots) fs::create_directories(shots);
    const RunResult r = playSandbox(shots ? shots : "");
    ASSERT_TRUE(r.failure.empty()) << "stuck at: " << r.failure;
    EXPECT_LT(r.worstTiltOnSlope, 40.f) << "the ninja leans with the slope (30°) but never onto its side";
    EXPECT_GT(r.slopeSpeed, 6.f) << "running up 30° keeps most of the run speed";
    EXPECT_NEAR(r.flatSpeed, 8.f, 0.3f);
    EXPECT_NEAR(r.jumpHeight, 3.5f, 0.5f);
    EXPECT_TRUE(r.diedInPit);
    EXPECT_NEAR(r.respawnX, 40.f, 0.6f) << "back at the checkpoint before the pit";
    EXPECT_TRUE(r.finished);
}

TEST_F(SandboxPlaythrough, SameScriptSameSeedRepeatsFrameForFrame) {
    const RunResult a = playSandbox();
    fresh();
    const RunResult b = playSandbox();
    ASSERT_TRUE(a.failure.empty()) << a.failure;
    EXPECT_EQ(a.failure, b.failure);
    ASSERT_EQ(a.trace.size(), b.trace.size());
    EXPECT_TRUE(a.trace == b.trace);
    EXPECT_EQ(a.jumpHeight, b.jumpHeight);
    EXPECT_EQ(a.respawnX, b.respawnX);
}
