// SPDX-License-Identifier: MIT

#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace bn {

// Null until the class is registered. Being a function-local static, the slot is ready whichever
// static constructor writes it first; registration assigns through the returned reference.
const ClassInfo*& Component::classInfoSlot() {
    static const ClassInfo* info = nullptr;
    return info;
}
const ClassInfo*& Behaviour::classInfoSlot() {
    static const ClassInfo* info = nullptr;
    return info;
}

namespace {
struct BaseRegistration {
    BaseRegistration() {
        auto& comp = Registry::instance().add("Component");
        comp.isInstance = [](const Component&) { return true; };
        comp.callbacks = 0;  // the bases' callbacks do nothing
        Component::classInfoSlot() = &comp;
        auto& beh = Registry::instance().add("Behaviour");
        beh.baseName = "Component";
        // Behaviour's constructor sets the flag this reads, so derived classes pass too, without a
        // dynamic_cast.
        beh.isInstance = [](const Component& c) { return c.isBehaviour(); };
        beh.callbacks = 0;
        Behaviour::classInfoSlot() = &beh;
        ClassBuilder<Behaviour> b(beh);
        b.property<bool>("enabled", &Behaviour::enabled, &Behaviour::setEnabled);
    }
};
// Registered before any class that derives from them is used (lookups are by name, at run time).
const BaseRegistration gBaseRegistration;
}  // namespace

Component::~Component() = default;

// An unregistered class counts as overriding everything: it costs empty calls, but no callback it
// does override is skipped.
std::uint32_t Component::computeCallbackMask() const {
    const ClassInfo* ci = classInfo();
    return ci ? ci->callbacks : kAllCallbacks;
}

const std::string& Component::className() const {
    // Static because the caller gets a reference, which must outlive the call.
    static const std::string unknown = "Component";
    auto* ci = classInfo();
    return ci ? ci->name : unknown;
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
// Unlike transform() and compareTag(), name() and tag() need an owning object: they return
// references taken from it and have nothing to give without one.
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::compareTag(std::string_view t) const { return gameObject_ && gameObject_->compareTag(t); }

void Component::sendMessage(std::string_view name, const Arg& arg, bool requireReceiver) const {
    if (gameObject_) gameObject_->sendMessage(name, arg, requireReceiver);
}

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    GameObject* g = gameObject();
    // Off the active tree only the flag is kept. enableCalled_ flips before each callback, so a
    // setEnabled(false) made inside onEnable still runs the matching onDisable, and neither runs
    // twice in a row.
    if (!g || !g->activeInHierarchy() || destroyed()) return;
    if (on && !enableCalled_) {
        enableCalled_ = true;
        onEnable();
    } else if (!on && enableCalled_) {
        enableCalled_ = false;
        onDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const { return activeAndEnabled(*this); }

// The period of -1 marks a single call: Engine::invoke repeats only for periods of 0 or more.
void Behaviour::invoke(std::string_view method, float delay) { Engine::get().invoke(*this, method, delay, -1.f); }
void Behaviour::invokeRepeating(std::string_view method, float delay, float period) {
    Engine::get().invoke(*this, method, delay, period);
}
// An empty name matches each pending method.
void Behaviour::cancelInvoke() { Engine::get().cancelInvoke(*this, {}); }
void Behaviour::cancelInvoke(std::string_view method) { Engine::get().cancelInvoke(*this, method); }
bool Behaviour::isInvoking(std::string_view method) const { return Engine::get().isInvoking(*this, method); }
std::uint64_t Behaviour::startRoutine(Routine r) { return Engine::get().startRoutine(*this, std::move(r)); }
void Behaviour::stopRoutine(std::uint64_t id) { Engine::get().stopRoutine(id); }
void Behaviour::stopAllRoutines() { Engine::get().stopRoutines(*this); }

}  // namespace bn
