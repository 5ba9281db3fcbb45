// SPDX-License-Identifier: MIT

// The progress module and content/progress.json, the copy the Python tools read, hold the same
// chapters, levels and keys; the catalogue follows from the chapter table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/shared/Progress.h"

namespace {

// The enum value is used directly as the index, so the names must stand in the order of the
// MapPage values. There is no bounds check: a value above 3 would read past the end of the array.
const char* pageName(game::MapPage p) {
    static const char* names[] = {"Truc", "Rung", "Nui", "Boss"};
    return names[static_cast<int>(p)];
}

// A failed open is reported with EXPECT because the ASSERT macros return nothing and cannot be
// used in a function that returns a value. The caller decides whether to go on.
nlohmann::json progressFile() {
    std::ifstream in(std::string(BN_SOURCE_DIR) + "/content/progress.json");
    EXPECT_TRUE(in) << "content/progress.json";
    // With exceptions switched off, text that does not parse gives a discarded value instead of
    // throwing. The is_object() check in the test then stops it before any key is read.
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(Progress, TheToolsDataFileHoldsTheModulesFacts) {
    const nlohmann::json j = progressFile();
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.value("menuScene", ""), game::kMenuScene);
    EXPECT_EQ(j.value("firstLevel", ""), game::kFirstLevelScene);
    EXPECT_EQ(j.value("scrollsPerLevel", 0), game::kScrollsPerLevel);
    // The sizes must agree first, because the loop uses the table's positions to index the file's
    // array.
    ASSERT_EQ(j["chapters"].size(), game::kChapters.size());
    for (std::size_t i = 0; i < game::kChapters.size(); ++i) {
        const auto& c = j["chapters"][i];
        const game::Chapter& ch = game::kChapters[i];
        SCOPED_TRACE(ch.prefix);
        EXPECT_EQ(c.value("prefix", ""), ch.prefix);
        EXPECT_EQ(c.value("levels", 0), ch.levels);
        EXPECT_EQ(c.value("page", ""), pageName(ch.page));
        // The fallback is -1 because 0 is a real requirement, as for Truc in the table further
        // down. With 0 as the fallback a missing key could pass unnoticed.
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
    // One index runs through both loops, so the final levels are expected right behind the last
    // chapter level, with no gap.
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
    // A prefix without a number is not a level, and neither is a name no chapter owns. Both must
    // come back without a page.
    EXPECT_FALSE(game::pageOfLevel("Truc"));
    EXPECT_FALSE(game::pageOfLevel("sandbox"));
}

// A table with a fourth chapter ("Sa", before the final levels), as adding one would make it: the
// catalogue, the chapters that open on the map and the map's pages follow the table.
constexpr std::array<game::Chapter, 4> kFourChapters{{
    {"Truc", 15, game::MapPage::Truc, 0},
    {"Rung", 15, game::MapPage::Rung, 15},
    {"Nui", 15, game::MapPage::Nui, 20},
    {"Sa", 12, static_cast<game::MapPage>(3), 20},
}};
// Sa sits on page 3, the number pageName gives Boss, so with this table the final levels have to
// move on to page 4.
constexpr game::ProgressTable kFourChapterTable{kFourChapters, game::kFinalLevels};

TEST(Progress, AFourthChapterIsFollowedByTheCatalogueTheChapterOpeningsAndTheMapPages) {
    const game::LevelCatalogue cat(kFourChapterTable);
    ASSERT_EQ(cat.chapters.size(), 4u);
    EXPECT_EQ(cat.chapters[3].front(), "Sa1");
    EXPECT_EQ(cat.chapters[3].back(), "Sa12");
    // 45 + 12 + 2 = 59 levels: Nui ends at index 44, Sa fills 45 to 56, and the two final levels
    // take 57 and 58.
    ASSERT_EQ(cat.all().size(), 15u * 3 + 12 + 2);
    EXPECT_EQ(cat.all()[44], "Nui15");
    EXPECT_EQ(cat.all()[45], "Sa1");
    EXPECT_EQ(cat.all()[57], "Boss1");
    EXPECT_EQ(cat.indexOf("Tuyet1"), 58);

    // The first level of every chapter but the first, and the first final level, open on the map.
    struct Case {
        const char* next;
        const char* scene;
    };
    for (const Case& c :
         {Case{"Rung1", "Select"}, Case{"Nui1", "Select"}, Case{"Sa1", "Select"}, Case{"Sa2", "Sa2"},
          Case{"Nui15", "Nui15"}, Case{"Boss1", "Select"}, Case{"Tuyet1", "Tuyet1"}, Case{"", "Select"}})
        EXPECT_EQ(game::nextLevelScene(c.next, kFourChapterTable), c.scene) << c.next;
    // Without a table argument the shipped chapters apply, so Sa1 is no chapter opening and its
    // own name comes back.
    EXPECT_EQ(game::nextLevelScene("Sa1"), "Sa1") << "the shipped table has no such chapter";

    // Four chapter pages and one page shared by the final levels, which is why Boss1 and Tuyet1
    // both give index 4 below.
    EXPECT_EQ(game::mapPageCount(kFourChapterTable), 5);
    EXPECT_EQ(game::pageIndexOf("Sa7", kFourChapterTable), 3);
    EXPECT_EQ(game::pageIndexOf("Boss1", kFourChapterTable), 4);
    EXPECT_EQ(game::pageIndexOf("Tuyet1", kFourChapterTable), 4);
    EXPECT_EQ(game::pageIndexOf("Sa7"), -1);

    // The map opens on the furthest chapter reached.
    struct Opening {
        std::vector<std::string> open;
        int page;
    };
    // The last case leaves out the earlier chapters: the furthest open page decides, even when
    // pages before it have nothing open.
    for (const Opening& o : {Opening{{"Truc1"}, 0}, Opening{{"Truc1", "Rung1", "Nui1"}, 2},
                             Opening{{"Truc1", "Rung1", "Nui1", "Sa1"}, 3}, Opening{{"Sa1", "Boss1"}, 4}}) {
        const auto isOpen = [&](const std::string& l) {
            return std::find(o.open.begin(), o.open.end(), l) != o.open.end();
        };
        EXPECT_EQ(game::furthestMapPage(isOpen, kFourChapterTable), o.page) << o.open.back();
    }
}

TEST(Progress, TheShippedMapHasAPagePerChapterThenTheFinalPage) {
    EXPECT_EQ(game::mapPageCount(), game::kMapPages);
    EXPECT_EQ(game::kMapPages, 4);
    // Only the listed levels count as open, not those before them. The inner lambda copies the
    // list because it outlives this call.
    const auto openUpTo = [](std::vector<std::string> open) {
        return [open](const std::string& l) { return std::find(open.begin(), open.end(), l) != open.end(); };
    };
    // With nothing open the map falls back to its first page.
    EXPECT_EQ(game::furthestMapPage(openUpTo({})), 0);
    EXPECT_EQ(game::furthestMapPage(openUpTo({"Rung1"})), 1);
    EXPECT_EQ(game::furthestMapPage(openUpTo({"Rung1", "Nui1"})), 2);
    EXPECT_EQ(game::furthestMapPage(openUpTo({"Boss1"})), 3);
    const auto& cat = game::LevelCatalogue::get();
    // Comparing addresses shows that the accessor returns the catalogue's own list and not a copy.
    // Chapter2 is entry 1, since the list counts from zero.
    EXPECT_EQ(&cat.Chapter2(), &cat.chapters[1]);
    EXPECT_EQ(cat.Chapter3().front(), "Nui1");
}

}  // namespace
