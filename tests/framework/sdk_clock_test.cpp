// SPDX-License-Identifier: MIT

// The one clock under the SDK stand-ins and the framework: with the stepped clock, SDK answers come
// due in game real time and arrive at the start of the frame that passes their time, whatever the
// machine's speed; ad spacing counts the same seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "framework/ads/AdvertisementManager.h"
#include "platform/SdkThread.h"

namespace sdkclocktest {
using platform::SdkThread;

class SdkClockTest : public fwtest::DataDirTest {
protected:
    void SetUp() override {
        fwtest::DataDirTest::SetUp();
        bn::Engine::reset();
        clock_.emplace();
    }
    void TearDown() override {
        while (SdkThread::pending() > 0) bn::Engine::get().tick(1.0 / 60.0);
        clock_.reset();
        bn::Engine::reset();
        fwtest::DataDirTest::TearDown();
    }
    std::optional<bn::SteppedClockScope> clock_;
    std::mutex mutex_;
    std::vector<std::string> ran_;
    void note(std::string s) {
        std::lock_guard lock(mutex_);
        ran_.push_back(std::move(s));
    }
    std::vector<std::string> ran() {
        std::lock_guard lock(mutex_);
        return ran_;
    }
};
}  // namespace sdkclocktest
using platform::SdkThread;
using sdkclocktest::SdkClockTest;

TEST_F(SdkClockTest, SteppedJobsRunAtTheFrameThatPassesTheirTimeAndNeverWhileTheClockStands) {
    const auto start = bn::Clock::now();
    SdkThread::post([this] { note("late"); }, 1.0);
    SdkThread::post([this] { note("now"); });
    SdkThread::post(
        [this] {
            note("early");
            SdkThread::post([this] { note("chained"); });  // due at once: runs in the same frame
        },
        0.5);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(ran().empty()) << "wall time passing moves nothing";

    bn::Engine::get().tick(0.25);  // the frame's start lets what is due run, before the frame goes on
    EXPECT_EQ(ran(), (std::vector<std::string>{"now"}));
    bn::Engine::get().tick(0.25);
    EXPECT_EQ(ran(), (std::vector<std::string>{"now", "early", "chained"}));
    bn::Engine::get().tick(0.49);
    EXPECT_EQ(ran().size(), 3u);
    bn::Engine::get().tick(0.01);
    EXPECT_EQ(ran(), (std::vector<std::string>{"now", "early", "chained", "late"}));
    EXPECT_EQ(SdkThread::pending(), 0);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(bn::Clock::now() - start).count(), 1000);
}

TEST_F(SdkClockTest, TheClocksSecondsNeverRunBackAcrossAChangeOfMode) {
    bn::Engine::get().tick(2.0);
    const double stepped = bn::Clock::seconds();
    {
        clock_.reset();  // back to the wall clock
        EXPECT_EQ(bn::Clock::mode(), bn::Clock::Mode::Wall);
        EXPECT_GE(bn::Clock::seconds(), stepped);
        clock_.emplace(bn::Clock::steppedEpoch());
    }
    EXPECT_GE(bn::Clock::seconds(), stepped);
    EXPECT_EQ(bn::Clock::now(), bn::Clock::steppedEpoch());
}

TEST_F(SdkClockTest, AdSpacingCountsSteppedSeconds) {
    // No test clock: the manager reads the program's clock, which frames move.
    bn::GameObject* go = bn::GameObject::create("Managers");
    auto* m = go->addComponent<kesto::AdvertisementManager>();
    kesto::KestoSettings settings;
    settings.useTimeBetweenInterstitials = true;
    m->settings = &settings;
    bn::Engine::get().tick(1.0 / 60.0);
    m->SetLastShownAd(kesto::AdType::Intertstitial);
    for (int i = 0; i < 39 * 60; ++i) bn::Engine::get().tick(1.0 / 60.0);
    EXPECT_FALSE(kesto::AdvertisementManager::WillShowInterstitial(0)) << "39 s after an interstitial";
    for (int i = 0; i < 2 * 60; ++i) bn::Engine::get().tick(1.0 / 60.0);
    EXPECT_TRUE(kesto::AdvertisementManager::WillShowInterstitial(0)) << "41 s after";
}
