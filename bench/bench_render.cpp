// SPDX-License-Identifier: MIT

// Offscreen drawing throughput: 3000 sprites and 500 particles per frame through the software
// renderer. Reports the frame time and sprites drawn per millisecond.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Far enough right of the camera that no sprite of the grid is in view.
constexpr float kOffScreenShift = 1000;

void setUpScene(bool rotated, float shiftX = 0) {
    bn::Engine::reset();
    auto& rs = bn::RenderSystem::get();
    rs.setBackend(bn::makeOffscreenBackend(1280, 720));
    auto* cam = bn::GameObject::create("Cam")->addComponent<bn::Camera>();
    cam->orthographicSize = 5;
    const char* frames[] = {"items/coin_0", "items/gem_0", "tiles/ground_top_mid", "ninja/ninja_idle_0", "fx/spark"};
    for (int i = 0; i < 3000; ++i) {
        auto* g = bn::GameObject::create("S");
        g->transform()->setPosition(
            {static_cast<float>(i % 60) * 0.3f - 9 + shiftX, static_cast<float>(i / 60) * 0.2f - 5, 0});
        if (rotated) g->transform()->setEulerAngles({0, 0, static_cast<float>(i % 90)});
        auto* r = g->addComponent<bn::SpriteRenderer>();
        r->setSprite(frames[i % 5]);
        r->sortingOrder = i % 7;
    }
    auto* p = bn::GameObject::create("P")->addComponent<bn::ParticleSystem>();
    p->maxParticles = 500;
    p->awake();
    p->loop = true;
    p->startLifetime = {1000, 1000};
    p->emit(500);
}

void drawFrames(benchmark::State& state, bool rotated, float shiftX = 0) {
    setUpScene(rotated, shiftX);
    auto& rs = bn::RenderSystem::get();
    for (auto _ : state) {
        bn::Engine::get().tick(1.0 / 60);  // animate + render into the offscreen surface
    }
    state.counters["frame_ms"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["sprites_per_ms"] =
        benchmark::Counter(3000.0 * static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
    if (shiftX == 0) state.counters["draw_calls"] = rs.backend().drawCalls();
    else state.counters["offscreen_submits"] = rs.backend().drawCalls() - 1;  // less the particle system's call
    bn::Engine::reset();
}

void BM_Offscreen3000SpritesAnd500Particles(benchmark::State& s) { drawFrames(s, false); }
void BM_Offscreen3000RotatedSpritesAnd500Particles(benchmark::State& s) { drawFrames(s, true); }
BENCHMARK(BM_Offscreen3000SpritesAnd500Particles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Offscreen3000RotatedSpritesAnd500Particles)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same rotated sprites all out of the camera's view (the particles stay in view).
void BM_Offscreen3000RotatedSpritesOutOfView(benchmark::State& s) { drawFrames(s, true, kOffScreenShift); }
BENCHMARK(BM_Offscreen3000RotatedSpritesOutOfView)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
