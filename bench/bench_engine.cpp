// SPDX-License-Identifier: MIT

// Engine core costs: a frame of 2000 behaviours, named messages, invoke scheduling, store saves,
// and a count of heap allocations in a steady-state frame.
#include <benchmark/benchmark.h>
#include <atomic>

#include <cstdlib>
#include <filesystem>
#include <new>
#include "CountingAllocator.h"

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"

using namespace bn;

namespace {
// The behaviour on the objects of these worlds. update() adds up the angle and fixedUpdate()
// writes it to the transform, so a frame costs script calls and transform changes; hits is a cheap
// target for the calls by name.
class Spinner : public Behaviour {
    BN_COMPONENT(Spinner, Behaviour)
public:
    float angle = 0;
    int hits = 0;
    void update() override { angle += Time::deltaTime(); }
    void fixedUpdate() override { transform()->setLocalEulerAngles({0, 0, angle}); }
    void Hit() { ++hits; }
    void Tick() { ++hits; }
};
// sendMessage("Hit") and invoke("Tick", ...) below pass these strings, so a rename has to be made
// in both places.
BN_REGISTER(Spinner) {
    c.method("Hit", &Spinner::Hit);
    c.method("Tick", &Spinner::Tick);
}

// Objects are named S0 to S(n-1); BM_SendMessageByName finds its target as S0.
void buildWorld(int n) {
    Engine::reset();
    for (int i = 0; i < n; ++i) {
        std::string name = "S";  // appended, not `"S" + ...`: GCC 12 warns falsely (restrict) there
        name += std::to_string(i);
        GameObject::create(std::move(name))->addComponent<Spinner>();
    }
    for (int i = 0; i < 3; ++i) Engine::get().tick(1.0 / 60.0);  // starts run, lists settle
}
}  // namespace

static void BM_Frame2000Behaviours(benchmark::State& state) {
    buildWorld(2000);
    // Read after buildWorld(), so creating the objects and the three warm-up ticks stay out of the
    // average.
    long before = bench::allocations();
    long frames = 0;
    for (auto _ : state) {
        Engine::get().tick(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
    Engine::reset();
}
BENCHMARK(BM_Frame2000Behaviours);

static void BM_SendMessageByName(benchmark::State& state) {
    buildWorld(1);
    GameObject* g = Engine::get().find("S0");
    for (auto _ : state) benchmark::DoNotOptimize(g->sendMessage("Hit"));
    Engine::reset();
}
BENCHMARK(BM_SendMessageByName);

static void BM_InvokeScheduling(benchmark::State& state) {
    buildWorld(100);
    // Collected before the timed loop so that the component search is not measured.
    std::vector<Spinner*> all;
    for (auto& o : Engine::get().objects())
        if (auto* s = o->getComponent<Spinner>()) all.push_back(s);
    for (auto _ : state) {
        for (auto* s : all) s->invoke("Tick", 0.f);
        Engine::get().tick(1.0 / 60.0);  // runs and retires the 100 invokes
    }
    // The 100 must match buildWorld(100) above. An item is one invoke, but its time also holds a
    // share of the whole tick.
    state.SetItemsProcessed(state.iterations() * 100);
    Engine::reset();
}
BENCHMARK(BM_InvokeScheduling);

static void BM_StoreSave500Keys(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "bn-bench-prefs";
    std::filesystem::create_directories(dir);
    PlayerPrefs p(dir / "prefs.json");
    // Set once before the loop, so the timing covers write() without the 500 set() calls.
    for (int i = 0; i < 500; ++i) p.set("key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(p.write());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreSave500Keys)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
