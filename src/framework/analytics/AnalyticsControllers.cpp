// SPDX-License-Identifier: MIT

#include "framework/analytics/AnalyticsControllers.h"

#include <cstdint>
#include <memory>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/backend/BackEndManager.h"
#include "framework/consent/CMPManager.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/MessageIds.h"
#include "framework/core/PrefsFile.h"
#include "platform/AnalyticsServices.h"

namespace kesto {
namespace {
// Turns the game's tracking calls into named events for analytics services. The base controller
// registers with the AnalyticsManager on its own object, takes its rank from the provider list in
// the settings and maps screen, level, coin and ad reports onto TrackEvent, which a provider
// overrides to send them. The Singular controller starts its SDK from update once consent handling
// allows it, while the Firebase one sets consent from a routine that waits for its SDK. Both
// listen for the consent manager's messages and unsubscribe when destroyed. FacebookManager lends
// its login state to the backend client for as long as its single instance lives.
nlohmann::json anyToJson(const std::any& v) {
    // any_cast matches the exact stored type and converts nothing, so each accepted type needs its
    // own line. An unsigned value, for example, matches none of them and ends up as its type name
    // in angle brackets.
    if (const auto* s = std::any_cast<std::string>(&v)) return *s;
    if (const auto* s = std::any_cast<const char*>(&v)) return std::string(*s);
    if (const auto* b = std::any_cast<bool>(&v)) return *b;
    if (const auto* i = std::any_cast<int>(&v)) return *i;
    if (const auto* l = std::any_cast<long>(&v)) return *l;
    if (const auto* l = std::any_cast<long long>(&v)) return *l;
    if (const auto* f = std::any_cast<float>(&v)) return *f;
    if (const auto* d = std::any_cast<double>(&v)) return *d;
    // An empty value becomes JSON null; without this test it would be reported by the name of the
    // void type.
    if (!v.has_value()) return nullptr;
    return std::string("<") + v.type().name() + ">";
}

// Missing settings count as no need to wait.
bool waitsForCmp(const KestoSettings* s) { return s && s->providersMustWaitForCMP; }
// Also false while no CMPManager exists; a controller that must wait then depends on the
// CMPManagerReady message to get going.
bool cmpReady() { return CMP::CMPManager::Instance() && CMP::CMPManager::Instance()->IsCMPReady(); }

// Searches the direct children only, and a child must have both the expected name and the
// component. Null means that Init has not made the SDK object yet, so callers test for it.
platform::SingularSDK* singularSdk(const bn::GameObject& go) {
    for (bn::GameObject* ch : go.children())
        if (ch->name() == SingularAnalyticsController::kSdkObjectName)
            if (auto* sdk = ch->getComponent<platform::SingularSDK>()) return sdk;
    return nullptr;
}
}  // namespace

nlohmann::json paramsToJson(const EventParams* params) {
    // A null pointer gives JSON null while an empty map gives an empty object, so the two stay
    // distinguishable.
    if (!params) return nullptr;
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [k, v] : *params) out[k] = anyToJson(v);
    return out;
}

// ---------------- base ----------------

KestoSettings* BaseAnalyticsController::settings() const {
    // Looked up on each call instead of being stored, so settings that the manager receives later
    // are picked up.
    auto* m = getComponentInParent<AnalyticsManager>();
    return m ? m->settings : nullptr;
}

// The rank is the index of the first match: in a list of Tenjin, Singular the Singular controller
// gets 1. The answer -1 covers both an unlisted provider and missing settings, and orderCheck and
// Singular's Init switch the object off for either.
int BaseAnalyticsController::Order() const {
    const KestoSettings* s = settings();
    if (!s) return -1;
    for (std::size_t i = 0; i < s->analyticsProviders.size(); ++i)
        if (s->analyticsProviders[i] == provider()) return static_cast<int>(i);
    return -1;
}

void BaseAnalyticsController::awake() {
    // Only a manager on this same object is considered here, while settings() searches through the
    // parents.
    if (auto* m = getComponent<AnalyticsManager>()) m->RegisterAnalyticsController(this);
}

void BaseAnalyticsController::orderCheck() {
    if (Order() == -1) gameObject()->setActive(false);
}

// Works on a copy and replaces spaces only: "Main Menu" becomes "Main_Menu", and other characters
// stay as they are.
std::string BaseAnalyticsController::underscored(const std::string& name) {
    std::string out = name;
    for (char& ch : out)
        if (ch == ' ') ch = '_';
    return out;
}

