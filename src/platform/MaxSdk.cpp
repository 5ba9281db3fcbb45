// SPDX-License-Identifier: MIT

#include "platform/MaxSdk.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <random>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Widgets.h"
#include "platform/DeviceProfile.h"
#include "platform/SdkThread.h"

namespace platform {
namespace {
// Simulates ad loads, shows and payouts without any network. Calls on MaxSdk change the state
// behind st() and queue later steps with at(); pump() runs those that are due, and raise() carries
// the resulting events to the SDK thread. A full-screen ad goes from loadFullscreen through
// showFullscreen to finishShow, while the single banner keeps a few flags that updateStrip turns
// into a strip on screen. The state has no lock, so it belongs to the main thread; just the
// listener table is shared and guarded by a mutex. Full-screen loads asked before InitializeSdk
// has been answered fail.
constexpr double kInitSeconds = 0.3;           // SDK initialisation answer
constexpr double kBannerRetrySeconds = 30.0;   // a banner that did not fill tries again
constexpr double kRevenueDelaySeconds = 0.05;  // impression revenue follows the display
constexpr const char* kCardPrefab = "prefabs/AdCard.json";
constexpr const char* kBannerPrefab = "prefabs/AdBanner.json";
constexpr const char* kNetworkName = "AppLovin";

const DeviceProfile& profile() { return DeviceProfile::current(); }
// Cards and the banner strip are drawn in a window, and headless when the profile asks (screenshots).
bool visual() { return !bn::Application::headless() || profile().get<bool>("ads.interactive", false); }
// Read from the profile at each use. A negative length counts as 0, and then a rewarded ad pays
// however soon it is closed.
double showSeconds() { return std::max(0.0, profile().get<double>("ads.showSeconds", 5.0)); }

// A unit goes from idle to loading, then to loaded or back to idle, and showing it makes it idle
// again. The two flags are never both true.
struct AdUnit {
    bool loading = false, loaded = false;
};
// The one full-screen ad on screen. The start time does double duty: it measures how long the ad
// ran and tells one show from the next for the close timer.
struct Showing {
    bool active = false;
    MaxAdKind kind = MaxAdKind::Interstitial;
    std::string unit, placement;
    double start = 0;
    bn::Ref<bn::GameObject> card;
};
// The three flags are independent: the banner can be asked to show before it has loaded, or load
// while hidden. The strip exists only while all three hold and drawing is on.
struct Banner {
    bool created = false, loaded = false, visible = false;
    std::string unit;
    bn::Ref<bn::GameObject> strip;
};
// An action waiting for its time on the real-time clock. The sequence number settles ties, so
// actions due at the same moment run in the order they were queued.
struct Scheduled {
    double due;
    unsigned long seq;
    std::function<void()> action;
};

// Main-thread state: requests, the schedule and the screen objects.
struct State {
    std::map<std::string, std::string> extras;
    bool consent = false, doNotSell = false, ageRestricted = false, initStarted = false, initialized = false;
    std::string sdkKey, userId;
    std::map<std::string, AdUnit> units;  // keyed by kind prefix + ad unit id
    Showing showing;
    Banner banner;
    std::vector<Scheduled> schedule;
    unsigned long seq = 0;
    // Counts failed loads across all ad kinds, so interstitials, rewarded ads and the banner step
    // through one shared list of failure codes.
    std::size_t failureTurn = 0;
    std::minstd_rand rng{1};
    bool seeded = false;
    // Indexed by the value of MaxAdKind, which has four enumerators; a fifth kind needs a longer
    // array.
    int loads[4] = {0, 0, 0, 0};
    bn::Ref<bn::GameObject> driver;
};
State& st() {
    static State s;
    return s;
}

// Listeners are read on the SDK thread: guarded.
struct Listeners {
    std::mutex mutex;
    std::map<int, std::pair<MaxAdKind, MaxListener>> byId;
    int next = 1;
};
Listeners& listeners() {
    static Listeners l;
    return l;
}

double now() { return bn::Engine::exists() ? bn::Engine::get().time().realtime : 0.0; }

// Called from at(), so the first queued action creates the driver and later ones find it in place.
// It has to outlive scene changes, or queued answers would stop arriving.
void ensureDriver() {
    if (!bn::Engine::exists() || st().driver.get()) return;
    bn::GameObject* g = bn::Engine::get().createObject("MaxSdk");
    g->addComponent<MaxSdkDriver>();
    bn::dontDestroyOnLoad(g);
    st().driver = g;
}

// The due time is fixed at the moment of the call. With the clock at 10.0 and a delay of 1, the
// action runs in the first pump at 11.0 or later. A delay of 0 still goes through the queue, so a
// caller never gets its answer from inside its own call.
void at(double delay, std::function<void()> action) {
    ensureDriver();
    st().schedule.push_back({now() + std::max(0.0, delay), st().seq++, std::move(action)});
}

// Raises the event on the SDK thread, to the listeners of its kind subscribed at that moment.
void raise(MaxEvent ev) {
    // The event moves into the job, so it does not depend on state that may change before the SDK
    // thread gets to it.
    SdkThread::post([ev = std::move(ev)] {
        // The listeners are copied under the lock and called after it is released. A listener may
        // therefore subscribe or unsubscribe without deadlocking on the non-recursive mutex; one
        // removed after the copy was made can still get this event.
        std::vector<MaxListener> targets;
        {
            std::lock_guard lock(listeners().mutex);
            for (auto& [id, entry] : listeners().byId)
                if (entry.first == ev.kind) targets.push_back(entry.second);
        }
        for (auto& l : targets) l(ev);
    });
}

const char* formatName(MaxAdKind k) {
    switch (k) {
    case MaxAdKind::Interstitial: return "INTER";
    case MaxAdKind::Rewarded: return "REWARDED";
    case MaxAdKind::Banner: return "BANNER";
    case MaxAdKind::Sdk: break;
    }
    return "";
}

MaxAdInfo adInfo(MaxAdKind kind, const std::string& unit, const std::string& placement) {
    MaxAdInfo i;
    i.AdUnitIdentifier = unit;
    i.AdFormat = formatName(kind);
    i.NetworkName = kNetworkName;
    i.NetworkPlacement = unit + "-standin";
    i.Placement = placement;
    i.RevenuePrecision = "estimated";
    // The same figure goes into each event built here, not just RevenuePaid, so the event type has
    // to be checked before revenue is added up.
    i.Revenue = profile().get<double>("ads.revenue", 0.002);
    return i;
}

MaxEvent event(MaxAdKind kind, MaxEventType type, const std::string& unit, const std::string& placement = {}) {
    MaxEvent ev;
    ev.kind = kind;
    ev.type = type;
    ev.adUnitId = unit;
    ev.adInfo = adInfo(kind, unit, placement);
    return ev;
}

MaxEvent failure(MaxAdKind kind, MaxEventType type, const std::string& unit, MaxErrorCode code) {
    MaxEvent ev = event(kind, type, unit);
    ev.error = code;
    return ev;
}

// The prefix keeps the kinds apart: one id used for both gives "INTER:abc" and "REWARDED:abc",
// each with its own load state.
std::string unitKey(MaxAdKind kind, const std::string& unit) { return std::string(formatName(kind)) + ":" + unit; }

// The next load's answer, drawn from the profile.
bool fills() {
    State& s = st();
    // Seeded once per State, so a given seed repeats the same run of answers until reset() starts
    // it over. All ad kinds draw from this one sequence, so the order of the loads matters.
    if (!s.seeded) {
        s.rng.seed(static_cast<unsigned>(std::max(1, profile().get<int>("ads.seed", 1))));
        s.seeded = true;
    }
    const double rate = std::clamp(profile().get<double>("ads.fillRate", 1.0), 0.0, 1.0);
    // Rates of 1 and 0 are decided without a draw and leave the random sequence where it was.
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(s.rng) < rate;
}

MaxErrorCode nextFailureCode() {
    const auto names = profile().get<std::vector<std::string>>("ads.failureCodes", {"NoFill"});
    if (names.empty()) return MaxErrorCode::NoFill;
    // With the names NoFill and NoNetwork, the first failure answers NoFill, the second NoNetwork
    // and the third NoFill again.
    const std::string& name = names[st().failureTurn++ % names.size()];
    MaxErrorCode c = MaxErrorCode::NoFill;
    if (!parseMaxErrorCode(name, c))
        bn::Log::warn("ad SDK stand-in: unknown failure code \"{}\", answering NoFill", name);
    return c;
}

void loadFullscreen(MaxAdKind kind, const std::string& unit) {
    // Counted before any check, so loadRequests() also includes loads that are refused or ignored.
    ++st().loads[static_cast<int>(kind)];
    if (!st().initialized) {
        at(0, [kind, unit] { raise(failure(kind, MaxEventType::LoadFailed, unit, MaxErrorCode::Unspecified)); });
        return;
    }
    AdUnit& u = st().units[unitKey(kind, unit)];
    // No event follows in this case; the caller gets the answer of the load already running, or
    // finds the ad ready.
    if (u.loading || u.loaded) return;  // one ad per unit, as the SDK keeps it
    u.loading = true;
    at(profile().get<double>("ads.loadLatencySeconds", 1.0), [kind, unit] {
        // Looked up again by key instead of keeping a reference from the request, because reset()
        // replaces the whole map.
        AdUnit& a = st().units[unitKey(kind, unit)];
        if (!a.loading) return;  // dropped by a reset
        a.loading = false;
        if (fills()) {
            // Set before the event is posted, so a listener that reacts to Loaded finds the ad
            // ready.
            a.loaded = true;
            raise(event(kind, MaxEventType::Loaded, unit));
        } else {
            raise(failure(kind, MaxEventType::LoadFailed, unit, nextFailureCode()));
        }
    });
}

// Uses find so that asking about an unknown unit does not add an entry for it.
bool ready(MaxAdKind kind, const std::string& unit) {
    auto it = st().units.find(unitKey(kind, unit));
    return it != st().units.end() && it->second.loaded;
}

// A missing root, child or label is passed over silently, so a prefab may leave out any of these
// texts.
void setText(bn::GameObject* root, std::string_view path, const std::string& text) {
    if (!root) return;
    if (bn::Transform* t = root->transform()->find(std::string(path)))
        if (auto* label = t->gameObject()->getComponent<bn::Text>()) label->text = text;
}

// The single end of a show, reached from the close button, CloseAd() and the headless timer. The
// active check makes a second call harmless.
void finishShow() {
    Showing& s = st().showing;
    if (!s.active) return;
    // With a 5 second ad started at 10, closing at 14 gives 4 and no reward, closing at 15 gives 5
    // and pays. The small slack is wider than the one in pump(), so a timer that fires right at
    // the end still counts as watched.
    const bool watched = now() - s.start + 1e-6 >= showSeconds();
    if (s.kind == MaxAdKind::Rewarded && watched) {
        MaxEvent ev = event(s.kind, MaxEventType::RewardReceived, s.unit, s.placement);
        ev.reward = {profile().get<std::string>("ads.reward.label", "coins"),
                     profile().get<int>("ads.reward.amount", 1)};
        raise(ev);
    }
    // Hidden comes after RewardReceived, so a listener waiting for Hidden already knows whether
    // the reward was earned.
    raise(event(s.kind, MaxEventType::Hidden, s.unit, s.placement));
    if (bn::GameObject* c = s.card.get()) bn::destroy(c);
    // Cleared last, because the events above are built from these fields.
    s = Showing{};
}

void openCard(MaxAdKind kind) {
    std::string err;
    const bn::Prefab* pf = bn::Assets::load<bn::Prefab>(kCardPrefab, err);
    if (!pf || !pf->root) {
        bn::Log::error("ad SDK stand-in: the ad card could not be loaded: {}", err);
        return;
    }
    bn::GameObject* card = bn::Engine::get().instantiate(*pf->root, nullptr);
    bn::dontDestroyOnLoad(card);
    st().showing.card = card;
    setText(card, "Panel/Advertiser", profile().get<std::string>("ads.advertiser", "Lantern Tea House"));
    setText(card, "Panel/Kind", kind == MaxAdKind::Rewarded ? "Rewarded video" : "Advertisement");
    if (bn::Transform* b = card->transform()->find("Panel/Close")) {
        // Hidden until pump() sees the countdown end, so the button cannot cut the ad short.
        b->gameObject()->setActive(false);
        if (auto* button = b->gameObject()->getComponent<bn::Button>()) button->onClick.add([] { finishShow(); });
        // Keyboard and pad: the card takes the focus from the screen under it; Enter / A reach the
        // X once it shows, and from then on the back key presses it (see pump).
        card->addComponent<bn::FocusScope>()->firstSelected = b->gameObject();
    }
}

void showFullscreen(MaxAdKind kind, const std::string& unit, const std::string& placement) {
    Showing& s = st().showing;
    // Checked before readiness, so a show during another ad answers FullscreenAdAlreadyShowing
    // even when its own unit has nothing loaded.
    if (s.active) {
        at(0, [kind, unit] {
            raise(failure(kind, MaxEventType::DisplayFailed, unit, MaxErrorCode::FullscreenAdAlreadyShowing));
        });
        return;
    }
    if (!ready(kind, unit)) {
        at(0, [kind, unit] {
            raise(failure(kind, MaxEventType::DisplayFailed, unit, MaxErrorCode::FullscreenAdNotReady));
        });
        return;
    }
    // Spent before the display failure below is decided, so a failed display also uses up the ad
    // and a new load is needed.
    st().units[unitKey(kind, unit)].loaded = false;  // an ad is shown once
    if (profile().get<bool>("ads.displayFails", false)) {
        at(0, [kind, unit] { raise(failure(kind, MaxEventType::DisplayFailed, unit, MaxErrorCode::Unspecified)); });
        return;
    }
    s = Showing{true, kind, unit, placement, now(), {}};
    raise(event(kind, MaxEventType::Displayed, unit, placement));
    // The values are captured by copy, so the revenue event is still raised if the ad has closed
    // in the meantime.
    at(kRevenueDelaySeconds,
       [kind, unit, placement] { raise(event(kind, MaxEventType::RevenuePaid, unit, placement)); });
    if (!visual()) {
        const double closeAt = profile().get<double>("ads.closeAfterSeconds", showSeconds());
        const double start = s.start;
        // The start time ties the timer to its own show. If an ad started at 10 is closed by
        // CloseAd() at 12 and another starts at 13, the timer due at 15 finds 13 instead of 10 and
        // leaves the new ad open.
        at(closeAt, [start] {
            if (st().showing.active && st().showing.start == start) finishShow();
        });
    } else {
        openCard(kind);
    }
}

// Used for both the drawn strip and GetBannerLayout(), which keeps the two in agreement. At a
// screen height of 1000 the default of 7.8 percent gives 78 pixels.
float bannerHeightPixels() {
    const double pct = std::clamp(profile().get<double>("ads.bannerHeightPercent", 7.8), 0.0, 50.0);
    return static_cast<float>(pct / 100.0 * bn::Application::screenHeight());
}

// Brings the strip in line with the flags: creates it when wanted and absent, destroys it when no
// longer wanted, and otherwise does nothing. Call it after any change to a flag.
void updateStrip() {
    Banner& b = st().banner;
    const bool want = b.created && b.loaded && b.visible && visual();
    bn::GameObject* strip = b.strip.get();
    if (!want) {
        if (strip) bn::destroy(strip);
        b.strip.reset();
        return;
    }
    if (strip) return;
    std::string err;
    const bn::Prefab* pf = bn::Assets::load<bn::Prefab>(kBannerPrefab, err);
    if (!pf || !pf->root) {
        bn::Log::error("ad SDK stand-in: the banner could not be loaded: {}", err);
        return;
    }
    strip = bn::Engine::get().instantiate(*pf->root, nullptr);
    bn::dontDestroyOnLoad(strip);
    b.strip = strip;
    if (bn::Transform* t = strip->transform()->find("Strip"))
        if (auto* rt = t->gameObject()->getComponent<bn::RectTransform>()) {
            // Pixels are turned back into a fraction of the screen, 78 of 1000 giving 0.078. The
            // anchors then span the full width from the bottom edge up to that fraction, and the
            // zero sizeDelta adds nothing to it. The lower bound of 1 avoids dividing by zero.
            const float pct = bannerHeightPixels() / static_cast<float>(std::max(1, bn::Application::screenHeight()));
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, pct};
            rt->sizeDelta = {0, 0};
        }
    setText(strip, "Strip/Label", "Ad  \xC2\xB7  " + profile().get<std::string>("ads.advertiser", "Lantern Tea House"));
}

// Repeats itself after each failure until one load fills, and each try adds to the load count.
// Once filled, the banner is not requested again.
void loadBanner() {
    ++st().loads[static_cast<int>(MaxAdKind::Banner)];
    at(profile().get<double>("ads.loadLatencySeconds", 1.0), [] {
        Banner& b = st().banner;
        if (!b.created) return;
        if (fills()) {
            b.loaded = true;
            raise(event(MaxAdKind::Banner, MaxEventType::Loaded, b.unit));
            // An impression needs the banner both loaded and visible. Here loading came second;
            // ShowBanner() covers the case where showing came second.
            if (b.visible) raise(event(MaxAdKind::Banner, MaxEventType::RevenuePaid, b.unit));
            updateStrip();
        } else {
            raise(failure(MaxAdKind::Banner, MaxEventType::LoadFailed, b.unit, nextFailureCode()));
            at(kBannerRetrySeconds, [] {
                if (st().banner.created && !st().banner.loaded) loadBanner();
            });
        }
    });
}
}  // namespace

