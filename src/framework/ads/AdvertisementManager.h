// SPDX-License-Identifier: MIT

// The advertisement manager: banners, interstitials and rewarded videos under the framework's
// limits. The game reaches it only through the class-wide operations below, which are safe to call
// while no manager exists: they then do nothing and answer false.
//
// It owns the ordered list of ad network adapters (components on its own object that register
// themselves), the chain of interstitial limits read from the settings, the rotating scan that picks
// the adapter serving each request, pausing game time and audio around full-screen ads, and the
// analytics messages of finished ads. Every result an adapter reports goes through a wrapper that
// runs on the main thread; the caller's callback is handed to the main thread by the dispatcher.
//
// The instance hooks (protected, virtual) are what the class-wide operations call; test doubles
// override them.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/ads/AdTypes.h"
#include "framework/ads/IAdManager.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/MessageManager.h"

namespace kesto {

enum class AdType : int { Intertstitial = 0, Rewarded = 1 };
enum class MediationType : int { FirstServed = 0, Sequential = 1, Random = 2 };
const char* adTypeName(AdType t);

class AdvertisementManager : public bn::Behaviour {
    BN_COMPONENT(AdvertisementManager, bn::Behaviour)
public:
    using Clock = std::chrono::system_clock;
    static constexpr const char* kNoAdsKey = "Qorel.AdvertisementManager.NO_ADS";
    static constexpr const char* kLevelsKey = "KESTO_levels";
    static constexpr const char* kRewardType = "virtual_currency";

    // Banner height in percent of the screen height, by aspect (height / width) of the screen.
    static constexpr float kBannerPercentTall = 7.3f;   // taller than 16:9
    static constexpr float kBannerPercent16x9 = 8.9f;   // exactly 16:9
    static constexpr float kBannerPercentOther = 7.8f;  // every other (landscape) screen
    static constexpr float kAspect16x9 = 1.7777778f;

    KestoSettings* settings = nullptr;  // resolved on the first frame when unset
    bool usePrimesSelector = true;
    Clock::time_point TimeLastShowAd = Clock::time_point::min();
    AdType LastAdType = AdType::Intertstitial;
    MediationType mediationType = MediationType::FirstServed;
    int nextIndexForInterstitial = 0, nextIndexForRewarded = 0, nextIndexForBanner = 0;

    static AdvertisementManager* Instance() { return instance_.get(); }

    // ---- class-wide operations used by the game ----
    static bool ShowBanner();
    static void HideBanner();
    static bool ShowInterstitial(int currentLevel, InterstitialCallback callback = {},
                                 InterstitialKind kind = InterstitialKind::Any);
    static bool WillShowInterstitial(int currentLevel);
    static bool IsInterstitialReady();
    static bool IsRewardedVideoReady();
    static bool ShowRewardedVideo(RewardedAdCallback callback);
    static bool IsBannerReady();
    static float GetBannerHeightPercent();
    static float GetBannerHeightInPixels();
    static float GetBannerHeightNormalized();
    static bool isNoAds();
    static void ShowAdvertisementTest(int index);
    static BannerPosition bannerPosition();

    // ---- instance operations ----
    void RegisterAdManager(IAdManager* adManager, bn::Behaviour* owner);
    void SetLastShownAd(AdType adType);
    std::size_t adManagerCount() const { return _adManagers.size(); }
    IAdManager* adManagerAt(std::size_t i) const;

    // Read-only views of the settings (defaults when none are resolved).
    bool EnableInterstitial() const;
    bool EnableRewardedVideo() const;
    bool EnableBanner() const;
    bool UseTimeBetweenInterstitials() const;
    int TimePreventInterstitialFromReward() const;
    int TimePreventInterstitualFromInterstitial() const;
    int videoRewardAmount() const;
    int Level() const;
    bool UsePrimesSelector() const { return usePrimesSelector; }

    // The prime test of the level rule: up to 3 counts as prime.
    static bool isPrime(int n);
    // Tests: the wall clock the spacing reads.
    static void setClockForTests(std::function<Clock::time_point()> clock);

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    // The rule that refused the last interstitial request (None when the rules let it through).
    enum class InterstitialRefusal {
        None,
        Disabled,
        NoAds,
        RateOpen,
        BonusRateOpen,
        PlayedTime,
        MinutesSinceInstall,
        DaysSinceInstall,
        Launches,
        TimeSinceLastAd,
        Levels,
    };
    InterstitialRefusal lastInterstitialRefusal() const { return lastRefusal_; }

protected:
    virtual bool showBanner();
    virtual void hideBanner();
    virtual bool showInterstitial(int currentLevel, const InterstitialCallback& callback, InterstitialKind kind);
    virtual bool willShowInterstitial(int currentLevel);
    virtual bool isRewardedVideoReady() const;
    virtual bool showRewardedVideo(const RewardedAdCallback& callback);

private:
    struct Entry {
        bn::Ref<bn::Behaviour> owner;
        IAdManager* ad = nullptr;
    };
    enum class Probe { Interstitial, Rewarded, Banner };
    InterstitialRefusal interstitialRefusal(int currentLevel);
    InterstitialRefusal lastRefusal_ = InterstitialRefusal::None;
    void resolveSettings();
    void addAdapters();
    static bool probeReady(IAdManager& a, Probe probe);
    // The first ready adapter from the type's next index, wrapping once; moves the index on.
    IAdManager* scan(Probe probe, int& nextIndex, int& servedAt);
    bool anyReady(Probe probe) const;
    void moveIndex(int& nextIndex) const;
    bool interstitialScan(const InterstitialCallback& callback, InterstitialKind kind);
    InterstitialCallback interstitialWrapper(InterstitialCallback callback);
    RewardedAdCallback rewardedWrapper(RewardedAdCallback callback);
    void pauseAll();
    void unpauseAll();
    void PauseMusic();
    void UnpauseMusic();
    void PauseGame();
    void UnpauseGame();
    void onShowInterstitialMessage(const Message& m);
    void onShowRewardedMessage(const Message& m);
    static Clock::time_point now();

    std::vector<Entry> _adManagers;
    bool observing_ = false;
    static bn::Ref<AdvertisementManager> instance_;
};

}  // namespace kesto
