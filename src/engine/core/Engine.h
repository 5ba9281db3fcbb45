// SPDX-License-Identifier: MIT

// The engine: owns every object, runs the frame in its fixed order, and hosts the systems
// (physics, drawing, audio, input, tweens) that plug into that order.
//
// Frame order: input; fixed steps (start pending behaviours, fixed update, then each system's
// fixed step: physics and its contact callbacks); start pending; update; invokes and routines;
// late update; systems' animate (tweens, animators, particles); render; end of frame (destroy
// queue, then a pending scene load). Objects run in creation order, so runs repeat.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace bn {

class SceneManager;

// The per-frame calls of behaviours, each with its own list.
enum TickKind : int { kTickFixed, kTickUpdate, kTickLate, kTickKinds };

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame() {}             // input
    virtual void fixedStep(float /*dt*/) {}  // after the behaviours' fixed update
    virtual void animate(float /*dt*/, float /*unscaledDt*/) {}
    virtual void render() {}
    virtual void endFrame() {}
    virtual void sceneUnloaded() {}
    virtual void objectDestroyed(GameObject&) {}
    int order = 0;  // lower runs first within a phase
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine, created on first use.
    static Engine& get();
    // Destroys the running engine and everything in it, and empties the asset store (tests start
    // from a clean world).
    static void reset();
    static bool exists();

    TimeState& time() { return time_; }
    SceneManager& scenes() { return *scenes_; }

    // One frame of `realDelta` real seconds.
    void tick(double realDelta);
    void addSystem(EngineSystem* s);
    void removeSystem(EngineSystem* s);
    template <typename T>
    T* system() const {
        for (auto* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;  // null (removed mid-pass) casts to null
        return nullptr;
    }
    // Systems owned by the engine (created by their layer's installer).
    template <typename T, typename... A>
    T* ownSystem(A&&... a) {
        auto p = std::make_unique<T>(std::forward<A>(a)...);
        T* raw = p.get();
        owned_.push_back(std::move(p));
        addSystem(raw);
        return raw;
    }

    // ---- objects ----
    GameObject* createObject(std::string name, GameObject* parent = nullptr, bool inScene = true);
    // Active objects only. `name` may be a path "A/B/C" from a root.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    // Any object by path from a root, active or not (automation, scene references).
    GameObject* findByPath(std::string_view path) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    void roots(std::vector<GameObject*>& out) const;

    // Clones a template (a scene object or a prefab root) with all its children and components,
    // remapping references inside the tree to the copies.
    GameObject* instantiate(const GameObject& tmpl, Vec3 position, Vec3 euler = {}, GameObject* parent = nullptr);
    GameObject* instantiate(const GameObject& tmpl, GameObject* parent = nullptr);
    // The copy without placing it in the scene (no lifecycle calls yet); activateNew() places it.
    GameObject* cloneInactive(const GameObject& tmpl);

    void destroy(GameObject* g, float delay = 0);
    void destroy(Component* c, float delay = 0);
    void destroyImmediate(GameObject* g);
    void dontDestroyOnLoad(GameObject* g);
    bool isPersistent(const GameObject* g) const;

    // Called by GameObject when a component joins an object in the scene.
    void componentAdded(Component& c);
    // Lifecycle for fresh object trees that have just been placed in the scene. The rule of a
    // load (a scene, an additive scene or an instantiated template): every object of the load is
    // in place and findable by name, tag and path before the first awake of that load runs; then
    // awake / enable run root by root in scene order.
    void activateNew(GameObject& root);
    void activateNew(std::span<GameObject* const> roots);

    // ---- invokes and routines ----
    void invoke(Behaviour& b, std::string_view method, float delay, float period);
    void cancelInvoke(const Behaviour& b, std::string_view method);  // empty = all of b's
    bool isInvoking(const Behaviour& b, std::string_view method) const;
    std::uint64_t startRoutine(Behaviour& b, Routine r);
    void stopRoutine(std::uint64_t id);
    void stopRoutines(const Behaviour& b);
    void stopRoutinesOf(const GameObject& g);  // deactivation ends the routines of its components
    std::size_t routineCount() const {
        std::size_t n = 0;
        for (auto& r : routines_) n += r.handle ? 1 : 0;
        return n;
    }

    // ---- application ----
    void broadcastApplicationPause(bool paused);
    void broadcastApplicationFocus(bool focused);
    void broadcastApplicationQuit();

    // Destroys every scene object that is not persistent (scene change).
    void unloadSceneObjects();

private:
    struct InvokeEntry {
        ObjectId target;
        const MethodInfo* method;
        double due;
        float period;
        bool repeating;
        bool cancelled;
    };
    struct RoutineEntry {
        Routine::Handle handle;
        ObjectId owner;
        std::uint64_t id;
        std::int64_t suspendedFrame;
    };
    struct DestroyEntry {
        ObjectId target;
        double due;
    };

    void runStarts();
    void runInvokes();
    void runRoutines();
    bool routineReady(const RoutineEntry& e) const;
    void endOfFrame();
    void destroyNow(GameObject* g);
    void destroyComponentNow(Component* c);
    void compact();
    // Calls f on every system in order. Systems added meanwhile are called at the end of the same
    // pass and removed ones skipped: the list is walked by index, never through iterators a
    // reallocation would leave dangling.
    template <typename F>
    void eachSystem(F&& f) {
        ++systemPasses_;
        for (std::size_t i = 0; i < systems_.size(); ++i)
            if (EngineSystem* s = systems_[i]) f(*s);
        if (--systemPasses_ == 0 && systemsUnsorted_) sortSystems();
    }
    void sortSystems();

    TimeState time_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<EngineSystem*> systems_;
    int systemPasses_ = 0;          // passes over systems_ running now (they nest)
    bool systemsUnsorted_ = false;  // added or removed during a pass
    std::vector<std::unique_ptr<EngineSystem>> owned_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Behaviour*> behaviours_;                // creation order; null once destroyed
    // Per call (fixed update, update, late update): the behaviours whose class overrides it.
    std::vector<Behaviour*> ticks_[kTickKinds];
    void runTicks(int kind);
    void listBehaviour(Behaviour& b);
    void unlistBehaviour(Behaviour& b);
    std::vector<ObjectId> persistent_;
    std::vector<InvokeEntry> invokes_;
    std::vector<RoutineEntry> routines_;
    std::vector<DestroyEntry> destroyQueue_;
    std::uint64_t nextRoutineId_ = 1;
    bool needsCompact_ = false;
    std::vector<GameObject*> destroying_;  // the trees being destroyed (see destroyNow)
};

// Short forms used throughout the game code.
inline GameObject* findObject(std::string_view name) { return Engine::get().find(name); }
inline GameObject* findWithTag(std::string_view tag) { return Engine::get().findWithTag(tag); }
inline void destroy(GameObject* g, float delay = 0) { Engine::get().destroy(g, delay); }
inline void destroy(Component* c, float delay = 0) { Engine::get().destroy(c, delay); }
inline GameObject* instantiate(const GameObject& t, Vec3 p, Vec3 e = {}, GameObject* parent = nullptr) {
    return Engine::get().instantiate(t, p, e, parent);
}
inline void dontDestroyOnLoad(GameObject* g) { Engine::get().dontDestroyOnLoad(g); }

}  // namespace bn