// Also the source of names for parseMaxErrorCode(). A value outside the enum reads as Unspecified.
const char* maxErrorCodeName(MaxErrorCode c) {
    switch (c) {
    case MaxErrorCode::Unspecified: return "Unspecified";
    case MaxErrorCode::NoFill: return "NoFill";
    case MaxErrorCode::AdLoadFailed: return "AdLoadFailed";
    case MaxErrorCode::NetworkError: return "NetworkError";
    case MaxErrorCode::NetworkTimeout: return "NetworkTimeout";
    case MaxErrorCode::NoNetwork: return "NoNetwork";
    case MaxErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
    case MaxErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
    }
    return "Unspecified";
}

// Compares with the names from maxErrorCodeName(), so a new code must be added both to that switch
// and to this list. On failure the output is left as it was, which nextFailureCode() relies on for
// its NoFill default.
bool parseMaxErrorCode(std::string_view name, MaxErrorCode& out) {
    for (MaxErrorCode c : {MaxErrorCode::Unspecified, MaxErrorCode::NoFill, MaxErrorCode::AdLoadFailed,
                           MaxErrorCode::NetworkError, MaxErrorCode::NetworkTimeout, MaxErrorCode::NoNetwork,
                           MaxErrorCode::FullscreenAdAlreadyShowing, MaxErrorCode::FullscreenAdNotReady})
        if (name == maxErrorCodeName(c)) {
            out = c;
            return true;
        }
    return false;
}

