// SPDX-License-Identifier: MIT

// "truc1" played from the fade-in to the finish board through the automation driver, with a
// scripted player: every lesson, both checkpoints, one fall into the kill pit on purpose, the raft
// and the gate. The script reacts only to game state (positions, contact flags, the frozen clock),
// so with the same seed it must produce the same run, frame for frame.
//
// With BN_TRUC1_SHOTS=<folder> set, the run also writes truc1_start.png, truc1_lesson.png,
// truc1_death.png and truc1_finish.png there (the pictures kept in docs/screenshots).
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <fstream>
#include <thread>
#include "ScriptedPlayer.h"
#include "app/Automation.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/consent/CMPManager.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/KestoManager.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/MessageManager.h"
#include "framework/core/PrefsFile.h"
#include "framework_state.h"
#include "game/level_start.h"
#include "platform/AnalyticsServices.h"
#include "platform/ConsentSdk.h"
#include "platform/MaxSdk.h"
#include "platform/SdkThread.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A ninja that covers less than this (world units) in a frame stands still; this many such frames
// against a step make runTo() jump.
constexpr float kStillSpan = 0.01f;
constexpr int kStillFrames = 4;

// Map object paths (tools/gen_levels.py names them after their kind and column).
constexpr const char* kRaft = "Map/Objects/Raft_192";
constexpr float kRaftStartX = 193.5f, kRaftTravel = 13.f;
constexpr float kGateX = 268.5f;

struct Sample {
    long frame;
    float x, y;
    bool operator==(const Sample&) const = default;
};

struct RunResult {
    bool finished = false;  // the finish canvas came up
    std::string failure;    // the step that did not happen, empty when every step did
    int deaths = 0;
    int livesAtStart = -1, livesAtEnd = -1;
    int coinsAtStart = -1, coinsAtEnd = -1;
    float respawnX = 0;         // where the ninja came back after the planned fall
    std::vector<Sample> trace;  // the ninja at the end of every script step
    long frames = 0;
};

// One scripted player on one driver.
class Player : public ScriptedPlayer {
public:
    // Controls are held for two frames: at 60 frames a second one frame in six runs no physics
    // step, and a press that spans no step is not seen by the player controller.
    Player(app::AutomationDriver& d, RunResult& r, std::string shots)
        : ScriptedPlayer(d, r.failure, std::move(shots), 2), r_(r) {}

    int level(const char* f) { return get("MainEventLog", "MainEventsLog", f).get<int>(); }
    bool frozen() { return bn::Time::timeScale() == 0.f; }

    bool untilX(float gx, const std::string& what, long limit = 900) {
        return until([&] { return x() >= gx; }, limit, what);
    }
    // Runs (right held) over the level's steps and terraces until the ninja stands at or right of
    // x = gx: a ninja standing still against a step for a few frames jumps up it. Never while a
    // lesson holds the level.
    bool runTo(float gx, const std::string& what, long limit = 900) {
        float last = x();
        int still = 0;
        return until(
            [&] {
                const float now = x();
                if (now >= gx && grounded()) return true;
                still = now - last < kStillSpan ? still + 1 : 0;
                last = now;
                if (still >= kStillFrames && !frozen() && grounded()) {
                    tap("jump");
                    still = 0;
                }
                return false;
            },
            limit, what);
    }

    // A lesson: the level freezes when the ninja walks in; after `timeFreeze` real seconds a press
    // of the taught control resumes it at once: its input action (as from a keyboard), or a click
    // when the control is a UI button.
    bool lesson(const std::string& key, const char* shot = nullptr) {
        if (!until([&] { return frozen(); }, 900, "lesson " + key + " freezes the level")) return false;
        const std::string path = "Map/Objects/Lesson_" + key;
        const float wait = get(path, "GuideTrigger", "timeFreeze").get<float>();
        if (shot) screenshot(shot);
        step(static_cast<long>(wait * 60) + 5);
        if (!frozen()) {
            failure() = "lesson " + key + " resumed before its button was pressed";
            return false;
        }
        const std::string act = get(path, "GuideTrigger", "mainAction").get<std::string>();
        if (!act.empty()) {
            tap(act.c_str());
        } else {
            const json btn = get(path, "GuideTrigger", "mainBtn");
            if (btn.is_string()) ask({{"cmd", "call"}, {"object", btn}, {"message", "Click"}});
        }
        return until([&] { return !frozen(); }, 3, "lesson " + key + " resumes on a press of its control");
    }

protected:
    void mark() override { r_.trace.push_back({frame(), x(), y()}); }

private:
    RunResult& r_;
};

