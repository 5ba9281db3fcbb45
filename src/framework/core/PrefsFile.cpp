// SPDX-License-Identifier: MIT

#include "framework/core/PrefsFile.h"

#include <charconv>
#include <fstream>
#include <random>
#include <set>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"

namespace kesto {
namespace {

// Keeps typed preferences in a table in memory and stores them in one file, plain or encrypted.
// The first access goes through ensure, which obtains the device stamp, builds the cipher key from
// it and loads the file; setters then change the table and mark it, and Flush writes it when
// marked. Getters also take over values from the engine's own store, whose copies Flush deletes
// once the file is written. All functions share one State, so the device id source, key prefix and
// file names should be set before the first access.
std::string defaultDeviceId() {
    std::ifstream in("/etc/machine-id");
    std::string id;
    if (in >> id && id.size() >= 4) return id;
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    id.clear();
    for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
    return id;
}

// Everything the store knows, in one object, so that reset can replace it as a whole. wasEncrypted
// tells which form was read, while securityModeEnabled picks the form Flush writes; the two may
// differ, and that is how a store moves from one form to the other.
struct State {
    bool started = false;
    PrefsTable table;
    bool hashTableChanged = false;
    std::string serializedOutput;
    std::string serializedInput;
    DesKey bytes{};
    std::string stamp;
    bool wasEncrypted = false;
    bool securityModeEnabled = false;
    // Keys read over from the engine store; removed there once a flush has stored them here.
    std::set<std::string, std::less<>> migratedFromEngine;
    // configuration
    std::string keyPrefix{PrefsFile::kDefaultKeyPrefix};
    std::function<std::string()> deviceIdSource;
    bool developmentNames = bn::Application::developmentBuildDefault();
};

// Gives the state without loading anything. Configuration functions use it so that they can run
// before the first access; code that needs the table goes through ensure.
State& st() {
    static State s;
    return s;
}

// Writes the table to the file of the given form and removes the other form's file once the new
// one is in place. False (with a log line) when nothing was written.
bool writeTable(State& s, bool encrypted) {
    if (!bn::Paths::savesEnabled()) return false;  // said once at start-up; the table stays changed
    s.serializedOutput = prefs::serialize(s.table);
    std::string payload;
    if (encrypted) {
        try {
            payload = prefs::encrypt(s.bytes, s.serializedOutput);
        } catch (const std::exception& e) {
            // Never replace a good file with nothing.
            bn::Log::error("Files compromised. Reason = {}", e.what());
            return false;
        }
    } else {
        payload = s.serializedOutput;
    }
    const auto target = encrypted ? PrefsFile::encryptedFilePath() : PrefsFile::plainFilePath();
    const auto other = encrypted ? PrefsFile::plainFilePath() : PrefsFile::encryptedFilePath();
    std::string err = bn::writeFileAtomically(target, payload);
    if (!err.empty()) {
        bn::Log::warn("PlayerPrefs::Flush() opening file for writing failed: {}", target.string());
        bn::Log::warn("Kesto: {}", err);
        return false;
    }
    std::error_code ec;
    std::filesystem::remove(other, ec);  // only once the new file is safely in place
    // The text is dropped only after success; after a failed write it stays until the next attempt
    // replaces it.
    s.serializedOutput.clear();
    return true;
}

void loadFromDisk(State& s) {
    const auto encPath = PrefsFile::encryptedFilePath();
    const auto plainPath = PrefsFile::plainFilePath();
    std::error_code ec;
    bn::removeStaleTemporaries(encPath);
    bn::removeStaleTemporaries(plainPath);
    const bool encExists = std::filesystem::exists(encPath, ec);
    const bool plainExists = std::filesystem::exists(plainPath, ec);
    if (!encExists && !plainExists) return;

    // Both exist only when a flush switching form was cut short: the newer one is the last write.
    bool useEncrypted = encExists;
    if (encExists && plainExists) {
        // The comparison is strict, so with equal times the encrypted file is read.
        auto te = std::filesystem::last_write_time(encPath, ec);
        auto tp = std::filesystem::last_write_time(plainPath, ec);
        if (!ec && tp > te) useEncrypted = false;
    }
    const auto& path = useEncrypted ? encPath : plainPath;

    std::string raw;
    // A rejected file is renamed, so the next flush cannot overwrite it, and the table starts out
    // empty.
    if (auto read = bn::readFile(path, raw, bn::kMaxSaveBytes); !read) {
        auto aside = bn::moveAside(path);
        bn::Log::error("Kesto: preference file {}; moved aside to {}", read.error, aside.string());
        return;
    }
    if (useEncrypted) {
        // Set before decryption is tried, so an encrypted file that cannot be read is still
        // reported as encrypted.
        s.wasEncrypted = true;
        std::string plain, error;
        if (!prefs::decrypt(s.bytes, raw, plain, error)) {
            bn::Log::error("Files corrupted. The game will be reinitiated. Reason = {}", error);
            auto aside = bn::moveAside(path);
            bn::Log::error("Kesto: unreadable preference file {} moved aside to {}", path.string(), aside.string());
            return;
        }
        s.serializedInput = std::move(plain);
    } else {
        s.serializedInput = std::move(raw);
    }
    if (s.serializedInput.empty()) return;
    PrefsTable loaded;
    std::string error = prefs::deserialize(s.serializedInput, loaded);
    if (!error.empty()) {
        // The damaged file is kept aside as it was; the readable entries are written back at once, in
        // the form they were read, so that they survive a quit before the next flush.
        auto aside = bn::moveAside(path);
        bn::Log::error("Kesto: preference file {} is damaged ({}); moved aside to {}, keeping its {} readable entries",
                       path.string(), error, aside.string(), loaded.size());
        s.serializedInput.clear();
        s.table = std::move(loaded);
        s.hashTableChanged = true;
        // If this write fails, the table stays marked as changed and a later Flush tries again.
        if (!s.table.empty() && writeTable(s, useEncrypted)) s.hashTableChanged = false;
        return;
    }
    s.table = std::move(loaded);
}

State& ensure() {
    State& s = st();
    if (s.started) return s;
    // Set before the work below, so a device id source that itself reads a preference gets the
    // state as it is instead of recursing without end.
    s.started = true;
    s.table.clear();
    s.hashTableChanged = false;
    s.serializedOutput.clear();
    s.serializedInput.clear();

    // The stamp lives in the engine store, not in the preference file, because it is needed to
    // build the key before that file can be decrypted. Once stored it wins over the device id
    // source, which is asked only when there is no stamp.
    s.stamp = bn::PlayerPrefs::getString("stamp");
    if (s.stamp.empty()) {
        s.stamp = s.deviceIdSource ? s.deviceIdSource() : defaultDeviceId();
        bn::PlayerPrefs::setString("stamp", s.stamp);
        // Saved at once: losing the stamp would make the encrypted file unreadable next run.
        bn::PlayerPrefs::save();
    }
    // Must come before loadFromDisk, which decrypts with this key.
    s.bytes = prefs::buildKey(s.keyPrefix, s.stamp);
    loadFromDisk(s);
    return s;
}

// Replaces an existing value whatever its type, so setting a string under a key that held an int
// changes the key's type. The table counts as changed even when the new value equals the old one.
void put(std::string_view key, PrefsValue v) {
    State& s = ensure();
    s.table.insert_or_assign(std::string(key), std::move(v));
    s.hashTableChanged = true;
}

enum class EngineKind { String, Int, Float };

// The table's value for key, else the engine store's value of the requested kind moved into the
// table (converted by make), else nullptr.
template <typename Make>
const PrefsValue* findOrMigrate(std::string_view key, EngineKind kind, Make make) {
    State& s = ensure();
    // The table comes first, so a value set here hides one of the same name in the engine store.
    if (auto it = s.table.find(key); it != s.table.end()) return &it->second;
    if (s.migratedFromEngine.count(key)) return nullptr;  // already taken over (and maybe deleted since)
    const bn::PlayerPrefs::Value* ev = bn::PlayerPrefs::instance().find(key);
    if (!ev) return nullptr;
    std::optional<PrefsValue> v;
    // At most one of these three lines applies, as both the requested and the stored kind must
    // match. All three are compiled for each make, though, so make has to accept a string, an int
    // and a float.
    if (kind == EngineKind::String && std::holds_alternative<std::string>(*ev)) v = make(std::get<std::string>(*ev));
    if (kind == EngineKind::Int && std::holds_alternative<int>(*ev)) v = make(std::get<int>(*ev));
    if (kind == EngineKind::Float && std::holds_alternative<float>(*ev)) v = make(std::get<float>(*ev));
    if (!v) return nullptr;  // stored there as another kind: left alone
    auto [it, inserted] = s.table.insert_or_assign(std::string(key), std::move(*v));
    s.hashTableChanged = true;
    // The engine's copy is left in place for now. Flush removes it after the file is written, so a
    // quit before that loses nothing.
    s.migratedFromEngine.emplace(key);
    // Points into the table, so callers copy the value before they change the table again.
    return &it->second;
}

void typeError(std::string_view key, const PrefsValue& v, std::string_view wanted) {
    bn::Log::error("Kesto: preference \"{}\" holds a {} value, not a {}", key, prefs::typeName(v), wanted);
}

// The type must match exactly, with no conversion: a key stored by SetInt and read by GetLong logs
// an error and yields nothing, although the number would fit.
template <typename T>
std::optional<T> typed(std::string_view key, const PrefsValue* v, std::string_view wanted) {
    if (!v) return std::nullopt;
    if (auto* p = std::get_if<T>(v)) return *p;
    typeError(key, *v, wanted);
    return std::nullopt;
}

// Getter core: returns the value, or (missing) stores def when given, or the empty value.
template <typename T, typename Make>
T getValue(std::string_view key, EngineKind kind, Make make, std::string_view wanted, std::optional<T> def) {
    const PrefsValue* v = findOrMigrate(key, kind, make);
    if (!v) {
        // With key "x" missing, GetInt("x") returns 0 and stores nothing, while GetInt("x", 5)
        // returns 5 and also stores it, after which HasKey("x") is true.
        if (!def) return T{};
        put(key, PrefsValue(*def));
        return *def;
    }
    auto got = typed<T>(key, v, wanted);
    // A value of another type stays in the table untouched; the caller gets the default, or an
    // empty value when none was given.
    return got ? *got : def.value_or(T{});
}

const auto fromString = [](const std::string& s) { return PrefsValue(s); };
const auto fromInt = [](auto i) { return PrefsValue(static_cast<std::int32_t>(i)); };
// The engine value arrives as an int, so 0 becomes false and any other number, such as 2, true.
const auto fromIntAsBool = [](auto i) { return PrefsValue(i != 0); };
const auto fromIntAsLong = [](auto i) { return PrefsValue(static_cast<std::int64_t>(i)); };
const auto fromFloat = [](auto f) { return PrefsValue(static_cast<float>(f)); };
const auto fromFloatAsDecimal = [](auto f) { return PrefsValue(Decimal{static_cast<double>(f)}); };

// Wraps a converter so that it compiles for all three engine types. The branch for the other types
// returns an empty string merely to satisfy the compiler; findOrMigrate's check of the kind keeps
// it from being used.
template <typename F>
auto onlyString(F f) {
    return [f](const auto& x) -> PrefsValue {
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>) return f(x);
        else return PrefsValue(std::string());
    };
}
template <typename F>
auto onlyNumber(F f) {
    return [f](const auto& x) -> PrefsValue {
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>) return PrefsValue(std::string());
        else return f(x);
    };
}

