// SPDX-License-Identifier: MIT

#include "engine/core/PlayerPrefs.h"

#include <fmt/format.h>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace bn {
namespace {
// Keeps typed preferences in a map and mirrors them in a JSON file. Constructing a store loads its
// file; after that, reading and setting touch only the map until write() replaces the file. Stored
// text passes through parse(), which falls back on EntrySalvage when the JSON is damaged and then
// checks each entry with readEntry(). One shared store is made on first use, and reset() drops it
// together with unsaved changes, so references from instance() must not be kept across a reset.
std::unique_ptr<PlayerPrefs> gPrefs;
}

PlayerPrefs& PlayerPrefs::instance() {
    // The data folder is read only at this moment: changing it later has no effect on a store
    // already loaded until reset() is called.
    if (!gPrefs) gPrefs = std::make_unique<PlayerPrefs>(Paths::dataDir() / "prefs.json");
    return *gPrefs;
}

void PlayerPrefs::reset() { gPrefs.reset(); }

PlayerPrefs::PlayerPrefs(std::filesystem::path file) : file_(std::move(file)) { load(); }

namespace {
// Why one stored entry cannot be read, or empty.
std::string readEntry(const nlohmann::json& v, PlayerPrefs::Value& out) {
    // A good entry looks like {"t": "int", "v": 3}. The contains() tests must come first, since
    // indexing a const JSON object with an absent key is undefined.
    if (!v.is_object() || !v.contains("t") || !v.contains("v") || !v["t"].is_string()) return "malformed";
    const std::string& t = v["t"].get_ref<const std::string&>();
    const nlohmann::json& x = v["v"];
    if (t == "int") {
        std::int32_t i = 0;
        if (!jsonToInt32(x, i)) return "is not a 32-bit int";
        out = i;
    } else if (t == "float") {
        float f = 0;
        if (!jsonToFloat(x, f)) return "is not a finite float";
        out = f;
    } else if (t == "string") {
        if (!x.is_string()) return "is not a string";
        out = x.get<std::string>();
    } else {
        return "has an unknown type";
    }
    return {};
}

// Collects the entries of "values" that are complete before the place where a damaged text breaks
// off (a file cut short by a full disk or an old crash): an entry counts once its object closes.
class EntrySalvage : public nlohmann::json_sax<nlohmann::json> {
public:
    nlohmann::json entries = nlohmann::json::object();

    bool null() override { return scalar(nullptr); }
    bool boolean(bool v) override { return scalar(v); }
    bool number_integer(number_integer_t v) override { return scalar(v); }
    bool number_unsigned(number_unsigned_t v) override { return scalar(v); }
    bool number_float(number_float_t v, const string_t&) override { return scalar(v); }
    bool string(string_t& v) override { return scalar(v); }
    // JSON text holds no binary values; the handler exists because the interface demands it.
    bool binary(binary_t&) override { return scalar(nullptr); }
    bool start_object(std::size_t) override { return open(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool end_object() override {
        // Tested before close() lowers the depth, while depth_ still counts the entry that is
        // ending. An array standing in an entry's place is never stored, because end_array() only
        // closes. A repeated key keeps its last complete entry.
        if (depth_ == 3 && inValues_ && entryWhole_) entries[entryKey_] = std::move(entry_);
        return close();
    }
    bool key(string_t& k) override {
        if (depth_ == 1) rootKey_ = k;
        else if (depth_ == 2) entryKey_ = k;
        else if (depth_ == 3) field_ = k;
        return true;
    }
    // Returning false stops the parser; what was gathered up to that point stays in entries.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool scalar(const nlohmann::json& v) {
        if (depth_ == 3 && inValues_) entry_[field_] = v;
        return true;
    }
    bool open() {
        ++depth_;
        // Decided anew for each container opened directly under the root, so members after
        // "values" are ignored again.
        if (depth_ == 2) inValues_ = rootKey_ == "values";
        if (depth_ == 3) {
            entry_ = nlohmann::json::object();
            entryWhole_ = true;
        }
        if (depth_ > 3) entryWhole_ = false;  // no entry nests: this one is malformed
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }
    // Containers open right now: 1 inside the root, 2 inside "values" or a sibling of it, 3 inside
    // one entry, more inside something nested in an entry.
    int depth_ = 0;
    bool inValues_ = false, entryWhole_ = false;
    std::string rootKey_, entryKey_, field_;
    nlohmann::json entry_;
};
}  // namespace

std::string PlayerPrefs::parse(std::string_view text, std::map<std::string, Value, std::less<>>& out) {
    out.clear();
    nlohmann::json doc;
    std::string fault;
    if (auto e = parseJson(text, doc)) {
        fault = "not valid JSON: " + e.text();
        EntrySalvage salvage;
        // Text refused for its nesting depth is not parsed a second time, so nothing is salvaged
        // from it. The message is the only sign of that case, so this wording must match the one
        // parseJson() uses. The last argument turns strict mode off: a complete document followed
        // by stray text still gives up all its entries.
        if (e.message.find("nested deeper") == std::string::npos)
            nlohmann::json::sax_parse(text, &salvage, nlohmann::json::input_format_t::json, false);
        // Puts the salvaged entries in the shape of a whole document so that the loop below checks
        // them like any others. The fault stays set, so callers still learn of the damage when
        // every entry was saved.
        doc = {{"values", std::move(salvage.entries)}};
    }
    if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) return "missing \"values\" object";
    for (auto& [k, v] : doc["values"].items()) {
        Value value;
        if (auto why = readEntry(v, value); !why.empty()) {
            // Faults add up instead of ending the read, as in: entry "a" malformed; entry "b" is
            // not a string.
            fault += (fault.empty() ? "" : "; ") + fmt::format("entry \"{}\" {}", k, why);
            continue;
        }
        out.emplace(k, std::move(value));
    }
    return fault;
}

