// SPDX-License-Identifier: MIT

// Small helpers shared by the menu, story and map components, and where a finished or abandoned
// level asks the menu scene to open the map on its chapter.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace bn {
class AudioSource;
class Text;
}  // namespace bn

namespace game::menus {

constexpr const char* kMenuScene = "Select";
constexpr const char* kIntroScene = "cot1";
constexpr const char* kFirstLevelScene = "truc1";

// Map pages, in the order of the chapters.
enum class MapPage : int { Truc = 0, Rung = 1, Nui = 2, Boss = 3 };

// The chapter page a level belongs to ("Truc7" -> Truc, "Boss1" and "Tuyet1" -> Boss); none for
// names outside the catalogue.
std::optional<MapPage> pageOfLevel(std::string_view level);

// The next "Select" opens the map on this level's page (a level just played, or the next one).
void requestMapFor(std::string_view level);
// The pending request, cleared by taking it.
std::optional<std::string> takeMapRequest();
bool hasMapRequest();

// True when the build list has a scene of this name (any case).
bool sceneExists(std::string_view name);

void setActive(const bn::Ref<bn::GameObject>& r, bool on);
void play(const bn::Ref<bn::AudioSource>& r);
void setText(const bn::Ref<bn::Text>& r, const std::string& s);
// The localized text of `key` when the localization table has it, else `fallback`.
std::string localized(std::string_view key, std::string_view fallback);

// Shows the loading panel and loads the scene (deferred to the end of the frame).
void showAndLoad(const bn::Ref<bn::GameObject>& loadingPanel, std::string_view scene);

}  // namespace game::menus

namespace game::menus {
// Puts a UI element's pivot at `p` (its anchored position) or an object at the local point `p`.
void placeAt(bn::GameObject* g, bn::Vec3 p);
bn::Vec3 placement(const bn::GameObject* g);
}  // namespace game::menus
