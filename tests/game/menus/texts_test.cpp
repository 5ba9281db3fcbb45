// SPDX-License-Identifier: MIT

// The game's texts: the localization file holds every key in every language it has; every text
// a shipped scene, prefab or map shows comes through a key the file holds (or is written by the
// code that owns it); and the settings' language button switches what the menu shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "engine/render/TextMesh.h"
#include "engine/ui/Widgets.h"
#include "framework/core/LocalizationManager.h"
#include "framework/core/PrefsFile.h"
#include "game/menus/LevelMap.h"
#include "game/menus/MainMenu.h"
#include "game/menus/StoryScenes.h"
#include "game/shared/Progress.h"
#include "game/shared/UiText.h"
#include "menu_fixture.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(BN_SOURCE_DIR) / "content";

json readJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

struct Table {
    std::set<std::string> keys;
    std::set<std::string> languages;  // besides the base one
};

Table shippedTable() {
    Table t;
    const json doc = readJson(kContent / "StreamingAssets/localization.json");
    for (const json& item : doc["items"]) {
        t.keys.insert(item["key"].get<std::string>());
        for (const json& v : item.value("localized_values", json::array()))
            t.languages.insert(v["language"].get<std::string>());
    }
    return t;
}

TEST(Texts, EveryKeyHasItsTextInEveryLanguageOfTheFile) {
    const Table t = shippedTable();
    ASSERT_FALSE(t.languages.empty()) << "English and at least one more language";
    const json doc = readJson(kContent / "StreamingAssets/localization.json");
    for (const json& item : doc["items"]) {
        const std::string key = item["key"];
        EXPECT_FALSE(item.value("base_value", "").empty()) << key;
        for (const std::string& language : t.languages) {
            std::string text;
            for (const json& v : item.value("localized_values", json::array()))
                if (v["language"] == language) text = v.value("value", "");
            EXPECT_FALSE(text.empty()) << key << " has no " << language << " text";
        }
    }
}

// Texts that are not the game's to translate (the ad network's creative, the store's own sheet,
// the developer's demo scene) or that their component writes in the current language itself.
bool leftToOthers(const std::string& file, const std::string& path) {
    static const std::set<std::string> files = {"AdBanner.json", "AdCard.json", "StoreReview.json", "demo.json"};
    static const std::set<std::string> codeWritten = {
        "/CanvasMain/SettingsPanel/Board/Music/Label",  // mainlv: music on / off
        "/CanvasMain/Lives/TEXT_TIMER",                 // LivesManager: "Full" or the time left
        "/LevelMap/Rung/Required/Text",
        "/LevelMap/Nui/Required/Text",
        "/LevelMap/Boss/Required/Text",
        "/Dojo/Shop/Confirm/Label",                       // ChoiseBtn: buy / use
        "/SettingCanvas/SafeArea/Panel/Music/MusicText",  // MainEventsLog: on / off
    };
    return files.count(file) > 0 || codeWritten.count(path) > 0;
}

// Every object of a scene or prefab with a text that has words, and the key it names (if any).
void collect(const json& o, const std::string& parent, std::vector<std::pair<std::string, std::string>>& out) {
    if (!o.is_object()) return;
    const std::string path = parent + "/" + o.value("name", "");
    std::string text, key;
    for (const json& c : o.value("components", json::array())) {
        const std::string cls = c.value("class", "");
        if (cls == "Text" || cls == "TextMesh") text = c.value("text", "");
        if (cls == "LocalizedLabel" || cls == "LocalizedText") key = c.value("key", "?");
    }
    static const std::regex words("[A-Za-z]{2,}");
    if (!key.empty() || std::regex_search(text, words)) out.emplace_back(path, key);
    for (const json& ch : o.value("children", json::array())) collect(ch, path, out);
}

TEST(Texts, EveryShownTextComesThroughAKeyOfTheFile) {
    const Table t = shippedTable();
    for (const char* dir : {"scenes", "prefabs"})
        for (const auto& e : fs::directory_iterator(kContent / dir)) {
            if (e.path().extension() != ".json") continue;
            const std::string file = e.path().filename().string();
            const json doc = readJson(e.path());
            std::vector<std::pair<std::string, std::string>> texts;
            if (doc.contains("objects"))
                for (const json& o : doc["objects"]) collect(o, "", texts);
            else collect(doc, "", texts);
            for (const auto& [path, key] : texts) {
                if (leftToOthers(file, path)) continue;
                EXPECT_FALSE(key.empty()) << file << " " << path << " shows a text without a key";
                if (!key.empty() && key != "?") {
                    EXPECT_TRUE(t.keys.count(key)) << file << " " << path << ": " << key;
                }
            }
        }
    // Keys the maps give their objects (the lessons' hints).
    for (const auto& e : fs::directory_iterator(kContent / "levels")) {
        if (e.path().extension() != ".tmj") continue;
        const json map = readJson(e.path());
        for (const json& layer : map["layers"])
            for (const json& o : layer.value("objects", json::array()))
                for (const json& p : o.value("properties", json::array())) {
                    const std::string name = p["name"];
                    if (name.ends_with("LocalizedLabel.key")) {
                        EXPECT_TRUE(t.keys.count(p["value"].get<std::string>())) << e.path().filename() << " " << name;
                    }
                    if (name.ends_with("TextMesh.text")) {
                        EXPECT_TRUE(std::any_of(
                            o["properties"].begin(), o["properties"].end(),
                            [](const json& q) { return q["name"].get<std::string>().ends_with("LocalizedLabel.key"); }))
                            << e.path().filename() << ": a map text without a key";
                    }
                }
    }
}

