// SPDX-License-Identifier: MIT

#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace bn {
namespace {
// Game time is a double summed from float frame steps, so a time meant to be reached "now" can sit a
// rounding error past the clock: anything due within this many seconds of the clock counts as due
// (fixed steps, delayed destroys, invokes, waits).
constexpr double kDueTolerance = 1e-5;
// The shortest period of a repeating invoke, in seconds: a zero period would repeat within one frame.
constexpr float kMinRepeatPeriod = 1e-4f;
// A repeating invoke that fell behind is next due this far past the clock (seconds): after now,
// never in the same pass.
constexpr double kRepeatAfterNow = 1e-6;

Engine* gEngine = nullptr;
std::uint64_t gCurrentRoutine = 0;  // the routine being resumed, 0 outside routines
// Set when the innermost running routine is asked to stop: its frame can't be destroyed while it
// executes, so startRoutine and runRoutines read this after resume() returns and destroy it then.
bool gStopCurrent = false;
}  // namespace

double routineGameTime() { return Engine::get().time().time; }
double routineRealTime() { return Engine::get().time().realtime; }

Engine::Engine() : scenes_(std::make_unique<SceneManager>(*this)) {
    objects_.reserve(1024);
    behaviours_.reserve(2048);
    for (auto& t : ticks_) t.reserve(1024);
    invokes_.reserve(256);
    routines_.reserve(256);
    destroyQueue_.reserve(256);
}

Engine::~Engine() {
    Engine* previous = gEngine;
    gEngine = this;  // components may still reach the engine from their destroy callbacks
    std::vector<GameObject*> all;
    roots(all);
    for (auto* g : all) destroyNow(g);
    for (auto& o : objects_)
        if (!o->inScene() && !o->destroyed_) destroyNow(o.get());
    // The entries hold plain coroutine handles: clearing the list alone would leak the frames
    // still suspended.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    objects_.clear();
    behaviours_.clear();
    for (auto& t : ticks_) t.clear();
    scenes_.reset();
    owned_.clear();
    Assets::clear();  // prefab templates died with the objects
    gEngine = previous == this ? nullptr : previous;
}

Engine& Engine::get() {
    if (!gEngine) gEngine = new Engine();
    return *gEngine;
}

bool Engine::exists() { return gEngine != nullptr; }

void Engine::reset() {
    if (!gEngine) {
        Assets::clear();  // assets loaded before any engine was made (tools, loaders) go as well
        return;
    }
    Engine* e = gEngine;
    // gEngine stays set during the delete, so destroy callbacks that call get() reach this engine
    // and don't create a second one.
    delete e;
    gEngine = nullptr;
}

void Engine::addSystem(EngineSystem* s) {
    systems_.push_back(s);
    // A system made by another system's callback (the first tween of a run, started from a focus
    // change) joins the pass at its end; the order is mended once no pass runs.
    if (systemPasses_ == 0) sortSystems();
    else systemsUnsorted_ = true;
}

void Engine::removeSystem(EngineSystem* s) {
    if (systemPasses_ == 0) {
        systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
        return;
    }
    // Blanked rather than erased, because a pass in progress walks these positions. sortSystems
    // drops the blanks later.
    std::replace(systems_.begin(), systems_.end(), s, static_cast<EngineSystem*>(nullptr));
    systemsUnsorted_ = true;
}

void Engine::sortSystems() {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), nullptr), systems_.end());
    // Stable, so systems of equal order run in the order they were added: orders 10, 0, 10 become
    // 0, then the first 10, then the second.
    std::stable_sort(systems_.begin(), systems_.end(), [](auto* a, auto* b) { return a->order < b->order; });
    systemsUnsorted_ = false;
}

// ---------------- frame ----------------

