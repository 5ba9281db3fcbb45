// SPDX-License-Identifier: MIT

#include "game/menus/MenuCommon.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "framework/core/LocalizationManager.h"

namespace game::menus {

namespace {
std::optional<std::string>& pending() {
    static std::optional<std::string> p;
    return p;
}
}  // namespace

std::optional<MapPage> pageOfLevel(std::string_view level) {
    auto starts = [&](std::string_view p) { return level.size() > p.size() && level.substr(0, p.size()) == p; };
    if (starts("Truc")) return MapPage::Truc;
    if (starts("Rung")) return MapPage::Rung;
    if (starts("Nui")) return MapPage::Nui;
    if (level == "Boss1" || level == "Tuyet1") return MapPage::Boss;
    return std::nullopt;
}

void requestMapFor(std::string_view level) { pending() = std::string(level); }
std::optional<std::string> takeMapRequest() {
    auto r = pending();
    pending().reset();
    return r;
}
bool hasMapRequest() { return pending().has_value(); }

bool sceneExists(std::string_view name) { return bn::Engine::get().scenes().indexOf(name) >= 0; }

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

void showAndLoad(const bn::Ref<bn::GameObject>& loadingPanel, std::string_view scene) {
    setActive(loadingPanel, true);
    bn::Engine::get().scenes().loadScene(scene);
}

}  // namespace game::menus

#include "engine/ui/Canvas.h"

namespace game::menus {
void placeAt(bn::GameObject* g, bn::Vec3 p) {
    if (!g) return;
    if (auto* rt = g->getComponent<bn::RectTransform>()) rt->anchoredPosition = {p.x, p.y};
    else g->transform()->setLocalPosition(p);
}
bn::Vec3 placement(const bn::GameObject* g) {
    if (!g) return {};
    if (auto* rt = g->getComponent<bn::RectTransform>()) return {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
    return g->transform()->localPosition();
}
}  // namespace game::menus
