// SPDX-License-Identifier: MIT

// The machinery the rate prompt (RateManager) and the bonus rate prompt (BonusRateManager) share:
// the settings lookup, the start sequence, the decision with its log lines, the dialog launched
// from the settings and wired by tag, the store review, the store page, the feedback e-mail, the
// counters in the framework preference file and the flush on pause and quit. Each prompt keeps its
// keys under its own name ("RateManager::showTimes", "BonusRateManager::showTimes", ...).
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/Popup.h"
#include "platform/StoreReview.h"

namespace kesto {

using RateCallback = std::function<void(bool rated)>;

class RatePromptManager : public bn::Behaviour {
    BN_COMPONENT(RatePromptManager, bn::Behaviour)
public:
    static constexpr float kSecondsPerMinute = 60.f;
    static constexpr double kSecondsPerDay = 86400.0;
    static constexpr int kRateVersion = 3;
    static constexpr int kFeedbackRuleLength = 37;  // hyphens of the mail body's line

    KestoSettings* settings = nullptr;
    // Set by code rather than the scene, so not a registered field: a copy keeps it.
    void onCloned(const bn::Component& src) override { settings = static_cast<const RatePromptManager&>(src).settings; }
    bool isOpened = false;
    RateCallback rateCallback;
    int numAppLaunch = 0;
    bn::Ref<bn::GameObject> dialog;
    bn::Ref<Popup> popup;
    bool rated = false;
    platform::ReviewManager _reviewManager;
    platform::PlayReviewInfo _playReviewInfo;

    // The text URL-encoded in form style, then every "+" as "%20" (blanks never become "+").
    static std::string MyEscapeURL(std::string_view url);

    int GetShownTimes() { return counter("showTimes"); }
    int GetCloseTimes() { return counter("closeTimes"); }
    int GetDismissTimes() { return counter("dismissTimes"); }

    // The settings record of this prompt (its defaults when the asset has none).
    const RateSettings& rateSettings() const;
    bool enabled() const;  // the settings switch this prompt on

    bool tryToShowRate(int currentLevel, RateCallback callback);
    bool makeDecision(int currentLevel);
    bool launchForm();
    bool showNativeRate(RateCallback callback);
    void buttonRateAction(RateCallback callback);
    void rateEvent();
    void gotoStore();
    void feedbackRateEvent();
    void dislikeEvent();
    // Hides the dialog's popup (not cancelled); without a popup the dialog goes at once.
    void closeDialog();

    // The store address the store-page step opens (also for the checks of the settings).
    std::string storePageURL() const;
    // The address of the feedback e-mail.
    std::string feedbackMailURL() const;

    // Whether the dialog is open. One taken away by anything but its buttons (a scene load) no
    // longer counts as open.
    bool dialogOpen();
    void update() override;
    void onApplicationPause(bool) override { flushLater(); }
    void onApplicationFocus(bool) override { flushLater(); }
    void onApplicationQuit() override { flushLater(); }

protected:
    // What sets the two prompts apart.
    virtual const char* keyPrefix() const { return "RateManager"; }
    virtual const char* logPrefix() const { return "RateManager >> "; }
    virtual bool loadSwitch(const KestoSettings&) const { return false; }
    virtual const RateSettings* ownRecord(const KestoSettings&) const { return nullptr; }
    virtual bool oldPlayer() const { return false; }
    // Before the dialog appears / when a wired button of this tag is found / once it is up.
    virtual void beforeLaunch() {}
    virtual void wireButton(bn::GameObject&) {}
    virtual void recordPlayedTime(float playedTime);
    virtual void showFirstScreen() {}
    // After the common part of the rate step: the store page or the review, and the events.
    virtual void afterRateStep() {}
    virtual const char* feedbackEventName() const { return "Rate_Feedback"; }

    // Start steps 1 and 2 (settings, switch, launches); false when the prompt is off.
    bool startCommon();
    void startEnd();  // launch at start-up when so configured
    std::string key(std::string_view suffix) const;
    int counter(std::string_view suffix);
    void addToCounter(std::string_view suffix);
    // A diagnostic line, written only when the settings ask for the prompt's logs.
    void optionalLog(const std::string& text) const;
    // Posts a custom rate event to analytics.
    void postRateEvent(const std::string& eventName);
    // Adds press handlers to a dialog button.
    void onPress(bn::GameObject& button, std::function<void(RatePromptManager&)> action);

private:
    bn::Routine reviewRoutine();
    void flushLater();
};

// The "old player" evaluation both prompts share (keys under "RateManager::").
bool isPreV2RatePlayer();
bool isOldRatedPlayer();

}  // namespace kesto