void Engine::tick(double realDelta) {
    TimeState& t = time_;
    if (!(realDelta > 0) || !std::isfinite(realDelta)) realDelta = 0;  // negative, NaN or infinite frame lengths
    t.unscaledDeltaTime = static_cast<float>(realDelta);
    t.realtime += realDelta;
    // The stepped clock moves with the frame; answers of the SDK stand-ins due by now arrive here.
    Clock::advance(realDelta);
    // Only game time is clamped and scaled. With a maximum of 0.1 and a scale of 0.5, a 0.4 s
    // frame adds 0.05 s to time and the full 0.4 s to realtime.
    double clamped = std::min(realDelta, static_cast<double>(t.maximumDeltaTime));
    t.deltaTime = static_cast<float>(clamped * t.timeScale);
    t.time += t.deltaTime;

    Input::beginFrame();
    eachSystem([](EngineSystem& s) { s.beginFrame(); });

    // Fixed steps catch game time up with fixed time, at most maxFixedStepsPerFrame per frame.
    int steps = 0;
    const double fixedDt = t.fixedDeltaTime;
    while (t.fixedTime + fixedDt <= t.time + kDueTolerance && steps < t.maxFixedStepsPerFrame) {
        t.fixedTime += fixedDt;
        t.inFixedStep = true;
        // Also run per fixed step, so a behaviour created in one step gets start() before its
        // first fixedUpdate().
        runStarts();
        runTicks(kTickFixed);
        eachSystem([fixedDt](EngineSystem& s) { s.fixedStep(static_cast<float>(fixedDt)); });
        t.inFixedStep = false;
        ++steps;
    }
    // When the cap cut the loop short, fixed time jumps to game time. Kept, the debt would make
    // the following frames run the full cap again and slow them further. Example with cap 5, step
    // 0.02 and time 1.0: fixedTime goes from 0 to 0.1, then straight to 1.0.
    if (steps == t.maxFixedStepsPerFrame && t.fixedTime + fixedDt <= t.time) t.fixedTime = t.time;  // drop the backlog

    runStarts();
    // Invokes and routines run between update and lateUpdate, so lateUpdate, animate and render
    // see what they changed in this frame.
    runTicks(kTickUpdate);
    runInvokes();
    runRoutines();
    runTicks(kTickLate);
    eachSystem([&t](EngineSystem& s) { s.animate(t.deltaTime, t.unscaledDeltaTime); });
    eachSystem([](EngineSystem& s) { s.render(); });
    endOfFrame();
    // Raised last, so the whole tick shares one number; routineReady relies on that to keep a
    // routine from resuming twice in a frame.
    ++t.frameCount;
}

void Engine::runTicks(int kind) {
    // Only behaviours whose class overrides the call are listed; the list may grow meanwhile.
    std::vector<Behaviour*>& list = ticks_[kind];
    // By index with the size read anew, as callbacks may append. Unlisted behaviours leave null
    // slots, and ones added during the pass are skipped because start() has not run for them.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b || !b->started_ || !activeAndEnabled(*b)) continue;
        if (kind == kTickFixed) b->fixedUpdate();
        else if (kind == kTickUpdate) b->update();
        else b->lateUpdate();
    }
}

void Engine::listBehaviour(Behaviour& b) {
    b.listIndex_ = behaviours_.size();
    behaviours_.push_back(&b);
    // Must follow the numbering of kTickFixed, kTickUpdate and kTickLate, which index ticks_. A
    // class that overrides only update() takes one slot; a class that isn't registered takes all
    // three.
    static constexpr std::uint32_t kBits[kTickKinds] = {kFixedUpdate, kUpdate, kLateUpdate};
    const std::uint32_t mask = b.callbackMask();
    for (int k = 0; k < kTickKinds; ++k)
        if (mask & kBits[k]) {
            b.tickIndex_[k] = ticks_[k].size();
            ticks_[k].push_back(&b);
        }
}

void Engine::unlistBehaviour(Behaviour& b) {
    // Slots are nulled, not erased, so running passes keep their place; compact() closes the gaps.
    // The identity test makes a second call harmless, and SIZE_MAX, the index of a behaviour not
    // listed, fails the size test.
    if (b.listIndex_ < behaviours_.size() && behaviours_[b.listIndex_] == &b) behaviours_[b.listIndex_] = nullptr;
    for (int k = 0; k < kTickKinds; ++k)
        if (b.tickIndex_[k] < ticks_[k].size() && ticks_[k][b.tickIndex_[k]] == &b)
            ticks_[k][b.tickIndex_[k]] = nullptr;
}

void Engine::runStarts() {
    // Behaviours added by a start() are reached in the same pass, since the size is read anew.
    // Disabled or inactive ones stay unstarted and are looked at again next time. started_ is set
    // first so that start() runs once.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && !b->started_ && b->isActiveAndEnabled()) {
            b->started_ = true;
            b->start();
        }
    }
}

