// SPDX-License-Identifier: MIT

#include "engine/core/Paths.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace bn {
namespace {
// Settles where content, data, configuration and logs live, and holds the run's switch for saves.
// The content and data folders are worked out on first request and kept in the variables here,
// where an empty path means not settled yet, so a setter called earlier wins over the environment.
// The configuration and log folders are looked up afresh at each call. contentRoot() and dataDir()
// return references to these variables, so a later setter also changes what earlier callers hold.
std::filesystem::path gContent;
std::filesystem::path gData;
bool gSavesEnabled = true;

// $VAR/bamboo-ninja, else ~/<fallback>/bamboo-ninja, else a temporary folder.
std::filesystem::path xdgFolder(const char* var, const char* homeFallback) {
    // A variable that is set but empty counts as unset.
    if (const char* x = std::getenv(var); x && *x) return std::filesystem::path(x) / Paths::kAppFolder;
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / homeFallback / Paths::kAppFolder;
    return std::filesystem::temp_directory_path() / Paths::kAppFolder;
}

std::filesystem::path defaultContent() {
    if (const char* env = std::getenv("BN_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc/self/exe the search beside the executable is skipped and the
    // built-in folder is used.
    if (!ec)
        if (auto found = Paths::contentBeside(exe); !found.empty()) return found;
    return BN_FALLBACK_CONTENT_DIR;
}
}  // namespace

std::filesystem::path Paths::contentBeside(const std::filesystem::path& exe) {
    std::error_code ec;
    const auto bin = exe.parent_path();
    if (!bin.empty()) {
        // For /usr/bin/game this is /usr/share/bamboo-ninja; build.json marks a real content
        // folder.
        auto installed = bin.parent_path() / "share" / kAppFolder;
        if (std::filesystem::exists(installed / "build.json", ec)) return installed;
    }
    // The root must end the loop, because its parent path is itself. A relative path ends at the
    // empty path instead.
    for (auto dir = bin; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "content" / "build.json", ec)) return dir / "content";
    }
    return {};
}

const std::filesystem::path& Paths::contentRoot() {
    if (gContent.empty()) gContent = defaultContent();
    return gContent;
}
void Paths::setContentRoot(std::filesystem::path p) { gContent = std::move(p); }
std::filesystem::path Paths::content(std::string_view relative) { return contentRoot() / relative; }

const std::filesystem::path& Paths::dataDir() {
    if (gData.empty()) gData = xdgFolder("XDG_DATA_HOME", ".local/share");
    std::error_code ec;
    // Repeated on each call, so a folder deleted during the run comes back. The error is dropped
    // here; checkDataDir() is the call that reports one.
    std::filesystem::create_directories(gData, ec);
    return gData;
}
void Paths::setDataDir(std::filesystem::path p) {
    gData = std::move(p);
    std::error_code ec;
    std::filesystem::create_directories(gData, ec);
}

std::filesystem::path Paths::configDir() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path Paths::stateDir() { return xdgFolder("XDG_STATE_HOME", ".local/state"); }

std::string Paths::checkDataDir() {
    const std::filesystem::path dir = dataDir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec))
        return "the data folder " + dir.string() + " is missing and cannot be created" +
               (ec ? " (" + ec.message() + ")" : "");
    const auto probe = dir / ".write-probe";
    // The temporary stream closes at the end of this statement, before the probe is removed.
    bool ok = static_cast<bool>(std::ofstream(probe, std::ios::trunc) << "ok");
    ok = ok && std::filesystem::remove(probe, ec);
    if (!ok) return "the data folder " + dir.string() + " cannot be written";
    return {};
}

bool Paths::savesEnabled() { return gSavesEnabled; }
void Paths::setSavesEnabled(bool on) { gSavesEnabled = on; }

}  // namespace bn