// `pitMisses`, `raftMisses`: how often the ninja falls into the kill pit and into the raft's gap
// before it crosses each.
RunResult playTruc1(const std::string& shots, int pitMisses = 1, int raftMisses = 0) {
    RunResult r;
    app::AutomationDriver d;
    Player p(d, r, shots);
    if (p.ask({{"cmd", "load"}, {"scene", "truc1"}}).value("ok", false) != true) {
        r.failure = "truc1 does not load";
        return r;
    }
    r.livesAtStart = p.level("Life");
    r.coinsAtStart = p.level("coin");

    // Start: the ninja runs in by itself during the fade-in, into the first lesson. The end of the
    // fade stops that run; from then on the script holds the direction.
    p.step(20);
    p.screenshot("truc1_start.png");
    p.lesson("GuideMove");
    p.step(70);
    p.press("right");

    // Jump onto the rocks.
    p.lesson("GuideJump", "truc1_lesson.png");
    p.untilX(32, "run to the rocks");
    p.tap("jump");
    p.untilX(41, "over the rocks");
    p.runTo(57, "hop the log after the rocks");

    // Double jump up the wall.
    p.lesson("GuideDoubleJump");
    p.until([&] { return p.x() >= 62 && p.grounded(); }, 600, "run to the wall");
    p.tap("jump");
    p.step(15);
    p.tap("jump");
    p.until([&] { return p.grounded() && p.y() > 5.5f; }, 300, "land on the wall");

    // Down the steps past the checkpoint, up the terrace, then wall jump up the shaft: into the
    // cliff face, off it to the hanging rock, off that onto the cliff.
    p.runTo(88, "over the terrace to the shaft");
    p.lesson("GuideWallJump");
    p.until([&] { return p.x() >= 98.5f && p.grounded(); }, 600, "walk under the hanging rock into the shaft");
    p.tap("jump");
    p.until([&] { return p.walled(); }, 120, "grip the cliff face");
    p.release("right");
    p.press("left");
    p.tap("jump");
    p.step(5);
    p.until([&] { return p.walled(); }, 120, "grip the hanging rock");
    p.release("left");
    p.press("right");
    p.tap("jump");
    p.until([&] { return p.grounded() && p.y() > 8.5f; }, 240, "land on the cliff");

    // Shuriken: down past the cracked door in the cliff's foot and up onto the soldier's terrace.
    p.runTo(123, "onto the soldier's terrace");
    p.lesson("GuideShuriken");
    p.tap("shuriken");
    p.runTo(144, "over the rock after the soldier");

    // The pit: at first the ninja runs straight in and dies, then comes back at checkpoint 2.
    p.lesson("GuideDash");
    for (int miss = 0; miss < pitMisses && r.failure.empty(); ++miss) {
        if (miss > 0) p.press("right");
        p.until([&] { return p.dying(); }, 300, "fall into the kill pit");
        ++r.deaths;
        p.step(20);
        if (miss == 0) p.screenshot("truc1_death.png");
        p.release("right");
        p.until([&] { return !p.dying(); }, 400, "come back at the checkpoint");
        r.respawnX = p.x();
        p.step(100);  // the controls come back 1.5 s after the revive
    }
    p.press("right");
    // Take off at the edge and dash at the top of the jump (0.55 s up): the 5-unit dash then
    // starts about 4 units out over the 10-unit gap.
    p.untilX(157.5f, "run to the pit again");
    p.tap("jump");
    p.step(34);
    p.tap("dash");
    p.until([&] { return p.grounded() && p.x() > 168; }, 300, "jump and dash over the pit");

    // The raft: up and down the steps past the pit, wait at the edge until the raft is near, hop on,
    // ride, hop off.
    p.runTo(189.5f, "run over the steps to the raft");
    p.release("right");
    const auto raftX = [&] { return p.get(kRaft, "Transform", "position")[0].get<float>(); };
    // A miss: run off the bank while the raft is away, and come back beside it.
    for (int miss = 0; miss < raftMisses && r.failure.empty(); ++miss) {
        p.until([&] { return raftX() >= kRaftStartX + kRaftTravel - 1; }, 900, "raft away at the far bank");
        p.press("right");
        p.until([&] { return p.dying(); }, 300, "fall into the raft's gap");
        ++r.deaths;
        p.release("right");
        p.until([&] { return !p.dying(); }, 400, "come back at the raft's checkpoint");
        if (p.x() > 191 && r.failure.empty())
            r.failure = "the raft's gap brings the ninja back at x " + std::to_string(p.x());
        p.step(100);
    }
    p.step(30);
    // Jump as the raft comes back from the far bank: the ninja is about a second in the air at 8
    // units/s, so the raft is still some 8 units out when it takes off, and under it when it comes
    // down. (The ninja may come to the edge at any point of the raft's trip: wait for it to go first.)
    p.until([&] { return raftX() >= kRaftStartX + kRaftTravel - 1; }, 900, "raft out at the far bank");
    const auto raftBack = [&] { return p.get(kRaft, "MovingPlatform", "OnTheMove").get<bool>(); };
    p.until([&] { return raftBack() && raftX() <= kRaftStartX + 8.4f; }, 900, "raft comes back to the near bank");
    p.press("right");
    p.step(8);
    p.tap("jump");
    p.until([&] { return p.grounded() && p.x() > 192.5f && p.y() > 2.5f && p.y() < 6; }, 120, "land on the raft");
    p.release("right");
    p.until([&] { return raftX() >= kRaftStartX + kRaftTravel - 0.5f; }, 900, "ride to the far bank");
    p.press("right");
    p.tap("jump");
    p.until([&] { return p.grounded() && p.x() > 208; }, 240, "hop onto the far bank");

    // Up the guards' terrace, transform, then hop the last step and run into the gate.
    p.runTo(223, "onto the guards' terrace");
    p.lesson("GuideTransform");
    // The press that ends the lesson may already have disguised the ninja; the button toggles.
    const auto disguised = [&] { return p.ninjaField("isTransing").get<bool>(); };
    if (!disguised()) p.tap("transform");
    p.untilX(230, "run disguised past the guards");
    if (disguised()) p.tap("transform");  // back to the ninja, who can jump again
    p.untilX(238, "run to the last rocks");
    // A press does not always take off here: press again while the ninja is still on the ground.
    for (int tries = 0; tries < 6 && p.grounded(); ++tries) {
        p.tap("jump");
        p.step(3);
    }
    p.untilX(kGateX - 2, "run to the gate");
    p.until(
        [&] {
            const json canvas = p.get("MainEventLog", "MainEventsLog", "FinishCavas");
            if (!canvas.is_string()) return false;
            json list = p.ask({{"cmd", "objects"}, {"under", canvas}})["objects"];
            return !list.empty() && list[0].value("active", false);
        },
        600, "the finish board comes up");
    if (r.failure.empty()) {
        r.finished = true;
        p.screenshot("truc1_finish.png");
    }
    r.livesAtEnd = p.level("Life");
    r.coinsAtEnd = p.level("coin");
    r.frames = p.frame();
    return r;
}

