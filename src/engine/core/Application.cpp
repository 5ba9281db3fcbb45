// SPDX-License-Identifier: MIT

#include "engine/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

// Keeps the program's settings and pending requests in one static state object that the static
// methods read and write without a lock. Quit and window-mode requests are only recorded here; the
// running loop has to poll for them, and the window reports back the mode it is in. Addresses pass
// a scheme check before a child process opens them, and the device identifier is read from the
// data folder or generated and written there. reset() rebuilds the state but carries over the
// headless flag and the identifier stream.
extern "C" char** environ;  // C linkage, as unistd.h declares it where it does

namespace bn {
namespace {
// Lives outside AppState because AppState's initialiser reads it: reset() builds a new state and
// so returns to this value.
bool& developmentDefault() {
#ifdef BN_DEVELOPMENT_BUILD
    static bool on = true;
#else
    static bool on = false;
#endif
    return on;
}

struct AppState {
    bool quit = false;
    int code = 0;
    bool headless = false;
    std::vector<std::string> opened;
    std::vector<std::string> extraSchemes;  // lower case, without "://"
    std::string version = BN_VERSION;
    bool development = developmentDefault();
    std::string language;
    bool repeatableIds = false;
    // Drawn from only when repeatableIds is set; otherwise identifiers come from
    // std::random_device.
    std::mt19937_64 ids;
    int w = 1280, h = 720;
    Rect safe{0, 0, 1280, 720};
    // Once true, setScreenSize() no longer overwrites the safe area.
    bool safeSet = false;
    int sleep = -2;
    bool window = false;
    Application::WindowMode mode;
    std::optional<Application::WindowMode> request;
    Application::DisplaySize display;
};
AppState& st() {
    static AppState s;
    return s;
}
}  // namespace

void Application::quit(int code) {
    st().quit = true;
    st().code = code;
}
bool Application::quitRequested() { return st().quit; }
int Application::exitCode() { return st().code; }
void Application::clearQuit() {
    st().quit = false;
    st().code = 0;
}

namespace {
// Plain ASCII and independent of the locale, unlike tolower(), so a scheme compares the same on
// every system.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isSchemeChar(char c) { return isAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

bool urlAllowed(std::string_view url) {
    static const char* schemes[] = {"https://", "http://", "market://", "mailto:"};
    for (const char* s : schemes)
        if (url.substr(0, std::strlen(s)) == s) return true;
    const auto colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme += lowerAscii(c);
    for (const std::string& s : st().extraSchemes)
        if (s == scheme) return true;
    return false;
}
}  // namespace

// Accepts 1 to 32 characters and stores the name in lower case, the form urlAllowed() compares
// with. Adding "Shop" after "shop" returns true but keeps one entry.
bool Application::allowUrlScheme(std::string_view scheme) {
    if (scheme.empty() || scheme.size() > 32 || !isAlpha(scheme[0])) return false;
    std::string lower;
    for (char c : scheme) {
        if (!isSchemeChar(c)) return false;
        lower += lowerAscii(c);
    }
    auto& list = st().extraSchemes;
    if (std::find(list.begin(), list.end(), lower) == list.end()) list.push_back(lower);
    return true;
}

bool Application::openURL(std::string_view url) {
    // A line break refuses the address even when its scheme is allowed.
    if (!urlAllowed(url) || url.find_first_of("\r\n") != std::string_view::npos) {
        Log::error("OpenURL refused \"{}\": only https, http, market, mailto and allowed store addresses are opened",
                   url);
        return false;
    }
    // Recorded before the headless test and the spawn, so openedURLs() also lists addresses that
    // were not opened or whose opener failed to start.
    st().opened.emplace_back(url);
    if (st().headless) {
        Log::info("OpenURL (headless, not opened): {}", url);
        return true;
    }
    // The address is one argument of the opener; no shell sees it.
    std::string u(url);
    char opener[] = "xdg-open";
    char* argv[] = {opener, u.data(), nullptr};
    pid_t pid = 0;
    // Looks the opener up in PATH and passes on this process's environment. Success means only
    // that the process was started, not that the address was shown.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::error("OpenURL: cannot start xdg-open for {}", url);
        return false;
    }
    return true;
}
const std::vector<std::string>& Application::openedURLs() { return st().opened; }
void Application::setHeadless(bool on) { st().headless = on; }
bool Application::headless() { return st().headless; }

std::string Application::productName() { return "Bamboo Ninja"; }
std::string Application::version() { return st().version; }
void Application::setVersion(std::string v) { st().version = std::move(v); }
bool Application::isDevelopmentBuild() { return st().development; }
void Application::setDevelopmentBuild(bool on) { st().development = on; }
bool Application::developmentBuildDefault() { return developmentDefault(); }
// Sets the current flag as well, so the change takes effect now and also survives reset().
void Application::setDevelopmentBuildDefault(bool on) {
    developmentDefault() = on;
    st().development = on;
}

