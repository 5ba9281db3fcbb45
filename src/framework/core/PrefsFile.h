// SPDX-License-Identifier: MIT

// The framework's own typed key-value table and its file in the data folder (separate from the
// engine preference store, which it touches only to migrate old values and to keep the "stamp").
// Main thread only. Starts on first use; the boot sets the key prefix and the encryption switch
// before that.
//
// Files (data folder + name):      development build       release build
//   plain                          PlayerPrefs.txt         QASettings.ini
//   encrypted                      TestPlayerPrefs.txt     AdvancedQASettings.ini
// A flush replaces the target atomically and only then removes the other form. A file that cannot
// be decrypted or parsed is moved aside as "<name>.corrupt-<UTC time>" and an empty table is used.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/PrefsFormat.h"

namespace kesto {

class PrefsFile {
public:
    PrefsFile() = delete;

    static bool HasKey(std::string_view key);

    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetBool(std::string_view key, bool value);
    static void SetLong(std::string_view key, std::int64_t value);
    static void SetDecimal(std::string_view key, double value);
    // Stores the date's packed 64-bit form as a decimal string.
    static void SetDateTime(std::string_view key, const DateTime& date);

    // Without a default: the table, else the engine store (migrated), else the empty value (not stored).
    // GetString returns nullopt where there is nothing. A stored value of another kind logs an error
    // and yields the empty value / default, leaving the entry as it is.
    static std::optional<std::string> GetString(std::string_view key);
    static std::int32_t GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static std::int64_t GetLong(std::string_view key);
    static bool GetBool(std::string_view key);
    static double GetDecimal(std::string_view key);
    static DateTime GetDateTime(std::string_view key);
    // With a default: as above, but a missing key stores the default (and marks the table changed).
    static std::string GetString(std::string_view key, std::string_view def);
    static std::int32_t GetInt(std::string_view key, std::int32_t def);
    static float GetFloat(std::string_view key, float def);
    static std::int64_t GetLong(std::string_view key, std::int64_t def);
    static bool GetBool(std::string_view key, bool def);
    static double GetDecimal(std::string_view key, double def);
    // Returns def when neither store holds the key (nothing is stored then).
    static DateTime GetDateTime(std::string_view key, const DateTime& def);

    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the table if it changed. Returns false when the file could not be written (the table
    // stays marked changed, the previous file is kept).
    static bool Flush();

    static bool WasReadPlayerPrefsFileEncrypted();
    static void EnableEncryption(bool on);
    static bool securityModeEnabled();

    // Parses a decimal 64-bit integer and converts it from the packed date form (nullopt if it does
    // not parse).
    static std::optional<DateTime> DateFromString(std::string_view text);

    // --- configuration, set by the boot before first use ---
    // The 4-character ASCII prefix of the cipher key (settings: prefsFileKeyPrefix). Returns false and
    // keeps the current prefix when the text is not 4 ASCII characters.
    static bool setKeyPrefix(std::string_view prefix);
    static const std::string& keyPrefix();
    static constexpr std::string_view kDefaultKeyPrefix = "Qx7k";
    // Source of the device identifier stored as "stamp" when the engine store has none.
    static void setDeviceIdSource(std::function<std::string()> source);
    // Development (true) or release (false) file names; default: the build's own
    // (bn::Application::developmentBuildDefault).
    static void setDevelopmentFileNames(bool development);

    static std::string_view plainFileName();
    static std::string_view encryptedFileName();
    static std::string_view plainFileName(bool development);
    static std::string_view encryptedFileName(bool development);
    static std::filesystem::path plainFilePath();
    static std::filesystem::path encryptedFilePath();

    // --- inspection and tests ---
    static bool hashTableChanged();
    static const PrefsTable& table();
    static const std::string& serializedInput();
    // Forgets all state (table, flags, configuration): the next call starts up again from disk.
    static void reset();
    // The stamp that makes up the second half of the key.
    static std::string stamp();
    static DesKey cipherKey();
};

}  // namespace kesto
