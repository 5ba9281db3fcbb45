// SPDX-License-Identifier: MIT

// How tests start a level run: a fresh engine over an empty data folder, and the guide's lessons by
// their preference keys (runs that start past the guide mark them all done, so the level's controls
// are in place from the first frame).
#pragma once
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/input/Input.h"

namespace gametest {

inline constexpr std::array<const char*, 7> kGuideLessons = {
    "GuideMove", "GuideJump", "GuideDoubleJump", "GuideWallJump", "GuideShuriken", "GuideDash", "GuideTransform"};

// A fresh engine and input state over an empty data folder named after `tag` and this process, with
// no stored preferences. Returns the folder; the caller removes it when done.
inline std::filesystem::path startFreshRun(const std::string& tag) {
    bn::Engine::reset();
    bn::Input::reset();
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("bn-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    bn::Paths::setDataDir(data);
    bn::PlayerPrefs::reset();
    return data;
}

inline void markGuideLessonsDone() {
    for (const char* k : kGuideLessons) bn::PlayerPrefs::setInt(k, 1);
}

}  // namespace gametest
