// SPDX-License-Identifier: MIT

// Cost of the physics layer: one level-sized world (1 ninja, 60 enemy bodies, 400 tiles merged
// into chains, 100 trigger pickups) stepped through the engine's physics system (settings sync,
// teleport checks, pose write-back, contact collection and callback dispatch) against raw Box2D
// stepping the same world; and the 60-box world of the "boxes" scene (boxes of 0.8 x 1.6 units,
// 2 units apart, resting on one wide static ground, 50 Hz) per simulated second, engine against
// raw Box2D, and the falling phase before the boxes rest. Prints both ratios at the end; the goal
// for each is at most 1.10.
#include <benchmark/benchmark.h>
#include <atomic>

#include <box2d/box2d.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include "CountingAllocator.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
// This thread's CPU time: the ratios stay meaningful on a busy machine.
struct CpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<CpuClock>;
    // Seconds are widened to 64 bits before the multiplication so that it cannot overflow a
    // narrower type: 2 s and 5 ns become 2000000005. The zero point has no meaning of its own, so
    // use differences between two calls on the same thread.
    static time_point now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(duration(std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec));
    }
};
// Results handed from the benchmarks to main(). Zero means that the benchmark did not run, for
// instance because a filter left it out. The library may call a benchmark several times while it
// looks for an iteration count, and the last call's value stays.
double gEngineNs = 0, gRawNs = 0;
double gBoxesEngineNs = 0, gBoxesRawNs = 0;  // per simulated second
}  // namespace

using namespace bn;

