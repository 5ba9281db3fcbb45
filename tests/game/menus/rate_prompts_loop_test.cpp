// SPDX-License-Identifier: MIT

// Both rate prompts from the menu, through the automation driver, on the shipped boot, managers,
// settings and dialogs: the rate prompt's yes -> rate path into the store review, then the star
// prompt's gift (two star presses, one gift), its close, and the post-gift rating. The stored
// counters, the analytics service file and the granted coins and gems are checked at the end.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/Automation.h"
#include "engine/core/Application.h"
#include "framework/consent/CMPManager.h"
#include "framework/core/KestoManager.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/MessageManager.h"
#include "framework/core/PrefsFile.h"
#include "framework/rate/BonusRateManager.h"
#include "framework/rate/RateManager.h"
#include "game/ScriptedPlayer.h"
#include "game/framework_state.h"
#include "platform/AnalyticsServices.h"
#include "platform/ConsentSdk.h"
#include "platform/DeviceProfile.h"
#include "platform/SdkThread.h"
#include "platform/StoreReview.h"

using kesto::PrefsFile;
using nlohmann::json;

namespace {

class RatePromptsLoop : public PlaythroughTest {
protected:
    void SetUp() override {
        freshWorld("rateloop", 5);
        resetFrameworkState();
        platform::FirebaseAnalytics::reset();
        platform::ReviewManager::reset();
        bn::Application::setHeadless(true);
        bn::Application::clearQuit();
        // A development device that asks for the prompts on every request.
        platform::DeviceProfile::set({{"rate", {{"force", true}}},
                                      {"store", {{"review", "shown"}, {"reviewStars", 5}}},
                                      {"consent", {{"required", false}, {"updateLatencySeconds", 0}}},
                                      {"analytics", {{"firebaseLatencySeconds", 0}}}});
    }
    void TearDown() override {
        drainSdkCallbacks();
        PlaythroughTest::TearDown();
        platform::DeviceProfile::set(json::object());
        platform::ReviewManager::reset();
        resetFrameworkState();
    }
    std::vector<std::string> singularEvents() {
        std::vector<std::string> out;
        std::ifstream in(platform::AnalyticsLog::filePath("singular"));
        for (std::string l; std::getline(in, l);) {
            json j = json::parse(l);
            if (j["call"] == "event") out.push_back(j["event"]);
        }
        return out;
    }

