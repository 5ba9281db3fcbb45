// SPDX-License-Identifier: MIT

// Particle systems with a fixed pool (maxParticles, allocated when the component wakes; no
// allocation while it runs). Particles live in world space: moving the object moves only where
// new particles are born, and play() again restarts the emission at the object's current place.
//
// play(), stop(), emit(n) and isAlive() act on child systems too (like a compound effect).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"

namespace bn {

class ParticleSystem : public Behaviour, public WorldDrawable {
    BN_COMPONENT(ParticleSystem, Behaviour)
public:
    // ---- main ----
    float duration = 1;  // seconds of emission per cycle
    bool loop = false;
    bool playOnAwake = false;    // start when enabled
    int maxParticles = 100;      // pool size (fixed once awake)
    Vec2 startLifetime{1, 1};    // [min, max] seconds
    Vec2 startSpeed{2, 4};       // [min, max] world units / s
    Vec2 startSize{0.2f, 0.3f};  // [min, max] world units
    float gravityModifier = 0;   // times (0, -9.81)
    bool useUnscaledTime = false;
    // ---- emission ----
    float rateOverTime = 10;  // particles per second while emitting
    int burstCount = 0;       // particles emitted at the start of each cycle
    // ---- shape: a cone around `direction` with `spreadAngle` degrees in total, from a circle ----
    Vec2 direction{0, 1};
    float spreadAngle = 360;
    float shapeRadius = 0;
    // A box (width, height in world units) centred on the object instead of the circle: weather
    // born along a band above the view. Zero: the circle.
    Vec2 shapeBox{0, 0};
    // ---- over life (linear from start to end) ----
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float endSizeFactor = 1;  // size at death = start size * factor
    float fadeIn = 0;         // share of the life over which a particle's alpha rises from 0
    float fadeOut = 0;        // share of the life over which it falls back to 0 at the end
    // ---- motion ----
    float swayAmplitude = 0;  // world units / s of sideways drift, a sine over the particle's age
    float swayFrequency = 0;  // sways per second
    Vec2 spinSpeed{0, 0};     // [min, max] degrees / s the particle's quad turns
    // ---- drawing ----
    AssetRef<Sprite> sprite;  // none: a plain square
    std::string sortingLayer = "Effects";
    int sortingOrder = 0;
    int seed = 0;  // 0: a different sequence per system

    ParticleSystem() = default;

    // Starts (or restarts) emission at the object's current position; existing particles live on.
    void play(bool withChildren = true);
    // Ends emission; with `clear` the living particles vanish too.
    void stop(bool withChildren = true, bool clear = false);
    // Emits `n` particles now (limited by the free pool slots).
    void emit(int n);
    void clear(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    // Playing or with living particles, counting child systems when asked.
    bool isAlive(bool withChildren = true) const;
    int particleCount() const { return alive_; }
    float time() const { return time_; }

    // Operations by name: "Play", "Stop", "Clear", "Emit"(int).
    void Play() { play(); }
    void Stop() { stop(); }
    void Clear() { clear(); }
    void Emit(int n) { emit(n); }

    // Called by the render system in the animate phase.
    void simulate(float dt, float unscaledDt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    int drawSortingLayer() const override;
    int drawSortingOrder() const override { return sortingOrder; }
    void drawWorld(RenderBackend& b, const Camera& cam) override;

    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 0.2f;
        float phase = 0;            // radians: where in its sway the particle starts
        float angle = 0, spin = 0;  // degrees, degrees / s
    };
    const std::vector<Particle>& pool() const { return pool_; }

private:
    void spawn();
    float rnd();                  // [0, 1]
    std::vector<Particle> pool_;  // first alive_ entries are alive
    std::vector<RenderVertex> verts_;
    int alive_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitAccum_ = 0;
    std::uint64_t rng_ = 0;
};

}  // namespace bn