void BaseAnalyticsController::TrackScreen(const std::string& n) {
    // The screen name becomes part of the event name, so every screen is a separate event; the
    // Facebook and Singular overrides send one event with the name as a parameter instead.
    TrackEvent(std::string(Event::Show) + "_" + underscored(n), nullptr);
}
void BaseAnalyticsController::TrackLogin(const std::string& n) {
    TrackEvent(std::string(Event::Login) + "_" + underscored(n), nullptr);
}
// The number is dropped; only the text reaches the event name.
void BaseAnalyticsController::TrackInvite(int, const std::string& n) {
    TrackEvent(std::string(Event::Invite) + "_" + underscored(n), nullptr);
}
void BaseAnalyticsController::TrackShare(const std::string& n) {
    TrackEvent(std::string(Event::Share) + "_" + underscored(n), nullptr);
}
// This default and several below drop their arguments and send the bare event. A provider that
// needs the level, origin or amount has to override the method, as Singular does with
// currentLevel.
void BaseAnalyticsController::TrackLevelProgression(int) { TrackEvent(std::string(Event::LevelCompleted), nullptr); }
void BaseAnalyticsController::TrackMovesAdded() { TrackEvent(std::string(Event::AddMoves), nullptr); }
void BaseAnalyticsController::TrackObtainedCoins(const std::string&, int) {
    TrackEvent(std::string(Event::CoinsAdded), nullptr);
}
void BaseAnalyticsController::TrackRate(const std::string&) { TrackEvent(std::string(Event::Rated), nullptr); }
void BaseAnalyticsController::TrackShowRatePopup(const std::string&) {
    TrackEvent(std::string(Event::RateShown), nullptr);
}
void BaseAnalyticsController::TrackCustomRateEvent(const std::string& name, EventParams* p) { TrackEvent(name, p); }
// Product, price and currency are not forwarded, so a provider that reports revenue needs its own
// override.
void BaseAnalyticsController::TrackIAP(const std::string&, float, const std::string&, EventParams*) {
    TrackEvent(std::string(Event::IAP), nullptr);
}
void BaseAnalyticsController::TrackInterstitial(int n) {
    // The number is part of the name: n=3 gives an event ending in "_3", distinct from the one for
    // n=4.
    TrackEvent(std::string(Event::Interstitial) + "_" + std::to_string(n), nullptr);
}
void BaseAnalyticsController::TrackRewardedVideo(int n) {
    TrackEvent(std::string(Event::VideoReward) + "_" + std::to_string(n), nullptr);
}
// The end of the chain for a provider without its own TrackEvent: the defaults above land here and
// leave only a log line.
void BaseAnalyticsController::TrackEvent(const std::string&, EventParams*) {
    bn::Log::info("[Kesto] TrackEvent not implemented in {}", className());
}
void BaseAnalyticsController::TrackAdView4LTV(const std::string&, const std::string&, const std::string&,
                                              const std::string&) {
    bn::Log::info("[Kesto] TrackAdView4LTV not implemented in {}", className());
}
// Logged as an error, unlike the tracking defaults, so a provider whose Init gets called must
// override it.
void BaseAnalyticsController::Init() { bn::Log::error("[Kesto] Init is not implemented in {}", className()); }

// ---------------- Facebook ----------------

void FacebookAnalyticsController::TrackScreen(const std::string& n) {
    // The map lives on this stack frame and is passed by address, so TrackEvent has to read it
    // before returning and must not keep the pointer.
    EventParams p{{"screenName", n}};
    TrackEvent(std::string(Event::Show), &p);
}
void FacebookAnalyticsController::TrackLogin(const std::string&) { TrackEvent(std::string(Event::Login), nullptr); }
void FacebookAnalyticsController::TrackShare(const std::string&) { TrackEvent(std::string(Event::Share), nullptr); }
void FacebookAnalyticsController::TrackMovesAdded() { TrackEvent(std::string(Event::AddMoves), nullptr); }
void FacebookAnalyticsController::TrackObtainedCoins(const std::string& origin, int coins) {
    EventParams p{{"origin", origin}, {"coins", coins}};
    TrackEvent(std::string(Event::CoinsAdded), &p);
}
// Uses a fixed name in place of Event::RateShown; the same literal is used for Singular, so
// changing one makes the two services differ.
void FacebookAnalyticsController::TrackShowRatePopup(const std::string&) { TrackEvent("Rate_Popup", nullptr); }
void FacebookAnalyticsController::TrackInterstitial(int n) {
    TrackEvent("Ads_Interstitial_" + std::to_string(n), nullptr);
}
void FacebookAnalyticsController::TrackRewardedVideo(int n) {
    TrackEvent("Ads_Rewarded_" + std::to_string(n), nullptr);
}