const char* maxEventTypeName(MaxEventType t) {
    // Must stay in the order of MaxEventType, since the enum value is the index and no range check
    // is made.
    static constexpr const char* names[] = {"Initialized", "Loaded", "LoadFailed",     "DisplayFailed", "Displayed",
                                            "Clicked",     "Hidden", "RewardReceived", "RevenuePaid"};
    return names[static_cast<int>(t)];
}

std::string MaxAdInfo::toString() const {
    return fmt::format(
        "[MediatedNetworkInfo name: {}, adUnitId: {}, adFormat: {}, placement: {}, networkPlacement: {}, revenue: {}, "
        "revenuePrecision: {}]",
        NetworkName, AdUnitIdentifier, AdFormat, Placement, NetworkPlacement, Revenue, RevenuePrecision);
}

void MaxSdk::SetExtraParameter(const std::string& key, const std::string& value) { st().extras[key] = value; }
std::string MaxSdk::ExtraParameter(const std::string& key) {
    auto it = st().extras.find(key);
    return it == st().extras.end() ? std::string() : it->second;
}
void MaxSdk::SetHasUserConsent(bool on) { st().consent = on; }
void MaxSdk::SetDoNotSell(bool on) { st().doNotSell = on; }
void MaxSdk::SetIsAgeRestrictedUser(bool on) { st().ageRestricted = on; }
void MaxSdk::SetSdkKey(const std::string& key) { st().sdkKey = key; }  // memory only
void MaxSdk::SetUserId(const std::string& id) { st().userId = id; }
bool MaxSdk::HasUserConsent() { return st().consent; }
bool MaxSdk::DoNotSell() { return st().doNotSell; }

