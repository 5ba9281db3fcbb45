// SPDX-License-Identifier: MIT

// The stand-in SDKs' own background thread: answers that a real SDK delivers on one of its threads
// (consent updates, dependency checks) are run here, after an optional wall-clock delay, and reach
// the framework on this thread. Callers hand them on to the main thread themselves.
#pragma once
#include <functional>

namespace platform {

class SdkThread {
public:
    using Job = std::function<void()>;
    // Runs `job` on the SDK thread after `delaySeconds` (0: as soon as the thread is free). Jobs run
    // one at a time, in the order they become due. A job must not throw.
    static void post(Job job, double delaySeconds = 0);
    // Jobs posted and not yet finished.
    static int pending();
};

}  // namespace platform
