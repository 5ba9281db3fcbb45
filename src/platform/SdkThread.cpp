// SPDX-License-Identifier: MIT

#include "platform/SdkThread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace platform {
namespace {
// With the stepped clock the thread sleeps until the main thread lets due jobs run; it looks again
// this often so that a change back to the wall clock is noticed.
constexpr std::chrono::milliseconds kSteppedRecheck{50};
// A job is due this little before its time: the clock's seconds and a due time computed from them
// differ in their last bits.
constexpr double kDueSlackSeconds = 1e-6;

class Worker {
public:
    Worker() : thread_([this] { run(); }) {
        listener_ = bn::Clock::addAdvanceListener([this](double now) { settle(now); });
    }
    ~Worker() {
        bn::Clock::removeAdvanceListener(listener_);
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
            jobs_.push_back({bn::Clock::seconds() + delay, seq_++, std::move(job)});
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
        double due;  // bn::Clock::seconds()
        unsigned long seq;
        SdkThread::Job job;
    };
    using Iter = std::vector<Entry>::iterator;
    Iter firstDue() {
        return std::min_element(jobs_.begin(), jobs_.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
    }
    bool dueBy(double t) {
        return std::any_of(jobs_.begin(), jobs_.end(), [t](const Entry& e) { return e.due <= t + kDueSlackSeconds; });
    }
    // Main thread, stepped clock: lets every job due by `now` run and waits until they have.
    void settle(double now) {
        std::unique_lock lock(mutex_);
        horizon_ = now;
        settling_ = true;
        cv_.notify_all();
        idle_.wait(lock, [&] { return !running_ && !dueBy(horizon_); });
        settling_ = false;
    }
    // Whether the first job may run now; waits a while (with the lock released) when not.
    bool mayRun(std::unique_lock<std::mutex>& lock, const Entry& first) {
        if (stop_) return true;
        if (bn::Clock::stepped()) {
            if (settling_ && first.due <= horizon_ + kDueSlackSeconds) return true;
            cv_.wait_for(lock, kSteppedRecheck);
            return false;
        }
        const double wait = first.due - bn::Clock::seconds();
        if (wait <= kDueSlackSeconds) return true;
        cv_.wait_for(lock, std::chrono::duration<double>(wait));
        return false;
    }
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (jobs_.empty()) {
                if (stop_) return;
                cv_.wait(lock);
                continue;
            }
            Iter first = firstDue();
            if (!mayRun(lock, *first)) continue;  // the list may have moved meanwhile
            first = firstDue();
            SdkThread::Job job = std::move(first->job);
            jobs_.erase(first);
            running_ = true;
            lock.unlock();
            try {
                job();
            } catch (...) {
                bn::Log::error("platform: an SDK callback failed");
            }
            lock.lock();
            running_ = false;
            --pending_;
            idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_, idle_;
    std::vector<Entry> jobs_;
    unsigned long seq_ = 0;
    int pending_ = 0;
    bool stop_ = false;
    bool running_ = false;
    bool settling_ = false;
    double horizon_ = 0;
    int listener_ = 0;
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