void Engine::endOfFrame() {
    if (!destroyQueue_.empty()) {
        // Entries queued while destroying are handled next frame.
        std::size_t n = destroyQueue_.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Copied, since destroying may queue more entries and move the storage. Clearing the
            // target marks the entry for erase_if; a target that resolves to null fails both casts
            // and is simply dropped.
            DestroyEntry e = destroyQueue_[i];
            if (e.due > time_.time + kDueTolerance) continue;
            destroyQueue_[i].target = {};
            Object* o = Object::resolve(e.target);
            if (auto* g = dynamic_cast<GameObject*>(o)) destroyNow(g);
            else if (auto* c = dynamic_cast<Component*>(o)) destroyComponentNow(c);
        }
        std::erase_if(destroyQueue_, [](const DestroyEntry& e) { return !e.target.valid(); });
    }
    eachSystem([](EngineSystem& s) { s.endFrame(); });
    if (needsCompact_) compact();
    scenes_->processPending();
}

// ---------------- objects ----------------

GameObject* Engine::createObject(std::string name, GameObject* parent, bool inScene) {
    objects_.push_back(std::make_unique<GameObject>(std::move(name)));
    GameObject* g = objects_.back().get();
    if (parent) g->setParentInternal(parent);
    if (inScene && (!parent || parent->inScene())) {
        g->inScene_ = true;
        g->updateActiveInHierarchy(true);
    }
    return g;
}

void Engine::componentAdded(Component& c) {
    if (c.isBehaviour()) {
        listBehaviour(static_cast<Behaviour&>(c));
    }
    GameObject* g = c.gameObject();
    if (g->activeInHierarchy() && !c.awoken_) {
        c.awoken_ = true;
        c.awake();
        if (c.isBehaviour()) {
            auto& b = static_cast<Behaviour&>(c);
            // Asked again because awake() may have deactivated the object, or switched the
            // behaviour off and on, in which case setEnabled already ran onEnable.
            if (b.enabled_ && !b.enableCalled_ && g->activeInHierarchy()) {
                b.enableCalled_ = true;
                b.onEnable();
            }
        }
    }
}

void Engine::activateNew(GameObject& root) {
    GameObject* one[] = {&root};
    activateNew(std::span<GameObject* const>(one));
}

void Engine::activateNew(std::span<GameObject* const> roots) {
    // First every object of the load is placed and findable, and every behaviour registered in
    // tree order; only then does the first awake run.
    std::vector<GameObject*> stack;
    for (GameObject* root : roots) {
        stack.push_back(root);
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->inScene_ = true;
            g->awaitingWake_ = true;
            for (auto& c : g->components_)
                if (c->isBehaviour()) {
                    listBehaviour(static_cast<Behaviour&>(*c));
                }
            // Pushed in reverse so they pop in sibling order: children A, B go on as B, A, and A's
            // whole tree is listed before B.
            for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(*it);
        }
    }
    // Then awake / enable in scene order. An awake may destroy or deactivate a later root.
    for (GameObject* root : roots)
        if (!root->destroyed_) root->updateActiveInHierarchy(true);
}

void Engine::roots(std::vector<GameObject*>& out) const {
    for (auto& o : objects_)
        if (!o->parent_ && o->inScene_ && !o->destroyed_) out.push_back(o.get());
}

GameObject* Engine::find(std::string_view name) const {
    // A slash anywhere makes it a path, so "/Main" matches only a root called Main, while "Main"
    // matches the first created findable object of that name at any depth.
    if (name.find('/') != std::string_view::npos) {
        GameObject* g = findByPath(name);
        return g && g->findable() ? g : nullptr;
    }
    for (auto& o : objects_)
        if (o->findable() && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->findable() && o->tag_ == tag) return o.get();
    return nullptr;
}

void Engine::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (auto& o : objects_)
        if (o->findable() && o->tag_ == tag) out.push_back(o.get());
}

