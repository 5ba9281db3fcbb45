// SPDX-License-Identifier: MIT

// The window loop and the offscreen screenshot mode of the executable.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Replay.h"
#include "app/Runner.h"
#include "app/WindowPrefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/input/InputDevices.h"
#include "engine/render/RenderSystem.h"

namespace app {
namespace {

// The game draws in a fixed 16:9 space; the window letterboxes it.
constexpr int kLogicalWidth = 1280;
// The screen size, the backend and the pointer mapping are all set from this pair, so pointer
// positions match what is drawn.
constexpr int kLogicalHeight = 720;

void toggleFullscreen(SDL_Window* w) {
    bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The launcher icon's 64-pixel size, drawn with the rest of the art.
constexpr const char* kWindowIcon = "icons/bamboo-ninja-64.png";

void setWindowIcon(SDL_Window* w) {
    const auto file = bn::Paths::content(kWindowIcon);
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) {
        bn::Log::warn("window icon {} not loaded: {}", file.string(), IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(w, icon);
    SDL_FreeSurface(icon);
}

// The remembered fullscreen switch and windowed size. A file the player broke is reported and
// left alone (not saved over).
struct RememberedWindow {
    WindowPrefs prefs;
    bool writable = true;
};

RememberedWindow loadRememberedWindow() {
    auto loaded = loadWindowPrefs(windowPrefsFile());
    if (!loaded.error.empty()) bn::Log::warn("window preferences: {}; using the defaults", loaded.error);
    return {loaded.prefs, loaded.error.empty()};
}

bool isFullscreen(SDL_Window* w) { return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void reportMode(SDL_Window* w, const RememberedWindow& r) {
    bn::Application::reportWindowMode({isFullscreen(w), r.prefs.width, r.prefs.height});
    SDL_DisplayMode desktop{};
    const int display = SDL_GetWindowDisplayIndex(w);
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &desktop) == 0)
        bn::Application::reportDisplaySize({desktop.w, desktop.h});
}

void rememberWindow(SDL_Window* w, RememberedWindow& r);

// A mode asked for by the settings: applied now and kept at once, so a crash does not lose it.
void applyRequestedMode(SDL_Window* w, RememberedWindow& r) {
    const auto m = bn::Application::takeWindowRequest();
    if (!m) return;
    SDL_SetWindowFullscreen(w, m->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    r.prefs.width = std::clamp(m->width, kMinWindowSide, kMaxWindowSide);
    r.prefs.height = std::clamp(m->height, kMinWindowSide, kMaxWindowSide);
    if (!m->fullscreen) SDL_SetWindowSize(w, r.prefs.width, r.prefs.height);
    rememberWindow(w, r);
    reportMode(w, r);
}

void rememberWindow(SDL_Window* w, RememberedWindow& r) {
    if (!r.writable) return;
    r.prefs.fullscreen = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (auto err = saveWindowPrefs(windowPrefsFile(), r.prefs); !err.empty())
        bn::Log::warn("window preferences not saved: {}", err);
}

// SDL falls back to its offscreen or dummy video driver when no display answers; a window there
// is never seen. Those drivers count only when asked for by name (SDL_VIDEODRIVER).
std::string displayProblem() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((name == "offscreen" || name == "dummy") && !(asked && *asked))
        return "no display found (neither DISPLAY nor WAYLAND_DISPLAY answers); use --headless or --screenshot";
    if (name.empty()) return "no display found: no video driver started";
    return {};
}

// SIGTERM / SIGINT end the loop like a closed window (quit callbacks run). Our own handler, so the
// behaviour does not depend on which SDL subsystems were started and stopped meanwhile.
volatile std::sig_atomic_t gStopSignal = 0;
// Little is allowed inside a signal handler, so it just sets the flag; the loop tests it between
// frames.
void onStopSignal(int) { gStopSignal = 1; }

int runWindow(const RunOptions& options) {
    RunOptions o = options;
    if (auto err = prepareEngine(o); !err.empty()) {
        bn::Log::error("{}", err);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        bn::Log::error("cannot start SDL video: {}", SDL_GetError());
        bn::Engine::reset();
        return 2;
    }
    if (auto err = displayProblem(); !err.empty()) {
        bn::Log::error("{}", err);
        bn::Engine::reset();
        SDL_Quit();
        return 2;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    RememberedWindow remembered = loadRememberedWindow();
    SDL_Window* window = SDL_CreateWindow("Bamboo Ninja", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          remembered.prefs.width, remembered.prefs.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                              (remembered.prefs.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window) {
        bn::Log::error("cannot open the window: {}", SDL_GetError());
        bn::Engine::reset();
        SDL_Quit();
        return 2;
    }
    setWindowIcon(window);
    reportMode(window, remembered);
    auto backend = bn::makeWindowBackend(window, kLogicalWidth, kLogicalHeight, true);
    if (!backend) {
        SDL_DestroyWindow(window);
        bn::Engine::reset();
        SDL_Quit();
        return 2;
    }
    bn::Application::setScreenSize(kLogicalWidth, kLogicalHeight);
    bn::RenderSystem::get().setBackend(std::move(backend));
    bn::AudioSystem::openDevice();  // when it fails it says so once and the game plays silent
    bn::InputDevices::init();
    // The renderer reports pointer and finger positions in the logical space.
    bn::InputDevices::setLogicalSize(kLogicalWidth, kLogicalHeight);

    gStopSignal = 0;
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);
    int code = 0;
    if (auto err = beginReplaySession(o); !err.empty()) {
        bn::Log::error("{}", err);
        code = 2;
    } else if (!loadStartScene(o)) {
        code = 2;
    } else {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        bool running = true;
        int frames = 0;
        while (running && !gStopSignal && !bn::Application::quitRequested()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) {
                    running = false;
                    continue;
                }
                if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                    (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                     (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                    toggleFullscreen(window);
                    reportMode(window, remembered);
                    continue;
                }
                if (e.type == SDL_WINDOWEVENT) {
                    const bool windowed = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && windowed) {
                        remembered.prefs.width = std::clamp(e.window.data1, kMinWindowSide, kMaxWindowSide);
                        remembered.prefs.height = std::clamp(e.window.data2, kMinWindowSide, kMaxWindowSide);
                        reportMode(window, remembered);
                    }
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) setApplicationFocus(false);
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) setApplicationFocus(true);
                }
                if (!activePlayer()) bn::InputDevices::handleEvent(e);  // a replay brings its own input
            }
            if (!running) break;
            applyRequestedMode(window, remembered);
            auto now = Clock::now();
            double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            if (activePlayer() && activePlayer()->finished()) break;
            if (!tickFrame(dt)) break;
            if (o.windowFrames > 0 && ++frames >= o.windowFrames) break;
            // Without vsync (some virtual displays) keep the loop from spinning.
            auto spent = std::chrono::duration<double>(Clock::now() - now).count();
            if (spent < 1.0 / 240) SDL_Delay(2);
        }
        code = bn::Application::exitCode();
    }
    endReplaySession();
    code = replayExitCode(code);
    bn::InputDevices::shutdown();
    rememberWindow(window, remembered);
    shutdownEngine();  // quit callbacks, then the engine (and its renderer) goes
    bn::AudioSystem::closeDevice();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

int runScreenshot(const RunOptions& options) {
    RunOptions o = options;
    o.headless = true;  // no sound, no window
    if (auto err = prepareEngine(o); !err.empty()) {
        bn::Log::error("{}", err);
        return 2;
    }
    auto backend = bn::makeOffscreenBackend(kLogicalWidth, kLogicalHeight);
    if (!backend) {
        bn::Engine::reset();
        return 2;
    }
    bn::Application::setScreenSize(kLogicalWidth, kLogicalHeight);
    bn::RenderSystem::get().setBackend(std::move(backend));
    if (!loadStartScene(o)) {
        bn::Engine::reset();
        return 2;
    }
    auto& engine = bn::Engine::get();
    // At least one tick runs even for a frame count of 0, unless a quit was already requested, so
    // there is a picture to save.
    for (int i = 0; i < std::max(1, o.frames) && !bn::Application::quitRequested(); ++i) engine.tick(o.frameDelta);
    // Saved before shutdownEngine, which takes the backend down with the engine; the error text is
    // kept and reported afterwards.
    std::string err = bn::RenderSystem::get().backend().savePng(o.screenshot);
    shutdownEngine();
    if (!err.empty()) {
        bn::Log::error("{}", err);
        return 2;
    }
    std::printf("%s\n", o.screenshot.c_str());
    return 0;
}

std::string screenshotNow(const std::string& path) {
    if (!bn::Engine::exists()) return "no engine is running";
    return bn::RenderSystem::get().screenshot(path);
}

// Runs during static initialization, so linking this source in is what gives frontend() its
// functions; without it they stay empty and main reports that.
[[maybe_unused]] const bool kFrontendInstalled = [] {
    auto& f = frontend();
    f.runWindow = runWindow;
    f.runScreenshot = runScreenshot;
    f.screenshot = screenshotNow;
    return true;
}();

}  // namespace
}  // namespace app