// ---------------- Singular ----------------

void SingularAnalyticsController::start() {
    // Subscribing comes before the readiness test below, so a controller that still has to wait is
    // already listening when the consent manager reports.
    MessageManager::main().AddObserver(MessageIds::CMPManagerReady,
                                       MessageObserver(this, &SingularAnalyticsController::OnCmpReady));
    MessageManager::main().AddObserver(MessageIds::CMPManagerConsentChanged,
                                       MessageObserver(this, &SingularAnalyticsController::OnConsentChanged));
    // Tells onDestroy that there are registrations to remove; a controller destroyed before start
    // has none.
    observing_ = true;
    // Only requests the start; update carries it out on a later call.
    if (!waitsForCmp(settings()) || cmpReady()) _MustInit = true;
}

void SingularAnalyticsController::onDestroy() {
    if (!observing_) return;
    // Removal names the same object and method as the registration in start; a leftover entry
    // would refer to a destroyed controller.
    MessageManager::main().RemoveObserver(MessageIds::CMPManagerReady,
                                          MessageObserver(this, &SingularAnalyticsController::OnCmpReady));
    MessageManager::main().RemoveObserver(MessageIds::CMPManagerConsentChanged,
                                          MessageObserver(this, &SingularAnalyticsController::OnConsentChanged));
}

void SingularAnalyticsController::update() {
    if (!_MustInit) return;
    // Cleared before Init runs, so a failed attempt is not repeated on every frame but waits for
    // the next request.
    _MustInit = false;
    Init();
}

void SingularAnalyticsController::Init() {
    // Repeated calls are harmless after success, and missing account values end the attempts for
    // the rest of the run.
    if (_initialized || withoutAccount_) return;
    bn::Log::info("KESTO:: SingularAnalyticsController.Init");
    if (Order() == -1) {
        gameObject()->setActive(false);
        return;
    }
    // The SDK object is made once; a later try (the manager re-checks every 15 s) uses it again.
    platform::SingularSDK* sdk = singularSdk(*gameObject());
    // The settings are read only while the object is being made; a retry with an existing SDK
    // object keeps the credentials it was given.
    if (!sdk) {
        const KestoSettings* s = settings();
        bn::GameObject* child = bn::GameObject::create(std::string(kSdkObjectName), gameObject());
        // The child stays inactive until credentials, sharing options and user id are set, and is
        // activated as the last step of the setup.
        child->setActive(false);
        sdk = child->addComponent<platform::SingularSDK>();
        // Init below starts the SDK explicitly and needs the result, so the component must not
        // start itself.
        sdk->InitializeOnAwake = false;
        if (s && s->analyticsSettings)
            sdk->SetCredentials(s->analyticsSettings->SingularAPIKey, s->analyticsSettings->SingularAPISecret);
        sdk->SetLimitDataSharing(false);
        sdk->TrackingOptIn();
        std::string id = PrefsFile::GetString(kUserIdKey, newGuid());
        sdk->SetCustomUserId(id);
        child->setActive(true);
    }
    _initialized = false;
    if (!sdk->InitializeSingularSDK()) {  // the SDK logs why
        // Tells a lasting failure from a passing one: without credentials withoutAccount_ blocks
        // further attempts, otherwise both flags stay false and a later Init tries again.
        if (!sdk->HasCredentials()) {
            withoutAccount_ = true;
            bn::Log::warn("KESTO:: Singular has no account values in the settings; it stays off this run");
        }
        return;
    }
    _initialized = true;
    bn::Log::info("Singular was initialized!!");
}

