// SPDX-License-Identifier: MIT

// Localization: the shipped file, language fallback, missing keys and broken files.
#include <gtest/gtest.h>

#include <fstream>

#include "boot_support.h"
#include "framework/core/LocalizationManager.h"

using kesto::LocalizationManager;

namespace {

class L10nTest : public boottest::BootFixture {
protected:
    LocalizationManager* make() { return bn::GameObject::create("Managers")->addComponent<LocalizationManager>(); }
};

TEST_F(L10nTest, ShippedFileTranslatesAndFallsBackToTheBaseValue) {
    LocalizationManager* m = make();
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("play"), "") << "not ready: empty text";
    struct Case {
        const char* language;
        const char* play;
    };
    for (const Case& c :
         {Case{"Spanish", "Jugar"}, Case{"base", "Play"}, Case{"French", "Play"}, Case{"spanish", "Play"}}) {
        SCOPED_TRACE(c.language);
        bn::LogCapture log;
        m->LoadLocalizedText("localization", c.language);
        ASSERT_TRUE(m->IsReady());
        EXPECT_EQ(LocalizationManager::GetLocalizedValue("play"), c.play);
        EXPECT_TRUE(
            log.contains("Data loaded, dictionary contains: " + std::to_string(m->localizedText.size()) + " entries"));
    }
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("no_such_key"), "Localized text not found [no_such_key]");
}

TEST_F(L10nTest, BrokenOrMissingFilesLeaveTheManagerNotReady) {
    auto root = fwtest::makeTempDir("l10n");
    std::filesystem::create_directories(root / "StreamingAssets");
    std::ofstream(root / "StreamingAssets" / "dup.json")
        << R"({"items": [{"key": "a", "base_value": "1"}, {"key": "a", "base_value": "2"}]})";
    std::ofstream(root / "StreamingAssets" / "bad.json") << "{ not json";
    std::ofstream(root / "StreamingAssets" / "good.json")
        << R"({"items": [{"key": "a", "base_value": "A", "localized_values": [{"language": "Spanish", "value": "Á"}]}]})";
    const auto original = bn::Paths::contentRoot();
    bn::Paths::setContentRoot(root);
    LocalizationManager* m = make();

    m->LoadLocalizedText("good", "Spanish");
    ASSERT_TRUE(m->IsReady());
    struct Case {
        const char* file;
        const char* log;
    };
    for (const Case& c : {Case{"nofile", "Cannot find localization file nofile.json"},
                          Case{"dup", "duplicate key \"a\""}, Case{"bad", "localization file bad.json"}}) {
        SCOPED_TRACE(c.file);
        bn::LogCapture log;
        m->LoadLocalizedText(c.file, "Spanish");
        EXPECT_FALSE(m->IsReady());
        EXPECT_TRUE(m->localizedText.empty()) << "a new load clears the old table";
        EXPECT_TRUE(log.contains(c.log));
        EXPECT_EQ(LocalizationManager::GetLocalizedValue("a"), "");
    }
    bn::Paths::setContentRoot(original);
    std::filesystem::remove_all(root);
}

TEST_F(L10nTest, LabelsTakeTheirTextOnTheFirstFrameAndTheFontOfTheLanguage) {
    kesto::KestoSettings s;
    s.localizationLanguage = "Spanish";
    s.localizedFonts = {{"base", "fonts/DejaVuSans.ttf"}, {"Spanish", "fonts/DejaVuSans-Bold.ttf"}};
    LocalizationManager* m = make();
    m->settings = &s;
    m->LoadLocalizedText("localization", "Spanish");
    auto* label = bn::GameObject::create("Label")->addComponent<kesto::LocalizedText>();
    label->key = "settings";
    bn::Engine::get().tick(1.0 / 60.0);
    EXPECT_EQ(label->appliedText, "Ajustes");
    EXPECT_EQ(LocalizationManager::GetLocalizedFont().value_or(""), "fonts/DejaVuSans-Bold.ttf");
    s.localizationLanguage = "German";
    EXPECT_FALSE(LocalizationManager::GetLocalizedFont());
}

}  // namespace
