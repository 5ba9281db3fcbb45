// SPDX-License-Identifier: MIT

#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace bn {

// Gives static access to the running engine's clocks and keeps the one random generator behind
// Random. The clock functions hold no state: each reads the engine's TimeState, so an engine must
// exist before they are called. Random needs no engine; its draws share one sequence, so an extra
// draw anywhere shifts all later ones.
TimeState& Time::state() { return Engine::get().time(); }
// Inside a fixed step this is the step's own clock, matching deltaTime, which then gives the fixed
// delta.
float Time::time() { return static_cast<float>(state().inFixedStep ? state().fixedTime : state().time); }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
float Time::deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtime); }
float Time::timeScale() { return state().timeScale; }
void Time::setTimeScale(float s) {
    // NaN and negative scales stop time; huge ones are capped so game time stays a usable number.
    state().timeScale = !(s > 0) ? 0 : std::min(s, kMaxTimeScale);
}
std::int64_t Time::frameCount() { return state().frameCount; }

namespace {
// xoshiro256** with a splitmix64 seeder: small, fast and identical on every compiler, unlike the
// standard distributions.
struct Xoshiro {
    std::uint64_t s[4];
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    // Stretches one number into four well-mixed words, so nearby seeds still start unrelated
    // sequences.
    void seed(std::uint64_t v) {
        for (auto& w : s) {
            v += 0x9e3779b97f4a7c15ull;
            std::uint64_t z = v;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            w = z ^ (z >> 31);
        }
    }
    std::uint64_t next() {
        std::uint64_t r = rotl(s[1] * 5, 7) * 9, t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return r;
    }
};
// Starts from a constant seed, so runs that never call Random::seed draw the same sequence.
Xoshiro& rng() {
    static Xoshiro r = [] {
        Xoshiro x{};
        x.seed(12345);
        return x;
    }();
    return r;
}
}  // namespace

void Random::seed(std::uint64_t s) { rng().seed(s); }
int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits because the span may not fit an int: from -2000000000 to 2000000000 it is
    // 4000000000.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(rng().next() % span));
}
// Keeps the top 24 bits, as many as a float holds exactly. Dividing by 2^24 - 1 makes the largest
// draw exactly 1.
float Random::value() { return static_cast<float>((rng().next() >> 40) / double((1ull << 24) - 1)); }
float Random::range(float a, float b) { return a + (b - a) * value(); }

}  // namespace bn
