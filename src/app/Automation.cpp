// SPDX-License-Identifier: MIT

#include "app/Automation.h"
#include <functional>

#include <fmt/format.h>
#include <cmath>
#include <iostream>
#include <limits>
#include "app/Replay.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Serialize.h"
#include "engine/input/Input.h"
#include "framework/core/PrefsFile.h"

namespace app {
using nlohmann::json;

namespace {
// Cap on the driver's log buffer: older lines are dropped beyond it, so the log command returns at
// most 500 lines however many it is asked for.
constexpr std::size_t kLogKeep = 500;
// Longest single step: one hour of frames at 60 per second.
constexpr long kMaxStepFrames = 60L * 60 * 60;
// Applies to both signs of x and y. Whole pixels up to 1e6 stay exact after the narrowing to
// float, which holds integers exactly up to 2^24 (16777216).
constexpr double kMaxScreenCoordinate = 1e6;  // pixels

// Carries a refused command's text from any helper up to handleLine, which turns it into an error
// answer. It does not derive from std::exception, so a helper that can fail must run beneath that
// catch.
struct CommandError {
    std::string message;
};

// Being noreturn, it lets toArg and dispatch end in a call to it without a return value.
[[noreturn]] void fail(std::string m) { throw CommandError{std::move(m)}; }

// The key is checked first because operator[] on a const json must not be given a missing key. The
// result refers into cmd and is valid only as long as cmd is. A key that is present but null
// passes.
const json& need(const json& cmd, const char* key) {
    if (!cmd.contains(key)) fail(std::string("missing \"") + key + "\"");
    return cmd[key];
}

std::string needString(const json& cmd, const char* key) {
    const json& v = need(cmd, key);
    if (!v.is_string()) fail(std::string("\"") + key + "\" must be a string");
    return v.get<std::string>();
}

// A finite number within [lo, hi].
double needNumber(const json& cmd, const char* key, double lo, double hi) {
    const json& v = need(cmd, key);
    if (!v.is_number()) fail(std::string("\"") + key + "\" must be a number");
    const double d = v.get<double>();
    // checkRange answers an error text, empty when the number is accepted, and that text completes
    // the message begun with the key.
    if (auto err = bn::checkRange(d, lo, hi); !err.empty()) fail(std::string("\"") + key + "\" " + err);
    return d;
}

// A whole number within [lo, hi] (lo and hi inside 32 bits).
int needInt(const json& cmd, const char* key, long lo, long hi) {
    const json& v = need(cmd, key);
    std::int32_t i = 0;
    // The conversion is tested first, so i is compared with the bounds only once it holds the
    // value.
    if (!bn::jsonToInt32(v, i) || i < lo || i > hi)
        fail(fmt::format("\"{}\" must be a whole number from {} to {}", key, lo, hi));
    return i;
}

// The path is looked up anew for each command and no pointer is kept between commands, since a
// step or a load may destroy the object.
bn::GameObject* needObject(const json& cmd) {
    std::string path = needString(cmd, "object");
    bn::GameObject* g = bn::Engine::get().findByPath(path);
    if (!g) fail("no object at path \"" + path + "\"");
    return g;
}

// The class name is resolved before the object is searched, so a misspelt class and an object
// without that component give different errors.
bn::Component* needComponent(bn::GameObject* g, const json& cmd) {
    std::string cls = needString(cmd, "component");
    const bn::ClassInfo* ci = bn::Registry::instance().find(cls);
    if (!ci) fail("unknown component class \"" + cls + "\"");
    bn::Component* c = g->getComponent(*ci);
    if (!c) fail("object \"" + g->path() + "\" has no " + cls);
    return c;
}

const bn::FieldInfo& needField(bn::Component* c, const json& cmd) {
    std::string name = needString(cmd, "field");
    const bn::FieldInfo* f = c->classInfo()->findField(name);
    if (!f) fail(c->className() + " has no field \"" + name + "\"");
    return *f;
}

// Maps a JSON value to a message argument by its kind: 5 becomes an int, 5.0 a float, [1, 2] a
// Vec2, and {"object": path} the object found there. Arrays of other lengths, booleans and other
// objects reach the final fail.
bn::Arg toArg(const json& v) {
    if (v.is_null()) return std::monostate{};
    // Must come before the is_number test, which is also true for integers and would turn them
    // into floats.
    if (v.is_number_integer()) {
        std::int32_t i = 0;
        if (!bn::jsonToInt32(v, i)) fail("\"arg\" integers must fit 32 bits");
        return i;
    }
    float f[3] = {0, 0, 0};
    if (v.is_number()) {
        if (!bn::jsonToFloat(v, f[0])) fail("\"arg\" must be a finite number within the float range");
        return f[0];
    }
    if (v.is_string()) return v.get<std::string>();
    if (v.is_array() && (v.size() == 2 || v.size() == 3)) {
        // Each element is converted into f, so one that is not a usable number refuses the whole
        // array.
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!bn::jsonToFloat(v[i], f[i])) fail("\"arg\" arrays must hold finite numbers");
        if (v.size() == 2) return bn::Vec2{f[0], f[1]};
        return bn::Vec3{f[0], f[1], f[2]};
    }
    if (v.is_object() && v.contains("object") && v["object"].is_string()) {
        bn::GameObject* g = bn::Engine::get().findByPath(v["object"].get<std::string>());
        if (!g) fail("no object at path \"" + v["object"].get<std::string>() + "\"");
        return g;
    }
    fail("\"arg\" must be null, a number, a string, [x, y], [x, y, z] or {\"object\": path}");
}

json describe(bn::GameObject* g) {
    json comps = json::array();
    for (auto& c : g->components())
        if (!c->destroyed()) comps.push_back(c->className());
    return {{"path", g->path()}, {"active", g->activeInHierarchy()}, {"components", comps}};
}

// Paths of every object at or under `g` (active or not) that `match` accepts, in scene order.
template <typename Match>
void findUnder(bn::GameObject* g, const Match& match, json& out) {
    // The object is tested before its children, which gives parents first. The children are
    // searched whether or not it matched.
    if (match(*g)) out.push_back(g->path());
    for (auto* ch : g->children())
        if (!ch->destroyed()) findUnder(ch, match, out);
}

// Flattens the tree into one list, each parent ahead of its children; nesting shows only in the
// paths.
void collect(bn::GameObject* g, json& out) {
    out.push_back(describe(g));
    for (auto* ch : g->children())
        if (!ch->destroyed()) collect(ch, out);
}
}  // namespace