namespace {
// The text of a store file (a missing file reads as no text, and is no fault).
FileRead readStore(const std::filesystem::path& file, std::string& text) {
    auto r = readFile(file, text, kMaxSaveBytes);
    if (r.fault == ReadFault::Missing) r = FileRead{ReadFault::Missing, {}};
    return r;
}
}  // namespace

std::string PlayerPrefs::inspect(const std::filesystem::path& file, std::map<std::string, Value, std::less<>>& out) {
    out.clear();
    std::string text;
    if (auto r = readStore(file, text); !r.error.empty() || r.fault == ReadFault::Missing) return r.error;
    return parse(text, out);
}

void PlayerPrefs::load() {
    removeStaleTemporaries(file_);
    std::string text;
    const auto read = readStore(file_, text);
    if (read.fault == ReadFault::Missing) return;  // no file yet: a fresh store
    // A file that cannot be read leaves values_ empty and takes the same path as damaged text.
    const std::string fault = read ? parse(text, values_) : read.error;
    if (fault.empty()) return;
    // The file is kept aside as it was; the readable entries are written back at once so that they
    // survive even if nothing saves before the next start.
    auto aside = moveAside(file_);
    if (values_.empty())
        Log::error("preference store {} is unreadable ({}); moved aside to {}, starting fresh", file_.string(), fault,
                   aside.string());
    else
        Log::error("preference store {} has unreadable entries ({}); moved aside to {}, keeping the {} readable ones",
                   file_.string(), fault, aside.string(), values_.size());
    // With nothing readable no file is written, and the next start finds none and begins fresh.
    // With saves switched off the kept entries live in memory only.
    if (!values_.empty()) write();
}

const PlayerPrefs::Value* PlayerPrefs::find(std::string_view key) const {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int PlayerPrefs::intValue(std::string_view key, int def) const {
    auto* v = find(key);
    // The stored type must match exactly: after setFloat("x", 2), getInt("x", 5) returns 5, not 2.
    // The float and string readers follow the same rule.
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

bool PlayerPrefs::set(std::string_view key, Value v) {
    const auto* text = std::get_if<std::string>(&v);
    // The JSON writer throws on invalid UTF-8, so one bad key or string let in here would break
    // every later serialize().
    if (!isUtf8(key) || (text && !isUtf8(*text))) {
        Log::error("preference \"{}\" not set: keys and values must be UTF-8 text", printable(key));
        return false;
    }
    // The JSON writer turns NaN and infinity into null, which readEntry() would reject on the next
    // load.
    if (auto* f = std::get_if<float>(&v); f && !std::isfinite(*f)) {
        Log::error("preference \"{}\" not set: {} is not a finite float (the store could not read it back)", key,
                   numberText(*f));
        return false;
    }
    auto it = values_.find(key);
    // Setting an existing key replaces its type as well as its value.
    if (it == values_.end()) values_.emplace(std::string(key), std::move(v));
    else it->second = std::move(v);
    return true;
}

void PlayerPrefs::erase(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}
void PlayerPrefs::clear() { values_.clear(); }

std::string PlayerPrefs::serialize() const {
    nlohmann::json vals = nlohmann::json::object();
    // Both maps are sorted by key, so equal contents give equal text. Floats are widened to double
    // first: 0.1f is written as 0.10000000149011612 and reads back as the same float.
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