class Truc1Playthrough : public PlaythroughTest {
protected:
    void SetUp() override { fresh(); }
    void fresh() { freshWorld("truc1", 7); }
};

}  // namespace

TEST_F(Truc1Playthrough, ScriptedPlayerReachesTheFinishBoard) {
    const char* shots = std::getenv("BN_TRUC1_SHOTS");
    if (shots) fs::create_directories(shots);
    const RunResult r = playTruc1(shots ? shots : "");
    ASSERT_TRUE(r.failure.empty()) << "stuck at: " << r.failure;
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.deaths, 1);
    EXPECT_NEAR(r.respawnX, 150.5f, 0.6f) << "the fall brings the ninja back at the second checkpoint";
    EXPECT_GT(r.coinsAtEnd, r.coinsAtStart) << "coins lie on the running line";
    // The pit is a lesson: its checkpoint takes the fall without a life.
    EXPECT_EQ(r.livesAtEnd, r.livesAtStart);
    // About two to three minutes for a first-time player; the script is quicker but not instant.
    EXPECT_GT(r.frames, 60 * 40);
}

// A new player misses each deadly gap of the lessons three times, more misses than lives: each
// miss costs a retry from the lesson's checkpoint, not the run.
TEST_F(Truc1Playthrough, ThreeMissesAtEachGapStillFinish) {
    const RunResult r = playTruc1("", 3, 3);
    ASSERT_TRUE(r.failure.empty()) << "stuck at: " << r.failure;
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.deaths, 6);
    EXPECT_GE(r.livesAtStart, 1);
    EXPECT_EQ(r.livesAtEnd, r.livesAtStart);
}

