// SPDX-License-Identifier: MIT

#include "game/level/LevelCatalogue.h"

#include <cctype>

#include "framework/core/LocalizationManager.h"

namespace game {

namespace {
// Holds the ordered level names and derives from a scene name its index, successor, checkpoint
// offer and display name. The constructor joins the chapters into one list, and a position in that
// list is what every "next level" and checkpoint decision rests on. identifyLevel() works out the
// successor, and nextLevelScene() then decides whether it is loaded directly or the menu comes
// first.
std::vector<std::string> numbered(const char* stem) {
    std::vector<std::string> v;
    v.reserve(15);
    for (int i = 1; i <= 15; ++i) v.push_back(std::string(stem) + std::to_string(i));
    return v;
}
}  // namespace

LevelCatalogue::LevelCatalogue()
    : Chapter1(numbered("Truc")), Chapter2(numbered("Rung")), Chapter3(numbered("Nui")), FinalBoss{"Boss1", "Tuyet1"} {
    // The order here fixes the indices: Truc 0-14, Rung 15-29, Nui 30-44, Boss1 45, Tuyet1 46.
    // kFirstCheckIndex relies on it, so inserting a level earlier shifts the checkpoint range.
    for (const auto* ch : {&Chapter1, &Chapter2, &Chapter3, &FinalBoss})
        all_.insert(all_.end(), ch->begin(), ch->end());
}

const LevelCatalogue& LevelCatalogue::get() {
    static const LevelCatalogue c;
    return c;
}

int LevelCatalogue::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < all_.size(); ++i)
        if (all_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string levelDisplayName(std::string_view level) {
    struct Chapter {
        const char* stem;
        const char* key;       // the chapter's localized name
        const char* fallback;  // its English name
        bool numbered;         // the chapter has more than one level
    };
    // An unnumbered entry drops its digit: "Boss1" reads "Orochi Fortress", while "Truc12" reads
    // "Bamboo Forest 12".
    static constexpr Chapter kChapters[] = {{"Truc", "chapter_truc", "Bamboo Forest", true},
                                            {"Rung", "chapter_rung", "Deep Forest", true},
                                            {"Nui", "chapter_nui", "Snow Mountains", true},
                                            {"Boss", "chapter_boss", "Orochi Fortress", false},
                                            {"Tuyet", "level_tuyet", "Snow Pass", false}};
    // The lookup is exact and case-sensitive, so "truc1" comes back unchanged. It also keeps names
    // that merely share a stem, such as "Truc99", from being translated.
    if (LevelCatalogue::get().indexOf(level) < 0) return std::string(level);
    for (const Chapter& c : kChapters) {
        const std::string_view stem = c.stem;
        if (level.substr(0, stem.size()) != stem) continue;
        std::string name = kesto::LocalizationManager::Localized(c.key, c.fallback);
        if (c.numbered) name += " " + std::string(level.substr(stem.size()));
        return name;
    }
    return std::string(level);
}

LevelIdentity identifyLevel(std::string_view stored) {
    const LevelCatalogue& cat = LevelCatalogue::get();
    LevelIdentity id;
    id.sceneName = std::string(stored);
    if (!id.sceneName.empty())
        id.sceneName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(id.sceneName[0])));
    // Taken from the stored name, not the capitalised one: "truc3" gives the theme "tru" but the
    // scene name "Truc3".
    id.sceneNameTheme = std::string(stored.substr(0, 3));
    id.index = cat.indexOf(id.sceneName);
    const int n = static_cast<int>(cat.all().size());
    // An unknown name has index -1, so its next level is entry 0, "Truc1", and canCheck stays
    // false. For Tuyet1, 46 + 1 is not below 47, so nextLevel stays empty.
    if (id.index + 1 < n) {
        id.nextLevel = cat.all()[static_cast<std::size_t>(id.index + 1)];
        // Boss1 passes the index test and has to be excluded by name; Tuyet1 never gets here. That
        // leaves indices 30 to 44.
        id.canCheck = id.index >= LevelCatalogue::kFirstCheckIndex && id.sceneName != "Boss1";
    }
    return id;
}

// After "Truc15" the next level is "Rung1", a chapter opener, so the menu loads; after "Boss1" it
// is "Tuyet1", which loads directly.
std::string nextLevelScene(const std::string& nextLevel) {
    const LevelCatalogue& cat = LevelCatalogue::get();
    // The last level has no next one: back to the menu.
    if (nextLevel.empty() || nextLevel == cat.Chapter2.front() || nextLevel == cat.Chapter3.front() ||
        nextLevel == cat.FinalBoss.front())
        return "Select";
    return nextLevel;
}

}  // namespace game
