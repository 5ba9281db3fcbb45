// SPDX-License-Identifier: MIT

// Translated texts from a JSON file in the streaming-assets folder (content/StreamingAssets):
//   {"base_language": "English",
//    "items": [{"key": "k", "base_value": "text", "localized_values": [{"language": "Spanish", "value": "texto"}]}]}
//
// The player's language choice (SetLanguage) reloads the table, is kept in the framework
// preference file under kLanguageKey and wins over the settings' language at the next start. A
// change sends "LanguageChanged" to every active object; labels that are hidden meanwhile catch
// up when they are shown again (they compare revision()).
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/KestoSettings.h"

namespace kesto {

class LocalizationManager : public bn::Behaviour {
    BN_COMPONENT(LocalizationManager, bn::Behaviour)
public:
    static constexpr const char* missingTextString = "Localized text not found";
    static constexpr const char* kLanguageKey = "KESTO_LocalizationLanguage";
    static constexpr const char* kLanguageChanged = "LanguageChanged";

    std::map<std::string, std::string, std::less<>> localizedText;
    bool isReady = false;
    KestoSettings* settings = nullptr;  // designer reference (the boot sets it when it starts the load)
    // Set by code rather than the scene, so not a registered field: a copy keeps it.
    void onCloned(const bn::Component& src) override {
        settings = static_cast<const LocalizationManager&>(src).settings;
    }

    LocalizationManager() = default;

    static LocalizationManager* instance() { return instance_.get(); }
    // Replaces the table with the file's texts in `language` (base values where it has none).
    void LoadLocalizedText(const std::string& fileName, const std::string& language);
    static std::string GetLocalizedValue(std::string_view key);
    // The text of `key` in the loaded language; `fallback` without a table or without the key.
    static std::string Localized(std::string_view key, std::string_view fallback);

    // The languages of the loaded file: its base language first, then every other one it holds.
    static std::vector<std::string> Languages();
    // The loaded language as the player knows it ("base" reads as the file's base language).
    static std::string CurrentLanguage();
    // Reloads the table in `language` (one of Languages()), keeps the choice and tells every
    // active object. False, with nothing changed, for a language the file does not hold.
    static bool SetLanguage(const std::string& language);
    // The language to load at start: the player's stored choice, else the settings' one.
    static std::string StartLanguage(const std::string& settingsLanguage);
    // Counts loads of the table; a label that applied an older one applies again.
    static int revision() { return revision_; }
    // The font of localizedFonts whose language is localizationLanguage (content path), if any.
    static std::optional<std::string> GetLocalizedFont();
    bool IsReady() const { return isReady; }

    // Parses a localization document into `out`; an error text (empty on success).
    static std::string parse(std::string_view jsonText, const std::string& language,
                             std::map<std::string, std::string, std::less<>>& out,
                             std::vector<std::string>* languages = nullptr);

    void awake() override;
    void onDestroy() override;

private:
    static bn::Ref<LocalizationManager> instance_;
    static int revision_;
    std::string fileName_;  // the file last loaded, without ".json"
    std::string language_;  // the language it was loaded in
    std::vector<std::string> languages_;
};

class LocalizedText : public bn::Behaviour {
    BN_COMPONENT(LocalizedText, bn::Behaviour)
public:
    std::string key;
    std::string appliedText;  // what it put into the label
    void start() override;
    void onEnable() override;
    void LanguageChanged();

private:
    void apply();
    int applied_ = -1;  // the table revision last applied
};

}  // namespace kesto