    app::AutomationDriver d;
    std::string failure;
    ScriptedPlayer p{d, failure, "", 2};
};

TEST_F(RatePromptsLoop, BothPromptsFromTheMenuCountRateAndGiveTheGiftOnce) {
    ASSERT_TRUE(p.ask({{"cmd", "load"}, {"scene", "Boot"}}).value("ok", false));
    for (int f = 0; f < 15 * 60 && !p.rootActive("Title"); f += 10) p.step(10);
    ASSERT_TRUE(p.rootActive("Title")) << "boot -> title";
    // The shipped settings make Singular wait for the consent front: let its answer arrive first.
    while (!(kesto::CMP::CMPManager::Instance() && kesto::CMP::CMPManager::Instance()->IsCMPReady())) {
        std::this_thread::yield();
        p.step(1);
    }
    p.step(2);
    p.ask({{"cmd", "prefs.set"}, {"key", "G11"}, {"value", 1}});  // the first-visit guide was seen
    p.ask({{"cmd", "prefs.set"}, {"key", "ContadorNiveles"}, {"value", 4}});

    // The menu asks for the rate prompt: yes, then rate -> the store's review sheet.
    ASSERT_TRUE(p.ask({{"cmd", "load"}, {"scene", "Select"}}).value("ok", false));
    p.step(30);
    ASSERT_TRUE(p.rootActive("RateDialog"));
    EXPECT_FALSE(p.rootActive("BonusRateDialog")) << "one prompt at a time";
    EXPECT_TRUE(kesto::RateManager::IsOpened());
    EXPECT_TRUE(p.active("RateDialog/Board/OkKoScreen"));
    p.click("RateDialog/Board/OkKoScreen/Yes");
    p.step(2);
    EXPECT_TRUE(p.active("RateDialog/Board/OpenerScreen"));
    p.click("RateDialog/Board/OpenerScreen/Yes");
    p.step(60);
    EXPECT_FALSE(p.rootActive("RateDialog"));
    EXPECT_FALSE(kesto::RateManager::IsOpened());
    EXPECT_EQ(platform::ReviewManager::shownCount(), 1);
    EXPECT_EQ(PrefsFile::GetInt("RateManager::showTimes"), 1);
    EXPECT_EQ(PrefsFile::GetInt("RateManager::rated"), 1);

    // Next visit: rated, so the star prompt comes. Two star presses, one gift.
    ASSERT_TRUE(p.ask({{"cmd", "load"}, {"scene", "Select"}}).value("ok", false));
    p.step(30);
    ASSERT_FALSE(p.rootActive("RateDialog")) << "a rated player is not asked again";
    ASSERT_TRUE(p.rootActive("BonusRateDialog"));
    EXPECT_TRUE(kesto::BonusRateManager::IsOpened());
    EXPECT_TRUE(p.active("BonusRateDialog/Board/StarScreen"));
    const int coins = p.pref("Coin").is_number() ? p.pref("Coin").get<int>() : 0;
    const int gems = p.pref("DM").is_number() ? p.pref("DM").get<int>() : 0;
    p.click("BonusRateDialog/Board/StarScreen/Stars/Star4");
    p.step(6);
    p.click("BonusRateDialog/Board/StarScreen/Stars/Star5");
    p.step(60);
    EXPECT_EQ(p.pref("Coin"), coins + 150);
    EXPECT_EQ(p.pref("DM"), gems + 5);
    EXPECT_EQ(p.pref("BonusRateGift"), 1);
    EXPECT_EQ(PrefsFile::GetInt("BonusRateManager::ratedstars"), 5);
    EXPECT_TRUE(PrefsFile::GetBool("BonusRateManager::giftReceived"));
    EXPECT_TRUE(p.active("BonusRateDialog/Board/OpenerScreen"));
    p.click("BonusRateDialog/Board/Close");
    p.step(30);
    EXPECT_FALSE(p.rootActive("BonusRateDialog"));
    EXPECT_EQ(PrefsFile::GetInt("BonusRateManager::closeTimes"), 1);

    // Later (past the 20 minutes between star prompts): the gift screen, and a post-gift rating.
    kesto::KestoManager::gameTime += 21 * 60;
    ASSERT_TRUE(p.ask({{"cmd", "load"}, {"scene", "Select"}}).value("ok", false));
    p.step(30);
    ASSERT_TRUE(p.rootActive("BonusRateDialog"));
    EXPECT_TRUE(p.active("BonusRateDialog/Board/AlreadyReceivedScreen"));
    p.click("BonusRateDialog/Board/AlreadyReceivedScreen/Yes");
    p.step(60);
    EXPECT_EQ(p.pref("Coin"), coins + 150) << "the gift is given once";
    EXPECT_EQ(PrefsFile::GetInt("BonusRateManager::showTimes"), 2);
    EXPECT_EQ(PrefsFile::GetInt("BonusRateManager::rated"), 1);
    EXPECT_EQ(platform::ReviewManager::shownCount(), 2);

    // The analytics service received every rate event, in order.
    std::vector<std::string> rateEvents;
    for (const std::string& e : singularEvents())
        if (e.find("Rate") != std::string::npos) rateEvents.push_back(e);
    EXPECT_EQ(rateEvents, (std::vector<std::string>{"Rate_Good_experience", "Rated_on_shown_1", "Rated",
                                                    "Bonus_Rate_Good_experience", "Bonus_Rate_Good_experience",
                                                    "Bonus_Rate_Rated_on_shown_2_post_gift", "Rated"}));
    // Nothing left open for the ad manager to wait on.
    EXPECT_FALSE(kesto::RateManager::IsOpened());
    EXPECT_FALSE(kesto::BonusRateManager::IsOpened());
}

}  // namespace
