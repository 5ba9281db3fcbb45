// SPDX-License-Identifier: MIT

// The engine's key-value preference store: int, float and string values, saved explicitly.
// One JSON file ("prefs.json") in the data folder, replaced atomically on every save.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace bn {

class PlayerPrefs {
public:
    using Value = std::variant<int, float, std::string>;

    // The store of the running engine (loaded from the data folder on first use).
    static PlayerPrefs& instance();
    // Drops the loaded store so the next instance() reads the file again (tests, data-dir change).
    static void reset();

    explicit PlayerPrefs(std::filesystem::path file);

    static int getInt(std::string_view key, int def = 0) { return instance().intValue(key, def); }
    static float getFloat(std::string_view key, float def = 0.f) { return instance().floatValue(key, def); }
    static std::string getString(std::string_view key, std::string_view def = {}) {
        return instance().stringValue(key, def);
    }
    static void setInt(std::string_view key, int v) { instance().set(key, Value(v)); }
    static bool setFloat(std::string_view key, float v) { return instance().set(key, Value(v)); }
    static void setString(std::string_view key, std::string_view v) { instance().set(key, Value(std::string(v))); }
    static bool hasKey(std::string_view key) { return instance().has(key); }
    static void deleteKey(std::string_view key) { instance().erase(key); }
    static void deleteAll() { instance().clear(); }
    static bool save() { return instance().write(); }

    int intValue(std::string_view key, int def) const;
    float floatValue(std::string_view key, float def) const;
    std::string stringValue(std::string_view key, std::string_view def) const;
    const Value* find(std::string_view key) const;
    // Refuses (false, and a log line) a float that is not finite: the file could not hold it.
    bool set(std::string_view key, Value v);
    bool has(std::string_view key) const { return find(key) != nullptr; }
    void erase(std::string_view key);
    void clear();
    // Atomic write; false (and a log line) when the file could not be replaced.
    bool write();
    const std::map<std::string, Value, std::less<>>& entries() const { return values_; }
    const std::filesystem::path& file() const { return file_; }
    // Serialised text of the current values (what write() puts in the file).
    std::string serialize() const;

    // Reads a store's text into out: every readable entry, and why the others (or the whole text)
    // cannot be read; empty when all is well. Touches no file.
    static std::string parse(std::string_view text, std::map<std::string, Value, std::less<>>& out);
    // parse() of a file, for inspection: a missing file is an empty store. Never changes the file.
    static std::string inspect(const std::filesystem::path& file, std::map<std::string, Value, std::less<>>& out);

private:
    void load();
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace bn
