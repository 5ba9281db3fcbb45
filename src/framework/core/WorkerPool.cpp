// SPDX-License-Identifier: MIT

#include "framework/core/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace kesto {
namespace {
// Runs queued jobs on a fixed set of threads started by the constructor. push stores a job under
// mutex_ and wakes one worker; run takes the oldest job under the lock but executes it unlocked,
// so jobs can overlap. On destruction stop_ is raised and the threads are joined, yet workers
// leave only when the queue is empty, so waiting jobs still run.
class Pool {
public:
    Pool() {
        // hardware_concurrency may return 0 when unknown; the clamp turns 0 into 2, keeps 6 and
        // cuts 32 to 8.
        unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { run(); });
    }
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
    }
    void push(WorkerPool::Job job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        cv_.notify_one();
    }
    unsigned size() const { return static_cast<unsigned>(threads_.size()); }

private:
    void run() {
        for (;;) {
            WorkerPool::Job job;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (jobs_.empty()) return;  // stopping, and nothing left to do
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // An exception leaving a thread's function would terminate the process.
            try {
                job();
            } catch (...) {
                bn::Log::error("Kesto::WorkerPool job failed");
            }
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<WorkerPool::Job> jobs_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

Pool& pool() {
    static Pool p;
    return p;
}
}  // namespace

void WorkerPool::queue(Job job) {
    if (job) pool().push(std::move(job));
}
unsigned WorkerPool::threadCount() { return pool().size(); }

}  // namespace kesto