// Accepts both forms a date can have in the table: a real DateTime, or the number text that
// SetDateTime writes. Text that is not such a number is logged and treated as no date.
std::optional<DateTime> dateOf(std::string_view key, const PrefsValue* v) {
    if (!v) return std::nullopt;
    if (auto* d = std::get_if<DateTime>(v)) return *d;
    if (auto* s = std::get_if<std::string>(v)) {
        auto d = PrefsFile::DateFromString(*s);
        if (!d) bn::Log::error("Kesto: preference \"{}\" is not a stored date: \"{}\"", key, *s);
        return d;
    }
    typeError(key, *v, "System.DateTime");
    return std::nullopt;
}

}  // namespace

// Looks in the table alone: a key still held by the engine store counts once a getter has moved it
// over.
bool PrefsFile::HasKey(std::string_view key) {
    State& s = ensure();
    return s.table.find(key) != s.table.end();
}

void PrefsFile::SetString(std::string_view key, std::string_view value) { put(key, PrefsValue(std::string(value))); }
void PrefsFile::SetInt(std::string_view key, std::int32_t value) { put(key, PrefsValue(value)); }
void PrefsFile::SetFloat(std::string_view key, float value) { put(key, PrefsValue(value)); }
void PrefsFile::SetBool(std::string_view key, bool value) { put(key, PrefsValue(value)); }
void PrefsFile::SetLong(std::string_view key, std::int64_t value) { put(key, PrefsValue(value)); }
void PrefsFile::SetDecimal(std::string_view key, double value) { put(key, PrefsValue(Decimal{value})); }
void PrefsFile::SetDateTime(std::string_view key, const DateTime& date) {
    // Stored as the decimal text of the packed 64-bit value, which is why GetString on such a key
    // returns digits and DateFromString can read them back.
    put(key, PrefsValue(std::to_string(date.toBinary())));
}

