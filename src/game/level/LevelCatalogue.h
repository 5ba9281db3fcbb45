// SPDX-License-Identifier: MIT

// The level catalogue: the 47 level names in play order, and what follows from a scene's name.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LevelCatalogue {
    std::vector<std::string> Chapter1;   // "Truc1".."Truc15"
    std::vector<std::string> Chapter2;   // "Rung1".."Rung15"
    std::vector<std::string> Chapter3;   // "Nui1".."Nui15"
    std::vector<std::string> FinalBoss;  // "Boss1", "Tuyet1"

    static const LevelCatalogue& get();
    // Chapter1 + Chapter2 + Chapter3 + FinalBoss.
    const std::vector<std::string>& all() const { return all_; }
    int indexOf(std::string_view name) const;  // -1 when absent

    static constexpr int kCount = 47;
    static constexpr int kFirstCheckIndex = 30;  // "Nui1"

    LevelCatalogue();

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

// The name a player reads for a level, in the chosen language: its chapter's name and its number
// ("Bamboo Forest 1" for "Truc1"), the fortress for "Boss1", the snow pass for "Tuyet1"; an
// unknown name as it stands.
std::string levelDisplayName(std::string_view level);

// The scene NextLevel() loads: "Select" when the next level opens a chapter (or there is none).
std::string nextLevelScene(const std::string& nextLevel);

}  // namespace game
