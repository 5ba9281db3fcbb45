// SPDX-License-Identifier: MIT

// The browser build's executable: the page's canvas is the window and the browser's frame callback
// drives the game (a page cannot run a loop of its own). The content is packed with the page at
// /content; the saves folder /data lives in IndexedDB and is loaded before main() runs (persist.js).
#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>

#include "app/Automation.h"
#include "app/Replay.h"
#include "app/Runner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "platform/HttpClient.h"

namespace {

// The game draws in a fixed 16:9 space; the canvas fills the page and letterboxes it.
constexpr int kLogicalWidth = 1280;
constexpr int kLogicalHeight = 720;
constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataDir = "/data";
constexpr const char* kContentDir = "/content";
// A frame after a long pause (a hidden tab gets no frames) counts as this long at most, so the
// world does not jump.
constexpr double kMaxFrameSeconds = 0.1;

// What the page shows when the game ends or cannot start (shell.html).
// clang-format off (JavaScript)
EM_JS(void, pageShowsFailure, (int code), {
    if (Module.bnFailed) Module.bnFailed(code);
});
EM_JS(void, pageShowsEnd, (), {
    if (Module.bnEnded) Module.bnEnded();
});
// clang-format on

struct Page {
    SDL_Window* window = nullptr;
    double lastMs = 0;
    long frames = 0;
    double busyMs = 0;  // time spent inside frame callbacks (events, game tick, drawing calls)
    bool running = false;
    app::AutomationDriver* queries = nullptr;
    std::string answer;  // last answer of bn_web_query, alive until the next call
};
Page gPage;

void routeLogToConsole() {
    bn::Log::setSink([](bn::LogLevel level, std::string_view text) {
        const int flags = level == bn::LogLevel::Error     ? EM_LOG_ERROR
                          : level == bn::LogLevel::Warning ? EM_LOG_WARN
                                                           : EM_LOG_CONSOLE;
        emscripten_log(flags, "%s%.*s", bn::Log::prefix(level), static_cast<int>(text.size()), text.data());
    });
}

// The page hides (another tab, the phone's home screen): the game pauses as on a phone.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (gPage.running) app::setApplicationFocus(!e->hidden);
    return EM_FALSE;
}

void stop() {
    emscripten_cancel_main_loop();
    gPage.running = false;
    delete gPage.queries;
    gPage.queries = nullptr;
    routeLogToConsole();
    app::endReplaySession();
    bn::InputDevices::shutdown();
    app::shutdownEngine();
    bn::AudioSystem::closeDevice();
    SDL_DestroyWindow(gPage.window);
    SDL_Quit();
    pageShowsEnd();
}

void frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) continue;  // a page is closed by the browser, not by the game
        bn::InputDevices::handleEvent(e);
    }
    const double now = emscripten_get_now();
    const double dt = std::clamp((now - gPage.lastMs) / 1000.0, 0.0, kMaxFrameSeconds);
    gPage.lastMs = now;
    if (!app::tickFrame(dt) || bn::Application::quitRequested()) {
        stop();
        return;
    }
    ++gPage.frames;
    gPage.busyMs += emscripten_get_now() - now;
}