GameObject* Engine::findByPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->parent_ || !o->inScene_ || o->destroyed_ || o->name_ != rootName) continue;
        if (slash == std::string_view::npos) return o.get();
        // Roots can share a name, so a failed descent goes on to the next. "Canvas/Panel/Title"
        // looks in each root named Canvas for "Panel/Title".
        if (GameObject* g = o->findChild(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

namespace {
void collectTree(GameObject& g, std::vector<GameObject*>& out) {
    out.push_back(&g);
    for (auto* ch : g.children()) collectTree(*ch, out);
}
}  // namespace

GameObject* Engine::instantiate(const GameObject& tmpl, GameObject* parent) {
    return instantiate(tmpl, tmpl.transform()->localPosition(), tmpl.transform()->localEulerAngles(), parent);
}

GameObject* Engine::instantiate(const GameObject& tmpl, Vec3 position, Vec3 euler, GameObject* parent) {
    // Parent and pose are set before activateNew, so awake() and onEnable() see the copy in its
    // place. Under a parent outside the scene it isn't activated at all.
    GameObject* root = cloneInactive(tmpl);
    if (parent) root->setParentInternal(parent);
    root->transform_->localPosition_ = parent ? parent->transform()->inverseTransformPoint(position) : position;
    // Angles are subtracted per axis: 90 asked for under a parent at 30 gives a local 60.
    root->transform_->localEuler_ = parent ? euler - parent->transform()->eulerAngles() : euler;
    root->transform_->touch();
    if (!parent || parent->inScene()) activateNew(*root);
    return root;
}

GameObject* Engine::cloneInactive(const GameObject& tmpl) {
    // Maps each copied template object and component to its copy. References are fixed only once
    // the whole tree is copied, because a field may point at something copied later.
    std::unordered_map<const Object*, Object*> remap;
    std::vector<std::pair<Component*, const Component*>> cloned;

    // Copy the tree without placing it in the scene yet.
    auto copyTree = [&](auto&& self, const GameObject& src, GameObject* dstParent) -> GameObject* {
        GameObject* g = createObject(src.name_, dstParent, false);
        g->tag_ = src.tag_;
        g->layer_ = src.layer_;
        g->activeSelf_ = src.activeSelf_;
        g->transform_->localPosition_ = src.transform_->localPosition_;
        g->transform_->localEuler_ = src.transform_->localEuler_;
        g->transform_->localScale_ = src.transform_->localScale_;
        remap[&src] = g;
        remap[src.transform_] = g->transform_;
        for (auto& c : src.components_) {
            // The new object already has a transform, whose values were copied above; destroyed
            // components awaiting compact() are left out.
            if (c.get() == src.transform_ || c->destroyed()) continue;
            const ClassInfo* ci = c->classInfo();
            if (!ci || !ci->create) {
                Log::error("instantiate {}: component {} cannot be copied", src.path(), ci ? ci->name : "?");
                continue;
            }
            auto copy = ci->copyOf(*c);
            Component* raw = copy.get();
            if (c->behaviour_) static_cast<Behaviour*>(raw)->enabled_ = static_cast<const Behaviour&>(*c).enabled_;
            raw->gameObject_ = g;
            g->components_.push_back(std::move(copy));
            g->noteAdded(raw);
            remap[c.get()] = raw;
            cloned.emplace_back(raw, c.get());
        }
        for (auto* ch : src.children_) self(self, *ch, g);
        return g;
    };
    GameObject* root = copyTree(copyTree, tmpl, nullptr);

    // References into the template tree now point at the copies.
    auto fix = [&](RefField& r) {
        Object* target = Object::resolve(r.id);
        auto it = remap.find(target);
        // References that lead out of the template, or to nothing, aren't in the map and stay as
        // they are.
        if (it != remap.end()) r.id = it->second->id();
    };
    for (auto& [dst, src] : cloned) {
        for (const FieldInfo* f : dst->classInfo()->allFields()) {
            if (f->isProperty()) continue;
            void* addr = f->address(*dst);
            if (f->kind == FieldKind::ObjectRef || f->kind == FieldKind::ComponentRef) {
                fix(*static_cast<RefField*>(addr));
            } else if (f->kind == FieldKind::List &&
                       (f->elementKind == FieldKind::ObjectRef || f->elementKind == FieldKind::ComponentRef)) {
                for (std::size_t i = 0, n = f->list.size(addr); i < n; ++i)
                    fix(*static_cast<RefField*>(f->list.element(addr, i)));
            }
        }
    }
    for (auto& [dst, src] : cloned) dst->onCloned(*src);
    return root;
}

void Engine::destroy(GameObject* g, float delay) {
    if (!g || g->destroyed_) return;
    // Queued by id, with negative delays taken as 0. At time 2.0 a delay of 0.5 gives 2.5, and
    // endOfFrame destroys the object in the first frame that reaches this; with no delay that is
    // normally the end of the current frame. Queuing twice is harmless, as destroyNow returns at
    // once for a destroyed object.
    destroyQueue_.push_back({g->id(), time_.time + std::max(0.f, delay)});
}

void Engine::destroy(Component* c, float delay) {
    if (!c || c->destroyed_) return;
    if (c == c->gameObject()->transform()) {
        Log::error("Destroying the transform of {} is not allowed; destroy the object instead",
                   c->gameObject()->path());
        return;
    }
    destroyQueue_.push_back({c->id(), time_.time + std::max(0.f, delay)});
}

void Engine::destroyImmediate(GameObject* g) {
    if (!g) return;
    destroyNow(g);
    // Frees the memory before returning: g and pointers into its tree are invalid afterwards.
    compact();
}

void Engine::destroyNow(GameObject* g) {
    if (g->destroyed_) return;
    // The tree goes on the end of a kept list (no allocation in a steady frame); a destroy from
    // an onDisable or onDestroy below appends its own tree after it and takes it off again, so
    // this one is walked by index.
    const std::size_t first = destroying_.size();
    collectTree(*g, destroying_);
    const std::size_t last = destroying_.size();
    auto each = [&](auto fn) {
        for (std::size_t i = first; i < last; ++i) fn(destroying_[i]);
    };
    // The whole tree is flagged before any callback, so a callback that destroys part of it again
    // returns at the guard above. Every onDisable of this tree runs before its first onDestroy.
    each([](GameObject* o) { o->destroyed_ = true; });
    // Disable on the way out (the destroyed flag makes the whole tree inactive).
    each([](GameObject* o) {
        if (!o->activeInHierarchy_) return;
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_)
            if (c->isBehaviour()) {
                auto* b = static_cast<Behaviour*>(c.get());
                if (b->enableCalled_) {
                    b->enableCalled_ = false;
                    b->onDisable();
                }
            }
    });
    each([this](GameObject* o) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // Components that were never woken get no onDestroy, and ones destroyed on their own
            // before have had theirs.
            if (c->awoken_ && !c->destroyed_) c->onDestroy();
            c->destroyed_ = true;
            if (c->isBehaviour()) {
                unlistBehaviour(*static_cast<Behaviour*>(c));
            }
        }
        eachSystem([o](EngineSystem& s) { s.objectDestroyed(*o); });
    });
    each([this](GameObject* o) { stopRoutinesOf(*o); });
    assert(destroying_.size() == last);
    destroying_.resize(first);
    g->setParentInternal(nullptr);
    std::erase_if(persistent_, [&](ObjectId id) { return id == g->id(); });
    needsCompact_ = true;
}

