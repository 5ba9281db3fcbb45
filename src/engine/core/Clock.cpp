// SPDX-License-Identifier: MIT

#include "engine/core/Clock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace bn {
namespace {
using Steady = std::chrono::steady_clock;
using std::chrono::nanoseconds;

// seconds() never runs back, also across a change of mode: each mode takes over the count where
// the other left it.
struct ClockState {
    std::atomic<int> mode{static_cast<int>(Clock::Mode::Wall)};
    // Fixed when clockState() first runs; the steady count is measured from here.
    const Steady::time_point origin = Steady::now();
    std::atomic<std::int64_t> wallShiftNs{0};    // added to the steady count (after a stepped spell)
    std::atomic<std::int64_t> steppedNs{0};      // the stepped count
    std::atomic<std::int64_t> steppedBaseNs{0};  // unix time (ns) at which the stepped count is 0
    std::mutex listenersMutex;
    std::map<int, Clock::Listener> listeners;
    int nextListener = 1;
};
ClockState& clockState() {
    // Made on first use, so static constructors elsewhere can read the clock whatever order they
    // run in.
    static ClockState s;
    return s;
}

std::int64_t steadyNs() {
    ClockState& s = clockState();
    return std::chrono::duration_cast<nanoseconds>(Steady::now() - s.origin).count() + s.wallShiftNs.load();
}
std::int64_t countNs() { return Clock::stepped() ? clockState().steppedNs.load() : steadyNs(); }
std::int64_t unixNs(Clock::WallTime t) { return std::chrono::duration_cast<nanoseconds>(t.time_since_epoch()).count(); }
}  // namespace

Clock::WallTime Clock::steppedEpoch() { return WallTime(std::chrono::seconds(kSteppedEpochUnixSeconds)); }

void Clock::useWall() {
    ClockState& s = clockState();
    if (!stepped()) return;
    const std::int64_t count = s.steppedNs.load();
    const std::int64_t raw = std::chrono::duration_cast<nanoseconds>(Steady::now() - s.origin).count();
    // If stepping ran ahead, the shift closes the gap: at 5 s stepped and 3 s raw it becomes 2 s,
    // so the count goes on from 5 s. If real time ran ahead (5 s against 9 s), the old shift
    // stays, and the count jumps forward instead of back.
    s.wallShiftNs = std::max(s.wallShiftNs.load(), count - raw);
    // Set last, so a thread that sees Wall also sees the new shift.
    s.mode = static_cast<int>(Mode::Wall);
}

void Clock::useStepped(WallTime start) {
    ClockState& s = clockState();
    const std::int64_t count = countNs();
    s.steppedNs = count;
    // Offset so that now() gives `start` at the switch: start 1000 s with a count of 5 s gives
    // base 995 s, and 995 + 5 = 1000. Called while already stepped, it moves the date and leaves
    // seconds() alone.
    s.steppedBaseNs = unixNs(start) - count;
    s.mode = static_cast<int>(Mode::Stepped);
}

Clock::Mode Clock::mode() { return static_cast<Mode>(clockState().mode.load()); }

void Clock::advance(double seconds) {
    if (!stepped() || !(seconds > 0) || !std::isfinite(seconds)) return;
    ClockState& s = clockState();
    s.steppedNs += static_cast<std::int64_t>(std::llround(seconds * 1e9));
    std::vector<Listener> targets;
    {
        // Copied under the lock and called after it is released, so a listener may add or remove
        // listeners without deadlock. One removed during the pass may still get this call.
        std::lock_guard lock(s.listenersMutex);
        for (auto& [id, l] : s.listeners) targets.push_back(l);
    }
    const double now = Clock::seconds();
    for (auto& l : targets) l(now);
}

Clock::WallTime Clock::now() {
    if (!stepped()) return std::chrono::system_clock::now();
    const ClockState& s = clockState();
    return WallTime(
        std::chrono::duration_cast<WallTime::duration>(nanoseconds(s.steppedBaseNs.load() + s.steppedNs.load())));
}

double Clock::seconds() { return static_cast<double>(countNs()) / 1e9; }

std::int64_t Clock::unixMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
}
Clock::WallTime Clock::fromUnixMillis(std::int64_t ms) {
    return WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::milliseconds(ms)));
}

int Clock::addAdvanceListener(Listener l) {
    ClockState& s = clockState();
    std::lock_guard lock(s.listenersMutex);
    // Ids count upwards and the map is ordered by id, so listeners run in the order they were
    // added.
    const int id = s.nextListener++;
    s.listeners[id] = std::move(l);
    return id;
}

void Clock::removeAdvanceListener(int id) {
    ClockState& s = clockState();
    std::lock_guard lock(s.listenersMutex);
    s.listeners.erase(id);
}

SteppedClockScope::SteppedClockScope(Clock::WallTime start) : wasStepped_(Clock::stepped()), wasAt_(Clock::now()) {
    Clock::useStepped(start);
}
SteppedClockScope::~SteppedClockScope() {
    // A nested scope puts the outer date back to where it was, while seconds() keeps what was
    // gained inside.
    if (wasStepped_) Clock::useStepped(wasAt_);
    else Clock::useWall();
}

}  // namespace bn
