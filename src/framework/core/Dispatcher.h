// SPDX-License-Identifier: MIT

// Hands work from other threads (SDK callbacks, pool work) to the engine's main thread.
//
// Frame loop contract: the object that owns the live Dispatcher calls
//     kesto::Dispatcher::drainInstance();   // or instance()->drain()
// once per frame, on the main thread. The dispatcher must be created on the main thread from the
// boot onward and live across scene loads; without it isMainThread() is false on every thread and
// queued actions never run.
#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kesto {

class Dispatcher {
public:
    using Action = std::function<void()>;

    // The first dispatcher created becomes the instance and records the creating thread as the main
    // thread. A later one while an instance is live stays inert (isInstance() is false): its owner
    // destroys it at once.
    Dispatcher();
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    bool isInstance() const { return isInstance_; }
    static Dispatcher* instance();
    static bool instanceExists();

    // True on the thread that created the first instance (kept after that instance is destroyed).
    static bool isMainThread();
    // On the main thread: runs the action before returning. Elsewhere: queues it for the next drain.
    static void InvokeAsync(Action action);
    // Runs the action on the main thread and returns after it has run (or failed). On a worker it
    // waits in 5 ms steps; an exception of the action is reported by the drain, not rethrown here.
    static void Invoke(Action action);

    // Runs every queued action, oldest first, holding the queue lock for the whole drain: actions
    // posted by workers during the drain wait and run on the next one. An action that throws ends
    // this drain (logged); the rest stay queued for the next frame. Never throws.
    void drain();
    // Drains the live instance, if any.
    static void drainInstance();

    // Queued actions (for tests and diagnostics).
    static std::size_t pendingCount();

private:
    bool isInstance_ = false;
};

}  // namespace kesto
