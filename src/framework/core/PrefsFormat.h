// SPDX-License-Identifier: MIT

// Text and encrypted forms of the framework preference file, shared by PrefsFile and the save tool.
//
// Text: entries joined by " ; ", each entry "escaped key : escaped value text : type name".
// Encrypted: Base64 of DES-CBC (PKCS#7 padding) of the UTF-8 text, the same 8 bytes as key and IV.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kesto {

// A date in the platform's packed form: 100-ns ticks since 0001-01-01 and a kind.
struct DateTime {
    enum class Kind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };
    std::int64_t ticks = 0;
    Kind kind = Kind::Unspecified;

    std::int64_t toBinary() const;  // ticks in the low 62 bits, kind in the top 2
    static DateTime fromBinary(std::int64_t packed);
    static DateTime fromUnixSeconds(std::int64_t seconds, Kind kind = Kind::Utc);
    std::int64_t toUnixSeconds() const;
    static DateTime utcNow();
    bool operator==(const DateTime&) const = default;
};

struct Decimal {
    double value = 0;
    bool operator==(const Decimal&) const = default;
};

// An entry whose type name this build does not know: kept as read, written back unchanged.
struct UnsupportedValue {
    std::string text;
    std::string typeName;
    bool operator==(const UnsupportedValue&) const = default;
};

using PrefsValue =
    std::variant<std::string, std::int32_t, bool, float, std::int64_t, Decimal, DateTime, UnsupportedValue>;
using PrefsTable = std::map<std::string, PrefsValue, std::less<>>;
using DesKey = std::array<std::uint8_t, 8>;

namespace prefs {

inline constexpr std::string_view kEntrySeparator = " ; ";
inline constexpr std::string_view kFieldSeparator = " : ";

std::string escape(std::string_view text);
std::string unescape(std::string_view text);

std::string_view typeName(const PrefsValue& v);
std::string valueText(const PrefsValue& v);
// Parses text as the named type; nullopt when it does not parse. An unknown type name yields an
// UnsupportedValue (and sets *unsupported when given).
std::optional<PrefsValue> parseValue(std::string_view typeName, std::string_view text, bool* unsupported = nullptr);

std::string serialize(const PrefsTable& table);
// Fills table from text (after the trailing "\n" then "\r" are dropped) with every readable entry.
// Returns an empty string when all entries were read, else which ones could not be (by key where
// the entry has one).
std::string deserialize(std::string_view text, PrefsTable& table);

// key = 4-character prefix + first four characters of the stamp, as ASCII ('?' for other characters).
DesKey buildKey(std::string_view prefix, std::string_view stamp);
std::string encrypt(const DesKey& key, std::string_view plain);
// Returns false (and sets error) on bad Base64, bad length or bad padding.
bool decrypt(const DesKey& key, std::string_view base64, std::string& plain, std::string& error);

}  // namespace prefs
}  // namespace kesto