// Ids count up from 1 and are not reused, even after reset(), so a late Unsubscribe() with an old
// id cannot remove a newer listener.
int MaxSdk::Subscribe(MaxAdKind kind, MaxListener listener) {
    std::lock_guard lock(listeners().mutex);
    const int id = listeners().next++;
    listeners().byId[id] = {kind, std::move(listener)};
    return id;
}
void MaxSdk::Unsubscribe(int id) {
    std::lock_guard lock(listeners().mutex);
    listeners().byId.erase(id);
}

void MaxSdk::InitializeSdk() {
    // Further calls do nothing, so Initialized is raised once, 0.3 seconds after the first call.
    if (st().initStarted) return;
    st().initStarted = true;
    at(kInitSeconds, [] {
        // Set before the event goes out, so a listener may start loading as soon as it hears of
        // it. The default MaxEvent is already of kind Sdk and type Initialized.
        st().initialized = true;
        raise(MaxEvent{});
    });
}
bool MaxSdk::IsInitialized() { return st().initialized; }

void MaxSdk::LoadInterstitial(const std::string& u) { loadFullscreen(MaxAdKind::Interstitial, u); }
bool MaxSdk::IsInterstitialReady(const std::string& u) { return ready(MaxAdKind::Interstitial, u); }
void MaxSdk::ShowInterstitial(const std::string& u, const std::string& p) {
    showFullscreen(MaxAdKind::Interstitial, u, p);
}
void MaxSdk::LoadRewardedAd(const std::string& u) { loadFullscreen(MaxAdKind::Rewarded, u); }
bool MaxSdk::IsRewardedAdReady(const std::string& u) { return ready(MaxAdKind::Rewarded, u); }
void MaxSdk::ShowRewardedAd(const std::string& u, const std::string& p) { showFullscreen(MaxAdKind::Rewarded, u, p); }
bool MaxSdk::CloseAd() {
    if (!st().showing.active) return false;
    finishShow();
    return true;
}
bool MaxSdk::AdOnScreen() { return st().showing.active; }