void Engine::destroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    // Same order as for a whole object: onDisable, then onDestroy. The systems get no
    // objectDestroyed, as the object lives on.
    if (c->isBehaviour()) {
        auto* b = static_cast<Behaviour*>(c);
        if (b->enableCalled_) {
            b->enableCalled_ = false;
            b->onDisable();
        }
        unlistBehaviour(*b);
        stopRoutines(*b);
    }
    if (c->awoken_) c->onDestroy();
    c->destroyed_ = true;
    needsCompact_ = true;
}

void Engine::compact() {
    needsCompact_ = false;
    // Components destroyed on their own leave their object's list.
    for (auto& o : objects_) {
        if (o->destroyed_) continue;
        if (std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; }))
            o->recomputeCallbackMask();
    }
    // Closes the gaps in place: [A, null, B] becomes [A, B] and B's listIndex_ goes from 2 to 1. w
    // never passes r, so no unread entry is overwritten.
    std::size_t w = 0;
    for (std::size_t r = 0; r < behaviours_.size(); ++r) {
        Behaviour* b = behaviours_[r];
        if (!b) continue;
        b->listIndex_ = w;
        behaviours_[w++] = b;
    }
    behaviours_.resize(w);
    for (int k = 0; k < kTickKinds; ++k) {
        std::size_t n = 0;
        for (Behaviour* b : ticks_[k]) {
            if (!b) continue;
            b->tickIndex_[k] = n;
            ticks_[k][n++] = b;
        }
        ticks_[k].resize(n);
    }
    // Delete children before parents is not needed: destroyed trees go together.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

