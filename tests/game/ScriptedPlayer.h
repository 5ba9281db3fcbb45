// SPDX-License-Identifier: MIT

// A scripted player for playthrough tests: drives one automation driver in process, reads the
// ninja's state through it, and steps until a condition holds, recording the step a run got stuck
// at. Playthroughs derive from it for their own samples and checks.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include <unistd.h>
#include "app/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/menus/MenuCommon.h"

class ScriptedPlayer {
public:
    using json = nlohmann::json;

    // `tapFrames`: how long tap() holds a control.
    ScriptedPlayer(app::AutomationDriver& d, std::string& failure, std::string shots, long tapFrames)
        : d_(d), failure_(failure), shots_(std::move(shots)), tapFrames_(tapFrames) {}
    virtual ~ScriptedPlayer() = default;

    json ask(const json& cmd) {
        json a = json::parse(d_.handleLine(cmd.dump()));
        if (a.value("ok", false) != true && !quiet_) ADD_FAILURE() << cmd.dump() << " -> " << a.dump();
        return a;
    }
    // The ninja is a root object, or a child of its platform root while it stands on something.
    std::string ninja() {
        for (const char* p : {"NinjaPlayer", "NINJA_PlatformRoot/NinjaPlayer"}) {
            quiet_ = true;
            json a = ask({{"cmd", "get"}, {"object", p}, {"component", "Transform"}, {"field", "position"}});
            quiet_ = false;
            if (a.value("ok", false)) return p;
        }
        return {};
    }
    // True when an object is at `path` (no failure when there is none).
    bool has(const std::string& path) {
        quiet_ = true;
        json a = ask({{"cmd", "get"}, {"object", path}, {"component", "Transform"}, {"field", "position"}});
        quiet_ = false;
        return a.value("ok", false);
    }
    json get(const std::string& obj, const char* comp, const char* field) {
        return ask({{"cmd", "get"}, {"object", obj}, {"component", comp}, {"field", field}})["value"];
    }
    json ninjaField(const char* f) { return get(ninja(), "NinjaMovementScript", f); }

    // ---- scenes and menus ----
    // True when a root object of this name is active.
    bool rootActive(const std::string& name) {
        const json all = ask({{"cmd", "objects"}});
        for (const json& o : all["objects"])
            if (o["path"] == name) return o.value("active", false);
        return false;
    }
    // True when the object at `path` is active in the hierarchy (false when there is none).
    bool active(const std::string& path) {
        quiet_ = true;
        json a = ask({{"cmd", "objects"}, {"under", path}});
        quiet_ = false;
        return a.value("ok", false) && !a["objects"].empty() && a["objects"][0].value("active", false);
    }
    // Clicks the UI button at `path`; exactly one button must take it.
    void click(const std::string& path) {
        json a = ask({{"cmd", "call"}, {"object", path}, {"message", "Click"}});
        EXPECT_EQ(a.value("receivers", 0), 1) << path << ": " << a.dump();
    }
    // A stored game preference (null when it is not stored).
    json pref(const char* key) { return ask({{"cmd", "prefs.get"}, {"key", key}})["value"]; }
    float x() { return get(ninja(), "Transform", "position")[0].get<float>(); }
    float y() { return get(ninja(), "Transform", "position")[1].get<float>(); }
    bool grounded() { return ninjaField("IsGrounded").get<bool>(); }
    bool walled() { return ninjaField("WallTouch").get<bool>(); }
    bool dying() { return ninjaField("isDieing").get<bool>(); }
    void teleport(float px, float py) {
        ask({{"cmd", "set"},
             {"object", ninja()},
             {"component", "Transform"},
             {"field", "position"},
             {"value", {px, py, 0}}});
    }

    void step(long n = 1) { frame_ = ask({{"cmd", "step"}, {"frames", n}})["frame"].get<long>(); }
    void press(const char* c) { ask({{"cmd", "press"}, {"control", c}}); }
    void release(const char* c) { ask({{"cmd", "release"}, {"control", c}}); }
    void tap(const char* c) {
        press(c);
        step(tapFrames_);
        release(c);
    }
    long frame() const { return frame_; }

    // Steps one frame at a time until `cond` holds; false (and the run stops) after `limit` frames.
    template <class F>
    bool until(F cond, long limit, const std::string& what) {
        if (!failure_.empty()) return false;
        for (long i = 0; i < limit; ++i) {
            if (cond()) {
                mark();
                return true;
            }
            step();
        }
        failure_ = what + " (after " + std::to_string(limit) + " frames, " + where() + ")";
        return false;
    }

    void screenshot(const char* name) {
        if (shots_.empty()) return;
        ask({{"cmd", "screenshot"}, {"path", (std::filesystem::path(shots_) / name).string()}});
    }

protected:
    // Called when an until() condition holds: record a sample of the run.
    virtual void mark() {}
    // Where the ninja is, for the message of a stuck run.
    virtual std::string where() { return "ninja at " + std::to_string(x()) + ", " + std::to_string(y()); }
    std::string& failure() { return failure_; }

private:
    app::AutomationDriver& d_;
    std::string& failure_;
    std::string shots_;
    long tapFrames_;
    long frame_ = 0;
    bool quiet_ = false;
};

// A first play: a clean engine, an empty preference store in a temporary data folder, and a
// fixed seed. Playthrough fixtures call freshWorld() before every run.
class PlaythroughTest : public ::testing::Test {
protected:
    std::filesystem::path data;
    void freshWorld(const std::string& tag, std::uint64_t seed) {
        bn::Engine::reset();
        bn::Input::reset();
        bn::Time::setTimeScale(1);
        data = std::filesystem::temp_directory_path() / ("bn-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        bn::Paths::setDataDir(data);
        bn::PlayerPrefs::reset();
        bn::Random::seed(seed);
        game::takeMapRequest();  // a level left by an earlier run asks for no map here
        ASSERT_EQ(bn::Engine::get().scenes().loadBuildList(), "");
    }
    void TearDown() override {
        bn::Engine::reset();
        bn::Input::reset();
        bn::PlayerPrefs::reset();
        std::filesystem::remove_all(data);
    }
};
