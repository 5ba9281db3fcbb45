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
        kesto::PrefsFile::reset();
        kesto::MessageManager::main().clear();
        kesto::clearSettingsCache();
        kesto::KestoManager::resetProcessState();
        platform::ConsentInformation::reset();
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
        while (platform::SdkThread::pending() > 0) bn::Engine::get().tick(1.0 / 60.0);
        PlaythroughTest::TearDown();
        platform::DeviceProfile::set(json::object());
        platform::ReviewManager::reset();
        kesto::MessageManager::main().clear();
        kesto::PrefsFile::reset();
        kesto::clearSettingsCache();
        kesto::KestoManager::resetProcessState();
        platform::ConsentInformation::reset();
    }

    json ask(const json& cmd) { return json::parse(d.handleLine(cmd.dump())); }
    void step(int frames) { ask({{"cmd", "step"}, {"frames", frames}}); }
    bool root(const std::string& name) {
        const json all = ask({{"cmd", "objects"}});
        for (const json& o : all["objects"])
            if (o["path"] == name) return o.value("active", false);
        return false;
    }
    bool active(const std::string& path) {
        json a = ask({{"cmd", "objects"}, {"under", path}});
        return a.value("ok", false) && !a["objects"].empty() && a["objects"][0].value("active", false);
    }
    void click(const std::string& path) {
        json a = ask({{"cmd", "call"}, {"object", path}, {"message", "Click"}});
        EXPECT_EQ(a.value("receivers", 0), 1) << path << ": " << a.dump();
    }
    json pref(const char* key) { return ask({{"cmd", "prefs.get"}, {"key", key}})["value"]; }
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
};

TEST_F(RatePromptsLoop, BothPromptsFromTheMenuCountRateAndGiveTheGiftOnce) {
    ASSERT_TRUE(ask({{"cmd", "load"}, {"scene", "Boot"}}).value("ok", false));
    for (int f = 0; f < 15 * 60 && !root("Title"); f += 10) step(10);
    ASSERT_TRUE(root("Title")) << "boot -> title";
    // The shipped settings make Singular wait for the consent front: let its answer arrive first.
    while (!(kesto::CMP::CMPManager::Instance() && kesto::CMP::CMPManager::Instance()->IsCMPReady())) {
        std::this_thread::yield();
        step(1);
    }
    step(2);
    ask({{"cmd", "prefs.set"}, {"key", "G11"}, {"value", 1}});  // the first-visit guide was seen
    ask({{"cmd", "prefs.set"}, {"key", "ContadorNiveles"}, {"value", 4}});

    // The menu asks for the rate prompt: yes, then rate -> the store's review sheet.
    ASSERT_TRUE(ask({{"cmd", "load"}, {"scene", "Select"}}).value("ok", false));
    step(30);
    ASSERT_TRUE(root("RateDialog"));
    EXPECT_FALSE(root("BonusRateDialog")) << "one prompt at a time";
    EXPECT_TRUE(kesto::RateManager::IsOpened());
    EXPECT_TRUE(active("RateDialog/Board/OkKoScreen"));
    click("RateDialog/Board/OkKoScreen/Yes");
    step(2);
    EXPECT_TRUE(active("RateDialog/Board/OpenerScreen"));
    click("RateDialog/Board/OpenerScreen/Yes");
    step(60);
    EXPECT_FALSE(root("RateDialog"));
    EXPECT_FALSE(kesto::RateManager::IsOpened());
    EXPECT_EQ(platform::ReviewManager::shownCount(), 1);
    EXPECT_EQ(PrefsFile::GetInt("RateManager::showTimes"), 1);
    EXPECT_EQ(PrefsFile::GetInt("RateManager::rated"), 1);

    // Next visit: rated, so the star prompt comes. Two star presses, one gift.
    ASSERT_TRUE(ask({{"cmd", "load"}, {"scene", "Select"}}).value("ok", false));
    step(30);
    ASSERT_FALSE(root("RateDialog")) << "a rated player is not asked again";
    ASSERT_TRUE(root("BonusRateDialog"));
    EXPECT_TRUE(kesto::BonusRateManager::IsOpened());
    EXPECT_TRUE(active("BonusRateDialog/Board/StarScreen"));
    const int coins = pref("Coin").is_number() ? pref("Coin").get<int>() : 0;
    const int gems = pref("DM").is_number() ? pref("DM").get<int>() : 0;
    click("BonusRateDialog/Board/StarScreen/Stars/Star4");
    step(6);
    click("BonusRateDialog/Board/StarScreen/Stars/Star5");
    step(60);
    EXPECT_EQ(pref("Coin"), coins + 150);
    EXPECT_EQ(pref("DM"), gems + 5);
    EXPECT_EQ(pref("BonusRateGift"), 1);
    EXPECT_EQ(PrefsFile::GetInt("BonusRateManager::ratedstars"), 5);
    EXPECT_TRUE(PrefsFile::GetBool("BonusRateManager::giftReceived"));
    EXPECT_TRUE(active("BonusRateDialog/Board/OpenerScreen"));
    click("BonusRateDialog/Board/Close");
    step(30);
    EXPECT_FALSE(root("BonusRateDialog"));
    EXPECT_EQ(PrefsFile::GetInt("BonusRateManager::closeTimes"), 1);

    // Later (past the 20 minutes between star prompts): the gift screen, and a post-gift rating.
    kesto::KestoManager::gameTime += 21 * 60;
    ASSERT_TRUE(ask({{"cmd", "load"}, {"scene", "Select"}}).value("ok", false));
    step(30);
    ASSERT_TRUE(root("BonusRateDialog"));
    EXPECT_TRUE(active("BonusRateDialog/Board/AlreadyReceivedScreen"));
    click("BonusRateDialog/Board/AlreadyReceivedScreen/Yes");
    step(60);
    EXPECT_EQ(pref("Coin"), coins + 150) << "the gift is given once";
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
