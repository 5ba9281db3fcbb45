// SPDX-License-Identifier: MIT

// Small scene components used around the boot.
#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "framework/core/Dispatcher.h"

namespace kesto {

class LogoSceneManager;

// Process-wide registration of one T (a component class). Derive T from SingletonComponent<T>.
template <typename T>
class SingletonComponent : public bn::Behaviour {
public:
    using BaseClass = bn::Behaviour;
    // The registered T; else any T found among the loaded scene objects (then registered); else
    // nothing, with a warning.
    static T* Instance() {
        if (T* t = slot().get()) return t;
        if (bn::Engine::exists())
            for (auto& g : bn::Engine::get().objects())
                if (g && !g->destroyed() && g->inScene())
                    if (T* t = g->getComponent<T>()) {
                        slot() = t;
                        return t;
                    }
        bn::Log::warn("[SingletonComponent] Returning null instance for component of type {}.", T::staticClassName());
        return nullptr;
    }
    static bool Exists() { return slot().get() != nullptr; }

protected:
    void awake() override { SetInstance(); }
    // False (with a warning) when a different T is registered already.
    bool SetInstance() {
        T* self = static_cast<T*>(this);
        T* cur = slot().get();
        if (cur && cur != self) {
            bn::Log::warn("[SingletonComponent] Instance already set for type {}", T::staticClassName());
            return false;
        }
        slot() = self;
        return true;
    }

private:
    static bn::Ref<T>& slot() {
        static bn::Ref<T> r;
        return r;
    }
};

// Keeps its object across scene loads.
class DontDestroyOnLoad : public bn::Behaviour {
    BN_COMPONENT(DontDestroyOnLoad, bn::Behaviour)
public:
    void start() override;
};

// Removes its object outside development builds.
class DebugOnlyObject : public bn::Behaviour {
    BN_COMPONENT(DebugOnlyObject, bn::Behaviour)
public:
    void start() override;
};

// Notch helper of another platform: never needed here, so it removes its object.
class iPhoneXActivator : public bn::Behaviour {
    BN_COMPONENT(iPhoneXActivator, bn::Behaviour)
public:
    bool deviceIsIphoneX = false;
    void awake() override;
};

// Writes "<product> v<version> " and, with a boot controller set, the copyright notice below.
class Version : public bn::Behaviour {
    BN_COMPONENT(Version, bn::Behaviour)
public:
    bn::Ref<LogoSceneManager> manager;
    void start() override;
    // The label text it writes (also used when there is no label widget).
    std::string text() const;
};

// Owns the framework's main-thread dispatcher and drains it once per frame. Lives on the managers
// object; a second copy is removed at once.
class MainThreadDispatcher : public bn::Behaviour {
    BN_COMPONENT(MainThreadDispatcher, bn::Behaviour)
public:
    MainThreadDispatcher() = default;
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    std::shared_ptr<Dispatcher> dispatcher_;
};

// Runs `fn` on the main thread: through the dispatcher when one is live, else at once (callers
// are on the main thread).
void runOnMainThread(Dispatcher::Action fn);

}  // namespace kesto
