// SPDX-License-Identifier: MIT

// Lifecycle order, messages, invokes and routines of the engine core.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace bn;

namespace {
// Runs small worlds frame by frame and checks which callbacks, messages, timed calls and routines
// the engine runs, and in what order. Probe records its lifecycle callbacks as "label.what" in
// this one shared list, which tests compare whole or filter by ending; the fixture clears it and
// resets the engine, so a list holds the calls of one test. Other small components cover copying
// and waiting routines, and a counting system covers changes to the system list during a pass.
// Tests tick with fixed steps, 0.02 s unless told otherwise, so delays can be counted in frames.
std::vector<std::string> gCalls;

class Probe : public Behaviour {
    BN_COMPONENT(Probe, Behaviour)
public:
    std::string label = "p";
    int hits = 0;
    float lastFloat = 0;
    Vec2 lastPoint{};
    int ticks = 0;
    // Lets awake switch off its own object, to show that activation stops halfway and onEnable
    // does not follow.
    bool deactivateInAwake = false;
    void awake() override {
        rec("awake");
        if (deactivateInAwake) gameObject()->setActive(false);
    }
    void onEnable() override { rec("enable"); }
    void start() override { rec("start"); }
    void update() override { rec("update"); }
    void fixedUpdate() override { rec("fixed"); }
    void lateUpdate() override { rec("late"); }
    void onDisable() override { rec("disable"); }
    void onDestroy() override { rec("destroy"); }
    void Hit() { ++hits; }
    void Damage(float f) { lastFloat = f; }
    void At(Vec2 p) { lastPoint = p; }
    void Tick() { ++ticks; }
    void rec(const char* what) { gCalls.push_back(label + "." + what); }
};
// Registration makes the methods reachable by name for sendMessage and invoke, and decides which
// fields instantiate copies: label and hits are listed, while lastFloat, lastPoint and ticks are
// not.
BN_REGISTER(Probe) {
    c.field("label", &Probe::label);
    c.field("hits", &Probe::hits);
    c.method("Hit", &Probe::Hit);
    c.method("Damage", &Probe::Damage);
    c.method("At", &Probe::At);
    c.method("Tick", &Probe::Tick);
}

// Has no operations, so a message to its object must pass it by without counting it as a receiver.
class Quiet : public Behaviour {
    BN_COMPONENT(Quiet, Behaviour)
};
BN_REGISTER(Quiet) {}

// A settings class and a subclass, with run-time state that is not registered.
enum class Mood : int { Calm, Angry };
class Settings : public Behaviour {
    BN_COMPONENT(Settings, Behaviour)
public:
    int count = 1;
    Mood mood = Mood::Calm;
    std::vector<Vec2> path;
    Ref<GameObject> target;
    int framesSeen = 0;  // run-time state: a copy starts afresh
};
BN_REGISTER(Settings) {
    c.field("count", &Settings::count);
    // The names follow the order of the enumerators, Calm for 0 and Angry for 1.
    c.enumField("mood", &Settings::mood, {"Calm", "Angry"});
    c.field("path", &Settings::path);
    c.field("target", &Settings::target);
}
class MoreSettings : public Settings {
    BN_COMPONENT(MoreSettings, Settings)
public:
    std::string label = "none";
    std::string cache;  // run-time state
};
// Only the field added here is listed; the ones of Settings come through the base class, which the
// copy test checks with count.
BN_REGISTER(MoreSettings) { c.field("label", &MoreSettings::label); }

class EngineCore : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        gCalls.clear();
    }
    void TearDown() override { Engine::reset(); }
    // The default of 0.02 s equals the fixed step, so at time scale 1 a default frame brings one
    // fixed update.
    static void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) Engine::get().tick(dt);
    }
    static Probe* probe(const char* name, const char* label, GameObject* parent = nullptr) {
        auto* g = GameObject::create(name, parent);
        auto* p = g->addComponent<Probe>();
        p->label = label;  // set after awake/enable: those are recorded as "p.*"
        return p;
    }
};

// Keeps, in order, the entries that end in one of the given suffixes. The size test must come
// first: the subtraction is unsigned, so for an entry shorter than the suffix it would wrap to a
// huge position and compare would throw. An entry that matched two suffixes would be listed twice.
std::vector<std::string> only(const std::vector<std::string>& v, std::initializer_list<const char*> keep) {
    std::vector<std::string> out;
    for (auto& s : v)
        for (auto* k : keep)
            if (s.size() >= std::strlen(k) && s.compare(s.size() - std::strlen(k), std::string::npos, k) == 0)
                out.push_back(s);
    return out;
}
}  // namespace

