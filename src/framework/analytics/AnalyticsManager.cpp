// SPDX-License-Identifier: MIT

#include "framework/analytics/AnalyticsManager.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <typeinfo>
#include "engine/core/Clock.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/analytics/AnalyticsControllers.h"
#include "framework/consent/CMPManager.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/KestoManager.h"
#include "framework/core/LogoManager.h"
#include "framework/core/PrefsFile.h"
#include "platform/DeviceProfile.h"

namespace kesto {

// Passes game reports on to the provider controllers registered with the one current manager.
// Reports arrive as messages, unpacked by the On... handlers, or as direct calls to the static
// Track functions, where both paths meet. Those functions drop a report when there is no manager
// or when the settings switch or list that governs it says no; otherwise forEach() hands it to the
// live controllers. Ad reports take a longer way: they raise a flag, and update() advances a
// stored counter and reports only at milestones. start() has to settle the settings first, because
// the controllers, handlers and both routines depend on them.
bn::Ref<AnalyticsManager> AnalyticsManager::instance_;

namespace {
// Shared empty list for the getters that return a const reference: with no analytics settings they
// still need an object that outlives the call.
const std::vector<int> kNoInts;

// The replaceable time source behind now(). It is a function-local static, so it is built on first
// use and does not depend on the order in which globals are initialised.
AnalyticsManager::Clock& clock() {
    static AnalyticsManager::Clock c;
    return c;
}

// An empty clock falls back to the engine's time, so setClock() with an empty function undoes a
// replacement.
std::chrono::system_clock::time_point now() { return clock() ? clock()() : bn::Clock::now(); }

// "yyyy-MM-dd" of the local date of a time point plus `days` calendar days (not days of 24 hours,
// which a change to or from summer time would move by one).
std::string localDate(std::chrono::system_clock::time_point t, int days = 0) {
    using namespace std::chrono;
    const std::time_t tt = system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // tm counts years from 1900 and months from 0, hence the two corrections. Going through
    // sys_days makes the addition a plain day count that rolls over months and years: 31 January
    // plus 1 gives 1 February.
    const year_month_day date{sys_days{year{tm.tm_year + 1900} / (tm.tm_mon + 1) / tm.tm_mday} +
                              std::chrono::days{days}};
    // The zero padding matters: the dates are later compared as text, and without it "9" would
    // sort after "10".
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()));
}

// Ordinal comparison ignoring case (the dates are digits and dashes, so plain ASCII folding).
int compareIgnoreCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast to unsigned char is required, since toupper is undefined for negative char
        // values.
        const int ca = std::toupper(static_cast<unsigned char>(a[i])),
                  cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // With an equal common part the shorter text sorts first, so an empty text comes before any
    // other.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Typed reads of message data: the value when present and of type T, else nullopt.
template <typename T>
std::optional<T> read(const std::optional<MessageData>& d, const char* key, bool* present = nullptr) {
    // The flag tells a missing key from a value of the wrong type; both return nullopt. It is
    // cleared first so that the early returns leave it false.
    if (present) *present = false;
    if (!d) return std::nullopt;
    auto it = d->find(key);
    if (it == d->end()) return std::nullopt;
    if (present) *present = true;
    if (const T* v = std::any_cast<T>(&it->second)) return *v;
    if constexpr (std::is_same_v<T, std::string>) {
        // A string literal put into a std::any is held as const char*, not std::string, so it
        // needs a cast of its own.
        if (const char* const* p = std::any_cast<const char*>(&it->second)) return std::string(*p);
    }
    if constexpr (std::is_same_v<T, float>) {
        // A literal such as 4.99 is held as double and is narrowed here. An int is not converted:
        // a price sent as 5 reads as nullopt.
        if (const double* p = std::any_cast<double>(&it->second)) return static_cast<float>(*p);
    }
    return std::nullopt;
}

