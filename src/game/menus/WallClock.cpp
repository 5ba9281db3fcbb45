// SPDX-License-Identifier: MIT

#include "game/menus/WallClock.h"

#include <chrono>

namespace game {

namespace {
class SystemWallClock : public WallClock {
public:
    double nowSeconds() const override {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
};

const SystemWallClock kSystem;
const WallClock* installed = nullptr;
}  // namespace

const WallClock& WallClock::get() { return installed ? *installed : kSystem; }
void WallClock::install(const WallClock* clock) { installed = clock; }

}  // namespace game
