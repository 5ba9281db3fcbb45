// SPDX-License-Identifier: MIT

// The progress module and content/progress.json, the copy the Python tools read, hold the same
// chapters, levels and keys; the catalogue follows from the chapter table.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/shared/Progress.h"

namespace {

const char* pageName(game::MapPage p) {
    static const char* names[] = {"Truc", "Rung", "Nui", "Boss"};
    return names[static_cast<int>(p)];
}

nlohmann::json progressFile() {
    std::ifstream in(std::string(BN_SOURCE_DIR) + "/content/progress.json");
    EXPECT_TRUE(in) << "content/progress.json";
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(Progress, TheToolsDataFileHoldsTheModulesFacts) {
    const nlohmann::json j = progressFile();
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.value("menuScene", ""), game::kMenuScene);
    EXPECT_EQ(j.value("firstLevel", ""), game::kFirstLevelScene);
    EXPECT_EQ(j.value("scrollsPerLevel", 0), game::kScrollsPerLevel);
    ASSERT_EQ(j["chapters"].size(), game::kChapters.size());
    for (std::size_t i = 0; i < game::kChapters.size(); ++i) {
        const auto& c = j["chapters"][i];
        const game::Chapter& ch = game::kChapters[i];
        SCOPED_TRACE(ch.prefix);
        EXPECT_EQ(c.value("prefix", ""), ch.prefix);
        EXPECT_EQ(c.value("levels", 0), ch.levels);
        EXPECT_EQ(c.value("page", ""), pageName(ch.page));
        EXPECT_EQ(c.value("requiredScrolls", -1), ch.requiredScrolls);
    }
    ASSERT_EQ(j["finalLevels"].size(), game::kFinalLevels.size());
    for (std::size_t i = 0; i < game::kFinalLevels.size(); ++i)
        EXPECT_EQ(j["finalLevels"][i].get<std::string>(), game::kFinalLevels[i]);
    EXPECT_EQ(j.value("finalPage", ""), pageName(game::MapPage::Boss));
    EXPECT_EQ(j.value("finalRequiredScrolls", 0), game::kFinalRequiredScrolls);
    EXPECT_EQ(j["keys"].value("coins", ""), game::kCoinKey);
    EXPECT_EQ(j["keys"].value("gems", ""), game::kGemKey);
    EXPECT_EQ(j["keys"].value("scrollSuffix", ""), game::kScrollKeySuffix);
}

TEST(Progress, TheCatalogueIsTheChaptersInOrderThenTheFinalLevels) {
    const auto& all = game::LevelCatalogue::get().all();
    ASSERT_EQ(static_cast<int>(all.size()), game::LevelCatalogue::kCount);
    std::size_t i = 0;
    for (const game::Chapter& ch : game::kChapters)
        for (int n = 1; n <= ch.levels; ++n, ++i) {
            EXPECT_EQ(all[i], ch.prefix + std::to_string(n));
            EXPECT_EQ(game::pageOfLevel(all[i]), ch.page) << all[i];
        }
    for (const char* name : game::kFinalLevels) {
        EXPECT_EQ(all[i++], name);
        EXPECT_EQ(game::pageOfLevel(name), game::MapPage::Boss);
    }
    EXPECT_EQ(all[game::LevelCatalogue::kFirstCheckIndex], "Nui1");
    EXPECT_EQ(game::scrollKey("Rung4"), "Rung4Scroll");
    EXPECT_EQ(game::kScrollsPerChapter, 45);
    EXPECT_FALSE(game::pageOfLevel("Truc"));
    EXPECT_FALSE(game::pageOfLevel("sandbox"));
}

}  // namespace
