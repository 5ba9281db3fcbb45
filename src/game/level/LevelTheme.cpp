// SPDX-License-Identifier: MIT

#include "game/level/LevelTheme.h"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace game {

namespace {

// Turns a scene's "theme" value into field settings and an optional weather object. The name is
// looked up in a constant table; the matching row supplies the sprite folder for the six
// background layers, the camera's background colour and the weather prefab. The scene must already
// provide the background objects and the camera, since only the weather is created here. Problems
// are reported through the build context, and a missing layer does not stop the others. The
// handler registers itself with the scene manager during static initialisation.
constexpr int kLayerCount = 6;  // "Background_00".."05"
constexpr const char* kCameraPath = "Main Camera";
constexpr const char* kWeatherName = "Weather";

// An empty fourth value means the theme has no weather, as for bamboo and fortress.
constexpr LevelThemeInfo kThemes[] = {
    {LevelThemeKind::bamboo, "bamboo", "backgrounds", "", {0.55f, 0.78f, 0.92f, 1}},
    {LevelThemeKind::forest,
     "forest",
     "backgrounds_forest",
     "prefabs/weather_falling_leaves.json",
     {0.16f, 0.25f, 0.19f, 1}},
    {LevelThemeKind::mountain,
     "mountain",
     "backgrounds_mountain",
     "prefabs/weather_drifting_mist.json",
     {0.42f, 0.48f, 0.56f, 1}},
    {LevelThemeKind::snow, "snow", "backgrounds_snow", "prefabs/weather_snowfall.json", {0.80f, 0.86f, 0.93f, 1}},
    {LevelThemeKind::fortress, "fortress", "backgrounds_fortress", "", {0.47f, 0.15f, 0.18f, 1}},
};

std::string knownThemes() {
    std::string s;
    for (const LevelThemeInfo& t : kThemes) s += (s.empty() ? "" : ", ") + std::string(t.name);
    return s;
}

// Finds a component by its registered class name, so the renderer and camera types need not be
// included. A null object or an unregistered class gives nullptr, which lets callers pass a failed
// resolve straight in.
bn::Component* componentOf(bn::GameObject* g, const char* cls) {
    const bn::ClassInfo* ci = bn::Registry::instance().find(cls);
    return g && ci ? g->getComponent(*ci) : nullptr;
}

}  // namespace

const LevelThemeInfo* findLevelTheme(std::string_view name) {
    // The returned pointer refers to the constant table, so it stays valid for the whole run.
    for (const LevelThemeInfo& t : kThemes)
        if (name == t.name) return &t;
    return nullptr;
}

void buildLevelTheme(const nlohmann::json& value, bn::SceneBuildContext& ctx) {
    // The type test comes first because get<std::string>() throws on a JSON value that is not a
    // string; a number or null reaches the error below instead.
    const LevelThemeInfo* theme = value.is_string() ? findLevelTheme(value.get<std::string>()) : nullptr;
    if (!theme) {
        ctx.error("\"theme\" " + value.dump() + " is none of " + knownThemes());
        return;
    }
    const std::string where = std::string("theme \"") + theme->name + "\"";
    for (int i = 0; i < kLayerCount; ++i) {
        // "Background_05" needs 14 bytes with its terminator, so 16 are enough for two-digit
        // layers.
        char name[16];
        std::snprintf(name, sizeof name, "Background_%02d", i);
        bn::Component* sprite = componentOf(ctx.resolve(name), "SpriteRenderer");
        if (!sprite) {
            ctx.error(where + ": no object \"" + name + "\" with a SpriteRenderer to draw layer " + std::to_string(i));
            continue;
        }
        char frame[16];
        std::snprintf(frame, sizeof frame, "/bg_%02d", i);
        // For forest layer 3 the sprite becomes "backgrounds_forest/bg_03".
        ctx.deferFields(*sprite, {{"sprite", std::string(theme->backgrounds) + frame}}, where + ": " + name);
    }
    bn::GameObject* camera = ctx.resolve(kCameraPath);
    // A missing camera is passed over silently here; it is reported further down, and only for a
    // theme with weather.
    if (bn::Component* cam = componentOf(camera, "Camera")) {
        const bn::Color& c = theme->backdrop;
        ctx.deferFields(*cam, {{"backgroundColor", {c.r, c.g, c.b, c.a}}}, where + ": " + kCameraPath);
    }
    if (*theme->weather == '\0') return;
    // The weather rides with the camera: its particles are born around the view wherever it goes
    // and then fall through the world on their own.
    if (!camera) {
        ctx.error(where + ": no \"" + std::string(kCameraPath) + "\" to carry its weather");
        return;
    }
    ctx.buildObject({{"prefab", theme->weather}, {"name", kWeatherName}}, camera, kCameraPath);
}

namespace {
// The constant exists for its initialiser, which registers the handler as a side effect.
const bool kRegistered = [] {
    bn::SceneManager::registerExtension("theme", &buildLevelTheme);
    return true;
}();
}  // namespace

}  // namespace game
