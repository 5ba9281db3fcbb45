// SPDX-License-Identifier: MIT

#include "app/Runner.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/DeviceProfile.h"

namespace app {

Frontend& frontend() {
    static Frontend f;
    return f;
}

std::string checkRunOptions(const RunOptions& o) {
    if (auto err = bn::checkRange(o.seconds, 0, kMaxRunSeconds); !err.empty()) return "--seconds " + err;
    if (o.frames < 1 || o.frames > kMaxScreenshotFrames)
        return fmt::format("--frames must be a whole number from 1 to {}, got {}", kMaxScreenshotFrames, o.frames);
    if (auto err = bn::checkRange(o.frameDelta, 1e-4, 1); !err.empty()) return "frame length " + err;
    return {};
}

std::string prepareEngine(const RunOptions& o) {
    if (auto err = checkRunOptions(o); !err.empty()) return err;
    if (!o.contentDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::path(o.contentDir) / "build.json", ec))
            return "--content " + o.contentDir + " is not a content folder (no build.json in it)";
        bn::Paths::setContentRoot(o.contentDir);
    }
    if (auto err = bn::PhysicsWorld::defaultSettingsError(true); !err.empty()) return err;
    if (!o.dataDir.empty()) {
        bn::Paths::setDataDir(o.dataDir);
        bn::PlayerPrefs::reset();
    }
    if (!o.profile.empty())
        if (auto err = platform::DeviceProfile::load(o.profile); !err.empty()) return err;
    if (o.seed) bn::Random::seed(*o.seed);
    bn::Application::setHeadless(o.headless || o.automation);
    bn::Log::debug("content folder: {}", bn::Paths::contentRoot().string());
    auto& engine = bn::Engine::get();
    if (auto err = engine.scenes().loadBuildList(); !err.empty()) return err;
    return {};
}

bool loadStartScene(const RunOptions& o) {
    auto& sm = bn::Engine::get().scenes();
    if (o.scene.empty()) {
        if (sm.sceneCount() == 0) {
            bn::Log::error("the build list is empty");
            return false;
        }
        return sm.loadSceneNow(0);
    }
    return sm.loadSceneNow(o.scene);
}

void shutdownEngine() {
    if (bn::Engine::exists()) {
        bn::Engine::get().broadcastApplicationQuit();
        bn::Engine::reset();
    }
}

int runHeadless(const RunOptions& o) {
    if (auto err = prepareEngine(o); !err.empty()) {
        bn::Log::error("{}", err);
        return 2;
    }
    if (!loadStartScene(o)) {
        bn::Engine::reset();
        return 2;
    }
    auto& engine = bn::Engine::get();
    const auto frames = static_cast<long>(o.seconds / o.frameDelta + 0.5);
    for (long i = 0; i < frames && !bn::Application::quitRequested(); ++i) engine.tick(o.frameDelta);
    int code = bn::Application::exitCode();
    shutdownEngine();
    return code;
}

}  // namespace app
