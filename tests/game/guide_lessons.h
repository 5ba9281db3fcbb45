// SPDX-License-Identifier: MIT

// The guide's lessons by their preference keys: runs that start past the guide mark them all done,
// so the level's controls are in place from the first frame.
#pragma once
#include <array>

#include "engine/core/PlayerPrefs.h"

namespace gametest {

inline constexpr std::array<const char*, 7> kGuideLessons = {
    "GuideMove", "GuideJump", "GuideDoubleJump", "GuideWallJump", "GuideShuriken", "GuideDash", "GuideTransform"};

inline void markGuideLessonsDone() {
    for (const char* k : kGuideLessons) bn::PlayerPrefs::setInt(k, 1);
}

}  // namespace gametest
