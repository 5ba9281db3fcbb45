// SPDX-License-Identifier: MIT

// Application services: quit, URLs, product facts, device identity, screen and sleep settings.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace bn {

class Application {
public:
    static void quit(int code = 0);
    static bool quitRequested();
    static int exitCode();
    static void clearQuit();

    // Opens https, http, market and mailto addresses, and "<scheme>://" addresses of the schemes
    // allowed below, with the desktop's opener, without a shell. Other schemes are refused (false).
    // Headless runs record the address instead of opening it.
    static bool openURL(std::string_view url);
    // Adds a scheme (letters, then letters, digits, "+", "-", "."; compared without regard to case)
    // whose "<scheme>://" addresses openURL opens too, e.g. a store's own scheme named by the
    // settings. Returns false and adds nothing for a malformed name.
    static bool allowUrlScheme(std::string_view scheme);
    static const std::vector<std::string>& openedURLs();
    static void setHeadless(bool on);
    static bool headless();

    static std::string productName();
    static std::string version();
    static void setVersion(std::string v);
    // Development builds (BN_DEVELOPMENT_BUILD: the dev, asan and tsan presets) change a few
    // framework behaviours: rewarded videos always ready, milestones at a tenth, test values sent
    // to the backend, the development file names of the framework preference file.
    static bool isDevelopmentBuild();
    static void setDevelopmentBuild(bool on);  // tests
    // The flag reset() returns to and the preference file's names follow: the build's own, unless
    // a program (the test binaries) asks for another.
    static bool developmentBuildDefault();
    static void setDevelopmentBuildDefault(bool on);
    // Generated once and kept in the data folder ("device-id").
    static std::string deviceUniqueIdentifier();
    // 64 random bits for identifiers (device id, player and user ids): the system's random source,
    // or, after setRepeatableIdentifiers(seed), a stream of that seed, so that scripted runs make
    // the same identifiers every time.
    static std::uint64_t identifierBits();
    static void setRepeatableIdentifiers(std::uint64_t seed);
    // "English", "Spanish", ... from LANG / LC_ALL (or the override).
    static std::string systemLanguage();
    static void setSystemLanguage(std::string lang);

    static void setLogEnabled(bool on);
    static bool logEnabled();

    // Screen size in pixels and the safe area inside it (settable for tests).
    static int screenWidth();
    static int screenHeight();
    static void setScreenSize(int w, int h);
    static Rect safeArea();
    static void setSafeArea(Rect r);

    // Seconds of inactivity before the screen sleeps; -1 = never sleep, -2 = system setting.
    static int sleepTimeout();
    static void setSleepTimeout(int seconds);

    // ---- the desktop window ----
    // Fullscreen and the windowed size. The window loop reports the mode it runs in and applies a
    // requested one (keeping it in window.json); without a window requests wait unheard.
    struct WindowMode {
        bool fullscreen = false;
        int width = 1280;  // windowed size, pixels
        int height = 720;
    };
    static bool hasWindow();
    static WindowMode windowMode();
    static void requestWindowMode(WindowMode m);
    // The desktop the window is on, pixels (0 x 0 when unknown: no window, or the system did not say):
    // the settings board offers no window size larger than it.
    struct DisplaySize {
        int width = 0;
        int height = 0;
    };
    static DisplaySize displaySize();
    // Window side.
    static void reportWindowMode(WindowMode m);
    static void reportDisplaySize(DisplaySize d);
    static std::optional<WindowMode> takeWindowRequest();

    static void reset();  // tests
};

}  // namespace bn