TEST_F(EngineCore, FrameOrderForANewObject) {
    probe("A", "a");
    frames(1);
    // awake/enable ran when the component joined (label set afterwards), then one frame.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.awake", "p.enable", "a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(EngineCore, ActivationOfAParentActivatesItsSubtreeOnce) {
    auto* root = GameObject::create("Root");
    // Switched off before the child exists, so the child joins an inactive tree and its awake is
    // held back.
    root->setActive(false);
    auto* child = GameObject::create("Child", root);
    auto* p = child->addComponent<Probe>();
    p->label = "c";
    EXPECT_TRUE(gCalls.empty()) << "an inactive subtree must not awake";
    root->setActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.awake", "c.enable"}));
    gCalls.clear();
    // The second round shows that awake runs once per component: only disable and enable repeat.
    root->setActive(false);
    root->setActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.disable", "c.enable"}));
}

TEST_F(EngineCore, DisabledBehavioursGetNoUpdatesAndDestructionWaitsForTheEndOfTheFrame) {
    auto* a = probe("A", "a");
    auto* b = probe("B", "b");
    b->setEnabled(false);
    frames(1);
    EXPECT_EQ(only(gCalls, {".update"}), (std::vector<std::string>{"a.update"}));
    gCalls.clear();
    destroy(a->gameObject());
    EXPECT_TRUE(gCalls.empty()) << "destroy is deferred";
    EXPECT_NE(findObject("A"), nullptr);
    frames(1);
    EXPECT_EQ(only(gCalls, {".disable", ".destroy"}), (std::vector<std::string>{"a.disable", "a.destroy"}));
    EXPECT_EQ(findObject("A"), nullptr);
    // A Ref can still be tested after the component is destroyed, when the plain pointer b may no
    // longer be used.
    Ref<Probe> stale = b;
    destroy(b->gameObject(), 0.5f);
    frames(20);  // 0.4 s
    EXPECT_TRUE(stale);
    // 26 frames make 0.52 s, clearly past the 0.5 s delay; 25 would land right on it, where
    // rounding decides.
    frames(6);
    EXPECT_FALSE(stale) << "a reference to a destroyed component resolves to null";
}

TEST_F(EngineCore, AwakeThatDeactivatesItsObjectStopsTheChain) {
    auto* g = GameObject::create("G");
    // Inactive first, so that awake waits until the label and the flag below are set.
    g->setActive(false);
    auto* p = g->addComponent<Probe>();
    p->label = "x";
    p->deactivateInAwake = true;
    g->setActive(true);
    // Neither enable nor disable follows, because the object went off before its probe was ever
    // enabled.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"x.awake"}));
    EXPECT_FALSE(g->activeSelf());
}

TEST_F(EngineCore, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    auto* tmpl = GameObject::create("Tmpl");
    // Inactive, so the probe inside does not wake while it is being filled in.
    tmpl->setActive(false);
    auto* inner = GameObject::create("Inner", tmpl);
    auto* p = inner->addComponent<Probe>();
    p->label = "t";
    p->hits = 7;
    auto* copy = Engine::get().instantiate(*tmpl, Vec3{3, 4, 0});
    EXPECT_EQ(copy->transform()->position(), (Vec3{3, 4, 0}));
    auto* cp = copy->findChild("Inner")->getComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_NE(cp, p);
    EXPECT_EQ(cp->hits, 7);
    EXPECT_FALSE(copy->activeSelf()) << "a copy of an inactive template stays inactive";
    copy->setActive(true);
    // The entry reads "t" and not the default "p", so the fields were already copied when the copy
    // woke.
    EXPECT_EQ(gCalls.back(), "t.enable");
}