void SingularAnalyticsController::TrackEvent(const std::string& name, EventParams* p) {
    platform::SingularSDK* sdk = singularSdk(*gameObject());
    // Events sent before Init has made the SDK object are dropped, not queued.
    if (!sdk) return;
    // The parameters travel as the single element of an array: a coins value of 5 gives
    // [{"coins":5}], and a null p gives [null].
    nlohmann::json args = nlohmann::json::array({paramsToJson(p)});
    sdk->Event(name, args);
}
void SingularAnalyticsController::TrackScreen(const std::string& n) {
    EventParams p{{"screenName", n}};
    TrackEvent(std::string(Event::Show), &p);
}
void SingularAnalyticsController::TrackLevelProgression(int level) {
    EventParams p{{"currentLevel", level}};
    TrackEvent(std::string(Event::LevelCompleted), &p);
}
void SingularAnalyticsController::TrackMovesAdded() { TrackEvent(std::string(Event::AddMoves), nullptr); }
void SingularAnalyticsController::TrackObtainedCoins(const std::string& origin, int coins) {
    EventParams p{{"origin", origin}, {"coins", coins}};
    TrackEvent(std::string(Event::CoinsAdded), &p);
}
void SingularAnalyticsController::TrackRate(const std::string& origin) {
    EventParams p{{"origin", origin}};
    TrackEvent(std::string(Event::Rated), &p);
}
void SingularAnalyticsController::TrackShowRatePopup(const std::string&) { TrackEvent("Rate_Popup", nullptr); }
void SingularAnalyticsController::TrackInterstitial(int n) {
    TrackEvent("Ads_Interstitial_" + std::to_string(n), nullptr);
}
void SingularAnalyticsController::TrackRewardedVideo(int n) {
    TrackEvent("Ads_Rewarded_" + std::to_string(n), nullptr);
}
void SingularAnalyticsController::TrackCustomRateEvent(const std::string& name, EventParams*) {
    bn::Log::info("TrackRateEvent: {}", name);
    platform::SingularSDK* sdk = singularSdk(*gameObject());
    // A flat array of a name and its value, ["is_admon_revenue", false], not an object; the
    // caller's parameters are not sent.
    if (sdk) sdk->Event(name, nlohmann::json::array({"is_admon_revenue", false}));
}
void SingularAnalyticsController::TrackIAP(const std::string&, float price, const std::string& currency,
                                           EventParams* p) {
    platform::SingularSDK* sdk = singularSdk(*gameObject());
    if (!sdk) return;
    // A usable product takes the purchase path and returns, so the same sale is not also sent as
    // plain revenue. A missing map, a missing key, an empty value or an empty string falls through
    // to Revenue.
    if (p) {
        if (auto it = p->find("product"); it != p->end()) {
            nlohmann::json product = anyToJson(it->second);
            const bool empty = product.is_null() || (product.is_string() && product.get<std::string>().empty());
            if (!empty) {
                // A string is passed without quotes, while other types are sent as JSON text: the
                // integer 7 becomes "7".
                sdk->InAppPurchase(product.is_string() ? product.get<std::string>() : product.dump(),
                                   nlohmann::json::object(), false);
                return;
            }
        }
    }
    // Price and currency are used only on this path.
    sdk->Revenue(currency, price);
}

// ---------------- Tenjin ----------------

void TenjinAnalyticsController::TrackIAP(const std::string&, float, const std::string&, EventParams* p) {
    if (!p || p->find("product") == p->end()) bn::Log::error("TrackIAP eventParams is undefined");
}

// ---------------- Firebase ----------------

void FirebaseAnalyticsController::awake() {
    // Not registered with the manager: reports never reach Firebase.
    platform::FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    // The callback may outlive this component, so it holds a Ref whose get() is tested on the main
    // thread before use.
    bn::Ref<FirebaseAnalyticsController> self(this);
    platform::FirebaseAnalytics::CheckAndFixDependenciesAsync([self](platform::DependencyStatus status) {
        // SDK thread: hand the answer to the main thread; the controller may be gone by then.
        Dispatcher::InvokeAsync([self, status] {
            FirebaseAnalyticsController* c = self.get();
            if (!c) return;
            if (status != platform::DependencyStatus::Available) {
                bn::Log::error("Could not resolve all Firebase dependencies: {}",
                               platform::dependencyStatusName(status));
                return;
            }
            c->app = true;
            // Releases doCheckFireInit. When the dependency check fails this stays false, so the
            // routine keeps waiting and no consent is set.
            c->isFirebaseReady = true;
        });
    });
    MessageManager::main().AddObserver(MessageIds::CMPManagerReady,
                                       MessageObserver(this, &FirebaseAnalyticsController::OnCmpMessage));
    MessageManager::main().AddObserver(MessageIds::CMPManagerConsentChanged,
                                       MessageObserver(this, &FirebaseAnalyticsController::OnCmpMessage));
    // Starts at once when no waiting is required or the consent manager is already ready;
    // otherwise the first message starts the routine through OnCmpMessage.
    if (!waitsForCmp(settings()) || cmpReady()) routine_ = startRoutine(doCheckFireInit());
}

void FirebaseAnalyticsController::onDestroy() {
    // Needs no flag like Singular's observing_, since awake registers both observers on every
    // path.
    MessageManager::main().RemoveObserver(MessageIds::CMPManagerReady,
                                          MessageObserver(this, &FirebaseAnalyticsController::OnCmpMessage));
    MessageManager::main().RemoveObserver(MessageIds::CMPManagerConsentChanged,
                                          MessageObserver(this, &FirebaseAnalyticsController::OnCmpMessage));
}