// The log sink captures this driver, so a second driver would take over the log from the first.
// Lines are echoed to stderr because stdout carries the answers in runAutomation.
AutomationDriver::AutomationDriver(double frameDelta) : frameDelta_(frameDelta) {
    bn::Log::setSink([this](bn::LogLevel level, std::string_view text) {
        std::string line = bn::Log::prefix(level) + std::string(text);
        std::cerr << line << '\n';
        log_.push_back(std::move(line));
        if (log_.size() > kLogKeep) log_.pop_front();
    });
}

// Removes the sink before log_ is destroyed; a later log line would otherwise be written through a
// dangling this.
AutomationDriver::~AutomationDriver() { bn::Log::setSink(nullptr); }

// Turns one command line into one answer line: parse, dispatch to the handler, then add "ok" and
// the caller's id. Handlers return only their own fields and report failure by throwing, so a
// failed command ends as an answer and the session goes on.
std::string AutomationDriver::handleLine(const std::string& line) {
    json answer;
    json id;
    try {
        json cmd;
        if (auto e = bn::parseJson(line, cmd)) fail("malformed JSON: " + e.text());
        if (!cmd.is_object()) fail("a command must be a JSON object");
        // Copied before dispatch so that an error answer carries the id too. Malformed JSON fails
        // earlier and is answered without one, and a null id counts as absent.
        if (cmd.contains("id")) id = cmd["id"];
        answer = dispatch(cmd);
        answer["ok"] = true;
    } catch (const CommandError& e) {
        answer = {{"ok", false}, {"error", e.message}};
    } catch (const json::exception& e) {
        // Catches errors the JSON library throws itself, such as a value read as the wrong type,
        // so they too become an answer.
        answer = {{"ok", false}, {"error", std::string("bad value: ") + e.what()}};
    }
    if (!id.is_null()) answer["id"] = id;
    // No indentation keeps the answer on one line. Invalid UTF-8, from a log line for example, is
    // replaced; the default handler would throw here, outside the try block.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

json AutomationDriver::cmdLoad(const json& cmd) {
    auto& engine = bn::Engine::get();
    std::string scene = needString(cmd, "scene");
    // Tested separately so that an unlisted name gets a different error from a listed scene that
    // fails to load.
    if (engine.scenes().indexOf(scene) < 0) fail("scene \"" + scene + "\" is not in the build list");
    if (!engine.scenes().loadSceneNow(scene)) fail("scene \"" + scene + "\" failed to load (see the log)");
    return {{"scene", engine.scenes().activeSceneName()}};
}

json AutomationDriver::cmdStep(const json& cmd) {
    // With neither key the step is one frame, and "frames" wins when both are given.
    long frames = 1;
    if (cmd.contains("frames")) {
        frames = needInt(cmd, "frames", 0, kMaxStepFrames);
    } else if (cmd.contains("seconds")) {
        // Rounds to the nearest whole frame: with a delta of 1/60, 0.1 seconds gives 6 frames and
        // 0.005 gives none. The upper bound is the longest step expressed in seconds, so both keys
        // share one limit.
        frames =
            std::lround(needNumber(cmd, "seconds", 0, static_cast<double>(kMaxStepFrames) * frameDelta_) / frameDelta_);
    }
    // Quit is tested before each frame, so a step stops early once the game asks to quit.
    for (long i = 0; i < frames && !bn::Application::quitRequested(); ++i) tickFrame(frameDelta_);
    // Copies the application's quit and exit code into the driver, which is what the loop in
    // runAutomation looks at.
    if (bn::Application::quitRequested()) {
        quit_ = true;
        code_ = bn::Application::exitCode();
    }
    return {{"time", bn::Time::state().time}, {"frame", bn::Time::frameCount()}};
}

json AutomationDriver::cmdTimescale(const json& cmd) {
    bn::Time::setTimeScale(static_cast<float>(needNumber(cmd, "value", 0, bn::Time::kMaxTimeScale)));
    return {{"value", bn::Time::timeScale()}};
}

json AutomationDriver::cmdObjects(const json& cmd) {
    auto& engine = bn::Engine::get();
    json list = json::array();
    if (cmd.contains("under")) {
        // Wraps the path as an "object" key to reuse needObject, so a value that is not a string
        // is reported under the name "object".
        collect(needObject({{"object", cmd["under"]}}), list);
    } else {
        std::vector<bn::GameObject*> roots;
        engine.roots(roots);
        for (auto* r : roots) collect(r, list);
    }
    return {{"objects", list}};
}

json AutomationDriver::cmdFind(const json& cmd) {
    auto& engine = bn::Engine::get();
    // Objects move in the hierarchy (the ninja rides platforms): this answers where they are now.
    const int given = int(cmd.contains("name")) + int(cmd.contains("tag")) + int(cmd.contains("component"));
    // None or several would leave the choice of filter unclear, so both are refused.
    if (given != 1) fail("find takes exactly one of \"name\", \"tag\" or \"component\"");
    std::function<bool(const bn::GameObject&)> match;
    std::string wanted;
    if (cmd.contains("name")) {
        wanted = needString(cmd, "name");
        // Holds wanted by reference, which works because wanted is declared outside the branches
        // and outlives the search below.
        match = [&](const bn::GameObject& g) { return g.name() == wanted; };
    } else if (cmd.contains("tag")) {
        wanted = needString(cmd, "tag");
        match = [&](const bn::GameObject& g) { return g.compareTag(wanted); };
    } else {
        wanted = needString(cmd, "component");
        const bn::ClassInfo* cls = bn::Registry::instance().find(wanted);
        if (!cls) fail("unknown component class \"" + wanted + "\"");
        // cls is captured by value because it goes out of scope with this branch, before match is
        // called. derivesFrom lets a base class name find objects that carry a derived component.
        match = [cls](const bn::GameObject& g) {
            for (auto& c : g.components())
                if (!c->destroyed() && c->classInfo() && c->classInfo()->derivesFrom(cls)) return true;
            return false;
        };
    }
    json paths = json::array();
    std::vector<bn::GameObject*> roots;
    engine.roots(roots);
    for (auto* r : roots) findUnder(r, match, paths);
    return {{"paths", paths}};
}

// Shared by get and set. Both answer with the field as read at the end, so a set shows what the
// field holds after the write.
json AutomationDriver::cmdGetSet(const json& cmd, bool write) {
    bn::GameObject* g = needObject(cmd);
    bn::Component* c = needComponent(g, cmd);
    const bn::FieldInfo& f = needField(c, cmd);
    if (write) {
        // Lets a value name a scene object by its path, looked up when the field is set.
        bn::PathResolver resolve = [](const std::string& p) { return bn::Engine::get().findByPath(p); };
        auto err = bn::setField(*c, f, need(cmd, "value"), resolve);
        if (!err.empty()) fail(c->className() + "." + f.name + ": " + err);
    }
    return {{"value", bn::getField(*c, f)}};
}

json AutomationDriver::cmdGet(const json& cmd) { return cmdGetSet(cmd, false); }

json AutomationDriver::cmdSet(const json& cmd) { return cmdGetSet(cmd, true); }

json AutomationDriver::cmdCall(const json& cmd) {
    bn::GameObject* g = needObject(cmd);
    std::string message = needString(cmd, "message");
    bn::Arg arg = cmd.contains("arg") ? toArg(cmd["arg"]) : bn::Arg{};
    // A count of zero is not an error here; the caller has to look at "receivers" to see whether
    // anything took the message.
    int receivers = g->sendMessage(message, arg, false);
    return {{"receivers", receivers}};
}

json AutomationDriver::cmdPressRelease(const json& cmd, bool press) {
    std::string control = needString(cmd, "control");
    // The name is checked before any input changes, and the error lists the known actions so the
    // caller can correct it.
    if (!bn::Input::isAction(control)) {
        std::string known;
        for (auto& n : bn::Input::actionNames()) known += (known.empty() ? "" : ", ") + n;
        fail("unknown control \"" + control + "\" (known: " + known + ")");
    }
    if (press) bn::Input::pressAction(control);
    else bn::Input::releaseAction(control);
    return json::object();
}

json AutomationDriver::cmdPress(const json& cmd) { return cmdPressRelease(cmd, true); }

json AutomationDriver::cmdRelease(const json& cmd) { return cmdPressRelease(cmd, false); }

json AutomationDriver::cmdTouch(const json& cmd) {
    std::string phase = needString(cmd, "phase");
    // Both spellings of canceled are accepted. The table is static, so p still points at a live
    // entry after the loop.
    static const std::pair<const char*, bn::TouchPhase> phases[] = {
        {"began", bn::TouchPhase::Began},           {"moved", bn::TouchPhase::Moved},
        {"stationary", bn::TouchPhase::Stationary}, {"ended", bn::TouchPhase::Ended},
        {"canceled", bn::TouchPhase::Canceled},     {"cancelled", bn::TouchPhase::Canceled}};
    const bn::TouchPhase* p = nullptr;
    for (auto& [n, v] : phases)
        if (phase == n) p = &v;
    if (!p) fail("unknown touch phase \"" + phase + "\" (began, moved, stationary, ended, canceled)");
    // The whole 32-bit range is let through because touchEvent decides which indices are valid,
    // and its refusal is reported below with the real limits.
    const int idx =
        needInt(cmd, "index", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    const auto x = static_cast<float>(needNumber(cmd, "x", -kMaxScreenCoordinate, kMaxScreenCoordinate));
    const auto y = static_cast<float>(needNumber(cmd, "y", -kMaxScreenCoordinate, kMaxScreenCoordinate));
    if (!bn::Input::touchEvent(idx, *p, {x, y})) fail("touch index " + std::to_string(idx) + " is outside 0..19");
    return json::object();
}

json AutomationDriver::cmdPrefsGet(const json& cmd) {
    std::string key = needString(cmd, "key");
    const auto* v = bn::PlayerPrefs::instance().find(key);
    // An absent key is a successful answer with a null value, not an error.
    if (!v) return {{"value", nullptr}};
    // Visits whichever type is stored, so the answer keeps its JSON kind: a string stays a string,
    // a number a number.
    return {{"value", std::visit([](auto&& x) { return json(x); }, *v)}};
}

json AutomationDriver::cmdPrefsSet(const json& cmd) {
    std::string key = needString(cmd, "key");
    const json& v = need(cmd, "value");
    std::int32_t i = 0;
    float f = 0;
    // Integers are tested first because is_number accepts them too: 3 is stored as an int and 3.0
    // as a float.
    if (v.is_number_integer()) {
        if (!bn::jsonToInt32(v, i)) fail("\"value\" " + v.dump() + " does not fit a 32-bit int");
        bn::PlayerPrefs::setInt(key, i);
    } else if (v.is_number()) {
        if (!bn::jsonToFloat(v, f)) fail("\"value\" " + bn::numberText(v.get<double>()) + " is not a finite float");
        bn::PlayerPrefs::setFloat(key, f);
    } else if (v.is_string()) {
        bn::PlayerPrefs::setString(key, v.get<std::string>());
    } else {
        // Booleans end here, unlike in kesto.set, which stores them.
        fail("\"value\" must be an integer, a number or a string");
    }
    return json::object();
}

json AutomationDriver::cmdPrefsSave(const json&) {
    if (!bn::PlayerPrefs::save()) fail("the preference store could not be saved (see the log)");
    return json::object();
}

json AutomationDriver::cmdKestoGet(const json& cmd) {
    std::string key = needString(cmd, "key");
    if (!kesto::PrefsFile::HasKey(key)) return {{"value", nullptr}};
    const auto& table = kesto::PrefsFile::table();
    auto it = table.find(key);
    // Checked even after HasKey, so that end() is never dereferenced below.
    if (it == table.end()) return {{"value", nullptr}};
    // The value comes from valueText, so "type" is sent along to tell apart values whose text
    // looks alike.
    return {{"value", kesto::prefs::valueText(it->second)}, {"type", kesto::prefs::typeName(it->second)}};
}

json AutomationDriver::cmdKestoSet(const json& cmd) {
    std::string key = needString(cmd, "key");
    const json& v = need(cmd, "value");
    // The checks of prefs.set: a number the stored kind cannot hold is refused, never wrapped.
    std::int32_t i = 0;
    float f = 0;
    // JSON booleans are not numbers to the library, so true is stored as a bool and 1 as an int.
    if (v.is_boolean()) {
        kesto::PrefsFile::SetBool(key, v.get<bool>());
    } else if (v.is_number_integer()) {
        if (!bn::jsonToInt32(v, i)) fail("\"value\" " + v.dump() + " does not fit a 32-bit int");
        kesto::PrefsFile::SetInt(key, i);
    } else if (v.is_number()) {
        if (!bn::jsonToFloat(v, f)) fail("\"value\" " + bn::numberText(v.get<double>()) + " is not a finite float");
        kesto::PrefsFile::SetFloat(key, f);
    } else if (v.is_string()) {
        kesto::PrefsFile::SetString(key, v.get<std::string>());
    } else {
        fail("\"value\" must be a boolean, an integer, a number or a string");
    }
    return json::object();
}

json AutomationDriver::cmdKestoFlush(const json&) {
    if (!kesto::PrefsFile::Flush()) fail("the framework preference file could not be written (see the log)");
    return json::object();
}

json AutomationDriver::cmdLog(const json& cmd) {
    std::size_t n = 50;
    if (cmd.contains("lines"))
        n = static_cast<std::size_t>(needInt(cmd, "lines", 0, std::numeric_limits<std::int32_t>::max()));
    json lines = json::array();
    // Picks the newest n lines: with 500 kept and n at 50, it starts at 450. The comparison keeps
    // the unsigned subtraction from wrapping when fewer than n lines exist.
    std::size_t start = log_.size() > n ? log_.size() - n : 0;
    for (std::size_t i = start; i < log_.size(); ++i) lines.push_back(log_[i]);
    return {{"lines", lines}};
}

json AutomationDriver::cmdScreenshot(const json& cmd) {
    std::string path = needString(cmd, "path");
    // The hook may be unset, and calling it unchecked would then fail.
    if (!frontend().screenshot) fail("screenshots are not available in this build");
    auto err = frontend().screenshot(path);
    if (!err.empty()) fail(err);
    return {{"path", path}};
}

json AutomationDriver::cmdQuit(const json& cmd) {
    int code = 0;
    if (cmd.contains("code")) code = needInt(cmd, "code", 0, 255);
    // Only records the request: the answer is still printed, and the loop in runAutomation ends
    // before reading another line.
    quit_ = true;
    code_ = code;
    return {{"code", code}};
}

// Every command of the driver, one handler each (docs/automation.md lists the same names).
const AutomationDriver::Command AutomationDriver::kCommands[] = {
    {"load", &AutomationDriver::cmdLoad},
    {"step", &AutomationDriver::cmdStep},
    {"timescale", &AutomationDriver::cmdTimescale},
    {"objects", &AutomationDriver::cmdObjects},
    {"find", &AutomationDriver::cmdFind},
    {"get", &AutomationDriver::cmdGet},
    {"set", &AutomationDriver::cmdSet},
    {"call", &AutomationDriver::cmdCall},
    {"press", &AutomationDriver::cmdPress},
    {"release", &AutomationDriver::cmdRelease},
    {"touch", &AutomationDriver::cmdTouch},
    {"prefs.get", &AutomationDriver::cmdPrefsGet},
    {"prefs.set", &AutomationDriver::cmdPrefsSet},
    {"prefs.save", &AutomationDriver::cmdPrefsSave},
    {"kesto.get", &AutomationDriver::cmdKestoGet},
    {"kesto.set", &AutomationDriver::cmdKestoSet},
    {"kesto.flush", &AutomationDriver::cmdKestoFlush},
    {"log", &AutomationDriver::cmdLog},
    {"screenshot", &AutomationDriver::cmdScreenshot},
    {"quit", &AutomationDriver::cmdQuit},
};

// Built from the same table dispatch searches, so the names match the commands that are accepted.
std::vector<std::string_view> AutomationDriver::commandNames() {
    std::vector<std::string_view> names;
    for (const Command& c : kCommands) names.push_back(c.name);
    return names;
}

json AutomationDriver::dispatch(const json& cmd) {
    const std::string name = needString(cmd, "cmd");
    // What a replay file cannot hold: the recording warns at the first of these.
    if (name == "load" || name == "set" || name == "call")
        if (ReplayRecorder* r = activeRecorder()) r->noteUnrecorded(name);
    // Handlers are member pointers, hence the call through this. The recorder has been told by
    // now, even if the handler then refuses the command.
    for (const Command& c : kCommands)
        if (name == c.name) return (this->*c.handler)(cmd);
    fail("unknown command \"" + name + "\"");
}

// Runs a whole session: set up the engine, the replay session and an optional start scene, then
// answer commands from stdin until quit or end of input. A failed set-up returns 2, and failures
// after prepareEngine reset the engine first.
int runAutomation(const RunOptions& options) {
    RunOptions o = options;
    // Created before prepareEngine so that its sink is in place for messages logged during set-up.
    AutomationDriver driver(o.frameDelta);
    if (auto err = prepareEngine(o); !err.empty()) {
        bn::Log::error("{}", err);
        return 2;
    }
    if (auto err = beginReplaySession(o); !err.empty()) {
        bn::Log::error("{}", err);
        bn::Engine::reset();
        return 2;
    }
    if (!o.scene.empty() && !loadStartScene(o)) {
        bn::Engine::reset();
        return 2;
    }
    std::string line;
    // Quit is tested before reading, so the loop does not block on stdin after the last command.
    while (!driver.quitRequested() && std::getline(std::cin, line)) {
        // Blank lines get no answer at all, so a client must not wait for one. The \r covers input
        // with Windows line ends.
        if (line.empty() || line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Flushed each time because a client on a pipe may wait for this answer before it sends
        // the next command.
        std::cout << driver.handleLine(line) << '\n' << std::flush;
    }
    // Read before shutdown; without a quit it is whatever the driver holds at end of input. The
    // replay session ends while the engine is still up, and replayExitCode gives the final result.
    int code = driver.exitCode();
    endReplaySession();
    shutdownEngine();
    return replayExitCode(code);
}

}  // namespace app