TEST_F(EngineCore, InstantiateCopiesEveryRegisteredFieldAndNothingElse) {
    auto* tmpl = GameObject::create("Tmpl");
    tmpl->setActive(false);
    // Not part of the template's tree, so it has no counterpart in the copy for a reference to
    // move to.
    auto* outside = GameObject::create("Outside");
    auto* inner = GameObject::create("Inner", tmpl);
    auto* s = tmpl->addComponent<MoreSettings>();
    s->count = 5;
    s->mood = Mood::Angry;
    s->path = {{1, 2}, {3, 4}};
    s->target = outside;
    s->label = "tmpl";
    s->framesSeen = 9;
    s->cache = "stale";
    // The enabled switch is not among the fields registered above, yet it must travel with the
    // copy.
    s->setEnabled(false);
    auto* innerSettings = inner->addComponent<Settings>();
    // Points at its own object inside the template. Copied as a plain pointer, it would tie the
    // new tree to the template.
    innerSettings->target = inner;

    GameObject* copy = Engine::get().instantiate(*tmpl);
    auto* c = copy->getComponent<MoreSettings>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->count, 5) << "base class fields are copied";
    EXPECT_EQ(c->mood, Mood::Angry);
    EXPECT_EQ(c->path, s->path);
    EXPECT_EQ(c->target.get(), outside) << "a reference outside the template stays";
    EXPECT_EQ(c->label, "tmpl");
    EXPECT_FALSE(c->enabled()) << "a disabled behaviour stays disabled";
    EXPECT_EQ(c->framesSeen, 0) << "unregistered state is not copied";
    EXPECT_EQ(c->cache, "");
    GameObject* copyInner = copy->findChild("Inner");
    EXPECT_EQ(copyInner->getComponent<Settings>()->target.get(), copyInner) << "an inner reference follows the copy";
}

TEST_F(EngineCore, FindByNameAndTagSeesActiveObjectsOnly) {
    auto* g = GameObject::create("Ninja");
    g->setTag("Player");
    auto* hidden = GameObject::create("Hidden");
    hidden->setTag("Enemy");
    hidden->setActive(false);
    EXPECT_EQ(findObject("Ninja"), g);
    EXPECT_EQ(findWithTag("Player"), g);
    EXPECT_EQ(findWithTag("Enemy"), nullptr);
    EXPECT_EQ(Engine::get().findByPath("Hidden"), hidden) << "paths see inactive objects";
}

TEST_F(EngineCore, SendMessageReachesEveryReceiverAndConvertsArguments) {
    auto* g = GameObject::create("T");
    auto* a = g->addComponent<Probe>();
    auto* b = g->addComponent<Probe>();
    g->addComponent<Quiet>();
    // The result counts receivers: the two probes answer, Quiet does not.
    EXPECT_EQ(g->sendMessage("Hit"), 2);
    EXPECT_EQ(a->hits, 1);
    EXPECT_EQ(b->hits, 1);
    g->sendMessage("Damage", 3);  // an int reaches a float operation
    EXPECT_FLOAT_EQ(a->lastFloat, 3.f);
    // A 3D point reaches a 2D operation by losing its z.
    g->sendMessage("At", Vec3{1, 2, 3});
    EXPECT_EQ(a->lastPoint, (Vec2{1, 2}));
    g->sendMessage("Hit", Vec2{5, 5});  // an operation without argument ignores the one sent
    EXPECT_EQ(a->hits, 2);
    {
        LogCapture log;
        // The last argument says whether a missing receiver deserves a warning.
        EXPECT_EQ(g->sendMessage("Nothing", {}, false), 0);
        EXPECT_TRUE(log.lines().empty()) << "no receiver and none required: silent";
        g->sendMessage("Nothing", {}, true);
        EXPECT_TRUE(log.contains("SendMessage Nothing has no receiver on T"));
        // A different complaint from the one above: the name At is found, but a text cannot be
        // turned into a point.
        g->sendMessage("At", std::string("text"));
        EXPECT_TRUE(log.contains("takes a 2D point argument"));
    }
    g->setActive(false);
    EXPECT_EQ(g->sendMessage("Hit"), 0) << "inactive objects receive nothing";
}

