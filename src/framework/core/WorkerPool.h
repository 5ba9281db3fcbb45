// SPDX-License-Identifier: MIT

// The thread pool behind Future::Process: a fixed set of worker threads taking jobs first in, first out.
#pragma once
#include <functional>

namespace kesto {

class WorkerPool {
public:
    using Job = std::function<void()>;
    // Queues a job; the pool starts on first use and joins its threads at process exit.
    // A job must not throw (Future::Process catches for its own function).
    static void queue(Job job);
    static unsigned threadCount();
};

}  // namespace kesto