int start() {
    app::RunOptions o;
    o.dataDir = kDataDir;
    o.contentDir = kContentDir;
    if (auto err = app::prepareEngine(o); !err.empty()) {
        bn::Log::error("{}", err);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        bn::Log::error("cannot start SDL video: {}", SDL_GetError());
        return 2;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    double cssW = kLogicalWidth, cssH = kLogicalHeight;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    gPage.window = SDL_CreateWindow("Bamboo Ninja", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    std::max(1, static_cast<int>(std::lround(cssW))),
                                    std::max(1, static_cast<int>(std::lround(cssH))),
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!gPage.window) {
        bn::Log::error("cannot open the canvas: {}", SDL_GetError());
        return 2;
    }
    // The browser paces frames itself: no swap interval of our own.
    auto backend = bn::makeWindowBackend(gPage.window, kLogicalWidth, kLogicalHeight, false);
    if (!backend) return 2;
    bn::Application::setScreenSize(kLogicalWidth, kLogicalHeight);
    bn::RenderSystem::get().setBackend(std::move(backend));
    bn::AudioSystem::openDevice();
    bn::InputDevices::init();
    bn::InputDevices::setLogicalSize(kLogicalWidth, kLogicalHeight);
    if (!app::loadStartScene(o)) return 2;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    gPage.queries = new app::AutomationDriver();
    routeLogToConsole();  // the driver takes the log for its own answers: the console keeps it
    gPage.running = true;
    gPage.lastMs = emscripten_get_now();
    return 0;
}

// Questions a page script may ask the running game (the browser test does): read-only commands of
// the automation protocol.
bool isQuery(const nlohmann::json& cmd) {
    static const char* const kReadOnly[] = {"find", "get", "objects", "prefs.get", "kesto.get"};
    if (!cmd.is_object() || !cmd.contains("cmd") || !cmd["cmd"].is_string()) return false;
    const auto name = cmd["cmd"].get<std::string>();
    return std::any_of(std::begin(kReadOnly), std::end(kReadOnly), [&](const char* n) { return name == n; });
}

// One request of the HTTP client made from a worker thread, as the backend client makes them; the
// page asks for its answer later (the browser test checks the client's rules with it).
struct HttpProbe {
    std::mutex mutex;
    bool done = true;
    std::string answer;
};
HttpProbe gHttp;

}  // namespace

extern "C" {

// {"running", "scene", "frames", "busyMs"} of the game, as JSON (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* bn_web_state() {
    nlohmann::json s = {{"running", gPage.running}, {"frames", gPage.frames}, {"busyMs", gPage.busyMs}};
    if (gPage.running) s["scene"] = bn::Engine::get().scenes().activeSceneName();
    gPage.answer = s.dump();
    return gPage.answer.c_str();
}

// One read-only automation command (JSON) in, its answer out (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* bn_web_query(const char* line) {
    const auto cmd = nlohmann::json::parse(line ? line : "", nullptr, false);
    if (!gPage.running || !gPage.queries) gPage.answer = R"({"ok":false,"error":"the game is not running"})";
    else if (!isQuery(cmd))
        gPage.answer = R"({"ok":false,"error":"only find, get, objects, prefs.get and kesto.get are answered here"})";
    else gPage.answer = gPage.queries->handleLine(line);
    return gPage.answer.c_str();
}

// Posts the form {"name": "value", "text": "a b&c"} to `url` on a worker thread. False while one runs.
EMSCRIPTEN_KEEPALIVE bool bn_web_http_post(const char* url, bool allowPlainHttpToLoopback) {
    {
        std::lock_guard lock(gHttp.mutex);
        if (!gHttp.done) return false;
        gHttp.done = false;
    }
    std::thread([address = std::string(url ? url : ""), allowPlainHttpToLoopback] {
        platform::HttpPostOptions options;
        options.allowPlainHttpToLoopback = allowPlainHttpToLoopback;
        options.totalTimeoutSeconds = 10;
        const auto r = platform::postForm(address, {{"name", "value"}, {"text", "a b&c"}}, options);
        const nlohmann::json answer = {{"status", r.status}, {"body", r.body}, {"error", r.error}};
        std::lock_guard lock(gHttp.mutex);
        gHttp.answer = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        gHttp.done = true;
    }).detach();
    return true;
}

// The answer of the last bn_web_http_post as {"status", "body", "error"}, or "" while it runs.
EMSCRIPTEN_KEEPALIVE const char* bn_web_http_answer() {
    std::lock_guard lock(gHttp.mutex);
    gPage.answer = gHttp.done ? gHttp.answer : std::string();
    return gPage.answer.c_str();
}

}  // extern "C"

int main() {
    routeLogToConsole();
    if (int code = start(); code != 0) {
        pageShowsFailure(code);
        return code;
    }
    // 0 frames a second: the browser's animation frame. Nothing after this call runs.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
