// SPDX-License-Identifier: MIT

// A level frame: the practice level with the ninja running and shurikens in flight, through the
// whole engine (physics, contacts, game behaviours, animators, particles; drawing on the null
// backend). Reports the frame time and the heap allocations per steady-state frame. And the cost
// of loading the first level headless (fresh asset cache) against a raw JSON parse of the files
// that load reads; prints the ratio (goal: at most 4).
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "CountingAllocator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/MainEventsLog.h"

using namespace bn;

namespace {

// A fresh save folder, engine and seed, then the scene loaded from the build list; false (and the
// benchmark skipped) when it does not load. finishLevel() undoes it.
bool startLevel(benchmark::State& state, const std::filesystem::path& data, const char* scene) {
    std::filesystem::remove_all(data);
    Paths::setDataDir(data);
    PlayerPrefs::reset();
    Engine::reset();
    Random::seed(3);
    if (!Engine::get().scenes().loadBuildList().empty() || !Engine::get().scenes().loadSceneNow(scene)) {
        state.SkipWithError("the scene does not load");
        return false;
    }
    return true;
}

void finishLevel(const std::filesystem::path& data) {
    Input::reset();
    Engine::reset();
    std::filesystem::remove_all(data);
}

}  // namespace

static void BM_LevelFrameWithShurikensInFlight(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "bn-bench-level";
    if (!startLevel(state, data, "sandbox")) return;
    // Let the fade-in finish, then hold the run and keep throwing.
    for (int i = 0; i < 120; ++i) Engine::get().tick(1.0 / 60.0);
    Input::pressAction("right");
    auto frame = [](long i) {
        if (i % 20 == 0) Input::pressAction("shuriken");
        if (i % 20 == 1) Input::releaseAction("shuriken");
        Engine::get().tick(1.0 / 60.0);
    };
    long i = 0;
    for (; i < 900; ++i) frame(i);  // pools, contact buffers and texts reach their working sizes
    const long before = bench::allocations();
    long frames = 0;
    bench::TraceAllocations trace;
    for (auto _ : state) {
        frame(i++);
        ++frames;
        if (i % 600 == 0) {  // keep the ninja on the level: back to the start every 10 s
            state.PauseTiming();
            if (auto* n = Engine::get().findWithTag("Player")) n->transform()->setPosition({2, 3, 0});
            state.ResumeTiming();
        }
    }
    trace.stop();
    state.counters["allocs_per_frame"] = double(bench::allocations() - before) / double(frames ? frames : 1);
    finishLevel(data);
}
BENCHMARK(BM_LevelFrameWithShurikensInFlight)->Iterations(3000);

// A level frame while the ninja runs through a row of coins: each pickup plays the coin effect,
// raises the HUD count and throws a floating "+1" from its pool. Pickups must not allocate. The
// row is laid again (its instancing is not counted) each time the ninja goes back to the start.
static void BM_LevelFrameRunningThroughCoins(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "bn-bench-coins";
    if (!startLevel(state, data, "sandbox")) return;
    const Prefab* coin = Assets::load<Prefab>("prefabs/coin.json");
    GameObject* ninja = Engine::get().findWithTag("Player");
    if (!coin || !coin->root || !ninja) {
        state.SkipWithError("no coin prefab or no ninja");
        return;
    }
    constexpr float kStartX = 2, kStartY = 3;
    constexpr int kCoins = 32;        // every half unit up to the sandbox's first wall (x 23)
    constexpr long kLapFrames = 600;  // back to the start every 10 s
    long uncounted = 0;               // allocations of laying the row
    auto lap = [&] {
        const long before = bench::allocations();
        ninja->transform()->setPosition({kStartX, kStartY, 0});
        const float y = kStartY + 0.5f;  // the ninja's middle on the sandbox's flat start
        for (int i = 0; i < kCoins; ++i) instantiate(*coin->root, {kStartX + 3.f + 0.5f * float(i), y, 0});
        uncounted += bench::allocations() - before;
    };
    for (int i = 0; i < 120; ++i) Engine::get().tick(1.0 / 60.0);  // the fade-in
    Input::pressAction("right");
    long i = 0;
    for (; i < 2 * kLapFrames; ++i) {  // pools, texts and contact buffers reach their working sizes
        if (i % kLapFrames == 0) lap();
        Engine::get().tick(1.0 / 60.0);
    }
    uncounted = 0;
    GameObject* log = Engine::get().find("MainEventLog");
    const game::MainEventsLog* level = log ? log->getComponent<game::MainEventsLog>() : nullptr;
    const int coinsBefore = level ? level->coin : 0;
    const long before = bench::allocations();
    long frames = 0;
    bench::TraceAllocations trace;
    for (auto _ : state) {
        if (i % kLapFrames == 0) {
            state.PauseTiming();
            lap();
            state.ResumeTiming();
        }
        Engine::get().tick(1.0 / 60.0);
        ++i;
        ++frames;
    }
    trace.stop();
    state.counters["allocs_per_frame"] =
        double(bench::allocations() - before - uncounted) / double(frames ? frames : 1);
    if (level) state.counters["coins"] = level->coin - coinsBefore;
    finishLevel(data);
}
BENCHMARK(BM_LevelFrameRunningThroughCoins)->Iterations(3000);

