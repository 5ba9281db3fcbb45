// SPDX-License-Identifier: MIT

#include "app/CommandLine.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace app {
namespace {
// Holds the log switches, version line and help footer of the command line. The log switches work
// in two steps: addLogOptions binds them to a LogOptions, and after parsing applyLogOptions puts
// the values into effect. The log file's path comes from logFilePath, so the name is kept in one
// place.
constexpr const char* kLogFileName = "bamboo-ninja.log";
}  // namespace

// CLI11 keeps references to the fields of o and fills them during the parse, so o must outlive it.
void addLogOptions(CLI::App& cli, LogOptions& o) {
    cli.add_option("--log-level", o.level, "lowest level of the lines written: error, warn, info (default) or debug")
        ->check(CLI::IsMember({"error", "warn", "info", "debug"}));
    cli.add_flag("--log-file", o.toFile,
                 fmt::format("also append the log to $XDG_STATE_HOME/{}/{}", bn::Paths::kAppFolder, kLogFileName));
}

std::string logFilePath() { return (bn::Paths::stateDir() / kLogFileName).string(); }

std::string applyLogOptions(const LogOptions& o) {
    auto level = bn::Log::parseLevel(o.level);
    // The IsMember check stops bad words during parsing; this covers a LogOptions filled in some
    // other way.
    if (!level) return "--log-level: unknown level \"" + o.level + "\" (error, warn, info, debug)";
    bn::Log::setLevel(*level);
    if (o.toFile) return bn::Log::openFile(logFilePath());
    return {};
}

std::string versionLine() { return fmt::format("bamboo-ninja {}", BN_VERSION); }

std::string helpFooter() {
    // fmt reads this whole text as a format string, so a literal brace added to it must be
    // doubled.
    return fmt::format(
        "Folders:\n"
        "  content   {}\n"
        "            (--content DIR, else $BN_CONTENT_DIR, else share/bamboo-ninja beside the executable)\n"
        "  data      $XDG_DATA_HOME/bamboo-ninja, else ~/.local/share/bamboo-ninja (saves, device id; --data-dir)\n"
        "  config    $XDG_CONFIG_HOME/bamboo-ninja, else ~/.config/bamboo-ninja:\n"
        "            bindings.json (keys and gamepad over the shipped ones), gamecontrollerdb.txt\n"
        "            (SDL_GameControllerDB lines), window.json (fullscreen and size, kept by the game)\n"
        "  logs      $XDG_STATE_HOME/bamboo-ninja, else ~/.local/state/bamboo-ninja (--log-file)\n"
        "Environment:\n"
        "  BN_CONTENT_DIR, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_STATE_HOME, HOME; SDL's own, e.g.\n"
        "  SDL_VIDEODRIVER, SDL_AUDIODRIVER, SDL_GAMECONTROLLERCONFIG.",
        bn::Paths::contentRoot().string());
}

}  // namespace app
