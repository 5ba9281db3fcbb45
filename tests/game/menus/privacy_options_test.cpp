// The menu's privacy-options entry on the shipped boot, managers and Select scene, in the consent
// region profile: the first form is answered at boot, then the settings panel's "Privacy options"
// button reopens the privacy-options form and its answer is re-read as a consent change.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "app/Automation.h"
#include "engine/core/Application.h"
#include "framework/consent/CMPManager.h"
#include "framework/core/KestoManager.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/MessageManager.h"
#include "framework/core/PrefsFile.h"
#include "game/ScriptedPlayer.h"
#include "game/framework_state.h"
#include "platform/ConsentSdk.h"
#include "platform/DeviceProfile.h"
#include "platform/SdkThread.h"

using nlohmann::json;

namespace {

class PrivacyOptionsMenu : public PlaythroughTest {
protected:
    void SetUp() override {
        freshWorld("privacymenu", 3);
        resetFrameworkState();
        bn::Application::setHeadless(true);
        bn::Application::clearQuit();
        ASSERT_EQ(platform::DeviceProfile::load(std::string(BN_SOURCE_DIR) + "/content/profiles/consent_region.json"),
                  "");
        // Keep the forms up in the headless run so the test presses their buttons.
        json p = platform::DeviceProfile::current().values();
        p["consent"]["interactive"] = true;
        p["consent"]["updateLatencySeconds"] = 0;
        platform::DeviceProfile::set(p);
    }
    void TearDown() override {
        drainSdkCallbacks();
        PlaythroughTest::TearDown();
        platform::DeviceProfile::set(json::object());
        resetFrameworkState();
    }

    // Steps until `done` holds, letting the SDK worker thread run; false after `maxFrames`.
    template <typename F>
    bool stepUntil(F done, int maxFrames) {
        for (int f = 0; f < maxFrames; ++f) {
            if (done()) return true;
            std::this_thread::yield();
            p.step(1);
        }
        return done();
    }

    app::AutomationDriver d;
    std::string failure;
    ScriptedPlayer p{d, failure, "", 2};
};

constexpr const char* kPrivacyButton = "CanvasMain/SettingsPanel/Board/PrivacyOptions/Button";

TEST_F(PrivacyOptionsMenu, SettingsButtonReopensThePrivacyOptionsForm) {
    int changed = 0;
    ASSERT_TRUE(p.ask({{"cmd", "load"}, {"scene", "Boot"}}).value("ok", false));
    ASSERT_TRUE(stepUntil([] { return platform::ConsentForm::formOnScreen(); }, 15 * 60))
        << "the boot shows the consent form";
    ASSERT_TRUE(platform::ConsentForm::press("Reject"));
    ASSERT_TRUE(
        stepUntil([] { return kesto::CMP::CMPManager::Instance() && kesto::CMP::CMPManager::Instance()->IsCMPReady(); },
                  15 * 60));
    EXPECT_FALSE(kesto::CMP::CMPManager::IsConsentEnabledForVendor(755));
    kesto::MessageManager::main().AddObserver(kesto::CMP::CMPManager::ConsentChangedMessageID,
                                              kesto::MessageObserver([&](const kesto::Message&) { ++changed; }));

    p.ask({{"cmd", "prefs.set"}, {"key", "G11"}, {"value", 1}});  // the first-visit guide was seen
    ASSERT_TRUE(p.ask({{"cmd", "load"}, {"scene", "Select"}}).value("ok", false));
    p.step(30);
    p.click("CanvasMain/MainPanel/Settings");
    p.step(5);
    p.click("SettingsBoard/Board/Main/More");  // the privacy entries are behind "More..."
    p.step(5);
    ASSERT_TRUE(p.active(kPrivacyButton)) << "shown where privacy options are required";
    EXPECT_FALSE(platform::ConsentForm::formOnScreen());
    p.click(kPrivacyButton);
    ASSERT_TRUE(stepUntil([] { return platform::ConsentForm::formOnScreen(); }, 60))
        << "the privacy-options form reopens";
    ASSERT_TRUE(platform::ConsentForm::press("Accept"));
    ASSERT_TRUE(stepUntil([&] { return changed > 0; }, 60));
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(kesto::CMP::CMPManager::IsConsentEnabledForVendor(755));
}

}  // namespace
