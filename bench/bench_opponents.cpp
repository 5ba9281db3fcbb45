// SPDX-License-Identifier: MIT

// A level with 60 soldiers of mixed kinds (the seven soldier-family prefabs in turn, 4 units
// apart along the gallery's floor) and the shielded ninja running through it, against the same
// level with no enemies. Reports the frame time of each, the heap allocations per steady-state
// frame, and the headless real-time factor (simulated seconds per wall second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/level/NinjaMovementScript.h"

using namespace bn;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSoldiers = 60;
constexpr float kSpacing = 4.f;
constexpr float kFirstX = 16.f;
constexpr float kFloorY = 2.f;

const char* const kKinds[] = {"LinhCamKiem", "LinhDash", "LinhGacKG", "LinhGacSung",
                              "LinhGacKK",   "LinhGai",  "LinhNemBom"};

void clearOpponents() {
    std::vector<GameObject*> found;
    for (const char* tag : {"Enemy", "Ong"}) {
        found.clear();
        Engine::get().findAllWithTag(tag, found);
        for (GameObject* g : found) Engine::get().destroy(g);
    }
}

void keepShielded() {
    if (GameObject* n = Engine::get().findWithTag("Player"))
        if (auto* s = n->getComponent<game::NinjaMovementScript>()) s->tgbv = 1e9f;
}

void level(benchmark::State& state, bool withSoldiers) {
    auto data = std::filesystem::temp_directory_path() / "bn-bench-opponents";
    std::filesystem::remove_all(data);
    Paths::setDataDir(data);
    PlayerPrefs::reset();
    Engine::reset();
    Random::seed(3);
    if (!Engine::get().scenes().loadBuildList().empty() || !Engine::get().scenes().loadSceneNow("gallery")) {
        state.SkipWithError("the gallery scene does not load");
        return;
    }
    clearOpponents();
    if (withSoldiers) {
        for (int k = 0; k < kSoldiers; ++k) {
            const bn::Prefab* pf = Assets::load<bn::Prefab>(std::string("prefabs/") + kKinds[k % 7] + ".json");
            if (!pf || !pf->root) {
                state.SkipWithError("a soldier prefab does not load");
                return;
            }
            instantiate(*pf->root, {kFirstX + kSpacing * float(k), kFloorY, 0});
        }
    }
    for (int i = 0; i < 120; ++i) Engine::get().tick(kFrame);
    keepShielded();
    Input::pressAction("right");
    long i = 0;
    auto frame = [&] {
        if (++i % 600 == 0) {  // back to the start every 10 s, so it keeps running past soldiers
            if (auto* n = Engine::get().findWithTag("Player")) n->transform()->setPosition({4, 3, 0});
        }
        keepShielded();
        Engine::get().tick(kFrame);
    };
    for (int w = 0; w < 900; ++w) frame();  // pools, contact buffers, routines reach working sizes
    const long before = bench::allocations();
    long frames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    bench::TraceAllocations trace;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    trace.stop();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["allocs_per_frame"] = double(bench::allocations() - before) / double(frames ? frames : 1);
    state.counters["realtime_factor"] = wall > 0 ? double(frames) * kFrame / wall : 0;
    Input::reset();
    Engine::reset();
    std::filesystem::remove_all(data);
}

void BM_LevelWithoutEnemies(benchmark::State& s) { level(s, false); }
void BM_LevelWith60Soldiers(benchmark::State& s) { level(s, true); }

}  // namespace

BENCHMARK(BM_LevelWithoutEnemies)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelWith60Soldiers)->Iterations(3000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
