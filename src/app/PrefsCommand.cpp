// SPDX-License-Identifier: MIT

#include "app/PrefsCommand.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "engine/core/InputCheck.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/PrefsTool.h"

namespace app {
namespace {

// Reads and changes saved preferences from the command line, across two stores: the engine's
// prefs.json and the framework's file. runPrefsCommand strips --framework first, then picks a
// branch by verb; dump covers both stores, while get and set use the one the flag selects. Engine
// reads go through inspect into a local map, and only the engine set touches the live PlayerPrefs
// instance. The type words printed here are also the ones set accepts, so the two must stay in
// step.
std::string typeName(const bn::PlayerPrefs::Value& v) {
    return std::holds_alternative<int>(v) ? "int" : std::holds_alternative<float>(v) ? "float" : "string";
}

// fmt prints a float as the shortest text that reads back to the same value, so 0.1f shows as 0.1.
// The last line takes string to be the only type left; std::get throws for another one, so a new
// alternative needs its own test above.
std::string valueText(const bn::PlayerPrefs::Value& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return fmt::format("{}", *f);
    return std::get<std::string>(v);
}

const char* kUsage =
    "usage: bamboo-ninja prefs dump [--data-dir DIR]\n"
    "       bamboo-ninja prefs get KEY [--framework] [--data-dir DIR]\n"
    "       bamboo-ninja prefs set KEY VALUE [--type int|float|string] [--data-dir DIR]\n"
    "       bamboo-ninja prefs set KEY VALUE --framework --type System.Int32|System.String|... [--data-dir DIR]\n";

// The framework file of the data folder, read with the key prefix of the settings asset.
kesto::prefs_tool::Options frameworkOptions() {
    kesto::prefs_tool::Options o;
    o.folder = bn::Paths::dataDir();
    // Without a settings asset the prefix keeps the default that Options gives it.
    if (auto* settings = kesto::loadSettingsResource()) o.keyPrefix = settings->prefsFileKeyPrefix;
    return o;
}

// Why a key or value given on the command line cannot be stored, or empty. The stores hold UTF-8
// text only (their files could not be written otherwise).
std::string notStorable(const std::string& key, const std::string& value) {
    // The key is tested first, so when both are bad only the key is named. The raw bytes go
    // through printable because they are not valid text for a message.
    if (!bn::isUtf8(key))
        return fmt::format("the key \"{}\" is not UTF-8 text; nothing is stored\n", bn::printable(key));
    if (!bn::isUtf8(value))
        return fmt::format("the value \"{}\" is not UTF-8 text; nothing is stored\n", bn::printable(value));
    return {};
}

// Removes the first match only, which lets the flag stand anywhere among the words. A second copy
// stays behind as an ordinary word.
bool takeFlag(std::vector<std::string>& words, const char* flag) {
    for (auto it = words.begin(); it != words.end(); ++it)
        if (*it == flag) {
            words.erase(it);
            return true;
        }
    return false;
}

}  // namespace

const char* prefsUsage() { return kUsage; }

int runPrefsCommand(const std::vector<std::string>& argsIn, std::string& out, std::string& err) {
    // takeFlag erases from the list, so it works on a copy and the caller's words stay as they
    // were.
    std::vector<std::string> args = argsIn;
    const bool framework = takeFlag(args, "--framework");
    // Tested after the flag is gone, so "prefs --framework" alone also ends in the usage text.
    if (args.empty()) {
        err = kUsage;
        return 2;
    }
    const std::string& verb = args[0];
    // Inspection reads the engine store without loading it as the game does: a damaged file stays
    // where it is and the fault is reported.
    const auto storeFile = bn::Paths::dataDir() / "prefs.json";
    std::map<std::string, bn::PlayerPrefs::Value, std::less<>> entries;
    if (verb == "dump") {
        int code = 0;
        // A fault does not stop the dump: whatever entries were filled in are still listed, the
        // fault goes to err, and the exit code becomes 1.
        const std::string fault = bn::PlayerPrefs::inspect(storeFile, entries);
        out += fmt::format("# engine store {}\n", storeFile.string());
        for (auto& [k, v] : entries) out += fmt::format("{}\t{}\t{}\n", k, typeName(v), valueText(v));
        if (!fault.empty()) {
            err += fmt::format("engine store {} is damaged: {}\n", storeFile.string(), fault);
            code = 1;
        }
        auto fw = kesto::prefs_tool::list(frameworkOptions());
        if (!fw.file.empty()) {
            out += fmt::format("# framework file {} ({})\n", fw.file.string(), fw.encrypted ? "encrypted" : "plain");
            for (auto& e : fw.entries) out += fmt::format("{}\t{}\t{}\n", e.key, e.typeName, e.valueText);
        }
        if (!fw.ok()) {
            // An empty file path means there was no framework file to read. That is noted in the
            // output and leaves the exit code alone; a file that was found but could not be read
            // counts as a failure.
            if (fw.file.empty()) out += fmt::format("# framework file: {}\n", fw.error);
            else {
                err += fmt::format("framework file: {}\n", fw.error);
                code = 1;
            }
        }
        return code;
    }
    if (framework && verb == "get") {
        if (args.size() != 2) {
            err = kUsage;
            return 2;
        }
        auto r = kesto::prefs_tool::get(frameworkOptions(), args[1]);
        if (!r.ok()) {
            err = r.error + "\n";
            return 1;
        }
        // Taking the first entry relies on ok() meaning that the key was found.
        out += fmt::format("{}\t{}\n", r.entries[0].typeName, r.entries[0].valueText);
        return 0;
    }
    if (framework && verb == "set") {
        std::string type;
        std::vector<std::string> words;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--type" && i + 1 < args.size()) type = args[++i];
            else words.push_back(args[i]);
        }
        // Unlike the engine store, the framework store gets no guessed type, so a missing --type
        // is a usage error.
        if (words.size() != 2 || type.empty()) {
            err = kUsage;
            return 2;
        }
        // The init statement assigns err itself, so err ends up empty when both texts can be
        // stored.
        if (err = notStorable(words[0], words[1]); !err.empty()) return 1;
        auto r = kesto::prefs_tool::set(frameworkOptions(), words[0], type, words[1]);
        if (!r.ok()) {
            err = r.error + "\n";
            return 1;
        }
        return 0;
    }
    if (verb == "get") {
        if (args.size() != 2) {
            err = kUsage;
            return 2;
        }
        const std::string fault = bn::PlayerPrefs::inspect(storeFile, entries);
        if (!fault.empty()) err += fmt::format("engine store {} is damaged: {}\n", storeFile.string(), fault);
        auto it = entries.find(args[1]);
        if (it == entries.end()) {
            err += fmt::format("no key \"{}\" in {}\n", args[1], storeFile.string());
            return 1;
        }
        out += fmt::format("{}\t{}\n", typeName(it->second), valueText(it->second));
        // The value is printed even when the store has a fault, but the exit code still tells a
        // script about the damage.
        return fault.empty() ? 0 : 1;
    }
    if (verb == "set") {
        std::string type;
        std::vector<std::string> words;
        for (std::size_t i = 1; i < args.size(); ++i) {
            // --type may stand before, between or after the two words, and the last one wins. With
            // no word after it, it counts as a plain word, so "set k v --type" has three words and
            // ends in usage.
            if (args[i] == "--type" && i + 1 < args.size()) type = args[++i];
            else words.push_back(args[i]);
        }
        if (words.size() != 2) {
            err = kUsage;
            return 2;
        }
        if (err = notStorable(words[0], words[1]); !err.empty()) return 1;
        auto& store = bn::PlayerPrefs::instance();
        const std::string& key = words[0];
        const std::string& text = words[1];
        if (type.empty()) {
            // Without --type: keep the key's current type, else guess from the text.
            if (const auto* cur = store.find(key)) type = typeName(*cur);
            else {
                int iv = 0;
                float fv = 0;
                auto ri = std::from_chars(text.data(), text.data() + text.size(), iv);
                auto rf = std::from_chars(text.data(), text.data() + text.size(), fv);
                // A guess counts only if the parse used the whole text. "12" is an int; "1.5"
                // stops the int parse at the dot and becomes a float; "12abc" stops both and
                // becomes a string. A whole number too large for int falls through to float.
                type = ri.ec == std::errc() && ri.ptr == text.data() + text.size()   ? "int"
                       : rf.ec == std::errc() && rf.ptr == text.data() + text.size() ? "float"
                                                                                     : "string";
            }
        }
        // Each refusal in this chain returns before store.set, so a bad value leaves the store
        // unchanged.
        if (type == "int") {
            int iv = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), iv);
            // ec catches text with no leading number and numbers out of range; the pointer test
            // catches leftovers such as the "abc" of "12abc".
            if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
                err = fmt::format("\"{}\" is not an int (whole numbers from {} to {})\n", bn::printable(text),
                                  std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
                return 2;
            }
            store.set(key, iv);
        } else if (type == "float") {
            float fv = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), fv);
            if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
                err = fmt::format("\"{}\" is not a float\n", bn::printable(text));
                return 2;
            }
            // from_chars accepts "inf" and "nan", so these words reach this point even without
            // --type. To store such a word as text for a new key, --type string is needed.
            if (!std::isfinite(fv)) {
                err = fmt::format("\"{}\" is not a finite float; the store cannot hold it\n", text);
                return 2;
            }
            store.set(key, fv);
        } else if (type == "string") {
            store.set(key, text);
        } else {
            err = fmt::format("unknown type \"{}\" (int, float or string)\n", type);
            return 2;
        }
        if (!store.write()) {
            err = "the store could not be saved\n";
            return 1;
        }
        return 0;
    }
    err = kUsage;
    return 2;
}

}  // namespace app
