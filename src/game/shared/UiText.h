// SPDX-License-Identifier: MIT

// Small helpers of the level and menu components: show or hide, play, set a label, the localized
// text of a key, and a scene change behind the loading panel. Each takes a Ref that may be empty.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace bn {
class AudioSource;
class Text;
}  // namespace bn

namespace game {

void setActive(const bn::Ref<bn::GameObject>& r, bool on);
void play(const bn::Ref<bn::AudioSource>& r);
void setText(const bn::Ref<bn::Text>& r, const std::string& s);
// The localized text of `key` when the localization table has it, else `fallback`.
std::string localized(std::string_view key, std::string_view fallback);

// The name a player reads for a level, in the chosen language: its chapter's name and its number
// ("Bamboo Forest 1" for "Truc1"), the fortress for "Boss1", the snow pass for "Tuyet1"; a name
// outside the catalogue as it stands.
std::string levelDisplayName(std::string_view level);
// True when the build list has a scene of this name (any case).
bool sceneExists(std::string_view name);
// Shows the loading panel and loads the scene (deferred to the end of the frame).
void showAndLoad(const bn::Ref<bn::GameObject>& loadingPanel, std::string_view scene);

}  // namespace game
