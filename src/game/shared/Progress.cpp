// SPDX-License-Identifier: MIT

#include "game/shared/Progress.h"

#include <cctype>

namespace game {

namespace {
// Adds the final levels to each chapter's count: 2 + 15 + 15 + 15 = 47. The assertion below stops
// the build when a chapter row changes without kCount.
constexpr int catalogueSize() {
    int n = static_cast<int>(kFinalLevels.size());
    for (const Chapter& ch : kChapters) n += ch.levels;
    return n;
}
}  // namespace
static_assert(LevelCatalogue::kCount == catalogueSize(), "kCount follows the chapter table");

namespace {
// pageOfLevel casts a chapter index straight to MapPage, so row i of kChapters must carry page i
// and Boss must come last.
constexpr bool pagesFollowTheChapters() {
    for (std::size_t i = 0; i < kChapters.size(); ++i)
        if (static_cast<std::size_t>(kChapters[i].page) != i) return false;
    return static_cast<int>(MapPage::Boss) == kMapPages - 1;
}
}  // namespace
static_assert(pagesFollowTheChapters(), "chapter i shows on page i, the final levels on the last page");

namespace {
// The strict length test keeps a bare prefix such as "Truc" out; a level needs something after it.
bool inChapter(std::string_view level, const Chapter& ch) {
    const std::string_view p = ch.prefix;
    return level.size() > p.size() && level.substr(0, p.size()) == p;
}

std::optional<std::string>& pending() {
    static std::optional<std::string> p;
    return p;
}
}  // namespace

std::string scrollKey(std::string_view level) { return std::string(level) + kScrollKeySuffix; }

std::vector<std::string> chapterLevels(const Chapter& ch) {
    std::vector<std::string> v;
    v.reserve(static_cast<std::size_t>(ch.levels));
    for (int i = 1; i <= ch.levels; ++i) v.push_back(std::string(ch.prefix) + std::to_string(i));
    return v;
}

int mapPageCount(const ProgressTable& t) { return static_cast<int>(t.chapters.size()) + 1; }

int pageIndexOf(std::string_view level, const ProgressTable& t) {
    for (std::size_t i = 0; i < t.chapters.size(); ++i)
        if (inChapter(level, t.chapters[i])) return static_cast<int>(i);
    for (const char* name : t.finalLevels)
        if (level == name) return mapPageCount(t) - 1;
    return -1;
}

std::optional<MapPage> pageOfLevel(std::string_view level) {
    const int page = pageIndexOf(level);
    if (page < 0) return std::nullopt;
    return static_cast<MapPage>(page);
}

// Tries the newest chapter first. With three chapters it asks for Nui1, then Rung1; the loop stops
// before index 0 because the first chapter is the fallback whether or not its level is open.
int furthestMapPage(const std::function<bool(const std::string&)>& levelOpen, const ProgressTable& t) {
    if (!t.finalLevels.empty() && levelOpen(t.finalLevels.front())) return mapPageCount(t) - 1;
    for (std::size_t i = t.chapters.size(); i-- > 1;)
        if (levelOpen(std::string(t.chapters[i].prefix) + "1")) return static_cast<int>(i);
    return 0;
}

// The append order fixes every catalogue index: Truc1 is 0, Rung1 15, Nui1 30, Boss1 45 and Tuyet1
// 46. kFirstCheckIndex relies on it, so a chapter inserted before Nui moves that constant too.
LevelCatalogue::LevelCatalogue(const ProgressTable& t) : FinalBoss(t.finalLevels.begin(), t.finalLevels.end()) {
    for (const Chapter& ch : t.chapters) {
        chapters.push_back(chapterLevels(ch));
        all_.insert(all_.end(), chapters.back().begin(), chapters.back().end());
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

// Only the first character is raised, to match the catalogue's spelling: "truc1" gives sceneName
// "Truc1", theme "tru", index 0 and nextLevel "Truc2".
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
        // True for Nui1 to Nui15 (30 to 44). Boss1 is excluded by name, and Tuyet1 by the bound
        // above, since 46 + 1 is not below 47.
        id.canCheck = id.index >= LevelCatalogue::kFirstCheckIndex && id.sceneName != kFinalLevels[0];
    }
    return id;
}

std::string nextLevelScene(const std::string& nextLevel, const ProgressTable& t) {
    // The last level has no next one, and a chapter opens on the map: back to the menu.
    if (nextLevel.empty() || (!t.finalLevels.empty() && nextLevel == t.finalLevels.front())) return kMenuScene;
    // Starts at 1 because the first chapter's opening level follows no other chapter: "Rung1" goes
    // to the menu, "Rung2" loads directly.
    for (std::size_t i = 1; i < t.chapters.size(); ++i)
        if (nextLevel == std::string(t.chapters[i].prefix) + "1") return kMenuScene;
    return nextLevel;
}

// A newer request replaces one not yet taken.
void requestMapFor(std::string_view level) { pending() = std::string(level); }
std::optional<std::string> takeMapRequest() {
    // Must be a copy: pending() returns a reference, and the reset below would empty it before the
    // return.
    auto r = pending();
    pending().reset();
    return r;
}
bool hasMapRequest() { return pending().has_value(); }

}  // namespace game