TEST_F(EngineCore, InvokesRunInGameTimeAndStallAtTimeScaleZero) {
    auto* p = probe("I", "i");
    p->invoke("Tick", 0.1f);
    p->invokeRepeating("Hit", 0.f, 0.1f);
    frames(4);  // 0.08 s
    EXPECT_EQ(p->ticks, 0) << "not fired before its delay";
    frames(1);  // 0.10 s
    EXPECT_EQ(p->ticks, 1);
    // Read here and not assumed, so the test does not depend on whether a repeat due right at 0.10
    // s has already run.
    int hitsBefore = p->hits;
    Time::setTimeScale(0);
    frames(50);
    EXPECT_EQ(p->hits, hitsBefore) << "repeating invokes stall while the time scale is 0";
    Time::setTimeScale(1);
    // Five frames are 0.1 s, one interval, so exactly one more Hit is expected: the 50 stalled
    // frames are not made up for.
    frames(5);
    EXPECT_EQ(p->hits, hitsBefore + 1);
    p->cancelInvoke("Hit");
    frames(20);
    EXPECT_EQ(p->hits, hitsBefore + 1);
    LogCapture log;
    // An unknown name is reported by the call itself; no frame runs before the check.
    p->invoke("Missing", 0);
    EXPECT_TRUE(log.contains("no operation \"Missing\""));
}

namespace {
class Walker : public Behaviour {
    BN_COMPONENT(Walker, Behaviour)
public:
    std::vector<std::string> steps;
    bool flag = false;
    // Each co_await hands control back to the engine, which resumes the body once the wait is
    // over, and steps shows how far it got. The body works through this, so it must not be resumed
    // after its component is gone.
    Routine walk() {
        steps.push_back("begin");
        co_await wait(0.1f);
        steps.push_back("game");
        co_await waitRealtime(0.1f);
        steps.push_back("real");
        co_await waitUntil([this] { return flag; });
        steps.push_back("until");
        co_await nextFrame();
        steps.push_back("end");
    }
};
BN_REGISTER(Walker) {}
}  // namespace

TEST_F(EngineCore, RoutinesWaitOnEitherClockAndEndWithTheirObject) {
    auto* g = GameObject::create("W");
    auto* w = g->addComponent<Walker>();
    // The body runs at once up to its first wait, so "begin" is there before any frame.
    w->startRoutine(w->walk());
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin"}));
    Time::setTimeScale(0);
    frames(10);
    EXPECT_EQ(w->steps.size(), 1u) << "a game-time wait stalls at time scale 0";
    Time::setTimeScale(1);
    frames(5);
    // Five frames cover the 0.1 s of game time. The real-time wait starts only when that one ends,
    // so it has not elapsed yet.
    ASSERT_EQ(w->steps.size(), 2u);
    Time::setTimeScale(0);
    frames(5);  // real time still runs
    ASSERT_EQ(w->steps.size(), 3u);
    EXPECT_EQ(w->steps.back(), "real");
    Time::setTimeScale(1);
    // flag is still false, so the routine stays put however many frames pass.
    frames(3);
    EXPECT_EQ(w->steps.size(), 3u);
    w->flag = true;
    // This frame sees the flag and reaches "until"; nextFrame then puts off the last step, which
    // leaves room to destroy the object before it.
    frames(1);
    EXPECT_EQ(w->steps.back(), "until");
    // Destroy before the last step: the routine must never resume.
    destroy(g);
    frames(3);
    // w may no longer be used here, so the check asks the engine for its count of routines and
    // does not read steps.
    EXPECT_EQ(Engine::get().routineCount(), 0u);
}

TEST_F(EngineCore, DeactivationEndsRoutinesButDisablingDoesNot) {
    auto* g = GameObject::create("W");
    auto* w = g->addComponent<Walker>();
    w->startRoutine(w->walk());
    w->setEnabled(false);
    // Six frames are 0.12 s: enough for the first 0.1 s wait, too little for the second one of the
    // same length that follows it.
    frames(6);
    EXPECT_EQ(w->steps.size(), 2u) << "a disabled behaviour's routine keeps running";
    g->setActive(false);
    // No frame runs in between, so switching the object off must end the routine at once.
    EXPECT_EQ(Engine::get().routineCount(), 0u);
}

TEST_F(EngineCore, FixedStepsFollowGameTimeWithABoundedCatchUp) {
    auto* p = probe("F", "f");
    frames(1, 0.05);  // 2 fixed steps (0.02, 0.04)
    EXPECT_EQ(only(gCalls, {".fixed"}).size(), 2u);
    gCalls.clear();
    // A third of a second would still hold 16 steps of 0.02 s, so it is the cap of 8 that decides
    // here.
    frames(1, 5.0);  // clamped to a third of a second, at most 8 steps
    EXPECT_EQ(only(gCalls, {".fixed"}).size(), 8u);
    (void)p;
}

