// SPDX-License-Identifier: MIT

// The stand-in SDKs' own background thread: answers that a real SDK delivers on one of its threads
// (consent updates, dependency checks, ad events) are run here, after an optional delay on the one
// clock (bn::Clock), and reach the framework on this thread. Callers hand them on to the main thread
// themselves.
//
// With the wall clock a job runs once its delay has passed. With the stepped clock jobs run only
// while the main thread waits for them, at the start of a frame (the clock's advance listener):
// every job due by then, and every job those post that is due too, runs before the frame goes on,
// one at a time in the order they came due. So the main thread sees the same answers at the same
// frame on every run of the same script.
#pragma once
#include <functional>

namespace platform {

class SdkThread {
public:
    using Job = std::function<void()>;
    // Runs `job` on the SDK thread after `delaySeconds` (0: as soon as the thread is free). Jobs run
    // one at a time, in the order they become due. A job must not throw, and must not wait for the
    // main thread.
    static void post(Job job, double delaySeconds = 0);
    // Jobs posted and not yet finished.
    static int pending();
};

}  // namespace platform
