// SPDX-License-Identifier: MIT

// The ad network adapters: AppLovinManager over the AppLovin MAX SDK, and the placeholders for the
// networks that have no SDK in this build (they register like the complete one and never have an
// ad ready, so the manager's scans pass over them).
//
// Each adapter is a component on the advertisement manager's object; its `Order` is the position
// of its network in the settings' provider list (negative when not listed: it disables itself).
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/ads/IAdManager.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/MessageManager.h"
#include "platform/MaxSdk.h"

namespace kesto {

// Puts each ad network behind the same IAdManager interface, so the advertisement manager can scan
// them without knowing which network it is asking. An adapter finds its place through network()
// and Order(), joins the manager's list with registerWithManager(), and from then on is probed for
// readiness and asked to show. Results travel back through the callback passed with the request.
// AppLovinManager overrides the readiness probes; the placeholder families inherit the ones that
// answer false and differ in a few virtual hooks: which settings they read, whether they store
// callbacks, whether they support zones and whether they wait for consent.
class AdvertisementManager;

// What every adapter shares: settings through the manager, Order, and registration.
class AdAdapter : public bn::Behaviour, public IAdManager {
    BN_COMPONENT(AdAdapter, bn::Behaviour)
public:
    // RegisterAdManager uses this value as an insertion index, so a smaller value puts the network
    // nearer the front, where a FirstServed scan begins.
    int Order() const override;
    KestoSettings* adSettings() const;
    AdvertisementManager* manager() const;

    // These defaults keep an adapter out of the rotation: the manager's scan calls a show method
    // only on an adapter whose matching probe returned true.
    bool isInterstitialReady() override { return false; }
    bool IsRewardedVideoReady() override { return false; }
    bool IsBannerReady() override { return false; }
    // The empty defaults drop the callback. That works only while the matching probe stays false,
    // because the manager pauses the game before it calls a full-screen show method and unpauses
    // when the callback reports an end. A subclass that can report ready must override the show
    // method too.
    void ShowInterstitialByZone(const std::string&, InterstitialCallback) override {}
    void ShowInterstitialByKind(InterstitialKind, InterstitialCallback) override {}
    void ShowRewardedVideo(RewardedAdCallback) override {}
    void ShowMediationTest() override;
    void ShowConsentWindow() override;
    void ShowBanner(BannerPosition) override {}
    void HideBanner() override {}

protected:
    // Identifies the adapter's entry among the providers. The concrete adapters override it; an
    // intermediate base that doesn't, such as PlaceholderAdapter, still answers LabCave, so a new
    // network needs its own override.
    virtual AdvertisementProviders network() const { return AdvertisementProviders::LabCave; }
    // A negative Order disables the adapter; otherwise it joins the manager's list. True when it did.
    bool registerWithManager();
    // One slot per ad kind, not a queue: storing the callback of a new request replaces the one
    // before it.
    InterstitialCallback interstitialCallback;
    RewardedAdCallback rewardedAdCallback;
};

// ---------------------------------------------------------------------------------------------

class AppLovinManager : public AdAdapter {
    BN_COMPONENT(AppLovinManager, AdAdapter)
public:
    static constexpr int kVendorId = 755;       // IAB vendor whose consent the SDK gets
    static constexpr int kMaxBackoffPower = 6;  // retry delays stop growing at 2^6 = 64 s
    static constexpr float kBannerWidth = 320;

    std::string bannerAdUnitId, interstitialAdUnitId, rewardedAdUnitId;
    // Input for retryDelay, counted separately for each ad kind. An attempt count of 3 gives 8 s,
    // 6 gives 64 s, and 9 still gives 64 s.
    int retryAttemptInterstitial = 0;
    int rewardedRetryAttempt = 0;
    bool _MustInit = false;
    bool _IsInitiated = false;
    bool showBanner = false;

    // 2^min(6, attempt) seconds.
    static float retryDelay(int attempt);

    bool isInterstitialReady() override;
    bool IsRewardedVideoReady() override;
    // Always true, so a banner scan that reaches this adapter stops here, and adapters later in
    // the scan are not asked.
    bool IsBannerReady() override { return true; }
    void ShowInterstitialByZone(const std::string& zone, InterstitialCallback cb) override;
    // The manager has already paused the game when it calls this. cb must in the end receive
    // Skipped, Failed, NotReady or Closed, or the game stays paused; Shown alone does not unpause.
    // A failure reported on the main thread before this returns makes the manager's request answer
    // false.
    void ShowInterstitialByKind(InterstitialKind kind, InterstitialCallback cb) override;
    // The same contract as for interstitials, with one addition: Rewarded does not unpause either,
    // so Closed still has to follow it.
    void ShowRewardedVideo(RewardedAdCallback cb) override;
    void ShowMediationTest() override;
    void ShowBanner(BannerPosition position) override;
    void HideBanner() override;