std::optional<std::string> PrefsFile::GetString(std::string_view key) {
    return typed<std::string>(key, findOrMigrate(key, EngineKind::String, onlyString(fromString)), "System.String");
}
std::string PrefsFile::GetString(std::string_view key, std::string_view def) {
    const PrefsValue* v = findOrMigrate(key, EngineKind::String, onlyString(fromString));
    if (!v) {
        put(key, PrefsValue(std::string(def)));
        return std::string(def);
    }
    auto got = typed<std::string>(key, v, "System.String");
    return got ? *got : std::string(def);
}
std::int32_t PrefsFile::GetInt(std::string_view key) {
    return getValue<std::int32_t>(key, EngineKind::Int, onlyNumber(fromInt), "System.Int32", std::nullopt);
}
std::int32_t PrefsFile::GetInt(std::string_view key, std::int32_t def) {
    return getValue<std::int32_t>(key, EngineKind::Int, onlyNumber(fromInt), "System.Int32", def);
}
float PrefsFile::GetFloat(std::string_view key) {
    return getValue<float>(key, EngineKind::Float, onlyNumber(fromFloat), "System.Single", std::nullopt);
}
float PrefsFile::GetFloat(std::string_view key, float def) {
    return getValue<float>(key, EngineKind::Float, onlyNumber(fromFloat), "System.Single", def);
}
std::int64_t PrefsFile::GetLong(std::string_view key) {
    return getValue<std::int64_t>(key, EngineKind::Int, onlyNumber(fromIntAsLong), "System.Int64", std::nullopt);
}
std::int64_t PrefsFile::GetLong(std::string_view key, std::int64_t def) {
    return getValue<std::int64_t>(key, EngineKind::Int, onlyNumber(fromIntAsLong), "System.Int64", def);
}
bool PrefsFile::GetBool(std::string_view key) {
    return getValue<bool>(key, EngineKind::Int, onlyNumber(fromIntAsBool), "System.Boolean", std::nullopt);
}
bool PrefsFile::GetBool(std::string_view key, bool def) {
    return getValue<bool>(key, EngineKind::Int, onlyNumber(fromIntAsBool), "System.Boolean", def);
}
double PrefsFile::GetDecimal(std::string_view key) {
    return getValue<Decimal>(key, EngineKind::Float, onlyNumber(fromFloatAsDecimal), "System.Decimal", std::nullopt)
        .value;
}
double PrefsFile::GetDecimal(std::string_view key, double def) {
    return getValue<Decimal>(key, EngineKind::Float, onlyNumber(fromFloatAsDecimal), "System.Decimal", Decimal{def})
        .value;
}
DateTime PrefsFile::GetDateTime(std::string_view key) {
    return dateOf(key, findOrMigrate(key, EngineKind::String, onlyString(fromString))).value_or(DateTime{});
}
// Unlike the other getters with a default, this one does not store def, so a missing key stays
// missing.
DateTime PrefsFile::GetDateTime(std::string_view key, const DateTime& def) {
    return dateOf(key, findOrMigrate(key, EngineKind::String, onlyString(fromString))).value_or(def);
}

