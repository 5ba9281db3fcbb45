// SPDX-License-Identifier: MIT

// Localization: the shipped file, language fallback, missing keys and broken files.
#include <gtest/gtest.h>

#include <fstream>

#include "boot_support.h"
#include "framework/core/LocalizationManager.h"
#include "framework/core/PrefsFile.h"

using kesto::LocalizationManager;

namespace {

// Loads localization files through a manager component and checks the lookups and labels that
// depend on it. Each test creates one manager with make() and loads a language into it; the static
// lookups then answer from that table, or with empty text while nothing is loaded. Labels take
// their text on their first frame and afterwards follow a language change. The chosen language
// goes through the preferences file, which a test resets to imitate a new start.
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
    // The fallback covers every name that matches no translation: "base" itself, a language the
    // file lacks, and "spanish", since the match is case-sensitive. The load still succeeds in
    // each case.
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
    // Once a table is loaded, an unknown key gives a visible text that names the key; the empty
    // text is kept for the not-ready state.
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("no_such_key"), "Localized text not found [no_such_key]");
}

TEST_F(L10nTest, BrokenOrMissingFilesLeaveTheManagerNotReady) {
    auto root = fwtest::makeTempDir("l10n");
    std::filesystem::create_directories(root / "StreamingAssets");
    // The file is valid JSON. Only the repeated key makes it wrong, and it must be refused instead
    // of letting one of the two values win.
    std::ofstream(root / "StreamingAssets" / "dup.json")
        << R"({"items": [{"key": "a", "base_value": "1"}, {"key": "a", "base_value": "2"}]})";
    std::ofstream(root / "StreamingAssets" / "bad.json") << "{ not json";
    std::ofstream(root / "StreamingAssets" / "good.json")
        << R"({"items": [{"key": "a", "base_value": "A", "localized_values": [{"language": "Spanish", "value": "Á"}]}]})";
    const auto original = bn::Paths::contentRoot();
    bn::Paths::setContentRoot(root);
    LocalizationManager* m = make();

    // A good load comes first, so the missing file meets a ready manager with a filled table and
    // has to undo both.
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
        // Empty text, not "Localized text not found [a]", shows that the manager counts as not
        // loaded rather than loaded without the key.
        EXPECT_EQ(LocalizationManager::GetLocalizedValue("a"), "");
    }
    // The content root is process-wide, so it goes back before its folder is removed.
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
    // German has no entry in localizedFonts, and the "base" font is not used in its place: unlike
    // texts, fonts have no fallback.
    m->LoadLocalizedText("localization", "German");  // the font follows the language loaded
    EXPECT_FALSE(LocalizationManager::GetLocalizedFont());
}

// The player's choice: the labels on screen follow at once, a hidden one when it is shown, and
// the choice is what the next start loads; a language the file lacks changes nothing.
TEST_F(L10nTest, ChosenLanguageSwitchesTheLabelsAndIsKeptForTheNextStart) {
    // Drops preferences held in memory, so a language chosen earlier cannot affect this test.
    kesto::PrefsFile::reset();
    LocalizationManager* m = make();
    m->LoadLocalizedText("localization", "base");
    // The file's base language is listed by its own name, so "base" is accepted for loading but
    // shown as English.
    EXPECT_EQ(LocalizationManager::Languages(), (std::vector<std::string>{"English", "Spanish"}));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    auto label = [](const char* name, bool active) {
        bn::GameObject* g = bn::GameObject::create(name);
        auto* t = g->addComponent<kesto::LocalizedText>();
        t->key = "play";
        g->setActive(active);
        return t;
    };
    kesto::LocalizedText* shown = label("Shown", true);
    kesto::LocalizedText* hidden = label("Hidden", false);
    // Active for one frame, the label starts up and takes "Play"; hiding it afterwards gives a
    // label with an outdated text, not one that never started.
    hidden->gameObject()->setActive(true);
    bn::Engine::get().tick(1.0 / 60.0);
    hidden->gameObject()->setActive(false);
    ASSERT_EQ(shown->appliedText, "Play");

    ASSERT_TRUE(LocalizationManager::SetLanguage("Spanish"));
    EXPECT_EQ(shown->appliedText, "Jugar") << "on screen: at once";
    EXPECT_EQ(hidden->appliedText, "Play");
    hidden->gameObject()->setActive(true);
    // No frame runs between showing the label and this check, so the text must change during
    // activation, before the old one could be drawn.
    EXPECT_EQ(hidden->appliedText, "Jugar") << "hidden: when shown again";
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Spanish");
    // The argument is only the default: a saved choice wins over it.
    EXPECT_EQ(LocalizationManager::StartLanguage("base"), "Spanish");

    bn::LogCapture log;
    EXPECT_FALSE(LocalizationManager::SetLanguage("Klingon"));
    EXPECT_TRUE(log.contains("no language \"Klingon\""));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Spanish");
    EXPECT_EQ(shown->appliedText, "Jugar");
    // Asking again after the reset shows that "Spanish" was written to disk and that the refused
    // "Klingon" did not replace it.
    kesto::PrefsFile::reset();  // what the next start reads from the file
    EXPECT_EQ(LocalizationManager::StartLanguage("base"), "Spanish");
}

}  // namespace