    void LoadInterstitial();
    void LoadRewardedAd();
    // An SDK event, on the main thread.
    void onMaxEvent(const platform::MaxEvent& e);

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    AdvertisementProviders network() const override { return AdvertisementProviders::AppLovin; }

private:
    void LoadVendor();
    void Init();
    void onCMPReady(const Message&);
    void onConsentChanged(const Message&);
    void subscribe(platform::MaxAdKind kind);
    void unsubscribeAll();
    void setUpInterstitials();
    void setUpRewarded();
    void setUpBanner();
    void onInterstitialEvent(const platform::MaxEvent& e);
    void onRewardedEvent(const platform::MaxEvent& e);
    void onBannerEvent(const platform::MaxEvent& e);
    void reportInterstitial(AdResult r);
    void reportRewarded(AdResult r);
    static void TrackAdRevenue(const platform::MaxAdInfo& info);
    std::vector<int> subscriptions_;
    bool observing_ = false;
};

// ---------------------------------------------------------------------------------------------
// Placeholders

class AdmobManager : public AdAdapter {
    BN_COMPONENT(AdmobManager, AdAdapter)
public:
    std::string appKey, bannerKey, interstitialKey, rewardedKey;  // a value set on the component wins
    // These replace the empty AdAdapter versions, so a request made directly on this adapter
    // reaches its own code. The manager's scan does not get here, since the readiness probes are
    // inherited and answer false.
    void ShowInterstitialByZone(const std::string&, InterstitialCallback cb) override;
    void ShowInterstitialByKind(InterstitialKind, InterstitialCallback cb) override;
    void ShowRewardedVideo(RewardedAdCallback cb) override;
    void awake() override;

protected:
    AdvertisementProviders network() const override { return AdvertisementProviders::AdMob; }
};

// Registers on its first frame; show requests store the callback (or not) as the network's table says.
class PlaceholderAdapter : public AdAdapter {
    BN_COMPONENT(PlaceholderAdapter, AdAdapter)
public:
    void start() override;

protected:
    // Stays false for Ironsource, VendorAds and LabCave; the other concrete placeholders override
    // it to true.
    virtual bool storesCallbacks() const { return false; }
    // Fyber and AdColony turn this off; the other placeholders keep the default.
    virtual bool supportsZone() const { return true; }
    // Hook for copying a network's keys or placements out of the settings. Chartboost and LabCave
    // hold no such fields and keep the empty version.
    virtual void readSettings() {}
    // Protected here but public in AdAdapter, so outside code can call the show methods through an
    // AdAdapter or IAdManager pointer, as the manager does, but not through a PlaceholderAdapter
    // one.
    void ShowInterstitialByZone(const std::string& zone, InterstitialCallback cb) override;
    void ShowInterstitialByKind(InterstitialKind kind, InterstitialCallback cb) override;
    void ShowRewardedVideo(RewardedAdCallback cb) override;
};

class AdmobBiddingManager : public PlaceholderAdapter {
    BN_COMPONENT(AdmobBiddingManager, PlaceholderAdapter)
public:
    std::string appKeyAndroid, appKeyIOS;
    AdMobBiddingSettings keys;

protected:
    AdvertisementProviders network() const override { return AdvertisementProviders::AdMobBidding; }
    void readSettings() override;
    void ShowInterstitialByKind(InterstitialKind, InterstitialCallback) override {}
    void ShowRewardedVideo(RewardedAdCallback) override {}
    // Matters for the zone request only: the by-kind and rewarded requests are overridden above
    // with empty bodies that ignore their callbacks.
    bool storesCallbacks() const override { return true; }
};

// Waits for the consent front like AppLovinManager before it "initialises".
class ConsentWaitingAdapter : public PlaceholderAdapter {
    BN_COMPONENT(ConsentWaitingAdapter, PlaceholderAdapter)
public:
    bool mustInit = false;
    void start() override;
    void onDisable() override;

protected:
    // The two log hooks and initialize() are what a network supplies; the waiting itself belongs
    // to this class. A subclass that overrides start, update or onDisable has to call the version
    // here, or it loses that part of the waiting.
    virtual const char* readyLog() const { return ""; }
    virtual const char* changedLog() const { return ""; }
    virtual void initialize() {}
    void update() override;

private:
    void onReady(const Message&);
    void onChanged(const Message&);
    bool observing_ = false;
    bool initialized_ = false;
};

class IronsourceManager : public ConsentWaitingAdapter {
    BN_COMPONENT(IronsourceManager, ConsentWaitingAdapter)
public:
    std::string appKeyAndroid, appKeyIOS;

protected:
    AdvertisementProviders network() const override { return AdvertisementProviders::Ironsource; }
    void readSettings() override;
    const char* readyLog() const override { return "IronsourceManager onCMPReady"; }
    const char* changedLog() const override { return "IronsourceManager onConsentChanged"; }
    // Ironsource supplies its own initialize() step, whereas Appodeal keeps the empty one from
    // ConsentWaitingAdapter.
    void initialize() override;
};

class AppodealManager : public ConsentWaitingAdapter {
    BN_COMPONENT(AppodealManager, ConsentWaitingAdapter)
public:
    // Filled through readSettings(), the hook PlaceholderAdapter declares for its subclasses.
    AppodealSettings units;

protected:
    AdvertisementProviders network() const override { return AdvertisementProviders::Appodeal; }
    void readSettings() override;
    bool storesCallbacks() const override { return true; }
    const char* readyLog() const override { return "Appodeal onCMPReady"; }
    const char* changedLog() const override { return "Appodeal onConsentChanged"; }
};

class FyberManager : public PlaceholderAdapter {
    BN_COMPONENT(FyberManager, PlaceholderAdapter)
public:
    PlacementSettings placements;
    void ShowBanner(BannerPosition position) override;
    // The network's events, mapped as a complete adapter maps them.
    void onAdShown() { report(AdResult::Shown); }
    // Closed and Failed are end results: the manager's callbacks unpause the game on them. Shown
    // and Rewarded leave it paused, so a completed video still needs its hidden event.
    void onAdHidden() { report(AdResult::Closed); }
    void onShowFailure() { report(AdResult::Failed); }
    void onRewardedCompletion() { report(AdResult::Rewarded); }

protected:
    AdvertisementProviders network() const override { return AdvertisementProviders::Fyber; }
    void readSettings() override;
    bool storesCallbacks() const override { return true; }
    // Zone support is off while callback storing is on, the same pair of answers as
    // AdColonyManager.
    bool supportsZone() const override { return false; }

private:
    void report(AdResult r);
};

class AdColonyManager : public PlaceholderAdapter {
    BN_COMPONENT(AdColonyManager, PlaceholderAdapter)
public:
    PlacementSettings placements;
    void ShowBanner(BannerPosition position) override;

protected:
    AdvertisementProviders network() const override { return AdvertisementProviders::AdColony; }
    void readSettings() override;
    bool storesCallbacks() const override { return true; }
    bool supportsZone() const override { return false; }
};

class VungleManager : public PlaceholderAdapter {
    BN_COMPONENT(VungleManager, PlaceholderAdapter)
public:
    PlacementSettings placements;

protected:
    AdvertisementProviders network() const override { return AdvertisementProviders::Vungle; }
    void readSettings() override;
    bool storesCallbacks() const override { return true; }
};

class VendorAdsManager : public PlaceholderAdapter {
    BN_COMPONENT(VendorAdsManager, PlaceholderAdapter)
public:
    std::string gameIdAndroid, gameIdIOS;

protected:
    AdvertisementProviders network() const override { return AdvertisementProviders::VendorAds; }
    void readSettings() override;
};

class ChartboostManager : public PlaceholderAdapter {
    BN_COMPONENT(ChartboostManager, PlaceholderAdapter)
protected:
    AdvertisementProviders network() const override { return AdvertisementProviders::Chartboost; }
    // Callback storing is the one behaviour that differs from the PlaceholderAdapter defaults;
    // there are no settings to read.
    bool storesCallbacks() const override { return true; }
};

class LabCaveManager : public PlaceholderAdapter {
    BN_COMPONENT(LabCaveManager, PlaceholderAdapter)
protected:
    AdvertisementProviders network() const override { return AdvertisementProviders::LabCave; }
};

}  // namespace kesto
