// SPDX-License-Identifier: MIT

// Where content is read from and where the player's data, configuration and logs live.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace bn {

class Paths {
public:
    // Folder name under the XDG base folders and under share/ of an installed game.
    static constexpr std::string_view kAppFolder = "bamboo-ninja";

    // The content folder: --content, else BN_CONTENT_DIR, else ../share/bamboo-ninja beside the
    // executable (an installed game), else a content/ folder above it (a build tree), else the
    // source tree's content/ in a development build, the installed folder in a release one.
    static const std::filesystem::path& contentRoot();
    static void setContentRoot(std::filesystem::path p);
    static std::filesystem::path content(std::string_view relative);
    // The content folder an executable at `exe` finds on its own (empty when none).
    static std::filesystem::path contentBeside(const std::filesystem::path& exe);

    // The data folder: --data-dir, else $XDG_DATA_HOME/bamboo-ninja, else ~/.local/share/bamboo-ninja.
    // Created on first use.
    static const std::filesystem::path& dataDir();
    static void setDataDir(std::filesystem::path p);

    // The player's configuration: $XDG_CONFIG_HOME/bamboo-ninja, else ~/.config/bamboo-ninja.
    // Only read, never created here (writers create it).
    static std::filesystem::path configDir();
    // Logs: $XDG_STATE_HOME/bamboo-ninja, else ~/.local/state/bamboo-ninja.
    static std::filesystem::path stateDir();
    // Creates the data folder and writes a probe file in it: empty when saves can go there, else
    // what is wrong (naming the folder).
    static std::string checkDataDir();
    // Saves switched off for the run (an unusable data folder): stores then keep their values in
    // memory and their saves return false without touching the disk.
    static bool savesEnabled();
    static void setSavesEnabled(bool on);
};

}  // namespace bn