void MaxSdk::CreateBanner(const std::string& unit, MaxBannerPosition) {
    Banner& b = st().banner;
    if (b.created) return;
    b.created = true;
    b.unit = unit;
    loadBanner();
}
void MaxSdk::SetBannerWidth(const std::string&, float) {}
void MaxSdk::SetBannerExtraParameter(const std::string&, const std::string& key, const std::string& value) {
    st().extras["banner:" + key] = value;
}
void MaxSdk::SetBannerBackgroundColor(const std::string&, float, float, float, float) {}
void MaxSdk::ShowBanner(const std::string&) {
    Banner& b = st().banner;
    const bool wasVisible = b.visible;
    b.visible = true;
    // Only a change from hidden to visible counts as an impression: calling this twice pays once,
    // while hiding and showing again pays a second time.
    if (!wasVisible && b.loaded) raise(event(MaxAdKind::Banner, MaxEventType::RevenuePaid, b.unit));
    updateStrip();
}
void MaxSdk::HideBanner(const std::string&) {
    st().banner.visible = false;
    updateStrip();
}
bool MaxSdk::BannerVisible() { return st().banner.created && st().banner.loaded && st().banner.visible; }
MaxRect MaxSdk::GetBannerLayout(const std::string&) {
    // Depends on loading alone, so a loaded but hidden banner still reports its area.
    if (!st().banner.loaded) return {};
    return {0, 0, static_cast<float>(bn::Application::screenWidth()), bannerHeightPixels()};
}