// A coin of the map under the ninja: the pickup sensor takes it, the coin total and the HUD's coin
// text go up, and the coin is gone.
TEST_F(Truc1Playthrough, CoinUnderTheNinjaRaisesTheHudCoinCount) {
    RunResult r;
    app::AutomationDriver d;
    Player p(d, r, "");
    // Every lesson done before, so none freezes the level.
    gametest::markGuideLessonsDone();
    ASSERT_EQ(p.ask({{"cmd", "load"}, {"scene", "truc1"}}).value("ok", false), true);
    p.step(120);  // past the fade-in
    ASSERT_FALSE(p.frozen());
    const int before = p.level("coin");
    const std::string coin = "Map/Pickups/coin_45_4";
    const json at = p.get(coin, "Transform", "position");
    ASSERT_TRUE(at.is_array());
    const std::string ninja = p.ninja();
    ASSERT_FALSE(ninja.empty());
    p.ask({{"cmd", "set"},
           {"object", ninja},
           {"component", "Transform"},
           {"field", "position"},
           {"value", {at[0].get<float>(), at[1].get<float>() - 0.4f, 0}}});
    p.step(3);
    const int after = p.level("coin");
    EXPECT_GE(after - before, 1);
    EXPECT_LE(after - before, 4) << "one small coin";
    EXPECT_EQ(p.get("PlayCanvas/SafeArea/CoinText", "Text", "text").get<std::string>(), std::to_string(after));
    const json gone = p.ask({{"cmd", "objects"}, {"under", "Map/Pickups"}})["objects"];
    for (const json& o : gone) EXPECT_NE(o.value("path", o.value("name", "")), coin);
}

// The ninja put down before the gate runs into it: the level fades to black and the finish board
// comes up over the black, not under it. With BN_TRUC1_SHOTS set it also writes
// truc1_gate.png (the end of the level under its parallax layers) and truc1_gate_board.png.
TEST_F(Truc1Playthrough, GateBringsTheFinishBoardOverTheFade) {
    const char* shots = std::getenv("BN_TRUC1_SHOTS");
    RunResult r;
    app::AutomationDriver d;
    Player p(d, r, shots ? shots : "");
    gametest::markGuideLessonsDone();
    ASSERT_EQ(p.ask({{"cmd", "load"}, {"scene", "truc1"}}).value("ok", false), true);
    p.step(120);
    p.ask({{"cmd", "set"},
           {"object", p.ninja()},
           {"component", "Transform"},
           {"field", "position"},
           {"value", {kGateX - 8, 2.5f, 0}}});
    p.step(90);  // the camera catches up
    p.screenshot("truc1_gate.png");
    p.press("right");
    const auto active = [&](const char* path) {
        json list = p.ask({{"cmd", "objects"}, {"under", path}})["objects"];
        return !list.empty() && list[0].value("active", false);
    };
    ASSERT_TRUE(p.until([&] { return active("FinishCavas"); }, 600, "the finish board comes up")) << r.failure;
    p.release("right");
    p.step(60);
    EXPECT_TRUE(active("BlackScene")) << "the board stands on the faded level";
    EXPECT_GT(p.get("FinishCavas", "Canvas", "sortingOrder").get<int>(),
              p.get("BlackScene", "Canvas", "sortingOrder").get<int>());
    EXPECT_EQ(p.get("FinishCavas/SafeArea/Panel/LevelName", "Text", "text"), "Bamboo Forest 1")
        << "the board names the level as the map does";
    p.screenshot("truc1_gate_board.png");
}

