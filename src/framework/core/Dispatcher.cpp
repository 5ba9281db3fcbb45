// SPDX-License-Identifier: MIT

#include "framework/core/Dispatcher.h"

#include <chrono>
#include <exception>

#include "engine/core/Log.h"

namespace kesto {
namespace {
// Class-wide state. Never destroyed: pool threads may still post while the process exits.
struct State {
    // Guards only the queue; the other members are atomics, so instance() and isMainThread() need
    // no lock.
    std::mutex lockObject;
    std::deque<Dispatcher::Action> actions;
    std::atomic<Dispatcher*> instance{nullptr};
    std::atomic<bool> mainThreadSet{false};
    std::atomic<std::thread::id> mainThread{};
};
State& state() {
    static State* s = new State;
    return *s;
}
}  // namespace

Dispatcher::Dispatcher() {
    State& s = state();
    Dispatcher* expected = nullptr;
    // Only the first dispatcher wins this exchange; a later one keeps isInstance_ false, which
    // turns its drain() and destructor into no-ops.
    if (!s.instance.compare_exchange_strong(expected, this)) return;
    isInstance_ = true;
    s.mainThread.store(std::this_thread::get_id());
    // Set after the id, so a thread that sees the flag also reads the recorded id.
    s.mainThreadSet.store(true);
}

Dispatcher::~Dispatcher() {
    if (!isInstance_) return;
    Dispatcher* self = this;
    state().instance.compare_exchange_strong(self, nullptr);
}

Dispatcher* Dispatcher::instance() { return state().instance.load(); }
bool Dispatcher::instanceExists() { return instance() != nullptr; }

bool Dispatcher::isMainThread() {
    State& s = state();
    return s.mainThreadSet.load() && s.mainThread.load() == std::this_thread::get_id();
}

void Dispatcher::InvokeAsync(Action action) {
    if (!action) return;
    // Runs inline without taking the lock, so an action running inside drain() can call this
    // without deadlocking. It also overtakes work already queued, and its exceptions reach the
    // caller.
    if (isMainThread()) {
        action();
        return;
    }
    State& s = state();
    std::lock_guard lock(s.lockObject);
    s.actions.push_back(std::move(action));
}

void Dispatcher::Invoke(Action action) {
    if (!action) return;
    if (isMainThread()) {
        action();
        return;
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    InvokeAsync([done, action = std::move(action)] {
        // The destructor sets the flag even when the action throws; otherwise the waiting worker
        // would loop forever.
        struct SetDone {
            std::atomic<bool>& flag;
            ~SetDone() { flag.store(true); }
        } guard{*done};
        action();
    });
    while (!done->load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void Dispatcher::drain() {
    if (!isInstance_) return;
    State& s = state();
    // The mutex is not recursive, so a queued action must not call drain() or pendingCount().
    std::lock_guard lock(s.lockObject);
    while (!s.actions.empty()) {
        Action action = std::move(s.actions.front());
        // Removed before it runs, so an action that throws is not retried on the next drain.
        s.actions.pop_front();
        try {
            action();
        } catch (const std::exception& e) {
            bn::Log::error("Kesto::Dispatcher action failed: {}", e.what());
            return;
        } catch (...) {
            bn::Log::error("Kesto::Dispatcher action failed with an unknown error");
            return;
        }
    }
}

void Dispatcher::drainInstance() {
    if (Dispatcher* d = instance()) d->drain();
}

std::size_t Dispatcher::pendingCount() {
    State& s = state();
    std::lock_guard lock(s.lockObject);
    return s.actions.size();
}

}  // namespace kesto
