// SPDX-License-Identifier: MIT

// Game and real clocks of the running engine.
#pragma once
#include <cstdint>

namespace bn {

struct TimeState {
    double time = 0;       // game time (scaled)
    double fixedTime = 0;  // game time of the last fixed step
    double realtime = 0;   // real seconds since start (simulated in headless runs)
    float deltaTime = 0;   // scaled frame delta
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.f / 3.f;
    int maxFixedStepsPerFrame = 8;  // bound on catch-up steps after a long frame
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static constexpr float kMaxTimeScale = 100;  // game seconds per real second
    static float time();
    static float fixedTime();
    static float deltaTime();  // the fixed delta inside fixed steps
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float s);
    static std::int64_t frameCount();
    static TimeState& state();
};

// The one seedable source of random draws.
class Random {
public:
    static void seed(std::uint64_t s);
    static int range(int a, int b);        // [a, b); a when b <= a
    static float range(float a, float b);  // [a, b]
    static float value();                  // [0, 1]
};

}  // namespace bn