void MaxSdk::ShowMediationDebugger() {
    bn::Log::info("ad SDK stand-in: mediation debugger (no networks besides the stand-in)");
}

void MaxSdk::pump(double t) {
    State& s = st();
    for (;;) {
        // The schedule is kept unsorted, so each round searches for the earliest entry. An action
        // queued with no delay by another action can thus still run in this same pump.
        auto first = std::min_element(s.schedule.begin(), s.schedule.end(), [](const Scheduled& a, const Scheduled& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        if (first == s.schedule.end() || first->due > t + 1e-9) break;
        // Moved out and erased before the call, because the action may add to the schedule and
        // invalidate the iterator.
        auto action = std::move(first->action);
        s.schedule.erase(first);
        action();  // may schedule more
    }
    Showing& sh = s.showing;
    if (sh.active)
        if (bn::GameObject* card = sh.card.get()) {
            // With a 5 second ad started at 10, at 12.3 there are 2.7 seconds left and the label
            // reads 3; from 15 on it is empty.
            const double left = showSeconds() - (t - sh.start);
            setText(card, "Panel/Countdown", left > 0 ? fmt::format("{}", static_cast<int>(std::ceil(left))) : "");
            if (bn::Transform* b = card->transform()->find("Panel/Close"))
                if (left <= 0 && !b->gameObject()->activeSelf()) {
                    b->gameObject()->setActive(true);
                    if (auto* scope = card->getComponent<bn::FocusScope>())
                        scope->onCancelCalls = {b->gameObject()->path() + ".Click"};
                }
        }
}

void MaxSdk::reset() {
    if (bn::Engine::exists()) {
        if (bn::GameObject* c = st().showing.card.get()) bn::destroy(c);
        if (bn::GameObject* c = st().banner.strip.get()) bn::destroy(c);
        if (bn::GameObject* d = st().driver.get()) bn::destroy(d);
    }
    // Also drops queued actions and restarts the random sequence and the failure turn, so a run
    // after a reset repeats from the start. The next at() creates a new driver.
    st() = State{};
    // Events already posted to the SDK thread look up listeners when they run, so after this they
    // reach only those subscribed since.
    std::lock_guard lock(listeners().mutex);
    listeners().byId.clear();
}

int MaxSdk::loadRequests(MaxAdKind kind) { return st().loads[static_cast<int>(kind)]; }

// Passes the same clock that now() reads, so due times and the pump time can be compared directly.
void MaxSdkDriver::update() { MaxSdk::pump(bn::Engine::get().time().realtime); }

BN_REGISTER(MaxSdkDriver) {}

}  // namespace platform
