// SPDX-License-Identifier: MIT

// The one clock of the running program. The framework and every platform stand-in read time here,
// never from the system clocks directly:
//
//   Wall     the system clock (window runs): wall time and a steady seconds count since start.
//   Stepped  moves only when the main loop advances it, by each frame's real step (headless,
//            automation, replay and recorded runs). It starts at a given wall time, so dates read
//            from it are dates too, and the same script gives the same times on every run.
//
// The executable chooses the mode before the first scene loads; Engine::tick advances the stepped
// clock at the start of every frame, then runs the advance listeners (the SDK thread hands over
// every answer that has come due there, so the frame that follows sees them in a fixed order).
// Reads are safe on any thread; useWall, useStepped and advance belong to the main thread.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

namespace bn {

class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;
    enum class Mode : int { Wall, Stepped };

    // Where a stepped clock starts when nothing else says: 2026-01-01 00:00:00 UTC.
    static constexpr std::int64_t kSteppedEpochUnixSeconds = 1767225600;
    static WallTime steppedEpoch();

    static void useWall();
    static void useStepped(WallTime start);
    static Mode mode();
    static bool stepped() { return mode() == Mode::Stepped; }

    // Stepped: moves the clock on by `seconds` (not finite or not positive: no move) and runs the
    // advance listeners. Wall: nothing.
    static void advance(double seconds);

    // Wall time: the system clock, or the stepped clock's start plus its seconds.
    static WallTime now();
    // Seconds since the clock was set (steady in Wall mode), for latencies and spacing.
    static double seconds();
    // Whole milliseconds since 1970 of now() (replay headers, the data folder's clock file).
    static std::int64_t unixMillis();
    static WallTime fromUnixMillis(std::int64_t ms);

    // Called on the main thread after every advance of the stepped clock, with seconds().
    using Listener = std::function<void(double seconds)>;
    static int addAdvanceListener(Listener l);
    static void removeAdvanceListener(int id);
};

// Sets the stepped clock for the lifetime of a scope and restores the clock it found (tests).
class SteppedClockScope {
public:
    explicit SteppedClockScope(Clock::WallTime start = Clock::steppedEpoch());
    ~SteppedClockScope();
    SteppedClockScope(const SteppedClockScope&) = delete;
    SteppedClockScope& operator=(const SteppedClockScope&) = delete;

private:
    bool wasStepped_;
    Clock::WallTime wasAt_;
};

}  // namespace bn
