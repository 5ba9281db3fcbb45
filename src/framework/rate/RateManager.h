// SPDX-License-Identifier: MIT

// The rate prompt: asks the player for a store rating when the framework's conditions hold, with a
// first screen (do you enjoy the game?) leading to the store review or to a feedback e-mail.
// Every class-wide operation does nothing and answers false while no manager exists.
//
// The advertisement manager asks IsOpened() (and BonusRateManager::IsOpened()) before an
// interstitial: no interstitial while a rate dialog is open.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/rate/RatePromptManager.h"

class RatePopup;

namespace kesto {

class RateManager : public RatePromptManager {
    BN_COMPONENT(RateManager, RatePromptManager)
public:
    bool _isOldRAte = false;
    bn::Ref<::RatePopup> ratePopup;

    static RateManager* Instance() { return instance_.get(); }
    // True when the rate dialog opened.
    static bool TryToShowRate(int currentLevel, RateCallback callback = {});
    static bool ShowNativeRate(RateCallback callback = {});
    static void ButtonRateAction(RateCallback callback = {});
    // Whether the manager exists, is switched on and its dialog is open.
    static bool IsOpened();
    static bool isPreV2Rate() { return isPreV2RatePlayer(); }
    static bool isOldRated() { return isOldRatedPlayer(); }

    // Read-only settings.
    const std::string& rateGooglePlayURL() const { return rateSettings().rateGooglePlayURL; }
    const std::string& rateIOSURL() const { return rateSettings().rateIOSURL; }
    const std::string& rateAmazonURL() const { return rateSettings().rateAmazonURL; }
    bool isAmazonStore() const { return rateSettings().isAmazonStore; }
    int intervalMinutes() const { return rateSettings().intervalMinutes; }
    int debugTriggerInMinutes() const { return rateSettings().debugTriggerInMinutes; }
    int fromLevel() const { return rateSettings().fromLevel; }
    bool useNumLaunches() const { return rateSettings().useNumLaunches; }
    int afterNumLaunches() const { return rateSettings().afterNumLaunches; }
    bool useInstalledDate() const { return rateSettings().useInstalledDate; }
    int afterInstalledDays() const { return rateSettings().afterInstalledDays; }
    bool usePlayTime() const { return rateSettings().usePlayTime; }
    int afterMinutesPlayed() const { return rateSettings().afterMinutesPlayed; }
    bool launchAtStartup() const { return rateSettings().launchAtStartup; }
    bool showRateLogs() const { return rateSettings().showRateLogs; }
    const AssetRef& rateDialog() const { return rateSettings().rateDialog; }
    bool activateCrosspromo() const { return rateSettings().activateCrosspromo; }

    // The first screen's answers.
    void yesEvent();
    void noEvent();

    void awake() override;
    void start() override;
    void onDestroy() override;

protected:
    const char* keyPrefix() const override { return "RateManager"; }
    const char* logPrefix() const override { return "RateManager >> "; }
    bool loadSwitch(const KestoSettings& s) const override { return s.LoadRateManager; }
    const RateSettings* ownRecord(const KestoSettings& s) const override {
        return s.rateSettings ? &*s.rateSettings : nullptr;
    }
    bool oldPlayer() const override { return _isOldRAte; }
    void wireButton(bn::GameObject& button) override;
    void showFirstScreen() override;
    void afterRateStep() override;

private:
    static bn::Ref<RateManager> instance_;
};

}  // namespace kesto

// The rate dialog's screen switcher; registers itself with the live RateManager when created.
class RatePopup : public bn::Behaviour {
    BN_COMPONENT(RatePopup, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> _okKoRateScreen, _RateScreen, _rateOpenerScreen, _sendFeedbackScreen;
    bn::Ref<bn::GameObject> _currentScreen, _previousScreen;

    void awake() override;
    void changeScreen(bn::GameObject* _nextScreen);
    void showRateScreen() { changeScreen(_RateScreen.get()); }
    void showOkKoRateScreen() { changeScreen(_okKoRateScreen.get()); }
    void showRateOpenerScreen() { changeScreen(_rateOpenerScreen.get()); }
    void showSendFeedbackScreen() { changeScreen(_sendFeedbackScreen.get()); }
};

namespace kesto {
// Shows `next` in place of `current` (the shared step of both screen switchers).
void switchScreen(bn::Ref<bn::GameObject>& current, bn::Ref<bn::GameObject>& previous, bn::GameObject* next);
}  // namespace kesto
