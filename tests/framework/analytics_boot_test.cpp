// SPDX-License-Identifier: MIT

// A whole boot with the shipped settings: the managers object brings the consent front and the
// analytics manager, Singular starts, and no account value of the settings appears in the log,
// the analytics files or the shared preferences.
#include <gtest/gtest.h>

#include <algorithm>

#include "analytics_support.h"
#include "boot_support.h"
#include "engine/core/Scene.h"
#include "framework/core/LogoManager.h"

namespace {

class AnalyticsBootTest : public boottest::BootFixture {};

TEST_F(AnalyticsBootTest, AWholeBootStartsTheServicesAndNeverWritesTheAccountValues) {
    platform::DeviceProfile::set({{"store", {{"update", "none"}}},
                                  {"notifications", {{"allowed", true}}},
                                  {"consent", {{"required", true}, {"updateLatencySeconds", 0}, {"answer", "accept"}}},
                                  {"analytics", {{"firebaseLatencySeconds", 0}}}});
    platform::ConsentInformation::reset();
    platform::FirebaseAnalytics::reset();
    bn::Application::setHeadless(true);
    kesto::KestoSettings* s = kesto::KestoManager::settings();
    ASSERT_TRUE(s && s->analyticsSettings);
    const std::string key = s->analyticsSettings->SingularAPIKey, secret = s->analyticsSettings->SingularAPISecret;
    ASSERT_FALSE(key.empty() || secret.empty()) << "the shipped settings carry the account values";
    s->activateLog = true;  // every log text of the boot, development ones included, is checked

    bn::LogCapture log;
    auto& scenes = bn::Engine::get().scenes();
    ASSERT_EQ(scenes.loadBuildList(), "");
    ASSERT_TRUE(scenes.loadSceneNow("Boot"));
    ASSERT_TRUE(runUntil([&] { return scenes.activeSceneName() == s->sceneToLoad; }, 30.0));
    while (platform::SdkThread::pending() > 0 || kesto::Dispatcher::pendingCount() > 0) run(1.0 / 60);
    run(0.5);
    bn::Engine::get().broadcastApplicationQuit();

    ASSERT_NE(kesto::AnalyticsManager::Instance(), nullptr);
    ASSERT_NE(kesto::CMP::CMPManager::Instance(), nullptr);
    EXPECT_TRUE(kesto::CMP::CMPManager::Instance()->IsCMPReady());
    const auto singular = antest::readLines(platform::AnalyticsLog::filePath("singular"));
    ASSERT_FALSE(singular.empty());
    EXPECT_EQ(singular.front()["call"], "init");
    EXPECT_FALSE(antest::readLines(platform::AnalyticsLog::filePath("firebase")).empty());

    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& line : log.lines()) texts.emplace_back("log", line);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(bn::Paths::dataDir()))
        if (entry.is_regular_file()) texts.emplace_back(entry.path().string(), antest::readText(entry.path()));
    ASSERT_GT(texts.size(), 4u);
    // Singular waits for the consent front (the shipped settings say so): the answer comes first.
    const auto& lines = log.lines();
    auto at = [&](std::string_view text) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; }) -
               lines.begin();
    };
    ASSERT_LT(at("KESTO:: SingularAnalyticsController.Init"), static_cast<std::ptrdiff_t>(lines.size()));
    EXPECT_LT(at("CMP ConsentInformation.LoadAndShowConsentFormIfRequired OK"),
              at("KESTO:: SingularAnalyticsController.Init"));
    EXPECT_EQ(platform::SharedPreferences::GetString("IABTCF_gdprApplies"), "1");
    for (const auto& [where, text] : texts) {
        EXPECT_EQ(text.find(key), std::string::npos) << "account key in " << where;
        EXPECT_EQ(text.find(secret), std::string::npos) << "account secret in " << where;
    }
}

}  // namespace