namespace {
constexpr int kEnemies = 60, kPickups = 100, kTilesWide = 200, kTileRows = 2;
constexpr float kDt = 0.02f;

// Gives the enemies and the ninja a receiver for contact callbacks, so that the engine's time
// includes dispatching them. The handlers do next to nothing, which keeps script work out of the
// comparison with raw Box2D.
class Counter : public Behaviour {
    BN_COMPONENT(Counter, Behaviour)
public:
    int n = 0;
    void onCollisionEnter2D(const Collision2D& c) override { n += c.contactCount; }
    void onCollisionStay2D(const Collision2D& c) override { n += c.contactCount; }
    void onCollisionExit2D(const Collision2D&) override { ++n; }
    void onTriggerEnter2D(Collider2D&) override { ++n; }
    void onTriggerStay2D(Collider2D&) override { ++n; }
};
BN_REGISTER(Counter) {}

// Enemies are 0.5 high, so a centre at 0.26 puts their underside 0.01 above the ground at y 0.
Vec2 enemyPos(int i) { return {2.f + float(i) * 3.2f, 0.26f}; }
// Pickups are 0.6 high and span y 0.3 to 0.9. That overlaps the height of a standing enemy (up to
// about 0.5) and of the ninja (about 0.6), so bodies passing by do enter the triggers.
Vec2 pickupPos(int i) { return {1.f + float(i) * 1.95f, 0.6f}; }
// Neighbours walk in opposite directions and turn round every 100 steps, which is 2 s at kDt. At
// step 0 enemy 0 gets -1 and enemy 1 gets +1; at step 100 the signs swap. Being a pure function of
// step and index, it drives both worlds alike.
float enemyVx(long step, int i) { return ((step / 100 + i) % 2) ? 1.f : -1.f; }

TileGrid tiles() {
    TileGrid g;
    g.width = kTilesWide;
    g.height = kTileRows;
    g.origin = {0, 0};
    g.yDown = true;  // top-left origin at y 0: the tiles fill y in [-2, 0]
    g.cells.assign(std::size_t(kTilesWide * kTileRows), TileShape::Solid);
    return g;
}

// Non-owning pointers, filled by buildEngineWorld(); use them between that call and the next
// Engine::reset().
std::vector<Rigidbody2D*> gEnemies;
Rigidbody2D* gNinja = nullptr;

// Must describe the same scene as RawWorld, or the ratio would compare different physics instead
// of the layer's cost. Positions and terrain come from shared functions, but sizes are written
// twice: full extents here, half extents in RawWorld (0.5 against 0.25).
void buildEngineWorld() {
    Engine::reset();
    gEnemies.clear();
    GameObject* terrain = GameObject::create("terrain");
    terrain->setLayer(10);
    terrain->addComponent<ChainCollider2D>()->setLoops(buildTileChains(tiles()));
    for (int i = 0; i < kEnemies; ++i) {
        GameObject* e = GameObject::create("enemy");
        e->setLayer(9);
        e->transform()->setPosition({enemyPos(i).x, enemyPos(i).y, 0});
        e->addComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
        auto* rb = e->addComponent<Rigidbody2D>();
        rb->setFreezeRotation(true);
        e->addComponent<Counter>();
        gEnemies.push_back(rb);
    }
    for (int i = 0; i < kPickups; ++i) {
        GameObject* p = GameObject::create("pickup");
        p->setLayer(11);
        p->transform()->setPosition({pickupPos(i).x, pickupPos(i).y, 0});
        auto* c = p->addComponent<BoxCollider2D>();
        c->size = {0.6f, 0.6f};
        c->isTrigger = true;
        // Comes after both field writes, so the refresh sees the final size and trigger flag.
        c->refresh();
    }
    GameObject* n = GameObject::create("ninja");
    n->setLayer(8);
    n->transform()->setPosition({1, 0.31f, 0});
    n->addComponent<BoxCollider2D>()->size = {0.5f, 0.6f};
    gNinja = n->addComponent<Rigidbody2D>();
    gNinja->setFreezeRotation(true);
    n->addComponent<Counter>();
}

// The baseline: the scene of buildEngineWorld() made directly in Box2D, with no engine objects or
// callbacks. The b2World owns the bodies, so the stored pointers live as long as this struct.
struct RawWorld {
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<b2Body*> enemies;
    b2Body* ninja = nullptr;
    RawWorld() {
        b2BodyDef sd;
        b2Body* ground = world.CreateBody(&sd);
        for (auto& loop : buildTileChains(tiles())) {
            std::vector<b2Vec2> v;
            for (Vec2 p : loop) v.push_back({p.x, p.y});
            b2ChainShape ch;
            // CreateLoop closes the outline itself and copies the vertices, and CreateFixture
            // clones the shape, so both locals may go at the end of the pass.
            ch.CreateLoop(v.data(), int(v.size()));
            ground->CreateFixture(&ch, 0);
        }
        auto dyn = [&](Vec2 p, float hx, float hy) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.position = {p.x, p.y};
            d.fixedRotation = true;
            b2Body* b = world.CreateBody(&d);
            b2PolygonShape s;
            s.SetAsBox(hx, hy);
            b2FixtureDef fd;
            fd.shape = &s;
            fd.density = 1;
            fd.friction = 0.4f;
            b->CreateFixture(&fd);
            // Density 1 makes the mass equal to the area, 0.25 for an enemy and 0.3 for the ninja;
            // this sets it to 1 for both. The inertia has no effect here because the rotation is
            // fixed.
            b2MassData md;
            b->GetMassData(&md);
            md.I *= 1.f / md.mass;
            md.mass = 1;
            b->SetMassData(&md);
            return b;
        };
        for (int i = 0; i < kEnemies; ++i) enemies.push_back(dyn(enemyPos(i), 0.25f, 0.25f));
        for (int i = 0; i < kPickups; ++i) {
            b2BodyDef d;
            d.position = {pickupPos(i).x, pickupPos(i).y};
            b2Body* b = world.CreateBody(&d);
            b2PolygonShape s;
            s.SetAsBox(0.3f, 0.3f);
            b2FixtureDef fd;
            fd.shape = &s;
            fd.isSensor = true;
            b->CreateFixture(&fd);
        }
        ninja = dyn({1, 0.31f}, 0.25f, 0.3f);
    }
};
}  // namespace

static void BM_StepEngine(benchmark::State& state) {
    buildEngineWorld();
    PhysicsWorld& w = PhysicsWorld::get();
    long step = 0;
    // The velocities are left alone while the bodies settle. The counter goes on from 200 into the
    // timed loop, as in the raw benchmark, so both start at the same point of the enemies' walking
    // pattern.
    for (int i = 0; i < 200; ++i, ++step) w.fixedStep(kDt);  // settle, warm the buffers
    long before = bench::allocations();
    long steps = 0;
    auto t0 = CpuClock::now();
    for (auto _ : state) {
        // Only x is driven; y is read back and kept, so gravity and ground contact still decide
        // the vertical motion. This work is inside the timing in both benchmarks.
        for (int i = 0; i < kEnemies; ++i)
            gEnemies[std::size_t(i)]->setVelocity({enemyVx(step, i), gEnemies[std::size_t(i)]->velocity().y});
        gNinja->setVelocity({3, gNinja->velocity().y});
        w.fixedStep(kDt);
        ++step;
        ++steps;
    }
    auto t1 = CpuClock::now();
    gEngineNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / double(steps);
    state.counters["allocs_per_step"] = double(bench::allocations() - before) / double(steps);
    state.counters["pairs"] = double(w.contactPairCount());
    Engine::reset();
}
BENCHMARK(BM_StepEngine);

