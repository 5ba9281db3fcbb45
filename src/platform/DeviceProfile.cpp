// SPDX-License-Identifier: MIT

#include "platform/DeviceProfile.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace platform {
namespace {
// Keeps one profile for the whole process and fills it from the default file on first use, even
// when that use is set() or load(). A load replaces values and source only after the new file has
// passed every check.
DeviceProfile& mutableCurrent() {
    static DeviceProfile p;
    static bool loaded = false;
    if (!loaded) {
        // Set before loading, because load() calls mutableCurrent() again; with the flag still
        // false that call would start another load, without end.
        loaded = true;
        auto file = bn::Paths::content("profiles/default.json");
        if (auto err = DeviceProfile::load(file.string()); !err.empty()) bn::Log::warn("{}", err);
    }
    return p;
}
}  // namespace

const DeviceProfile& DeviceProfile::current() { return mutableCurrent(); }

void DeviceProfile::set(const nlohmann::json& values) {
    auto& p = mutableCurrent();
    p.values_ = values;
    p.source_ = "(set)";
}

std::string DeviceProfile::load(const std::string& file) {
    std::string text;
    if (!bn::readWholeFile(file, text)) return "cannot read device profile " + file;
    nlohmann::json doc;
    if (auto e = bn::parseJson(text, doc)) return "device profile " + file + ": " + e.text();
    if (!doc.is_object()) return "device profile " + file + " must be a JSON object";
    auto& p = mutableCurrent();
    p.values_ = std::move(doc);
    p.source_ = file;
    return {};
}

}  // namespace platform
