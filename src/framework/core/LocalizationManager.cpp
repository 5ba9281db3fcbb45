// SPDX-License-Identifier: MIT

#include "framework/core/LocalizationManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Registry.h"
#include "framework/core/PrefsFile.h"
#include "framework/core/UiBridge.h"

namespace kesto {

// Loads one JSON translation table at a time and serves its texts and fonts to labels.
// LoadLocalizedText reads the file, parse turns it into a key-to-text map, and the static lookups
// read that map through the single live instance. SetLanguage reloads the same file in another
// language, stores the choice, then walks the scene so that active labels apply their text again.
// The shared revision_ counter rises with each successful load, which lets a label notice that its
// text is out of date. Lookups made before a load has succeeded get empty or fallback results.
bn::Ref<LocalizationManager> LocalizationManager::instance_;
int LocalizationManager::revision_ = 0;

namespace {
constexpr const char* kBaseLanguage = "base";

// Depth first, parent before children. An inactive object ends the walk for its whole subtree, and
// LocalizedText::onEnable covers labels skipped that way.
void tellEveryObject(bn::GameObject& g) {
    if (!g.activeInHierarchy()) return;
    g.sendMessage(LocalizationManager::kLanguageChanged);
    const std::vector<bn::GameObject*> children = g.children();  // a receiver may add or remove some
    for (bn::GameObject* ch : children) tellEveryObject(*ch);
}
}  // namespace

void LocalizationManager::awake() {
    // The first manager to wake keeps the role. A later one destroys its own game object and
    // leaves instance_ alone.
    if (LocalizationManager* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
}

void LocalizationManager::onDestroy() {
    // A destroyed duplicate also gets here, so only the registered manager may clear the
    // reference.
    if (instance_.get() == this) instance_.reset();
}

// Each text starts as base_value and is replaced by the first string value whose language matches.
// With base "text" and Spanish "texto", asking for "Spanish" gives "texto" and "French" gives
// "text". An error can leave `out` partly filled, so callers should pass a scratch map.
std::string LocalizationManager::parse(std::string_view jsonText, const std::string& language,
                                       std::map<std::string, std::string, std::less<>>& out,
                                       std::vector<std::string>* languages) {
    nlohmann::json doc;
    if (auto e = bn::parseJson(jsonText, doc)) return "not valid JSON: " + e.text();
    if (!doc.is_object()) return "not a JSON object";
    auto items = doc.find("items");
    if (items == doc.end() || !items->is_array()) return "\"items\" is missing or not an array";
    auto noteLanguage = [languages](const std::string& l) {
        if (languages && std::find(languages->begin(), languages->end(), l) == languages->end())
            languages->push_back(l);
    };
    // Noted before any item so that it lands at the front of the list, where CurrentLanguage looks
    // for it.
    if (auto base = doc.find("base_language"); base != doc.end() && base->is_string())
        noteLanguage(base->get<std::string>());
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
        bool found = false;
        if (auto lv = item.find("localized_values"); lv != item.end() && lv->is_array())
            for (const auto& t : *lv) {
                if (!t.is_object() || !t.contains("language") || !t["language"].is_string()) continue;
                // Runs before the value is checked and goes on after a match, so the list also
                // gets languages that lack a text for this item.
                noteLanguage(t["language"].get<std::string>());
                if (!found && t["language"] == language && t.contains("value") && t["value"].is_string()) {
                    text = t["value"].get<std::string>();
                    found = true;
                }
            }
        // emplace does not overwrite, so a repeated key fails the whole document instead of
        // picking one of the texts.
        if (!out.emplace(key, std::move(text)).second) return where + ": duplicate key \"" + key + "\"";
    }
    return {};
}

void LocalizationManager::LoadLocalizedText(const std::string& fileName, const std::string& language) {
    // Readiness drops and the old table goes before anything can fail. Every early return
    // therefore leaves the manager not ready, with fileName_, language_ and languages_ still
    // describing the last good load.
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
    // Parsing into locals keeps a half-read document out of the members.
    std::map<std::string, std::string, std::less<>> table;
    std::vector<std::string> languages;
    if (auto err = parse(text, language, table, &languages); !err.empty()) {
        bn::Log::error("Kesto: localization file {}: {}", name, err);
        return;
    }
    localizedText = std::move(table);
    fileName_ = fileName;
    language_ = language;
    languages_ = std::move(languages);
    ++revision_;
    bn::Log::info("Data loaded, dictionary contains: {} entries", localizedText.size());
    isReady = true;
}

std::string LocalizationManager::Localized(std::string_view key, std::string_view fallback) {
    LocalizationManager* m = instance_.get();
    if (!m || !m->isReady) return std::string(fallback);
    auto it = m->localizedText.find(key);
    // An empty text counts as missing here, whereas GetLocalizedValue returns it as it is.
    return it != m->localizedText.end() && !it->second.empty() ? it->second : std::string(fallback);
}

std::vector<std::string> LocalizationManager::Languages() {
    LocalizationManager* m = instance_.get();
    return m && m->isReady ? m->languages_ : std::vector<std::string>{};
}

std::string LocalizationManager::CurrentLanguage() {
    LocalizationManager* m = instance_.get();
    if (!m || !m->isReady) return {};
    // Loaded as "base" with the languages English and Spanish, this returns "English".
    if (m->language_ == kBaseLanguage && !m->languages_.empty()) return m->languages_.front();
    return m->language_;
}

bool LocalizationManager::SetLanguage(const std::string& language) {
    LocalizationManager* m = instance_.get();
    if (!m || !m->isReady) return false;
    const auto& known = m->languages_;
    if (std::find(known.begin(), known.end(), language) == known.end()) {
        bn::Log::error("Kesto: the localization file has no language \"{}\"", language);
        return false;
    }
    // The reload replaces languages_, which `known` refers to, so the membership test has to come
    // first.
    m->LoadLocalizedText(m->fileName_, language);
    if (!m->isReady) return false;
    // Stored only once the reload has worked, and before the objects are told.
    PrefsFile::SetString(kLanguageKey, language);
    PrefsFile::Flush();
    std::vector<bn::GameObject*> roots;
    bn::Engine::get().roots(roots);
    for (bn::GameObject* r : roots) tellEveryObject(*r);
    return true;
}

std::string LocalizationManager::StartLanguage(const std::string& settingsLanguage) {
    // Reads through PrefsFile, so its key prefix and encryption must be set up before this call.
    if (auto chosen = PrefsFile::GetString(kLanguageKey); chosen && !chosen->empty()) return *chosen;
    return settingsLanguage;
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key) {
    LocalizationManager* m = instance_.get();
    if (!m || !m->isReady) return {};
    if (auto it = m->localizedText.find(key); it != m->localizedText.end()) return it->second;
    // A missing key stays visible on screen: "menu.play" gives "Localized text not found
    // [menu.play]".
    return std::string(missingTextString) + " [" + std::string(key) + "]";
}

std::optional<std::string> LocalizationManager::GetLocalizedFont() {
    LocalizationManager* m = instance_.get();
    if (!m || !m->settings) return std::nullopt;
    // Until a table is loaded, the settings' language picks the font.
    const std::string& language = m->isReady ? m->language_ : m->settings->localizationLanguage;
    for (const auto& f : m->settings->localizedFonts)
        if (f.language == language && !f.font.empty()) return f.font;
    return std::nullopt;
}

void LocalizedText::start() { apply(); }

void LocalizedText::onEnable() {
    // Shown again after a language change it missed while hidden.
    if (applied_ >= 0 && applied_ != LocalizationManager::revision()) apply();
}

void LocalizedText::LanguageChanged() { apply(); }

void LocalizedText::apply() {
    // Recorded even when the key is empty, since such a label still takes the localized font.
    applied_ = LocalizationManager::revision();
    if (!key.empty()) {
        appliedText = LocalizationManager::GetLocalizedValue(key);
        ui::setLabel(*gameObject(), appliedText);
    }
    if (auto font = LocalizationManager::GetLocalizedFont()) ui::setLabelFont(*gameObject(), *font);
}

BN_REGISTER(LocalizationManager) {}
BN_REGISTER(LocalizedText) {
    c.field("key", &LocalizedText::key);
    // This name must stay equal to kLanguageChanged, the message tellEveryObject sends.
    c.method("LanguageChanged", &LocalizedText::LanguageChanged);
}

}  // namespace kesto
