// SPDX-License-Identifier: MIT

#include "app/WindowPrefs.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Paths.h"

namespace app {
namespace {
using nlohmann::json;

// Checks one window side. An absent entry leaves out as it was, so the default stands, and out is
// written only after the checks pass. A value such as 800.0 is refused, as JSON parsing makes it a
// floating-point number.
std::string side(const json& doc, const char* name, int& out) {
    if (!doc.contains(name)) return {};
    const json& v = doc[name];
    if (!v.is_number_integer()) return std::string(name) + ": expected a whole number of pixels";
    // Read wider than int so the range check sees the real value: 4294968096 cut to 32 bits would
    // pass for 800.
    const auto n = v.get<long long>();
    if (n < kMinWindowSide || n > kMaxWindowSide)
        return std::string(name) + ": " + std::to_string(n) + " is outside " + std::to_string(kMinWindowSide) + ".." +
               std::to_string(kMaxWindowSide);
    out = static_cast<int>(n);
    return {};
}
}  // namespace

std::filesystem::path windowPrefsFile() { return bn::Paths::configDir() / "window.json"; }

// Entries are gathered in p and copied to the result only at the end, so after any error the
// caller gets plain defaults and never half a file. runWindow() also takes a non-empty error as
// the sign not to save over the file.
LoadedWindowPrefs loadWindowPrefs(const std::filesystem::path& file) {
    LoadedWindowPrefs r;
    std::string text;
    if (auto read = bn::readFile(file, text, bn::kMaxSaveBytes); !read) {
        if (read.fault != bn::ReadFault::Missing) r.error = read.error;  // else first run: the defaults
        return r;
    }
    const std::string at = file.string() + ": ";
    json doc;
    if (auto e = bn::parseJson(text, doc)) {
        r.error = at + "not valid JSON: " + e.text();
        return r;
    }
    if (!doc.is_object()) {
        r.error = at + "expected an object with fullscreen, width and height";
        return r;
    }
    WindowPrefs p;
    // A misspelt key such as "widht" is reported rather than silently ignored.
    for (const auto& [key, value] : doc.items()) {
        if (key != "fullscreen" && key != "width" && key != "height") {
            r.error = at + "unknown entry \"" + bn::printable(key) + "\" (expected fullscreen, width, height)";
            return r;
        }
    }
    if (doc.contains("fullscreen")) {
        if (!doc["fullscreen"].is_boolean()) {
            r.error = at + "fullscreen: expected true or false";
            return r;
        }
        p.fullscreen = doc["fullscreen"].get<bool>();
    }
    for (auto [name, out] : {std::pair{"width", &p.width}, std::pair{"height", &p.height}}) {
        if (auto err = side(doc, name, *out); !err.empty()) {
            r.error = at + err;
            return r;
        }
    }
    r.prefs = p;
    return r;
}

// Creates the folder when needed; one that already exists is no error. All three entries are
// written, under the same names loadWindowPrefs() accepts.
std::string saveWindowPrefs(const std::filesystem::path& file, const WindowPrefs& p) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "cannot create " + file.parent_path().string() + ": " + ec.message();
    json doc = {{"fullscreen", p.fullscreen}, {"width", p.width}, {"height", p.height}};
    return bn::writeFileAtomically(file, doc.dump(2) + "\n");
}

}  // namespace app
