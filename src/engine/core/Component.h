// SPDX-License-Identifier: MIT

// Components and behaviours: what scene objects are made of, and the lifecycle the engine drives.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace bn {

class GameObject;
class Transform;
class Routine;
struct Collision2D;
class Collider2D;

class Component : public Object {
public:
    Component() = default;
    // Copies go through the registry (ClassInfo::copyOf): settings only, never identity or state.
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    static constexpr const char* staticClassName() { return "Component"; }
    static const ClassInfo*& classInfoSlot();
    static const ClassInfo* staticClassInfo() { return classInfoSlot(); }
    virtual const ClassInfo* classInfo() const { return staticClassInfo(); }
    const std::string& className() const;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(std::string_view t) const;

    template <typename T>
    T* getComponent() const;
    template <typename T>
    T* getComponentInChildren() const;
    template <typename T>
    T* getComponentInParent() const;

    // Named message to this component's object (every component with the operation runs it).
    void sendMessage(std::string_view name, const Arg& arg = {}, bool requireReceiver = false) const;

    // Lifecycle hooks. Only behaviours are enabled/disabled and updated.
    virtual void awake() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationQuit() {}
    virtual void onCollisionEnter2D(const Collision2D&) {}
    virtual void onCollisionStay2D(const Collision2D&) {}
    virtual void onCollisionExit2D(const Collision2D&) {}
    virtual void onTriggerEnter2D(Collider2D&) {}
    virtual void onTriggerStay2D(Collider2D&) {}
    virtual void onTriggerExit2D(Collider2D&) {}

    // Called by the engine when the component is cloned from a template: `source` is the original,
    // after every field of the copy has been remapped. Most classes need nothing here.
    virtual void onCloned(const Component& /*source*/) {}

    bool isBehaviour() const { return behaviour_; }
    // CallbackBit set of the callbacks this component's class overrides (all when unregistered).
    // Asked per receiver in every contact delivery: worked out once, on the first ask.
    std::uint32_t callbackMask() const {
        if (callbacks_ == kCallbacksUnknown) callbacks_ = computeCallbackMask();
        return callbacks_;
    }
    bool destroyed() const { return destroyed_; }

protected:
    bool behaviour_ = false;

private:
    friend class GameObject;
    friend class Engine;
    static constexpr std::uint32_t kCallbacksUnknown = ~0u;
    std::uint32_t computeCallbackMask() const;
    mutable std::uint32_t callbacks_ = kCallbacksUnknown;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool destroyed_ = false;
};

class Behaviour : public Component {
public:
    Behaviour() { behaviour_ = true; }

    static constexpr const char* staticClassName() { return "Behaviour"; }
    static const ClassInfo*& classInfoSlot();
    static const ClassInfo* staticClassInfo() { return classInfoSlot(); }
    const ClassInfo* classInfo() const override { return staticClassInfo(); }
    using BaseClass = Component;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}

    // Delayed calls of this component's own named operations, in game time.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float period);
    void cancelInvoke();  // every pending invoke of this component
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;

    // Routines (coroutines) owned by this behaviour.
    // Runs the routine up to its first wait now; returns an id for stopRoutine.
    std::uint64_t startRoutine(Routine r);
    void stopRoutine(std::uint64_t id);
    void stopAllRoutines();

private:
    friend class GameObject;
    friend class SceneBuildContext;
    friend class Engine;
    bool enabled_ = true;
    bool started_ = false;
    bool enableCalled_ = false;                                  // onEnable ran and onDisable has not
    std::size_t listIndex_ = SIZE_MAX;                           // slot in the engine's behaviour list
    std::size_t tickIndex_[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};  // slots in its per-call lists
};

// Which callbacks C overrides, decided from the member pointer types: &C::f names the class that
// last declared f, so it is Component's (or Behaviour's) own exactly when nothing overrides it.
template <typename C>
struct CallbackMask {
    template <typename Own, typename Decl>
    static constexpr std::uint32_t bit(std::uint32_t b) {
        return std::is_same_v<Own, Decl> ? 0u : b;
    }
    static constexpr std::uint32_t value() {
        using Col = void (Component::*)(const Collision2D&);
        using Trig = void (Component::*)(Collider2D&);
        std::uint32_t m = bit<decltype(&C::onCollisionEnter2D), Col>(kOnCollisionEnter) |
                          bit<decltype(&C::onCollisionStay2D), Col>(kOnCollisionStay) |
                          bit<decltype(&C::onCollisionExit2D), Col>(kOnCollisionExit) |
                          bit<decltype(&C::onTriggerEnter2D), Trig>(kOnTriggerEnter) |
                          bit<decltype(&C::onTriggerStay2D), Trig>(kOnTriggerStay) |
                          bit<decltype(&C::onTriggerExit2D), Trig>(kOnTriggerExit);
        if constexpr (std::is_base_of_v<Behaviour, C>) {
            using Tick = void (Behaviour::*)();
            m |= bit<decltype(&C::update), Tick>(kUpdate) | bit<decltype(&C::fixedUpdate), Tick>(kFixedUpdate) |
                 bit<decltype(&C::lateUpdate), Tick>(kLateUpdate);
        }
        return m;
    }
};

}  // namespace bn
