// SPDX-License-Identifier: MIT

// Facts about the game shared by its layers.
#pragma once

namespace game {
inline constexpr const char* kFirstLevel = "truc1";
}
