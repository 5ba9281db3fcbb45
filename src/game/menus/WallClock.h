// SPDX-License-Identifier: MIT

// Wall-clock time for what counts real time also while the game is closed (the lives' regeneration):
// seconds since 1970-01-01 00:00:00 UTC, with fraction. Read through one interface so that tests
// can set and move it; the system clock unless one is installed.
#pragma once

namespace game {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual double nowSeconds() const = 0;

    // The clock in use.
    static const WallClock& get();
    // Installs a clock (not owned; nullptr restores the system clock).
    static void install(const WallClock* clock);
};

// A clock that stands still until it is set or moved (tests, replays).
class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(double start = 1.7e9) : now_(start) {}
    double nowSeconds() const override { return now_; }
    void set(double s) { now_ = s; }
    void advance(double s) { now_ += s; }

private:
    double now_;
};

}  // namespace game