// The first level of the whole-game run (tools/play_game.py): played on a fresh save kept in
// BN_WHOLE_GAME_SAVE, left through the finish board's "Next", which must bring up truc2. The
// runner goes on from the save left there (ctest runs the two in order).
TEST_F(Truc1Playthrough, WholeGameStartsHereAndNextPlaysTruc2) {
    const char* keep = std::getenv("BN_WHOLE_GAME_SAVE");
    if (!keep) GTEST_SKIP() << "part of the whole-game run (BN_WHOLE_GAME_SAVE names its save folder)";
    fs::remove_all(keep);
    fs::create_directories(keep);
    bn::Paths::setDataDir(keep);
    bn::PlayerPrefs::reset();
    RunResult r;
    {
        const RunResult played = playTruc1("");
        ASSERT_TRUE(played.failure.empty()) << "stuck at: " << played.failure;
        ASSERT_TRUE(played.finished);
    }
    app::AutomationDriver d;
    Player p(d, r, "");
    EXPECT_GE(p.ask({{"cmd", "call"}, {"object", "FinishCavas/SafeArea/Panel/Next"}, {"message", "Click"}})
                  .value("receivers", 0),
              1);
    p.step(30);
    EXPECT_EQ(p.get("MainEventLog", "MainEventsLog", "currentLevel"), "Truc2");
    EXPECT_EQ(bn::PlayerPrefs::getInt("Truc2", 0), 1);
    bn::PlayerPrefs::save();
}

TEST_F(Truc1Playthrough, SameScriptSameSeedRepeatsFrameForFrame) {
    const RunResult a = playTruc1("");
    fresh();
    const RunResult b = playTruc1("");
    EXPECT_TRUE(a.failure.empty()) << "the run must go all the way; stuck at: " << a.failure;
    EXPECT_EQ(a.failure, b.failure);
    EXPECT_EQ(a.frames, b.frames);
    ASSERT_EQ(a.trace.size(), b.trace.size());
    for (std::size_t i = 0; i < a.trace.size(); ++i)
        ASSERT_EQ(a.trace[i], b.trace[i]) << "runs part at script step " << i << " (frame " << a.trace[i].frame << ")";
    EXPECT_FALSE(a.trace.empty());
}

// The framework's managers beside the level, as the boot leaves them: finishing truc1 reports the
// completed level to the analytics services, filtered by the shipped settings, and the ad reports
// the ad manager posts reach the same file at their milestones.
class Truc1Analytics : public Truc1Playthrough {
protected:
    void SetUp() override {
        Truc1Playthrough::SetUp();
        resetFrameworkState();
        platform::FirebaseAnalytics::reset();
        platform::MaxSdk::reset();
    }
    void TearDown() override {
        drainSdkCallbacks();
        Truc1Playthrough::TearDown();
        resetFrameworkState();
        platform::MaxSdk::reset();
    }
    static std::vector<json> lines(const char* service) {
        std::vector<json> out;
        std::ifstream in(platform::AnalyticsLog::filePath(service));
        for (std::string l; std::getline(in, l);) out.push_back(json::parse(l));
        return out;
    }
};

