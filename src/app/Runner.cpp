// SPDX-License-Identifier: MIT

#include "app/Runner.h"

#include <fmt/format.h>

#include <charconv>
#include <memory>
#include <random>

#include "app/Replay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/DeviceProfile.h"

namespace app {
namespace {
// The last time the data folder's runs have seen, in ms since 1970: a stepped clock goes on from
// there, so dates stored by an earlier run never lie in a later run's future.
constexpr const char* kClockFile = "clock";

std::filesystem::path clockFile() { return bn::Paths::dataDir() / kClockFile; }

// Absent and unusable files both give nullopt, but only the unusable one is warned about, so a
// first run stays quiet. The number must start the text and be followed by its end or a newline:
// "1767225600000\n" is accepted, while "12x", "-5" and an empty file are not.
std::optional<std::int64_t> storedClock() {
    std::string text;
    if (!bn::readWholeFile(clockFile(), text)) return std::nullopt;
    std::int64_t ms = 0;
    const auto* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, ms);
    if (ec != std::errc() || (p != end && *p != '\n') || ms < 0) {
        bn::Log::warn("{}: not a time in milliseconds; the clock starts at its default", clockFile().string());
        return std::nullopt;
    }
    return ms;
}

// Keeps the clock's present position for the next run's storedClock(), whichever kind of clock
// this run used. With saves disabled nothing is written.
void storeClock() {
    if (!bn::Paths::savesEnabled()) return;
    const auto err = bn::writeFileAtomically(clockFile(), std::to_string(bn::Clock::unixMillis()) + "\n");
    if (!err.empty()) bn::Log::warn("the clock's position is not kept: {}", err);
}

// A window plays on the wall clock; every other run (headless, automation, screenshots, and any
// run that records or plays a replay) on the stepped clock, from where the data folder left it.
void startClock(const RunOptions& o) {
    const bool window = !o.headless && !o.automation && o.record.empty() && o.replay.empty();
    if (window) {
        bn::Clock::useWall();
        return;
    }
    const std::int64_t epoch = bn::Clock::kSteppedEpochUnixSeconds * 1000;
    // The later of the two times wins, so a stored time before the stepped epoch is lifted to the
    // epoch, and a missing one gives the epoch itself.
    bn::Clock::useStepped(bn::Clock::fromUnixMillis(std::max(epoch, storedClock().value_or(epoch))));
    // Without a seed the identifiers start from 0. beginReplaySession() sets them again once a
    // replay or recording has settled the seed.
    bn::Application::setRepeatableIdentifiers(o.seed.value_or(0));
}
}  // namespace

// The static sits inside the function so that it is built on first use. Window.cpp fills it in
// while its own globals are initialized, when a global defined here might not exist yet.
Frontend& frontend() {
    static Frontend f;
    return f;
}

std::string checkRunOptions(const RunOptions& o) {
    if (auto err = bn::checkRange(o.seconds, 0, kMaxRunSeconds); !err.empty()) return "--seconds " + err;
    if (o.frames < 1 || o.frames > kMaxScreenshotFrames)
        return fmt::format("--frames must be a whole number from 1 to {}, got {}", kMaxScreenshotFrames, o.frames);
    // The lower bound also keeps runHeadless() from dividing by zero when it turns seconds into
    // frames.
    if (auto err = bn::checkRange(o.frameDelta, 1e-4, 1); !err.empty()) return "frame length " + err;
    return {};
}

