// SPDX-License-Identifier: MIT

#include "game/shared/UiText.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "framework/core/LocalizationManager.h"

namespace game {

void setActive(const bn::Ref<bn::GameObject>& r, bool on) {
    if (bn::GameObject* o = r.get()) o->setActive(on);
}
void play(const bn::Ref<bn::AudioSource>& r) {
    if (bn::AudioSource* a = r.get()) a->play();
}
void setText(const bn::Ref<bn::Text>& r, const std::string& s) {
    if (bn::Text* t = r.get()) t->setText(s);
}

std::string localized(std::string_view key, std::string_view fallback) {
    return kesto::LocalizationManager::Localized(key, fallback);
}

bool sceneExists(std::string_view name) { return bn::Engine::get().scenes().indexOf(name) >= 0; }

void showAndLoad(const bn::Ref<bn::GameObject>& loadingPanel, std::string_view scene) {
    setActive(loadingPanel, true);
    bn::Engine::get().scenes().loadScene(scene);
}

}  // namespace game