static void BM_StepRawBox2D(benchmark::State& state) {
    RawWorld raw;
    long step = 0;
    // The last two arguments are Box2D's velocity and position iteration counts. They affect the
    // cost of a step, so the settling and timed calls use the same pair.
    for (int i = 0; i < 200; ++i, ++step) raw.world.Step(kDt, 8, 3);
    long steps = 0;
    auto t0 = CpuClock::now();
    for (auto _ : state) {
        for (int i = 0; i < kEnemies; ++i) {
            b2Body* b = raw.enemies[std::size_t(i)];
            b->SetLinearVelocity({enemyVx(step, i), b->GetLinearVelocity().y});
        }
        raw.ninja->SetLinearVelocity({3, raw.ninja->GetLinearVelocity().y});
        raw.world.Step(kDt, 8, 3);
        ++step;
        ++steps;
    }
    auto t1 = CpuClock::now();
    gRawNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / double(steps);
    // Box2D counts a contact as soon as the bounding boxes of two fixtures overlap, so this can
    // include pairs that do not touch.
    state.counters["contacts"] = double(raw.world.GetContactCount());
}
BENCHMARK(BM_StepRawBox2D);

namespace {
// kStepsPerSecond has to stay 1 / kDt (50 * 0.02 = 1 s), and the settle steps then last 2 s. The
// boxes start with their underside at 2 - 0.8 = 1.2 and land after about 0.5 s, which leaves time
// to come to rest.
constexpr int kBoxes = 60, kStepsPerSecond = 50, kSettleSteps = 100;
constexpr float kBoxW = 0.8f, kBoxH = 1.6f, kBoxSpacing = 2.f, kGroundW = 130.f, kGroundH = 1.f;
Vec2 boxPos(int i) { return {float(i) * kBoxSpacing, 2.f}; }
// With the ground 130 wide and 1 high, this centre puts its top at y 0 and its ends at x -6 and
// 124, beyond the boxes centred at x 0 to 118.
constexpr Vec2 kGroundPos{59.f, -0.5f};

// Tells whether a measured world was still moving or already asleep. Sleeping bodies cost Box2D
// far less, so times compare well only when these counts agree. Static bodies are left out.
int awakeBodies(b2World& w) {
    int n = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->IsAwake() && b->GetType() != b2_staticBody;
    return n;
}

void buildBoxesEngine() {
    Engine::reset();
    GameObject* ground = GameObject::create("Ground");
    ground->transform()->setPosition({kGroundPos.x, kGroundPos.y, 0});
    auto* gc = ground->addComponent<BoxCollider2D>();
    gc->size = {kGroundW, kGroundH};
    gc->refresh();
    for (int i = 0; i < kBoxes; ++i) {
        GameObject* b = GameObject::create("Box");
        b->transform()->setPosition({boxPos(i).x, boxPos(i).y, 0});
        b->addComponent<BoxCollider2D>()->size = {kBoxW, kBoxH};
        b->addComponent<Rigidbody2D>();
    }
}
}  // namespace

static void BM_Boxes60EnginePerSimulatedSecond(benchmark::State& state) {
    buildBoxesEngine();
    PhysicsWorld& w = PhysicsWorld::get();
    for (int i = 0; i < kSettleSteps; ++i) w.fixedStep(kDt);
    long seconds = 0;
    auto t0 = CpuClock::now();
    for (auto _ : state) {
        // One iteration is one simulated second, so dividing by seconds below gives the figure
        // main() compares.
        for (int i = 0; i < kStepsPerSecond; ++i) w.fixedStep(kDt);
        ++seconds;
    }
    auto t1 = CpuClock::now();
    gBoxesEngineNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / double(seconds);
    state.counters["pairs"] = double(w.contactPairCount());
    state.counters["awake"] = double(awakeBodies(w.box2d()));
    Engine::reset();
}
BENCHMARK(BM_Boxes60EnginePerSimulatedSecond);