std::string prepareEngine(const RunOptions& o) {
    if (auto err = checkRunOptions(o); !err.empty()) return err;
    if (!o.contentDir.empty()) {
        // With an error code passed in, a path that cannot be examined counts as no content folder
        // instead of throwing.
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
    const std::string dataProblem = bn::Paths::checkDataDir();
    // An unusable data folder does not stop the run. This has to be settled before storeClock()
    // asks whether saves are enabled.
    bn::Paths::setSavesEnabled(dataProblem.empty());
    if (!dataProblem.empty()) bn::Log::error("{}; the game runs with saves disabled", dataProblem);
    if (!o.profile.empty())
        if (auto err = platform::DeviceProfile::load(o.profile); !err.empty()) return err;
    // runScreenshot() never begins a replay session, so this is where its seed takes effect.
    if (o.seed) bn::Random::seed(*o.seed);
    bn::Application::setHeadless(o.headless || o.automation);
    // Runs after the data folder is set, because the stored clock position is read from there.
    startClock(o);
    bn::Log::debug("content folder: {}", bn::Paths::contentRoot().string());
    auto& engine = bn::Engine::get();
    if (auto err = engine.scenes().loadBuildList(); !err.empty()) return err;
    return {};
}

namespace {
// These own the recorder and player, while activeRecorder() and activePlayer() hold plain pointers
// to them that must be cleared before the objects go.
std::unique_ptr<ReplayRecorder> gRecorder;
std::unique_ptr<ReplayPlayer> gPlayer;
// Outlives the player, so replayExitCode() can still be asked after endReplaySession() has
// destroyed it.
bool gReplayFailed = false;
}  // namespace

// Call it after prepareEngine() and before loadStartScene(), since it may replace the scene and
// seed. Playback is set up before recording, so a run that does both records the replay's seed,
// scene, step and clock.
std::string beginReplaySession(RunOptions& o) {
    gReplayFailed = false;
    if (!o.replay.empty()) {
        ReplayFile f;
        if (auto err = readReplay(o.replay, f); !err.empty()) return err;
        o.seed = f.seed;
        o.scene = f.scene;
        o.frameDelta = f.frameDelta;
        // Overrides the position startClock() took from the data folder, which would differ from
        // one machine or run to the next.
        bn::Clock::useStepped(f.clockStartMs ? bn::Clock::fromUnixMillis(*f.clockStartMs) : bn::Clock::steppedEpoch());
        gPlayer = std::make_unique<ReplayPlayer>(std::move(f), o.verify);
        activePlayer() = gPlayer.get();
    }
    if (!o.record.empty()) {
        // The file must name a seed and a scene for the run to be repeated, so a missing seed is
        // drawn here and an empty scene becomes the first build list entry's name.
        if (!o.seed) o.seed = std::random_device{}();
        if (o.scene.empty() && bn::Engine::get().scenes().sceneCount() > 0)
            o.scene = bn::Engine::get().scenes().buildList().front().name;
        gRecorder = std::make_unique<ReplayRecorder>();
        if (auto err = gRecorder->open(o.record, *o.seed, o.scene, o.frameDelta, bn::Clock::unixMillis());
            !err.empty()) {
            gRecorder.reset();
            return err;
        }
        activeRecorder() = gRecorder.get();
    }
    // Seeds again because the seed may have changed since prepareEngine().
    if (o.seed) bn::Random::seed(*o.seed);
    if (o.seed && bn::Clock::stepped()) bn::Application::setRepeatableIdentifiers(*o.seed);
    return {};
}

void endReplaySession() {
    activeRecorder() = nullptr;
    gRecorder.reset();
    if (gPlayer) {
        // The verdict has to be taken while the player still exists.
        const std::string verdict = gPlayer->verdict();
        gReplayFailed = !verdict.empty();
        if (gReplayFailed && gPlayer->mismatch().empty()) bn::Log::error("replay: {}", verdict);  // else said at once
        if (!gReplayFailed) bn::Log::info("replay: {} world hashes matched", gPlayer->hashesChecked());
    }
    activePlayer() = nullptr;
    gPlayer.reset();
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
    storeClock();
    if (bn::Engine::exists()) {
        bn::Engine::get().broadcastApplicationQuit();
        bn::Engine::reset();
    }
}

// A failed verification outranks the game's own code: both 0 and 5 become 3. The answer is settled
// only once endReplaySession() has run.
int replayExitCode(int code) { return gReplayFailed ? 3 : code; }

void setApplicationFocus(bool focused) {
    auto& e = bn::Engine::get();
    if (!focused) bn::InputDevices::releaseAll();
    bn::AudioSystem::get().setPaused(!focused);
    e.broadcastApplicationFocus(focused);
    e.broadcastApplicationPause(!focused);
}

int runHeadless(const RunOptions& options) {
    RunOptions o = options;
    if (auto err = prepareEngine(o); !err.empty()) {
        bn::Log::error("{}", err);
        return 2;
    }
    if (auto err = beginReplaySession(o); !err.empty()) {
        bn::Log::error("{}", err);
        bn::Engine::reset();
        return 2;
    }
    if (!loadStartScene(o)) {
        endReplaySession();
        bn::Engine::reset();
        return 2;
    }
    // Adding 0.5 rounds to the nearest frame: 10 s at 1/60 gives about 600.5, cut to 600. Without
    // it, a quotient just under 600 would lose a frame.
    const auto frames = static_cast<long>(o.seconds / o.frameDelta + 0.5);
    for (long i = 0; !bn::Application::quitRequested(); ++i) {
        // A replay runs to its own end, whatever the seconds option says.
        if (activePlayer() ? activePlayer()->finished() : i >= frames) break;
        if (!tickFrame(o.frameDelta)) break;
    }
    // Read before shutdownEngine() runs the quit callbacks and tears the engine down.
    int code = bn::Application::exitCode();
    endReplaySession();
    shutdownEngine();
    return replayExitCode(code);
}

}  // namespace app