// A present value that is not a string is handed on as an absent (empty) name.
std::string nameOr(const std::optional<MessageData>& d, const char* key, const char* def) {
    bool present = false;
    auto v = read<std::string>(d, key, &present);
    if (!present) return def;
    return v.value_or(std::string());
}

// Tolerates a null controller, which matches no provider.
bool isProvider(AnalyticsProviders p, const BaseAnalyticsController* c) { return c && c->provider() == p; }

}  // namespace

// ---------------- lifecycle ----------------

void AnalyticsManager::awake() {
    // The first manager stays. A later one destroys its whole game object, not just this
    // component, and never takes over instance_.
    if (AnalyticsManager* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
}

void AnalyticsManager::start() {
    // A duplicate turned away in awake() must not add controllers or observers if its start()
    // still runs.
    if (instance_.get() != this) return;
    KestoSettings* boot = nullptr;
    if (auto* logo = getComponentInParent<LogoSceneManager>()) boot = logo->settings();
    // Settings assigned beforehand win, then those of a LogoSceneManager on this object or a
    // parent, then the ones KestoManager holds.
    if (!settings) settings = boot ? boot : KestoManager::settings();
    if (!settings || !settings->LoadAnalyticsModule) return;
    // An empty provider list is accepted when a Kochava prefab is configured; only when both are
    // empty is there nothing to start.
    if (settings->analyticsProviders.empty() && settings->KochavaConfigurationPrefab.empty()) {
        bn::Log::error("No Analytics Providers selected on Settings file!");
        return;
    }
    // The one call that includes Firebase; the recurring check passes false and so neither adds
    // nor restarts it.
    ensureControllers(true);
    registerHandlers();
    startRoutine(CheckRetentionTracking());
    startRoutine(CheckGDPRConsentChange());
}

void AnalyticsManager::update() {
    if (mustTrackInterstitial) {
        // The flag is lowered before the work, so a request raised during the reports is kept for
        // the next update. Several requests between two updates count as one.
        mustTrackInterstitial = false;
        trackMilestone(kInterstitialsKey, numberOfInterstitialsToTrack(), "QL: Interstitial Event ", false);
    }
    if (mustTrackRewarded) {
        mustTrackRewarded = false;
        trackMilestone(kRewardedKey, numberOfRewardedToTrack(), "QL: Rewarded Event ", true);
    }
}

void AnalyticsManager::onDestroy() {
    // The observers are bound to this object and must be gone before it is. For a duplicate the
    // list is empty.
    removeHandlers();
    // Without the comparison, a duplicate being destroyed would clear the reference to the manager
    // still in use.
    if (instance_.get() == this) instance_.reset();
}

void AnalyticsManager::flushLater() {
    Dispatcher::InvokeAsync([] { PrefsFile::Flush(); });
}
// The argument is ignored, so a flush is requested for either value. The ad counters and retention
// dates live in PrefsFile and are what needs saving.
void AnalyticsManager::onApplicationPause(bool) { flushLater(); }
void AnalyticsManager::onApplicationQuit() { flushLater(); }

// ---------------- controllers ----------------

void AnalyticsManager::RegisterAnalyticsController(IAnalyticsController* controller) {
    if (!controller) return;
    // Registering twice would send every report twice. The entry must also be live: a new
    // controller may sit at the address of a destroyed one and still has to be added.
    for (const Entry& e : _analyticsControllers)
        if (e.controller == controller && e.live()) return;
    std::erase_if(_analyticsControllers, [](const Entry& e) { return !e.live(); });
    // The object id is stored beside the raw pointer to identify the object behind it. A
    // controller that is not a bn::Object gets a default id.
    auto* obj = dynamic_cast<bn::Object*>(controller);
    _analyticsControllers.push_back({controller, obj ? obj->id() : bn::ObjectId{}});
}

std::vector<IAnalyticsController*> AnalyticsManager::controllers() const {
    std::vector<IAnalyticsController*> out;
    for (const Entry& e : _analyticsControllers)
        if (e.live()) out.push_back(e.controller);
    return out;
}

// Liveness is asked at each entry's turn, so a controller destroyed by an earlier one's report is
// skipped. One registered during the report first hears the next one.
template <typename F>
void AnalyticsManager::forEach(F&& f) {
    // A copy: a controller may register another one during a report.
    const std::vector<Entry> list = _analyticsControllers;
    for (const Entry& e : list)
        if (e.live()) f(*e.controller);
}

// A controller found uninitialised is started again only when the settings do not make providers
// wait for the consent front, or the front is ready: the re-check must not start a service ahead
// of the user's consent.
bool AnalyticsManager::consentAllowsInit() const {
    if (!settings || !settings->providersMustWaitForCMP) return true;
    CMP::CMPManager* f = CMP::CMPManager::Instance();
    // A missing consent front counts as not ready, so waiting providers stay uninitialised until
    // one exists and reports readiness.
    return f && f->IsCMPReady();
}

// Adds a controller for each listed provider that has none on this object and calls Init() again
// on those not yet initialised. It runs repeatedly, and a controller whose IsInitialized() stays
// false gets Init() each time consent allows it, so Init() must bear repetition.
void AnalyticsManager::ensureControllers(bool includeFirebase) {
    if (!settings) return;
    for (AnalyticsProviders p : settings->analyticsProviders) {
        if (p == AnalyticsProviders::Firebase && !includeFirebase) continue;
        std::vector<BaseAnalyticsController*> present;
        // Collected anew for each provider, so a controller added earlier in this loop is found
        // and a provider listed twice does not get a second one.
        gameObject()->getComponents(present);
        auto it = std::find_if(present.begin(), present.end(), [p](auto* c) { return isProvider(p, c); });
        if (it == present.end()) {
            addControllerFor(*gameObject(), p);
        } else if (!(*it)->IsInitialized() && consentAllowsInit()) {
            (*it)->Init();
        }
    }
}

// ---------------- settings ----------------

const AnalyticsSettings* AnalyticsManager::analytics() const {
    // Null when there are no settings or they have no analytics part. The getters below then
    // answer false or an empty list, which silences the reports they govern.
    return settings && settings->analyticsSettings ? &*settings->analyticsSettings : nullptr;
}
const std::vector<int>& AnalyticsManager::dayToTrackRetention() const {
    return analytics() ? analytics()->dayToTrackRetention : kNoInts;
}
bool AnalyticsManager::homeScreen() const { return analytics() && analytics()->homeScreen; }
bool AnalyticsManager::login() const { return analytics() && analytics()->login; }
bool AnalyticsManager::share() const { return analytics() && analytics()->share; }
bool AnalyticsManager::invite() const { return analytics() && analytics()->invite; }
bool AnalyticsManager::rate() const { return analytics() && analytics()->rate; }
const std::vector<int>& AnalyticsManager::levelsToTrack() const {
    return analytics() ? analytics()->levelsToTrack : kNoInts;
}
bool AnalyticsManager::movesAdded() const { return analytics() && analytics()->movesAdded; }
bool AnalyticsManager::coinsAdded() const { return analytics() && analytics()->coinsAdded; }
bool AnalyticsManager::IAP() const { return analytics() && analytics()->IAP; }
const std::vector<int>& AnalyticsManager::numberOfInterstitialsToTrack() const {
    return analytics() ? analytics()->numberOfInterstitialsToTrack : kNoInts;
}
const std::vector<int>& AnalyticsManager::numberOfRewardedToTrack() const {
    return analytics() ? analytics()->numberOfRewardedToTrack : kNoInts;
}

// ---------------- class-wide reports ----------------

void AnalyticsManager::TrackBase(const std::string& eventName, EventParams* data) {
    // No settings switch applies here. The controllers receive the same data pointer in turn, so a
    // change made by one is seen by those after it.
    if (AnalyticsManager* m = Instance()) m->forEach([&](IAnalyticsController& c) { c.TrackEvent(eventName, data); });
}
void AnalyticsManager::TrackScreen(const std::string& screenName) {
    // The homeScreen switch governs every screen name, not only that of a home screen.
    if (AnalyticsManager* m = Instance(); m && m->homeScreen())
        m->forEach([&](IAnalyticsController& c) { c.TrackScreen(screenName); });
}
void AnalyticsManager::TrackLogin(const std::string& socialNetwork) {
    if (AnalyticsManager* m = Instance(); m && m->login())
        m->forEach([&](IAnalyticsController& c) { c.TrackLogin(socialNetwork); });
}
void AnalyticsManager::TrackInvite(int amount, const std::string& socialNetwork) {
    if (AnalyticsManager* m = Instance(); m && m->invite())
        m->forEach([&](IAnalyticsController& c) { c.TrackInvite(amount, socialNetwork); });
}
void AnalyticsManager::TrackShare(const std::string& socialNetwork) {
    if (AnalyticsManager* m = Instance(); m && m->share())
        m->forEach([&](IAnalyticsController& c) { c.TrackShare(socialNetwork); });
}
void AnalyticsManager::TrackLevelProgression(int currentLevel) {
    if (AnalyticsManager* m = Instance()) m->trackLevelProgression(currentLevel);
}
void AnalyticsManager::trackLevelProgression(int currentLevel) {
    const auto& levels = levelsToTrack();
    // Only exact matches are reported: with levels 5 and 10 listed, reaching 7 sends nothing.
    if (std::find(levels.begin(), levels.end(), currentLevel) == levels.end()) return;
    forEach([&](IAnalyticsController& c) { c.TrackLevelProgression(currentLevel); });
}
void AnalyticsManager::TrackMovesAdded() {
    if (AnalyticsManager* m = Instance(); m && m->movesAdded())
        m->forEach([](IAnalyticsController& c) { c.TrackMovesAdded(); });
}
void AnalyticsManager::TrackObtainedCoins(const std::string& origin, int coins) {
    if (AnalyticsManager* m = Instance(); m && m->coinsAdded())
        m->forEach([&](IAnalyticsController& c) { c.TrackObtainedCoins(origin, coins); });
}
void AnalyticsManager::TrackRate(const std::string& origin) {
    if (AnalyticsManager* m = Instance(); m && m->rate())
        m->forEach([&](IAnalyticsController& c) { c.TrackRate(origin); });
}
void AnalyticsManager::TrackCustomRateEvent(const std::string& eventName, EventParams* data) {
    // Shares the rate() switch with TrackRate and TrackShowRatePopup, so the three are turned on
    // and off together.
    if (AnalyticsManager* m = Instance(); m && m->rate())
        m->forEach([&](IAnalyticsController& c) { c.TrackCustomRateEvent(eventName, data); });
}
void AnalyticsManager::TrackShowRatePopup(const std::string& origin) {
    if (AnalyticsManager* m = Instance(); m && m->rate())
        m->forEach([&](IAnalyticsController& c) { c.TrackShowRatePopup(origin); });
}
void AnalyticsManager::TrackIAP(const std::string& bundleID, float price, const std::string& currency,
                                EventParams* data) {
    if (AnalyticsManager* m = Instance(); m && m->IAP())
        m->forEach([&](IAnalyticsController& c) { c.TrackIAP(bundleID, price, currency, data); });
}
void AnalyticsManager::TrackInterstitial() {
    // Only marks the request; update() does the counting. With no milestones configured the flag
    // stays down and the stored count does not move.
    if (AnalyticsManager* m = Instance(); m && !m->numberOfInterstitialsToTrack().empty())
        m->mustTrackInterstitial = true;
}
void AnalyticsManager::TrackRewardedVideo() {
    if (AnalyticsManager* m = Instance(); m && !m->numberOfRewardedToTrack().empty()) m->mustTrackRewarded = true;
}
void AnalyticsManager::TrackAdView4LTV(const std::string& networkName, const std::string& adType,
                                       const std::string& placement, const std::string& size) {
    AnalyticsManager* m = Instance();
    if (!m || !m->analytics() || !m->analytics()->trackAdView4LTV) return;
    bn::Log::info("[Kesto] Calling {} controllers for analytics.", m->controllers().size());
    m->forEach([&](IAnalyticsController& c) { c.TrackAdView4LTV(networkName, adType, placement, size); });
}
void AnalyticsManager::TrackCrossPromo(CrossPromoEvent promoEvent, const std::string* bundle) {
    AnalyticsManager* m = Instance();
    if (!m) return;
    // Indexed by the enum's numeric value, so the order must follow CrossPromoEvent: value 1 gives
    // "CrossPromo_Shown". A new enum value needs a name here.
    static constexpr const char* kNames[] = {"NotAvailable", "Shown", "Downloaded"};
    EventParams params;
    if (bundle) params["bundle"] = *bundle;
    const std::string name = std::string("CrossPromo_") + kNames[static_cast<int>(promoEvent)];
    // The map lives on this stack frame, so a controller must not keep the pointer after
    // TrackEvent returns.
    m->forEach([&](IAnalyticsController& c) { c.TrackEvent(name, &params); });
}

// ---------------- milestones and routines ----------------

void AnalyticsManager::trackMilestone(std::string_view key, const std::vector<int>& milestones, const char* logText,
                                      bool rewarded) {
    // The count including this ad. It is kept in PrefsFile, so milestones count across runs and
    // not per session.
    const int next = PrefsFile::GetInt(key, 0) + 1;
    const bool debug = bn::Application::isDevelopmentBuild();
    for (int m : milestones) {
        // Development builds reach milestones ten times sooner: 50 is hit at the 5th ad, and
        // integer division makes 25 hit at the 2nd. The controllers still receive the configured
        // number, 50 or 25.
        if (next != (debug ? m / 10 : m)) continue;
        bn::Log::info("{}{}", logText, m);
        forEach([&](IAnalyticsController& c) { rewarded ? c.TrackRewardedVideo(m) : c.TrackInterstitial(m); });
        // One ad yields at most one milestone. In a development build 20 and 25 both become 2, and
        // the one listed first is reported.
        break;
    }
    // Stored whether or not a milestone matched, otherwise the count would never reach the next
    // one.
    PrefsFile::SetInt(key, next);
}

void AnalyticsManager::setClock(Clock c) { clock() = std::move(c); }

std::string AnalyticsManager::platformSuffix() {
    const auto os = platform::DeviceProfile::current().get<std::string>("device.os", "android");
    // A profile without the value counts as android, and any other system gets a bare "_". Day 7
    // on iOS is thus sent as "Retention_Day_7_ios".
    return os == "android" ? "_android" : os == "ios" ? "_ios" : "_";
}

void AnalyticsManager::trackRetentionDay(int day) {
    const std::string name = "Retention_Day_" + std::to_string(day) + platformSuffix();
    // Sent without parameters, so every TrackEvent override must accept a null map.
    forEach([&](IAnalyticsController& c) { c.TrackEvent(name, nullptr); });
}

// The first run stores a due date for each configured day and reports nothing. Later runs report a
// day once its date has come and then forget it. The configured list is the only switch.
bn::Routine AnalyticsManager::CheckRetentionTracking() {
    co_await bn::wait(kRetentionDelay);
    const int first = PrefsFile::GetInt(kFirstStartRetentionKey, 0);
    bn::Log::info("QL: Retention Event First Start = {}", first);
    const auto today = now();
    const std::string todayText = localDate(today);
    for (int d : dayToTrackRetention()) {
        const std::string key = std::string(kRetentionDayKeyPrefix) + std::to_string(d);
        // On the first run day 3 is stored as today plus three calendar days. The loop goes on so
        // that every configured day gets its date.
        if (first == 0) {
            const std::string due = localDate(today, d);
            PrefsFile::SetString(key, due);
            bn::Log::info("QL: Retention Event Set for = {}", due);
            continue;
        }
        auto stored = PrefsFile::GetString(key);
        // Year-first, zero-padded dates sort as text in calendar order, so a negative result means
        // the day is still ahead. An overdue date still counts. A day without a stored date,
        // already reported or added to the settings after the first run, is skipped.
        if (!stored || compareIgnoreCase(todayText, *stored) < 0) continue;
        bn::Log::info("QL: Retention Event Day {}", d);
        // Removing the date is what keeps the day from being reported again on the next run.
        PrefsFile::DeleteKey(key);
        trackRetentionDay(d);
        // At most one day is reported per run; if two are due, the later one in the list waits for
        // another start.
        break;
    }
    // Set only after all due dates are stored, so a run that ends during the delay leaves the next
    // one to act as the first.
    if (first == 0) PrefsFile::SetInt(kFirstStartRetentionKey, 1);
}

bn::Routine AnalyticsManager::CheckGDPRConsentChange() {
    for (;;) {
        // Repeating the check is how a provider held back for consent gets started once the front
        // becomes ready, without a message from it.
        ensureControllers(false);
        co_await bn::waitRealtime(kConsentRecheckPeriod);
    }
}

// ---------------- message handlers ----------------

void AnalyticsManager::registerHandlers() {
    // The observers are kept in a member so that removeHandlers() can pass the same ones back.
    // OnRate is listed under two ids and tells them apart by the message.
    observers_ = {
        {TrackScreenMessageID, MessageObserver(this, &AnalyticsManager::OnScreen)},
        {TrackLoginMessageID, MessageObserver(this, &AnalyticsManager::OnLogin)},
        {TrackShareMessageID, MessageObserver(this, &AnalyticsManager::OnShare)},
        {TrackInviteMessageID, MessageObserver(this, &AnalyticsManager::OnInvite)},
        {TrackRateMessageID, MessageObserver(this, &AnalyticsManager::OnRate)},
        {TrackCustomRateEventMessageID, MessageObserver(this, &AnalyticsManager::OnRate)},
        {TrackLevelProgressionMessageID, MessageObserver(this, &AnalyticsManager::OnLevelProgression)},
        {TrackMovesAddedMessageID, MessageObserver(this, &AnalyticsManager::OnMovesAdded)},
        {TrackObtainedCoinsMessageID, MessageObserver(this, &AnalyticsManager::OnObtainedCoins)},
        {TrackIAPMessageID, MessageObserver(this, &AnalyticsManager::OnIAP)},
        {TrackInterstitialMessageID, MessageObserver(this, &AnalyticsManager::OnInterstitial)},
        {TrackRewardedVideoMessageID, MessageObserver(this, &AnalyticsManager::OnRewarded)},
    };
    for (auto& [id, o] : observers_) MessageManager::main().AddObserver(id, o);
}

void AnalyticsManager::removeHandlers() {
    for (auto& [id, o] : observers_) MessageManager::main().RemoveObserver(id, o);
    observers_.clear();
}

void AnalyticsManager::OnScreen(const Message& m) {
    if (m.ID == TrackScreenMessageID) TrackScreen(nameOr(m.data, "screenName", "ScreenName"));
}
void AnalyticsManager::OnLogin(const Message& m) {
    if (m.ID == TrackLoginMessageID) TrackLogin(nameOr(m.data, "socialNetwork", "Facebook"));
}
void AnalyticsManager::OnShare(const Message& m) {
    if (m.ID == TrackShareMessageID) TrackShare(nameOr(m.data, "socialNetwork", "SocialNetwork"));
}
void AnalyticsManager::OnInvite(const Message& m) {
    if (m.ID != TrackInviteMessageID) return;
    // Unlike OnShare, a network of the wrong type also gets the default here, not an empty name. A
    // missing or mistyped amount counts as 1.
    const std::string network = read<std::string>(m.data, "socialNetwork").value_or("SocialNetwork");
    TrackInvite(read<int>(m.data, "amount").value_or(1), network);
}
void AnalyticsManager::OnRate(const Message& m) {
    if (m.ID == TrackRateMessageID) {
        TrackRate(nameOr(m.data, "origin", "Rate"));
    } else if (m.ID == TrackCustomRateEventMessageID) {
        bool present = false;
        const auto name = read<std::string>(m.data, "eventName", &present);
        // Past this point m.data surely holds a map, since the key was found in it; the
        // dereference below relies on that. A name that is not a string goes on as empty.
        if (!present) return;
        // The whole map goes on unchanged, "eventName" included.
        TrackCustomRateEvent(name.value_or(std::string()), const_cast<EventParams*>(&*m.data));
    }
}
void AnalyticsManager::OnLevelProgression(const Message& m) {
    if (m.ID != TrackLevelProgressionMessageID || !m.data) return;
    bool present = false;
    auto level = read<int>(m.data, "level", &present);
    // Only a mistyped level is warned about. A missing one silently becomes 0, and either is
    // reported only if 0 is among the levels to track.
    if (present && !level) bn::Log::warn("AnalyticsManager.TrackLevelProgression: Incorrect level format");
    TrackLevelProgression(level.value_or(0));
}
void AnalyticsManager::OnMovesAdded(const Message& m) {
    if (m.ID == TrackMovesAddedMessageID) TrackMovesAdded();
}
void AnalyticsManager::OnObtainedCoins(const Message& m) {
    if (m.ID != TrackObtainedCoinsMessageID) return;
    auto origin = read<std::string>(m.data, "origin");
    // The origin is required, and a mistyped one drops the report too. The coins are not: missing
    // or mistyped, they are logged and sent as 0.
    if (!origin) return;
    auto coins = read<int>(m.data, "coins");
    if (!coins) bn::Log::warn("AnalyticsManager.TrackObtainedCoins: Incorrect obtained coins format");
    TrackObtainedCoins(*origin, coins.value_or(0));
}
void AnalyticsManager::OnIAP(const Message& m) {
    if (m.ID != TrackIAPMessageID) return;
    auto bundle = read<std::string>(m.data, "bundleID");
    if (!bundle) return;
    auto price = read<float>(m.data, "price");
    if (!price) bn::Log::warn("AnalyticsManager.TrackIAP: Incorrect price format");
    // Missing or mistyped currency becomes this placeholder, and a missing price becomes 0 below;
    // only the bundle id can stop the report.
    const std::string currency = read<std::string>(m.data, "currency").value_or("$$");
    EventParams params;
    if (m.data) {
        // Only the product is passed on, as the other values travel as arguments. It is copied
        // untyped, whatever the sender put in.
        if (auto it = m.data->find("product"); it != m.data->end()) params["product"] = it->second;
    }
    TrackIAP(*bundle, price.value_or(0.f), currency, &params);
}
void AnalyticsManager::OnInterstitial(const Message& m) {
    if (m.ID == TrackInterstitialMessageID) TrackInterstitial();
}
void AnalyticsManager::OnRewarded(const Message& m) {
    if (m.ID == TrackRewardedVideoMessageID) TrackRewardedVideo();
}

// ---------------- AnalyticBehaviour ----------------

void AnalyticBehaviour::awake() {
    // Announces the screen as a message, so the component needs no reference to the manager.
    // Whether it is reported is still up to the homeScreen switch in TrackScreen.
    MessageManager::Post(AnalyticsManager::TrackScreenMessageID, this, MessageData{{"screenName", screenName}});
}

BN_REGISTER(AnalyticsManager) {}
BN_REGISTER(AnalyticBehaviour) { c.field("screenName", &AnalyticBehaviour::screenName); }

}  // namespace kesto
