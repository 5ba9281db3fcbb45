#include "engine/core/Paths.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace bn {
namespace {
std::filesystem::path gContent;
std::filesystem::path gData;
bool gSavesEnabled = true;

std::filesystem::path defaultContent() {
    if (const char* env = std::getenv("BN_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (std::filesystem::exists(dir / "content" / "build.json", ec)) return dir / "content";
        }
    }
    return std::filesystem::path(BN_SOURCE_DIR) / "content";
}

std::filesystem::path defaultData() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "bamboo-ninja";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".local" / "share" / "bamboo-ninja";
    return std::filesystem::temp_directory_path() / "bamboo-ninja";
}
}  // namespace

const std::filesystem::path& Paths::contentRoot() {
    if (gContent.empty()) gContent = defaultContent();
    return gContent;
}
void Paths::setContentRoot(std::filesystem::path p) { gContent = std::move(p); }
std::filesystem::path Paths::content(std::string_view relative) { return contentRoot() / relative; }

const std::filesystem::path& Paths::dataDir() {
    if (gData.empty()) gData = defaultData();
    std::error_code ec;
    std::filesystem::create_directories(gData, ec);
    return gData;
}
void Paths::setDataDir(std::filesystem::path p) {
    gData = std::move(p);
    std::error_code ec;
    std::filesystem::create_directories(gData, ec);
}

std::string Paths::checkDataDir() {
    const std::filesystem::path dir = dataDir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec))
        return "the data folder " + dir.string() + " is missing and cannot be created" + (ec ? " (" + ec.message() + ")" : "");
    const auto probe = dir / ".write-probe";
    bool ok = static_cast<bool>(std::ofstream(probe, std::ios::trunc) << "ok");
    ok = ok && std::filesystem::remove(probe, ec);
    if (!ok) return "the data folder " + dir.string() + " cannot be written";
    return {};
}

bool Paths::savesEnabled() { return gSavesEnabled; }
void Paths::setSavesEnabled(bool on) { gSavesEnabled = on; }

}  // namespace bn