// Each message starts a fresh pass, so a changed choice is read again and replaces the consent set
// before.
void FirebaseAnalyticsController::OnCmpMessage(const Message&) { routine_ = startRoutine(doCheckFireInit()); }

bn::Routine FirebaseAnalyticsController::doCheckFireInit() {
    bn::Log::info("SET doCheckFireInit");
    // The consent answer may arrive before the SDK check has finished; waiting here makes the
    // order of the two irrelevant.
    co_await bn::waitUntil([this] { return isFirebaseReady; });
    // Read after the wait, so the value is the one in force when consent is set, not when the
    // routine was started.
    const bool granted = CMP::CMPManager::IsConsentEnabledForVendor(CMP::GoogleCMPManager::IABTCF_GOOGLE_VENDOR_ID);
    using platform::ConsentGrant;
    using platform::ConsentType;
    // One vendor answer decides all three advertising types; analytics storage is granted
    // regardless of it.
    const ConsentGrant ads = granted ? ConsentGrant::Granted : ConsentGrant::Denied;
    platform::FirebaseAnalytics::SetConsent({{ConsentType::AnalyticsStorage, ConsentGrant::Granted},
                                             {ConsentType::AdStorage, ads},
                                             {ConsentType::AdUserData, ads},
                                             {ConsentType::AdPersonalization, ads}});
    bn::Log::info("FirebaseAnalyticsController >> {}", granted ? "Granted" : "Denied");
}

// ---------------- creation ----------------

BaseAnalyticsController* addControllerFor(bn::GameObject& go, AnalyticsProviders p) {
    // Without a default label the compiler can warn when a new provider has no case here.
    switch (p) {
    case AnalyticsProviders::Facebook: return go.addComponent<FacebookAnalyticsController>();
    case AnalyticsProviders::Firebase: return go.addComponent<FirebaseAnalyticsController>();
    case AnalyticsProviders::Kochava: return go.addComponent<KochavaAnalyticsController>();
    case AnalyticsProviders::Singular: return go.addComponent<SingularAnalyticsController>();
    case AnalyticsProviders::Tenjin: return go.addComponent<TenjinAnalyticsController>();
    case AnalyticsProviders::Ironsource: return go.addComponent<IronsourceAnalyticsController>();
    }
    // Reached only for a value outside the listed providers, such as a bad number cast to the
    // enum, so callers must expect null.
    return nullptr;
}

// ---------------- FacebookManager ----------------

bn::Ref<FacebookManager> FacebookManager::instance_;

namespace {
// The backend client's view of the Facebook front: its login state and its user.
class FacebookSocialLogin : public SocialLogin {
public:
    // The answers come from class-wide state on each call, so this object holds no pointer to the
    // manager and cannot go stale.
    bool IsLoggedIn() const override { return FacebookManager::IsLoggedIn(); }
    std::string userID() const override { return FacebookManager::userID; }
    std::string userName() const override { return FacebookManager::userName; }
};
}  // namespace

void FacebookManager::awake() {
    // The first instance wins: a second one destroys its own object and returns before touching
    // instance_ or the backend's login.
    if (FacebookManager* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
    BackEndManager::setSocialLogin(std::make_shared<FacebookSocialLogin>());
}
void FacebookManager::onDestroy() {
    // A rejected duplicate is destroyed too; without this test it would clear the surviving
    // instance and detach its login from the backend.
    if (instance_.get() != this) return;
    instance_.reset();
    // Detaches the login object, so the backend no longer asks a front that is gone.
    BackEndManager::setSocialLogin(nullptr);
}

BN_REGISTER(BaseAnalyticsController) {}
BN_REGISTER(FacebookAnalyticsController) {}
BN_REGISTER(SingularAnalyticsController) {}
BN_REGISTER(KochavaAnalyticsController) {}
BN_REGISTER(TenjinAnalyticsController) {}
BN_REGISTER(IronsourceAnalyticsController) {}
BN_REGISTER(FirebaseAnalyticsController) {}
// These four are the only fields registered in this group; the controllers above register their
// types without fields.
BN_REGISTER(FacebookManager) {
    c.field("emailPermission", &FacebookManager::emailPermission);
    c.field("friendsPermission", &FacebookManager::friendsPermission);
    c.field("shareURL", &FacebookManager::shareURL);
    c.field("pictureSize", &FacebookManager::pictureSize);
}

}  // namespace kesto