void Engine::dontDestroyOnLoad(GameObject* g) {
    if (!g) return;
    while (g->parent_) g = g->parent_;  // only roots persist
    // Stored by id and once per root; destroyNow takes the id out again.
    if (!isPersistent(g)) persistent_.push_back(g->id());
}

bool Engine::isPersistent(const GameObject* g) const {
    while (g && g->parent_) g = g->parent_;
    if (!g) return false;
    return std::find(persistent_.begin(), persistent_.end(), g->id()) != persistent_.end();
}

void Engine::unloadSceneObjects() {
    std::vector<GameObject*> all;
    roots(all);
    for (auto* g : all)
        if (!isPersistent(g)) destroyNow(g);
    // Delayed destroys of the old scene die with it.
    std::erase_if(destroyQueue_, [](const DestroyEntry& e) { return Object::resolve(e.target) == nullptr; });
    eachSystem([](EngineSystem& s) { s.sceneUnloaded(); });
    compact();
}

// ---------------- invokes ----------------

void Engine::invoke(Behaviour& b, std::string_view method, float delay, float period) {
    const ClassInfo* ci = b.classInfo();
    const MethodInfo* m = ci ? ci->findMethod(method) : nullptr;
    if (!m) {
        Log::error("Invoke: {} on {} has no operation \"{}\"", ci ? ci->name : "?", b.gameObject()->path(), method);
        return;
    }
    if (m->arg != ArgKind::None) {
        Log::error("Invoke: {}.{} takes an argument; only operations without one can be invoked", ci->name, method);
        return;
    }
    // The name is resolved once, here; runInvokes later calls through m. A period of 0 or more
    // means repeating, while the -1 from Behaviour::invoke means one call.
    invokes_.push_back({b.id(), m, time_.time + std::max(0.f, delay), period, period >= 0, false});
}

void Engine::cancelInvoke(const Behaviour& b, std::string_view method) {
    // Only marks the entries: this may be called from an operation that runInvokes is running,
    // which erases them after its loop.
    for (auto& e : invokes_)
        if (e.target == b.id() && (method.empty() || e.method->name == method)) e.cancelled = true;
}

bool Engine::isInvoking(const Behaviour& b, std::string_view method) const {
    for (auto& e : invokes_)
        if (!e.cancelled && e.target == b.id() && (method.empty() || e.method->name == method)) return true;
    return false;
}

void Engine::runInvokes() {
    // Fixed before the loop: invokes queued by these calls wait for the next frame, even with no
    // delay.
    std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || invokes_[i].due > time_.time + kDueTolerance) continue;
        // A copy, since the call may grow invokes_. The entry is rescheduled or cancelled before
        // the call, so an operation that cancels or queues itself again isn't undone afterwards.
        // Of the target's state only destruction stops the call: a disabled or inactive target is
        // still called.
        InvokeEntry e = invokes_[i];
        auto* b = static_cast<Behaviour*>(Object::resolve(e.target));
        if (!b || b->destroyed()) {
            invokes_[i].cancelled = true;
            continue;
        }
        // Late repeats are dropped, not caught up: due 1.0 with period 0.25 gives 1.25 at time
        // 1.1, but at time 3.0 it gives just after 3.0, so there is one call a frame at most.
        if (e.repeating)
            invokes_[i].due = std::max(e.due + std::max(e.period, kMinRepeatPeriod), time_.time + kRepeatAfterNow);
        else invokes_[i].cancelled = true;
        e.method->call(*b, Arg{});
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---------------- routines ----------------

std::uint64_t Engine::startRoutine(Behaviour& b, Routine r) {
    // The frame is taken over from r; from here each path must destroy the handle or store it.
    Routine::Handle h = r.release();
    if (!h) return 0;
    if (!b.gameObject() || !b.gameObject()->activeInHierarchy()) {
        Log::error("Routine not started: {} is inactive", b.gameObject() ? b.gameObject()->path() : "?");
        h.destroy();
        return 0;
    }
    std::uint64_t id = nextRoutineId_++;
    // Saved because a running routine may start another: the inner one's id and stop flag must not
    // replace the outer's.
    std::uint64_t outer = gCurrentRoutine;
    bool outerStop = gStopCurrent;
    gCurrentRoutine = id;
    gStopCurrent = false;
    h.resume();
    bool stopped = gStopCurrent;
    gCurrentRoutine = outer;
    gStopCurrent = outerStop;
    // The first stretch runs before the entry is stored, so a stop or a destroyed owner is dealt
    // with here. The id is returned even if the routine has finished, and stopping it later finds
    // nothing.
    if (h.promise().done || stopped || b.destroyed()) {
        h.destroy();
        return id;
    }
    routines_.push_back({h, b.id(), id, time_.frameCount});
    return id;
}