// A stored identifier is reused only if it has exactly 32 characters once trailing line ends are
// removed; otherwise a new one replaces it. If writing fails the new one is still returned, but a
// later call may then generate a different one.
std::string Application::deviceUniqueIdentifier() {
    auto file = Paths::dataDir() / "device-id";
    std::string id;
    if (readWholeFile(file, id)) {
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
        if (id.size() == 32) return id;
    }
    static const char* hex = "0123456789abcdef";
    id.clear();
    for (int half = 0; half < 2; ++half) {
        std::uint64_t bits = identifierBits();
        // Each half adds 16 hex digits, lowest four bits first: a value ending in hex 1f starts
        // with "f1".
        for (int i = 0; i < 16; ++i, bits >>= 4) id += hex[bits & 15];
    }
    auto err = writeFileAtomically(file, id + "\n");
    if (!err.empty()) Log::error("device identifier not kept: {}", err);
    return id;
}

std::uint64_t Application::identifierBits() {
    if (st().repeatableIds) return st().ids();
    std::random_device rd;
    // random_device gives 32 bits a call. The first result is widened before the shift, since
    // shifting a 32-bit value by 32 is undefined.
    return (std::uint64_t(rd()) << 32) ^ rd();
}
// Seeding again restarts the stream. The C++ standard fixes the output of mt19937_64, so a seed
// gives the same identifiers on every platform.
void Application::setRepeatableIdentifiers(std::uint64_t seed) {
    st().repeatableIds = true;
    st().ids.seed(seed ^ 0x6a09e667f3bcc908ull);
}

std::string Application::systemLanguage() {
    if (!st().language.empty()) return st().language;
    const char* lang = std::getenv("LC_ALL");
    // An empty LC_ALL counts as unset, so LANG is used.
    if (!lang || !*lang) lang = std::getenv("LANG");
    std::string l = lang ? lang : "";
    static const std::pair<const char*, const char*> names[] = {
        {"en", "English"},    {"es", "Spanish"}, {"fr", "French"},     {"de", "German"},   {"it", "Italian"},
        {"pt", "Portuguese"}, {"ru", "Russian"}, {"vi", "Vietnamese"}, {"ja", "Japanese"}, {"ko", "Korean"},
        {"zh", "Chinese"},    {"tr", "Turkish"}, {"pl", "Polish"},     {"nl", "Dutch"},    {"ar", "Arabic"}};
    // Matches on the first two letters, so "de_AT.UTF-8" gives "German"; "C", an unset variable or
    // an unlisted language falls through to English.
    for (auto& [code, name] : names)
        if (l.rfind(code, 0) == 0) return name;
    return "English";
}
void Application::setSystemLanguage(std::string lang) { st().language = std::move(lang); }

void Application::setLogEnabled(bool on) { Log::setEnabled(on); }
bool Application::logEnabled() { return Log::enabled(); }

int Application::screenWidth() { return st().w; }
int Application::screenHeight() { return st().h; }
// The safe area follows the screen, 1920 x 1080 giving {0, 0, 1920, 1080}, until setSafeArea()
// fixes it; after that it is kept even if the screen shrinks.
void Application::setScreenSize(int w, int h) {
    st().w = w;
    st().h = h;
    if (!st().safeSet) st().safe = {0, 0, static_cast<float>(w), static_cast<float>(h)};
}
Rect Application::safeArea() { return st().safe; }
void Application::setSafeArea(Rect r) {
    st().safe = r;
    st().safeSet = true;
}

int Application::sleepTimeout() { return st().sleep; }
void Application::setSleepTimeout(int s) { st().sleep = s; }

bool Application::hasWindow() { return st().window; }
Application::WindowMode Application::windowMode() { return st().mode; }
void Application::requestWindowMode(WindowMode m) {
    st().request = m;
    st().mode = m;  // shown at once; the window confirms it when applied
}
// The first report is also what makes hasWindow() true, and it stays true until reset().
void Application::reportWindowMode(WindowMode m) {
    st().window = true;
    st().mode = m;
}
Application::DisplaySize Application::displaySize() { return st().display; }
// If either side is missing the whole size becomes 0 x 0, so callers do not see a half-known
// display.
void Application::reportDisplaySize(DisplaySize d) { st().display = (d.width > 0 && d.height > 0) ? d : DisplaySize{}; }
// Hands over a request once; the next call returns nothing. Requests are not queued: a newer one
// replaces one not yet taken.
std::optional<Application::WindowMode> Application::takeWindowRequest() {
    auto r = st().request;
    st().request.reset();
    return r;
}

// The kept values are copied out before the state is overwritten. Keeping the generator's position
// lets a repeatable run continue its stream instead of handing out the same identifiers again.
void Application::reset() {
    const bool headless = st().headless, repeatableIds = st().repeatableIds;
    const std::mt19937_64 ids = st().ids;
    st() = AppState{};
    st().headless = headless;
    st().repeatableIds = repeatableIds;
    st().ids = ids;
}

}  // namespace bn
