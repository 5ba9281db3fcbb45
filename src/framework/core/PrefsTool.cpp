// SPDX-License-Identifier: MIT

#include "framework/core/PrefsTool.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/core/PrefsFile.h"

namespace kesto::prefs_tool {
namespace {

// Reads, and for set rewrites, one preference file in a folder by way of a table held in memory.
// Each public call starts with load, which picks the file, builds the cipher key when the name is
// an encrypted one, then reads, decrypts and parses. Its Loaded result carries the key along, so
// that set can encrypt the changed table without building it again. Failures travel as text in
// Result::error; get and set stop on one, while list still shows what was parsed.
const char* const kNames[] = {"TestPlayerPrefs.txt", "AdvancedQASettings.ini", "PlayerPrefs.txt", "QASettings.ini"};

struct Loaded {
    Result result;
    PrefsTable table;
    DesKey key{};
};

Loaded load(const Options& o, bool mustExist) {
    Loaded l;
    Result& r = l.result;
    std::string name = o.fileName;
    if (name.empty()) {
        // The array order decides: with both TestPlayerPrefs.txt and PlayerPrefs.txt in the
        // folder, the first is taken.
        for (const char* n : kNames)
            if (std::filesystem::exists(o.folder / n)) {
                name = n;
                break;
            }
        if (name.empty()) {
            r.error = "no framework preference file in " + o.folder.string();
            return l;
        }
    } else {
        bool known = false;
        for (const char* n : kNames) known = known || name == n;
        if (!known) {
            r.error = "\"" + name + "\" is not a framework preference file name";
            return l;
        }
    }
    r.file = o.folder / name;
    r.encrypted = isEncryptedName(name);
    if (r.encrypted) {
        std::string stamp;
        if (o.stamp) {
            stamp = *o.stamp;
        } else {
            std::map<std::string, bn::PlayerPrefs::Value, std::less<>> engine;
            bn::PlayerPrefs::inspect(o.folder / "prefs.json", engine);  // read only: a tool changes no other file
            if (auto it = engine.find("stamp"); it != engine.end())
                if (auto* s = std::get_if<std::string>(&it->second)) stamp = *s;
            if (stamp.empty()) {
                r.error = "no \"stamp\" in " + (o.folder / "prefs.json").string() + "; the key cannot be built";
                return l;
            }
        }
        l.key = prefs::buildKey(o.keyPrefix.empty() ? PrefsFile::kDefaultKeyPrefix : o.keyPrefix, stamp);
    }
    std::string raw;
    // The key is built by now, so a missing file with mustExist false returns an empty table that
    // set can fill, encrypt and write as a new file. Other read faults stay errors.
    if (auto read = bn::readFile(r.file, raw, bn::kMaxSaveBytes); !read) {
        if (mustExist || read.fault != bn::ReadFault::Missing) r.error = "cannot read " + read.error;
        return l;
    }
    std::string text = raw;
    if (r.encrypted) {
        std::string err;
        if (!prefs::decrypt(l.key, raw, text, err)) {
            r.error = r.file.string() + " cannot be decrypted: " + err;
            return l;
        }
    }
    std::string err = prefs::deserialize(text, l.table);
    if (!err.empty()) r.error = r.file.string() + " cannot be read: " + err;
    return l;
}

void fill(Result& r, const PrefsTable& table) {
    for (const auto& [k, v] : table) r.entries.push_back({k, std::string(prefs::typeName(v)), prefs::valueText(v)});
}
}  // namespace

bool isEncryptedName(const std::string& fileName) {
    return fileName == "TestPlayerPrefs.txt" || fileName == "AdvancedQASettings.ini";
}

Result list(const Options& options) {
    Loaded l = load(options, true);
    fill(l.result, l.table);  // the readable entries, also beside an error
    return l.result;
}

Result get(const Options& options, const std::string& key) {
    Loaded l = load(options, true);
    if (!l.result.ok()) return l.result;
    auto it = l.table.find(key);
    if (it == l.table.end()) {
        l.result.error = "no key \"" + key + "\" in " + l.result.file.string();
        return l.result;
    }
    l.result.entries.push_back({it->first, std::string(prefs::typeName(it->second)), prefs::valueText(it->second)});
    return l.result;
}

Result set(const Options& options, const std::string& key, const std::string& typeName, const std::string& valueText) {
    Loaded l = load(options, false);
    Result& r = l.result;
    // Stopping here also keeps a partly parsed table from replacing the file and dropping the
    // entries that could not be read.
    if (!r.ok()) return r;
    bool unsupported = false;
    auto value = prefs::parseValue(typeName, valueText, &unsupported);
    // Tested first, so that an unknown type is reported as such and not as a bad value.
    if (unsupported) {
        r.error = "unknown type name \"" + typeName + "\"";
        return r;
    }
    if (!value) {
        r.error = "\"" + valueText + "\" is not a " + typeName;
        return r;
    }
    l.table.insert_or_assign(key, std::move(*value));
    // The whole table is written back, not just the changed entry. Nothing on disk has changed up
    // to here, so the earlier returns leave the file as it was.
    std::string text = prefs::serialize(l.table);
    if (r.encrypted) text = prefs::encrypt(l.key, text);
    std::string err = bn::writeFileAtomically(r.file, text);
    if (!err.empty()) {
        r.error = err;
        return r;
    }
    fill(r, l.table);
    return r;
}

}  // namespace kesto::prefs_tool
