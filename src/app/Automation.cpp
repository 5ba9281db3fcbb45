#include "app/Automation.h"

#include <cmath>
#include <iostream>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Serialize.h"
#include "engine/input/Input.h"

namespace app {
using nlohmann::json;

namespace {
constexpr std::size_t kLogKeep = 500;

struct CommandError {
    std::string message;
};

[[noreturn]] void fail(std::string m) { throw CommandError{std::move(m)}; }

const json& need(const json& cmd, const char* key) {
    if (!cmd.contains(key)) fail(std::string("missing \"") + key + "\"");
    return cmd[key];
}

std::string needString(const json& cmd, const char* key) {
    const json& v = need(cmd, key);
    if (!v.is_string()) fail(std::string("\"") + key + "\" must be a string");
    return v.get<std::string>();
}

bn::GameObject* needObject(const json& cmd) {
    std::string path = needString(cmd, "object");
    bn::GameObject* g = bn::Engine::get().findByPath(path);
    if (!g) fail("no object at path \"" + path + "\"");
    return g;
}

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

bn::Arg toArg(const json& v) {
    if (v.is_null()) return std::monostate{};
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    if (v.is_array() && (v.size() == 2 || v.size() == 3)) {
        for (auto& x : v)
            if (!x.is_number()) fail("\"arg\" arrays must hold numbers");
        if (v.size() == 2) return bn::Vec2{v[0].get<float>(), v[1].get<float>()};
        return bn::Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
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

void collect(bn::GameObject* g, json& out) {
    out.push_back(describe(g));
    for (auto* ch : g->children())
        if (!ch->destroyed()) collect(ch, out);
}
}  // namespace

AutomationDriver::AutomationDriver(double frameDelta) : frameDelta_(frameDelta) {
    bn::Log::setSink([this](bn::LogLevel level, std::string_view text) {
        std::string line = bn::Log::prefix(level) + std::string(text);
        std::cerr << line << '\n';
        log_.push_back(std::move(line));
        if (log_.size() > kLogKeep) log_.pop_front();
    });
}

AutomationDriver::~AutomationDriver() { bn::Log::setSink(nullptr); }

std::string AutomationDriver::handleLine(const std::string& line) {
    json answer;
    json id;
    try {
        json cmd = json::parse(line);
        if (!cmd.is_object()) fail("a command must be a JSON object");
        if (cmd.contains("id")) id = cmd["id"];
        answer = dispatch(cmd);
        answer["ok"] = true;
    } catch (const json::parse_error& e) {
        answer = {{"ok", false}, {"error", std::string("malformed JSON: ") + e.what()}};
    } catch (const CommandError& e) {
        answer = {{"ok", false}, {"error", e.message}};
    } catch (const json::exception& e) {
        answer = {{"ok", false}, {"error", std::string("bad value: ") + e.what()}};
    }
    if (!id.is_null()) answer["id"] = id;
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

json AutomationDriver::dispatch(const json& cmd) {
    std::string name = needString(cmd, "cmd");
    auto& engine = bn::Engine::get();
    if (name == "load") {
        std::string scene = needString(cmd, "scene");
        if (engine.scenes().indexOf(scene) < 0) fail("scene \"" + scene + "\" is not in the build list");
        if (!engine.scenes().loadSceneNow(scene)) fail("scene \"" + scene + "\" failed to load (see the log)");
        return {{"scene", engine.scenes().activeSceneName()}};
    }
    if (name == "step") {
        long frames = 1;
        if (cmd.contains("frames")) {
            if (!cmd["frames"].is_number_integer() || cmd["frames"].get<long>() < 0) fail("\"frames\" must be a whole number >= 0");
            frames = cmd["frames"].get<long>();
        } else if (cmd.contains("seconds")) {
            if (!cmd["seconds"].is_number() || cmd["seconds"].get<double>() < 0) fail("\"seconds\" must be a number >= 0");
            frames = std::lround(cmd["seconds"].get<double>() / frameDelta_);
        }
        for (long i = 0; i < frames && !bn::Application::quitRequested(); ++i) engine.tick(frameDelta_);
        if (bn::Application::quitRequested()) {
            quit_ = true;
            code_ = bn::Application::exitCode();
        }
        return {{"time", bn::Time::state().time}, {"frame", bn::Time::frameCount()}};
    }
    if (name == "timescale") {
        const json& v = need(cmd, "value");
        if (!v.is_number() || v.get<double>() < 0) fail("\"value\" must be a number >= 0");
        bn::Time::setTimeScale(v.get<float>());
        return {{"value", bn::Time::timeScale()}};
    }
    if (name == "objects") {
        json list = json::array();
        if (cmd.contains("under")) {
            collect(needObject({{"object", cmd["under"]}}), list);
        } else {
            std::vector<bn::GameObject*> roots;
            engine.roots(roots);
            for (auto* r : roots) collect(r, list);
        }
        return {{"objects", list}};
    }
    if (name == "get" || name == "set") {
        bn::GameObject* g = needObject(cmd);
        bn::Component* c = needComponent(g, cmd);
        const bn::FieldInfo& f = needField(c, cmd);
        if (name == "set") {
            bn::PathResolver resolve = [](const std::string& p) { return bn::Engine::get().findByPath(p); };
            auto err = bn::setField(*c, f, need(cmd, "value"), resolve);
            if (!err.empty()) fail(c->className() + "." + f.name + ": " + err);
        }
        return {{"value", bn::getField(*c, f)}};
    }
    if (name == "call") {
        bn::GameObject* g = needObject(cmd);
        std::string message = needString(cmd, "message");
        bn::Arg arg = cmd.contains("arg") ? toArg(cmd["arg"]) : bn::Arg{};
        int receivers = g->sendMessage(message, arg, false);
        return {{"receivers", receivers}};
    }
    if (name == "press" || name == "release") {
        std::string control = needString(cmd, "control");
        if (!bn::Input::isAction(control)) {
            std::string known;
            for (auto& n : bn::Input::actionNames()) known += (known.empty() ? "" : ", ") + n;
            fail("unknown control \"" + control + "\" (known: " + known + ")");
        }
        if (name == "press") bn::Input::pressAction(control);
        else bn::Input::releaseAction(control);
        return json::object();
    }
    if (name == "touch") {
        std::string phase = needString(cmd, "phase");
        static const std::pair<const char*, bn::TouchPhase> phases[] = {
            {"began", bn::TouchPhase::Began}, {"moved", bn::TouchPhase::Moved},
            {"stationary", bn::TouchPhase::Stationary}, {"ended", bn::TouchPhase::Ended},
            {"canceled", bn::TouchPhase::Canceled}, {"cancelled", bn::TouchPhase::Canceled}};
        const bn::TouchPhase* p = nullptr;
        for (auto& [n, v] : phases)
            if (phase == n) p = &v;
        if (!p) fail("unknown touch phase \"" + phase + "\" (began, moved, stationary, ended, canceled)");
        const json& idx = need(cmd, "index");
        if (!idx.is_number_integer()) fail("\"index\" must be an integer");
        const json& x = need(cmd, "x");
        const json& y = need(cmd, "y");
        if (!x.is_number() || !y.is_number()) fail("\"x\" and \"y\" must be numbers");
        if (!bn::Input::touchEvent(idx.get<int>(), *p, {x.get<float>(), y.get<float>()}))
            fail("touch index " + std::to_string(idx.get<int>()) + " is outside 0..19");
        return json::object();
    }
    if (name == "prefs.get") {
        std::string key = needString(cmd, "key");
        const auto* v = bn::PlayerPrefs::instance().find(key);
        if (!v) return {{"value", nullptr}};
        return {{"value", std::visit([](auto&& x) { return json(x); }, *v)}};
    }
    if (name == "prefs.set") {
        std::string key = needString(cmd, "key");
        const json& v = need(cmd, "value");
        if (v.is_number_integer()) bn::PlayerPrefs::setInt(key, v.get<int>());
        else if (v.is_number()) bn::PlayerPrefs::setFloat(key, v.get<float>());
        else if (v.is_string()) bn::PlayerPrefs::setString(key, v.get<std::string>());
        else fail("\"value\" must be an integer, a number or a string");
        return json::object();
    }
    if (name == "prefs.save") {
        if (!bn::PlayerPrefs::save()) fail("the preference store could not be saved (see the log)");
        return json::object();
    }
    if (name == "log") {
        std::size_t n = 50;
        if (cmd.contains("lines")) {
            if (!cmd["lines"].is_number_integer() || cmd["lines"].get<long>() < 0) fail("\"lines\" must be a whole number");
            n = cmd["lines"].get<std::size_t>();
        }
        json lines = json::array();
        std::size_t start = log_.size() > n ? log_.size() - n : 0;
        for (std::size_t i = start; i < log_.size(); ++i) lines.push_back(log_[i]);
        return {{"lines", lines}};
    }
    if (name == "screenshot") {
        std::string path = needString(cmd, "path");
        if (!frontend().screenshot) fail("screenshots are not available in this build");
        auto err = frontend().screenshot(path);
        if (!err.empty()) fail(err);
        return {{"path", path}};
    }
    if (name == "quit") {
        int code = 0;
        if (cmd.contains("code")) {
            if (!cmd["code"].is_number_integer()) fail("\"code\" must be an integer");
            code = cmd["code"].get<int>();
        }
        quit_ = true;
        code_ = code;
        return {{"code", code}};
    }
    fail("unknown command \"" + name + "\"");
}

int runAutomation(const RunOptions& o) {
    AutomationDriver driver(o.frameDelta);
    if (auto err = prepareEngine(o); !err.empty()) {
        bn::Log::error("{}", err);
        return 2;
    }
    if (!o.scene.empty() && !loadStartScene(o)) {
        bn::Engine::reset();
        return 2;
    }
    std::string line;
    while (!driver.quitRequested() && std::getline(std::cin, line)) {
        if (line.empty() || line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << driver.handleLine(line) << '\n' << std::flush;
    }
    int code = driver.exitCode();
    shutdownEngine();
    return code;
}

}  // namespace app
