// SPDX-License-Identifier: MIT

// The provider controllers: one per analytics service. BaseAnalyticsController gives every report
// a default event name and funnels it into TrackEvent; each provider overrides what it sends
// differently and how it starts. Singular is the one wired service (over platform::SingularSDK);
// Firebase only collects and has its consent flags set from the consent front; the Facebook,
// Kochava, Tenjin and IronSource controllers keep their mapping and hand nothing to a service.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/analytics/IAnalyticsController.h"
#include "framework/core/KestoSettings.h"

namespace kesto {

// A parameter map as JSON for a service line (strings, numbers, bools; other values by type name).
nlohmann::json paramsToJson(const EventParams* params);

class BaseAnalyticsController : public bn::Behaviour, public IAnalyticsController {
    BN_COMPONENT(BaseAnalyticsController, bn::Behaviour)
public:
    struct Event {
        static constexpr std::string_view Show = "Show", Login = "Login", Invite = "Invitation", Share = "Share",
                                          LevelCompleted = "Level_Completed", AddMoves = "Moves_Added",
                                          RateShown = "Rate_Shown", RateDeclined = "Rate_Declined", Rated = "Rated",
                                          VideoReward = "Video_Reward", Interstitial = "Interstitial",
                                          CoinsAdded = "Coins_Added", IAP = "IAP";
    };

    bool _initialized = false;

    virtual AnalyticsProviders provider() const = 0;
    // The settings of the analytics manager on this object or a parent.
    KestoSettings* settings() const;
    // Position of provider() in the settings' provider list, or -1.
    int Order() const;

    void TrackScreen(const std::string& screenName) override;
    void TrackLogin(const std::string& socialNetwork) override;
    void TrackInvite(int amount, const std::string& socialNetwork) override;
    void TrackShare(const std::string& socialNetwork) override;
    void TrackLevelProgression(int currentLevel) override;
    void TrackMovesAdded() override;
    void TrackObtainedCoins(const std::string& origin, int coins) override;
    void TrackRate(const std::string& origin) override;
    void TrackShowRatePopup(const std::string& origin) override;
    void TrackCustomRateEvent(const std::string& eventName, EventParams* eventParams) override;
    void TrackIAP(const std::string& bundleID, float price, const std::string& currency,
                  EventParams* eventParams) override;
    void TrackInterstitial(int numAds) override;
    void TrackRewardedVideo(int numAds) override;
    void TrackEvent(const std::string& eventName, EventParams* eventParams) override;
    bool IsInitialized() override { return _initialized; }
    void TrackAdView4LTV(const std::string& networkName, const std::string& adType, const std::string& placement,
                         const std::string& size) override;
    // Not supported by the base: logs an error (never throws into the frame loop).
    virtual void Init();

    // Registers with the analytics manager on the same object.
    void awake() override;

protected:
    // The given social-network or screen name with every blank replaced by "_".
    static std::string underscored(const std::string& name);
    // When the provider is not listed, deactivates this object (the manager's).
    void orderCheck();
};

class FacebookAnalyticsController : public BaseAnalyticsController {
    BN_COMPONENT(FacebookAnalyticsController, BaseAnalyticsController)
public:
    AnalyticsProviders provider() const override { return AnalyticsProviders::Facebook; }
    void TrackEvent(const std::string&, EventParams*) override {}
    void TrackScreen(const std::string& screenName) override;
    void TrackLogin(const std::string& socialNetwork) override;
    void TrackInvite(int, const std::string&) override {}
    void TrackShare(const std::string& socialNetwork) override;
    void TrackLevelProgression(int) override {}
    void TrackMovesAdded() override;
    void TrackObtainedCoins(const std::string& origin, int coins) override;
    void TrackRate(const std::string&) override {}
    void TrackShowRatePopup(const std::string& origin) override;
    void TrackIAP(const std::string&, float, const std::string&, EventParams*) override {}
    void TrackInterstitial(int numAds) override;
    void TrackRewardedVideo(int numAds) override;
    void Init() override { orderCheck(); }
    void start() override { Init(); }
};

class SingularAnalyticsController : public BaseAnalyticsController {
    BN_COMPONENT(SingularAnalyticsController, BaseAnalyticsController)
public:
    static constexpr std::string_view kUserIdKey = "Kesto.SingularUserId";
    static constexpr std::string_view kSdkObjectName = "SingularSDKObject";
    bool _MustInit = false;

