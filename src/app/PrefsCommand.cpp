#include "app/PrefsCommand.h"

#include <charconv>
#include <fmt/format.h>

#include "engine/core/PlayerPrefs.h"

namespace app {
namespace {

std::string typeName(const bn::PlayerPrefs::Value& v) {
    return std::holds_alternative<int>(v) ? "int" : std::holds_alternative<float>(v) ? "float" : "string";
}

std::string valueText(const bn::PlayerPrefs::Value& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return fmt::format("{}", *f);
    return std::get<std::string>(v);
}

const char* kUsage =
    "usage: bamboo-ninja prefs dump [--data-dir DIR]\n"
    "       bamboo-ninja prefs get KEY [--data-dir DIR]\n"
    "       bamboo-ninja prefs set KEY VALUE [--type int|float|string] [--data-dir DIR]\n";

}  // namespace

int runPrefsCommand(const std::vector<std::string>& args, std::string& out, std::string& err) {
    if (args.empty()) {
        err = kUsage;
        return 2;
    }
    auto& store = bn::PlayerPrefs::instance();
    const std::string& verb = args[0];
    if (verb == "dump") {
        out += fmt::format("# engine store {}\n", store.file().string());
        for (auto& [k, v] : store.entries()) out += fmt::format("{}\t{}\t{}\n", k, typeName(v), valueText(v));
        return 0;
    }
    if (verb == "get") {
        if (args.size() != 2) {
            err = kUsage;
            return 2;
        }
        const auto* v = store.find(args[1]);
        if (!v) {
            err = fmt::format("no key \"{}\" in {}\n", args[1], store.file().string());
            return 1;
        }
        out += fmt::format("{}\t{}\n", typeName(*v), valueText(*v));
        return 0;
    }
    if (verb == "set") {
        std::string type;
        std::vector<std::string> words;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--type" && i + 1 < args.size()) type = args[++i];
            else words.push_back(args[i]);
        }
        if (words.size() != 2) {
            err = kUsage;
            return 2;
        }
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
                type = ri.ec == std::errc() && ri.ptr == text.data() + text.size()   ? "int"
                       : rf.ec == std::errc() && rf.ptr == text.data() + text.size() ? "float"
                                                                                       : "string";
            }
        }
        if (type == "int") {
            int iv = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), iv);
            if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
                err = fmt::format("\"{}\" is not an int\n", text);
                return 2;
            }
            store.set(key, iv);
        } else if (type == "float") {
            float fv = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), fv);
            if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
                err = fmt::format("\"{}\" is not a float\n", text);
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