TEST_F(Truc1Analytics, FinishingTruc1WritesTheLevelAndAdReportsToTheServiceFiles) {
    const bn::Prefab* managers = bn::Assets::load<bn::Prefab>("prefabs/KestoManagers.json");
    ASSERT_TRUE(managers && managers->root);
    bn::GameObject* m = bn::Engine::get().instantiate(*managers->root, nullptr);
    bn::dontDestroyOnLoad(m);
    // The shipped settings make Singular wait for the consent front: let its answer arrive first.
    while (!(kesto::CMP::CMPManager::Instance() && kesto::CMP::CMPManager::Instance()->IsCMPReady())) {
        std::this_thread::yield();
        bn::Engine::get().tick(1.0 / 60.0);
    }
    const RunResult r = playTruc1("");
    ASSERT_TRUE(r.failure.empty()) << "stuck at: " << r.failure;
    ASSERT_TRUE(r.finished);

    // An interstitial watched to its close and a rewarded video watched to its reward, through the
    // ad manager and the AppLovin adapter over the SDK stand-in; the counts stand just below the
    // first milestones of this development build (a tenth of them).
    ASSERT_TRUE(bn::Application::isDevelopmentBuild());
    kesto::PrefsFile::SetInt(kesto::AnalyticsManager::kInterstitialsKey, 9);
    kesto::PrefsFile::SetInt(kesto::AnalyticsManager::kRewardedKey, 1);
    auto clock = kesto::AdvertisementManager::Clock::now();
    kesto::AdvertisementManager::setClockForTests([&] { return clock; });
    const auto watch = [&](const std::function<bool()>& show) {
        for (int i = 0; i < 600 && !kesto::AdvertisementManager::IsInterstitialReady(); ++i)
            bn::Engine::get().tick(1.0 / 60.0);
        ASSERT_TRUE(show());
        for (int i = 0; i < 360 && platform::MaxSdk::AdOnScreen(); ++i) bn::Engine::get().tick(1.0 / 60.0);
        platform::MaxSdk::CloseAd();  // the card waits for its close button: pressed after the countdown
        ASSERT_FALSE(platform::MaxSdk::AdOnScreen());
        while (platform::SdkThread::pending() > 0) bn::Engine::get().tick(1.0 / 60.0);
        bn::Engine::get().tick(1.0 / 60.0);
        clock += std::chrono::seconds(60);  // past the spacing between full-screen ads
    };
    watch([] { return kesto::AdvertisementManager::ShowInterstitial(0); });
    watch([] { return kesto::AdvertisementManager::ShowRewardedVideo({}); });
    watch([] { return kesto::AdvertisementManager::ShowInterstitial(0); });  // the 11th: no milestone
    kesto::AdvertisementManager::setClockForTests({});

    std::vector<std::string> events;
    json level;
    for (const json& l : lines("singular")) {
        if (l["call"] != "event") continue;
        events.push_back(l["event"]);
        if (l["event"] == "Level_Completed") level = l["params"];
    }
    EXPECT_EQ(events, (std::vector<std::string>{"Level_Completed", "Ads_Interstitial_100", "Ads_Rewarded_25"}));
    EXPECT_EQ(level, json::parse(R"([{"currentLevel": 1}])"));
    EXPECT_EQ(kesto::PrefsFile::GetInt(kesto::AnalyticsManager::kInterstitialsKey), 11);
    const auto fb = lines("firebase");
    ASSERT_FALSE(fb.empty());
    // With BN_ANALYTICS_SAMPLES=<folder> the two service files are kept there (the samples of the notes).
    if (const char* keep = std::getenv("BN_ANALYTICS_SAMPLES")) {
        fs::create_directories(keep);
        for (const char* service : {"singular", "firebase"})
            fs::copy_file(platform::AnalyticsLog::filePath(service),
                          fs::path(keep) / platform::AnalyticsLog::filePath(service).filename(),
                          fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(fb.front()["call"], "setAnalyticsCollectionEnabled");
}
