// SPDX-License-Identifier: MIT

#include "framework/ads/AdvertisementManager.h"

#include <fmt/format.h>
#include <any>
#include <cmath>
#include <limits>
#include <memory>
#include "engine/core/Clock.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "framework/consent/CMPManager.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/KestoManager.h"
#include "framework/core/LogoManager.h"
#include "framework/core/MessageIds.h"
#include "framework/core/PrefsFile.h"
#include "framework/rate/BonusRateManager.h"
#include "framework/rate/RateManager.h"

namespace kesto {
namespace {
// Decides whether an ad may be shown now, chooses the adapter that shows it and carries the result
// back to the game. The static calls and the two observed messages lead to the single live
// instance, which checks switches and limits, scans the registered adapters from a per-kind index
// and calls the first one that is ready. Full-screen ads pause music and game before the adapter
// is called, and the wrapped callback unpauses them when an end result arrives. The time and type
// of the last ad shown feed the next interstitial check. Settings must be resolved before the
// adapters are added.
std::function<AdvertisementManager::Clock::time_point()>& testClock() {
    static std::function<AdvertisementManager::Clock::time_point()> c;
    return c;
}

// An adapter's report that the ad will not show (Skipped, Failed, NotReady), delivered on the main
// thread, possibly while the adapter is still being asked to show it.
void noteSynchronousFailure(bool& flag, AdResult r) {
    // The flag is a plain bool that the requester reads right after the adapter call, so a report
    // from another thread must not write it. Closed is left out because an ad that closed was
    // shown.
    if (Dispatcher::isMainThread() && (r == AdResult::Skipped || r == AdResult::Failed || r == AdResult::NotReady))
        flag = true;
}

// The component class that serves each network (registered by the adapters' own files).
const char* adapterClass(AdvertisementProviders p) {
    // addAdapters looks these strings up in the component registry, so each must equal the
    // registered class name exactly. When the lookup finds nothing, that provider is logged and
    // skipped.
    switch (p) {
    case AdvertisementProviders::LabCave: return "LabCaveManager";
    case AdvertisementProviders::AdMob: return "AdmobManager";
    case AdvertisementProviders::Ironsource: return "IronsourceManager";
    case AdvertisementProviders::VendorAds: return "VendorAdsManager";
    case AdvertisementProviders::Chartboost: return "ChartboostManager";
    case AdvertisementProviders::AppLovin: return "AppLovinManager";
    case AdvertisementProviders::AdMobBidding: return "AdmobBiddingManager";
    case AdvertisementProviders::Fyber: return "FyberManager";
    case AdvertisementProviders::Vungle: return "VungleManager";
    case AdvertisementProviders::AdColony: return "AdColonyManager";
    case AdvertisementProviders::Appodeal: return "AppodealManager";
    }
    return "";
}

const char* providerName(AdvertisementProviders p) {
    // Indexed by the numeric value of the enum, so the order here must follow
    // AdvertisementProviders. A new network needs an entry here, a larger bound in the return
    // below and a case in adapterClass.
    static constexpr const char* names[] = {"LabCave",    "AdMob",    "Ironsource",   "VendorAds",
                                            "Chartboost", "AppLovin", "AdMobBidding", "Fyber",
                                            "Vungle",     "AdColony", "Appodeal"};
    const int i = static_cast<int>(p);
    return i >= 0 && i < 11 ? names[i] : "?";
}

const char* boolText(bool b) { return b ? "True" : "False"; }

// "PlayedTime : a / b | Minutes : ... | AppLaunches : ..." for the interstitial and banner summaries.
std::string limitsSummary(double played, double playedLimit, double minutes, double minutesLimit, double days,
                          double daysLimit, int launches, int launchesLimit) {
    return fmt::format("PlayedTime : {} / {} | Minutes : {} / {} | Days : {} / {} | AppLaunches : {} / {}", played,
                       playedLimit, minutes, minutesLimit, days, daysLimit, launches, launchesLimit);
}

struct SinceInstall {
    double minutes, days;
};
SinceInstall sinceInstall() {
    const double s = static_cast<double>(KestoManager::timeSpanSinceInstall().count());
    return {s / 60.0, s / 86400.0};
}

template <typename T>
const T* anyField(const MessageData& d, const char* key) {
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so a
    // missing key and a value of the wrong type look the same to the caller. The stored type must
    // match exactly: a level posted as long is not found as int. The result points into the
    // message data and must not outlive it.
    auto it = d.find(key);
    return it == d.end() ? nullptr : std::any_cast<T>(&it->second);
}
}  // namespace

bn::Ref<AdvertisementManager> AdvertisementManager::instance_;

const char* adResultName(AdResult r) {
    switch (r) {
    case AdResult::Skipped: return "Skipped";
    case AdResult::Failed: return "Failed";
    case AdResult::NotReady: return "NotReady";
    case AdResult::Closed: return "Closed";
    case AdResult::Rewarded: return "Rewarded";
    case AdResult::Shown: return "Shown";
    }
    return "?";
}

const char* interstitialKindName(InterstitialKind k) {
    // Listed in the numeric order of InterstitialKind, 0 to 9. A value outside that range is
    // reported as "Any".
    static constexpr const char* names[] = {"Static",         "Video",         "PauseZone",  "WinZone",   "LoseZone",
                                            "StartLevelZone", "OnNewGameZone", "OnMainMenu", "OnLevelUP", "Any"};
    const int i = static_cast<int>(k);
    return i >= 0 && i < 10 ? names[i] : "Any";
}

const char* adTypeName(AdType t) { return t == AdType::Rewarded ? "Rewarded" : "Intertstitial"; }

// ---------------------------------------------------------------------------------------------
// Lifecycle

void AdvertisementManager::awake() {
    // The first manager to wake stays. A later one removes its whole game object, including other
    // components on it, and leaves instance_ untouched.
    if (AdvertisementManager* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
}

void AdvertisementManager::start() {
    // A duplicate that lost in awake must not add adapters, which would otherwise go on its own
    // object.
    if (instance_.get() != this) return;
    resolveSettings();
    addAdapters();
}

void AdvertisementManager::resolveSettings() {
    // Settings already set on the component win, then those of a logo scene manager found among
    // the parents, then the global ones from KestoManager.
    KestoSettings* boot = nullptr;
    if (auto* logo = getComponentInParent<LogoSceneManager>()) boot = logo->settings();
    if (!settings) settings = boot ? boot : KestoManager::settings();
}

void AdvertisementManager::addAdapters() {
    if (!settings || settings->advertisementProviders.empty()) {
        bn::Log::warn("No Advertisement Providers selected on Settings file!");
        return;
    }
    for (AdvertisementProviders p : settings->advertisementProviders) {
        bn::Log::info("Provider: {}", providerName(p));
        const bn::ClassInfo* cls = bn::Registry::instance().find(adapterClass(p));
        if (!cls) {
            bn::Log::error("The selected Provider has no associated Manager.");
            continue;
        }
        // An adapter already placed on the object is reused, which keeps the field values set on
        // it. One is added only when none is found.
        bn::Component* c = gameObject()->getComponent(*cls);
        if (!c) c = gameObject()->addComponent(*cls);
        // A component placed in a disabled state is switched on here, because being listed in the
        // settings is what selects it.
        if (auto* b = dynamic_cast<bn::Behaviour*>(c)) b->setEnabled(true);
        bn::Log::info("Kesto.AdvertisementManager test enabled : {}", boolText(bn::Application::isDevelopmentBuild()));
    }
}

void AdvertisementManager::onEnable() {
    // observing_ prevents a double subscription, which would show two ads for one message. The
    // instance check means awake must have run first, and it keeps a duplicate manager from
    // answering messages.
    if (observing_ || instance_.get() != this) return;
    observing_ = true;
    MessageManager::main().AddObserver(MessageIds::AdvertisementManagerShowInterstitial,
                                       MessageObserver(this, &AdvertisementManager::onShowInterstitialMessage));
    MessageManager::main().AddObserver(MessageIds::AdvertisementManagerShowRewarded,
                                       MessageObserver(this, &AdvertisementManager::onShowRewardedMessage));
}

void AdvertisementManager::onDisable() {
    // Makes the call repeatable, since onDestroy calls it again after a normal disable. The ids
    // and methods removed below must stay in step with those added in onEnable.
    if (!observing_) return;
    observing_ = false;
    MessageManager::main().RemoveObserver(MessageIds::AdvertisementManagerShowInterstitial,
                                          MessageObserver(this, &AdvertisementManager::onShowInterstitialMessage));
    MessageManager::main().RemoveObserver(MessageIds::AdvertisementManagerShowRewarded,
                                          MessageObserver(this, &AdvertisementManager::onShowRewardedMessage));
}

void AdvertisementManager::onDestroy() {
    onDisable();
    // Clears the reference only when it is this object, so destroying a duplicate leaves the live
    // manager in place.
    if (instance_.get() == this) instance_.reset();
}

void AdvertisementManager::onApplicationPause(bool) {
    // The pause flag is ignored, so preferences are flushed both when the application pauses and
    // when it resumes.
    Dispatcher::InvokeAsync([] { PrefsFile::Flush(); });
}
void AdvertisementManager::onApplicationQuit() {
    Dispatcher::InvokeAsync([] { PrefsFile::Flush(); });
}

void AdvertisementManager::onShowInterstitialMessage(const Message& m) {
    InterstitialCallback cb;
    // A message without a level keeps 0, which makes interstitialRefusal use its stored level
    // counter instead of a level number. The boolean result is dropped here, so the sender learns
    // the outcome through the callback.
    int level = 0;
    if (m.data) {
        if (auto* c = anyField<InterstitialCallback>(*m.data, "callback")) cb = *c;
        if (auto* l = anyField<int>(*m.data, "level")) level = *l;
    }
    ShowInterstitial(level, cb, InterstitialKind::Any);
}

void AdvertisementManager::onShowRewardedMessage(const Message& m) {
    RewardedAdCallback cb;
    if (m.data)
        if (auto* c = anyField<RewardedAdCallback>(*m.data, "callback")) cb = *c;
    ShowRewardedVideo(cb);
}

// ---------------------------------------------------------------------------------------------
// Adapters and the scan

void AdvertisementManager::RegisterAdManager(IAdManager* adManager, bn::Behaviour* owner) {
    if (!adManager) return;
    // Done before the position is computed, so that entries of destroyed adapters don't shift the
    // new one.
    std::erase_if(_adManagers, [](const Entry& e) { return !e.owner.get(); });  // adapters destroyed meanwhile
    // Order is an insertion index clamped to the current list. If adapters with orders 2, 0 and 1
    // register in that sequence, 2 is clamped to position 0, 0 goes in front of it and 1 lands
    // between them, giving 0, 1, 2.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(0, adManager->Order())), _adManagers.size());
    _adManagers.insert(_adManagers.begin() + static_cast<std::ptrdiff_t>(at),
                       Entry{bn::Ref<bn::Behaviour>(owner), adManager});
}

IAdManager* AdvertisementManager::adManagerAt(std::size_t i) const {
    // The entry's interface pointer is raw and can't tell that its adapter is gone. The owner
    // reference can, so it is tested before the pointer is handed out.
    if (i >= _adManagers.size() || !_adManagers[i].owner.get()) return nullptr;
    return _adManagers[i].ad;
}

bool AdvertisementManager::probeReady(IAdManager& a, Probe probe) {
    switch (probe) {
    case Probe::Interstitial: return a.isInterstitialReady();
    case Probe::Rewarded: return a.IsRewardedVideoReady();
    case Probe::Banner: return a.IsBannerReady();
    }
    return false;
}

IAdManager* AdvertisementManager::scan(Probe probe, int& nextIndex, int& servedAt) {
    const int n = static_cast<int>(_adManagers.size());
    IAdManager* found = nullptr;
    servedAt = -1;
    // Visits each position at most once, starting at nextIndex and wrapping to 0. With three
    // adapters, nextIndex 2 and only position 1 ready, it tries 2, 0, 1 and sets servedAt to 1.
    // The wrap test also corrects a stored index that is too large because the list has shrunk.
    for (int i = 0, pos = nextIndex; i < n; ++i, ++pos) {
        if (pos >= n || pos < 0) pos = 0;
        IAdManager* a = adManagerAt(static_cast<std::size_t>(pos));
        if (a && probeReady(*a, probe)) {
            found = a;
            servedAt = pos;
            break;
        }
    }
    // The index moves even when nothing was ready. It moves from where the scan started, not from
    // the adapter that served: in Sequential mode a start at 2 of 3 becomes 0, whichever position
    // answered.
    moveIndex(nextIndex);
    return found;
}

bool AdvertisementManager::anyReady(Probe probe) const {
    // Leaves the rotation indexes alone, so readiness can be queried often without changing which
    // network is asked next.
    for (std::size_t i = 0; i < _adManagers.size(); ++i)
        if (IAdManager* a = adManagerAt(i); a && probeReady(*a, probe)) return true;
    return false;
}

void AdvertisementManager::moveIndex(int& nextIndex) const {
    const int n = static_cast<int>(_adManagers.size());
    switch (mediationType) {
    case MediationType::FirstServed: nextIndex = 0; break;
    case MediationType::Sequential:
        nextIndex += 1;
        if (nextIndex >= n) nextIndex = 0;
        break;
    case MediationType::Random: nextIndex = n > 0 ? bn::Random::range(0, n) : 0; break;
    }
}

// ---------------------------------------------------------------------------------------------
// Settings views

bool AdvertisementManager::EnableInterstitial() const { return settings ? settings->enableInterstitial : false; }
bool AdvertisementManager::EnableRewardedVideo() const { return settings ? settings->enableRewardedVideo : false; }
bool AdvertisementManager::EnableBanner() const { return settings ? settings->enableBanner : false; }
bool AdvertisementManager::UseTimeBetweenInterstitials() const {
    // Without settings the switches above read false, while the timing values fall back to spacing
    // on, 30 seconds after a rewarded video and 40 after an interstitial.
    return settings ? settings->useTimeBetweenInterstitials : true;
}
int AdvertisementManager::TimePreventInterstitialFromReward() const {
    return settings ? settings->timePreventInterstitialFromReward : 30;
}
int AdvertisementManager::TimePreventInterstitualFromInterstitial() const {
    return settings ? settings->timePreventInterstitualFromInterstitial : 40;
}
int AdvertisementManager::videoRewardAmount() const { return settings ? settings->videoRewardAmount : 0; }
int AdvertisementManager::Level() const { return settings ? settings->fromLevel : 0; }

void AdvertisementManager::setClockForTests(std::function<Clock::time_point()> clock) {
    testClock() = std::move(clock);
}
AdvertisementManager::Clock::time_point AdvertisementManager::now() {
    // An empty function brings back the real clock, so a test ends its override by passing one.
    return testClock() ? testClock()() : bn::Clock::now();
}

bool AdvertisementManager::isPrime(int n) {
    // The early return is needed for 2: its rounded-up root is 2, and the loop would find it
    // divisible by itself. Values of 1 and below also return true here.
    if (n <= 3) return true;
    // Trial division up to the rounded-up square root. For 25 the root is 5 and 25 % 5 is 0, so
    // the answer is false; for 29 the root is 6 and no divisor from 2 to 6 fits.
    const int root = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (int d = 2; d <= root; ++d)
        if (n % d == 0) return false;
    return true;
}

void AdvertisementManager::SetLastShownAd(AdType adType) {
    // Type and time are set together because the interstitial check uses the type to choose which
    // limit applies to the time. Both are set when an adapter takes the request, so the spacing
    // runs from that moment and not from when the ad closes.
    LastAdType = adType;
    TimeLastShowAd = now();
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(TimeLastShowAd.time_since_epoch()).count();
    bn::Log::info("SetLastShownAd >> {} // {}", adTypeName(adType), secs);
}

// ---------------------------------------------------------------------------------------------
// Class-wide operations

bool AdvertisementManager::ShowBanner() {
    AdvertisementManager* m = Instance();
    if (!m) {
        bn::Log::warn("Kesto.AdvertisementManager has not been initialized.");
        return false;
    }
    return m->showBanner();
}

void AdvertisementManager::HideBanner() {
    AdvertisementManager* m = Instance();
    if (!m) {
        bn::Log::warn("Kesto.AdvertisementManager has not been initialized.");
        return;
    }
    m->hideBanner();
}

bool AdvertisementManager::ShowInterstitial(int currentLevel, InterstitialCallback callback, InterstitialKind kind) {
    AdvertisementManager* m = Instance();
    // With no live manager the answer is false and the callback is not called.
    return m ? m->showInterstitial(currentLevel, callback, kind) : false;
}

bool AdvertisementManager::WillShowInterstitial(int currentLevel) {
    AdvertisementManager* m = Instance();
    // Runs the same check as a real request, including its effect on the stored level counter when
    // currentLevel is 0 or less.
    return m ? m->willShowInterstitial(currentLevel) : false;
}

bool AdvertisementManager::IsInterstitialReady() {
    AdvertisementManager* m = Instance();
    // Covers the switch, the no-ads flag and the adapters, but not the time, launch or level
    // limits. A request can still be refused after this returned true.
    return m && m->EnableInterstitial() && !isNoAds() && m->anyReady(Probe::Interstitial);
}

bool AdvertisementManager::IsRewardedVideoReady() {
    AdvertisementManager* m = Instance();
    return m ? m->isRewardedVideoReady() : false;
}

bool AdvertisementManager::ShowRewardedVideo(RewardedAdCallback callback) {
    AdvertisementManager* m = Instance();
    return m ? m->showRewardedVideo(callback) : false;
}

bool AdvertisementManager::IsBannerReady() {
    AdvertisementManager* m = Instance();
    return m && m->EnableBanner() && m->anyReady(Probe::Banner);
}

float AdvertisementManager::GetBannerHeightPercent() {
    // A width of at least 1 keeps the division defined when the screen reports 0. The ratio is
    // height over width, so 1080 by 2400 gives about 2.22.
    const float w = static_cast<float>(std::max(1, bn::Application::screenWidth()));
    const float r = static_cast<float>(bn::Application::screenHeight()) / w;
    if (std::fabs(r - kAspect16x9) < 1e-6f) return kBannerPercent16x9;
    return r > kAspect16x9 ? kBannerPercentTall : kBannerPercentOther;
}
float AdvertisementManager::GetBannerHeightInPixels() {
    // The percentage is taken of the screen height: 5 percent of 1920 pixels would be 96.
    return GetBannerHeightPercent() * static_cast<float>(bn::Application::screenHeight()) / 100.f;
}
float AdvertisementManager::GetBannerHeightNormalized() { return GetBannerHeightPercent() / 100.f; }

// The flag is stored as text and compared exactly, so code that sets it must write "True" with
// that capital. A missing key counts as ads allowed.
bool AdvertisementManager::isNoAds() { return PrefsFile::GetString(kNoAdsKey, "False") == "True"; }

void AdvertisementManager::ShowAdvertisementTest(int index) {
    AdvertisementManager* m = Instance();
    // A negative index is rejected before the cast, which would turn it into a huge unsigned
    // number. An index past the end is handled by adManagerAt.
    if (!m || index < 0) return;
    if (IAdManager* a = m->adManagerAt(static_cast<std::size_t>(index))) a->ShowMediationTest();
}

BannerPosition AdvertisementManager::bannerPosition() {
    AdvertisementManager* m = Instance();
    return m && m->settings ? m->settings->bannerPosition : BannerPosition::bottom;
}

// ---------------------------------------------------------------------------------------------
// Interstitials

bool AdvertisementManager::willShowInterstitial(int currentLevel) {
    // Keeps the reason of the latest check beside the yes or no answer, so each call overwrites
    // the one before.
    lastRefusal_ = interstitialRefusal(currentLevel);
    return lastRefusal_ == InterstitialRefusal::None;
}

AdvertisementManager::InterstitialRefusal AdvertisementManager::interstitialRefusal(int currentLevel) {
    using R = InterstitialRefusal;
    // EnableInterstitial() is false without settings, so settings is not null on the lines after
    // this one. Keep this test first.
    if (!EnableInterstitial()) return R::Disabled;
    if (isNoAds()) return R::NoAds;
    if (settings->LoadRateManager && RateManager::IsOpened()) {
        bn::Log::info("KESTO: Rate popup opened, skipping.");
        return R::RateOpen;
    }
    if (settings->LoadBonusRateManager && BonusRateManager::IsOpened()) {
        bn::Log::info("KESTO: BonusRate popup opened, skipping.");
        return R::BonusRateOpen;
    }
    const KestoSettings& s = *settings;
    const double played = KestoManager::GetGameTime();
    const SinceInstall since = sinceInstall();
    const int launches = KestoManager::GetNumAppLaunch();
    bn::Log::info(
        "KESTO: LIMITADOR PUBLI INTERSTITIAL >> {}",
        limitsSummary(played, s.playedTimeBeforeFirstInterstitial, since.minutes, s.minutesBeforeFirstInterstitial,
                      since.days, s.daysBeforeFirstInterstitial, launches, s.numLaunchesBeforeFirstInterstitial));
    // Equality refuses here: with a limit of 60, exactly 60 seconds played is still too little.
    // The minutes, days and launches checks below let a value equal to their limit pass.
    if (played <= s.playedTimeBeforeFirstInterstitial) {
        bn::Log::info("KESTO: Not enough time played (seconds) before first interstitial.: {} / {}", played,
                      s.playedTimeBeforeFirstInterstitial);
        return R::PlayedTime;
    }
    if (since.minutes < s.minutesBeforeFirstInterstitial) {
        bn::Log::info("KESTO: Not enough minutes before first interstitial : {} / {}", since.minutes,
                      s.minutesBeforeFirstInterstitial);
        return R::MinutesSinceInstall;
    }
    if (since.days < s.daysBeforeFirstInterstitial) {
        bn::Log::info("KESTO: Not enough days before first interstitial : {} / {}", since.days,
                      s.daysBeforeFirstInterstitial);
        return R::DaysSinceInstall;
    }
    if (launches < s.numLaunchesBeforeFirstInterstitial) {
        bn::Log::info("KESTO: Not enough appLaunches before first interstitial : {} / {}", launches,
                      s.numLaunchesBeforeFirstInterstitial);
        return R::Launches;
    }
    if (s.useTimeBetweenInterstitials) {
        // The minimum time point stands for no ad shown yet. It is handled separately because
        // subtracting it from the current time would overflow; the largest double then passes
        // whatever limit is set. This `since` is in seconds and hides the install span of the same
        // name.
        const double since = TimeLastShowAd == Clock::time_point::min()
                                 ? std::numeric_limits<double>::max()
                                 : std::chrono::duration<double>(now() - TimeLastShowAd).count();
        bn::Log::info("timeFromLastAd >> {}", since);
        // The limit depends on the ad that came before. With 30 for rewarded and 40 for
        // interstitial, an interstitial 35 seconds after a rewarded video passes, but 35 seconds
        // after another interstitial it is refused.
        const int limit = LastAdType == AdType::Rewarded ? s.timePreventInterstitialFromReward
                                                         : s.timePreventInterstitualFromInterstitial;
        if (since <= limit) {
            bn::Log::info("KESTO: Not enough time to Show InterstitialAd");
            return R::TimeSinceLastAd;
        }
    }
    if (currentLevel <= 0) {
        // Without a level number, each check that gets this far counts as one level and is saved,
        // even when it refuses. With fromLevel 3 and a fresh counter, the first two checks are
        // refused and the third passes. The earlier limits return before this point and don't
        // advance the counter.
        const int count = PrefsFile::GetInt(kLevelsKey, 0) + 1;
        PrefsFile::SetInt(kLevelsKey, count);
        return count >= s.fromLevel ? R::None : R::Levels;
    }
    // In this mode fromLevel is not consulted and prime levels are the refused ones: level 7 is
    // refused, level 8 passes.
    if (usePrimesSelector) return isPrime(currentLevel) ? R::Levels : R::None;
    if (currentLevel < s.fromLevel)
        bn::Log::info("KESTO: Not enough levels completed {} / {}", currentLevel, s.fromLevel);
    return currentLevel >= s.fromLevel ? R::None : R::Levels;
}

bool AdvertisementManager::showInterstitial(int currentLevel, const InterstitialCallback& callback,
                                            InterstitialKind kind) {
    if (auto* cmp = CMP::CMPManager::Instance()) {
        // The consent window takes the place of the ad. If it opens, the request answers false,
        // and the game's callback gets Shown later, provided the window reports that it was shown.
        const bool opened = cmp->TryShowConsentBanner([callback](bool shown) {
            if (!shown) return;
            bn::Log::info("KESTO: Consent popup closed, CALLBACK.");
            if (callback) Dispatcher::InvokeAsync([callback] { callback(AdResult::Shown); });
        });
        if (opened) {
            bn::Log::info("KESTO: Consent popup opened, skipping.");
            return false;
        }
    }
    if (!willShowInterstitial(currentLevel)) {
        // Called directly and not through the wrapper, since nothing has been paused and there is
        // nothing to undo.
        if (callback) callback(AdResult::Skipped);
        return false;
    }
    // The cross-promotion slot: no such service in this build, so the slot always passes.
    return interstitialScan(callback, kind);
}

InterstitialCallback AdvertisementManager::interstitialWrapper(InterstitialCallback callback) {
    // The callback can outlive the manager, so it holds a reference that is tested at delivery. If
    // the manager is gone, the unpause is left out but the game still gets its result.
    bn::Ref<AdvertisementManager> self(this);
    return [self, callback](AdResult result) {
        // Adapters report on the main thread; a report from elsewhere is handed over first.
        Dispatcher::InvokeAsync([self, callback, result] {
            // Closed alone is tracked, so an ad that reports Shown and then Closed counts once.
            if (result == AdResult::Closed) MessageManager::Post(MessageIds::AnalyticsManagerTrackInterstitial);
            if (result == AdResult::Skipped || result == AdResult::Failed || result == AdResult::NotReady ||
                result == AdResult::Closed)
                if (AdvertisementManager* m = self.get()) m->unpauseAll();
            // Dispatched after the unpause above, so the game's handler runs with music and time
            // scale already set back.
            if (callback) Dispatcher::InvokeAsync([callback, result] { callback(result); });
        });
    };
}

bool AdvertisementManager::interstitialScan(const InterstitialCallback& callback, InterstitialKind kind) {
    int served = -1;
    IAdManager* a = scan(Probe::Interstitial, nextIndexForInterstitial, served);
    InterstitialCallback wrapper = interstitialWrapper(callback);
    if (!a) {
        bn::Log::info("KESTO: NO Interstitial ready");
        // Goes through the wrapper so that the game hears about this failure the same way as about
        // one reported by an adapter.
        wrapper(AdResult::Failed);
        return false;
    }
    bn::Log::info("KESTO: Interstitial from provider {}", served);
    // Paused before the adapter is asked: an adapter that fails at once (inside the call) unpauses
    // again through the wrapper, and the request then answers false.
    auto failedAtOnce = std::make_shared<bool>(false);
    pauseAll();
    a->ShowInterstitialByKind(kind, [wrapper, failedAtOnce](AdResult r) {
        noteSynchronousFailure(*failedAtOnce, r);
        wrapper(r);
    });
    // Returning here skips SetLastShownAd, so an ad that never appeared doesn't start the waiting
    // time for the next interstitial.
    if (*failedAtOnce) return false;
    SetLastShownAd(AdType::Intertstitial);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

bool AdvertisementManager::isRewardedVideoReady() const {
    if (!EnableRewardedVideo()) return false;
    // Development builds answer true even with no adapter ready, matching showRewardedVideo, which
    // then grants a simulated reward.
    if (bn::Application::isDevelopmentBuild()) return true;
    return anyReady(Probe::Rewarded);
}

RewardedAdCallback AdvertisementManager::rewardedWrapper(RewardedAdCallback callback) {
    bn::Ref<AdvertisementManager> self(this);
    return [self, callback](AdResult result, const std::string& type, double amount) {
        // The reward type arrives by reference and is captured by value, because delivery may
        // happen after the adapter's string is gone.
        Dispatcher::InvokeAsync([self, callback, result, type, amount] {
            // Tracked on Rewarded and not on Closed, so a video closed early isn't counted. The
            // unpause below waits for an end result, as Rewarded can arrive while the video is
            // still open.
            if (result == AdResult::Rewarded) MessageManager::Post(MessageIds::AnalyticsManagerTrackRewardedVideo);
            if (result == AdResult::Skipped || result == AdResult::Failed || result == AdResult::NotReady ||
                result == AdResult::Closed)
                if (AdvertisementManager* m = self.get()) m->unpauseAll();
            if (callback) Dispatcher::InvokeAsync([callback, result, type, amount] { callback(result, type, amount); });
        });
    };
}

bool AdvertisementManager::showRewardedVideo(const RewardedAdCallback& callback) {
    // When rewarded videos are disabled the callback is not called; the false result is the one
    // signal the caller gets.
    if (!EnableRewardedVideo()) return false;
    if (auto* cmp = CMP::CMPManager::Instance()) {
        const bool opened = cmp->TryShowConsentBanner([callback](bool shown) {
            if (!shown) return;
            bn::Log::info("KESTO: Consent popup closed, CALLBACK.");
            // The player asked for a reward and got the consent window, so a shown window is paid
            // as a reward of amount 1 instead of the plain Shown an interstitial reports.
            if (callback) Dispatcher::InvokeAsync([callback] { callback(AdResult::Rewarded, kRewardType, 1); });
        });
        if (opened) {
            bn::Log::info("KESTO: Consent popup opened, rewarding.");
            return false;
        }
    }
    int served = -1;
    IAdManager* a = scan(Probe::Rewarded, nextIndexForRewarded, served);
    RewardedAdCallback wrapper = rewardedWrapper(callback);
    if (!a) {
        bn::Log::info("KESTO: Rewarded Video not shown ");
        if (bn::Application::isDevelopmentBuild()) {
            // Simulates a full viewing in development builds: Rewarded first, then Closed, the
            // order in which the wrapper tracks the reward and then unpauses. The method still
            // returns false, since no video was opened.
            wrapper(AdResult::Rewarded, kRewardType, 1);
            wrapper(AdResult::Closed, kRewardType, 1);
        } else {
            wrapper(AdResult::Failed, kRewardType, 1);
        }
        return false;
    }
    bn::Log::info("KESTO: Rewarded Video from provider {}", served);
    // Shared ownership because the adapter may keep the callback and report long after this method
    // has returned, when a local bool would no longer exist.
    auto failedAtOnce = std::make_shared<bool>(false);
    pauseAll();  // before the adapter is asked, as for interstitials
    a->ShowRewardedVideo([wrapper, failedAtOnce](AdResult r, const std::string& type, double amount) {
        noteSynchronousFailure(*failedAtOnce, r);
        wrapper(r, type, amount);
    });
    // A failure within the call leaves the last-ad time untouched, so the reward-based waiting
    // time applies only after a video the adapter accepted.
    if (*failedAtOnce) return false;
    SetLastShownAd(AdType::Rewarded);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Banners

bool AdvertisementManager::showBanner() {
    if (!EnableBanner()) {
        bn::Log::warn("Banner are not enabled in {}", gameObject()->name());
        return false;
    }
    if (isNoAds()) {
        bn::Log::warn("Kesto.AdvertisementManager: the no-ads flag is set, no banner");
        return false;
    }
    // EnableBanner() was true above, which requires settings to exist, so the dereference relies
    // on that check staying first.
    const KestoSettings& s = *settings;
    const double played = KestoManager::GetGameTime();
    const SinceInstall since = sinceInstall();
    const int launches = KestoManager::GetNumAppLaunch();
    bn::Log::info("KESTO: LIMITADOR PUBLI BANNER >> {}",
                  limitsSummary(played, s.playedTimeBeforeFirstBanner, since.minutes, s.minutesBeforeFirstBanner,
                                since.days, s.daysBeforeFirstBanner, launches, s.numLaunchesBeforeFirstBanner));
    // Unlike the interstitial check, equality passes here: with a limit of 0, a player with 0
    // seconds played can get a banner.
    if (played < s.playedTimeBeforeFirstBanner) {
        bn::Log::info("KESTO: Not enough time played (seconds) before first banner.: {} / {}", played,
                      s.playedTimeBeforeFirstBanner);
        return false;
    }
    if (since.minutes < s.minutesBeforeFirstBanner) {
        bn::Log::info("KESTO: Not enough minutes before first banner : {} / {}", since.minutes,
                      s.minutesBeforeFirstBanner);
        return false;
    }
    if (since.days < s.daysBeforeFirstBanner) {
        bn::Log::info("KESTO: Not enough days before first banner : {} / {}", since.days, s.daysBeforeFirstBanner);
        return false;
    }
    if (launches < s.numLaunchesBeforeFirstBanner) {
        bn::Log::info("KESTO: Not enough appLaunches before first banner : {} / {}", launches,
                      s.numLaunchesBeforeFirstBanner);
        return false;
    }
    int served = -1;
    IAdManager* a = scan(Probe::Banner, nextIndexForBanner, served);
    if (!a) {
        bn::Log::info("KESTO: Banner not shown ");
        return false;
    }
    bn::Log::info("KESTO: Banner from provider {}", served);
    // Banners neither pause the game nor pass a callback, so true means an adapter was asked, not
    // that a banner is visible.
    a->ShowBanner(s.bannerPosition);
    MessageManager::Post(MessageIds::AdvertisementManagerShowBanner);
    return true;
}

void AdvertisementManager::hideBanner() {
    if (!EnableBanner()) return;
    // The manager doesn't record which adapter served the banner, so it asks all live ones to hide
    // theirs.
    for (std::size_t i = 0; i < _adManagers.size(); ++i)
        if (IAdManager* a = adManagerAt(i)) a->HideBanner();
}

// ---------------------------------------------------------------------------------------------
// Pausing around full-screen ads

void AdvertisementManager::pauseAll() {
    // The message goes out whatever the settings say, so listeners can react even when the
    // manager's own music and game pausing is switched off.
    MessageManager::Post(MessageIds::AdvertisementManagerPauseMusic);
    PauseMusic();
    PauseGame();
}
void AdvertisementManager::unpauseAll() {
    // Undoes the steps in the same order as pauseAll. It can also run with no pause before it, for
    // instance when no adapter was ready, so each step has to tolerate that.
    MessageManager::Post(MessageIds::AdvertisementManagerUnpauseMusic);
    UnpauseMusic();
    UnpauseGame();
}
void AdvertisementManager::PauseMusic() {
    // This setting alone decides; no platform is tested here. UnpauseMusic reads the same setting,
    // so changing it while an ad is open would leave the music paused or unpause music that was
    // not paused here.
    if (!settings || !settings->UsePauseMusicOnAndroid) return;
    bn::Log::info("//----------> PauseMusic");
    if (auto* a = bn::AudioSystem::find()) a->setPaused(true);
}
void AdvertisementManager::UnpauseMusic() {
    if (!settings || !settings->UsePauseMusicOnAndroid) return;
    bn::Log::info("//----------> UnpauseMusic");
    if (auto* a = bn::AudioSystem::find()) a->setPaused(false);
}
void AdvertisementManager::PauseGame() {
    if (!settings || !settings->UsePauseGameOnAndroid) return;
    bn::Log::info("//----------> PauseGame");
    // A scale of 0 stops scaled game time, so work that must go on during an ad can't depend on
    // it.
    bn::Time::setTimeScale(0);
}
void AdvertisementManager::UnpauseGame() {
    if (!settings || !settings->UsePauseGameOnAndroid) return;
    bn::Log::info("//----------> UnpauseGame");
    // Sets the scale to 1 whatever it was before the ad; pauseAll saves no earlier value.
    bn::Time::setTimeScale(1);
}

BN_REGISTER(AdvertisementManager) {
    // Only the selector and the mediation type are registered as fields here. The scan indexes,
    // the last-ad data and the adapter list are built up at run time.
    c.field("usePrimesSelector", &AdvertisementManager::usePrimesSelector);
    c.enumField("mediationType", &AdvertisementManager::mediationType, {"FirstServed", "Sequential", "Random"});
}

}  // namespace kesto