// A frame of a themed level at its start while the weather falls (leaves, mist, snow: pooled
// particles carried by the camera), and the same frame with the weather switched off (second
// argument 0), so the weather's share shows within one run. The weather must not add heap
// allocations. The ninja stands, so no pickup or fight adds its own.
static void BM_ThemedLevelFrameWithWeather(benchmark::State& state) {
    static const char* const kScenes[] = {"rung1", "nui1", "Tuyet1"};
    const char* scene = kScenes[state.range(0)];
    const bool weather = state.range(1) != 0;
    state.SetLabel(std::string(scene) + (weather ? " with weather" : " without weather"));
    const auto data = std::filesystem::temp_directory_path() / "bn-bench-weather";
    if (!startLevel(state, data, scene)) return;
    if (!weather)
        if (auto* w = Engine::get().findByPath("Main Camera/Weather")) w->setActive(false);
    for (int i = 0; i < 900; ++i) Engine::get().tick(1.0 / 60.0);  // the weather reaches its steady count
    const long before = bench::allocations();
    long frames = 0;
    bench::TraceAllocations trace;
    for (auto _ : state) {
        Engine::get().tick(1.0 / 60.0);
        ++frames;
    }
    trace.stop();
    state.counters["allocs_per_frame"] = double(bench::allocations() - before) / double(frames ? frames : 1);
    if (auto* w = Engine::get().findByPath("Main Camera/Weather"))
        if (auto* ps = w->getComponent<ParticleSystem>()) state.counters["particles"] = ps->particleCount();
    finishLevel(data);
}
BENCHMARK(BM_ThemedLevelFrameWithWeather)->ArgsProduct({{0, 1, 2}, {1, 0}})->Iterations(1200);

namespace {
double gLoadNs = 0, gParseNs = 0;

double threadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

// Every JSON document a headless load of truc1 opens (scene, template, map, tile set, prefabs,
// animators, sprite sheets, settings), as traced from the executable.
const char* const kTruc1Files[] = {
    "build.json",
    "scenes/truc1.json",
    "scenes/level_template.json",
    "levels/truc1.tmj",
    "levels/bamboo_tiles.tsj",
    "settings/physics.json",
    "animators/black_scene.json",
    "animators/corpse.json",
    "animators/floating_text.json",
    "animators/ninja.json",
    "animators/shuriken.json",
    "animators/shuriken_golden.json",
    "prefabs/Checkpoint.json",
    "prefabs/Finish.json",
    "prefabs/KillZone.json",
    "prefabs/big_coin.json",
    "prefabs/coin.json",
    "prefabs/corpse.json",
    "prefabs/effects.json",
    "prefabs/floating_text.json",
    "prefabs/gem.json",
    "prefabs/guide_lesson.json",
    "prefabs/heart.json",
    "prefabs/moving_platform.json",
    "prefabs/scroll.json",
    "prefabs/shield_pickup.json",
    "prefabs/shuriken.json",
    "prefabs/shuriken_golden.json",
    "prefabs/shuriken_pool.json",
    "prefabs/touch_buttons.json",
    "sprites/backgrounds.json",
    "sprites/fx.json",
    "sprites/items.json",
    "sprites/ninja.json",
    "sprites/tiles.json",
    "sprites/ui.json",
};
}  // namespace

static void BM_LoadTruc1Headless(benchmark::State& state) {
    auto data = std::filesystem::temp_directory_path() / "bn-bench-load";
    std::filesystem::remove_all(data);
    Paths::setDataDir(data);
    double ns = 0;
    long n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlayerPrefs::reset();
        Engine::reset();  // also forgets every cached asset
        if (!Engine::get().scenes().loadBuildList().empty()) {
            state.SkipWithError("no build list");
            return;
        }
        state.ResumeTiming();
        const double t0 = threadCpuNs();
        bool ok = Engine::get().scenes().loadSceneNow("truc1");
        ns += threadCpuNs() - t0;
        ++n;
        if (!ok) {
            state.SkipWithError("truc1 does not load");
            return;
        }
    }
    gLoadNs = ns / double(n);
    Engine::reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LoadTruc1Headless)->Unit(benchmark::kMillisecond)->Iterations(20);

static void BM_RawParseOfTruc1Files(benchmark::State& state) {
    double ns = 0;
    long n = 0;
    for (auto _ : state) {
        const double t0 = threadCpuNs();
        for (const char* f : kTruc1Files) {
            std::ifstream in(Paths::content(f), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            auto doc = nlohmann::json::parse(text, nullptr, false);
            benchmark::DoNotOptimize(doc);
        }
        ns += threadCpuNs() - t0;
        ++n;
    }
    gParseNs = ns / double(n);
}
BENCHMARK(BM_RawParseOfTruc1Files)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gLoadNs > 0 && gParseNs > 0)
        std::printf("truc1 load / raw JSON parse of its files: %.2f (load %.2f ms, parse %.2f ms; goal <= 4)\n",
                    gLoadNs / gParseNs, gLoadNs / 1e6, gParseNs / 1e6);
    return 0;
}
