// SPDX-License-Identifier: MIT

// The look of a level beyond its tiles: the scene key "theme" names one, and the level scene gets
// that theme's six parallax layers (the sprites of "Background_00".."05", whose parallax factors
// stay the camera follower's), its backdrop colour and its weather layer:
//   {"include": ["scenes/level_template.json"], "map": "levels/rung1.tmj", "theme": "forest"}
// A scene without the key keeps the template's bamboo look. The tiles come with the map's
// tileset (tools/gen_levels.py picks both by chapter) and the music with the level controller's
// draw by chapter.
#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Math.h"

namespace bn {
class SceneBuildContext;
}

namespace game {

enum class LevelThemeKind { bamboo, forest, mountain, snow, fortress };

struct LevelThemeInfo {
    LevelThemeKind kind;
    const char* name;         // as scenes write it
    const char* backgrounds;  // sprite sheet with the frames bg_00 (sky) .. bg_05 (foreground)
    const char* weather;      // prefab of the weather layer carried by the camera; empty: none
    bn::Color backdrop;       // the camera's clear colour, seen below and between the layers
};

// Null for a name no theme has.
const LevelThemeInfo* findLevelTheme(std::string_view name);

// What the scene key "theme" does (registered with the scene loader).
void buildLevelTheme(const nlohmann::json& value, bn::SceneBuildContext& ctx);

}  // namespace game