// The falling phase of the same world: the boxes dropped from their start onto the ground until
// they sleep (the settle steps), rebuilt for every iteration; only the steps are timed.
static void BM_Boxes60EngineFallingPerSimulatedSecond(benchmark::State& state) {
    double stepNs = 0;
    long phases = 0;
    for (auto _ : state) {
        state.PauseTiming();
        buildBoxesEngine();
        PhysicsWorld& w = PhysicsWorld::get();
        state.ResumeTiming();
        auto t0 = CpuClock::now();
        // An iteration covers 2 simulated seconds, so the library's own time per iteration is for
        // both; us_per_sim_s below divides them out. Three phases of 2,000,000 ns give 6000 us /
        // (3 * 2) = 1000 us.
        for (int i = 0; i < kSettleSteps; ++i) w.fixedStep(kDt);
        stepNs += std::chrono::duration<double, std::nano>(CpuClock::now() - t0).count();
        ++phases;
    }
    constexpr double kPhaseSeconds = double(kSettleSteps) / kStepsPerSecond;
    state.counters["us_per_sim_s"] = stepNs / 1e3 / (double(phases) * kPhaseSeconds);
    state.counters["awake"] = double(awakeBodies(PhysicsWorld::get().box2d()));
    Engine::reset();
}
BENCHMARK(BM_Boxes60EngineFallingPerSimulatedSecond);

static void BM_Boxes60RawBox2DPerSimulatedSecond(benchmark::State& state) {
    b2World world(b2Vec2(0, -9.81f));
    b2BodyDef gd;
    gd.position = {kGroundPos.x, kGroundPos.y};
    b2PolygonShape gs;
    gs.SetAsBox(kGroundW / 2, kGroundH / 2);
    world.CreateBody(&gd)->CreateFixture(&gs, 0);
    for (int i = 0; i < kBoxes; ++i) {
        b2BodyDef d;
        d.type = b2_dynamicBody;
        d.position = {boxPos(i).x, boxPos(i).y};
        b2PolygonShape s;
        s.SetAsBox(kBoxW / 2, kBoxH / 2);
        b2FixtureDef fd;
        fd.shape = &s;
        fd.density = 1;
        fd.friction = 0.4f;
        b2Body* b = world.CreateBody(&d);
        b->CreateFixture(&fd);
        b2MassData md;  // the engine's bodies weigh 1 unless told otherwise
        b->GetMassData(&md);
        // Inertia is scaled first, while md.mass still holds the old value. A box starts with mass
        // 0.8 * 1.6 = 1.28 and inertia 0.3413; the factor 1 / 1.28 brings that to 0.2667, right
        // for the same shape at mass 1. These boxes can rotate, so it matters.
        md.I *= 1.f / md.mass;
        md.mass = 1;
        b->SetMassData(&md);
    }
    for (int i = 0; i < kSettleSteps; ++i) world.Step(kDt, 8, 3);
    long seconds = 0;
    auto t0 = CpuClock::now();
    for (auto _ : state) {
        for (int i = 0; i < kStepsPerSecond; ++i) world.Step(kDt, 8, 3);
        ++seconds;
    }
    auto t1 = CpuClock::now();
    gBoxesRawNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / double(seconds);
    state.counters["contacts"] = double(world.GetContactCount());
    state.counters["awake"] = double(awakeBodies(world));
}
BENCHMARK(BM_Boxes60RawBox2DPerSimulatedSecond);

// Written out instead of using BENCHMARK_MAIN() because the ratios need the results of finished
// benchmarks. A ratio is printed when both of its sides have run, which also avoids dividing by
// zero.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gEngineNs > 0 && gRawNs > 0)
        std::printf("physics layer / raw Box2D step: %.3f (engine %.0f ns, raw %.0f ns; goal <= 1.10)\n",
                    gEngineNs / gRawNs, gEngineNs, gRawNs);
    if (gBoxesEngineNs > 0 && gBoxesRawNs > 0)
        std::printf(
            "60 boxes per simulated second, engine / raw Box2D: %.3f (engine %.0f us, raw %.0f us; goal <= 1.10)\n",
            gBoxesEngineNs / gBoxesRawNs, gBoxesEngineNs / 1e3, gBoxesRawNs / 1e3);
    return 0;
}
