// SPDX-License-Identifier: MIT

#include "game/menus/WallClock.h"

#include <chrono>
#include "engine/core/Clock.h"

namespace game {

namespace {
// The program's one clock: the system clock in a window, the stepped clock in scripted runs.
class SystemWallClock : public WallClock {
public:
    double nowSeconds() const override {
        using namespace std::chrono;
        return duration<double>(bn::Clock::now().time_since_epoch()).count();
    }
};

const SystemWallClock kSystem;
const WallClock* installed = nullptr;
}  // namespace

const WallClock& WallClock::get() { return installed ? *installed : kSystem; }
void WallClock::install(const WallClock* clock) { installed = clock; }

}  // namespace game
