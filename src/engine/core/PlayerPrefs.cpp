#include "engine/core/PlayerPrefs.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace bn {
namespace {
std::unique_ptr<PlayerPrefs> gPrefs;

// Entry values are checked against their kind before converting: an out-of-range number would
// otherwise convert to garbage (int) or to infinity, which JSON cannot hold when the store is saved.
int intEntry(const std::string& key, const nlohmann::json& v) {
    if (!v.is_number_integer() || (v.is_number_unsigned() ? v.get<std::uint64_t>() > INT_MAX
                                                           : v.get<std::int64_t>() < INT_MIN || v.get<std::int64_t>() > INT_MAX))
        throw std::runtime_error("entry \"" + key + "\" is not an int");
    return v.get<int>();
}
float floatEntry(const std::string& key, const nlohmann::json& v) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > FLT_MAX)
        throw std::runtime_error("entry \"" + key + "\" is not a finite float");
    return v.get<float>();
}
}

PlayerPrefs& PlayerPrefs::instance() {
    if (!gPrefs) gPrefs = std::make_unique<PlayerPrefs>(Paths::dataDir() / "prefs.json");
    return *gPrefs;
}

void PlayerPrefs::reset() { gPrefs.reset(); }

PlayerPrefs::PlayerPrefs(std::filesystem::path file) : file_(std::move(file)) { load(); }

void PlayerPrefs::load() {
    std::string text;
    if (!readWholeFile(file_, text)) return;  // no file yet: a fresh store
    try {
        auto doc = nlohmann::json::parse(text);
        if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object())
            throw std::runtime_error("missing \"values\" object");
        std::map<std::string, Value, std::less<>> loaded;
        for (auto& [k, v] : doc["values"].items()) {
            if (!v.is_object() || !v.contains("t") || !v.contains("v")) throw std::runtime_error("entry \"" + k + "\" malformed");
            const std::string t = v["t"].get<std::string>();
            if (t == "int") loaded[k] = intEntry(k, v["v"]);
            else if (t == "float") loaded[k] = floatEntry(k, v["v"]);
            else if (t == "string") loaded[k] = v["v"].get<std::string>();
            else throw std::runtime_error("entry \"" + k + "\" has unknown type \"" + t + "\"");
        }
        values_ = std::move(loaded);
    } catch (const std::exception& e) {
        auto aside = moveAside(file_);
        Log::error("preference store {} is unreadable ({}); moved aside to {}, starting fresh", file_.string(), e.what(),
                   aside.string());
        values_.clear();
    }
}

const PlayerPrefs::Value* PlayerPrefs::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int PlayerPrefs::intValue(std::string_view key, int def) const {
    auto* v = find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : def;
}
float PlayerPrefs::floatValue(std::string_view key, float def) const {
    auto* v = find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : def;
}
std::string PlayerPrefs::stringValue(std::string_view key, std::string_view def) const {
    auto* v = find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(def);
}

void PlayerPrefs::set(std::string_view key, Value v) {
    if (auto* f = std::get_if<float>(&v); f && !std::isfinite(*f)) {
        // The file could not hold it, and the next start would set the whole store aside.
        Log::error("preference \"{}\": {} is not a storable float; the previous value is kept", key, *f);
        return;
    }
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), std::move(v));
    else it->second = std::move(v);
}

void PlayerPrefs::erase(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}
void PlayerPrefs::clear() { values_.clear(); }

std::string PlayerPrefs::serialize() const {
    nlohmann::json vals = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
        if (auto* i = std::get_if<int>(&v)) vals[k] = {{"t", "int"}, {"v", *i}};
        else if (auto* f = std::get_if<float>(&v)) vals[k] = {{"t", "float"}, {"v", *f}};
        else vals[k] = {{"t", "string"}, {"v", std::get<std::string>(v)}};
    }
    nlohmann::json doc = {{"format", 1}, {"values", vals}};
    return doc.dump(1) + "\n";
}

bool PlayerPrefs::write() {
    if (!Paths::savesEnabled()) return false;  // said once at start-up
    auto err = writeFileAtomically(file_, serialize());
    if (!err.empty()) {
        Log::error("preference store not saved, previous file kept: {}", err);
        return false;
    }
    return true;
}

}  // namespace bn
