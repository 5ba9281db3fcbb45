// SPDX-License-Identifier: MIT

// The window preferences the game remembers across runs (config folder, window.json):
//   { "fullscreen": false, "width": 1280, "height": 720 }
#pragma once
#include <filesystem>
#include <string>

namespace app {

// Accepted window sizes in screen pixels (smaller or larger values are refused as errors).
constexpr int kMinWindowSide = 320;
constexpr int kMaxWindowSide = 16384;

struct WindowPrefs {
    bool fullscreen = false;
    int width = 1280;  // windowed size, pixels
    int height = 720;
};

struct LoadedWindowPrefs {
    WindowPrefs prefs;
    // Set when the file exists but cannot be used: "<file>: <problem>". Such a file is the
    // player's; it is reported and never written over.
    std::string error;
};

std::filesystem::path windowPrefsFile();  // <config folder>/window.json
LoadedWindowPrefs loadWindowPrefs(const std::filesystem::path& file);
// Writes atomically (creating the folder); returns an error text or empty.
std::string saveWindowPrefs(const std::filesystem::path& file, const WindowPrefs& prefs);

}  // namespace app
