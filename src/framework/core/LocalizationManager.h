// SPDX-License-Identifier: MIT

// Translated texts from a JSON file in the streaming-assets folder (content/StreamingAssets):
//   {"base_language": "English",
//    "items": [{"key": "k", "base_value": "text", "localized_values": [{"language": "Spanish", "value": "texto"}]}]}
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/KestoSettings.h"

namespace kesto {

class LocalizationManager : public bn::Behaviour {
    BN_COMPONENT(LocalizationManager, bn::Behaviour)
public:
    static constexpr const char* missingTextString = "Localized text not found";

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
    // The font of localizedFonts whose language is localizationLanguage (content path), if any.
    static std::optional<std::string> GetLocalizedFont();
    bool IsReady() const { return isReady; }

    // Parses a localization document into `out`; an error text (empty on success).
    static std::string parse(std::string_view jsonText, const std::string& language,
                             std::map<std::string, std::string, std::less<>>& out);

    void awake() override;
    void onDestroy() override;

private:
    static bn::Ref<LocalizationManager> instance_;
};

class LocalizedText : public bn::Behaviour {
    BN_COMPONENT(LocalizedText, bn::Behaviour)
public:
    std::string key;
    std::string appliedText;  // what it put into the label
    void start() override;
};

}  // namespace kesto