bool Engine::routineReady(const RoutineEntry& e) const {
    // A routine that suspended in frame 10, also one started in update() then, resumes in frame 11
    // at the earliest, even if its wait is over.
    if (e.suspendedFrame >= time_.frameCount) return false;
    const auto& p = e.handle.promise();
    switch (p.wait) {
    case WaitKind::GameSeconds: return time_.time + kDueTolerance >= p.until;
    case WaitKind::RealSeconds: return time_.realtime + kDueTolerance >= p.until;
    case WaitKind::Until: return p.predicate(p.predicateState);
    default: return true;
    }
}

void Engine::runRoutines() {
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!routines_[i].handle) continue;
        auto* b = static_cast<Behaviour*>(Object::resolve(routines_[i].owner));
        // The object must be active, but the behaviour's enabled flag isn't asked. An object found
        // inactive here loses its routines for good; activating it again doesn't bring them back.
        if (!b || b->destroyed() || !b->gameObject()->activeInHierarchy()) {
            routines_[i].handle.destroy();
            routines_[i].handle = nullptr;
            continue;
        }
        if (!routineReady(routines_[i])) continue;
        Routine::Handle h = routines_[i].handle;
        gCurrentRoutine = routines_[i].id;
        gStopCurrent = false;
        h.resume();
        gCurrentRoutine = 0;
        // The entry may have moved (routines started meanwhile); it is still at index i.
        if (h.promise().done || gStopCurrent) {
            h.destroy();
            routines_[i].handle = nullptr;
        } else {
            routines_[i].suspendedFrame = time_.frameCount;
        }
        gStopCurrent = false;
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

void Engine::stopRoutine(std::uint64_t id) {
    // 0 is what startRoutine returns for a routine that didn't run, and gCurrentRoutine is 0
    // outside routines: without this, stopping 0 there would set the stop flag.
    if (id == 0) return;
    if (id == gCurrentRoutine) {
        gStopCurrent = true;
        return;
    }
    // Entries are only emptied, so runRoutines keeps its index; it erases them after its loop.
    for (auto& e : routines_)
        if (e.id == id && e.handle) {
            e.handle.destroy();
            e.handle = nullptr;
        }
}

void Engine::stopRoutines(const Behaviour& b) {
    for (auto& e : routines_) {
        if (e.owner != b.id() || !e.handle) continue;
        if (e.id == gCurrentRoutine) {
            gStopCurrent = true;
            continue;
        }
        e.handle.destroy();
        e.handle = nullptr;
    }
}

void Engine::stopRoutinesOf(const GameObject& g) {
    for (auto& c : g.components())
        if (c->isBehaviour()) stopRoutines(static_cast<const Behaviour&>(*c));
}

// ---------------- application ----------------

namespace {
template <typename F>
void eachActiveComponent(const std::vector<std::unique_ptr<GameObject>>& objects, F f) {
    // Indexed with sizes read anew, as a callback may add objects or components; active ones added
    // at the end are reached in the same broadcast. The enabled test concerns behaviours only.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* o = objects[i].get();
        if (!o->activeInHierarchy()) continue;
        for (std::size_t k = 0; k < o->components().size(); ++k) {
            Component* c = o->components()[k].get();
            if (c->destroyed()) continue;
            if (c->isBehaviour() && !static_cast<Behaviour*>(c)->enabled()) continue;
            f(*c);
        }
    }
}
}  // namespace

void Engine::broadcastApplicationPause(bool paused) {
    eachActiveComponent(objects_, [&](Component& c) { c.onApplicationPause(paused); });
}
void Engine::broadcastApplicationFocus(bool focused) {
    eachActiveComponent(objects_, [&](Component& c) { c.onApplicationFocus(focused); });
}
void Engine::broadcastApplicationQuit() {
    eachActiveComponent(objects_, [&](Component& c) { c.onApplicationQuit(); });
}

}  // namespace bn
