// SPDX-License-Identifier: MIT

// Offline access to a framework preference file, for the save tool: list, get and set entries of a
// plain or encrypted file found by name in a folder. The engine preference store of that folder
// ("prefs.json") supplies the stamp of the cipher key unless one is given.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/PrefsFormat.h"

namespace kesto::prefs_tool {

struct Entry {
    std::string key;
    std::string typeName;
    std::string valueText;
};

struct Options {
    std::filesystem::path folder;
    // One of the four framework file names; empty: whichever of them exists (encrypted first).
    std::string fileName;
    std::string keyPrefix;             // empty: the built-in default prefix
    std::optional<std::string> stamp;  // empty: read from folder/prefs.json
};

struct Result {
    std::string error;  // empty on success
    std::filesystem::path file;
    bool encrypted = false;
    std::vector<Entry> entries;
    bool ok() const { return error.empty(); }
};

// True for the encrypted names ("TestPlayerPrefs.txt", "AdvancedQASettings.ini").
bool isEncryptedName(const std::string& fileName);

Result list(const Options& options);
// entries holds the one entry, or error says it is missing.
Result get(const Options& options, const std::string& key);
// Parses valueText as typeName ("System.Int32", ...), stores it and rewrites the file (atomically,
// in the same form). A new file is created when none exists and fileName is given.
Result set(const Options& options, const std::string& key, const std::string& typeName, const std::string& valueText);

}  // namespace kesto::prefs_tool
