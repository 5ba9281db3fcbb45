// SPDX-License-Identifier: MIT

// What the game knows about its progress, in one place: the chapters and their levels in play
// order, the map pages, the scroll totals and requirements, and the save keys of unlocks,
// scrolls and the two currencies. The level controller, the map, the menus, the shop and the
// skill trees read these; content/progress.json holds the same facts for the Python tools
// (a test keeps the two equal). Adding a chapter is a new row of kChapters, its MapPage and
// kCount here, and its content (CONTRIBUTING.md lists the steps).
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// ---- scenes ----
inline constexpr const char* kMenuScene = "Select";
inline constexpr const char* kIntroScene = "cot1";
inline constexpr const char* kFirstLevelScene = "truc1";

// ---- save keys ----
inline constexpr const char* kCoinKey = "Coin";  // the coin balance
inline constexpr const char* kGemKey = "DM";     // the gem ("kim cuong") balance
// A level's unlock key is its catalogue name ("Truc7": 1 open, 0 or absent locked); its best
// scroll count (0..kScrollsPerLevel) is stored under the name followed by this.
inline constexpr const char* kScrollKeySuffix = "Scroll";
std::string scrollKey(std::string_view level);

// ---- chapters and map pages ----
inline constexpr int kScrollsPerLevel = 3;

// Map pages: one per chapter, in the order of the chapters, then the final levels' page.
enum class MapPage : int { Truc = 0, Rung = 1, Nui = 2, Boss = 3 };

struct Chapter {
    const char* prefix;  // level names are prefix + 1..levels ("Truc1"); empty for a named list
    int levels;
    MapPage page;
    // Scrolls of the previous chapter that open this chapter's first level (0: none).
    int requiredScrolls;
};
// The numbered chapters, in play order; the final levels follow them.
inline constexpr std::array<Chapter, 3> kChapters{{
    {"Truc", 15, MapPage::Truc, 0},
    {"Rung", 15, MapPage::Rung, 15},
    {"Nui", 15, MapPage::Nui, 20},
}};
inline constexpr std::array<const char*, 2> kFinalLevels{"Boss1", "Tuyet1"};
inline constexpr int kFinalRequiredScrolls = 25;  // of the last chapter, for Boss1
inline constexpr int kLevelsPerChapter = 15;
inline constexpr int kScrollsPerChapter = kLevelsPerChapter * kScrollsPerLevel;
inline constexpr int kMapPages = static_cast<int>(kChapters.size()) + 1;

// A chapter table with its final levels: the shipped one is kProgress; the functions below take
// another one so that a table with more chapters can be tried without shipping it.
struct ProgressTable {
    std::span<const Chapter> chapters;
    std::span<const char* const> finalLevels;
};
inline constexpr ProgressTable kProgress{kChapters, kFinalLevels};

// Pages of the map: one per chapter, then the final levels' page.
int mapPageCount(const ProgressTable& t = kProgress);
// A level's page index (its chapter's index, or the last page for a final level); -1 outside.
int pageIndexOf(std::string_view level, const ProgressTable& t = kProgress);
// The page the map opens on without a request: the final page once the first final level is
// open, else the page of the last chapter whose first level is open, else the first.
int furthestMapPage(const std::function<bool(const std::string&)>& levelOpen, const ProgressTable& t = kProgress);
// A chapter's level names ("Truc1".."Truc15").
std::vector<std::string> chapterLevels(const Chapter& ch);

// The chapter page a level belongs to ("Truc7" -> Truc, "Boss1" and "Tuyet1" -> Boss); none for
// names outside the catalogue.
std::optional<MapPage> pageOfLevel(std::string_view level);

struct LevelCatalogue {
    // Every chapter's level names, in table order; then the final levels.
    std::vector<std::vector<std::string>> chapters;
    std::vector<std::string> FinalBoss;  // "Boss1", "Tuyet1"
    // The first three chapters by the names the level controller uses.
    const std::vector<std::string>& Chapter1() const { return chapters.at(0); }  // "Truc1".."Truc15"
    const std::vector<std::string>& Chapter2() const { return chapters.at(1); }  // "Rung1".."Rung15"
    const std::vector<std::string>& Chapter3() const { return chapters.at(2); }  // "Nui1".."Nui15"

    static const LevelCatalogue& get();
    // Every chapter's levels, then FinalBoss.
    const std::vector<std::string>& all() const { return all_; }
    int indexOf(std::string_view name) const;  // -1 when absent

    static constexpr int kCount = 47;
    static constexpr int kFirstCheckIndex = 30;  // "Nui1"

    explicit LevelCatalogue(const ProgressTable& t = kProgress);

private:
    std::vector<std::string> all_;
};

// What a level controller derives from the active scene's stored name.
struct LevelIdentity {
    std::string sceneName;       // first character upper-cased
    std::string sceneNameTheme;  // first three characters as stored
    std::string nextLevel;       // empty after the last entry
    bool canCheck = false;       // checkpoint purchase offered
    int index = -1;              // catalogue index of sceneName
};
LevelIdentity identifyLevel(std::string_view storedSceneName);

// The scene NextLevel() loads: kMenuScene when the next level opens a chapter (or there is none).
std::string nextLevelScene(const std::string& nextLevel, const ProgressTable& t = kProgress);

// ---- from a level to the map ----
// The next menu scene opens the map on this level's page (a level just played, or the next one).
void requestMapFor(std::string_view level);
// The pending request, cleared by taking it.
std::optional<std::string> takeMapRequest();
bool hasMapRequest();

}  // namespace game
