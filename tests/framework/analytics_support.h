// SPDX-License-Identifier: MIT

// Shared fixture of the analytics and consent tests: a fresh engine, data folder, stores, message
// centre, dispatcher and stand-in state; helpers to run frames and to read the service files.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/analytics/AnalyticsControllers.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/consent/CMPManager.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/KestoManager.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/MessageManager.h"
#include "platform/AnalyticsServices.h"
#include "platform/ConsentSdk.h"
#include "platform/DeviceProfile.h"
#include "platform/SdkThread.h"

namespace antest {

// Every report a controller receives, as one text per call.
class Recorder : public kesto::IAnalyticsController {
public:
    // In order of arrival, as the report's name and its arguments joined by colons. Tests compare
    // these texts literally, so a changed format breaks them.
    std::vector<std::string> calls;
    // Borrowed from the caller and valid only as long as the caller keeps the map. Clearing calls
    // does not reset it.
    kesto::EventParams* lastParams = nullptr;
    void TrackScreen(const std::string& s) override { calls.push_back("Screen:" + s); }
    void TrackLogin(const std::string& s) override { calls.push_back("Login:" + s); }
    void TrackInvite(int a, const std::string& s) override { calls.push_back("Invite:" + std::to_string(a) + ":" + s); }
    void TrackShare(const std::string& s) override { calls.push_back("Share:" + s); }
    void TrackLevelProgression(int l) override { calls.push_back("Level:" + std::to_string(l)); }
    void TrackMovesAdded() override { calls.push_back("Moves"); }
    void TrackObtainedCoins(const std::string& o, int c) override {
        calls.push_back("Coins:" + o + ":" + std::to_string(c));
    }
    void TrackRate(const std::string& o) override { calls.push_back("Rate:" + o); }
    void TrackShowRatePopup(const std::string& o) override { calls.push_back("RatePopup:" + o); }
    void TrackCustomRateEvent(const std::string& n, kesto::EventParams* p) override {
        calls.push_back("Custom:" + n);
        lastParams = p;
    }
    void TrackIAP(const std::string& b, float p, const std::string& c, kesto::EventParams* e) override {
        // The price is cut to whole hundredths, so 1.99f becomes 199 and the text does not depend
        // on how a float is printed.
        calls.push_back("IAP:" + b + ":" + std::to_string(static_cast<int>(p * 100)) + ":" + c);
        lastParams = e;
    }
    void TrackInterstitial(int n) override { calls.push_back("Interstitial:" + std::to_string(n)); }
    void TrackRewardedVideo(int n) override { calls.push_back("Rewarded:" + std::to_string(n)); }
    void TrackEvent(const std::string& n, kesto::EventParams* p) override {
        calls.push_back("Event:" + n);
        lastParams = p;
    }
    void TrackAdView4LTV(const std::string& a, const std::string& b, const std::string& c,
                         const std::string& d) override {
        calls.push_back("AdView:" + a + b + c + d);
    }
    // Ready from the start, so no report has to wait for this controller.
    bool IsInitialized() override { return true; }
};

// Parses one JSON value per line. A file that does not exist gives an empty list, which tests read
// as "nothing was sent". A half-written line makes parse throw, so pending writes must be settled
// before reading.
inline std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}
// A file that cannot be opened gives an empty text, not an error.
inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AnalyticsFixture : public fwtest::DataDirTest {
protected:
    // The data folder comes first, then the process-wide state is cleared, and only then are the
    // dispatcher and the settings built on top. Anything left out here would leak from one test
    // into the next.
    void SetUp() override {
        // Answers still due from an earlier test's stand-ins land before this test's world exists.
        while (platform::SdkThread::pending() > 0) std::this_thread::yield();
        fwtest::DataDirTest::SetUp();
        bn::Engine::reset();
        bn::Application::reset();
        bn::Application::setHeadless(true);
        bn::Application::setDevelopmentBuild(false);
        // Drops observers left by an earlier test, which could otherwise still answer this test's
        // messages.
        kesto::MessageManager::main().clear();
        kesto::clearSettingsCache();
        kesto::KestoManager::resetProcessState();
        platform::ConsentInformation::reset();
        platform::FirebaseAnalytics::reset();
        // Zero latency keeps the waits short, and without required consent a test starts with no
        // question open.
        platform::DeviceProfile::set({{"consent", {{"required", false}, {"updateLatencySeconds", 0}}},
                                      {"analytics", {{"firebaseLatencySeconds", 0}}}});
        dispatcher_ = std::make_unique<kesto::Dispatcher>();
        settings.LoadAnalyticsModule = true;
        // Creates the optional's value, which the tests dereference without asking.
        settings.analyticsSettings.emplace();
        settings.analyticsSettings->SingularAPIKey = "test-key-7d1f";
        settings.analyticsSettings->SingularAPISecret = "test-secret-0b9e";
    }
    void TearDown() override {
        // Late answers are taken in while the engine and the dispatcher still exist.
        settle();
        // The components go before the dispatcher, so that none of them is left to use it once it
        // is gone.
        bn::Engine::reset();
        dispatcher_.reset();
        // The clock is shared by all managers, so a date set by one test would otherwise hold for
        // the next.
        kesto::AnalyticsManager::setClock({});
        kesto::MessageManager::main().clear();
        platform::ConsentInformation::reset();
        platform::FirebaseAnalytics::reset();
        platform::DeviceProfile::set(nlohmann::json::object());
        bn::Application::reset();
        kesto::clearSettingsCache();
        fwtest::DataDirTest::TearDown();
    }
    // One frame of 1/60 s, then the dispatcher's queue.
    void frame() {
        // The tick comes first, so work that it queues is drained in the same frame; components
        // see the result in the next one.
        bn::Engine::get().tick(1.0 / 60.0);
        dispatcher_->drain();
    }
    void run(double seconds) {
        // Steps game time without waiting for real time. Adding 0.5 rounds to the nearest frame
        // count, so 0.2 s is 12 frames and not 11 after a float error.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) frame();
    }
    // Frames until every stand-in answer has reached the main thread (no time limit: they all come).
    void settle() {
        // An answer goes from the SDK thread into the dispatcher's queue, so both have to be
        // empty. Draining may start new work, hence the check after each pass.
        while (platform::SdkThread::pending() > 0 || kesto::Dispatcher::pendingCount() > 0) {
            std::this_thread::yield();
            if (dispatcher_) dispatcher_->drain();
        }
        // At least one frame runs even when nothing was pending, so each call moves game time on
        // by 1/60 s.
        frame();
    }
    // A managers object with the analytics manager on these settings.
    kesto::AnalyticsManager* makeManager(const char* name = "Analytics") {
        // The manager starts in the next frame, not here, which leaves the caller time to add
        // controllers or change settings first.
        bn::GameObject* go = bn::GameObject::create(name);
        auto* m = go->addComponent<kesto::AnalyticsManager>();
        // The address and not a copy: later changes to the fixture's settings reach the running
        // manager.
        m->settings = &settings;
        return m;
    }
    std::vector<nlohmann::json> singular() const { return readLines(platform::AnalyticsLog::filePath("singular")); }
    std::vector<nlohmann::json> firebase() const { return readLines(platform::AnalyticsLog::filePath("firebase")); }

    // Must outlive the managers that point to it, which the engine reset in TearDown ensures.
    kesto::KestoSettings settings;
    std::unique_ptr<kesto::Dispatcher> dispatcher_;
};

}  // namespace antest
