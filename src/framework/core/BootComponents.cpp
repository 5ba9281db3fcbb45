// SPDX-License-Identifier: MIT

#include "framework/core/BootComponents.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Registry.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/LogoManager.h"
#include "framework/core/UiBridge.h"

namespace kesto {

// Sets up small scene components and the hand-over to the main thread. MainThreadDispatcher
// creates a Dispatcher in awake(), drains it in update() and releases it in onDestroy(). While one
// is live, runOnMainThread() goes through it; otherwise it calls the function directly.
void DontDestroyOnLoad::start() { bn::dontDestroyOnLoad(gameObject()); }

void DebugOnlyObject::start() {
    if (!bn::Application::isDevelopmentBuild()) bn::destroy(gameObject());
}

void iPhoneXActivator::awake() { bn::destroy(gameObject()); }

std::string Version::text() const {
    std::string t = bn::Application::productName() + " v" + bn::Application::version() + " ";
    // The manager reference and its settings are both optional; without either, the text ends
    // after the version and its trailing space.
    if (LogoSceneManager* m = manager.get())
        if (KestoSettings* s = m->settings()) t += "\n" + s->copyrightNotice;
    return t;
}

void Version::start() {
    ui::setLabel(*gameObject(), text());
    ui::setLabelFontSize(*gameObject(), 18);
}

void MainThreadDispatcher::awake() {
    if (Dispatcher::instanceExists()) {
        // Removes only this component, not its object; dispatcher_ stays null, which update()
        // checks for.
        bn::destroy(this);
        return;
    }
    dispatcher_ = std::make_shared<Dispatcher>();
}

void MainThreadDispatcher::update() {
    if (dispatcher_) dispatcher_->drain();
}

void MainThreadDispatcher::onDestroy() { dispatcher_.reset(); }

void runOnMainThread(Dispatcher::Action fn) {
    if (Dispatcher::instanceExists()) Dispatcher::InvokeAsync(std::move(fn));
    else fn();
}

BN_REGISTER(DontDestroyOnLoad) {}
BN_REGISTER(DebugOnlyObject) {}
BN_REGISTER(iPhoneXActivator) { c.field("deviceIsIphoneX", &iPhoneXActivator::deviceIsIphoneX); }
BN_REGISTER(Version) { c.field("manager", &Version::manager); }
BN_REGISTER(MainThreadDispatcher) {}

}  // namespace kesto
