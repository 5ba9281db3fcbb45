// SPDX-License-Identifier: MIT

#include "framework/core/LocalizationManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Registry.h"
#include "framework/core/UiBridge.h"

namespace kesto {

bn::Ref<LocalizationManager> LocalizationManager::instance_;

void LocalizationManager::awake() {
    if (LocalizationManager* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
}

void LocalizationManager::onDestroy() {
    if (instance_.get() == this) instance_.reset();
}

std::string LocalizationManager::parse(std::string_view jsonText, const std::string& language,
                                       std::map<std::string, std::string, std::less<>>& out) {
    nlohmann::json doc;
    if (auto e = bn::parseJson(jsonText, doc)) return "not valid JSON: " + e.text();
    if (!doc.is_object()) return "not a JSON object";
    auto items = doc.find("items");
    if (items == doc.end() || !items->is_array()) return "\"items\" is missing or not an array";
    for (std::size_t i = 0; i < items->size(); ++i) {
        const auto& item = (*items)[i];
        auto where = "item " + std::to_string(i);
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string())
            return where + ": \"key\" is missing";
        std::string key = item["key"].get<std::string>();
        std::string text;
        if (auto base = item.find("base_value"); base != item.end()) {
            if (!base->is_string()) return where + ": \"base_value\" must be a string";
            text = base->get<std::string>();
        }
        if (auto lv = item.find("localized_values"); lv != item.end() && lv->is_array())
            for (const auto& t : *lv)
                if (t.is_object() && t.contains("language") && t["language"] == language && t.contains("value") &&
                    t["value"].is_string()) {
                    text = t["value"].get<std::string>();
                    break;
                }
        if (!out.emplace(key, std::move(text)).second) return where + ": duplicate key \"" + key + "\"";
    }
    return {};
}

void LocalizationManager::LoadLocalizedText(const std::string& fileName, const std::string& language) {
    isReady = false;
    localizedText.clear();
    const std::string name = fileName + ".json";
    std::filesystem::path path = bn::Paths::content("StreamingAssets") / name;
    std::string text;
    if (path.string().find("://") != std::string::npos) {
        // Packaged locations are not used on this platform: every file is a plain file.
        bn::Log::error("Cannot find localization file {}", name);
        return;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || !bn::readWholeFile(path, text)) {
        bn::Log::error("Cannot find localization file {}", name);
        return;
    }
    std::map<std::string, std::string, std::less<>> table;
    if (auto err = parse(text, language, table); !err.empty()) {
        bn::Log::error("Kesto: localization file {}: {}", name, err);
        return;
    }
    localizedText = std::move(table);
    bn::Log::info("Data loaded, dictionary contains: {} entries", localizedText.size());
    isReady = true;
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key) {
    LocalizationManager* m = instance_.get();
    if (!m || !m->isReady) return {};
    if (auto it = m->localizedText.find(key); it != m->localizedText.end()) return it->second;
    return std::string(missingTextString) + " [" + std::string(key) + "]";
}

std::optional<std::string> LocalizationManager::GetLocalizedFont() {
    LocalizationManager* m = instance_.get();
    if (!m || !m->settings) return std::nullopt;
    for (const auto& f : m->settings->localizedFonts)
        if (f.language == m->settings->localizationLanguage && !f.font.empty()) return f.font;
    return std::nullopt;
}

void LocalizedText::start() {
    if (!key.empty()) {
        appliedText = LocalizationManager::GetLocalizedValue(key);
        ui::setLabel(*gameObject(), appliedText);
    }
    if (auto font = LocalizationManager::GetLocalizedFont()) ui::setLabelFont(*gameObject(), *font);
}

BN_REGISTER(LocalizationManager) {}
BN_REGISTER(LocalizedText) { c.field("key", &LocalizedText::key); }

}  // namespace kesto
