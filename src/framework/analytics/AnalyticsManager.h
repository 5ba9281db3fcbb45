// SPDX-License-Identifier: MIT

// The analytics manager: the single entry for the game's and the framework's reports. It creates
// the provider controllers the settings list, filters each kind of report by the settings'
// switches, the level list and the watched-ads milestones, and fans every report out to every
// registered controller in registration order. The class-wide reports do nothing while no manager
// exists. When it starts (with the analytics module on) it also starts its two long routines: the
// retention-day tracker and the periodic consent re-check.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/analytics/IAnalyticsController.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/MessageIds.h"
#include "framework/core/MessageManager.h"

namespace kesto {

class AnalyticsManager : public bn::Behaviour {
    BN_COMPONENT(AnalyticsManager, bn::Behaviour)
public:
    // Tuning (seconds).
    static constexpr float kRetentionDelay = 10.f;        // game time before the retention check
    static constexpr float kConsentRecheckPeriod = 15.f;  // real time between consent re-checks

    static constexpr std::string_view TrackBaseMessageID = MessageIds::AnalyticsManagerTrackBase;
    static constexpr std::string_view TrackScreenMessageID = MessageIds::AnalyticsManagerTrackScreen;
    static constexpr std::string_view TrackLoginMessageID = MessageIds::AnalyticsManagerTrackLogin;
    static constexpr std::string_view TrackInviteMessageID = MessageIds::AnalyticsManagerTrackInvite;
    static constexpr std::string_view TrackShareMessageID = MessageIds::AnalyticsManagerTrackShare;
    static constexpr std::string_view TrackLevelProgressionMessageID =
        MessageIds::AnalyticsManagerTrackLevelProgression;
    static constexpr std::string_view TrackMovesAddedMessageID = MessageIds::AnalyticsManagerTrackMovesAdded;
    static constexpr std::string_view TrackRateMessageID = MessageIds::AnalyticsManagerTrackRate;
    static constexpr std::string_view TrackShowRatePopupMessageID = MessageIds::AnalyticsManagerTrackShowRatePopup;
    static constexpr std::string_view TrackCustomRateEventMessageID = MessageIds::AnalyticsManagerTrackCustomRateEvent;
    static constexpr std::string_view TrackIAPMessageID = MessageIds::AnalyticsManagerTrackIAP;
    static constexpr std::string_view TrackInterstitialMessageID = MessageIds::AnalyticsManagerTrackInterstitial;
    static constexpr std::string_view TrackRewardedVideoMessageID = MessageIds::AnalyticsManagerTrackRewardedVideo;
    static constexpr std::string_view TrackObtainedCoinsMessageID = MessageIds::AnalyticsManagerTrackObtainedCoins;

    static constexpr std::string_view kInterstitialsKey = "Analyticas_QL_Interstitials";
    static constexpr std::string_view kRewardedKey = "Analyticas_QL_Rewarded";
    static constexpr std::string_view kFirstStartRetentionKey = "FirstStartRetention";
    static constexpr std::string_view kRetentionDayKeyPrefix = "RetentionDay";

    enum class CrossPromoEvent { NotAvailable = 0, Shown = 1, Downloaded = 2 };

    // Framework settings; when unset, resolved at start.
    KestoSettings* settings = nullptr;
    bool mustTrackInterstitial = false;
    bool mustTrackRewarded = false;

    static AnalyticsManager* Instance() { return instance_.get(); }

    // ---- class-wide reports ----
    static void TrackBase(const std::string& eventName, EventParams* data);
    static void TrackScreen(const std::string& screenName);
    static void TrackLogin(const std::string& socialNetwork);
    static void TrackInvite(int amount, const std::string& socialNetwork);
    static void TrackShare(const std::string& socialNetwork);
    static void TrackLevelProgression(int currentLevel);
    static void TrackMovesAdded();
    static void TrackObtainedCoins(const std::string& origin, int coins);
    static void TrackRate(const std::string& origin);
    static void TrackCustomRateEvent(const std::string& eventName, EventParams* data);
    static void TrackShowRatePopup(const std::string& origin);
    static void TrackIAP(const std::string& bundleID, float price, const std::string& currency, EventParams* data);
    static void TrackInterstitial();
    static void TrackRewardedVideo();
    static void TrackAdView4LTV(const std::string& networkName, const std::string& adType, const std::string& placement,
                                const std::string& size);
    static void TrackCrossPromo(CrossPromoEvent promoEvent, const std::string* bundle = nullptr);

    // ---- instance ----
    // Appends the controller unless it is already listed.
    void RegisterAnalyticsController(IAnalyticsController* controller);
    std::vector<IAnalyticsController*> controllers() const;
    bn::Routine CheckRetentionTracking();
    bn::Routine CheckGDPRConsentChange();

    // Settings accessors (false / empty without settings).
    const std::vector<int>& dayToTrackRetention() const;
    bool homeScreen() const;
    bool login() const;
    bool share() const;
    bool invite() const;
    bool rate() const;
    const std::vector<int>& levelsToTrack() const;
    bool movesAdded() const;
    bool coinsAdded() const;
    bool IAP() const;
    const std::vector<int>& numberOfInterstitialsToTrack() const;
    const std::vector<int>& numberOfRewardedToTrack() const;

    // The clock of the retention dates (tests move it); the local calendar date is used.
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static void setClock(Clock clock);
    // Event-name suffix of the device: "_android", "_ios", else "_" (device profile "device.os",
    // "android" by default: the stand-ins simulate an Android phone).
    static std::string platformSuffix();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

protected:
    // The level report after the manager check (a seam for fakes of the level controller's tests).
    virtual void trackLevelProgression(int currentLevel);

private:
    struct Entry {
        IAnalyticsController* controller;
        bn::ObjectId object;  // the controller's engine object, when it is one
        bool live() const { return !object.valid() || bn::Object::resolve(object) != nullptr; }
    };
    const AnalyticsSettings* analytics() const;
    template <typename F>
    void forEach(F&& f);
    void ensureControllers(bool includeFirebase);
    bool consentAllowsInit() const;
    void registerHandlers();
    void removeHandlers();
    void trackMilestone(std::string_view key, const std::vector<int>& milestones, const char* logText, bool rewarded);
    void trackRetentionDay(int day);
    static void flushLater();

    void OnScreen(const Message& m);
    void OnLogin(const Message& m);
    void OnShare(const Message& m);
    void OnInvite(const Message& m);
    void OnRate(const Message& m);
    void OnLevelProgression(const Message& m);
    void OnMovesAdded(const Message& m);
    void OnObtainedCoins(const Message& m);
    void OnIAP(const Message& m);
    void OnInterstitial(const Message& m);
    void OnRewarded(const Message& m);

    std::vector<Entry> _analyticsControllers;
    std::vector<std::pair<std::string_view, MessageObserver>> observers_;
    static bn::Ref<AnalyticsManager> instance_;
};

// The screen-view reporter: posts "AnalyticsManager.TrackScreen" with itself as sender when created.
class AnalyticBehaviour : public bn::Behaviour {
    BN_COMPONENT(AnalyticBehaviour, bn::Behaviour)
public:
    std::string screenName;
    void awake() override;
};

}  // namespace kesto
