// SPDX-License-Identifier: MIT

// Routines: C++20 coroutines that span frames.
//
//   Routine Foo::blink() {
//       co_await wait(0.5f);            // game seconds: stalls while the time scale is 0
//       co_await waitRealtime(1.f);     // real seconds
//       co_await waitUntil([this] { return ready; });
//       co_await nextFrame();
//   }
//   startRoutine(blink());
//
// A routine belongs to the behaviour that started it; it ends when that object is destroyed or
// deactivated (stopAllRoutines ends it too). Nothing is resumed after its owner is gone.
#pragma once
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

#include "engine/core/Object.h"

namespace bn {

enum class WaitKind { None, GameSeconds, RealSeconds, Until, NextFrame, Routine };

// Coroutine frames come from size-class free lists, so starting a routine in steady play (a throw,
// a dash) reuses the frame of an earlier one instead of reaching the heap. Main thread only.
namespace routine_frames {
void* allocate(std::size_t size);
void release(void* p, std::size_t size) noexcept;
}  // namespace routine_frames

class Routine {
public:
    struct promise_type {
        static void* operator new(std::size_t size) { return routine_frames::allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { routine_frames::release(p, size); }
        WaitKind wait = WaitKind::None;
        double until = 0;                    // game or real time the wait ends
        bool (*predicate)(void*) = nullptr;  // WaitKind::Until
        void* predicateState = nullptr;
        bool done = false;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

double routineGameTime();
double routineRealTime();

struct WaitSeconds {
    float seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = realtime ? WaitKind::RealSeconds : WaitKind::GameSeconds;
        p.until = (realtime ? routineRealTime() : routineGameTime()) + seconds;
    }
    void await_resume() const noexcept {}
};

template <typename Pred>
struct WaitUntil {
    Pred pred;
    bool await_ready() { return pred(); }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::Until;
        p.predicate = [](void* self) { return static_cast<WaitUntil*>(self)->pred(); };
        p.predicateState = this;  // the awaiter lives in the coroutine frame while suspended
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds, false}; }
inline WaitSeconds waitRealtime(float seconds) { return {seconds, true}; }
template <typename Pred>
WaitUntil<Pred> waitUntil(Pred p) {
    return {std::move(p)};
}
inline NextFrame nextFrame() { return {}; }

}  // namespace bn
