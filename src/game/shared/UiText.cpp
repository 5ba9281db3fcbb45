// SPDX-License-Identifier: MIT

#include "game/shared/UiText.h"

#include "game/shared/Progress.h"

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
    // The panel goes up before the load is requested, so it already covers the old scene while the
    // change is pending.
    setActive(loadingPanel, true);
    bn::Engine::get().scenes().loadScene(scene);
}

// Finds the row whose stem starts the level name and, for numbered chapters, appends what follows
// the stem: "Rung12" becomes the localized "Deep Forest" plus " 12", while "Boss1" gives the
// fortress name alone.
std::string levelDisplayName(std::string_view level) {
    struct Named {
        const char* stem;
        const char* key;       // the localized name
        const char* fallback;  // its English name
        bool numbered;         // the chapter has more than one level
    };
    static constexpr Named kNames[] = {{"Truc", "chapter_truc", "Bamboo Forest", true},
                                       {"Rung", "chapter_rung", "Deep Forest", true},
                                       {"Nui", "chapter_nui", "Snow Mountains", true},
                                       {"Boss", "chapter_boss", "Orochi Fortress", false},
                                       {"Tuyet", "level_tuyet", "Snow Pass", false}};
    // The lookup is exact and case-sensitive, so "truc1" or "Truc99" comes back unchanged and
    // never reaches the prefix match below.
    if (LevelCatalogue::get().indexOf(level) < 0) return std::string(level);
    for (const Named& c : kNames) {
        const std::string_view stem = c.stem;
        if (level.substr(0, stem.size()) != stem) continue;
        std::string name = localized(c.key, c.fallback);
        if (c.numbered) name += " " + std::string(level.substr(stem.size()));
        return name;
    }
    // Reached by a catalogue level whose stem has no row in kNames; a new chapter needs a row
    // there to get a readable name.
    return std::string(level);
}

}  // namespace game