// The menu with the localization table loaded, as the boot leaves it.
class MenuLanguage : public menutest::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        kesto::PrefsFile::reset();
        ASSERT_NO_FATAL_FAILURE(menutest::loadLocalization());
    }
    void TearDown() override {
        MenuWorld::TearDown();
        kesto::PrefsFile::reset();
    }
    static std::string label(const std::string& path) {
        bn::Text* t = comp<bn::Text>(path);
        return t ? t->text : std::string("(no label at ") + path + ")";
    }
};

TEST_F(MenuLanguage, LanguageButtonSwitchesTheMenuAndBack) {
    setInt("G11", 1);
    load("Select");
    auto* menu = comp<game::mainlv>("CanvasMain");
    menu->OpenPanel("SettingsPanel");
    frames(1);
    const char* kButton = "CanvasMain/SettingsPanel/Board/Language";
    ASSERT_EQ(label(std::string(kButton) + "/Label"), "Language: English");
    ASSERT_EQ(label("CanvasMain/MainPanel/Play/Label"), "Play");

    comp<bn::Button>(kButton)->click();
    frames(1);
    EXPECT_EQ(label(std::string(kButton) + "/Label"), "Idioma: Español");
    EXPECT_EQ(label("CanvasMain/MainPanel/Play/Label"), "Jugar") << "a label behind the dialog";
    EXPECT_EQ(label("CanvasMain/SettingsPanel/Board/Music/Label"), "Música : Sí") << "written by the menu";
    // The map was hidden during the switch: its labels catch up when it shows.
    menu->ShowMap();
    comp<game::LevelChoiseCanvas>("LevelMap")->ShowPage(1);
    frames(1);
    EXPECT_EQ(label("LevelMap/Back/Label"), "Atrás");
    EXPECT_EQ(label("LevelMap/Rung/Required/Text"), "Necesitas     x15");
    // A world text (a lesson's hint) takes the language too.
    bn::GameObject* hint = bn::GameObject::create("Hint");
    hint->setActive(false);
    hint->addComponent<bn::TextMesh>()->text = "Tap ^ to jump";
    hint->addComponent<game::LocalizedLabel>()->key = "lesson_GuideJump";
    hint->setActive(true);
    frames(1);
    EXPECT_EQ(hint->getComponent<bn::TextMesh>()->text, "Pulsa Espacio para saltar")
        << "the keyboard's key, in Spanish";

    menu->ShowMainMenu();
    menu->OpenPanel("SettingsPanel");
    frames(1);
    comp<bn::Button>(kButton)->click();
    frames(1);
    EXPECT_EQ(label("CanvasMain/MainPanel/Play/Label"), "Play") << "round to the first language again";
    EXPECT_EQ(label(std::string(kButton) + "/Label"), "Language: English");
}

// Every level has a name of its own for the player, in each language: never its catalogue id.
TEST_F(MenuLanguage, EveryLevelHasADisplayNameInEachLanguage) {
    for (const char* language : {"English", "Spanish"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(kesto::LocalizationManager::SetLanguage(language));
        std::set<std::string> seen;
        for (const std::string& level : game::LevelCatalogue::get().all()) {
            const std::string name = game::levelDisplayName(level);
            EXPECT_NE(name, level);
            EXPECT_EQ(name.find("Localized text"), std::string::npos) << level << ": " << name;
            EXPECT_TRUE(seen.insert(name).second) << level << " shares its name " << name;
        }
    }
    EXPECT_EQ(game::levelDisplayName("Rung8"), "Bosque Profundo 8");
    EXPECT_EQ(game::levelDisplayName("Boss1"), "Fortaleza de Orochi");
    ASSERT_TRUE(kesto::LocalizationManager::SetLanguage("English"));
    EXPECT_EQ(game::levelDisplayName("Truc1"), "Bamboo Forest 1");
    EXPECT_EQ(game::levelDisplayName("Tuyet1"), "Snow Pass");
}

}  // namespace
