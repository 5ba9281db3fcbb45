// Where content is read from and where the data folder lives.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace bn {

class Paths {
public:
    // The content/ folder (BN_CONTENT_DIR, else next to the executable, else the source tree).
    static const std::filesystem::path& contentRoot();
    static void setContentRoot(std::filesystem::path p);
    static std::filesystem::path content(std::string_view relative);

    // The data folder: --data-dir, else $XDG_DATA_HOME/bamboo-ninja, else ~/.local/share/bamboo-ninja.
    // Created on first use.
    static const std::filesystem::path& dataDir();
    static void setDataDir(std::filesystem::path p);
    // Creates the data folder and writes a probe file in it: empty when saves can go there, else
    // what is wrong (naming the folder).
    static std::string checkDataDir();
    // Saves switched off for the run (an unusable data folder): stores then keep their values in
    // memory and their saves return false without touching the disk.
    static bool savesEnabled();
    static void setSavesEnabled(bool on);
};

}  // namespace bn