    AnalyticsProviders provider() const override { return AnalyticsProviders::Singular; }
    void TrackEvent(const std::string& eventName, EventParams* eventParams) override;
    void TrackScreen(const std::string& screenName) override;
    void TrackLevelProgression(int currentLevel) override;
    void TrackMovesAdded() override;
    void TrackObtainedCoins(const std::string& origin, int coins) override;
    void TrackRate(const std::string& origin) override;
    void TrackShowRatePopup(const std::string& origin) override;
    void TrackCustomRateEvent(const std::string& eventName, EventParams* eventParams) override;
    void TrackIAP(const std::string& bundleID, float price, const std::string& currency,
                  EventParams* eventParams) override;
    void TrackInterstitial(int numAds) override;
    void TrackRewardedVideo(int numAds) override;
    void Init() override;

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void OnCmpReady(const Message&) { _MustInit = true; }
    void OnConsentChanged(const Message&) {}
    bool observing_ = false;
    bool withoutAccount_ = false;  // the settings hold no account values: no more tries this run
};

class KochavaAnalyticsController : public BaseAnalyticsController {
    BN_COMPONENT(KochavaAnalyticsController, BaseAnalyticsController)
public:
    AnalyticsProviders provider() const override { return AnalyticsProviders::Kochava; }
    void TrackLevelProgression(int) override {}
    void TrackIAP(const std::string&, float, const std::string&, EventParams*) override {}
    void TrackAdView4LTV(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void Init() override { orderCheck(); }
    void start() override { Init(); }
};

class TenjinAnalyticsController : public BaseAnalyticsController {
    BN_COMPONENT(TenjinAnalyticsController, BaseAnalyticsController)
public:
    std::string API_KEY;
    AnalyticsProviders provider() const override { return AnalyticsProviders::Tenjin; }
    void TrackEvent(const std::string&, EventParams*) override {}
    void TrackScreen(const std::string&) override {}
    void TrackLevelProgression(int) override {}
    void TrackMovesAdded() override {}
    void TrackObtainedCoins(const std::string&, int) override {}
    void TrackRate(const std::string&) override {}
    void TrackShowRatePopup(const std::string&) override {}
    void TrackIAP(const std::string& bundleID, float price, const std::string& currency,
                  EventParams* eventParams) override;
    void TrackInterstitial(int) override {}
    void TrackRewardedVideo(int) override {}
    void Init() override { orderCheck(); }
    void start() override { Init(); }
};

class IronsourceAnalyticsController : public BaseAnalyticsController {
    BN_COMPONENT(IronsourceAnalyticsController, BaseAnalyticsController)
public:
    AnalyticsProviders provider() const override { return AnalyticsProviders::Ironsource; }
    void TrackEvent(const std::string&, EventParams*) override {}
    void TrackLevelProgression(int) override {}
    void TrackObtainedCoins(const std::string&, int) override {}
    void TrackIAP(const std::string&, float, const std::string&, EventParams*) override {}
    void Init() override {
        orderCheck();
        _initialized = false;
    }
    void start() override { Init(); }
};

// Collects on its own; the consent front sets its consent flags. It does not join the manager's
// list, so reports never reach it.
class FirebaseAnalyticsController : public BaseAnalyticsController {
    BN_COMPONENT(FirebaseAnalyticsController, BaseAnalyticsController)
public:
    bool isFirebaseReady = false;
    bool app = false;  // the default application object is known
    AnalyticsProviders provider() const override { return AnalyticsProviders::Firebase; }
    bn::Routine doCheckFireInit();

    void awake() override;
    void onDestroy() override;
    // Routines started by readiness and consent-change messages (the handle of the last one).
    std::uint64_t lastConsentRoutine() const { return routine_; }

private:
    void OnCmpMessage(const Message&);
    std::uint64_t routine_ = 0;
};

// Adds the controller of provider p to the object (it registers and starts itself).
BaseAnalyticsController* addControllerFor(bn::GameObject& go, AnalyticsProviders p);

// Placeholder of the social login.
struct FriendData {
    std::string userID, name, picture;
};
class FacebookManager : public bn::Behaviour {
    BN_COMPONENT(FacebookManager, bn::Behaviour)
public:
    static constexpr std::string_view LoginMessageID = "FacebookManager.LoginMessage";
    static constexpr std::string_view ShareMessageID = "FacebookManager.ShareMessage";
    static constexpr std::string_view InviteMessageID = "FacebookManager.InviteMessage";
    static constexpr std::string_view ProfilePictureMessageID = "FacebookManager.ProfilePicture";
    static constexpr std::string_view FriendPictureMessageID = "FacebookManager.FriendPicture";
    static constexpr std::string_view NameMessageID = "FacebookManager.Name";
    static inline std::string userID, userName, profilePicture;
    static inline std::vector<FriendData> friends;
    bool emailPermission = true, friendsPermission = true;
    std::string shareURL;
    int pictureSize = 256;

    static FacebookManager* Instance() { return instance_.get(); }
    void Login() {}
    static bool IsInitialized() { return false; }
    static bool IsLoggedIn() { return false; }
    void awake() override;
    void onDestroy() override;

private:
    static bn::Ref<FacebookManager> instance_;
};

}  // namespace kesto
