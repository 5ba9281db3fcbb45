// SPDX-License-Identifier: MIT

#include "framework/consent/CMPManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/KestoManager.h"
#include "framework/core/UiBridge.h"
#include "framework/core/UiUtilities.h"
#include "platform/ConsentSdk.h"

namespace kesto::CMP {

// Picks one consent provider at start, passes the game's consent questions to it and turns its
// results into messages. SDK answers go through onMain to the main thread. With Google, a
// successful update loads the form, and a form that ends without error sets isReady and posts the
// ready message through CMPManager. A press on the banner button travels as a message to
// CMPManager, which asks the provider to reopen the options. Until the provider is ready,
// TryShowConsentBanner answers false and the button stays hidden.
bn::Ref<CMPManager> CMPManager::instance_;
bn::Ref<DidomiManager> DidomiManager::instance_;

namespace {
// A consent SDK answer arrives on the SDK thread; the work it starts runs on the main thread, and
// only while the provider still exists.
template <typename F>
platform::FormCallback onMain(bn::Behaviour* owner, F f) {
    // The lambdas passed as f capture a raw `this`, so they may run only after self.get() has
    // proved the owner alive. If the owner is gone, the answer is dropped and the CMPCallback held
    // in f is not called either.
    bn::Ref<bn::Behaviour> self(owner);
    return [self, f = std::move(f)](std::optional<platform::FormError> err) {
        Dispatcher::InvokeAsync([self, f, err] {
            if (self.get()) f(err);
        });
    };
}
const char* tf(bool b) { return b ? "True" : "False"; }
}  // namespace

// ---------------- front ----------------

void CMPManager::awake() {
    // A second front removes its whole game object, along with any other component on it, and
    // leaves the first instance in place.
    if (CMPManager* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
}

void CMPManager::start() {
    // A duplicate turned away in awake must not get further: Init would add a provider and an
    // observer for an object about to go.
    if (instance_.get() == this) Init();
}

void CMPManager::Init() {
    // The climb ends at the topmost parent, so the whole hierarchy around this object outlives
    // scene loads, not just this object.
    bn::GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    bn::dontDestroyOnLoad(root);
    // Settings assigned before start win over the global ones. If both are null the choice falls
    // to None, which leaves provider null.
    if (!settings) settings = KestoManager::settings();
    const CMPProvider choice = settings ? settings->CMP_Provider : CMPProvider::None;
    switch (choice) {
    case CMPProvider::GoogleUMP: {
        bn::Log::info("CMP Provider: Google");
        auto* g = getComponent<GoogleCMPManager>();
        // A provider component already on the object is reused, so running Init again adds no
        // second one. The pointer owns nothing; the component belongs to the game object.
        provider = g ? g : gameObject()->addComponent<GoogleCMPManager>();
        break;
    }
    case CMPProvider::Didomi: {
        bn::Log::info("CMP Provider: Didomi");
        auto* d = getComponent<DidomiManager>();
        provider = d ? d : gameObject()->addComponent<DidomiManager>();
        break;
    }
    // A null provider is a valid state: the readiness and requirement queries answer false, and
    // TryShowConsentBanner calls back with false at once.
    default: bn::Log::info("CMP Provider: Deault"); provider = nullptr;
    }
    // The flag keeps a repeated Init from registering twice, which would open the options form
    // twice per press. It also tells onDestroy whether there is an observer to remove.
    if (!observing_) {
        MessageManager::main().AddObserver(UserShowConsentBannerMessageID,
                                           MessageObserver(this, &CMPManager::OnUserShowConsentBanner));
        observing_ = true;
    }
}

void CMPManager::onDestroy() {
    if (observing_)
        MessageManager::main().RemoveObserver(UserShowConsentBannerMessageID,
                                              MessageObserver(this, &CMPManager::OnUserShowConsentBanner));
    // Only the current holder clears the reference; a destroyed duplicate must not unset the live
    // front.
    if (instance_.get() == this) instance_.reset();
}

void CMPManager::OnUserShowConsentBanner(const Message&) {
    // Readiness and consent status are not checked here, because a player may reopen the options
    // after consenting. The outcome is reported by the consent-changed message, so the callback is
    // empty.
    if (provider) provider->UserShowConsentPopup({});
}

// When a form is shown, the callback comes later, once the provider has its answer. Otherwise it
// runs with false before this method returns, so callers must be ready for it to fire inside their
// own call.
bool CMPManager::TryShowConsentBanner(CMPCallback callback) {
    if (provider && IsCMPReady() && ShouldConsentBeCollected()) {
        provider->ShowConsentPopup(std::move(callback));
        return true;
    }
    if (callback) callback(false);
    return false;
}

bool CMPManager::IsCMPReady() { return provider && provider->IsCMPReady(); }
bool CMPManager::ShouldConsentBeCollected() { return provider && provider->ShouldConsentBeCollected(); }
bool CMPManager::IsConsentRequired() { return provider && provider->IsConsentRequired(); }
bool CMPManager::IsConsentEnabledForVendor(int vendorID) {
    return GoogleCMPManager::IsconsentEnabledForVendor(vendorID);
}

void CMPManager::OnCmpReady(const MessageData& data) { MessageManager::Post(ReadyMessageID, this, data); }
void CMPManager::OnConsentChanged(const MessageData& data) {
    MessageManager::Post(ConsentChangedMessageID, this, data);
}

// ---------------- Google ----------------

void GoogleCMPManager::errorToast() {
    if (KestoToast* t = KestoToast::instance()) t->ShowMessage(kErrorToast, kToastSeconds);
}

void GoogleCMPManager::awake() {
    // The consent information is refreshed first, and the form is requested only if that succeeds.
    // On an error isReady stays false, so no ready message goes out and ConsentBannerButton keeps
    // waiting.
    platform::ConsentInformation::Update(
        {}, onMain(this, [this](const std::optional<platform::FormError>& err) {
            if (err) {
                errorToast();
                bn::Log::error("CMP ConsentInformation.LoadAndShowConsentFormIfRequired Error: {}", err->message);
                return;
            }
            bn::Log::info("CMP ConsentInformation. OK");
            ShowConsentPopup({});
        }));
}

void GoogleCMPManager::ShowConsentPopup(CMPCallback callback) {
    // On success the caller's callback runs first, then isReady is set, then the message is
    // posted. Observers of the message therefore find IsCMPReady true, while a callback on the
    // very first pass still finds it false. Every later success posts the ready message again, so
    // observers must tolerate repeats.
    platform::ConsentForm::LoadAndShowConsentFormIfRequired(
        onMain(this, [this, callback](const std::optional<platform::FormError>& err) {
            if (err) {
                errorToast();
                if (callback) callback(false);
                bn::Log::error("CMP ConsentInformation.LoadAndShowConsentFormIfRequired Error: {}", err->message);
                return;
            }
            bn::Log::info("CMP ConsentInformation.LoadAndShowConsentFormIfRequired OK");
            if (callback) callback(true);
            isReady = true;
            OnCmpReady({});
        }));
}

// This path leaves isReady alone and reports success as a consent change instead of readiness. A
// failure posts no message.
void GoogleCMPManager::UserShowConsentPopup(CMPCallback callback) {
    platform::ConsentForm::ShowPrivacyOptionsForm(
        onMain(this, [this, callback](const std::optional<platform::FormError>& err) {
            if (err) {
                errorToast();
                if (callback) callback(false);
                return;
            }
            if (callback) callback(true);
            OnConsentChanged({});
        }));
}

// True only while an answer is still open. With the options entry Required, status Obtained makes
// b false and status NotRequired makes c false, so neither asks again; any other status gives
// true. Any requirement except NotRequired passes a, whereas IsConsentRequired accepts exactly
// Required.
bool GoogleCMPManager::ShouldConsentBeCollected() {
    using platform::ConsentStatus;
    const auto req = platform::ConsentInformation::GetPrivacyOptionsRequirementStatus();
    const auto st = platform::ConsentInformation::GetConsentStatus();
    const bool a = req != platform::PrivacyOptionsRequirementStatus::NotRequired;
    const bool b = st != ConsentStatus::Obtained;
    const bool c = st != ConsentStatus::NotRequired;
    bn::Log::info("{} / {} / {}", tf(a), tf(b), tf(c));
    return a && b && c;
}

bool GoogleCMPManager::IsConsentRequired() {
    return platform::ConsentInformation::GetPrivacyOptionsRequirementStatus() ==
           platform::PrivacyOptionsRequirementStatus::Required;
}

void GoogleCMPManager::SetUserDisagreeToAll() {
    bn::Log::error("CMP: SetUserDisagreeToAll is not implemented for the Google provider");
}

// Messages are posted by the front, so they carry it as sender whichever provider raised them.
// Without a live front the event is dropped.
void GoogleCMPManager::OnCmpReady(const MessageData& data) {
    if (CMPManager* f = CMPManager::Instance()) f->OnCmpReady(data);
}
void GoogleCMPManager::OnConsentChanged(const MessageData& data) {
    if (CMPManager* f = CMPManager::Instance()) f->OnConsentChanged(data);
}

// Position 1 is character 0. With "101", indexes 1 and 3 are set, 2 is not, and 4 is past the end
// and so false. An index of 0 or less and a missing string also give false; these tests come first
// because they guard the character access.
bool GoogleCMPManager::IsBitSet(int index, const std::optional<std::string>& bits) {
    return index > 0 && bits && static_cast<int>(bits->size()) >= index &&
           (*bits)[static_cast<std::size_t>(index - 1)] == '1';
}

// The purpose must be granted before the vendor is looked at. Without a vendorId the vendor string
// is never read, which is why the publisher checks can pass an empty key.
bool GoogleCMPManager::HasConsent(std::string_view purposeString, std::string_view vendorString, int purposeId,
                                  std::optional<int> vendorId) {
    if (!IsBitSet(purposeId, platform::SharedPreferences::GetString(purposeString))) return false;
    if (!vendorId) return true;
    return IsBitSet(*vendorId, platform::SharedPreferences::GetString(vendorString));
}

bool GoogleCMPManager::HasPurposeConsent(int purposeId, std::optional<int> vendorId) {
    return HasConsent(IABTCF_PurposeConsents, IABTCF_VendorConsents, purposeId, vendorId);
}
bool GoogleCMPManager::HasLegitimateInterest(int purposeId, std::optional<int> vendorId) {
    return HasConsent(IABTCF_PurposeLegitimateInterests, IABTCF_VendorLegitimateInterests, purposeId, vendorId);
}
bool GoogleCMPManager::HasPublisherConsent(int purposeId) { return HasConsent(IABTCF_PublisherConsent, {}, purposeId); }
bool GoogleCMPManager::HasPublisherLegitimateInterest(int purposeId) {
    return HasConsent(IABTCF_PublisherLegitimateInterests, {}, purposeId);
}

// Where no options entry is required, every vendor is allowed without reading the strings.
// Otherwise purposes 1, 3 and 4 need consent, and 7 may rest on consent or legitimate interest.
// With purposes "1011001", a vendor whose consent bit is set passes. With "1011000" it also needs
// bit 7 and its own bit in the legitimate-interest strings. A missing purpose string denies.
bool GoogleCMPManager::IsconsentEnabledForVendor(int vendorId) {
    if (platform::ConsentInformation::GetPrivacyOptionsRequirementStatus() ==
        platform::PrivacyOptionsRequirementStatus::NotRequired)
        return true;
    return HasPurposeConsent(1, vendorId) && HasPurposeConsent(3, vendorId) && HasPurposeConsent(4, vendorId) &&
           (HasPurposeConsent(7, vendorId) || HasLegitimateInterest(7, vendorId));
}

// ---------------- Didomi ----------------

void DidomiManager::awake() {
    if (DidomiManager* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
}
void DidomiManager::onDestroy() {
    if (instance_.get() == this) instance_.reset();
}
void DidomiManager::RevisarOrientacion() {
    OriginalOrientation = 0;  // the stand-in device is always in landscape
    bn::Log::info("KESTO: ORIENTATION FOR DIDOMI:: Compruebo si hay que cambiar de Orientacion porque es Landscape");
    bn::Log::info("KESTO: ORIENTATION FOR DIDOMI:: Cambio la Orientacion");
    CambiadaOrientacionScreen = true;
}
void DidomiManager::ShowConsentPopup(CMPCallback) {
    RevisarOrientacion();
    // The text must match a name registered with c.method at the end of this namespace; rename
    // both together.
    if (CambiadaOrientacionScreen) invoke("DidomiSetupUI", kNoticeDelay);
}
void DidomiManager::UserShowConsentPopup(CMPCallback) {
    RevisarOrientacion();
    if (CambiadaOrientacionScreen) invoke("DidomiShowNotice", kNoticeDelay);
}
void DidomiManager::OnCmpReady(const MessageData& data) {
    if (CMPManager* f = CMPManager::Instance()) f->OnCmpReady(data);
}
void DidomiManager::OnConsentChanged(const MessageData& data) {
    if (CMPManager* f = CMPManager::Instance()) f->OnConsentChanged(data);
}

BN_REGISTER(CMPManager) {}
BN_REGISTER(GoogleCMPManager) { c.field("isReady", &GoogleCMPManager::isReady); }
BN_REGISTER(DidomiManager) {
    c.method("DidomiSetupUI", &DidomiManager::DidomiSetupUI);
    c.method("DidomiShowNotice", &DidomiManager::DidomiShowNotice);
}

}  // namespace kesto::CMP

namespace kesto {

// ---------------- ConsentBannerButton ----------------

bn::GameObject* ConsentBannerButton::buttonObject() const {
    // An assigned button wins over the first child; with neither the result is null, and callers
    // must check it.
    if (bn::GameObject* b = button.get()) return b;
    const auto& ch = gameObject()->children();
    return ch.empty() ? nullptr : ch.front();
}

void ConsentBannerButton::awake() {
    if (bn::GameObject* b = buttonObject()) {
        // Hidden from the start, so the button cannot be pressed before the requirement is known.
        b->setActive(false);
        // The listener sits on another object, so it holds a Ref and does nothing once this
        // component is gone.
        ui::addClickListener(*b, [self = bn::Ref<ConsentBannerButton>(this)] {
            if (ConsentBannerButton* c = self.get()) c->ShowConsentBanner();
        });
    }
}

// Each enable starts the wait afresh, so the requirement is read again whenever the holder is
// switched back on.
void ConsentBannerButton::onEnable() { startRoutine(EnableButtonTask()); }

bn::Routine ConsentBannerButton::EnableButtonTask() {
    bn::Log::info("CMP ConsentBannerButton");
    // The condition also covers a front that does not exist yet. With no provider, or with Didomi,
    // it never becomes true and the button stays hidden.
    co_await bn::waitUntil([] { return CMP::CMPManager::Instance() && CMP::CMPManager::Instance()->IsCMPReady(); });
    const bool required = CMP::CMPManager::Instance()->IsConsentRequired();
    bn::Log::info("CMP ConsentBannerButton POST IsConsentRequired {}", required ? "True" : "False");
    // The requirement is read once per wait; a later change shows only after the next enable.
    if (bn::GameObject* b = buttonObject()) b->setActive(required);
}

void ConsentBannerButton::ShowConsentBanner() { MessageManager::Post(CMP::CMPManager::UserShowConsentBannerMessageID); }

BN_REGISTER(ConsentBannerButton) {
    c.field("button", &ConsentBannerButton::button);
    c.method("ShowConsentBanner", &ConsentBannerButton::ShowConsentBanner);
}

}  // namespace kesto
