// SPDX-License-Identifier: MIT

#include "game/shared/Progress.h"

#include <cctype>

namespace game {

namespace {
constexpr int catalogueSize() {
    int n = static_cast<int>(kFinalLevels.size());
    for (const Chapter& ch : kChapters) n += ch.levels;
    return n;
}
}  // namespace
static_assert(LevelCatalogue::kCount == catalogueSize(), "kCount follows the chapter table");

namespace {
std::vector<std::string> numbered(const Chapter& ch) {
    std::vector<std::string> v;
    v.reserve(static_cast<std::size_t>(ch.levels));
    for (int i = 1; i <= ch.levels; ++i) v.push_back(std::string(ch.prefix) + std::to_string(i));
    return v;
}

std::optional<std::string>& pending() {
    static std::optional<std::string> p;
    return p;
}
}  // namespace

std::string scrollKey(std::string_view level) { return std::string(level) + kScrollKeySuffix; }

std::optional<MapPage> pageOfLevel(std::string_view level) {
    for (const Chapter& ch : kChapters) {
        const std::string_view p = ch.prefix;
        if (level.size() > p.size() && level.substr(0, p.size()) == p) return ch.page;
    }
    for (const char* name : kFinalLevels)
        if (level == name) return MapPage::Boss;
    return std::nullopt;
}

LevelCatalogue::LevelCatalogue()
    : Chapter1(numbered(kChapters[0])),
      Chapter2(numbered(kChapters[1])),
      Chapter3(numbered(kChapters[2])),
      FinalBoss(kFinalLevels.begin(), kFinalLevels.end()) {
    for (const Chapter& ch : kChapters) {
        const std::vector<std::string> names = numbered(ch);
        all_.insert(all_.end(), names.begin(), names.end());
    }
    all_.insert(all_.end(), FinalBoss.begin(), FinalBoss.end());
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

LevelIdentity identifyLevel(std::string_view stored) {
    const LevelCatalogue& cat = LevelCatalogue::get();
    LevelIdentity id;
    id.sceneName = std::string(stored);
    if (!id.sceneName.empty())
        id.sceneName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(id.sceneName[0])));
    id.sceneNameTheme = std::string(stored.substr(0, 3));
    id.index = cat.indexOf(id.sceneName);
    const int n = static_cast<int>(cat.all().size());
    if (id.index + 1 < n) {
        id.nextLevel = cat.all()[static_cast<std::size_t>(id.index + 1)];
        id.canCheck = id.index >= LevelCatalogue::kFirstCheckIndex && id.sceneName != kFinalLevels[0];
    }
    return id;
}

std::string nextLevelScene(const std::string& nextLevel) {
    // The last level has no next one, and a chapter opens on the map: back to the menu.
    if (nextLevel.empty() || nextLevel == kFinalLevels.front()) return kMenuScene;
    for (std::size_t i = 1; i < kChapters.size(); ++i)
        if (nextLevel == std::string(kChapters[i].prefix) + "1") return kMenuScene;
    return nextLevel;
}

void requestMapFor(std::string_view level) { pending() = std::string(level); }
std::optional<std::string> takeMapRequest() {
    auto r = pending();
    pending().reset();
    return r;
}
bool hasMapRequest() { return pending().has_value(); }

}  // namespace game
