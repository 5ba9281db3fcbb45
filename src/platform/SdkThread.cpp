// SPDX-License-Identifier: MIT

#include "platform/SdkThread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace platform {
namespace {
using Clock = std::chrono::steady_clock;

class Worker {
public:
    Worker() : thread_([this] { run(); }) {}
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    void post(SdkThread::Job job, double delay) {
        {
            std::lock_guard lock(mutex_);
            const auto due =
                Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay));
            jobs_.push_back({due, seq_++, std::move(job)});
            ++pending_;
        }
        cv_.notify_all();
    }
    int pending() {
        std::lock_guard lock(mutex_);
        return pending_;
    }

private:
    struct Entry {
        Clock::time_point due;
        unsigned long seq;
        SdkThread::Job job;
    };
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (jobs_.empty()) {
                if (stop_) return;
                cv_.wait(lock);
                continue;
            }
            auto first = std::min_element(jobs_.begin(), jobs_.end(), [](const Entry& a, const Entry& b) {
                return a.due != b.due ? a.due < b.due : a.seq < b.seq;
            });
            if (const Clock::time_point due = first->due; !stop_ && due > Clock::now()) {
                cv_.wait_until(lock, due);  // a copy: posts may move the list while this waits
                continue;
            }
            SdkThread::Job job = std::move(first->job);
            jobs_.erase(first);
            lock.unlock();
            try {
                job();
            } catch (...) {
                bn::Log::error("platform: an SDK callback failed");
            }
            lock.lock();
            --pending_;
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Entry> jobs_;
    unsigned long seq_ = 0;
    int pending_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

Worker& worker() {
    static Worker w;
    return w;
}
}  // namespace

void SdkThread::post(Job job, double delaySeconds) {
    if (job) worker().post(std::move(job), std::max(0.0, delaySeconds));
}
int SdkThread::pending() { return worker().pending(); }

}  // namespace platform
