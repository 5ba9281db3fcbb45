// SPDX-License-Identifier: MIT

// The bonus rate prompt: a star rating that earns the player a gift, on the rate prompt's
// machinery. A star press posts "BonusRateManager::bonus_success"; the game grants the gift.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/rate/RatePromptManager.h"

namespace bn {
class Button;
}
class BonusRatePopup;
class BonusRateStar;

namespace kesto {

class BonusRateManager : public RatePromptManager {
    BN_COMPONENT(BonusRateManager, RatePromptManager)
public:
    static constexpr const char* BonusRateSucessMessageID = "BonusRateManager::bonus_success";
    static constexpr float kStarStepSeconds = 0.2f;  // game seconds between the steps of a star press
    static constexpr int kGoodExperienceStars = 3;

    bool _isOldStandardRate = false;
    bool _isOldRAte = false;  // kept for the older dialogs; nothing reads it
    bool isRatefromPostBonusScreen = false;
    bn::Ref<::BonusRatePopup> bonusRatePopup;
    std::vector<bn::Ref<::BonusRateStar>> _rateStars;

    static BonusRateManager* Instance() { return instance_.get(); }
    static bool TryToShowRate(int currentLevel, RateCallback callback = {});
    static bool ShowNativeRate(RateCallback callback = {});
    static void ButtonRateAction(RateCallback callback = {});
    // Whether the manager exists, is switched on and its dialog is open.
    static bool IsOpened();
    // The game's hook for the gift: `action` runs on every bonus message until the owner stops
    // observing (the owner's address identifies the observer).
    static void ObserveBonus(const void* owner, std::function<void()> action);
    static void StopObservingBonus(const void* owner);

    int GetShownTimes();
    int GetCloseTimes();
    int GetDismissTimes();
    bool useStars() const;

    void AddStar(BonusRateStar* rateStar);
    void DrawRateStars(int numStars);
    // Starts the star routine for that star (what a star's button does).
    void ButtonStarRateAction(BonusRateStar* rateStar);
    void yesEvent();
    void noEvent();
    void closeEvent();

    void awake() override;
    void start() override;
    void onDestroy() override;

protected:
    const char* keyPrefix() const override { return "BonusRateManager"; }
    const char* logPrefix() const override { return "Bonus_RateManager >> "; }
    bool loadSwitch(const KestoSettings& s) const override { return s.LoadBonusRateManager; }
    const RateSettings* ownRecord(const KestoSettings& s) const override;
    bool oldPlayer() const override { return _isOldStandardRate; }
    void beforeLaunch() override { _rateStars.clear(); }
    void wireButton(bn::GameObject& button) override;
    void recordPlayedTime(float playedTime) override;
    void showFirstScreen() override;
    void afterRateStep() override;
    const char* feedbackEventName() const override { return "Bonus_Rate_Feedback"; }

private:
    bn::Routine starRoutine(int numStar);
    mutable RateSettings common_;  // the shared fields of the bonus record, refreshed on each read
    static bn::Ref<BonusRateManager> instance_;
};

}  // namespace kesto

// The bonus dialog's screen switcher; registers itself with the live BonusRateManager when created.
class BonusRatePopup : public bn::Behaviour {
    BN_COMPONENT(BonusRatePopup, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> _okKoRateScreen, _starRateScreen, _rateOpenerScreen, _sendFeedbackScreen;
    bn::Ref<bn::GameObject> _alreadyReceivedBonusScreen, _rateOpenerPostBonusScreen;
    bn::Ref<bn::GameObject> _currentScreen, _previousScreen;

    void awake() override;
    void changeScreen(bn::GameObject* _nextScreen);
    void showStarRateScreen() { changeScreen(_starRateScreen.get()); }
    void showOkKoRateScreen() { changeScreen(_okKoRateScreen.get()); }
    void showRateOpenerScreen() { changeScreen(_rateOpenerScreen.get()); }
    void showSendFeedbackScreen() { changeScreen(_sendFeedbackScreen.get()); }
    void showAlreadyReceivedBonusScreen() { changeScreen(_alreadyReceivedBonusScreen.get()); }
    void showRateOpenerPostBonusScreen() { changeScreen(_rateOpenerPostBonusScreen.get()); }
    bool isStarsScreenOpened() const;
};

// A star button of the bonus dialog; its value is its place among its parent's children (from 1).
class BonusRateStar : public bn::Behaviour {
    BN_COMPONENT(BonusRateStar, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> EmptyStar, FullStar;
    bn::Ref<bn::Button> StarButton;
    int numStar = 0;

    void start() override;
};