TEST_F(EngineCore, RandomDrawsStayInTheirRangesAndRepeatWithASeed) {
    Random::seed(42);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        int v = Random::range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "integer draws exclude the upper bound";
        first.push_back(v);
        float f = Random::range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
    }
    // With nothing between the bounds, the draw gives back the lower one.
    EXPECT_EQ(Random::range(5, 5), 5);
    Random::seed(42);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(Random::range(0, 3), first[static_cast<std::size_t>(i)]);
        // The value is not needed, but the draw is: the first loop took a float after each
        // integer, and the same order of draws lets the integers repeat even if both kinds share
        // one generator.
        Random::range(1.f, 2.f);
    }
}

// A reset starts the next world from files, whether or not an engine ran: an asset cached before
// would point at a content folder that may be gone.
TEST_F(EngineCore, AResetEmptiesTheAssetStoreWithOrWithoutARunningEngine) {
    // Static, so the loader can count without capturing anything: it may stay registered after
    // this test, when a local would be gone.
    static int loads = 0;
    Assets::registerLoader("CountedAsset", [](const std::string&, std::string&) -> std::shared_ptr<const void> {
        ++loads;
        return std::make_shared<int>(loads);
    });
    for (const bool engineRuns : {true, false}) {
        SCOPED_TRACE(engineRuns ? "engine running" : "no engine");
        Engine::reset();
        // Asking for the engine brings it into being, so the second round resets with none
        // running.
        if (engineRuns) Engine::get();
        loads = 0;
        std::string err;
        const void* first = Assets::load("CountedAsset", "a", err);
        EXPECT_EQ(Assets::load("CountedAsset", "a", err), first) << "cached until the reset";
        Engine::reset();
        // Checked only for being there, not against first: the old asset may be freed by now, and
        // a new one could land on the same address.
        EXPECT_NE(Assets::load("CountedAsset", "a", err), nullptr);
        EXPECT_EQ(loads, 2) << "read again after the reset";
    }
}

// A system made from another system's callback (the menus start their first tween from a focus
// change in the UI's input pass) joins the running pass; the list it is added to may move in memory
// meanwhile, so the pass must not walk it through iterators. One removed meanwhile is skipped.
namespace {
// Changes the engine's list of systems from inside beginFrame, first by a removal and then by
// additions, while the counters show which passes reached it.
struct CountingSystem : EngineSystem {
    explicit CountingSystem(int o, int addMore = 0) : addMore(addMore) { order = o; }
    int begins = 0;
    int animates = 0;
    int addMore;
    EngineSystem* removeInBegin = nullptr;
    std::vector<CountingSystem*> made;
    void beginFrame() override {
        ++begins;
        // exchange clears the pointer as it is read, so the removal is requested once and later
        // frames do not use the pointer again.
        if (removeInBegin) Engine::get().removeSystem(std::exchange(removeInBegin, nullptr));
        // The negated counter is the order of the new system: starting from 64, the first one made
        // gets -64 and the last -1, so they all sort ahead of a maker at 0. The counter ends at 0,
        // so the next frame adds none, and the new systems, made with addMore 0, add none
        // themselves.
        for (; addMore > 0; --addMore) made.push_back(Engine::get().ownSystem<CountingSystem>(-addMore));
    }
    void animate(float, float) override { ++animates; }
};
}  // namespace

TEST_F(EngineCore, SystemsAddedOrRemovedDuringAPassAreSafeAndKeepTheirOrder) {
    Engine& e = Engine::get();
    auto* maker = e.ownSystem<CountingSystem>(0, 64);  // many, so the list must grow during the pass
    auto* gone = e.ownSystem<CountingSystem>(1);
    maker->removeInBegin = gone;
    frames(1);
    EXPECT_EQ(maker->begins, 1);
    EXPECT_EQ(gone->begins, 0) << "removed before its turn in the pass";
    EXPECT_EQ(e.system<CountingSystem>(), maker->made.front()) << "the lowest order runs first again after the pass";
    ASSERT_EQ(maker->made.size(), 64u);
    for (auto* s : maker->made) {
        // Their orders lie below the maker's, whose turn had already come, yet that must not cost
        // them this pass.
        EXPECT_EQ(s->begins, 1) << "a system added in the pass joins it, once";
        EXPECT_EQ(s->animates, 1) << "and every later pass of the frame";
    }
    frames(1);
    EXPECT_EQ(maker->begins, 2);
    EXPECT_EQ(maker->made.front()->begins, 2);
    EXPECT_EQ(gone->begins, 0);
}
