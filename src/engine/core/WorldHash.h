// SPDX-License-Identifier: MIT

// A hash of the world's state for replays: every active object's name, position and rotation,
// every body's velocity, and every value field of the classes registered here (the game adds its
// level controller, so its counters are part of the state a replay must reproduce).
#pragma once
#include <cstdint>
#include <string>

namespace bn {

class WorldHash {
public:
    // Value fields (bool, int, float, enum, string, vectors, colours) of this class join the hash.
    static bool addClass(std::string className);
    // The hash of the running engine's world (0 when there is no engine).
    static std::uint64_t compute();
};

}  // namespace bn
