// SPDX-License-Identifier: MIT

// Stand-in for the AppLovin MAX ad mediation SDK: initialisation, interstitials, rewarded videos
// and one banner, with the same asynchronous shape as the real service. Every answer arrives
// later, as an event raised on the SDK thread (platform::SdkThread); listeners hand it on to the
// main thread themselves.
//
// Timing runs on the engine's real-time clock (simulated in headless runs), pumped once a frame
// by a hidden persistent object the SDK creates when it is initialised, so a headless run spends
// no wall time on simulated load latencies or ad durations.
//
// The device profile's "ads" record describes the simulated world:
//   "fillRate"            chance that a load fills, 0..1 (default 1)
//   "loadLatencySeconds"  time from a load request to its answer (default 1)
//   "failureCodes"        error names a failed load answers with, in turn (default ["NoFill"])
//   "displayFails"        a show answers with a display failure (default false)
//   "showSeconds"         length of a full-screen ad; its countdown (default 5)
//   "closeAfterSeconds"   headless: when the simulated user closes a full-screen ad (default
//                         showSeconds: watched to the end; less: closed early, no reward)
//   "reward"              {"label", "amount"} of a rewarded ad (default "coins", 1)
//   "revenue"             revenue of one impression in USD (default 0.002)
//   "advertiser"          the name on the card (default "Lantern Tea House")
//   "interactive"         draw the card and the banner headless too (screenshots); the card then
//                         waits for its close button or CloseAd()
//   "bannerHeightPercent" banner strip height in percent of the screen height (default 7.8)
// In a window a full-screen ad is a card over the game (content/prefabs/AdCard.json): advertiser,
// countdown, and a close button once the countdown ends; a rewarded ad pays only when it ran to
// the end. The banner is a strip at the bottom of the screen (content/prefabs/AdBanner.json).
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace platform {

enum class MaxErrorCode : int {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
};
const char* maxErrorCodeName(MaxErrorCode c);
bool parseMaxErrorCode(std::string_view name, MaxErrorCode& out);

enum class MaxAdKind : int { Sdk, Interstitial, Rewarded, Banner };
enum class MaxEventType : int {
    Initialized,
    Loaded,
    LoadFailed,
    DisplayFailed,
    Displayed,
    Clicked,
    Hidden,
    RewardReceived,
    RevenuePaid
};
const char* maxEventTypeName(MaxEventType t);

struct MaxAdInfo {
    std::string AdUnitIdentifier, AdFormat, NetworkName, NetworkPlacement, Placement, RevenuePrecision;
    double Revenue = 0;
    std::string toString() const;
};
struct MaxReward {
    std::string Label;
    int Amount = 0;
};
struct MaxEvent {
    MaxAdKind kind = MaxAdKind::Sdk;
    MaxEventType type = MaxEventType::Initialized;
    std::string adUnitId;
    MaxAdInfo adInfo;
    MaxErrorCode error = MaxErrorCode::Unspecified;
    MaxReward reward;
};
// Called on the SDK thread.
using MaxListener = std::function<void(const MaxEvent&)>;

enum class MaxBannerPosition : int { TopLeft, TopCenter, BottomCenter, BottomLeft };

struct MaxRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class MaxSdk {
public:
    // ---- configuration (main thread) ----
    static void SetExtraParameter(const std::string& key, const std::string& value);
    static std::string ExtraParameter(const std::string& key);  // "" when unset
    static void SetHasUserConsent(bool on);
    static void SetDoNotSell(bool on);
    static void SetIsAgeRestrictedUser(bool on);
    static void SetSdkKey(const std::string& key);
    static void SetUserId(const std::string& id);
    static bool HasUserConsent();
    static bool DoNotSell();

    // Events of one kind go to the listeners subscribed to it; the returned id unsubscribes.
    static int Subscribe(MaxAdKind kind, MaxListener listener);
    static void Unsubscribe(int id);

    static void InitializeSdk();
    static bool IsInitialized();

    // ---- full-screen ads ----
    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {});
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {});
    // Closes the full-screen ad on screen, as the user's back key does (ran to its end or not).
    static bool CloseAd();
    static bool AdOnScreen();

    // ---- banner ----
    static void CreateBanner(const std::string& adUnitId, MaxBannerPosition position);
    static void SetBannerWidth(const std::string& adUnitId, float width);
    static void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    static void SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static bool BannerVisible();
    static MaxRect GetBannerLayout(const std::string& adUnitId);  // screen pixels, bottom-left origin

    static void ShowMediationDebugger();

    // Runs what has come due on the real-time clock `now`; called once a frame by the driver.
    static void pump(double now);
    // Tests: a fresh SDK (listeners, ads and schedule dropped).
    static void reset();
    static int loadRequests(MaxAdKind kind);  // loads asked since the last reset (tests)
};

// The hidden persistent object's component that pumps the SDK every frame.
class MaxSdkDriver : public bn::Behaviour {
    BN_COMPONENT(MaxSdkDriver, bn::Behaviour)
public:
    void update() override;
};

}  // namespace platform
