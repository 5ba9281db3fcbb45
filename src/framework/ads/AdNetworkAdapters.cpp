// SPDX-License-Identifier: MIT

#include "framework/ads/AdNetworkAdapters.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/consent/CMPManager.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/KestoManager.h"
#include "framework/core/MessageIds.h"
#include "platform/AnalyticsServices.h"

namespace kesto {

using platform::MaxAdKind;
using platform::MaxEvent;
using platform::MaxEventType;
using platform::MaxSdk;

namespace {
// Connects ad networks to AdvertisementManager through a common adapter. Each adapter looks up its
// place in the configured provider list and disables itself when it has none. AppLovinManager is
// the working path: consent is passed to the SDK, update starts it once, its event opens the
// enabled formats, and later events drive reloading, callbacks and revenue tracking. SDK events
// cross to the main thread before they touch adapter state. The remaining adapters copy their
// settings and then answer with a failure, keep the callback or just log.
constexpr const char* kRewardType = AdvertisementManager::kRewardType;
// Reward reports carry this fixed type and amount; nothing is read from the SDK event.
constexpr double kRewardAmount = 1;

// False while no consent manager exists, so an adapter told to wait keeps waiting for the ready
// message.
bool cmpReady() { return CMP::CMPManager::Instance() && CMP::CMPManager::Instance()->IsCMPReady(); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared

AdvertisementManager* AdAdapter::manager() const { return getComponentInParent<AdvertisementManager>(); }

// The parent manager's own settings win; the global ones serve an adapter without a manager, or
// whose manager has none assigned. The result can still be null, so callers check it.
KestoSettings* AdAdapter::adSettings() const {
    if (AdvertisementManager* m = manager(); m && m->settings) return m->settings;
    return KestoManager::settings();
}

// The index in advertisementProviders is the rank: the second entry gives 1. An unlisted network
// and missing settings both give -1, which registerWithManager takes as "not used".
int AdAdapter::Order() const {
    const KestoSettings* s = adSettings();
    if (!s) return -1;
    const auto& list = s->advertisementProviders;
    auto it = std::find(list.begin(), list.end(), network());
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// False means the adapter has just been disabled and the caller must stop its own start-up. True
// only means the network is listed: it is also returned when there is no parent manager to
// register with.
bool AdAdapter::registerWithManager() {
    if (Order() < 0) {
        setEnabled(false);
        return false;
    }
    if (AdvertisementManager* m = manager()) m->RegisterAdManager(this, this);
    return true;
}

void AdAdapter::ShowMediationTest() {}
void AdAdapter::ShowConsentWindow() { bn::Log::error("{}: ShowConsentWindow is not implemented", classInfo()->name); }

// ---------------------------------------------------------------------------------------------
// AppLovinManager: start-up, consent and initialisation

float AppLovinManager::retryDelay(int attempt) {
    // Doubles with each failure: attempt 0 gives 1, 1 gives 2, 3 gives 8, as long as
    // kMaxBackoffPower allows it. Clamping the exponent at both ends keeps a negative count from
    // giving a fraction and a long run of failures from growing the wait without limit.
    return static_cast<float>(std::pow(2.0, std::min(kMaxBackoffPower, std::max(0, attempt))));
}

// Set in awake so that it is in place before Init, which update can reach only after start has
// run.
void AppLovinManager::awake() { MaxSdk::SetExtraParameter("return_audio_focus", "true"); }

void AppLovinManager::start() {
    if (!registerWithManager()) return;
    // The ids from the settings replace those of the scene; without an AppLovin block the scene's
    // values stay.
    if (const KestoSettings* s = adSettings(); s && s->AppLovinSettings) {
        bannerAdUnitId = s->AppLovinSettings->AndroidBannerAdUnitId;
        interstitialAdUnitId = s->AppLovinSettings->AndroidInterstitialAdUnitId;
        rewardedAdUnitId = s->AppLovinSettings->AndroidRewardedAdUnitId;
    }
    // observing_ keeps the pair of observers from being added twice, and tells onDisable whether
    // there is anything to remove.
    if (!observing_) {
        observing_ = true;
        MessageManager::main().AddObserver(MessageIds::CMPManagerReady,
                                           MessageObserver(this, &AppLovinManager::onCMPReady));
        MessageManager::main().AddObserver(MessageIds::CMPManagerConsentChanged,
                                           MessageObserver(this, &AppLovinManager::onConsentChanged));
    }
    const KestoSettings* s = adSettings();
    // Either start or onCMPReady calls LoadVendor. With waiting switched on and consent not ready,
    // nothing is initialised here and the ready message does it later; missing settings count as
    // "do not wait".
    if (!(s && s->providersMustWaitForCMP) || cmpReady()) LoadVendor();
}

// Hands the consent state to the SDK first and only then requests initialisation, so the SDK
// starts with the user's choice known. The request is just a flag that update picks up on its next
// run. "Do not sell" is the exact inverse of consent.
void AppLovinManager::LoadVendor() {
    bn::Log::info("AppLovinManager LoadVendor");
    const bool consent = CMP::CMPManager::IsConsentEnabledForVendor(kVendorId);
    MaxSdk::SetHasUserConsent(consent);
    MaxSdk::SetDoNotSell(!consent);
    _MustInit = true;
}

void AppLovinManager::onCMPReady(const Message&) {
    bn::Log::info("AppLovinManager onCMPReady");
    // Without the wait setting, start has already called LoadVendor, so the message needs no
    // action.
    if (const KestoSettings* s = adSettings(); s && s->providersMustWaitForCMP) LoadVendor();
}

// Refreshes both privacy flags and leaves _MustInit alone, so a change of consent neither starts
// the SDK nor restarts it.
void AppLovinManager::onConsentChanged(const Message&) {
    bn::Log::info("AppLovinManager onConsentChanged");
    const bool consent = CMP::CMPManager::IsConsentEnabledForVendor(kVendorId);
    MaxSdk::SetHasUserConsent(consent);
    MaxSdk::SetDoNotSell(!consent);
}

void AppLovinManager::update() {
    // _IsInitiated makes Init a one-time step: a LoadVendor call after that still updates consent,
    // but its raised flag has no effect.
    if (_MustInit && !_IsInitiated) {
        _MustInit = false;
        Init();
    }
}

void AppLovinManager::Init() {
    bn::Log::info("AppLovinManager Init");
    // Subscribed before InitializeSdk so that the event that opens the ad formats cannot be
    // missed.
    subscribe(MaxAdKind::Sdk);
    MaxSdk::SetIsAgeRestrictedUser(false);
    if (const KestoSettings* s = adSettings(); s && s->AppLovinSettings)
        MaxSdk::SetSdkKey(s->AppLovinSettings->AppLovin_SDK_KEY);
    MaxSdk::SetUserId(bn::Application::deviceUniqueIdentifier());
    MaxSdk::InitializeSdk();
    // Marks that initialisation was requested, not that it has finished; ads are set up only when
    // the SDK event reaches onMaxEvent.
    _IsInitiated = true;
}

// SDK events arrive on the SDK thread; they are handled on the main thread, where the adapter's
// state and the manager's wrappers live. The listener holds only a generation-checked handle.
void AppLovinManager::subscribe(MaxAdKind kind) {
    bn::Ref<AppLovinManager> self(this);
    subscriptions_.push_back(MaxSdk::Subscribe(kind, [self](const MaxEvent& e) {
        // The event is captured by value because the reference may end with the SDK's call. The
        // handle is resolved inside the queued task, since the adapter can be destroyed between
        // the two threads.
        Dispatcher::InvokeAsync([self, e] {
            if (AppLovinManager* m = self.get()) m->onMaxEvent(e);
        });
    }));
}

// Clearing the ids makes a second call harmless.
void AppLovinManager::unsubscribeAll() {
    for (int id : subscriptions_) MaxSdk::Unsubscribe(id);
    subscriptions_.clear();
}

// Drops the consent observers only. SDK subscriptions stay until onDestroy, so an ad on screen can
// still report its end while the adapter is disabled.
void AppLovinManager::onDisable() {
    if (!observing_) return;
    observing_ = false;
    // The observer is built anew from the same object and method as in start; the two must stay in
    // step for the removal to match.
    MessageManager::main().RemoveObserver(MessageIds::CMPManagerReady,
                                          MessageObserver(this, &AppLovinManager::onCMPReady));
    MessageManager::main().RemoveObserver(MessageIds::CMPManagerConsentChanged,
                                          MessageObserver(this, &AppLovinManager::onConsentChanged));
}

void AppLovinManager::onDestroy() {
    // Does nothing when onDisable has already run, thanks to observing_.
    onDisable();
    unsubscribeAll();
}

void AppLovinManager::onMaxEvent(const MaxEvent& e) {
    switch (e.kind) {
    case MaxAdKind::Sdk: {
        const KestoSettings* s = adSettings();
        // Without settings no format is enabled, so none is subscribed or loaded.
        if (!s) return;
        if (s->enableInterstitial) setUpInterstitials();
        if (s->enableRewardedVideo) setUpRewarded();
        if (s->enableBanner) setUpBanner();
        return;
    }
    case MaxAdKind::Interstitial: onInterstitialEvent(e); return;
    case MaxAdKind::Rewarded: onRewardedEvent(e); return;
    case MaxAdKind::Banner: onBannerEvent(e); return;
    }
}

// ---------------------------------------------------------------------------------------------
// Interstitials

void AppLovinManager::setUpInterstitials() {
    // Subscribing comes before the first load, or a quick Loaded or LoadFailed could pass unheard
    // and the retry chain would never start.
    subscribe(MaxAdKind::Interstitial);
    LoadInterstitial();
}

void AppLovinManager::LoadInterstitial() { MaxSdk::LoadInterstitial(interstitialAdUnitId); }

bool AppLovinManager::isInterstitialReady() { return MaxSdk::IsInterstitialReady(interstitialAdUnitId); }

void AppLovinManager::ShowInterstitialByKind(InterstitialKind kind, InterstitialCallback cb) {
    ShowInterstitialByZone(interstitialKindName(kind), std::move(cb));
}

void AppLovinManager::ShowInterstitialByZone(const std::string& zone, InterstitialCallback cb) {
    // Stored before the show call because the results arrive later as events. A new request
    // replaces a callback that is still waiting.
    interstitialCallback = std::move(cb);
    // The zone "Any" stands for no particular placement, so it is passed to the SDK as an empty
    // string.
    MaxSdk::ShowInterstitial(interstitialAdUnitId, zone == "Any" ? std::string() : zone);
}

// The stored callback is dropped once its ad has ended, so a later background load failure cannot
// report (and resume the game) for an ad that is over.
void AppLovinManager::reportInterstitial(AdResult r) {
    // Works on a copy so the member can be cleared before the call. A callback that requests
    // another ad right away then stores its new callback, and nothing here wipes it.
    InterstitialCallback cb = interstitialCallback;
    if (r == AdResult::Failed || r == AdResult::Closed || r == AdResult::Skipped) interstitialCallback = nullptr;
    if (cb) cb(r);
}

void AppLovinManager::onInterstitialEvent(const MaxEvent& e) {
    switch (e.type) {
    case MaxEventType::Loaded: retryAttemptInterstitial = 0; return;
    // The counter rises before the delay is taken, so the first failure waits 2, not 1. Loaded
    // sets it back to 0. The retry runs LoadInterstitial by name. A caller still waiting for an ad
    // is told Failed; with none waiting the report does nothing.
    case MaxEventType::LoadFailed:
        ++retryAttemptInterstitial;
        invoke("LoadInterstitial", retryDelay(retryAttemptInterstitial));
        reportInterstitial(AdResult::Failed);
        return;
    case MaxEventType::DisplayFailed:
        // The next ad is requested before reporting, so loading is already under way when the
        // callback runs.
        LoadInterstitial();
        reportInterstitial(AdResult::Failed);
        return;
    case MaxEventType::Hidden:
        LoadInterstitial();
        reportInterstitial(AdResult::Closed);  // the ad ran and was closed: counted by analytics
        return;
    case MaxEventType::RevenuePaid:
        bn::Log::info("Interstitial revenue paid");
        TrackAdRevenue(e.adInfo);
        // Called directly and kept, because Shown is not the end of the ad: Hidden still has to
        // report Closed through the same callback. The check covers revenue that arrives after the
        // callback was dropped.
        if (interstitialCallback) interstitialCallback(AdResult::Shown);
        return;
    default: return;
    }
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

void AppLovinManager::setUpRewarded() {
    // Same order as for interstitials: listen first, then load.
    subscribe(MaxAdKind::Rewarded);
    LoadRewardedAd();
}

void AppLovinManager::LoadRewardedAd() { MaxSdk::LoadRewardedAd(rewardedAdUnitId); }

bool AppLovinManager::IsRewardedVideoReady() { return MaxSdk::IsRewardedAdReady(rewardedAdUnitId); }

void AppLovinManager::ShowRewardedVideo(RewardedAdCallback cb) {
    // Replaces any earlier callback, and must be set before the show call since all results arrive
    // through onRewardedEvent.
    rewardedAdCallback = std::move(cb);
    MaxSdk::ShowRewardedAd(rewardedAdUnitId);
}

// Rewarded does not clear the callback, because the closing of the video still follows. Failed and
// Skipped end the request and clear it before the call, so a callback that starts another video
// keeps its new registration.
void AppLovinManager::reportRewarded(AdResult r) {
    RewardedAdCallback cb = rewardedAdCallback;
    if (r == AdResult::Failed || r == AdResult::Skipped) rewardedAdCallback = nullptr;
    if (cb) cb(r, kRewardType, kRewardAmount);
}

void AppLovinManager::onRewardedEvent(const MaxEvent& e) {
    const char* code = platform::maxErrorCodeName(e.error);
    switch (e.type) {
    case MaxEventType::Loaded:
        bn::Log::info("Rewarded ad loaded");
        rewardedRetryAttempt = 0;
        return;
    case MaxEventType::LoadFailed:
        ++rewardedRetryAttempt;
        bn::Log::info("Rewarded ad failed to load with error code: {}", code);
        // Has its own counter, so interstitial failures do not lengthen this wait: 2 after the
        // first failure, 4 after the second, up to the cap.
        invoke("LoadRewardedAd", retryDelay(rewardedRetryAttempt));
        return;
    case MaxEventType::DisplayFailed:
        bn::Log::info("Rewarded ad failed to display with error code: {}", code);
        reportRewarded(AdResult::Failed);
        LoadRewardedAd();
        return;
    case MaxEventType::Displayed: bn::Log::info("Rewarded ad displayed"); return;
    case MaxEventType::Clicked: bn::Log::info("Rewarded ad clicked"); return;
    case MaxEventType::Hidden:
        // Sent on every close, even after a reward. A watched video therefore gives Rewarded and
        // then Skipped, and receivers must not take Skipped as cancelling the reward.
        reportRewarded(AdResult::Skipped);
        LoadRewardedAd();
        return;
    case MaxEventType::RewardReceived: reportRewarded(AdResult::Rewarded); return;
    case MaxEventType::RevenuePaid:
        bn::Log::info("Rewarded ad revenue paid");
        TrackAdRevenue(e.adInfo);
        return;
    default: return;
    }
}

// ---------------------------------------------------------------------------------------------
// Banner

void AppLovinManager::setUpBanner() {
    // The banner is created before its width, parameters and colour are set, as these calls
    // address it by ad unit id. It is shown last, once it is fully configured.
    subscribe(MaxAdKind::Banner);
    // Created at the edge the settings reserve for it, so the safe-area components and the banner agree.
    const bool top = adSettings() && adSettings()->bannerPosition == BannerPosition::top;
    MaxSdk::CreateBanner(bannerAdUnitId,
                         top ? platform::MaxBannerPosition::TopLeft : platform::MaxBannerPosition::BottomLeft);
    MaxSdk::SetBannerWidth(bannerAdUnitId, kBannerWidth);
    MaxSdk::SetBannerExtraParameter(bannerAdUnitId, "force_banner", "True");
    MaxSdk::SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "False");
    MaxSdk::SetBannerExtraParameter(bannerAdUnitId, "adFormat", "BANNER");
    MaxSdk::SetBannerBackgroundColor(bannerAdUnitId, 1, 1, 1, 0);
    if (showBanner) MaxSdk::ShowBanner(bannerAdUnitId);  // asked for before the SDK was ready
}

// The position argument is not used: the edge is fixed in setUpBanner from the settings. The flag
// remembers the request, so a call made before the banner exists is honoured when it is created.
void AppLovinManager::ShowBanner(BannerPosition) {
    showBanner = true;
    MaxSdk::ShowBanner(bannerAdUnitId);
}

void AppLovinManager::HideBanner() {
    // Also cancels a show request that setUpBanner has not yet seen.
    showBanner = false;
    MaxSdk::HideBanner(bannerAdUnitId);
}

void AppLovinManager::onBannerEvent(const MaxEvent& e) {
    switch (e.type) {
    case MaxEventType::Loaded: {
        bn::Log::info("Banner ad loaded");
        // The layout is read once a banner has loaded, and is only logged.
        const platform::MaxRect r = MaxSdk::GetBannerLayout(bannerAdUnitId);
        bn::Log::info("Banner layout: x={}, y={}, w={}, h={}", r.x, r.y, r.width, r.height);
        return;
    }
    case MaxEventType::LoadFailed:
        bn::Log::info("Banner ad failed to load with error code: {}", platform::maxErrorCodeName(e.error));
        return;
    case MaxEventType::Clicked: bn::Log::info("Banner ad clicked"); return;
    case MaxEventType::RevenuePaid:
        bn::Log::info("Banner ad revenue paid");
        TrackAdRevenue(e.adInfo);
        return;
    default: return;
    }
}

void AppLovinManager::ShowMediationTest() { MaxSdk::ShowMediationDebugger(); }

// ---------------------------------------------------------------------------------------------
// Revenue

void AppLovinManager::TrackAdRevenue(const platform::MaxAdInfo& info) {
    // There is no direct handle to the SingularSDK component, so the scene objects are searched,
    // passing over empty slots and destroyed ones. The first component found gets the report and
    // the loop ends, so revenue is not counted twice. Without an engine or such a component, only
    // the log and the Firebase event remain.
    if (bn::Engine::exists())
        for (const auto& g : bn::Engine::get().objects())
            if (g && !g->destroyed())
                if (auto* singular = g->getComponent<platform::SingularSDK>()) {
                    singular->AdRevenue({{"platform", "AppLovin"},
                                         {"currency", "USD"},
                                         {"revenue", info.Revenue},
                                         {"adType", info.AdFormat},
                                         {"placementName", info.Placement},
                                         {"adUnitId", info.AdUnitIdentifier},
                                         {"networkName", info.NetworkName},
                                         {"placementId", info.NetworkPlacement},
                                         {"precision", info.RevenuePrecision}});
                    break;
                }
    bn::Log::info("TrackAdRevenue >> {}", info.toString());
    // An array of one-key objects, such as {"currency": "USD"}, keeps the parameters in the order
    // they are added.
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    params.push_back({{"ad_platform", "AppLovin"}});
    params.push_back({{"ad_source", info.NetworkName}});
    params.push_back({{"ad_unit_name", info.AdUnitIdentifier}});
    params.push_back({{"ad_format", info.AdFormat}});
    params.push_back({{"value", info.Revenue}});
    params.push_back({{"currency", "USD"}});
    // Goes through text to turn the ordered json type into the default one. The order survives
    // because it lies in the array, not in object keys.
    platform::FirebaseAnalytics::LogEvent("ad_impression", nlohmann::json::parse(params.dump()));
}

// ---------------------------------------------------------------------------------------------
// Placeholders

void AdmobManager::awake() {
    // Registers in awake, while the other adapters here do so in start.
    if (!registerWithManager()) return;
    const KestoSettings* s = adSettings();
    if (!s) return;
    // Keys set in the scene win: only empty ones are filled from the settings.
    if (appKey.empty()) appKey = s->AdMob_AppKeyAndroid;
    if (s->AdMobBiddingSettings) {
        if (bannerKey.empty()) bannerKey = s->AdMobBiddingSettings->AndroidBannerKey;
        if (interstitialKey.empty()) interstitialKey = s->AdMobBiddingSettings->AndroidInterstitialKey;
        if (rewardedKey.empty()) rewardedKey = s->AdMobBiddingSettings->AndroidRewardedKey;
    }
}
void AdmobManager::ShowInterstitialByZone(const std::string&, InterstitialCallback cb) {
    // Answers at once with Failed, so a caller that waits for the result can go on.
    if (cb) cb(AdResult::Failed);
}
void AdmobManager::ShowInterstitialByKind(InterstitialKind, InterstitialCallback cb) {
    if (cb) cb(AdResult::Failed);
}
void AdmobManager::ShowRewardedVideo(RewardedAdCallback cb) {
    if (cb) cb(AdResult::Failed, kRewardType, kRewardAmount);
}

// Settings are read only for a listed network. readSettings is the hook through which each derived
// adapter copies its own block.
void PlaceholderAdapter::start() {
    if (!registerWithManager()) return;
    readSettings();
}
void PlaceholderAdapter::ShowInterstitialByZone(const std::string&, InterstitialCallback cb) {
    // An unsupported zone request is logged and ends here: the callback is neither stored nor
    // called.
    if (!supportsZone()) {
        bn::Log::error("{}: ShowInterstitialByZone is not supported", classInfo()->name);
        return;
    }
    // Storing depends on the derived adapter; the callback is not run from here.
    // FyberManager::report shows how a stored one is used.
    if (storesCallbacks()) interstitialCallback = std::move(cb);
}
void PlaceholderAdapter::ShowInterstitialByKind(InterstitialKind, InterstitialCallback cb) {
    if (storesCallbacks()) interstitialCallback = std::move(cb);
}
void PlaceholderAdapter::ShowRewardedVideo(RewardedAdCallback cb) {
    if (storesCallbacks()) rewardedAdCallback = std::move(cb);
}

void AdmobBiddingManager::readSettings() {
    const KestoSettings* s = adSettings();
    if (!s) return;
    appKeyAndroid = s->AdMob_AppKeyAndroid;
    appKeyIOS = s->AdMob_AppKeyIOS;
    // Copies the whole block, so later changes to the settings object do not reach this adapter.
    // With no block the current keys stay.
    if (s->AdMobBiddingSettings) keys = *s->AdMobBiddingSettings;
}

void ConsentWaitingAdapter::start() {
    PlaceholderAdapter::start();
    // The base start returns nothing, so enabled() is how this step learns that registration
    // failed and switched the adapter off. An unlisted network must neither observe consent nor
    // initialise.
    if (!enabled() || observing_) return;
    observing_ = true;
    MessageManager::main().AddObserver(MessageIds::CMPManagerReady,
                                       MessageObserver(this, &ConsentWaitingAdapter::onReady));
    MessageManager::main().AddObserver(MessageIds::CMPManagerConsentChanged,
                                       MessageObserver(this, &ConsentWaitingAdapter::onChanged));
    const KestoSettings* s = adSettings();
    // Same rule as in AppLovinManager: begin now unless the settings demand waiting and consent is
    // not ready, in which case onReady raises the flag.
    if (!(s && s->providersMustWaitForCMP) || cmpReady()) mustInit = true;
}
// Removes exactly the two observers that start added; observing_ makes a repeated call do nothing.
void ConsentWaitingAdapter::onDisable() {
    if (!observing_) return;
    observing_ = false;
    MessageManager::main().RemoveObserver(MessageIds::CMPManagerReady,
                                          MessageObserver(this, &ConsentWaitingAdapter::onReady));
    MessageManager::main().RemoveObserver(MessageIds::CMPManagerConsentChanged,
                                          MessageObserver(this, &ConsentWaitingAdapter::onChanged));
}
void ConsentWaitingAdapter::onReady(const Message&) {
    bn::Log::info("{}", readyLog());
    // When waiting is not required, start has already raised the flag.
    if (const KestoSettings* s = adSettings(); s && s->providersMustWaitForCMP) mustInit = true;
}
void ConsentWaitingAdapter::onChanged(const Message&) { bn::Log::info("{}", changedLog()); }
void ConsentWaitingAdapter::update() {
    // Both flags change before initialize runs, so it is called once at most, even if the ready
    // message raises mustInit again later.
    if (mustInit && !initialized_) {
        mustInit = false;
        initialized_ = true;
        initialize();
    }
}

void IronsourceManager::readSettings() {
    if (const KestoSettings* s = adSettings(); s && s->IronsourceSettings) {
        appKeyAndroid = s->IronsourceSettings->Ironsource_AppKeyAndroid;
        appKeyIOS = s->IronsourceSettings->Ironsource_AppKeyIOS;
    }
}
void IronsourceManager::initialize() { bn::Log::info("IronsourceManager :: Initialize"); }

void AppodealManager::readSettings() {
    // A missing block leaves the present units untouched; the other readSettings methods follow
    // the same rule.
    if (const KestoSettings* s = adSettings(); s && s->AppodealSettings) units = *s->AppodealSettings;
}

void FyberManager::readSettings() {
    if (const KestoSettings* s = adSettings(); s && s->FyberSettings) placements = *s->FyberSettings;
}
void FyberManager::ShowBanner(BannerPosition position) {
    bn::Log::info("ShowBanner >> {} // {}", placements.AndroidBannerPlacement,
                  position == BannerPosition::top ? "top" : "bottom");
}
// Rewarded goes to the rewarded callback alone. Any other result goes to both stored callbacks,
// since it does not say which kind of ad it belongs to: Failed, for example, reaches an
// interstitial caller and a video caller alike. Neither callback is cleared, so each can be called
// again by a later report.
void FyberManager::report(AdResult r) {
    if (r == AdResult::Rewarded) {
        if (rewardedAdCallback) rewardedAdCallback(r, kRewardType, kRewardAmount);
        return;
    }
    if (interstitialCallback) interstitialCallback(r);
    if (rewardedAdCallback) rewardedAdCallback(r, kRewardType, kRewardAmount);
}

void AdColonyManager::readSettings() {
    if (const KestoSettings* s = adSettings(); s && s->AdColonySettings) placements = *s->AdColonySettings;
}
void AdColonyManager::ShowBanner(BannerPosition position) {
    bn::Log::info("ShowBanner >> {} // {}", placements.AndroidBannerPlacement,
                  position == BannerPosition::top ? "top" : "bottom");
}

void VungleManager::readSettings() {
    if (const KestoSettings* s = adSettings(); s && s->VungleSettings) placements = *s->VungleSettings;
}

void VendorAdsManager::readSettings() {
    if (const KestoSettings* s = adSettings(); s && s->VendorAdsSettings) {
        gameIdAndroid = s->VendorAdsSettings->VendorAds_GameIdAndroid;
        gameIdIOS = s->VendorAdsSettings->VendorAds_GameIdIOS;
    }
}

BN_REGISTER(AdAdapter) {}
BN_REGISTER(AppLovinManager) {
    c.field("bannerAdUnitId", &AppLovinManager::bannerAdUnitId);
    c.field("interstitialAdUnitId", &AppLovinManager::interstitialAdUnitId);
    c.field("rewardedAdUnitId", &AppLovinManager::rewardedAdUnitId);
    c.field("retryAttemptInterstitial", &AppLovinManager::retryAttemptInterstitial);
    c.field("rewardedRetryAttempt", &AppLovinManager::rewardedRetryAttempt);
    c.field("showBanner", &AppLovinManager::showBanner);
    // The two load methods are registered by name because the retries call them through invoke;
    // the names must match the strings used there.
    c.method("LoadInterstitial", &AppLovinManager::LoadInterstitial);
    c.method("LoadRewardedAd", &AppLovinManager::LoadRewardedAd);
}
BN_REGISTER(AdmobManager) {}
BN_REGISTER(PlaceholderAdapter) {}
BN_REGISTER(AdmobBiddingManager) {}
BN_REGISTER(ConsentWaitingAdapter) {}
BN_REGISTER(IronsourceManager) {}
BN_REGISTER(AppodealManager) {}
BN_REGISTER(FyberManager) {}
BN_REGISTER(AdColonyManager) {}
BN_REGISTER(VungleManager) {}
BN_REGISTER(VendorAdsManager) {}
BN_REGISTER(ChartboostManager) {}
BN_REGISTER(LabCaveManager) {}

}  // namespace kesto