void PrefsFile::DeleteKey(std::string_view key) {
    State& s = ensure();
    // A key taken over earlier stays listed in migratedFromEngine, so a get before the next flush
    // does not bring the engine's old value back.
    if (auto it = s.table.find(key); it != s.table.end()) s.table.erase(it);
    s.hashTableChanged = true;
}
void PrefsFile::DeleteAll() {
    State& s = ensure();
    s.table.clear();
    s.hashTableChanged = true;
}

bool PrefsFile::Flush() {
    State& s = ensure();
    if (!s.hashTableChanged) return true;
    // On failure the changed mark and the engine's copies both stay, so nothing is lost and the
    // next call tries again.
    if (!writeTable(s, s.securityModeEnabled)) return false;
    s.hashTableChanged = false;
    if (!s.migratedFromEngine.empty()) {
        // Runs only after the file holds these values; in the other order a quit in between would
        // lose them.
        for (const auto& k : s.migratedFromEngine) bn::PlayerPrefs::deleteKey(k);
        s.migratedFromEngine.clear();
        bn::PlayerPrefs::save();
    }
    return true;
}

bool PrefsFile::WasReadPlayerPrefsFileEncrypted() { return ensure().wasEncrypted; }
// Picks the form of the next write but does not mark the table as changed, so Flush leaves the
// existing file as it is until something else changes the table.
void PrefsFile::EnableEncryption(bool on) { st().securityModeEnabled = on; }
bool PrefsFile::securityModeEnabled() { return st().securityModeEnabled; }

