// SPDX-License-Identifier: MIT
// A level frame: the practice level with the ninja running and shurikens in flight, through the
// whole engine (physics, contacts, game behaviours, animators, particles; drawing on the null
// backend). Reports the frame time and the heap allocations per steady-state frame.
#include <benchmark/benchmark.h>
#include <filesystem>

#include "CountingAllocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

using namespace bn;

static void BM_LevelFrameWithShurikensInFlight(benchmark::State& state) {
    auto data = std::filesystem::temp_directory_path() / "bn-bench-level";
    std::filesystem::remove_all(data);
    Paths::setDataDir(data);
    PlayerPrefs::reset();
    Engine::reset();
    Random::seed(3);
    if (!Engine::get().scenes().loadBuildList().empty() || !Engine::get().scenes().loadSceneNow("sandbox")) {
        state.SkipWithError("the sandbox scene does not load");
        return;
    }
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
    for (auto _ : state) {
        frame(i++);
        ++frames;
        if (i % 600 == 0) {  // keep the ninja on the level: back to the start every 10 s
            state.PauseTiming();
            if (auto* n = Engine::get().findWithTag("Player")) n->transform()->setPosition({2, 3, 0});
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] = double(bench::allocations() - before) / double(frames ? frames : 1);
    Input::reset();
    Engine::reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LevelFrameWithShurikensInFlight)->Iterations(3000);

BENCHMARK_MAIN();