std::optional<DateTime> PrefsFile::DateFromString(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::int64_t packed = 0;
    // The whole text must be one number in the 64-bit range: "-12" is read, while "12a", "+12" and
    // an overflowing number give no date.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), packed);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return DateTime::fromBinary(packed);
}

// Call it before the first access if an encrypted file exists, because that file is decrypted with
// the prefix in force when it is loaded. A refused prefix leaves the current one in use.
bool PrefsFile::setKeyPrefix(std::string_view prefix) {
    bool ok = prefix.size() == 4;
    for (char c : prefix) ok = ok && static_cast<unsigned char>(c) < 0x80;
    if (!ok) {
        bn::Log::error("Kesto: preference key prefix must be 4 ASCII characters; keeping the current one");
        return false;
    }
    State& s = st();
    s.keyPrefix = std::string(prefix);
    if (s.started) s.bytes = prefs::buildKey(s.keyPrefix, s.stamp);  // next flush uses the new key
    return true;
}
const std::string& PrefsFile::keyPrefix() { return st().keyPrefix; }
// Has no effect once a stamp exists, as ensure then does not ask the source.
void PrefsFile::setDeviceIdSource(std::function<std::string()> source) { st().deviceIdSource = std::move(source); }
// Paths are worked out on each use, so a change after loading would make the next flush write
// under other names than those that were read.
void PrefsFile::setDevelopmentFileNames(bool development) { st().developmentNames = development; }

std::string_view PrefsFile::plainFileName(bool development) {
    return development ? "PlayerPrefs.txt" : "QASettings.ini";
}
std::string_view PrefsFile::encryptedFileName(bool development) {
    return development ? "TestPlayerPrefs.txt" : "AdvancedQASettings.ini";
}
std::string_view PrefsFile::plainFileName() { return plainFileName(st().developmentNames); }
std::string_view PrefsFile::encryptedFileName() { return encryptedFileName(st().developmentNames); }
std::filesystem::path PrefsFile::plainFilePath() { return bn::Paths::dataDir() / plainFileName(); }
std::filesystem::path PrefsFile::encryptedFilePath() { return bn::Paths::dataDir() / encryptedFileName(); }

bool PrefsFile::hashTableChanged() { return ensure().hashTableChanged; }
const PrefsTable& PrefsFile::table() { return ensure().table; }
const std::string& PrefsFile::serializedInput() { return ensure().serializedInput; }
// Drops unflushed changes and also the configuration, including prefix, device id source and
// encryption mode. These have to be set again before the next access, which loads from disk anew.
void PrefsFile::reset() { st() = State{}; }
std::string PrefsFile::stamp() { return ensure().stamp; }
DesKey PrefsFile::cipherKey() { return ensure().bytes; }

}  // namespace kesto
